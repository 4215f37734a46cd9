#pragma once

#include <sql.h>

#include <utility>

namespace data {

// One ODBC handle (environment, connection, statement), freed when it goes;
// a connection is disconnected first.
class OdbcHandle {
public:
    OdbcHandle() = default;
    OdbcHandle(SQLSMALLINT type, SQLHANDLE handle) : type_(type), handle_(handle) {}
    ~OdbcHandle() { Free(); }
    OdbcHandle(OdbcHandle&& other) noexcept
        : type_(other.type_), handle_(std::exchange(other.handle_, nullptr)), connected_(other.connected_) {}
    OdbcHandle& operator=(OdbcHandle&& other) noexcept {
        if (this != &other) {
            Free();
            type_ = other.type_;
            handle_ = std::exchange(other.handle_, nullptr);
            connected_ = other.connected_;
        }
        return *this;
    }
    OdbcHandle(const OdbcHandle&) = delete;
    OdbcHandle& operator=(const OdbcHandle&) = delete;

    SQLHANDLE get() const { return handle_; }
    SQLSMALLINT type() const { return type_; }
    // A connection handle that SQLDriverConnect opened: disconnected before it is freed.
    void MarkConnected() { connected_ = true; }

private:
    void Free() noexcept {
        if (!handle_) return;
        if (connected_) SQLDisconnect(handle_);
        SQLFreeHandle(type_, handle_);
        handle_ = nullptr;
    }

    SQLSMALLINT type_ = 0;
    SQLHANDLE handle_ = nullptr;
    bool connected_ = false;
};

}  // namespace data
