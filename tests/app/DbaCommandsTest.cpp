// What a database administrator runs: the module's own store as a script
// (ddl), and the check of a database against what the module needs
// (diagnostico), on the embedded database.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "ChildProcess.h"
#include "Commands.h"
#include "DatabaseInstallation.h"
#include "DdlScript.h"
#include "DiagnosticProbes.h"
#include "ErpTestDatabase.h"
#include "ModuleDependencies.h"
#include "Schema.h"
#include "TempDir.h"
#include "TextUtil.h"

namespace {

namespace fs = std::filesystem;

// The schema description is compared with Oracle's upper-case names through this helper.
std::string Upper(std::string_view text) { return data::UpperAscii(std::string(text)); }

// The script without its comment lines.
std::string Statements(const std::string& script) {
    // Only lines that begin with "--" are dropped. Each kept line gets a "\n", the last one too,
    // which the split at ";" in the Oracle test relies on.
    std::istringstream in(script);
    std::string text, line;
    while (std::getline(in, line))
        if (!line.starts_with("--")) text += line + "\n";
    return text;
}

// The module's own objects are these four tables and what serves them; the
// ERP's tables are never in the script.
TEST(StoreScript, TheModulesObjectsAreItsFourTables) {
    // Collected from the schema description and compared as a whole set, so a fifth module table
    // fails the test just as a missing one does.
    std::set<std::string> module;
    for (const auto& table : erp::Tables())
        if (erp::IsModuleObject(table.name)) module.insert(std::string(table.name));
    EXPECT_EQ(module, (std::set<std::string>{"integracao_neogrid", "produto_neogrid", "integracao_neogrid_filiais",
                                             "historico_neogrid"}));
    // Checked in both directions: an index counts as the module's exactly when its table does. An
    // ERP index taken for the module's own fails as well.
    for (const auto& index : erp::Indexes())
        EXPECT_EQ(erp::IsModuleObject(index.name), module.count(std::string(index.table)) == 1) << index.name;
    // A sequence has no table of its own in the description, so it is judged by the table whose
    // key it feeds.
    for (const auto& sequence : erp::Sequences())
        EXPECT_EQ(erp::IsModuleObject(sequence.name), module.count(std::string(sequence.keyTable)) == 1)
            << sequence.name;
}

// The expected fragments are built from the same schema description that lists the tables, so a
// new module column or index is demanded of the script without a change here. Fragments are
// searched anywhere in the text; their order is not compared.
TEST(StoreScript, OracleScriptHoldsEveryModuleObjectInOraclesTypes) {
    const std::string script = app::OracleStoreScript();
    const std::string statements = Statements(script);
    // What the schema description says each object must be, in Oracle's words.
    std::vector<std::string> expected;
    // For example, varchar2(60) becomes VARCHAR2(60 CHAR): the closing parenthesis is cut off and
    // " CHAR)" put in its place. Other types are only put in upper case.
    const auto oracleType = [](std::string_view declared) {
        std::string type = Upper(declared);
        if (!type.starts_with("VARCHAR2(")) return type;
        return type.substr(0, type.size() - 1) + " CHAR)";  // lengths in characters
    };
    // Two columns a and b give "A, B"; the separator is added only once the list has something in
    // it.
    const auto columnList = [](const std::vector<std::string_view>& columns) {
        std::string list;
        for (const auto column : columns) list += (list.empty() ? "" : ", ") + Upper(column);
        return list;
    };
    for (const auto& table : erp::Tables()) {
        const std::string name = Upper(table.schema) + "." + Upper(table.name);
        if (!erp::IsModuleObject(table.name)) {
            // The blanks on both sides make this a whole-name search, so a module table whose name
            // merely begins with an ERP table's name does not match.
            EXPECT_EQ(statements.find(" " + name + " "), std::string::npos) << "tabela do ERP no script: " << name;
            continue;
        }
        expected.push_back("CREATE TABLE " + name + " (\n");
        // Each fragment runs from line break to line break, so a wrong type or a stray NOT NULL
        // fails it. The comma is expected after the last column too, because the primary key
        // constraint follows.
        for (const auto& column : table.columns)
            expected.push_back("\n  " + Upper(column.name) + " " + oracleType(column.type) +
                               (column.nullable ? ",\n" : " NOT NULL,\n"));
        expected.push_back("  CONSTRAINT PK_" + Upper(table.name) + " PRIMARY KEY (" + columnList(table.primaryKey) +
                           ")\n);\n");
        expected.push_back("GRANT SELECT, INSERT, UPDATE, DELETE ON " + name + " TO KORAX_USER;\n");
    }
    for (const auto& index : erp::Indexes())
        if (erp::IsModuleObject(index.name))
            expected.push_back("CREATE INDEX " + Upper(index.schema) + "." + Upper(index.name) + " ON " +
                               Upper(index.schema) + "." + Upper(index.table) + " (" + columnList(index.columns) +
                               ");\n");
    for (const auto& sequence : erp::Sequences())
        if (erp::IsModuleObject(sequence.name)) {
            const std::string name = Upper(sequence.schema) + "." + Upper(sequence.name);
            expected.push_back("CREATE SEQUENCE " + name + " START WITH " + std::to_string(sequence.start) + ";\n");
            expected.push_back("GRANT SELECT ON " + name + " TO KORAX_USER;\n");
        }
    for (const auto& fragment : expected) EXPECT_NE(statements.find(fragment), std::string::npos) << fragment;
    // The leading blank in " DATE" matters: without it the search would be satisfied by the UPDATE
    // of the grants.
    for (const char* type : {"NUMBER(", "VARCHAR2(", " DATE", " CLOB"})
        EXPECT_NE(statements.find(type), std::string::npos) << type;
    // Nothing of the server's dialect.
    for (const char* foreign :
         {"numeric", "varchar(", "timestamp", " text", "\"", "IF NOT EXISTS", "SEQUENCE \"", "USAGE"})
        EXPECT_EQ(statements.find(foreign), std::string::npos) << foreign;

    // Every statement ends with ";", and SQL*Plus needs no "/": no PL/SQL.
    std::istringstream parts(statements);
    std::string part;
    std::vector<std::string> pieces;
    while (std::getline(parts, part, ';')) pieces.push_back(part);
    // back() and pop_back() on an empty vector are undefined, so the test has to stop here when
    // nothing was split.
    ASSERT_FALSE(pieces.empty());
    // Statements ends its text with a line break, so the last piece is what follows the final ";"
    // and trims to nothing. A statement without its ";" would show up here.
    EXPECT_EQ(data::Trim(pieces.back()), "") << "texto depois do último ;";
    pieces.pop_back();
    for (const auto& piece : pieces) {
        const std::string statement(data::Trim(piece));
        EXPECT_TRUE(statement.starts_with("CREATE TABLE ") || statement.starts_with("CREATE INDEX ") ||
                    statement.starts_with("CREATE SEQUENCE ") || statement.starts_with("GRANT "))
            << statement;
        // A PL/SQL block has semicolons inside it, which would break both this split and the rule
        // that ";" ends a statement.
        EXPECT_EQ(statement.find("BEGIN"), std::string::npos) << statement;
    }
    // Oracle before 12.2 takes names of at most 30 bytes.
    std::string word;
    // The added blank closes the last word; without it a name at the very end would go unmeasured.
    for (const char c : statements + " ") {
        // isalnum is undefined for negative values, hence the cast for bytes above 127.
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$') {
            word += c;
            continue;
        }
        // Two separators in a row give an empty word, which passes with length 0.
        EXPECT_LE(word.size(), 30u) << word;
        word.clear();
    }
}

