#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "Connection.h"
#include "Engine.h"
#include "Settings.h"

namespace session {

// The process-wide holder of the module's database connections. Every data
// set of the module works on DBXConnection; SQLconectionThreads is
// configured from it but never connected by the module.
class TGlobal_Library {
public:
    // `libraryFolder`: where the module library lies, one of the places the
    // settings file is looked for. Nothing connects here.
    TGlobal_Library(const std::shared_ptr<data::Engine>& engine, std::filesystem::path libraryFolder);
    ~TGlobal_Library();
    TGlobal_Library(const TGlobal_Library&) = delete;
    TGlobal_Library& operator=(const TGlobal_Library&) = delete;

    data::Connection& DBXConnection() { return dbxConnection_; }
    data::Connection& SQLconectionThreads() { return sqlConectionThreads_; }

    bool ePDVOFFLine() const { return FePDVOFFLine_; }
    void SetePDVOFFLine(bool offline) { FePDVOFFLine_ = offline; }

    // The session set-up after each connect: role, national-language
    // parameters, company of "DEFAULT COMPANY"; each step only after the
    // previous one succeeded.
    void DBXConnectionAfterConnect(data::Connection& sender);
    // Before the second connection connects: it takes the main one's
    // parameters, with "EnableBCD=False".
    void SQLconectionThreadsBeforeConnect(data::Connection& sender);
    // The same set-up for the second connection; bound to no event.
    void SQLconectionThreadsAfterConnect(data::Connection& sender) { DBXConnectionAfterConnect(sender); }

    void SetEmpresa(double codigo_empresa);
    // A host's logon to a server that gives no password: the settings file
    // of the connection's database decides (Settings::ChooseServerPassword).
    void ChooseServerPassword(data::Connection& connection, const std::string& serverUser) const;
    // The Oracle ODBC driver of the settings file found without a database
    // (INTEGRACAO_NEOGRID_CONFIG, or beside the module library): where the
    // ERP is on Oracle, the host's server names are Oracle's.
    std::optional<std::string> OracleOdbcDriver() const;
    // Whether an option of the screens is switched on ("1") in the settings
    // file of the main connection's database.
    bool ScreenOption(const std::string& key) const;

    // Appends `msg` to the day's notification file in "LogPDV" beside the
    // host's program file.
    void SaveLog(const std::string& msg, const std::string& Nome);

    // Where SaveLog writes; the host program's folder unless changed.
    void SetLogBaseFolder(std::filesystem::path folder) { logBaseFolder_ = std::move(folder); }

private:
    void FormCreate();
    Settings CurrentSettings(const data::Connection& connection) const;
    std::string RolePassword(const data::Connection& connection) const;
    // SET ROLE KORAX_USER with the password of the settings file.
    void EnableRole(data::Connection& sender);

    data::Connection sqlConectionThreads_;
    data::Connection dbxConnection_;
    bool FePDVOFFLine_ = false;
    std::filesystem::path libraryFolder_;
    std::filesystem::path logBaseFolder_;
};

// The one instance, from module load to LibExit; null outside that time.
extern TGlobal_Library* Global_Library;

}  // namespace session
