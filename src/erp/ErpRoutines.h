#pragma once

#include "Routines.h"

namespace erp {

// Plugs the ERP's routines into the engine: the logon check against the
// users' salted password hashes, the KORAX_USER role check, the
// national-language set-up, the working company of the session, the user's
// prohibitions and company permissions, so_numero and the stock balance of a
// material in a warehouse on a date.
void RegisterErpRoutines(engine::RoutineRegistry& registry);

}  // namespace erp
