#include "SqliteDialect.h"

#include <algorithm>

#include "SchemaNaming.h"
#include "SqlPrinter.h"
#include "TextUtil.h"

namespace engine {

namespace {

std::string QuotedName(const std::string& oracleName) { return data::QuoteIdentifier(oracleName); }

std::string TableName(const std::vector<std::string>& parts) { return data::QuoteIdentifier(SqliteTableName(parts)); }

// SQLite takes at most 127 arguments to a function: longer concatenations
// are printed as concatenations of concatenations.
constexpr std::size_t kConcatArguments = 100;

class Sqlite final : public Dialect {
public:
    Sqlite()
        : Dialect({
              .name = "SQLite",
              .quoteName = QuotedName,
              .objectName = TableName,
              .functionColumn = &FunctionDefinition::target,
              .parameterMarker = "?",
              .oneRowTable = "(SELECT 'X' AS \"DUMMY\")",
              .decodeNullMatch = " IS ",
              .likeEscapeWhenNone = nullptr,
              // SQLite takes LIMIT only at the end of a compound: a limited
              // member becomes a sub-query.
              .limitedMemberOpen = "SELECT * FROM (",
              // SQLite 3.40 may merge a limited view into an outer query
              // that sorts, and then sort before it limits; it never
              // flattens a sub-query with an OFFSET.
              .offsetKeepsLimitedView = true,
              .unnamedViewAlias = nullptr,
              // SQLite reads a whole number in GROUP BY as a select-list
              // position (a DATE literal is printed as a number too).
              .groupByCasts = {.number = "NUMERIC", .date = "NUMERIC", .text = nullptr},
              // SQLite never moves the right side of a CROSS JOIN before its
              // left side.
              .orderedHintAsCrossJoin = true,
              .outerJoinChainsFrom = false,
              .nullTestedParameterType = nullptr,
              .dateLiteral = DateLiteral::DayNumber,
              // SQLite reads statement text only up to a NUL byte.
              .nulInText = NulInText::Blob,
              .guardScalarSubqueries = true,
              .separateDuplicateAliases = false,
          }) {}

    // One ORA_CONCAT(a, b, c), split into groups SQLite accepts.
    void Concatenation(SqlPrinter& printer, const std::vector<const Expr*>& operands) const override {
        Concat(printer, operands, 0, operands.size());
    }

    // The routine as the engine registered it with the connection.
    void RoutineCall(SqlPrinter& printer, const FunctionCall& call) const override {
        printer.Write(data::QuoteIdentifier(call.target) + "(");
        printer.List(call.args);
        printer.Write(")");
    }

    void RoutineStatement(SqlPrinter& printer, const FunctionCall& call) const override {
        printer.Write("SELECT ");
        printer.Expr(call);
    }

private:
    // ORA_CONCAT of operands [begin, end).
    static void Concat(SqlPrinter& printer, const std::vector<const Expr*>& operands, std::size_t begin,
                       std::size_t end) {
        printer.Write("ORA_CONCAT(");
        if (end - begin <= kConcatArguments) {
            for (std::size_t i = begin; i < end; ++i) {
                if (i > begin) printer.Write(", ");
                printer.Expr(*operands[i]);
            }
        } else {
            std::size_t group = kConcatArguments;
            while ((end - begin + group - 1) / group > kConcatArguments) group *= kConcatArguments;
            for (std::size_t from = begin; from < end; from += group) {
                if (from > begin) printer.Write(", ");
                Concat(printer, operands, from, std::min(end, from + group));
            }
        }
        printer.Write(")");
    }
};

}  // namespace

const Dialect& SqliteDialect() {
    static const Sqlite dialect;
    return dialect;
}

}  // namespace engine
