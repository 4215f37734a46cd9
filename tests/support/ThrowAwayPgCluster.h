#pragma once

#include <sys/types.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// A throw-away PostgreSQL 15 cluster in a fresh temporary folder, reachable
// only through a Unix socket in that folder. Its superuser logs on without a
// password; every other role needs its password (scram-sha-256). The server
// refuses to run as root, so under root the cluster belongs to the
// "postgres" user. A guard process stops the server (immediate) and removes
// the folder when the object goes, and also when the program dies without
// running its destructors (a crash, an abort, a kill). Free of GoogleTest:
// the benchmarks start one too (PgCluster.h adds the test programs' part).
class PgCluster {
public:
    static constexpr const char* kSuperuser = "neogrid_admin";
    static constexpr int kPort = 5432;

    // Raises std::runtime_error naming what failed (missing server
    // programs, initdb or pg_ctl with their output).
    PgCluster();
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    const std::filesystem::path& SocketDirectory() const { return folder_; }

    // A new empty database; returns its name.
    std::string CreateDatabase();
    // Runs `sql` (one or more statements) as the superuser in `database`;
    // raises std::runtime_error with the server's message.
    void Execute(const std::string& database, const std::string& sql) const;

    // The server's main process (the postmaster).
    pid_t PostmasterPid() const;
    // Stops the server (fast: sessions end, committed work stays) and starts
    // it again, as an administrator's restart does.
    void Stop() const;
    void Start() const;
    // Sets a server setting for the whole cluster (ALTER SYSTEM) and makes
    // the server read it again.
    void Configure(const std::string& name, const std::string& value) const;
    // From now on the server asks for passwords in `database` in clear text
    // (pg_hba.conf method "password"), the superuser's trust aside.
    void AskClearTextPasswords(const std::string& database);

    // How libpq reaches `database`: "host=... port=... dbname=..." text.
    std::string KeywordText(const std::string& database) const;
    // The same as a "postgresql://" URI.
    std::string Uri(const std::string& database) const;

private:
    class Guard;
    // Runs a server program (as "postgres" under root), its output in the
    // folder's log; raises with that output when it fails.
    void Run(const std::string& program, const std::vector<std::string>& arguments) const;

    std::filesystem::path folder_;
    std::unique_ptr<Guard> guard_;
    int databases_ = 0;
};

}  // namespace testsupport
