/*
 * Builds calls to the engine's own functions; WrapInCall moves an expression in as the first
 * argument and leaves the call in its slot.
 */
#include "EngineCalls.h"

namespace engine {

ExprPtr EngineCall(SourcePos at, const char* target, ValueType result, std::vector<ExprPtr> args) {
    auto call = std::make_unique<FunctionCall>(at, std::vector<Name>{Name{target, true}});
    call->target = target;
    call->resultType = result;
    call->args = std::move(args);
    return call;
}

void WrapInCall(ExprPtr& e, const char* target, ValueType result, std::vector<ExprPtr> extra) {
    // Read before the move below, which leaves e empty.
    const SourcePos at = e->pos;
    std::vector<ExprPtr> args;
    args.push_back(std::move(e));
    for (auto& arg : extra) args.push_back(std::move(arg));
    e = EngineCall(at, target, result, std::move(args));
}

}  // namespace engine
