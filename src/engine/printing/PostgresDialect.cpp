#include "PostgresDialect.h"

#include <algorithm>
#include <optional>

#include "AstWalk.h"
#include "Decimal.h"
#include "OracleFormat.h"
#include "SqlPrinter.h"
#include "TextUtil.h"
#include "TypeInference.h"

namespace engine {

namespace {

bool IsRoutineCall(const Expr& e) { return e.Is<FunctionCall>() && e.As<FunctionCall>().targetQuoted; }

// Whether `e` reads no column, no sub-query, no aggregate and no routine:
// the engine can compute it once before the statement runs.
bool ColumnFree(const Expr& e) {
    if (e.Is<ColumnRef>() || NestedQuery(const_cast<Expr&>(e)) || IsRoutineCall(e)) return false;
    if (e.Is<FunctionCall>()) {
        const auto& f = e.As<FunctionCall>();
        const FunctionDefinition* def = DefinitionOf(f);
        if (f.over || (def && (def->form == FunctionForm::Aggregate || def->form == FunctionForm::Ranking)))
            return false;
        if (def && (def->flags & kVolatile) && f.target != "ORA_SYSDATE") return false;
    }
    bool free = true;
    ForEachChild(const_cast<Expr&>(e), [&](ExprPtr& child) { free = free && ColumnFree(*child); });
    return free;
}

// The conversion letter of argument `i` (see FunctionDefinition::postgresArgs).
char ArgumentKind(const FunctionDefinition& def, std::size_t i) {
    if (!def.postgresArgs || !*def.postgresArgs) return 'A';
    const std::string kinds = def.postgresArgs;
    return kinds[std::min(i, kinds.size() - 1)];
}

const Literal* TextLiteral(const Expr& e) {
    return e.Is<Literal>() && e.As<Literal>().type == Literal::Type::String ? &e.As<Literal>() : nullptr;
}

// A number given a literal date model (TRUNC, ROUND, TO_CHAR) is the
// engine's day count, as on SQLite, where a DATE is one; PostgreSQL's
// overloads on a number take a model as places or a number model.
bool NumberWithDateModel(const FunctionCall& f) {
    if (f.args.size() != 2 || InferType(*f.args[0]) != ValueType::Number) return false;
    const Literal* model = TextLiteral(*f.args[1]);
    if (!model) return false;
    if (f.target == "ORA_TO_CHAR") return !IsNumberFormat(model->text);
    return (f.target == "ORA_TRUNC" || f.target == "ORA_ROUND") && !Decimal::FromText(model->text);
}

// A literal model of TO_CHAR is checked where it is written: PostgreSQL
// would print what Oracle refuses.
void CheckModel(const FunctionCall& f) {
    const Literal* model = f.args.size() == 2 ? TextLiteral(*f.args[1]) : nullptr;
    if (!model) return;
    if (IsNumberFormat(model->text))
        FormatNumber(Decimal(), model->text);
    else
        FormatDate(0, model->text);
}

// A whole number written as a literal (a fraction counts truncated, as the
// functions take it), within `low` and PostgreSQL's int.
std::optional<std::int64_t> WholeLiteral(const Expr& e, std::int64_t low) {
    if (!e.Is<Literal>() || e.As<Literal>().type != Literal::Type::Number) return std::nullopt;
    const std::optional<Decimal> value = Decimal::FromText(e.As<Literal>().text);
    if (!value) return std::nullopt;
    const std::optional<std::int64_t> whole = Truncate(*value, 0).ToInteger();
    if (!whole || *whole < low || *whole > 2147483647) return std::nullopt;
    return whole;
}

// A text the statement writes as a constant: a literal, or CHR of a literal
// ASCII code (the same character in every character set).
std::optional<std::string> ConstantText(const Expr& e) {
    if (const Literal* literal = TextLiteral(e)) return literal->text;
    if (!e.Is<FunctionCall>()) return std::nullopt;
    const auto& f = e.As<FunctionCall>();
    if (f.target != "ORA_CHR" || f.args.size() != 1) return std::nullopt;
    const std::optional<std::int64_t> code = WholeLiteral(*f.args[0], 1);
    if (!code || *code > 127) return std::nullopt;
    return std::string(1, static_cast<char>(*code));
}

class Postgres final : public Dialect {
public:
    Postgres()
        : Dialect({
              .name = "PostgreSQL",
              .quoteName = PostgresName,
              .objectName = PostgresObjectName,
              .functionColumn = &FunctionDefinition::postgres,
              .parameterMarker = "$",
              .oneRowTable = "(SELECT 'X'::text AS dummy)",
              .decodeNullMatch = " IS NOT DISTINCT FROM ",
              // Oracle has no escape character unless one is given;
              // PostgreSQL's LIKE has the backslash.
              .likeEscapeWhenNone = "''",
              // A limited member of a compound stands in parentheses.
              .limitedMemberOpen = "(",
              .offsetKeepsLimitedView = false,
              // PostgreSQL 15 names every inline view.
              .unnamedViewAlias = "neogrid_v",
              // PostgreSQL reads a whole number in GROUP BY as a select-list
              // position and refuses any other constant.
              .groupByCasts = {.number = "numeric", .date = "timestamp(0)", .text = "text"},
              // PostgreSQL plans the join order itself; the hint is Oracle's.
              .orderedHintAsCrossJoin = false,
              // A JOIN binds before a comma on PostgreSQL: with an outer join
              // in the FROM, its items are one chain of joins, so that an ON
              // sees every item before it, as on SQLite.
              .outerJoinChainsFrom = true,
              .nullTestedParameterType = "text",
              .dateLiteral = DateLiteral::Timestamp,
              // PostgreSQL text cannot hold a NUL character; Oracle's can.
              .nulInText = NulInText::Refused,
              // PostgreSQL refuses a scalar sub-query of more than one row
              // itself, and a FROM naming two items alike.
              .guardScalarSubqueries = false,
              .separateDuplicateAliases = true,
          }) {}

