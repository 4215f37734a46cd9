#include "ThrowAwayPgCluster.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace testsupport {

namespace {

const std::filesystem::path kServerPrograms = "/usr/lib/postgresql/15/bin";

bool RunningAsRoot() { return geteuid() == 0; }

// The command prefix that runs a server program as its owner.
std::vector<std::string> AsServerOwner() {
    if (!RunningAsRoot()) return {};
    for (const char* runuser : {"/usr/sbin/runuser", "/sbin/runuser"})
        if (std::filesystem::exists(runuser)) return {runuser, "-u", "postgres", "--"};
    throw std::runtime_error("runuser não encontrado: o servidor PostgreSQL não roda como root");
}

pid_t Spawn(const std::vector<std::string>& argv, posix_spawn_file_actions_t* actions, posix_spawnattr_t* attributes) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, args[0], actions, attributes, args.data(), environ);
    if (rc != 0) throw std::runtime_error("não foi possível executar " + argv[0] + ": " + std::strerror(rc));
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A value of a libpq URI, percent-encoded past the unreserved characters.
std::string UriEncoded(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// A value of libpq "keyword=value" text, quoted.
std::string KeywordValue(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

}  // namespace

// A shell in a session of its own that waits for the end of its standard
// input, a pipe whose only writer is this program: when the program closes
// it or dies, the shell stops the server and removes the folder.
class PgCluster::Guard {
public:
    Guard(const std::filesystem::path& folder, const std::vector<std::string>& asOwner) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 falhou");
        // Waits for the test process's end (its pipe closes), then stops the server and removes its folder.
        const std::string script =
            "cat >/dev/null; folder=$1; shift;"
            " \"$@\" stop -D \"$folder/data\" -m immediate -s >/dev/null 2>&1;"
            " rm -rf -- \"$folder\"";
        std::vector<std::string> argv = {"/bin/sh", "-c", script, "pg-guard", folder.string()};
        argv.insert(argv.end(), asOwner.begin(), asOwner.end());
        argv.push_back((kServerPrograms / "pg_ctl").string());
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);  // outlives a kill of our process group
        try {
            pid_ = Spawn(argv, &actions, &attributes);
        } catch (...) {
            close(fds[0]);
            close(fds[1]);
            throw;
        }
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        close(fds[0]);
        writer_ = fds[1];
    }

    ~Guard() {
        close(writer_);
        Wait(pid_);
    }

    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    pid_t pid_ = -1;
    int writer_ = -1;
};

PgCluster::PgCluster() {
    for (const char* program : {"initdb", "pg_ctl", "postgres"})
        if (!std::filesystem::exists(kServerPrograms / program))
            throw std::runtime_error(
                "Programa do servidor PostgreSQL 15 ausente: " + (kServerPrograms / program).string() +
                " (instale os pacotes com scripts/install-deps.sh)");
    const std::vector<std::string> asOwner = AsServerOwner();

    std::string pattern = (std::filesystem::temp_directory_path() / "neogrid-pg-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp falhou em " + pattern);
    folder_ = pattern;
    guard_ = std::make_unique<Guard>(folder_, asOwner);
    if (RunningAsRoot()) {
        const passwd* owner = getpwnam("postgres");
        if (!owner) throw std::runtime_error("usuário postgres não existe: o servidor não roda como root");
        if (chown(folder_.c_str(), owner->pw_uid, owner->pw_gid) != 0)
            throw std::runtime_error("chown de " + folder_.string() + " para postgres falhou");
    }

    const std::string data = (folder_ / "data").string();
    Run("initdb", {"-D", data, "-U", kSuperuser, "-A", "trust", "-E", "UTF8", "--locale=C.UTF-8", "-N"});
    {
        std::ofstream config(folder_ / "data" / "postgresql.conf", std::ios::app);
        std::string socketFolder;
        for (char c : folder_.string()) socketFolder += c == '\'' ? std::string("''") : std::string(1, c);
        config << "\nlisten_addresses = ''\n"
               << "unix_socket_directories = '" << socketFolder << "'\n"
               << "port = " << kPort << "\n"
               << "fsync = off\nsynchronous_commit = off\nfull_page_writes = off\n"
               << "lc_messages = 'C'\n";
        std::ofstream hba(folder_ / "data" / "pg_hba.conf", std::ios::trunc);
        hba << "local all " << kSuperuser << " trust\n"
            << "local all all scram-sha-256\n";
        if (!config || !hba) throw std::runtime_error("não foi possível configurar o servidor em " + data);
    }
    Start();
}