// Runs the built program instead of calling the command, so argument parsing, exit status and
// usage text are covered together.
TEST(DdlCommand, ProgramTakesOracleOrPostgresql) {
    testsupport::TempDir dir;
    struct Case {
        const char* why;
        std::vector<std::string> args;
        // 0 when the script or the help was printed, 2 when the arguments were refused.
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"Oracle's script", {"ddl", "oracle"}, 0, "CREATE TABLE KORAX_VEN.HISTORICO_NEOGRID (\n"},
        {"PostgreSQL's script", {"ddl", "postgresql"}, 0, "CREATE TABLE \"korax_ven\".\"historico_neogrid\" ("},
        {"no database named", {"ddl"}, 2, "informe o banco de destino do script: oracle ou postgresql"},
        {"an unknown database", {"ddl", "mysql"}, 2, "banco de destino desconhecido: 'mysql'"},
        {"upper case is not a name it takes", {"ddl", "ORACLE"}, 2, "banco de destino desconhecido: 'ORACLE'"},
        {"two databases", {"ddl", "oracle", "postgresql"}, 2, "informe o banco de destino"},
        {"an unknown option", {"ddl", "oracle", "--banco"}, 2, "--banco"},
        {"the usage names both commands", {"--help"}, 0, "  ddl oracle|postgresql\n"},
        {"the usage names both commands", {"--help"}, 0, "  diagnostico BANCO [--config ARQUIVO]\n"},
    };
    for (const auto& c : cases) {
        const testsupport::ProgramRun run = testsupport::RunToEnd(PROGRAM, c.args, dir.File("ddl.log"));
        EXPECT_EQ(run.status, c.status) << c.why << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.why << "\n" << run.output;
        // A refusal must bring the usage along with its own message.
        if (c.status == 2) {
            EXPECT_NE(run.output.find("Uso: integracao-neogrid"), std::string::npos) << c.why;
        }
    }
}

