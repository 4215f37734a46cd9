#include "PgLogon.h"

#include <libpq-fe.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

#include "PgError.h"
#include "TextUtil.h"

namespace data {

namespace {

// The authentication request of the protocol (message 'R') that carries the
// password in clear text: AUTH_REQ_PASSWORD.
constexpr std::uint32_t kClearTextPasswordRequest = 3;

std::string Text(const char* text) { return text ? text : ""; }

// A value of libpq "keyword=value" text, quoted.
std::string KeywordValue(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

struct OptionsDeleter {
    void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};
using Options = std::unique_ptr<PQconninfoOption, OptionsDeleter>;

std::string OptionValue(const PQconninfoOption* options, std::string_view keyword) {
    for (const PQconninfoOption* option = options; option && option->keyword; ++option)
        if (keyword == option->keyword) return Text(option->val);
    return "";
}

std::uint32_t BigEndian(const unsigned char* bytes) {
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) |
           std::uint32_t(bytes[3]);
}

using Clock = std::chrono::steady_clock;

// How long libpq may take to connect: its connect_timeout (at least 2 s, as
// libpq reads it), or no limit.
Clock::time_point Deadline(pg_conn* connection) {
    const Options options(PQconninfo(connection));
    const std::string timeout = OptionValue(options.get(), "connect_timeout");
    int seconds = 0;
    try {
        seconds = timeout.empty() ? 0 : std::stoi(timeout);
    } catch (const std::exception&) {
        seconds = 0;
    }
    if (seconds <= 0) return Clock::time_point::max();
    return Clock::now() + std::chrono::seconds(std::max(seconds, 2));
}

int MillisecondsLeft(Clock::time_point deadline) {
    if (deadline == Clock::time_point::max()) return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

// Waits until the connection's socket is ready as libpq asked; false at the deadline.
bool WaitForSocket(pg_conn* connection, PostgresPollingStatusType wanted, Clock::time_point deadline) {
    pollfd socket{PQsocket(connection), static_cast<short>(wanted == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
    while (true) {
        const int left = MillisecondsLeft(deadline);
        const int ready = poll(&socket, 1, left < 0 ? 1000 : std::min(left, 1000));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return true;  // libpq meets the socket's fault itself
        if (left == 0) return false;
    }
}

enum class Requests { Safe, ClearText, Incomplete };

// The server's messages that wait in the socket, not yet read by libpq:
// whether one asks for the password in clear text. Incomplete while the
// last of them has not all arrived: libpq must never hold a piece of a
// message that this has not read whole.
Requests PeekRequests(int socket) {
    unsigned char bytes[16384];
    const ssize_t got = recv(socket, bytes, sizeof bytes, MSG_PEEK | MSG_DONTWAIT);
    if (got <= 0) return Requests::Safe;  // nothing, or the end: libpq reports it
    const auto size = static_cast<std::size_t>(got);
    std::size_t at = 0;
    while (at + 5 <= size) {
        const std::size_t length = BigEndian(bytes + at + 1);
        if (bytes[at] == 'R' && at + 9 <= size && BigEndian(bytes + at + 5) == kClearTextPasswordRequest)
            return Requests::ClearText;
        if (length < 4 || at + 1 + length > size) break;
        at += 1 + length;
    }
    return at == size || size == sizeof bytes ? Requests::Safe : Requests::Incomplete;
}

bool Encrypted(pg_conn* connection) { return PQsslInUse(connection) || PQgssEncInUse(connection); }

// Whether libpq holds a password for this attempt (given, or from its password file).
bool HasPassword(const pg_conn* connection) { return !Text(PQpass(connection)).empty(); }

PgConnection Start(const std::vector<const char*>& keywords, const std::vector<const char*>& values) {
    PgConnection connection(PQconnectStartParams(keywords.data(), values.data(), 1));
    if (!connection) throw EngineError("Sem memória para abrir a conexão com o PostgreSQL");
    return connection;
}

}  // namespace

std::string PgLogonTarget::Shown() const {
    return user + "@" + host + (port.empty() ? "" : ":" + port) + "/" + database;
}

std::string PgLogonTarget::KeywordText() const {
    return "host=" + KeywordValue(host) + " port=" + KeywordValue(port) + " dbname=" + KeywordValue(database) +
           " user=" + KeywordValue(user);
}

PgLogonTarget PgLogonTarget::FromKeywordText(const std::string& text) {
    char* reason = nullptr;
    const Options options(PQconninfoParse(text.c_str(), &reason));
    PQfreemem(reason);
    return {OptionValue(options.get(), "host"), OptionValue(options.get(), "port"),
            OptionValue(options.get(), "dbname"), OptionValue(options.get(), "user")};
}

PgLogonTarget LogonTargetOf(const pg_conn* connection) {
    return {Text(PQhost(connection)), Text(PQport(connection)), Text(PQdb(connection)), Text(PQuser(connection))};
}

PgConnection ConnectWithoutClearTextPassword(std::vector<const char*> keywords, std::vector<const char*> values) {
    keywords.back() = nullptr;
    values.back() = nullptr;
    PgConnection connection = Start(keywords, values);
    const Clock::time_point deadline = Deadline(connection.get());
    PostgresPollingStatusType polled = PGRES_POLLING_WRITING;
    while (PQstatus(connection.get()) != CONNECTION_BAD && polled != PGRES_POLLING_OK &&
           polled != PGRES_POLLING_FAILED) {
        if (!WaitForSocket(connection.get(), polled, deadline)) {
            const Options options(PQconninfo(connection.get()));
            throw PgError("Não foi possível conectar ao PostgreSQL " + LogonTargetOf(connection.get()).Shown() +
                              ": o servidor não respondeu dentro do tempo limite de conexão, connect_timeout=" +
                              OptionValue(options.get(), "connect_timeout") + " s",
                          0, "08001");
        }
        if (polled == PGRES_POLLING_READING && PQstatus(connection.get()) == CONNECTION_AWAITING_RESPONSE &&
            HasPassword(connection.get())) {
            if (Encrypted(connection.get())) {
                // The requests are sealed: let libpq itself refuse all but channel binding.
                const Options options(PQconninfo(connection.get()));
                if (OptionValue(options.get(), "channel_binding") != "require") {
                    keywords.insert(keywords.end() - 1, "channel_binding");
                    values.insert(values.end() - 1, "require");
                    connection = Start(keywords, values);
                    polled = PGRES_POLLING_WRITING;
                    continue;
                }
            } else {
                // A server that leaves a request half sent is given the connection's wait, at most 10 s.
                const Clock::time_point patience = std::min(deadline, Clock::now() + std::chrono::seconds(10));
                Requests requests = PeekRequests(PQsocket(connection.get()));
                for (; requests == Requests::Incomplete && Clock::now() < patience;
                     requests = PeekRequests(PQsocket(connection.get())))
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                if (requests == Requests::Incomplete)
                    throw PgError("Não foi possível conectar ao PostgreSQL " + LogonTargetOf(connection.get()).Shown() +
                                      ": o servidor não completou o pedido de autenticação",
                                  0, "08001");
                if (requests == Requests::ClearText)
                    throw PgError("ORA-01017: invalid username/password; logon denied: o servidor " +
                                      LogonTargetOf(connection.get()).Shown() +
                                      " pediu a senha em texto claro (método password, ldap, pam ou radius do "
                                      "pg_hba.conf) num canal sem criptografia, e nenhuma senha foi enviada: "
                                      "peça ao administrador do banco o método scram-sha-256",
                                  1017, "28000");
            }
        }
        polled = PQconnectPoll(connection.get());
    }
    return connection;
}

}  // namespace data
