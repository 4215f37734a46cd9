#pragma once

#include <memory>

#include "Engine.h"

namespace erp {

// The engine that runs the module's statements on the embedded ERP database:
// the Oracle-dialect engine with the ERP's routines plugged in.
std::shared_ptr<data::Engine> CreateErpEngine();

}  // namespace erp