// The objects a statement uses, as the diagnostic learns them from the
// module's statements.
TEST(StatementObjects, TablesColumnsAndRoutinesOfAStatement) {
    using Tables = std::map<std::pair<std::string, std::string>, std::set<std::string>>;
    struct Case {
        const char* why;
        const char* statement;
        // Keyed by schema and table, with the columns as the value. The names are in upper case
        // although the statements are written in lower case.
        Tables tables;
        std::set<std::string> routines;
    };
    // In the first case alias c stands for two tables, so the alias alone cannot place a column:
    // RAZAO_SOCIAL and CODIGO_CLIENTE go to CLIENTE, OPERACAO to CATEGORIA_PEDIDO. In the inline
    // view, t.x leads back to DESCRICAO, and neither T nor X may appear as an object.
    const Case cases[] = {
        {"one alias for two tables: each column goes to the table that has it",
         "select c.razao_social, c.operacao from korax_fin.cliente c, korax_ven.categoria_pedido c "
         "where c.codigo_cliente = 1",
         {{{"KORAX_FIN", "CLIENTE"}, {"RAZAO_SOCIAL", "CODIGO_CLIENTE"}},
          {{"KORAX_VEN", "CATEGORIA_PEDIDO"}, {"OPERACAO"}}},
         {}},
        {"an outer join's columns on both sides",
         "select p.descricao from korax_ven.produto p, korax_mat.material m "
         "where m.codigo_material(+) = p.codigo_material",
         {{{"KORAX_VEN", "PRODUTO"}, {"DESCRICAO", "CODIGO_MATERIAL"}},
          {{"KORAX_MAT", "MATERIAL"}, {"CODIGO_MATERIAL"}}},
         {}},
        {"* reads every described column",
         "select * from korax_mat.familia",
         {{{"KORAX_MAT", "FAMILIA"}, {"CODIGO_FAMILIA", "NOME"}}},
         {}},
        {"an unqualified column of a correlated subquery belongs to its own table",
         "select f.nome from korax_mat.familia f where exists (select 1 from korax_mat.material m "
         "where m.codigo_familia = f.codigo_familia and situacao = 'A')",
         {{{"KORAX_MAT", "FAMILIA"}, {"NOME", "CODIGO_FAMILIA"}},
          {{"KORAX_MAT", "MATERIAL"}, {"CODIGO_FAMILIA", "SITUACAO"}}},
         {}},
        {"SYSDATE, a sequence and a routine without parentheses are no columns",
         "select sysdate, korax_ven.sq_historico_neogrid.nextval, korax.pkg_korax.get_empresa, "
         "korax.so_numero(cgc) from korax_mat.fornecedor",
         {{{"KORAX_MAT", "FORNECEDOR"}, {"CGC"}}},
         {"KORAX.PKG_KORAX.GET_EMPRESA", "KORAX.SO_NUMERO"}},
        {"an inline view's column is its query's",
         "select t.x from (select descricao x from korax_mat.unidade_medida) t order by t.x",
         {{{"KORAX_MAT", "UNIDADE_MEDIDA"}, {"DESCRICAO"}}},
         {}},
        {"a table named with its schema names its column",
         "select korax_mat.familia.nome from korax_mat.familia",
         {{{"KORAX_MAT", "FAMILIA"}, {"NOME"}}},
         {}},
        {"a change names the columns it sets and reads",
         "update korax_ven.integracao_neogrid set ativo = 0 where id_integracao_neogrid = :id",
         {{{"KORAX_VEN", "INTEGRACAO_NEOGRID"}, {"ATIVO", "ID_INTEGRACAO_NEOGRID"}}},
         {}},
        {"a PL/SQL call is a routine",
         "BEGIN KORAX.PKG_KORAX.SET_EMPRESA(:empresa); END;",
         {},
         {"KORAX.PKG_KORAX.SET_EMPRESA"}},
    };
    for (const auto& c : cases) {
        // A statement goes in as a pair of name and text; the name serves to identify it in an
        // error.
        const app::StatementObjects objects = app::ObjectsOf({{"caso", c.statement}});
        // Whole maps are compared, so an object wrongly attributed to a statement fails like one
        // that was missed.
        EXPECT_EQ(objects.tables, c.tables) << c.why;
        EXPECT_EQ(objects.routines, c.routines) << c.why;
    }
    // A statement the parser refuses is named.
    try {
        app::ObjectsOf({{"Q_Quebrado", "select from"}});
        // Reached only when no exception came, so a parser that accepts the broken statement fails
        // the test.
        ADD_FAILURE() << "aceitou um comando inválido";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("comando Q_Quebrado: ORA-"), std::string::npos) << error.what();
    }
}

