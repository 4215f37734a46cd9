#pragma once

#include <stdexcept>
#include <string>

namespace data {

// The one exception type of the data-access layer. Messages name what failed
// and on what (statement, parameter, field, value); callers add context as the
// error rises with WithContext.
class DataError : public std::runtime_error {
public:
    explicit DataError(const std::string& message) : std::runtime_error(message) {}
};

// An error reported by a database engine. `code` is the engine's own code
// (for the Oracle dialect, the ORA number), 0 when it has none.
class EngineError : public DataError {
public:
    EngineError(const std::string& message, int code = 0) : DataError(message), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

}  // namespace data
