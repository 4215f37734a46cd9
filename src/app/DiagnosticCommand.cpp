// integracao-neogrid diagnostico: whether a database holds what the module
// needs, checked through the module's own connection with probes that read
// and write no row, so that any engine answers them alike.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "Arguments.h"
#include "Commands.h"
#include "ConsoleOpening.h"
#include "DataError.h"
#include "DiagnosticProbes.h"
#include "ModuleDependencies.h"
#include "ModuleSession.h"
#include "PostgresServerLookups.h"
#include "PostgresTargetSession.h"
#include "Query.h"
#include "Schema.h"
#include "TerminalText.h"
#include "TextUtil.h"
#include "U_Global_Library.h"
#include "U_KORAX7.h"
#include "Value.h"

namespace app {

namespace {

// Oracle's codes (as every engine of the module words them) that say an
// object, a column or a right is not there.
bool SaysMissing(int code) {
    switch (code) {
        case 942:   // table or view does not exist
        case 904:   // invalid identifier: a column, or a routine
        case 1031:  // insufficient privileges
        case 2289:  // sequence does not exist
        case 4043:  // object does not exist
        case 6550:  // PLS-00201: identifier must be declared
        case 1919:  // role does not exist
        case 1924:  // role not granted or does not exist
            return true;
        default: return false;
    }
}

// The database's clock, in days since 1899-12-30 on this computer's clock.
// SYSDATE is the database's on Oracle, and this computer's on the embedded
// database, which lies here; the PostgreSQL target gives SYSDATE the
// session's clock, read on this computer, so there the server is asked for
// its own (as an instant, whatever its time zone).
double DatabaseClock(data::Connection& connection) {
    auto* server = dynamic_cast<engine::PostgresTargetSession*>(&connection.Session());
    if (!server) return session::DataHoraServidor();
    const auto rows =
        engine::ServerRows(server->Server().Session(), "SELECT extract(epoch FROM clock_timestamp())::text");
    const double serverSeconds = std::strtod(rows.at(0).at(0).AsText().c_str(), nullptr);
    const double localSeconds =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    return data::LocalNow() + (serverSeconds - localSeconds) / 86400;
}

std::string Joined(const std::set<std::string>& names) {
    std::string list;
    for (const auto& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

class Diagnosis {
public:
    Diagnosis(data::Connection& connection, std::ostream& out) : connection_(connection), out_(out) {}

    bool AllHold() const { return failures_ == 0; }
    int Checks() const { return checks_; }
    int Failures() const { return failures_; }

    void SessionSetUp() {
        Check(
            "papel KORAX_USER e preparação da sessão (SET ROLE KORAX_USER IDENTIFIED BY ***, "
            "KORAX.SET_NLS_PARAMETERS, KORAX.PKG_KORAX.SET_EMPRESA)",
            [&] {
                session::Global_Library->SetePDVOFFLine(false);
                session::Global_Library->DBXConnectionAfterConnect(connection_);
            });
    }

    void Routines(const std::set<std::string>& called) {
        for (const auto& probe : RoutineProbes()) {
            Check("rotina " + std::string(probe.routine), [&] { Run(std::string(probe.statement), probe.block); });
        }
        // A routine a statement calls that has no probe is a fault of this program, said as such.
        for (const auto& routine : called) {
            bool probed = false;
            for (const auto& probe : RoutineProbes()) probed = probed || probe.routine == routine;
            if (!probed) Report("ERRO", "rotina " + routine + ": o diagnóstico não sabe como conferi-la");
        }
    }

    // Each table with the columns the module reads (the whole description for its own tables).
    void Tables(const std::map<std::pair<std::string, std::string>, std::set<std::string>>& read) {
        for (const auto& [key, columns] : read) {
            std::set<std::string> wanted = columns;
            const auto* table = erp::FindTable(key.first, key.second);
            if (table && erp::IsModuleObject(table->name))
                for (const auto& column : table->columns) wanted.insert(data::UpperAscii(column.name));
            Table(key.first + "." + key.second, wanted, table && erp::IsModuleObject(table->name));
        }
    }

    // Inside a transaction that is always rolled back: statements that would
    // write no row, which the database checks for the right all the same.
    void Writes() {
        connection_.StartTransaction();
        try {
            for (const auto& write : ModuleWrites()) {
                const erp::TableDefinition* table = ModuleTable(write.table);
                const std::string name = data::UpperAscii(std::string(table->schema) + "." + std::string(table->name));
                const std::string key = data::UpperAscii(table->primaryKey.front());
                for (const auto right : write.rights) {
                    std::string probe;
                    if (right == "INSERT")
                        probe =
                            "INSERT INTO " + name + " (" + key + ") SELECT " + key + " FROM " + name + " WHERE 1 = 0";
                    else if (right == "UPDATE")
                        probe = "UPDATE " + name + " SET " + key + " = " + key + " WHERE 1 = 0";
                    else
                        probe = "DELETE FROM " + name + " WHERE 1 = 0";
                    Check("direito de " + std::string(right) + " em " + name, [&] { Run(probe, true); });
                }
            }
            // A sequence hands out its number whatever the transaction does: one number goes unused.
            for (const auto& sequence : erp::Sequences()) {
                if (!erp::IsModuleObject(sequence.name)) continue;
                const std::string name =
                    data::UpperAscii(std::string(sequence.schema) + "." + std::string(sequence.name));
                Check("sequência " + name + " (NEXTVAL)", [&] { Run("SELECT " + name + ".NEXTVAL FROM DUAL", false); });
            }
        } catch (...) {
            RollBack();
            throw;
        }
        RollBack();
    }

    // The console refuses to open when the clocks are further apart than it allows.
    void Clock() {
        double server = 0;
        if (!Check(
                "relógio do banco", [&] { server = DatabaseClock(connection_); },
                /*quietWhenOk=*/true))
            return;
        const double local = data::LocalNow();
        const double minutes = std::round(std::fabs(server - local) * 24 * 60);
        char difference[64];
        std::snprintf(difference, sizeof difference, "%d h %02d min", static_cast<int>(minutes) / 60,
                      static_cast<int>(minutes) % 60);
        const std::string text = "relógio do banco " + DateTimeText(server) + ", deste computador " +
                                 DateTimeText(local) + ": diferença de " + difference;
        const int tolerance = static_cast<int>(std::lround(module::kToleranciaRelogio * 24));
        if (module::RelogiosDivergem(server, local))
            Report("ERRO", text + ", mais que as " + std::to_string(tolerance) +
                               " horas com que o console abre; acerte o relógio do servidor ou deste computador");
        else
            Report("ok", text + " (o console aceita até " + std::to_string(tolerance) + " horas)");
    }

    void Report(const std::string& status, const std::string& text) {
        ++checks_;
        if (status != "ok") ++failures_;
        std::string padded = status;
        padded.resize(6, ' ');
        out_ << padded << TerminalSafe(text) << '\n';
    }

private:
    static std::string DateTimeText(double days) {
        const data::CivilDateTime t = data::DecodeDateTime(days);
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                      t.second);
        return text;
    }

    static const erp::TableDefinition* ModuleTable(std::string_view name) {
        for (const auto& table : erp::Tables())
            if (table.name == name && erp::IsModuleObject(table.name)) return &table;
        throw data::DataError("Tabela do módulo sem descrição: " + std::string(name));
    }

    void RollBack() {
        if (connection_.InTransaction()) connection_.Rollback();
    }

    void Run(const std::string& statement, bool block) {
        data::Query query(connection_, "diagnostico");
        query.SetSQLText(statement);
        if (block) {
            query.ExecSQL();
            return;
        }
        query.Open();
        query.Close();
    }

    // Runs `probe`: "ok" with `what`, or the failure, "FALTA" when it says
    // that something is missing. Returns whether it held.
    template <typename Probe>
    bool Check(const std::string& what, Probe probe, bool quietWhenOk = false) {
        try {
            probe();
        } catch (const data::EngineError& error) {
            Report(SaysMissing(error.Code()) ? "FALTA" : "ERRO", what + ": " + error.Reason());
            return false;
        } catch (const std::exception& error) {
            Report("ERRO", what + ": " + error.what());
            return false;
        }
        if (!quietWhenOk) Report("ok", what);
        return true;
    }

    void Table(const std::string& name, const std::set<std::string>& columns, bool own) {
        const std::string list = Joined(columns);
        try {
            Run("SELECT " + (columns.empty() ? std::string("1") : list) + " FROM " + name + " WHERE 1 = 0", false);
            Report("ok", std::string(own ? "tabela do módulo " : "tabela ") + name + " (" +
                             (list.empty() ? std::string("nenhuma coluna lida") : list) + ")");
            return;
        } catch (const data::EngineError& error) {
            if (error.Code() != 904) {
                Report(SaysMissing(error.Code()) ? "FALTA" : "ERRO",
                       (error.Code() == 1031 ? "direito de leitura (SELECT) em " : "tabela ") + name + ": " +
                           error.Reason());
                return;
            }
        }
        // A column is missing: each one on its own says which.
        for (const auto& column : columns) {
            try {
                Run("SELECT " + column + " FROM " + name + " WHERE 1 = 0", false);
            } catch (const data::EngineError& error) {
                Report(SaysMissing(error.Code()) ? "FALTA" : "ERRO",
                       "coluna " + name + "." + column + ": " + error.Reason());
            }
        }
    }

    data::Connection& connection_;
    std::ostream& out_;
    int checks_ = 0;
    int failures_ = 0;
};

}  // namespace

int DiagnosticCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = arguments;
    std::optional<std::filesystem::path> config;
    if (const auto file = TakeOption(args, "--config")) config = *file;
    RefuseUnknownOptions(args);
    if (args.size() != 1) throw UsageError("informe o banco (BANCO)");
    const data::DatabaseText database = DatabaseArgument(args[0]);
    // What the compiled-in statements use, known before the database is opened.
    const StatementObjects used = ObjectsOf(ModuleStatements());

    std::optional<ModuleSession> session;
    try {
        session.emplace(database, config, ModuleSession::SetUp::Deferred);
    } catch (const UsageError&) {
        throw;
    } catch (const std::exception& error) {
        err << "Erro: " << TerminalSafe(error.what(), LineBreaks::Kept) << '\n';
        return 2;
    }
    data::Connection& connection = session::Global_Library->DBXConnection();
    Diagnosis diagnosis(connection, out);
    diagnosis.Report("ok", "conexão com " + database.Shown() + " como " + connection.UserName());
    diagnosis.SessionSetUp();
    diagnosis.Routines(used.routines);
    diagnosis.Tables(used.tables);
    diagnosis.Writes();
    diagnosis.Clock();
    out << diagnosis.Checks() << " verificações: " << diagnosis.Checks() - diagnosis.Failures() << " ok, "
        << diagnosis.Failures() << (diagnosis.Failures() == 1 ? " falha\n" : " falhas\n");
    return diagnosis.AllHold() ? 0 : 1;
}

}  // namespace app
