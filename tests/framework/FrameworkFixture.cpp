/*
 * Gives GUI tests a database, a connected session and dialogs that need no hands. SetUp builds the
 * database file first, opens the session on it and then publishes the global pointers that the
 * code under test reads; TearDown takes the pointers back while their targets still live. Message
 * boxes are answered from a queue, while real Qt dialogs, whose modal loop blocks the test, are
 * driven by zero-delay timers that must be armed before the dialog opens.
 */
#include "FrameworkFixture.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "ErpEngine.h"
#include "ErpTestDatabase.h"
#include "PhysicalNames.h"
#include "Query.h"
#include "TextUtil.h"

namespace frameworktest {

int ScriptedDialogs::MessageBox(const std::string& text, framework::MessageStyle style,
                                framework::MessageButtons buttons) {
    boxes.push_back({text, style, buttons});
    if (buttons == framework::MessageButtons::OK) return framework::mrOk;
    // front() on an empty deque is undefined, so an unscripted question fails the test and is
    // answered with Cancel, which lets the code under test carry on.
    if (answers.empty()) {
        ADD_FAILURE() << "pergunta sem resposta no roteiro: " << text;
        return framework::mrCancel;
    }
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedDialogs::ChooseFolder(const std::string& /*caption*/, const std::string& folder) {
    // Accepts the proposed folder unchanged and records nothing; a test cannot script a cancelled
    // choice here.
    return folder;
}

std::filesystem::path FrameworkTest::CreateDatabase() {
    auto created = sessiontest::CreateTestDatabase(dir.Path());
    const auto table = [](const char* schema, const char* name) {
        return data::QuoteIdentifier(erp::PhysicalTableName(schema, name));
    };
    // Supplier 102 has a null city and the names mix letter cases, which the search tests count
    // on. Integration 1 refers to supplier 100, which has to come from the base rows.
    sessiontest::SqliteExec(created,
                            "insert into " + table("korax_mat", "fornecedor") +
                                " (codigo_fornecedor, razao_social, cidade) values"
                                " (101, 'abacate Ltda', 'Recife'), (102, 'Abelha Rainha', null),"
                                " (103, 'ABRIL Cosméticos', 'Natal'), (104, 'Cabana Alimentos', 'Olinda'),"
                                " (105, 'Bebidas Abc', 'Recife');"
                                "insert into " +
                                table("korax_ven", "integracao_neogrid") +
                                " (id_integracao_neogrid, codigo_empresa, codigo_fornecedor, layout_integracao, ativo,"
                                " integracao_neogrid_caminho, sigla_nome_arquivo)"
                                " values (1, 1, 100, 'N', 1, '/saida/', 'UNI');");
    return created;
}

void FrameworkTest::SetUp() {
    database = CreateDatabase();
    library = std::make_unique<session::TGlobal_Library>(erp::CreateErpEngine(), dir.Path());
    session::Global_Library = library.get();
    data::Connection& connection = library->DBXConnection();
    // The logon and the company are connection parameters, so both are set before Open.
    sessiontest::SetAdministratorLogon(connection, database);
    connection.Params().Set("DEFAULT COMPANY", "1");
    connection.Open();
    framework::SetDialogs(&dialogs);
}

void FrameworkTest::TearDown() {
    framework::SetDialogs(nullptr);
    session::Global_Library = nullptr;
}

std::vector<std::string> FrameworkTest::Rows(const std::string& sql) {
    data::Query query(library->DBXConnection(), "Check");
    query.SetSQLText(sql);
    query.Open();
    std::vector<std::string> rows;
    for (; !query.Eof(); query.Next()) {
        std::string row;
        // The separator goes before each field except the first: the fields 101 and Recife give
        // "101|Recife".
        for (int i = 0; i < query.FieldCount(); ++i) row += (i ? "|" : "") + query.Fields(i).AsText();
        rows.push_back(row);
    }
    return rows;
}

void FrameworkTest::Prohibit(const std::string& column) {
    sessiontest::SqliteExec(database, "update " + data::QuoteIdentifier(erp::PhysicalTableName("korax", "usuario")) +
                                          " set " + column + " = 1 where nome_usuario = 'KORAX$ADMIN'");
}

void WhenShown(std::function<void()> steps) {
    // The timer fires once an event loop runs, so the steps execute inside the call that opens the
    // dialog. Whatever they capture by reference must live until that call returns.
    QTimer::singleShot(0, [steps = std::move(steps)] {
        // As the user meets it: shown and active, so keys and focus behave.
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (!modal || !QTest::qWaitForWindowActive(modal)) ADD_FAILURE() << "nenhuma janela modal ativa";
        steps();
        // Only this loop's dialog: the one behind it (steps run inside
        // another dialog's steps) stays open on purpose.
        while (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            // When no modal window was found at the start, this test does not stop the loop, and
            // each dialog that becomes active is closed in turn.
            if (open != modal && modal) break;
            ADD_FAILURE() << "a janela " << open->objectName().toStdString() << " ficou aberta";
            open->done(QDialog::Rejected);
            if (open == modal) break;
        }
    });
}

}  // namespace frameworktest

namespace frameworktest {

NoDialogShown::NoDialogShown() {
    // The timer is a member, so destroying the guard cancels a check that has not fired yet.
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [] {
        if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "a janela " << open->objectName().toStdString() << " foi mostrada";
            open->done(QDialog::Rejected);
        }
    });
    timer_.start(0);
}

void ClickTitle(QTableView& view, int column) {
    QHeaderView* header = view.horizontalHeader();
    // Aims at the middle of the section: one that starts at 100 and is 60 wide is clicked at 130.
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
}

void ClickCell(QTableView& view, int row, int column) {
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(view.model()->index(row, column)).center());
}

}  // namespace frameworktest