// The compiled-in statements call routines the diagnostic knows how to reach.
TEST(StatementObjects, EveryRoutineOfTheModulesStatementsHasAProbe) {
    const app::StatementObjects objects = app::ObjectsOf(app::ModuleStatements());
    std::set<std::string> probed;
    for (const auto& probe : app::RoutineProbes()) probed.insert(std::string(probe.routine));
    // With no routines found the loop below would check nothing and pass, so an empty set has to
    // fail first.
    EXPECT_FALSE(objects.routines.empty());
    // A statement that starts calling a new routine fails here until RoutineProbes has an entry
    // with the same upper-case name.
    for (const auto& routine : objects.routines) EXPECT_EQ(probed.count(routine), 1u) << routine;
    // What the sell-out statements read, found in them.
    EXPECT_EQ(objects.routines.count("KORAX_MAT.ESTOQUE_ATUAL_ALMOXARIFADO"), 1u);
    // at() throws when the table is absent, so a missing table fails the test just as a missing
    // column does.
    EXPECT_EQ(objects.tables.at({"KORAX_NFE", "ITEM_NOTA"}).count("TOTAL_ITEM"), 1u);
    EXPECT_EQ(objects.tables.at({"KORAX_VEN", "CATEGORIA_PEDIDO"}).count("OPERACAO"), 1u);
}

// The suite shares one demo database that tests must leave untouched: BrokenCopy gives each run
// its own copy, Diagnose runs the check and keeps its output, and FailureLines reads that output.
// FailureLines therefore speaks of the latest Diagnose.
class Diagnostic : public ::testing::Test {
protected:
    // One demo database for the suite; each test breaks a copy of it.
    static void SetUpTestSuite() {
        demo_ = new testsupport::TempDir;
        // ReportsWhatIsMissing searches the output for this very text, so the two must change
        // together.
        setenv(app::kRolePasswordVariable, "PAPEL-DIAGNOSTICO", 1);
        setenv(app::kAdminPasswordVariable, "admin-diagnostico", 1);
        std::ostringstream out, err;
        ASSERT_EQ(app::CreateDatabaseCommand({demo_->File("erp.db").string(), "--demo"}, out, err), 0) << err.str();
    }
    static void TearDownTestSuite() {
        unsetenv(app::kRolePasswordVariable);
        unsetenv(app::kAdminPasswordVariable);
        delete demo_;
        // The suite owns this folder through a plain pointer; clearing it keeps a deleted address
        // from being used again.
        demo_ = nullptr;
    }

