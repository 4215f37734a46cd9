/*
 * Ties the function names that statements use to the SQLite functions that carry them out, and
 * registers the engine's own implementations on a connection. Lookup by name, registration and the
 * recognition of aggregates all read the same constant table, so a change to a row reaches each of
 * them. Two searches at the end walk an expression tree and tell whether it holds a group
 * aggregate or an analytic call.
 */
#include "FunctionTable.h"

#include <cstring>
#include <string>

#include "FunctionImplementations.h"
#include "OracleError.h"
#include "SessionContext.h"

namespace engine {

namespace {

using F = FunctionForm;
using V = ValueType;

// The step and the inverse go in bare because SumAdd catches its own exceptions; the result
// functions can throw, so they need GuardedResult. The inverse lets a window frame slide without
// adding it up again: over 1, 2, 3 with two rows per frame, the sum 3 becomes 5 by adding 3 and
// subtracting 1.
const WindowImplementation kSum{SumStep, GuardedResult<SumResult>, SumInverse};
// Shares SUM's step and inverse, since their state holds both the sum and the count of non-null
// values. Only the result differs: 10, NULL, 20 gives 30 / 2 = 15.
const WindowImplementation kAvg{SumStep, GuardedResult<AvgResult>, SumInverse};

// Targets ORA_* are the engine's own SQLite functions; the others are SQLite
// built-ins whose behaviour already matches Oracle's. On PostgreSQL the
// neogrid_oracle.* functions are the engine's (PostgresFunctions.sql), the
// others built-ins whose behaviour already matches Oracle's.
const FunctionDefinition kFunctions[] = {
    // Oracle's functions, by name.
    {"ABS", "ORA_ABS", 1, 1, F::Call, V::Number, 0, Guarded<AbsFn>, nullptr, "abs", "N"},
    {"ADD_MONTHS", "ORA_ADD_MONTHS", 2, 2, F::Call, V::Date, 0, Guarded<AddMonthsFn>, nullptr,
     "neogrid_oracle.add_months", "AN"},
    {"AVG", "ORA_AVG", 1, 1, F::Aggregate, V::Number, 0, nullptr, &kAvg, "avg", "N"},
    {"CEIL", "ORA_CEIL", 1, 1, F::Call, V::Number, 0, Guarded<CeilFn>, nullptr, "ceil", "N"},
    {"CHR", "ORA_CHR", 1, 1, F::Call, V::Text, 0, Guarded<ChrFn>, nullptr, "neogrid_oracle.chr", "N"},
    {"COALESCE", "coalesce", 2, -1, F::Call, V::Unknown, kResultFromArguments, nullptr, nullptr, "coalesce", nullptr},
    {"COUNT", "count", 1, 1, F::Aggregate, V::Number, 0, nullptr, nullptr, "count", nullptr},
    {"DECODE", "", 3, -1, F::Decode, V::Unknown, 0, nullptr, nullptr, "", nullptr},
    {"DENSE_RANK", "dense_rank", 0, 0, F::Ranking, V::Number, 0, nullptr, nullptr, "dense_rank", nullptr},
    {"FLOOR", "ORA_FLOOR", 1, 1, F::Call, V::Number, 0, Guarded<FloorFn>, nullptr, "floor", "N"},
    {"GREATEST", "max", 2, -1, F::Call, V::Unknown, kResultFromArguments, nullptr, nullptr, "neogrid_oracle.greatest",
     nullptr},
    {"LAST_DAY", "ORA_LAST_DAY", 1, 1, F::Call, V::Date, 0, Guarded<LastDayFn>, nullptr, "neogrid_oracle.last_day",
     nullptr},
    {"LEAST", "min", 2, -1, F::Call, V::Unknown, kResultFromArguments, nullptr, nullptr, "neogrid_oracle.least",
     nullptr},
    {"LENGTH", "ORA_LENGTH", 1, 1, F::Call, V::Number, 0, Guarded<LengthFn>, nullptr, "neogrid_oracle.length", "T"},
    {"LOWER", "ORA_LOWER", 1, 1, F::Call, V::Text, 0, Guarded<LowerFn>, nullptr, "neogrid_oracle.lower", "T"},
    {"LPAD", "ORA_LPAD", 2, 3, F::Call, V::Text, 0, Guarded<LpadFn>, nullptr, "neogrid_oracle.lpad", "TNT"},
    {"LTRIM", "ORA_LTRIM", 1, 2, F::Call, V::Text, 0, Guarded<LtrimFn>, nullptr, "neogrid_oracle.ltrim", "T"},
    {"MAX", "max", 1, 1, F::Aggregate, V::Unknown, kResultFromArguments, nullptr, nullptr, "max", nullptr},
    {"MIN", "min", 1, 1, F::Aggregate, V::Unknown, kResultFromArguments, nullptr, nullptr, "min", nullptr},
    {"MOD", "ORA_MOD", 2, 2, F::Call, V::Number, 0, Guarded<ModFn>, nullptr, "neogrid_oracle.mod", "N"},
    {"NVL", "coalesce", 2, 2, F::Call, V::Unknown, kResultFromArguments, nullptr, nullptr, "coalesce", nullptr},
    {"NVL2", "", 3, 3, F::Nvl2, V::Unknown, 0, nullptr, nullptr, "", nullptr},
    {"RANK", "rank", 0, 0, F::Ranking, V::Number, 0, nullptr, nullptr, "rank", nullptr},
    {"REPLACE", "ORA_REPLACE", 2, 3, F::Call, V::Text, 0, Guarded<ReplaceFn>, nullptr, "neogrid_oracle.replace", "T"},
    {"ROUND", "ORA_ROUND", 1, 2, F::Call, V::Number, kDateFromFirstArgument, Guarded<RoundFn>, nullptr,
     "neogrid_oracle.round", nullptr},
    {"ROW_NUMBER", "row_number", 0, 0, F::Ranking, V::Number, 0, nullptr, nullptr, "row_number", nullptr},
    {"RPAD", "ORA_RPAD", 2, 3, F::Call, V::Text, 0, Guarded<RpadFn>, nullptr, "neogrid_oracle.rpad", "TNT"},
    {"RTRIM", "ORA_RTRIM", 1, 2, F::Call, V::Text, 0, Guarded<RtrimFn>, nullptr, "neogrid_oracle.rtrim", "T"},
    {"SUBSTR", "ORA_SUBSTR", 2, 3, F::Call, V::Text, 0, Guarded<SubstrFn>, nullptr, "neogrid_oracle.substr", "TN"},
    {"SUM", "ORA_SUM", 1, 1, F::Aggregate, V::Number, 0, nullptr, &kSum, "sum", "N"},
    {"TO_CHAR", "ORA_TO_CHAR", 1, 2, F::Call, V::Text, kDateAloneAsText, Guarded<ToCharFn>, nullptr,
     "neogrid_oracle.to_char", "AT"},
    {"TO_DATE", "ORA_TO_DATE", 1, 2, F::Call, V::Date, kVolatile, Guarded<ToDateFn>, nullptr, "neogrid_oracle.to_date",
     "AT"},
    {"TO_NUMBER", "ORA_TO_NUMBER", 1, 1, F::Call, V::Number, 0, Guarded<ToNumberFn>, nullptr,
     "neogrid_oracle.to_number", nullptr},
    // TRIM([LEADING|TRAILING|BOTH] [c FROM] text) arrives as (text) or (text, c, mode).
    {"TRIM", "ORA_TRIM", 1, 3, F::Call, V::Text, kOwnSyntax, Guarded<TrimFn>, nullptr, "neogrid_oracle.trim", "T"},
    {"TRUNC", "ORA_TRUNC", 1, 2, F::Call, V::Unknown, kResultFromArguments, Guarded<TruncFn>, nullptr,
     "neogrid_oracle.trunc", nullptr},
    {"UPPER", "ORA_UPPER", 1, 1, F::Call, V::Text, 0, Guarded<UpperFn>, nullptr, "neogrid_oracle.upper", "T"},
    // The engine's own: Oracle's operators, pseudo-columns and checks.
    {nullptr, "ORA_ADD", 2, 2, F::Call, V::Number, 0, Guarded<AddFn>, nullptr, "neogrid_oracle.add", "X"},
    {nullptr, "ORA_SUB", 2, 2, F::Call, V::Number, 0, Guarded<SubtractFn>, nullptr, "neogrid_oracle.sub", "X"},
    {nullptr, "ORA_MUL", 2, 2, F::Call, V::Number, 0, Guarded<MultiplyFn>, nullptr, "neogrid_oracle.mul", "N"},
    {nullptr, "ORA_DIV", 2, 2, F::Call, V::Number, 0, Guarded<DivideFn>, nullptr, "neogrid_oracle.div", "N"},
    {nullptr, "ORA_NEG", 1, 1, F::Call, V::Number, 0, Guarded<NegateFn>, nullptr, "neogrid_oracle.neg", "N"},
    {nullptr, "ORA_CONCAT", 0, -1, F::Call, V::Text, 0, Guarded<ConcatFn>, nullptr, "neogrid_oracle.concat", "T"},
    {nullptr, "ORA_SYSDATE", 0, 0, F::Call, V::Date, kVolatile, Guarded<SysdateFn>, nullptr, "", nullptr},
    {nullptr, "ORA_NEXTVAL", 1, 1, F::Call, V::Number, kVolatile, Guarded<NextvalFn>, nullptr, "nextval", nullptr},
    {nullptr, "ORA_CURRVAL", 1, 1, F::Call, V::Number, kVolatile, Guarded<CurrvalFn>, nullptr, "currval", nullptr},
    {nullptr, "ORA_SINGLE_ROW", 1, 1, F::Call, V::Number, 0, Guarded<SingleRowFn>, nullptr, "", nullptr},
    {nullptr, "ORA_STORE_NUMBER", 4, 4, F::Call, V::Number, 0, Guarded<StoreNumberFn>, nullptr,
     "neogrid_oracle.store_number", nullptr},
    {nullptr, "ORA_STORE_TEXT", 4, 4, F::Call, V::Text, 0, Guarded<StoreTextFn>, nullptr, "neogrid_oracle.store_text",
     nullptr},
    {nullptr, "ORA_STORE_DATE", 1, 1, F::Call, V::Date, kVolatile, Guarded<StoreDateFn>, nullptr,
     "neogrid_oracle.store_date", nullptr},
};

// Registers one function for one argument count, -1 meaning any number. The context's address goes
// to SQLite as user data with no destructor, so SQLite does not own it: the context must stay at
// that address for as long as the connection can call these functions.
void Register(SessionContext& context, const FunctionDefinition& f, int args) {
    // A deterministic function lets SQLite reuse one result for equal arguments within a
    // statement. Rows marked kVolatile must not get the flag: two NEXTVAL calls on the same
    // sequence have equal arguments but need different values.
    const int flags = SQLITE_UTF8 | (f.flags & kVolatile ? 0 : SQLITE_DETERMINISTIC);
    // The value callback is passed twice, as SQLite's final and as its current-value callback.
    // That works because SumResult and AvgResult only read the state: they may run after each row
    // of a window and again at the end.
    const int rc = f.window
                       ? sqlite3_create_window_function(context.db, f.target, args, flags, &context, f.window->step,
                                                        f.window->value, f.window->value, f.window->inverse, nullptr)
                       : sqlite3_create_function_v2(context.db, f.target, args, flags, &context, f.scalar, nullptr,
                                                    nullptr, nullptr);
    // The error carries SQLite's result code, not an ORA number as the errors from ThrowOracle do.
    if (rc != SQLITE_OK)
        throw data::EngineError(std::string("Falha ao registrar a função ") + f.target + " com " +
                                    std::to_string(args) + " argumentos: " + sqlite3_errstr(rc),
                                rc);
}

}  // namespace

std::span<const FunctionDefinition> FunctionDefinitions() { return kFunctions; }

// The comparison is exact, so the name must be spelled in upper case as in the table. Rows with a
// null oracleName are passed over and cannot be reached from here: "NVL" finds its row, "ORA_ADD"
// gives nullptr. The pointer returned leads into the constant table, so the caller must not free
// it.
const FunctionDefinition* FindOracleFunction(const std::string& name) {
    for (const auto& f : kFunctions)
        if (f.oracleName && name == f.oracleName) return &f;
    return nullptr;
}

void RegisterOracleFunctions(SessionContext& context) {
    for (const auto& f : kFunctions) {
        // DECODE and NVL2 are skipped here as well, as their rows have neither a scalar nor a
        // window implementation.
        if (!f.scalar && !f.window) continue;  // an SQLite built-in
        // With -1 SQLite accepts any number of arguments and checks no minimum. Of the rows that
        // get this far only ORA_CONCAT is open-ended, and its minimum is 0.
        if (f.maxArgs < 0) {
            Register(context, f, -1);
            continue;
        }
        // SQLite tells functions apart by name and argument count, so each allowed count is
        // registered on its own: ORA_TRIM three times, for 1, 2 and 3 arguments. A call with
        // another count fails when the statement is prepared.
        for (int args = f.minArgs; args <= f.maxArgs; ++args) Register(context, f, args);
    }
}

// Judges this node alone; Holds does the descent into its children.
bool IsGroupAggregate(const Expr& e) {
    if (!e.Is<FunctionCall>()) return false;
    const auto& f = e.As<FunctionCall>();
    // With OVER, an aggregate gives a value for each row instead of collapsing a group, so it does
    // not count. Names of several parts and quoted names are not looked up in the table either.
    if (f.over || f.targetQuoted || f.name.size() != 1 || f.name[0].quoted) return false;
    const FunctionDefinition* def = FindOracleFunction(f.name[0].text);
    return def && def->form == FunctionForm::Aggregate;
}

namespace {

// Depth-first search that tests the node itself before its children. Each slot the walker hands
// over is dereferenced, so it must hold an expression. After a match, the short-circuit spares the
// remaining siblings a search, though the walker still visits them.
bool Holds(const Expr& e, bool (*match)(const Expr&)) {
    if (match(e)) return true;
    bool found = false;
    // The walker hands out owning slots for rewrites; here they are only read.
    ForEachChild(const_cast<Expr&>(e), [&](ExprPtr& child) { found = found || Holds(*child, match); });
    return found;
}

// Covers ranking functions and aggregates alike: the OVER clause decides, not the table.
bool IsAnalytic(const Expr& e) { return e.Is<FunctionCall>() && e.As<FunctionCall>().over; }

}  // namespace

// No single node is both a group aggregate and analytic, but a whole expression can hold both: in
// SUM(SUM(x)) OVER () the inner call is the group aggregate and the outer one the analytic call.
bool HasGroupAggregate(const Expr& e) { return Holds(e, IsGroupAggregate); }
bool HasAnalytic(const Expr& e) { return Holds(e, IsAnalytic); }

}  // namespace engine
