#include "ProcessIdentity.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace session {

namespace {

std::string HostName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "local";
    std::string host(name);
    // The name is a part of a file name: dots would blur its fields.
    for (char& c : host)
        if (c == '.' || c == '/' || static_cast<unsigned char>(c) < 0x20) c = '_';
    return host;
}

}  // namespace

const std::string& ThisHost() {
    static const std::string host = HostName();
    return host;
}

bool ProcessRuns(long pid) {
    if (pid <= 0) return true;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

bool LeftByDeadProcess(std::string_view name, std::string_view prefix, char separator, std::size_t restLength) {
    if (!name.starts_with(prefix)) return false;
    const std::string_view rest = name.substr(prefix.size());
    const std::size_t end = rest.find(separator);
    if (end == 0 || end == std::string_view::npos || rest.find_first_not_of("0123456789") != end) return false;
    if (restLength != 0 && rest.size() - end - 1 != restLength) return false;
    const long pid = std::strtol(std::string(rest.substr(0, end)).c_str(), nullptr, 10);
    return pid != ::getpid() && !ProcessRuns(pid);
}

}  // namespace session