    // A copy of the demo database with its settings, changed by `sqlite`.
    fs::path BrokenCopy(const std::string& name, const std::string& sqlite) {
        // The name becomes a folder, so it must be unique within a test and free of "/". A
        // repeated name would make copy_file throw, because the destination already exists.
        const fs::path folder = dir.File(name);
        fs::create_directory(folder);
        fs::copy_file(demo_->File("erp.db"), folder / "erp.db");
        // The settings travel with the database, so the copy is diagnosed with the passwords its
        // demo was created with.
        fs::copy_file(demo_->File("integracao-neogrid.ini"), folder / "integracao-neogrid.ini");
        // The change is made directly in SQLite, past the module's own commands; an empty text
        // leaves the copy whole.
        if (!sqlite.empty()) sessiontest::SqliteExec(folder / "erp.db", sqlite);
        return folder / "erp.db";
    }

    int Diagnose(const fs::path& database) {
        std::ostringstream outStream, errStream;
        const int status = app::DiagnosticCommand({database.string()}, outStream, errStream);
        // Both outputs are replaced on every call, so a test must examine one run before it starts
        // the next.
        out = outStream.str();
        err = errStream.str();
        return status;
    }

    // Lines keep the order of the report, which lets a test compare them by position.
    std::vector<std::string> FailureLines() const {
        std::vector<std::string> failures;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("FALTA ") || line.starts_with("ERRO ")) failures.push_back(line);
        return failures;
    }

    testsupport::TempDir dir;
    std::string out, err;
    static testsupport::TempDir* demo_;
};

testsupport::TempDir* Diagnostic::demo_ = nullptr;

// Besides the absence of failures, this demands an ok line for each probe, module table, write
// right and module sequence, so a check that was silently skipped does not pass for a success.
TEST_F(Diagnostic, AllHoldOnTheDemoDatabase) {
    ASSERT_EQ(Diagnose(BrokenCopy("inteiro", "")), 0) << out << err;
    EXPECT_EQ(FailureLines(), std::vector<std::string>{}) << out;
    // A line for each check: the routines, the tables, the module's writes and sequences, the clock.
    std::vector<std::string> expected = {"ok    conexão com ", "ok    papel KORAX_USER e preparação da sessão",
                                         "ok    tabela KORAX_NFE.ITEM_NOTA (", "ok    relógio do banco "};
    for (const auto& probe : app::RoutineProbes())
        expected.push_back("ok    rotina " + std::string(probe.routine) + "\n");
    for (const auto& table : erp::Tables())
        if (erp::IsModuleObject(table.name))
            expected.push_back("ok    tabela do módulo " + Upper(table.schema) + "." + Upper(table.name) + " (");
    // A table's rights are reported one by one: a write with two rights needs two lines.
    for (const auto& write : app::ModuleWrites())
        for (const auto right : write.rights)
            expected.push_back("ok    direito de " + std::string(right) + " em KORAX_VEN." + Upper(write.table) + "\n");
    for (const auto& sequence : erp::Sequences())
        if (erp::IsModuleObject(sequence.name))
            expected.push_back("ok    sequência " + Upper(sequence.schema) + "." + Upper(sequence.name));
    for (const auto& line : expected) EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    EXPECT_NE(out.find(" ok, 0 falhas\n"), std::string::npos) << out;
}

