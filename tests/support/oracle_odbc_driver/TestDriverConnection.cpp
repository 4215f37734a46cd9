#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "DataError.h"
#include "ErpEngine.h"
#include "ParameterList.h"
#include "TestDriverErrors.h"
#include "TestDriverHandles.h"
#include "TextUtil.h"

namespace oracletestdriver {

namespace {

// The "keyword=value" attributes of a connection string; a value between
// braces may hold ';' ("}}" is a '}').
std::vector<std::pair<std::string, std::string>> Attributes(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> attributes;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t equals = text.find('=', at);
        if (equals == std::string::npos) break;
        const std::string keyword(data::Trim(std::string_view(text).substr(at, equals - at)));
        std::string value;
        std::size_t next = equals + 1;
        if (next < text.size() && text[next] == '{') {
            for (++next; next < text.size(); ++next) {
                if (text[next] == '}') {
                    if (next + 1 < text.size() && text[next + 1] == '}') {
                        value += '}';
                        ++next;
                        continue;
                    }
                    ++next;
                    break;
                }
                value += text[next];
            }
            next = text.find(';', next);
        } else {
            const std::size_t end = text.find(';', next);
            value = std::string(data::Trim(
                std::string_view(text).substr(next, end == std::string::npos ? std::string::npos : end - next)));
            next = end;
        }
        attributes.emplace_back(keyword, value);
        if (next == std::string::npos) break;
        at = next + 1;
    }
    return attributes;
}

std::string ValueOf(const std::vector<std::pair<std::string, std::string>>& attributes, std::string_view keyword) {
    for (const auto& [name, value] : attributes)
        if (data::EqualsIgnoreCase(name, keyword)) return value;
    return {};
}

// "2024-07-01 09:15:00" as days since 1899-12-30.
double ClockOf(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second) != 6)
        throw DriverError{{"HY000", 0, "[Oracle][ODBC]FixedClock inválido: " + text}};
    return data::EncodeDateTime(year, month, day, hour, minute, second);
}

}  // namespace

void Connection::Record(const std::string& text) const {
    if (statementLog.empty()) return;
    std::ofstream log(statementLog, std::ios::binary | std::ios::app);
    log << text << '\0';
}

void Connection::Connect(const std::string& connectionString) {
    const auto attributes = Attributes(connectionString);
    statementLog = ValueOf(attributes, "StatementLog");
    if (statementLog.empty())
        if (const char* fromEnvironment = std::getenv(kStatementLogVariable)) statementLog = fromEnvironment;
    // The net service name: here the ERP database file that stands for the server.
    const std::string service = ValueOf(attributes, "DBQ");
    std::error_code ignored;
    if (service.empty() || !std::filesystem::is_regular_file(service, ignored))
        throw DriverError{
            {"08001", 12154,
             "[Oracle][ODBC][Ora]ORA-12154: TNS:could not resolve the connect identifier specified (" + service + ")"}};
    engine = std::make_unique<erp::ErpEngine>();
    if (const std::string clock = ValueOf(attributes, "FixedClock"); !clock.empty()) {
        const double fixed = ClockOf(clock);
        engine->SetClock([fixed] { return fixed; });
    }
    data::ParameterList parameters;
    parameters.Set("Database", service);
    parameters.Set("User_Name", ValueOf(attributes, "UID"));
    std::string password = ValueOf(attributes, "PWD");
    parameters.Set("Password", password);
    try {
        session = engine->Open(parameters);
    } catch (const std::exception& error) {
        throw ErrorOf(error, "08001");
    }
}

void Connection::Disconnect() {
    if (session && inTransaction) session->Rollback();
    inTransaction = false;
    session.reset();
    engine.reset();
}

void Connection::SetAutocommit(bool on) {
    autocommit = on;
    if (!session) return;
    if (on && inTransaction) {
        // ODBC: turning autocommit on commits the open transaction.
        inTransaction = false;
        session->Commit();
    } else if (!on && !inTransaction) {
        session->BeginTransaction();
        inTransaction = true;
    }
}

void Connection::EndTransaction(SQLSMALLINT completion) {
    if (!session || !inTransaction) return;
    inTransaction = false;
    if (completion == SQL_COMMIT)
        session->Commit();
    else
        session->Rollback();
    // Without autocommit the next statement is in a new transaction.
    if (!autocommit) {
        session->BeginTransaction();
        inTransaction = true;
    }
}

}  // namespace oracletestdriver
