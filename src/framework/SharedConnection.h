#pragma once

#include "Connection.h"

namespace framework {

// Global_Library.DBXConnection, the connection every data set of the screens
// works on; raises a DataError when the session holder does not exist.
data::Connection& DBXConnection();

}  // namespace framework