    // One call of any length: an array has no argument limit.
    void Concatenation(SqlPrinter& printer, const std::vector<const Expr*>& operands) const override {
        printer.Write(std::string(EngineFunction("ORA_CONCAT").postgres) + "(VARIADIC ARRAY[");
        for (std::size_t i = 0; i < operands.size(); ++i) {
            if (i) printer.Write(", ");
            Converted(printer, *operands[i], 'T');
        }
        printer.Write("]::text[])");
    }

    void Argument(SqlPrinter& printer, const Expr& argument, const FunctionDefinition& function,
                  std::size_t index) const override {
        Converted(printer, argument, ArgumentKind(function, index));
    }

    bool CallOfItsOwn(SqlPrinter& printer, const FunctionCall& f, const FunctionDefinition& def) const override {
        if (f.target == "ORA_TO_DATE" && ConstantDate(printer, f)) return true;
        if (f.target == "ORA_SUBSTR" && NativeSubstr(printer, f, def)) return true;
        if (f.target == "ORA_REPLACE" && NativeReplace(printer, f, def)) return true;
        if (f.target == "ORA_TO_CHAR") CheckModel(f);
        if (!NumberWithDateModel(f)) return false;
        NumberAsDays(printer, f, def);
        return true;
    }

    // The session's clock, the same for the whole statement.
    void Clock(SqlPrinter& printer, const FunctionCall&, const FunctionDefinition&) const override {
        printer.Write("CAST(" + printer.Marker(printer.ClockParameter()) + " AS timestamp(0))");
    }

    // nextval('"schema"."name"'), a real sequence of the server.
    void Sequence(SqlPrinter& printer, const FunctionCall& f, const FunctionDefinition& def) const override {
        const std::string& dotted = f.args.at(0)->As<Literal>().text;
        std::vector<std::string> parts;
        std::size_t from = 0;
        for (std::size_t dot; (dot = dotted.find('.', from)) != std::string::npos; from = dot + 1)
            parts.push_back(dotted.substr(from, dot - from));
        parts.push_back(dotted.substr(from));
        printer.Write(std::string(def.postgres) + "(" + data::Quoted(PostgresObjectName(parts), '\'') + "::regclass)");
    }

    // A routine whose arguments read no column runs in the engine before the
    // statement, its result a parameter; any other is the server's function
    // of the same name.
    void RoutineCall(SqlPrinter& printer, const FunctionCall& f) const override {
        const bool free = std::all_of(f.args.begin(), f.args.end(), [](const ExprPtr& a) { return ColumnFree(*a); });
        if (free) {
            const int parameter = printer.AddParameter();
            printer.translation().clientCalls.push_back(ClientCallOf(printer, f, parameter));
            printer.Write(printer.Marker(parameter));
            return;
        }
        std::vector<std::string> parts;
        for (const auto& part : f.name) parts.push_back(part.text);
        printer.Write(PostgresObjectName(parts) + "(");
        printer.List(f.args);
        printer.Write(")");
    }

