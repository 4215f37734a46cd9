/*
 * Maps Oracle function names to SQLite targets, argument limits and result types, and classifies
 * the calls found in expression trees. A lookup gives a pointer into the constant table, and the
 * aggregate test builds on that lookup. Both tree searches share one recursive walk and differ
 * only in the predicate they hand to it.
 */
#include "FunctionTable.h"

#include <cstring>

namespace engine {

namespace {

// ORA_* targets are the engine's own SQLite functions (OracleFunctions.cpp);
// the others are SQLite built-ins whose behaviour already matches Oracle's.
const OracleFunction kFunctions[] = {
    {"ABS", "ORA_ABS", 1, 1, FunctionForm::Call, ValueType::Number},
    {"ADD_MONTHS", "ORA_ADD_MONTHS", 2, 2, FunctionForm::Call, ValueType::Date},
    {"AVG", "ORA_AVG", 1, 1, FunctionForm::Aggregate, ValueType::Number},
    {"CEIL", "ORA_CEIL", 1, 1, FunctionForm::Call, ValueType::Number},
    {"CHR", "ORA_CHR", 1, 1, FunctionForm::Call, ValueType::Text},
    {"COALESCE", "coalesce", 2, -1, FunctionForm::Call, ValueType::Unknown, true},
    {"COUNT", "count", 0, 1, FunctionForm::Aggregate, ValueType::Number},
    {"DECODE", "", 3, -1, FunctionForm::Decode, ValueType::Unknown},
    {"DENSE_RANK", "dense_rank", 0, 0, FunctionForm::Ranking, ValueType::Number},
    {"FLOOR", "ORA_FLOOR", 1, 1, FunctionForm::Call, ValueType::Number},
    {"GREATEST", "max", 2, -1, FunctionForm::Call, ValueType::Unknown, true},
    {"LAST_DAY", "ORA_LAST_DAY", 1, 1, FunctionForm::Call, ValueType::Date},
    {"LEAST", "min", 2, -1, FunctionForm::Call, ValueType::Unknown, true},
    {"LENGTH", "ORA_LENGTH", 1, 1, FunctionForm::Call, ValueType::Number},
    {"LOWER", "ORA_LOWER", 1, 1, FunctionForm::Call, ValueType::Text},
    {"LPAD", "ORA_LPAD", 2, 3, FunctionForm::Call, ValueType::Text},
    {"LTRIM", "ORA_LTRIM", 1, 2, FunctionForm::Call, ValueType::Text},
    {"MAX", "max", 1, 1, FunctionForm::Aggregate, ValueType::Unknown, true},
    {"MIN", "min", 1, 1, FunctionForm::Aggregate, ValueType::Unknown, true},
    {"MOD", "ORA_MOD", 2, 2, FunctionForm::Call, ValueType::Number},
    {"NVL", "coalesce", 2, 2, FunctionForm::Call, ValueType::Unknown, true},
    {"NVL2", "", 3, 3, FunctionForm::Nvl2, ValueType::Unknown},
    {"RANK", "rank", 0, 0, FunctionForm::Ranking, ValueType::Number},
    {"REPLACE", "ORA_REPLACE", 2, 3, FunctionForm::Call, ValueType::Text},
    {"ROUND", "ORA_ROUND", 1, 2, FunctionForm::Call, ValueType::Number, false, true},
    {"ROW_NUMBER", "row_number", 0, 0, FunctionForm::Ranking, ValueType::Number},
    {"RPAD", "ORA_RPAD", 2, 3, FunctionForm::Call, ValueType::Text},
    {"RTRIM", "ORA_RTRIM", 1, 2, FunctionForm::Call, ValueType::Text},
    {"SUBSTR", "ORA_SUBSTR", 2, 3, FunctionForm::Call, ValueType::Text},
    {"SUM", "ORA_SUM", 1, 1, FunctionForm::Aggregate, ValueType::Number},
    {"TO_CHAR", "ORA_TO_CHAR", 1, 2, FunctionForm::Call, ValueType::Text},
    {"TO_DATE", "ORA_TO_DATE", 1, 2, FunctionForm::Call, ValueType::Date},
    {"TO_NUMBER", "ORA_TO_NUMBER", 1, 1, FunctionForm::Call, ValueType::Number},
    {"TRIM", "ORA_TRIM", 1, 3, FunctionForm::Call, ValueType::Text},
    {"TRUNC", "ORA_TRUNC", 1, 2, FunctionForm::Call, ValueType::Unknown, true},
    {"UPPER", "ORA_UPPER", 1, 1, FunctionForm::Call, ValueType::Text},
};

}  // namespace

// Compares the name byte for byte with each entry in turn, so "NVL" finds the coalesce entry while
// "nvl" finds nothing. The pointer refers to static storage: callers must not free it and may keep
// it.
const OracleFunction* FindOracleFunction(const std::string& name) {
    for (const auto& f : kFunctions)
        if (name == f.oracleName) return &f;
    return nullptr;
}

bool IsGroupAggregate(const Expr& e) {
    if (!e.Is<FunctionCall>()) return false;
    const auto& f = e.As<FunctionCall>();
    // A window makes the call analytic, and a quoted name or one of several parts does not mean
    // the built-in, so these are turned away before the lookup.
    if (f.over || f.targetQuoted || f.name.size() != 1 || f.name[0].quoted) return false;
    const OracleFunction* def = FindOracleFunction(f.name[0].text);
    // The form decides, not the target: MAX and GREATEST both print as max, but only MAX is an
    // Aggregate entry. An unknown name gives null and so false.
    return def && def->form == FunctionForm::Aggregate;
}

namespace {

// Depth-first search that tests the node before its children. Once a match is found, the
// short-circuit stops further recursion, although the callback may still be called for the
// remaining siblings.
bool Holds(const Expr& e, bool (*match)(const Expr&)) {
    if (match(e)) return true;
    bool found = false;
    // The walker hands out owning slots for rewrites; here they are only read.
    ForEachChild(const_cast<Expr&>(e), [&](ExprPtr& child) { found = found || Holds(*child, match); });
    return found;
}

bool IsAnalytic(const Expr& e) { return e.Is<FunctionCall>() && e.As<FunctionCall>().over; }

}  // namespace

// In SUM(x) + 1 the root is no match, but its child SUM(x) is. A windowed call fails the aggregate
// test itself, yet its children are still searched.
bool HasGroupAggregate(const Expr& e) { return Holds(e, IsGroupAggregate); }
bool HasAnalytic(const Expr& e) { return Holds(e, IsAnalytic); }

}  // namespace engine
