#pragma once

#include <string>

#include "ParameterList.h"

namespace module {

// The host's connection parameter text: lines ending at CR LF, lone CR or
// lone LF; each "name=value", the name everything before the first "=".
// Lines without "=" are ignored.
data::ParameterList ParseConnectionText(const std::string& text);

// The ODBC connection string that reaches the ERP's Oracle at the host's
// "SERVER NAME" `serverName` (a net service name of tnsnames.ora, or
// EZConnect's host:port/service) through the Oracle ODBC driver registered
// as `driver`: "DRIVER={driver};DBQ=serverName", the name as the host gave
// it, never taken for a file. The password is no part of it. Refuses
// (std::invalid_argument, the name shown escaped) an empty name and one
// holding ';', braces or a control character, which would change the
// connection string.
std::string OracleServerSource(const std::string& driver, const std::string& serverName);

}  // namespace module
