/*
 * Installs the engine's function schema in a PostgreSQL database and checks, before use, that the
 * installed one is acceptable. Both operations read the same facts from the system catalog: who
 * owns the schema, whether another role owns a function in it, and which version its comment
 * names. Installing works inside a transaction under an advisory lock and runs the script only
 * when the version differs. Checking changes nothing and raises an error that tells the user what
 * to do.
 */
#include "PostgresFunctions.h"

#include <libpq-fe.h>

#include <string>
#include <vector>

#include "PgError.h"
#include "PgSession.h"

namespace engine {

namespace {

// An advisory lock key of the engine's own ("neogrid" in ASCII).
constexpr const char* kInstallLock = "SELECT pg_catalog.pg_advisory_xact_lock(110101103114105100)";

// The schema's comment that names the version installed.
std::string VersionComment() { return std::string("neogrid_oracle ") + PostgresFunctionsVersion(); }

// What the catalog says of the schema; nothing of the schema itself runs.
struct SchemaFacts {
    // When this is false, the schema fields below keep their empty defaults.
    bool exists = false;
    std::string owner;  // the schema's owner
    bool ownerIsSuperuser = false;
    bool ownerIsCurrentUser = false;
    std::string foreignOwner;  // the owner of a function not the schema's, if any
    std::string comment;       // the version installed
    bool erpExists = false;    // the ERP's schema korax
    std::string erpOwner;
};

// The rows of a catalog query, each value as text ("" for NULL).
std::vector<std::vector<std::string>> CatalogRows(data::EngineSession& session, const std::string& sql) {
    // One row buffer is reused for all the rows, and its values are copied out as text before the
    // next step. NULL and an empty text become the same, so a schema without a comment simply
    // reads as a version that does not match.
    const auto statement = session.Prepare(sql);
    std::vector<std::vector<std::string>> rows;
    std::vector<data::Value> row;
    while (statement->Step()) {
        row.resize(static_cast<std::size_t>(statement->ColumnCount()));
        statement->ReadRow(row);
        auto& texts = rows.emplace_back();
        for (const auto& value : row) texts.push_back(value.Kind() == data::ValueKind::Null ? "" : value.AsText());
    }
    return rows;
}

// Tables, functions and operators are all written with pg_catalog, because CheckPostgresFunctions
// runs this under whatever search path the session has. Unqualified names could resolve to objects
// of another schema. Keep to this when extending the queries.
SchemaFacts ReadFacts(data::EngineSession& session) {
    // Truth values as 1 and 0, which every client reads alike.
    const auto schema = CatalogRows(
        session,
        "SELECT pg_catalog.pg_get_userbyid(n.nspowner), CASE WHEN r.rolsuper THEN 1 ELSE 0 END, "
        "CASE WHEN r.rolname OPERATOR(pg_catalog.=) current_user THEN 1 ELSE 0 END, "
        "(SELECT pg_catalog.pg_get_userbyid(p.proowner) FROM pg_catalog.pg_proc p "
        " WHERE p.pronamespace OPERATOR(pg_catalog.=) n.oid AND p.proowner OPERATOR(pg_catalog.<>) n.nspowner "
        " LIMIT 1), "
        "pg_catalog.obj_description(n.oid, 'pg_namespace') "
        "FROM pg_catalog.pg_namespace n JOIN pg_catalog.pg_roles r ON r.oid OPERATOR(pg_catalog.=) n.nspowner "
        "WHERE n.nspname OPERATOR(pg_catalog.=) 'neogrid_oracle'");
    SchemaFacts facts;
    // Schema names are unique in a database, so the query gives one row or none.
    if (schema.size() == 1) {
        facts.exists = true;
        facts.owner = schema[0][0];
        facts.ownerIsSuperuser = schema[0][1] == "1";
        facts.ownerIsCurrentUser = schema[0][2] == "1";
        facts.foreignOwner = schema[0][3];
        facts.comment = schema[0][4];
    }
    const auto erp = CatalogRows(session,
                                 "SELECT pg_catalog.pg_get_userbyid(nspowner) FROM pg_catalog.pg_namespace "
                                 "WHERE nspname OPERATOR(pg_catalog.=) 'korax'");
    if (erp.size() == 1) {
        facts.erpExists = true;
        facts.erpOwner = erp[0][0];
    }
    return facts;
}

// For error messages only: quotes inside the name are not doubled, so the result is not an SQL
// identifier.
std::string Quoted(const std::string& role) { return "\"" + role + "\""; }

// A function of another role in the schema: that role could change what
// every statement does.
void RefuseForeignFunction(const SchemaFacts& facts, const std::string& where) {
    if (facts.foreignOwner.empty()) return;
    throw data::EngineError("O esquema neogrid_oracle do banco " + where + " tem uma função do papel " +
                            Quoted(facts.foreignOwner) + ", que não é o dono do esquema (" + Quoted(facts.owner) +
                            "): o módulo não usa funções que outro papel possa trocar; o dono do esquema ou um "
                            "superusuário deve apagá-la (ou o esquema, DROP SCHEMA neogrid_oracle CASCADE) e "
                            "rodar integracao-neogrid criar-banco BANCO --atualizar-funcoes");
}

}  // namespace

// Brings the schema to the version of this program, or throws without committing anything itself.
// Ownership is judged before the script runs, so nothing is replaced in a schema that is refused.
void InstallPostgresFunctions(data::PgSession& session) {
    const std::string where = data::ServerTarget(session.Handle());
    // A transaction already open belongs to the caller: this function then neither commits nor
    // rolls back, and the lock and the search path set below last until the caller ends it.
    const bool ownTransaction = PQtransactionStatus(session.Handle()) == PQTRANS_IDLE;
    try {
        if (ownTransaction) session.BeginTransaction();
        // The lock lasts until the transaction ends, so it must come after BeginTransaction.
        // Taking it before the facts are read keeps two installers from both deciding, on the same
        // old state, to run the script.
        session.Execute(kInstallLock);
        // The bodies bind to the server's own objects, whatever search path the creator has.
        session.Execute("SET LOCAL search_path = pg_catalog, pg_temp");
        const SchemaFacts facts = ReadFacts(session);
        // The schema may belong to the installing role or to a superusuário-level role; any other
        // owner could replace the functions later.
        if (facts.exists && !facts.ownerIsCurrentUser && !facts.ownerIsSuperuser)
            throw data::EngineError("O esquema neogrid_oracle do banco " + where + " pertence ao papel " +
                                    Quoted(facts.owner) + ", que não é quem instala as funções do módulo (" +
                                    Quoted(std::string(PQuser(session.Handle()))) +
                                    ") nem superusuário: o módulo não instala nem usa funções num esquema de outro "
                                    "papel; " +
                                    Quoted(facts.owner) +
                                    " ou um superusuário deve apagá-lo (DROP "
                                    "SCHEMA neogrid_oracle CASCADE) antes de criar o ERP");
        if (facts.exists) RefuseForeignFunction(facts, where);
        // A matching comment means the script is skipped, so repeated installs are cheap. Changed
        // functions therefore reach an existing database only when the version text changes too.
        if (!facts.exists || facts.comment != VersionComment()) {
            session.Execute(PostgresFunctionsScript());
            // The comment is written after the script and in the same transaction, so a version is
            // recorded only if the whole script succeeded.
            session.Execute("COMMENT ON SCHEMA neogrid_oracle IS '" + VersionComment() + "'");
        }
        if (ownTransaction) session.Commit();
    } catch (const data::PgError& e) {
        if (ownTransaction) session.ExecuteQuietly("ROLLBACK");
        // Server errors gain the database and the context, and keep their original code for
        // callers that test it.
        throw data::EngineError("Falha ao instalar as funções do motor Oracle no esquema neogrid_oracle do banco " +
                                    where + ": " + e.what(),
                                e.Code());
    } catch (...) {
        // The ownership refusals thrown above pass through here, already worded for the user, and
        // are rethrown unchanged once the transaction is closed.
        if (ownTransaction) session.ExecuteQuietly("ROLLBACK");
        throw;
    }
}

// The tests go from the broadest problem to the narrowest, and each relies on the ones before it:
// missing database content, missing functions, wrong owner, a foreign function, then another
// version.
void CheckPostgresFunctions(data::EngineSession& session, const std::string& where) {
    const SchemaFacts facts = ReadFacts(session);
    if (!facts.exists && !facts.erpExists)
        throw data::EngineError("O banco " + where +
                                " não tem o ERP (nem as funções do motor Oracle, esquema "
                                "neogrid_oracle): crie-o com integracao-neogrid criar-banco BANCO --config ARQUIVO");
    // The ERP is known to exist at this point, since the test above caught the case with neither,
    // so erpOwner is filled in for the message.
    if (!facts.exists)
        throw data::EngineError("O banco " + where +
                                " não tem as funções do motor Oracle (esquema neogrid_oracle): "
                                "o dono do ERP (" +
                                Quoted(facts.erpOwner) +
                                ") deve instalá-las com integracao-neogrid criar-banco BANCO --atualizar-funcoes");
    // Unlike the installer, this compares with the owner of the ERP and not with the current user,
    // so a session of another role can pass. A superuser as owner is accepted in both places.
    const bool ownedByErpOwner = facts.erpExists && facts.owner == facts.erpOwner;
    if (!ownedByErpOwner && !facts.ownerIsSuperuser)
        throw data::EngineError(
            "O esquema neogrid_oracle do banco " + where + " pertence ao papel " + Quoted(facts.owner) + ", que " +
            (facts.erpExists ? "não é o dono do ERP (" + Quoted(facts.erpOwner) + ")" : std::string("não é")) +
            " nem superusuário: o módulo não usa funções num esquema de outro papel; " + Quoted(facts.owner) +
            " ou um superusuário deve apagá-lo (DROP SCHEMA neogrid_oracle CASCADE) e o dono do ERP instalá-las com "
            "integracao-neogrid criar-banco BANCO --atualizar-funcoes");
    RefuseForeignFunction(facts, where);
    // The comparison is exact, so an older and a newer version are refused alike.
    if (facts.comment != VersionComment())
        throw data::EngineError("As funções do motor Oracle do banco " + where +
                                " (esquema neogrid_oracle) são de outra versão do módulo: o dono do ERP (" +
                                Quoted(facts.owner) +
                                ") deve atualizá-las com integracao-neogrid criar-banco BANCO --atualizar-funcoes");
}

}  // namespace engine
