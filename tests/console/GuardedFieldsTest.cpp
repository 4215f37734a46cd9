// The editor's header guards the data: on Grava (Alt+G) a folder or a
// file-name tag that no run could use is refused, naming the field and
// putting the focus on it; a supplier's code takes digits only, an unknown
// or inactive one is told at once; and Esc, Alt+S or closing the window
// always leaves, asking first and undoing what was not stored.
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <fstream>

#include "ConsoleFixture.h"
#include "U_IntegracaoNeoGridUnileverDetalhe.h"

namespace consoletest {
namespace {

using console::TF_IntegracaoNeoGridUnileverDetalhe;
using frameworktest::WhenShown;

// Fixture for tests that work inside the editor of integration 1. A test passes its actions to
// EditFirst, which runs them while the modal editor is open, and afterwards reads the stored row
// back through Header. What a step sees on the screen and what reached the database are thus
// checked separately.
class GuardedFieldsTest : public ConsoleTest {
protected:
    // Opens integration 1 in the editor and runs `steps` in it; the editor is
    // left with "&Sair" if still open.
    void EditFirst(const std::function<void(TF_IntegracaoNeoGridUnileverDetalhe&)>& steps) {
        // The steps are handed to WhenShown before Alt+A is pressed, because the key opens the
        // editor as a modal window and they have to run while it is up. The callback holds
        // references to locals, so it must have run before this method returns.
        auto console = OpenConsole();
        WhenShown([&] {
            auto* editor = qobject_cast<TF_IntegracaoNeoGridUnileverDetalhe*>(QApplication::activeModalWidget());
            // An ASSERT inside a lambda returns from that lambda alone; the test body that called
            // EditFirst still goes on to its own checks.
            ASSERT_NE(editor, nullptr);
            steps(*editor);
            // If the steps changed a field, this click raises the question about storing, so they
            // must queue the answer before they return.
            if (editor->isVisible()) QTest::mouseClick(editor->B_Sair, Qt::LeftButton);
        });
        PressAlt(console.get(), Qt::Key_A);
    }
    // Joins the three header columns into one string, such as "101|/tmp/x/saida/|HB", so that one
    // comparison covers them all. It takes row 0 without a check, so integration 1 has to exist.
    std::string Header() {
        return Rows(
            "select codigo_fornecedor || '|' || integracao_neogrid_caminho || '|' || sigla_nome_arquivo "
            "from korax_ven.integracao_neogrid where id_integracao_neogrid = 1")[0];
    }
};

// Replaces the box's text with `text`, pasted as the user pastes it (Ctrl+V).
void Paste(QLineEdit* box, const std::string& text) {
    box->setFocus();
    box->selectAll();
    // Deleting first matters when `text` is empty: pasting nothing would leave the selected text
    // in place. Pasting, unlike setText, also passes through the box's validator, as a user's
    // input does.
    QTest::keyClick(box, Qt::Key_Delete);
    QApplication::clipboard()->setText(QString::fromStdString(text));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

TEST_F(GuardedFieldsTest, GravaRefusesWhatTheRunCouldNotUseNamingTheField) {
    const std::string saida = (dir.Path() / "saida").string();
    // Two missing levels, so creating the folder has to create its parent too.
    const std::string novaPasta = (dir.Path() / "nova" / "pasta").string();
    const std::string arquivo = (dir.Path() / "um-arquivo").string();
    // The temporary stream is closed at the end of this statement, so the file exists before the
    // editor looks at the path.
    std::ofstream(arquivo) << "x";
    struct Case {
        std::string name;
        std::string folder;
        std::string tag;
        std::vector<int> answers;  // to the questions of Grava
        std::string message;       // the last box of Grava; empty: stored without one
        // Not looked at when `message` is empty, since the editor has closed by then.
        bool onFolder;             // the refusal's focus: the folder, else the tag
        std::string stored;        // the header afterwards ("" : as it was)
    };
    const std::string absolute = "Atenção! Caminho Arquivos \"";
    // Begins with the quote that closes the folder's name: `absolute` + "x" + `rule` reads:
    // Caminho Arquivos "x": informe a pasta...
    const std::string rule = "\": informe a pasta a partir da raiz (começando com \"/\"), sem \"..\".";
    const std::string tagRule =
        "\": use apenas letras sem acento, números, \"_\" e \"-\" (ela faz parte do nome de cada arquivo).";
    const Case cases[] = {
        {"empty folder",
         "",
         "E2E",
         {},
         "Atenção! Informe o Caminho Arquivos: a pasta onde os arquivos da integração são gravados.",
         true,
         ""},
        {"relative folder",
         "../saida relativa/it's \"x\"",
         "E2E",
         {},
         absolute + "../saida relativa/it's \"x\"" + rule,
         true,
         ""},
        {"absolute folder through ..", saida + "/../saida", "E2E", {}, absolute + saida + "/../saida" + rule, true, ""},
        {"a file, not a folder",
         arquivo,
         "E2E",
         {},
         "Atenção! Caminho Arquivos: " + arquivo + " é um arquivo, não uma pasta.",
         true,
         ""},
        {"missing folder, not created",
         novaPasta,
         "E2E",
         {framework::mrNo},
         "A pasta " + novaPasta + " não existe. Deseja criá-la?",
         true,
         ""},
        {"missing folder, created and stored",
         novaPasta,
         "E2E",
         {framework::mrYes},
         "",
         true,
         "101|" + novaPasta + "|E2E"},
        {"empty tag",
         saida,
         "",
         {},
         "Atenção! Informe a Sigla Nome Arquivos: ela faz parte do nome de cada arquivo.",
         false,
         ""},
        {"tag with a semicolon", saida, "A;B", {}, "Atenção! Sigla Nome Arquivos \"A;B" + tagRule, false, ""},
        {"tag with quotes", saida, "it's\"x\"", {}, "Atenção! Sigla Nome Arquivos \"it's\"x\"" + tagRule, false, ""},
        {"tag with an emoji",
         saida,
         "AB\xF0\x9F\x98\x80",
         {},
         "Atenção! Sigla Nome Arquivos \"AB\xF0\x9F\x98\x80" + tagRule,
         false,
         ""},
        {"tag with a blank", saida, "A B", {}, "Atenção! Sigla Nome Arquivos \"A B" + tagRule, false, ""},
        {"36 characters: the box keeps the column's 20",
         saida,
         std::string(36, 'K'),
         {},
         "",
         false,
         "101|" + saida + "|" + std::string(20, 'K')},
        {"letters, digits, _ and -", saida, "Acc_01-b", {}, "", false, "101|" + saida + "|Acc_01-b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a header that no case expects to store: the folder ends in "/"
        // and the tag is HB. A row left alone can therefore be told from one rewritten with the
        // same folder, which is expected without the slash.
        Exec("update " + Table("korax_ven", "integracao_neogrid") + " set integracao_neogrid_caminho = '" + saida +
             "/', sigla_nome_arquivo = 'HB' where id_integracao_neogrid = 1");
        // The case that creates the folder would otherwise leave it behind for the later ones,
        // which expect it not to exist.
        std::filesystem::remove_all(dir.Path() / "nova");
        dialogs.boxes.clear();
        dialogs.answers.clear();
        EditFirst([&](TF_IntegracaoNeoGridUnileverDetalhe& editor) {
            Paste(editor.DBEditCaminhoArquivo, c.folder);
            Paste(editor.DBEditSiglaNomeArquivo, c.tag);
            // Queued before Alt+G, because the question about the missing folder is asked, and
            // must be answered, during that key press.
            for (int answer : c.answers) dialogs.answers.push_back(answer);
            PressAlt(editor.DBEditSiglaNomeArquivo, Qt::Key_G);
            // A stored case closes the editor and shows one box per queued answer: one for the
            // folder created on Yes, none for the others. The return skips the closing answer
            // below, which nothing would use up.
            if (c.message.empty()) {
                EXPECT_FALSE(editor.isVisible());
                EXPECT_EQ(dialogs.boxes.size(), c.answers.size());
                return;
            }
            EXPECT_TRUE(editor.isVisible());
            ASSERT_FALSE(dialogs.boxes.empty());
            // The last box is compared, so in the case answered No the question itself must be
            // last: no further message follows it.
            EXPECT_EQ(dialogs.boxes.back().text, c.message);
            // The cast gives both branches the common type QWidget*.
            QWidget* field =
                c.onFolder ? static_cast<QWidget*>(editor.DBEditCaminhoArquivo) : editor.DBEditSiglaNomeArquivo;
            EXPECT_EQ(editor.focusWidget(), field);
            // The refused texts are still in the boxes, so the click on "&Sair" in EditFirst asks
            // whether to store them.
            dialogs.answers.push_back(framework::mrNo);  // leaving: not stored
        });
        // An empty `stored` stands for the row written at the top of the loop, so a refusal must
        // leave "101|", the folder with its slash and "|HB".
        EXPECT_EQ(Header(), c.stored.empty() ? "101|" + saida + "/|HB" : c.stored);
        // The folder may exist just where the expected header names it. With an empty `stored` the
        // find gives npos, so answering No must also leave the disk untouched.
        EXPECT_EQ(std::filesystem::exists(novaPasta), c.stored.find(novaPasta) != std::string::npos);
    }
}

TEST_F(GuardedFieldsTest, AStoredIntegrationThatTheRunCannotUseOpensAndIsCorrected) {
    // Written straight to the table, since the editor itself refuses both values.
    Exec("update " + Table("korax_ven", "integracao_neogrid") +
         " set integracao_neogrid_caminho = '../saida relativa', sigla_nome_arquivo = 'A;B' where "
         "id_integracao_neogrid = 1");
    const std::string saida = (dir.Path() / "saida").string();
    EditFirst([&](TF_IntegracaoNeoGridUnileverDetalhe& editor) {
        EXPECT_EQ(editor.DBEditCaminhoArquivo->text().toStdString(), "../saida relativa");
        EXPECT_EQ(editor.DBEditSiglaNomeArquivo->text().toStdString(), "A;B");
        Paste(editor.DBEditCaminhoArquivo, saida);
        // The folder is now valid, so this attempt gets as far as the tag and is refused there.
        PressAlt(editor.DBEditCaminhoArquivo, Qt::Key_G);
        ASSERT_TRUE(editor.isVisible());  // the tag still holds ";"
        EXPECT_EQ(editor.focusWidget(), editor.DBEditSiglaNomeArquivo);
        Paste(editor.DBEditSiglaNomeArquivo, "AB");
        PressAlt(editor.DBEditSiglaNomeArquivo, Qt::Key_G);
        EXPECT_FALSE(editor.isVisible());
    });
    EXPECT_EQ(Header(), "101|" + saida + "|AB");
}

TEST_F(GuardedFieldsTest, SuppliersCodeTakesDigitsOnly) {
    EditFirst([&](TF_IntegracaoNeoGridUnileverDetalhe& editor) {
        editor.DBEditFornecedor->setFocus();
        editor.DBEditFornecedor->selectAll();
        // Letters and the comma are dropped key by key, and 1, 0 and 5 remain.
        QTest::keyClicks(editor.DBEditFornecedor, "a1b0,5e");
        EXPECT_EQ(editor.DBEditFornecedor->text().toStdString(), "105");
        // Paste empties the box first, so a paste refused as a whole leaves it empty rather than
        // at "105" or cut to ten digits.
        Paste(editor.DBEditFornecedor, "12345678901");  // past the column's ten digits: refused whole
        EXPECT_EQ(editor.DBEditFornecedor->text().toStdString(), "");
        QTest::keyClicks(editor.DBEditFornecedor, "102");
        QTest::keyClick(editor.DBEditFornecedor, Qt::Key_Tab);
        // Leaving the box with a known code fills DBText1 and raises no message.
        EXPECT_FALSE(editor.DBText1->text().isEmpty());
        EXPECT_TRUE(dialogs.boxes.empty());
        dialogs.answers.push_back(framework::mrNo);  // leaving: not stored
    });
    // Four characters cover the supplier and its separator: the 102 typed above was dropped by the
    // No.
    EXPECT_EQ(Header().substr(0, 4), "101|");
}

// An unknown or inactive supplier is told when the box is left, and the box
// keeps the focus; every way of leaving asks, and "No" undoes it.
TEST_F(GuardedFieldsTest, ABadSupplierIsToldAtOnceAndNeverTrapsTheUser) {
    struct Way {
        const char* name;
        void (*leave)(TF_IntegracaoNeoGridUnileverDetalhe&);
    };
    // The keys go to whatever holds the focus at that moment, as a user's would, rather than to a
    // fixed control.
    const Way ways[] = {
        {"Esc", [](TF_IntegracaoNeoGridUnileverDetalhe& e) { QTest::keyClick(e.focusWidget(), Qt::Key_Escape); }},
        {"Alt+S", [](TF_IntegracaoNeoGridUnileverDetalhe& e) { PressAlt(e.focusWidget(), Qt::Key_S); }},
        {"the window's close button", [](TF_IntegracaoNeoGridUnileverDetalhe& e) { e.close(); }},
    };
    struct Supplier {
        const char* code;
        std::string told;
    };
    const Supplier suppliers[] = {
        {"999", "Atenção! Fornecedor 999 não encontrado no Cadastro de Fornecedores."},
        {"106", "Atenção! Esse Fornecedor encontra-se inativo no Sistema. Verificar o Cadastro de Entidades! "},
    };
    const std::string before = Header();
    // Two suppliers by three ways give six runs, each in a newly opened editor.
    for (const Supplier& s : suppliers) {
        for (const Way& w : ways) {
            SCOPED_TRACE(std::string(s.code) + ", " + w.name);
            dialogs.boxes.clear();
            dialogs.answers.clear();
            EditFirst([&](TF_IntegracaoNeoGridUnileverDetalhe& editor) {
                editor.DBEditFornecedor->setFocus();
                editor.DBEditFornecedor->selectAll();
                QTest::keyClicks(editor.DBEditFornecedor, s.code);
                QTest::keyClick(editor.DBEditFornecedor, Qt::Key_Tab);
                // Lets events still pending after Tab run, so that the message and the return of
                // the focus are complete before they are checked.
                QTest::qWait(0);
                ASSERT_EQ(dialogs.boxes.size(), 1u);
                EXPECT_EQ(dialogs.boxes[0].text, s.told);
                EXPECT_EQ(editor.focusWidget(), editor.DBEditFornecedor);
                // Storing is refused; then leaving asks, and "No" undoes it.
                dialogs.answers = {framework::mrYes, framework::mrNo};
                // The first attempt takes the Yes: storing is refused and the editor stays. The
                // second takes the No and closes it.
                w.leave(editor);
                EXPECT_TRUE(editor.isVisible()) << "gravou um fornecedor recusado";
                w.leave(editor);
                EXPECT_FALSE(editor.isVisible());
                int asked = 0;
                // Counts just the question, because the refusal may add boxes of its own between
                // the two attempts.
                for (const auto& box : dialogs.boxes) asked += box.text == "Dados alterados. Deseja gravar o registro?";
                EXPECT_EQ(asked, 2);
            });
            EXPECT_EQ(Header(), before);
        }
    }
}

}  // namespace
}  // namespace consoletest
