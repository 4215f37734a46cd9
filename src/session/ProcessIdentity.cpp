#include "ProcessIdentity.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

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

}  // namespace session
