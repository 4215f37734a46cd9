#include "ErpEngine.h"

#include "ErpRoutines.h"
#include "OracleEngine.h"
#include "PostgresEngine.h"

namespace erp {

std::shared_ptr<data::Engine> CreateErpEngine() {
    auto registry = std::make_shared<engine::RoutineRegistry>();
    RegisterErpRoutines(*registry);
    return std::make_shared<engine::OracleEngine>(registry);
}

std::shared_ptr<data::Engine> CreateErpServerEngine() {
    auto registry = std::make_shared<engine::RoutineRegistry>();
    RegisterErpRoutines(*registry);
    registry->SetLogonChecker(nullptr);
    return std::make_shared<engine::PostgresEngine>(registry);
}

bool IsServerDatabase(const std::string& database) {
    if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0) return true;
    // libpq keywords: the text starts with "word=" (host=..., dbname=...).
    const auto equals = database.find('=');
    if (equals == std::string::npos || equals == 0) return false;
    for (std::size_t i = 0; i < equals; ++i)
        if (!((database[i] >= 'a' && database[i] <= 'z') || database[i] == '_')) return false;
    return true;
}

}  // namespace erp