TEST_F(Diagnostic, ReportsWhatIsMissing) {
    struct Case {
        const char* why;
        const char* sqlite;
        std::vector<std::string> failures;  // the start of each failure line, in order
    };
    // In SQLite the schema and table are joined by two underscores, so korax_ven__produto is
    // reported as KORAX_VEN.PRODUTO. CONTATO is dropped before BAIRRO yet reported after it, so
    // the order is not that of the changes. One dropped history table gives three failures: the
    // table itself, INSERT and DELETE.
    const Case cases[] = {
        {"an ERP table the statements read",
         "drop table korax_ven__setor_entrega",
         {"FALTA tabela KORAX_VEN.SETOR_ENTREGA: diagnostico: ORA-00942"}},
        {"a column the statements read",
         "alter table korax_ven__produto drop column codigo_unidade_medida",
         {"FALTA coluna KORAX_VEN.PRODUTO.CODIGO_UNIDADE_MEDIDA: diagnostico: ORA-00904"}},
        {"two columns of one table, each named",
         "alter table korax_fin__cliente drop column contato; alter table korax_fin__cliente drop column bairro",
         {"FALTA coluna KORAX_FIN.CLIENTE.BAIRRO: ", "FALTA coluna KORAX_FIN.CLIENTE.CONTATO: "}},
        {"a column of the module's own table that no statement names",
         "alter table korax_ven__integracao_neogrid_filiais drop column codigo_fornecedor",
         {"FALTA coluna KORAX_VEN.INTEGRACAO_NEOGRID_FILIAIS.CODIGO_FORNECEDOR: "}},
        {"the module's history: read and written",
         "drop table korax_ven__historico_neogrid",
         {"FALTA tabela KORAX_VEN.HISTORICO_NEOGRID: ", "FALTA direito de INSERT em KORAX_VEN.HISTORICO_NEOGRID: ",
          "FALTA direito de DELETE em KORAX_VEN.HISTORICO_NEOGRID: "}},
        {"the role KORAX_USER",
         "delete from korax__papel",
         {"FALTA papel KORAX_USER e preparação da sessão (SET ROLE KORAX_USER IDENTIFIED BY ***, "}},
    };
    for (const auto& c : cases) {
        // 1 means that the check ran and found something missing, unlike the 2 of a database that
        // cannot be opened. The case's description also names the folder of its copy.
        EXPECT_EQ(Diagnose(BrokenCopy(c.why, c.sqlite)), 1) << c.why << "\n" << out << err;
        const std::vector<std::string> failures = FailureLines();
        // Stops the test on a different count, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(failures.size(), c.failures.size()) << c.why << "\n" << out;
        for (std::size_t i = 0; i < failures.size(); ++i)
            EXPECT_TRUE(failures[i].starts_with(c.failures[i])) << c.why << "\n" << failures[i];
        // The total must agree with the lines and with Portuguese number: one failure ends in "
        // ok, 1 falha", three in " ok, 3 falhas".
        EXPECT_NE(
            out.find(" ok, " + std::to_string(c.failures.size()) + (c.failures.size() == 1 ? " falha\n" : " falhas\n")),
            std::string::npos)
            << c.why << "\n"
            << out;
        // The failure of the role quotes its SET ROLE statement, where the password has to appear
        // as ***; the other cases must not print it either.
        EXPECT_EQ(out.find("PAPEL-DIAGNOSTICO"), std::string::npos) << c.why;
    }
}

// Runs the program itself, since the subject is the exit status a caller's script sees: 2 for a
// missing file or a missing argument, 0 for a whole database.
TEST_F(Diagnostic, ADatabaseThatCannotBeOpenedIsExitTwo) {
    const testsupport::ProgramRun missing =
        testsupport::RunToEnd(PROGRAM, {"diagnostico", dir.File("nao-existe.db").string()}, dir.File("d.log"));
    EXPECT_EQ(missing.status, 2) << missing.output;
    EXPECT_NE(missing.output.find("nao-existe.db"), std::string::npos) << missing.output;
    // Without a database no check may claim success before the error is reported.
    EXPECT_EQ(missing.output.find("ok "), std::string::npos) << missing.output;
    const testsupport::ProgramRun none = testsupport::RunToEnd(PROGRAM, {"diagnostico"}, dir.File("d.log"));
    EXPECT_EQ(none.status, 2) << none.output;
    EXPECT_NE(none.output.find("informe o banco (BANCO)"), std::string::npos) << none.output;
    // The program's own exit status on the demo's copy.
    const testsupport::ProgramRun whole =
        testsupport::RunToEnd(PROGRAM, {"diagnostico", BrokenCopy("programa", "").string()}, dir.File("d.log"));
    EXPECT_EQ(whole.status, 0) << whole.output;
}

}  // namespace
