#pragma once

#include <stdexcept>
#include <string>

namespace data {

// The one exception type of the data-access layer. Messages name what failed
// and on what (statement, parameter, field, value); callers add context as the
// error rises with WithContext.
//
// An error of a statement carries the statement's text apart: what() shows
// it after the reason (for whoever reads one failure closely), Reason() is
// the reason alone, one line for a log that holds many runs.
class DataError : public std::runtime_error {
public:
    explicit DataError(const std::string& message) : std::runtime_error(message), reason_(message) {}
    DataError(const std::string& reason, const std::string& statement)
        : std::runtime_error(reason + "\nComando:\n" + statement), reason_(reason) {}
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};

// An error reported by a database engine. `code` is the engine's own code
// (for the Oracle dialect, the ORA number), 0 when it has none.
class EngineError : public DataError {
public:
    EngineError(const std::string& message, int code = 0) : DataError(message), code_(code) {}
    EngineError(const std::string& reason, const std::string& statement, int code)
        : DataError(reason, statement), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

// The reason of any error, without the statement text a DataError carries.
inline std::string ErrorReason(const std::exception& error) {
    if (const auto* dataError = dynamic_cast<const DataError*>(&error)) return dataError->Reason();
    return error.what();
}

}  // namespace data
