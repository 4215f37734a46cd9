#include "U_Global_Library.h"

#include "DataError.h"
#include "FormatSettings.h"
#include "Query.h"
#include "Settings.h"
#include "TextUtil.h"
#include "Wipe.h"

namespace session {

TGlobal_Library* Global_Library = nullptr;

namespace {

std::filesystem::path HostProgramFolder() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : program.parent_path();
}

// The text with every occurrence of `secret` masked.
std::string Masked(std::string text, std::string_view secret) {
    if (secret.empty()) return text;
    for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
        text.replace(at, secret.size(), "***");
    return text;
}

}  // namespace

TGlobal_Library::TGlobal_Library(const std::shared_ptr<data::Engine>& engine, std::filesystem::path libraryFolder)
    : sqlConectionThreads_(engine, "SQLconectionThreads"),
      dbxConnection_(engine, "DBXConnection"),
      libraryFolder_(std::move(libraryFolder)),
      logBaseFolder_(HostProgramFolder()) {
    dbxConnection_.Params().Set("DriverID", "Ora");
    dbxConnection_.SetUserName("korax$admin");
    dbxConnection_.AfterConnect = [this](data::Connection& sender) { DBXConnectionAfterConnect(sender); };
    for (const char* line : {"DriverName=Oracle", "DataBase=Database Name", "User_Name=user", "RowsetSize=20",
                             "BlobSize=-1", "ErrorResourceFile=", "Oracle TransIsolation=ReadCommited",
                             "OS Authentication=False", "Multiple Transaction=False", "Trim Char=False"})
        sqlConectionThreads_.Params().AddText(line);
    sqlConectionThreads_.BeforeConnect = [this](data::Connection& sender) { SQLconectionThreadsBeforeConnect(sender); };
    FormCreate();
}

TGlobal_Library::~TGlobal_Library() {
    try {
        sqlConectionThreads_.Close();
        dbxConnection_.Close();
    } catch (...) {
        // Closing on the way out: nothing left to report to.
    }
}

void TGlobal_Library::FormCreate() { sqlConectionThreads_.Close(); }

Settings TGlobal_Library::CurrentSettings(const data::Connection& connection) const {
    // A host program's --config reaches the module through INTEGRACAO_NEOGRID_CONFIG.
    const auto file = Settings::Locate(std::nullopt, connection.ReadDatabase(), libraryFolder_);
    return file ? Settings::Load(*file) : Settings();
}

void TGlobal_Library::ChooseServerPassword(data::Connection& connection, const std::string& serverUser) const {
    CurrentSettings(connection).ChooseServerPassword(connection.Params(), serverUser);
}

std::string TGlobal_Library::RolePassword(const data::Connection& connection) const {
    return CurrentSettings(connection).Require(Settings::kSecretsSection, Settings::kRolePassword);
}

std::optional<std::string> TGlobal_Library::OracleOdbcDriver() const {
    const auto file = Settings::Locate(std::nullopt, std::nullopt, libraryFolder_);
    return file ? Settings::Load(*file).OracleOdbcDriver() : std::nullopt;
}

bool TGlobal_Library::ScreenOption(const std::string& key) const {
    const auto value = CurrentSettings(dbxConnection_).Find(Settings::kScreensSection, key);
    return value && *value == "1";
}

// The password reaches the session in the text of one statement made here and
// wiped after the call, so no data set or cache keeps it. Between double
// quotes it is read whole, whatever it holds (blanks, quotes, comment marks).
void TGlobal_Library::EnableRole(data::Connection& sender) {
    std::string password = RolePassword(sender);
    std::string statement = "SET ROLE KORAX_USER IDENTIFIED BY ";
    const std::size_t secretStart = statement.size();
    statement += data::Quoted(password, '"');
    const auto masked = [&](const std::string& text) {
        // The statement carries the role password: it never reaches a message.
        return "DBXConnectionAfterConnect: " +
               Masked(Masked(text, std::string_view(statement).substr(secretStart)), password);
    };
    try {
        sender.Session().Prepare(statement)->Step();
    } catch (const data::EngineError& error) {
        const data::EngineError safe(masked(error.what()), error.Code());
        Wipe(password), Wipe(statement);
        throw safe;
    } catch (const std::exception& error) {
        const data::DataError safe(masked(error.what()));
        Wipe(password), Wipe(statement);
        throw safe;
    }
    Wipe(password), Wipe(statement);
}

void TGlobal_Library::DBXConnectionAfterConnect(data::Connection& sender) {
    if (FePDVOFFLine_) return;
    EnableRole(sender);
    data::Query query(sender, "DBXConnectionAfterConnect");
    query.SetSQLText("BEGIN KORAX.SET_NLS_PARAMETERS; END;");
    query.ExecSQL();
    const double company =
        TryStrToFloat(sender.Params().Value("DEFAULT COMPANY"), ModuleFormatSettings().decimalSeparator).value_or(0);
    query.SetSQLText("BEGIN KORAX.PKG_KORAX.SET_EMPRESA(:empresa); END;");
    query.ParamByName("empresa").SetNumber(company);
    query.ExecSQL();
}

void TGlobal_Library::SQLconectionThreadsBeforeConnect(data::Connection& sender) {
    if (FePDVOFFLine_) return;  // the offline branch is not taken in this module
    sender.Params() = dbxConnection_.Params();
    sender.Params().Set("EnableBCD", "False");
}

void TGlobal_Library::SetEmpresa(double codigo_empresa) {
    data::Query query(dbxConnection_, "SetEmpresa");
    query.SetSQLText("BEGIN KORAX.PKG_KORAX.SET_EMPRESA(:empresa); END;");
    query.ParamByName("empresa").SetNumber(codigo_empresa);
    query.ExecSQL();
}

}  // namespace session
