#pragma once

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

// Wrong arguments: the program shows its usage.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

int CreateDatabaseCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int SqlCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace app