    void RoutineStatement(SqlPrinter& printer, const FunctionCall& call) const override {
        printer.translation().clientCalls.push_back(ClientCallOf(printer, call, 0));
    }

private:
    // An argument as the function's PostgreSQL column asks for it (see
    // FunctionDefinition::postgresArgs).
    static void Converted(SqlPrinter& printer, const Expr& arg, char kind) {
        const ValueType type = InferType(arg);
        const char* wrap = nullptr;
        if (kind == 'T' && type != ValueType::Text) wrap = "neogrid_oracle.text";
        // a string literal or NULL is text to PostgreSQL already
        if (kind == 'T' && arg.Is<Literal>() && arg.As<Literal>().type != Literal::Type::Number &&
            arg.As<Literal>().type != Literal::Type::Date)
            wrap = nullptr;
        if (kind == 'N' && type != ValueType::Number) wrap = "neogrid_oracle.num";
        if (kind == 'X' && type == ValueType::Text) wrap = "neogrid_oracle.num";
        if (!wrap) return printer.Expr(arg);
        printer.Write(std::string(wrap) + "(");
        printer.Expr(arg);
        printer.Write(")");
    }

    // TO_DATE of literals is a DATE constant, read with the engine's own
    // reading of Oracle's models, so that a literal PostgreSQL would take
    // (31/02, text past the model) is refused as Oracle refuses it.
    bool ConstantDate(SqlPrinter& printer, const FunctionCall& f) const {
        const Literal* text = f.args.empty() ? nullptr : TextLiteral(*f.args[0]);
        const Literal* model = f.args.size() == 2 ? TextLiteral(*f.args[1]) : nullptr;
        if (!text || (f.args.size() == 2 && !model)) return false;
        const double days = ParseDate(text->text, model ? std::string_view(model->text) : kDefaultDateFormat);
        printer.Write(DateConstant(*this, days));
        return true;
    }

    // SUBSTR from a literal position from 0 on, for a literal length of at
    // least 1: the server's substr gives Oracle's answer ('' is NULL), and the
    // planner sees through it where a function of an expression used more
    // than once would run call by call.
    static bool NativeSubstr(SqlPrinter& printer, const FunctionCall& f, const FunctionDefinition& def) {
        const std::optional<std::int64_t> from = WholeLiteral(*f.args[1], 0);
        const std::optional<std::int64_t> length = f.args.size() == 3 ? WholeLiteral(*f.args[2], 1) : std::nullopt;
        if (!from || (f.args.size() == 3 && !length)) return false;
        printer.Write("NULLIF(substr(");
        Converted(printer, *f.args[0], ArgumentKind(def, 0));
        printer.Write(", " + std::to_string(std::max<std::int64_t>(*from, 1)));
        if (length) printer.Write(", " + std::to_string(*length));
        printer.Write("), '')");
        return true;
    }

    // REPLACE of a constant text by one no longer (or by nothing): the result
    // is never longer than the text, so Oracle's length limit cannot apply,
    // and the server's replace gives Oracle's answer ('' is NULL).
    static bool NativeReplace(SqlPrinter& printer, const FunctionCall& f, const FunctionDefinition& def) {
        const std::optional<std::string> search = ConstantText(*f.args[1]);
        const bool noReplacement =
            f.args.size() == 2 || (f.args[2]->Is<Literal>() && f.args[2]->As<Literal>().type == Literal::Type::Null);
        const std::optional<std::string> replacement =
            noReplacement ? std::optional<std::string>("") : ConstantText(*f.args[2]);
        if (!search || search->empty() || !replacement || replacement->size() > search->size()) return false;
        // A NUL character is the printer's to refuse.
        if (search->find('\0') != std::string::npos || replacement->find('\0') != std::string::npos) return false;
        printer.Write("NULLIF(replace(");
        Converted(printer, *f.args[0], ArgumentKind(def, 0));
        printer.Write(", " + data::Quoted(*search, '\'') + ", " + data::Quoted(*replacement, '\'') + "), '')");
        return true;
    }

    // The date form of the call over neogrid_oracle.days(number); TRUNC and
    // ROUND give a day count back, as their number form gives a number.
    static void NumberAsDays(SqlPrinter& printer, const FunctionCall& f, const FunctionDefinition& def) {
        const bool count = f.target != "ORA_TO_CHAR";
        if (count) printer.Write("neogrid_oracle.day_count(");
        printer.Write(std::string(def.postgres) + "(neogrid_oracle.days(");
        printer.Expr(*f.args[0]);
        printer.Write("), ");
        printer.Expr(*f.args[1]);
        printer.Write(count ? "))" : ")");
    }

    // "SELECT a, b" of the arguments of `f`, numbered on their own.
    static ClientCall ClientCallOf(SqlPrinter& printer, const FunctionCall& f, int parameter) {
        ClientCall call;
        call.routine = f.target;
        call.parameter = parameter;
        if (!f.args.empty()) {
            SqlPrinter arguments = printer.Another(call.argumentParameters);
            arguments.Write("SELECT ");
            arguments.List(f.args);
            call.argumentsSql = arguments.Take();
        }
        return call;
    }
};

}  // namespace

const Dialect& PostgresDialect() {
    static const Postgres dialect;
    return dialect;
}

}  // namespace engine