PgCluster::~PgCluster() = default;  // the guard stops the server and removes the folder

pid_t PgCluster::PostmasterPid() const {
    std::ifstream file(folder_ / "data" / "postmaster.pid");
    long pid = 0;
    if (!(file >> pid) || pid <= 0) throw std::runtime_error("postmaster.pid ilegível em " + folder_.string());
    return static_cast<pid_t>(pid);
}

void PgCluster::Stop() const { Run("pg_ctl", {"stop", "-D", (folder_ / "data").string(), "-m", "fast", "-w", "-s"}); }

void PgCluster::Start() const {
    Run("pg_ctl",
        {"start", "-D", (folder_ / "data").string(), "-l", (folder_ / "server.log").string(), "-w", "-t", "60", "-s"});
}

void PgCluster::Configure(const std::string& name, const std::string& value) const {
    std::string quoted = "'";
    for (char c : value) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    Execute("postgres", "ALTER SYSTEM SET " + name + " = " + quoted + "'");
    Execute("postgres", "SELECT pg_catalog.pg_reload_conf()");
}

void PgCluster::Run(const std::string& program, const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv = AsServerOwner();
    argv.push_back((kServerPrograms / program).string());
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const std::string log = (folder_ / "commands.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The server programs run from the folder: the program's working folder may be closed to their user.
    posix_spawn_file_actions_addchdir_np(&actions, folder_.c_str());
    pid_t pid = -1;
    try {
        pid = Spawn(argv, &actions, nullptr);
    } catch (...) {
        posix_spawn_file_actions_destroy(&actions);
        throw;
    }
    posix_spawn_file_actions_destroy(&actions);
    if (Wait(pid) != 0) {
        std::string output = ReadFile(log);
        if (program == "pg_ctl") output += ReadFile(folder_ / "server.log");
        throw std::runtime_error(program + " falhou em " + folder_.string() + ":\n" + output);
    }
}

void PgCluster::AskClearTextPasswords(const std::string& database) {
    const std::filesystem::path hba = folder_ / "data" / "pg_hba.conf";
    const std::string rules = ReadFile(hba);
    const std::string trust = "local all " + std::string(kSuperuser) + " trust\n";
    const auto end = rules.find(trust);
    if (end == std::string::npos) throw std::runtime_error("pg_hba.conf sem a linha do superusuário: " + hba.string());
    std::ofstream out(hba, std::ios::trunc);  // written in place: the file keeps its owner
    out << rules.substr(0, end + trust.size()) << "local " << database << " all password\n"
        << rules.substr(end + trust.size());
    out.close();
    if (!out) throw std::runtime_error("não foi possível reescrever " + hba.string());
    Execute("postgres", "SELECT pg_reload_conf()");
}

std::string PgCluster::KeywordText(const std::string& database) const {
    return "host=" + KeywordValue(folder_.string()) + " port=" + std::to_string(kPort) +
           " dbname=" + KeywordValue(database);
}

std::string PgCluster::Uri(const std::string& database) const {
    return "postgresql:///" + UriEncoded(database) + "?host=" + UriEncoded(folder_.string()) +
           "&port=" + std::to_string(kPort);
}

void PgCluster::Execute(const std::string& database, const std::string& sql) const {
    const std::string host = folder_.string(), port = std::to_string(kPort);
    const char* keywords[] = {"host", "port", "dbname", "user", nullptr};
    const char* values[] = {host.c_str(), port.c_str(), database.c_str(), kSuperuser, nullptr};
    PGconn* connection = PQconnectdbParams(keywords, values, 0);
    std::string failure;
    if (PQstatus(connection) != CONNECTION_OK) {
        failure = PQerrorMessage(connection);
    } else {
        PGresult* result = PQexec(connection, sql.c_str());
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) failure = PQresultErrorMessage(result);
        PQclear(result);
    }
    PQfinish(connection);
    if (!failure.empty()) throw std::runtime_error("Falha no banco de teste " + database + ": " + failure + sql);
}

std::string PgCluster::CreateDatabase() {
    std::string name = "neogrid_test_" + std::to_string(++databases_);
    Execute("postgres", "CREATE DATABASE " + name);
    return name;
}

}  // namespace testsupport
