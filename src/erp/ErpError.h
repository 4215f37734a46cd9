#pragma once

#include <stdexcept>
#include <string>

namespace erp {

// The one exception type of the ERP database layer; the message says what
// failed, in Portuguese, with SQLite's own text where it has one.
class ErpError : public std::runtime_error {
public:
    explicit ErpError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace erp
