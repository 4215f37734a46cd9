#pragma once

#include <string>
#include <vector>

#include "Ast.h"
#include "FunctionTable.h"
#include "Translation.h"

namespace engine {

class SqlPrinter;

// The plain differences between one target's SQL and another's, one entry
// per target, written with designated initializers.
struct DialectTable {
    // How a DATE literal is written.
    enum class DateLiteral {
        DayNumber,  // the engine's day count since 1899-12-30
        Timestamp,  // CAST('YYYY-MM-DD HH24:MI:SS' AS timestamp(0))
    };
    // What becomes of text holding a NUL character.
    enum class NulInText {
        Blob,     // the bytes of a blob read back as text
        Refused,  // the target cannot hold it: an error naming the target
    };
    // The cast that keeps a constant in GROUP BY a constant (nullptr: none).
    struct GroupByCasts {
        const char* number;
        const char* date;
        const char* text;  // a string literal or NULL
    };

    const char* name;  // as messages name the target
    // A name (column, alias, heading) as the target holds Oracle's, quoted.
    std::string (*quoteName)(const std::string& oracleName);
    // A table or sequence given by its upper-cased dotted parts, quoted.
    std::string (*objectName)(const std::vector<std::string>& parts);
    // The function table's column the printer writes a function's name from.
    const char* FunctionDefinition::*functionColumn;
    const char* parameterMarker;  // before the parameter's number
    const char* oneRowTable;      // what DUAL is, without its alias
    const char* decodeNullMatch;  // DECODE's comparison, under which NULL matches NULL
    // The escape written for a LIKE without ESCAPE (nullptr: none needed).
    const char* likeEscapeWhenNone;
    // Opens a member of a compound query that has a limit of its own; the
    // member, its limit and ")" follow.
    const char* limitedMemberOpen;
    // A limited query read in a FROM gets OFFSET 0, so that the target
    // never merges it into the query around it.
    bool offsetKeepsLimitedView;
    // The alias of an inline view written without one, before its number
    // (nullptr: the target takes an inline view without an alias).
    const char* unnamedViewAlias;
    GroupByCasts groupByCasts;
    // The ORDERED hint joins the FROM list with CROSS JOIN, which the target
    // never reorders.
    bool orderedHintAsCrossJoin;
    // A FROM with an outer join is one chain of joins: the target binds a
    // JOIN before a comma.
    bool outerJoinChainsFrom;
    // The type of a parameter written only as the operand of IS [NOT] NULL,
    // which nothing else types (nullptr: the target needs none).
    const char* nullTestedParameterType;
    DateLiteral dateLiteral;
    NulInText nulInText;
    // The target-only passes, run after the shared ones.
    bool guardScalarSubqueries;     // the target does not refuse a scalar sub-query of two rows
    bool separateDuplicateAliases;  // the target refuses a FROM naming two items alike
};

// A target's SQL. The printer walks the tree once and asks the dialect at
// each place where targets differ: its table for the plain differences, its
// virtual functions where a target needs code of its own. A target is one
// object of a class derived from this one (SqliteDialect.cpp,
// PostgresDialect.cpp): a table entry and a few overrides.
class Dialect : public DialectTable {
public:
    explicit Dialect(const DialectTable& table) : DialectTable(table) {}
    virtual ~Dialect() = default;

    // a || b || c, the operands in order.
    virtual void Concatenation(SqlPrinter& printer, const std::vector<const Expr*>& operands) const = 0;
    // Argument `index` of a call of `function`; as written by default.
    virtual void Argument(SqlPrinter& printer, const Expr& argument, const FunctionDefinition& function,
                          std::size_t index) const;
    // A call the target writes its own way, if `call` is one (true: printed).
    virtual bool CallOfItsOwn(SqlPrinter& printer, const FunctionCall& call, const FunctionDefinition& function) const;
    // SYSDATE; the function table's call by default.
    virtual void Clock(SqlPrinter& printer, const FunctionCall& call, const FunctionDefinition& function) const;
    // seq.NEXTVAL and seq.CURRVAL; the function table's call by default.
    virtual void Sequence(SqlPrinter& printer, const FunctionCall& call, const FunctionDefinition& function) const;
    // A call of one of the registry's routines inside a statement.
    virtual void RoutineCall(SqlPrinter& printer, const FunctionCall& call) const = 0;
    // A PL/SQL block that calls one routine.
    virtual void RoutineStatement(SqlPrinter& printer, const FunctionCall& call) const = 0;
};

// The dialect of a target.
const Dialect& DialectOf(Target target);

}  // namespace engine
