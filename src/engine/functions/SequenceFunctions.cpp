// NEXTVAL and CURRVAL of the engine's sequences.
#include "FunctionArguments.h"
#include "FunctionImplementations.h"
#include "OracleError.h"
#include "SessionContext.h"

namespace engine {

namespace {

std::string SequenceNameArg(sqlite3_value* v) {
    return std::string(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                       static_cast<std::size_t>(sqlite3_value_bytes(v)));
}

}  // namespace

void NextvalFn(sqlite3_context* c, int, Args v) {
    // NextSequenceValue also records the new value in currentValues, where CurrvalFn finds it.
    sqlite3_result_int64(c, NextSequenceValue(ContextOf(c), SequenceNameArg(v[0])));
}

void CurrvalFn(sqlite3_context* c, int, Args v) {
    const std::string name = SequenceNameArg(v[0]);
    auto& context = ContextOf(c);
    // CURRVAL comes from this session's memory, so increments by other sessions don't change it.
    // The sequence table is read only on a miss, to tell an unknown sequence (ORA-02289) from one
    // without a NEXTVAL yet (ORA-08002).
    const auto it = context.currentValues.find(name);
    if (it == context.currentValues.end()) {
        if (!SequenceExists(context.db, name)) ThrowOracle(2289, "sequence does not exist: " + name);
        ThrowOracle(8002, "sequence " + name + ".CURRVAL is not yet defined in this session");
    }
    sqlite3_result_int64(c, it->second);
}

}  // namespace engine
