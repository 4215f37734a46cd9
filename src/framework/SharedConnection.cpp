/*
 * Gives callers the session holder's connection by reference, after checking that the holder
 * exists.
 */
#include "SharedConnection.h"

#include "DataError.h"
#include "U_Global_Library.h"

namespace framework {

data::Connection& DBXConnection() {
    if (!session::Global_Library) throw data::DataError("Global_Library não foi criado");
    return session::Global_Library->DBXConnection();
}

}  // namespace framework
