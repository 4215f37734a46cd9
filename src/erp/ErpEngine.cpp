#include "ErpEngine.h"

#include "ErpRoutines.h"
#include "OracleEngine.h"

namespace erp {

std::shared_ptr<data::Engine> CreateErpEngine() {
    auto registry = std::make_shared<engine::RoutineRegistry>();
    RegisterErpRoutines(*registry);
    return std::make_shared<engine::OracleEngine>(registry);
}

}  // namespace erp
