#pragma once

#include <optional>
#include <string>

namespace module {

// Whether Qt's user-interface platform can start in this process, found out
// without starting it: Qt ends the whole process when its platform cannot
// start. The platforms tried are Qt's (QT_QPA_PLATFORM, a ";" list of
// fallbacks, or the default chosen by XDG_SESSION_TYPE); one that starts is
// enough. A platform starts when its plugin exists among Qt's platform
// plugins and, for "xcb", the X server of DISPLAY accepts a connection, for
// "wayland...", the compositor's socket does. Returns why none can start, or
// nothing when one can.
std::optional<std::string> DisplayProblem();

}  // namespace module
