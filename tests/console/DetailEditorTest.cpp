// The detail editor: the supplier check, products and branches with their
// pickers, the product flag, and the user's prohibitions.
#include <QLabel>
#include <QStyle>
#include <QTest>

#include "ConsoleFixture.h"
#include "U_IntegracaoNeoGridUnileverDetalhe.h"

namespace consoletest {
namespace {

using console::TF_IntegracaoNeoGridUnileverDetalhe;
using frameworktest::WhenShown;

// Adds to the console's fixture a way to work in the editor and readers that go straight to the
// tables. The tests compare what a reader gives before and after an Edit, so they judge what was
// really stored and not what the screen shows.
class DetailEditorTest : public ConsoleTest {
protected:
    // Opens integration `row` (1-based in the list of company 1) in the
    // editor and runs `steps` in it.
    void Edit(int row, const std::function<void(TF_IntegracaoNeoGridUnileverDetalhe&)>& steps) {
        // The console lives only as long as this call, so each Edit starts from what the database
        // holds by then.
        auto console = OpenConsole();
        console->MainTable.SetRecNo(row);
        WhenShown([&] {
            auto* editor = qobject_cast<TF_IntegracaoNeoGridUnileverDetalhe*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            steps(*editor);
            // Steps that stored have already closed the editor. In the other cases it is left
            // here, and if that brings up the question about changed data, the steps must have
            // queued the answer.
            if (editor->isVisible()) QTest::mouseClick(editor->B_Sair, Qt::LeftButton);
        });
        console->btnAltera->Click();
    }
    // Gives one text per product, its key and its flag, such as "12:1". The order is that of the
    // joined text, so "10:1" comes before "9:1", and a list built by a test must be sorted as text
    // before it is compared.
    std::vector<std::string> Products(int integration) {
        return Rows(
            "select sequencial_produto || ':' || integracao_ativa from korax_ven.produto_neogrid "
            "where id_integracao_neogrid = " +
            std::to_string(integration) + " order by 1");
    }
    // The query sets no order, so the codes are sorted here, as text. Expected lists need the same
    // sorting.
    std::vector<std::string> Branches(int integration) {
        return Sorted(
            Rows("select codigo_fornecedor from korax_ven.integracao_neogrid_filiais "
                 "where id_integracao_neogrid = " +
                 std::to_string(integration)));
    }
    static std::vector<std::string> Sorted(std::vector<std::string> rows) {
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // The integration must exist, since the first row is taken without a check.
    std::string Supplier(int integration) {
        return Rows("select codigo_fornecedor from korax_ven.integracao_neogrid where id_integracao_neogrid = " +
                    std::to_string(integration))[0];
    }
};

// Replaces whatever the box holds and leaves the focus in it. The name beside it is looked up only
// once the box is left, so the caller's next step has to move on.
void TypeSupplier(TF_IntegracaoNeoGridUnileverDetalhe& editor, const char* code) {
    editor.DBEditFornecedor->setFocus();
    editor.DBEditFornecedor->selectAll();
    QTest::keyClicks(editor.DBEditFornecedor, code);
}

// Two ways to be refused, a code nobody has and a supplier who is inactive, each tried on
// integration 1 through the keyboard. The same rule is then tried through the picker, where the
// check must not wait for "&Grava".
TEST_F(DetailEditorTest, SupplierMustBeRegisteredAndActiveToBeStored) {
    struct Case {
        const char* code;
        const char* name;     // shown once the box is left
        const char* message;  // the box shown on "&Grava"
    };
    // An unknown code leaves the name empty, while an inactive supplier still shows its name. The
    // second message ends in a blank, and the comparison is exact, so the blank counts.
    const Case cases[] = {
        {"999", "", "Atenção! Fornecedor 999 não encontrado no Cadastro de Fornecedores."},
        {"106", "COSMÉTICOS AURORA LTDA",
         "Atenção! Esse Fornecedor encontra-se inativo no Sistema. Verificar o Cadastro de Entidades! "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The dialogs object belongs to the fixture and outlives each round. Boxes or answers left
        // from one case would otherwise be counted in the next.
        dialogs.boxes.clear();
        dialogs.answers.clear();
        Edit(1, [&](TF_IntegracaoNeoGridUnileverDetalhe& editor) {
            TypeSupplier(editor, c.code);
            QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
            // The refusal must keep the editor open, so that the user can correct the code.
            EXPECT_TRUE(editor.isVisible());
            EXPECT_EQ(editor.DBText1->text().toStdString(), c.name);
            ASSERT_FALSE(dialogs.boxes.empty());
            EXPECT_EQ(dialogs.boxes.back().text, c.message);
            // Leaving needs a registered, active supplier in the box; then: do not store.
            TypeSupplier(editor, "101");
            dialogs.answers.push_back(framework::mrNo);
        });
        // The row held 101 before the case began, so this shows that neither the refused code nor
        // the later typing reached the table.
        EXPECT_EQ(Supplier(1), "101");
    }
    // Chosen through the picker: the name and the active test run at once.
    dialogs.boxes.clear();
    Edit(1, [&](TF_IntegracaoNeoGridUnileverDetalhe& editor) {
        // The pick is arranged before the click, which does not return until the picker has
        // closed.
        PickWhenShown(0, "106");
        QTest::mouseClick(editor.bFornecedor, Qt::LeftButton);
        EXPECT_EQ(editor.DBText1->text().toStdString(), "COSMÉTICOS AURORA LTDA");
        // One box has appeared although "&Grava" was not pressed, so it is the pick that ran the
        // test for an active supplier.
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].style, framework::MessageStyle::Error);
        PickWhenShown(0, "105");
        QTest::mouseClick(editor.bFornecedor, Qt::LeftButton);
        EXPECT_EQ(editor.DBText1->text().toStdString(), "BEBIDAS RIO CLARO LTDA");
        // Company 1 has no integration with supplier 105, only company 2 has, so storing raises no
        // question about a second one.
        QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
    });
    EXPECT_EQ(Supplier(1), "105");
}

// The products needed are looked up in the database first: one already linked, one blocked and one
// free. The editor then adds the free one and removes the first one listed, and the table must
// show exactly that difference.
TEST_F(DetailEditorTest, ProductsAddedAndRemovedAtOnceThePickerOffersOnlyTheOthers) {
    const std::vector<std::string> before = Products(1);
    // The first element is taken apart just below, so an empty list has to stop the test here.
    ASSERT_FALSE(before.empty());
    std::string removed;
    // The part before the colon is the product's key: "12:1" gives "12".
    const std::string linked = before[0].substr(0, before[0].find(':'));
    // The link table holds the product's key while the picker lists its code, so the key is
    // translated before it is looked for among the offers.
    const std::string linkedCode =
        Rows("select codigo_produto from korax_ven.produto where sequencial_produto = " + linked)[0];
    // A product counts as blocked through its material, whose situation is 'B'. If the data has no
    // such product, at(0) throws and the test fails instead of checking nothing.
    const std::string blocked = Rows(
                                    "select p.codigo_produto from korax_ven.produto p, korax_mat.material m "
                                    "where m.codigo_material = p.codigo_material and m.situacao = 'B'")
                                    .at(0);
    // The first product that is neither blocked nor linked to integration 1, as key and code in
    // one text. Both are needed: the code to pick it, the key to find it in the link table.
    const std::string free = Rows(
                                 "select p.sequencial_produto || '|' || p.codigo_produto from korax_ven.produto p, "
                                 "korax_mat.material m where m.codigo_material = p.codigo_material "
                                 "and m.situacao <> 'B' and p.sequencial_produto not in "
                                 "(select sequencial_produto from korax_ven.produto_neogrid "
                                 "where id_integracao_neogrid = 1) order by 1")
                                 .at(0);
    // A text such as "15|7001" is split at the bar into the key "15" and the code "7001".
    const std::string freeKey = free.substr(0, free.find('|'));
    const std::string freeCode = free.substr(free.find('|') + 1);

    Edit(1, [&](TF_IntegracaoNeoGridUnileverDetalhe& editor) {
        EXPECT_EQ(editor.PageControl1->currentWidget(), editor.tbProdutos);
        EXPECT_EQ(editor.cxGridProdutos->model()->rowCount(), static_cast<int>(before.size()));
        std::vector<std::string> offered;
        // Besides picking the free product, this copies the codes the picker listed into
        // `offered`, for the two checks after the click.
        PickWhenShown(0, freeCode, &offered);
        QTest::mouseClick(editor.B_Adiciona, Qt::LeftButton);
        EXPECT_EQ(std::count(offered.begin(), offered.end(), linkedCode), 0);
        EXPECT_EQ(std::count(offered.begin(), offered.end(), blocked), 0);
        EXPECT_EQ(editor.cxGridProdutos->model()->rowCount(), static_cast<int>(before.size()) + 1);

        // Removing: No keeps the row, Yes removes it.
        editor.Q_Produtos.First();
        // Noted in the form Products() uses, key and flag, and before the row goes, since the
        // fields would show another product afterwards.
        removed = editor.Q_Produtos.FieldByName("SEQUENCIAL_PRODUTO").AsText() + ":" +
                  editor.Q_Produtos.FieldByName("INTEGRACAO_ATIVA").AsText();
        // The question names the product that goes.
        const std::string question = "Deseja excluir da integração o produto " +
                                     editor.Q_Produtos.FieldByName("CODIGO_PRODUTO").AsText() + " - " +
                                     editor.Q_Produtos.FieldByName("DESCRICAO").AsText() + "?";
        // The answers are used in order, one for each click on the button: No for the first, Yes
        // for the second.
        dialogs.answers = {framework::mrNo, framework::mrYes};
        QTest::mouseClick(editor.B_Exclui, Qt::LeftButton);
        EXPECT_EQ(editor.cxGridProdutos->model()->rowCount(), static_cast<int>(before.size()) + 1);
        QTest::mouseClick(editor.B_Exclui, Qt::LeftButton);
        EXPECT_EQ(editor.cxGridProdutos->model()->rowCount(), static_cast<int>(before.size()));
        EXPECT_EQ(dialogs.boxes.back().text, question);
    });
    std::vector<std::string> expected = before;
    expected.erase(std::find(expected.begin(), expected.end(), removed));
    // A product just added starts with its flag on, hence ":1".
    expected.push_back(freeKey + ":1");
    // The new entry was put at the end, while Products() returns its rows in text order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Products(1), expected);  // written at once, kept although the header was not stored
    // The link carries the company as well as the integration, and it must be the integration's
    // own company, 1.
    EXPECT_EQ(Rows("select codigo_empresa from korax_ven.produto_neogrid where sequencial_produto = " + freeKey +
                   " and id_integracao_neogrid = 1"),
              std::vector<std::string>{"1"});
}

TEST_F(DetailEditorTest, ProductFlagSwitchedByAClickIsKeptAfterSair) {
    const std::vector<std::string> before = Products(1);
    Edit(1, [&](TF_IntegracaoNeoGridUnileverDetalhe& editor) {
        // Column 2 is the flag's check box. It starts checked in the first row, so one click has
        // to clear it.
        frameworktest::ClickCell(*editor.cxGridProdutos, 0, 2);
        EXPECT_EQ(editor.cxGridProdutos->model()->index(0, 2).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    });
    const std::vector<std::string> after = Products(1);
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    // The lists can be compared place by place because the key leads each text: a row going from
    // "12:1" to "12:0" keeps its position. Each difference adds 1, so the sum of 1 asked for below
    // means that no other product was touched.
    for (std::size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i];
    EXPECT_EQ(changed, 1);
}

// A branch is added in one editor and removed in a second one. The second is opened afresh, so it
// finds the branch only if the first really wrote it, and at the end the table must be back to
// where it began.
TEST_F(DetailEditorTest, BranchesAddedAndRemovedThePickerLeavesOutTheSupplierAndAttachedOnes) {
    const std::vector<std::string> attached = Branches(1);
    Edit(1, [&](TF_IntegracaoNeoGridUnileverDetalhe& editor) {
        editor.PageControl1->setCurrentWidget(editor.TabSheet1);
        std::vector<std::string> offered;
        PickWhenShown(0, "102", &offered);
        QTest::mouseClick(editor.b_adicionaFilial, Qt::LeftButton);
        EXPECT_EQ(std::count(offered.begin(), offered.end(), "101"), 0);  // the integration's own supplier
        // The codes come from the table as it was before the editor opened, so the picker is
        // measured against the database and not against the editor's own list.
        for (const std::string& branch : attached) EXPECT_EQ(std::count(offered.begin(), offered.end(), branch), 0);
        // The company's own records (same CNPJ root) come first.
        ASSERT_FALSE(offered.empty());
        // The list's order is checked by its first code alone: the company's own records are
        // expected to have codes up to 5, while the suppliers used in these tests start at 101.
        EXPECT_LE(std::stoi(offered[0]), 5);
        const std::vector<std::string> shown = GridColumn(*editor.cxGridFiliais, 0);
        EXPECT_NE(std::find(shown.begin(), shown.end(), "102"), shown.end());
    });
    std::vector<std::string> expected = attached;
    expected.push_back("102");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Branches(1), expected);

    Edit(1, [&](TF_IntegracaoNeoGridUnileverDetalhe& editor) {
        editor.PageControl1->setCurrentWidget(editor.TabSheet1);
        // The button removes the dataset's current row, so 102 is made current first. Without this
        // another branch could be the one removed.
        ASSERT_TRUE(editor.Q_Filiais.Locate("CODIGO_FORNECEDOR", {data::Value::Number(102)}));
        dialogs.answers = {framework::mrYes};
        QTest::mouseClick(editor.b_ExcluiFilial, Qt::LeftButton);
    });
    EXPECT_EQ(Branches(1), attached);
}

// Each case starts a new integration, does something or nothing in it, and leaves with "&Sair".
// Where a question is due it is answered No, so no case may add a row.
TEST_F(DetailEditorTest, LeavingANewIntegrationAsksOnlyWhenTheUserTypedSomething) {
    struct Case {
        const char* name;
        std::function<void(TF_IntegracaoNeoGridUnileverDetalhe&)> steps;
        bool asked;
    };
    const Case cases[] = {
        {"untouched", [](TF_IntegracaoNeoGridUnileverDetalhe&) {}, false},
        {"a tag typed",
         [](TF_IntegracaoNeoGridUnileverDetalhe& editor) {
             // The focus goes on to the supplier box afterwards, so that the tag's box has been
             // left, as it would be by a user, before "&Sair".
             editor.DBEditSiglaNomeArquivo->setFocus();
             QTest::keyClicks(editor.DBEditSiglaNomeArquivo, "ABC");
             editor.DBEditFornecedor->setFocus();
         },
         true},
        {"a tag typed and erased",
         [](TF_IntegracaoNeoGridUnileverDetalhe& editor) {
             editor.DBEditSiglaNomeArquivo->setFocus();
             QTest::keyClicks(editor.DBEditSiglaNomeArquivo, "AB");
             // Two letters and two Backspaces bring the box back to empty. The question must
             // depend on whether the row differs from its start, not on whether keys were pressed.
             QTest::keyClick(editor.DBEditSiglaNomeArquivo, Qt::Key_Backspace);
             QTest::keyClick(editor.DBEditSiglaNomeArquivo, Qt::Key_Backspace);
             editor.DBEditFornecedor->setFocus();
         },
         false},
        {"the layout switched",
         [](TF_IntegracaoNeoGridUnileverDetalhe& editor) {
             // A click counts as a change of the row just as typing does. The new integration
             // starts on the first layout, so choosing the second makes it different.
             QTest::mouseClick(editor.cxDBRadioGroupLayout->Item(1), Qt::LeftButton);
         },
         true},
    };
    // All the cases share one console, so each abandoned integration must also leave the dataset
    // fit for the next "&Novo".
    auto console = OpenConsole();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.boxes.clear();
        WhenShown([&] {
            auto* editor = qobject_cast<TF_IntegracaoNeoGridUnileverDetalhe*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            c.steps(*editor);
            // An answer is queued only where a question is due.
            if (c.asked) dialogs.answers.push_back(framework::mrNo);
            QTest::mouseClick(editor->B_Sair, Qt::LeftButton);
            EXPECT_FALSE(editor->isVisible());
        });
        console->btnNovo->Click();
        EXPECT_EQ(dialogs.boxes.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(Rows("select count(*) from korax_ven.integracao_neogrid")[0], "5");
    }
}

// Follows the question about a second integration through a new row and a changed one, with Yes
// and with No. One console and one database serve all the cases, so what one case stores is still
// there for those after it.
TEST_F(DetailEditorTest, AskedBeforeASecondIntegrationOfOneCompanyAndSupplier) {
    const std::string question =
        "Atenção! Esta empresa já tem a integração 1 (NeoGrid) com o fornecedor 101. "
        "Deseja gravar mais uma integração com o mesmo fornecedor?";
    struct Case {
        const char* name;
        bool nova;             // a new integration, else integration 2 (supplier 103)
        const char* supplier;  // typed into the supplier box; empty: left as it is
        std::vector<int> answers;
        bool asked;
        bool stored;
    };
    // The first case needs two answers: No to the second integration, then No to storing the
    // changed data when it is left. The order of the cases matters too: the fourth turns
    // integration 2 to supplier 101, so the last one stores a row whose supplier has other
    // integrations and must still not be asked.
    const Case cases[] = {
        {"new, same supplier, declined", true, "101", {framework::mrNo, framework::mrNo}, true, false},
        {"new, same supplier, accepted", true, "101", {framework::mrYes}, true, true},
        {"new, another supplier", true, "102", {}, false, true},
        {"changed to the same supplier, accepted", false, "101", {framework::mrYes}, true, true},
        {"supplier unchanged", false, "", {}, false, true},
    };
    // Counts within company 1 only, as an integration of another company with the same supplier is
    // no reason for the question.
    const auto count = [&](const char* supplier) {
        return std::stoi(Rows(std::string("select count(*) from korax_ven.integracao_neogrid where codigo_empresa = 1 "
                                          "and codigo_fornecedor = ") +
                              supplier)[0]);
    };
    auto console = OpenConsole();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first character tells an empty text from a code. With no supplier typed, the count
        // is taken for 103.
        const std::string supplier = *c.supplier ? c.supplier : "103";
        const int before = count(supplier.c_str());
        dialogs.boxes.clear();
        dialogs.answers = {c.answers.begin(), c.answers.end()};
        WhenShown([&] {
            auto* editor = qobject_cast<TF_IntegracaoNeoGridUnileverDetalhe*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            if (*c.supplier) TypeSupplier(*editor, c.supplier);
            // Folder and tag are filled in for every case, so that a new row is complete and the
            // case with an unchanged supplier still has a change to store.
            editor->DBEditCaminhoArquivo->setFocus();
            editor->DBEditCaminhoArquivo->selectAll();
            QTest::keyClicks(editor->DBEditCaminhoArquivo, QString::fromStdString((dir.Path() / "saida").string()));
            editor->DBEditSiglaNomeArquivo->setFocus();
            QTest::keyClicks(editor->DBEditSiglaNomeArquivo, "X");
            PressAlt(editor, Qt::Key_G);
            EXPECT_EQ(editor->isVisible(), !c.stored);
            if (c.stored) return;
            // After No the user is taken back to the supplier box, the value that was questioned.
            // The window's own focusWidget() is used, which gives an answer even if the window is
            // not the active one.
            EXPECT_EQ(editor->focusWidget(), editor->DBEditFornecedor);
            QTest::mouseClick(editor->B_Sair, Qt::LeftButton);  // "Dados alterados": not stored
        });
        // Set again in each round, because storing a new integration makes that one the current
        // row. It decides which integration "&Altera" opens.
        console->MainTable.SetRecNo(2);
        (c.nova ? console->btnNovo : console->btnAltera)->Click();
        // This must stop the test when it fails, since boxes[0] is read next.
        ASSERT_EQ(dialogs.boxes.empty(), !c.asked);
        if (c.asked) {
            EXPECT_EQ(dialogs.boxes[0].text, question);
            EXPECT_EQ(dialogs.boxes[0].style, framework::MessageStyle::Warning);
        }
        // Nothing left over means that each expected question was really put, including the second
        // one of the declined case.
        EXPECT_TRUE(dialogs.answers.empty());
        // The supplier gains a row when a new integration is stored or an existing one is moved to
        // it. For 101 the count goes from 1 to 1 when declined, to 2 when accepted, and to 3 when
        // integration 2 is changed.
        const bool added = c.stored && (c.nova || *c.supplier);
        EXPECT_EQ(count(supplier.c_str()), before + (added ? 1 : 0));
    }
}

// Products and branches hang on the integration's id, so adding the first of them must store the
// header at once. The test looks at the table while the editor is still open, before "&Grava" or
// "&Sair" could have done it.
TEST_F(DetailEditorTest, ANewIntegrationIsStoredBeforeItsFirstProductOrBranch) {
    auto console = OpenConsole();
    std::string id;
    WhenShown([&] {
        auto* editor = qobject_cast<TF_IntegracaoNeoGridUnileverDetalhe*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        // The new row already has its id before it is stored, and the products query is bound to
        // it. It is kept as text to build the queries below.
        id = editor->Q_Produtos.ParamByName("id_integracao_neogrid").GetValue().AsText();
        TypeSupplier(*editor, "102");
        editor->DBEditCaminhoArquivo->setFocus();
        QTest::keyClicks(editor->DBEditCaminhoArquivo, QString::fromStdString((dir.Path() / "saida").string()));
        editor->DBEditSiglaNomeArquivo->setFocus();
        QTest::keyClicks(editor->DBEditSiglaNomeArquivo, "LTQ");
        // A second set of steps, registered from within the editor's own, waits for the picker
        // that the next click opens above the editor.
        frameworktest::WhenShown([&] {
            framework::F_PesquisaGlobalXE->DBGrid1->setFocus();
            QTest::keyClick(framework::F_PesquisaGlobalXE->DBGrid1, Qt::Key_Return);  // the first product offered
        });
        QTest::mouseClick(editor->B_Adiciona, Qt::LeftButton);
        EXPECT_EQ(Rows("select codigo_fornecedor || '|' || sigla_nome_arquivo from korax_ven.integracao_neogrid "
                       "where id_integracao_neogrid = " +
                       id),
                  std::vector<std::string>{"102|LTQ"});
        EXPECT_EQ(editor->cxGridProdutos->model()->rowCount(), 1);
        // Stored, the integration has branches to offer.
        editor->PageControl1->setCurrentWidget(editor->TabSheet1);
        std::vector<std::string> offered;
        // Supplier 101 can be a branch here because the integration's own supplier is 102.
        PickWhenShown(0, "101", &offered);
        QTest::mouseClick(editor->b_adicionaFilial, Qt::LeftButton);
        EXPECT_FALSE(offered.empty());
        EXPECT_EQ(GridColumn(*editor->cxGridFiliais, 0), std::vector<std::string>{"101"});
        QTest::mouseClick(editor->B_Sair, Qt::LeftButton);  // nothing left to ask
    });
    console->btnNovo->Click();
    EXPECT_TRUE(dialogs.boxes.empty());
    // The product stands under the id read at the start, so storing the header did not give it
    // another one.
    EXPECT_EQ(Rows("select count(*) from korax_ven.produto_neogrid where id_integracao_neogrid = " + id)[0], "1");
    EXPECT_EQ(GridColumn(*console->cxGridDBTV, 0), (std::vector<std::string>{"101", "103", "104", "102"}));
}

// The text of the label that names `control`.
std::string LabelOf(QWidget& form, QWidget* control) {
    // Goes through all labels below the form and stops at the first whose buddy is the control. If
    // none is tied to it the result is empty, which then fails the comparison with the expected
    // text.
    for (const QLabel* label : form.findChildren<QLabel*>())
        if (label->buddy() == control) return label->text().toStdString();
    return {};
}

TEST_F(DetailEditorTest, TextsNameTheRightThingsSpelledRight) {
    Edit(1, [&](TF_IntegracaoNeoGridUnileverDetalhe& editor) {
        EXPECT_EQ(LabelOf(editor, editor.DBEditCaminhoArquivo), "Caminho Arquivos");
        // One spelling of the layout on every screen.
        EXPECT_EQ(editor.cxDBRadioGroupLayout->Item(0)->text().toStdString(), "NeoGrid");
        // The same wording as in the console's "Integração" column, though the table holds "Mv11".
        EXPECT_EQ(editor.cxDBRadioGroupLayout->Item(1)->text().toStdString(), "Mtrix V.11");
        // The list buttons' tips tell their keys.
        EXPECT_EQ(editor.B_Adiciona->toolTip().toStdString(), "Adiciona um produto à integração (Insert na lista)");
        EXPECT_EQ(editor.B_Exclui->toolTip().toStdString(), "Exclui da integração o produto marcado (Delete na lista)");
        EXPECT_EQ(editor.b_adicionaFilial->toolTip().toStdString(),
                  "Adiciona uma filial à integração (Insert na lista)");
        EXPECT_EQ(editor.b_ExcluiFilial->toolTip().toStdString(),
                  "Exclui da integração a filial marcada (Delete na lista)");
    });
}

// First the log's columns and the supplier's name are checked at the size the editor opens with.
// Then the window is enlarged and the same name, the pages and the products list are checked
// again.
TEST_F(DetailEditorTest, NothingCutTheLogsValuesFitAndTheWindowGrows) {
    // As long as the column holds (100 characters), far longer than its box.
    const std::string longName =
        "DISTRIBUIDORA DE PRODUTOS DE HIGIENE PESSOAL, LIMPEZA E COSMÉTICOS DO NORDESTE "
        "BRASILEIRO - RECIFE";
    // The name is changed before the editor opens, so the editor reads the long one from the
    // start.
    Exec("update " + Table("korax_mat", "fornecedor") + " set razao_social = '" + longName +
         "' where codigo_fornecedor = 101");
    Edit(1, [&](TF_IntegracaoNeoGridUnileverDetalhe& editor) {
        // The log: its date with the time, the kind of run and the folder show whole.
        editor.PageControl1->setCurrentWidget(editor.TabSheet2);
        QTableView& log = *editor.cxGridHistorico;
        // The checks below read row 0 without asking whether it exists, and look for a given kind
        // of run among the rows.
        ASSERT_GE(log.model()->rowCount(), 2);
        const std::vector<std::string> kinds = GridColumn(log, 1);
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), "Automático"), kinds.end());
        EXPECT_NE(GridColumn(log, 0)[0].find(':'), std::string::npos) << GridColumn(log, 0)[0];  // the time
        // Qt keeps the style's focus margin plus one pixel free on each side of a cell's text.
        // With a style margin of 2 that makes 2 * (2 + 1) = 6 pixels, and a column only as wide as
        // its text would still cut it.
        const int margin = 2 * (log.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &log) + 1);
        for (int column = 0; column < log.model()->columnCount(); ++column)
            for (int row = 0; row < log.model()->rowCount(); ++row) {
                const QString value = log.model()->index(row, column).data().toString();
                EXPECT_GE(log.columnWidth(column), log.fontMetrics().horizontalAdvance(value) + margin)
                    << value.toStdString();
            }

        // The messages read at the editor's size: their column lies whole in the list's view.
        int withMessage = -1;
        // Stops at the first row that has a message. The index stays at -1 if there is none, and
        // the ASSERT after it then ends the check.
        for (int row = 0; row < log.model()->rowCount() && withMessage < 0; ++row)
            if (!log.model()->index(row, 5).data().toString().isEmpty()) withMessage = row;
        ASSERT_GE(withMessage, 0);
        EXPECT_EQ(GridTitles(log)[5], "Mensagens");
        const QRect message = log.visualRect(log.model()->index(withMessage, 5));
        // Both rectangles are in the viewport's coordinates, so this holds only if the cell is
        // whole in view without scrolling.
        EXPECT_TRUE(log.viewport()->rect().contains(message))
            << message.x() << "+" << message.width() << " na largura " << log.viewport()->width();

        // A supplier's name longer than its room: cut, whole in its tip.
        EXPECT_EQ(editor.DBText1->Value().toStdString(), longName);
        // Value() keeps the full name while text() is what fits in the box, so the two differ for
        // as long as the box is too narrow.
        EXPECT_NE(editor.DBText1->text().toStdString(), longName);
        EXPECT_EQ(editor.DBText1->toolTip().toStdString(), longName);

        // The window grows, and the pages and their lists with it.
        const QSize page = editor.PageControl1->size();
        // Taken before the window grows. The products page was the one in front when the editor
        // opened, so its grid has had its real size.
        const int list = editor.cxGridProdutos->viewport()->width();
        const int wider = 500;
        editor.resize(editor.width() + wider, editor.height() + 200);
        // The layouts pass on the new size through events, so these have to be handled before
        // anything is measured.
        QApplication::processEvents();
        EXPECT_EQ(editor.PageControl1->width(), page.width() + wider);
        EXPECT_EQ(editor.PageControl1->height(), page.height() + 200);
        editor.PageControl1->setCurrentWidget(editor.tbProdutos);
        // The products page was hidden while the window grew, so its list is measured only after
        // it has been brought to the front and laid out.
        QApplication::processEvents();
        EXPECT_EQ(editor.cxGridProdutos->viewport()->width(), list + wider);
        int columns = 0;
        for (int column = 0; column < editor.cxGridProdutos->model()->columnCount(); ++column)
            columns += editor.cxGridProdutos->columnWidth(column);
        EXPECT_EQ(columns, editor.cxGridProdutos->viewport()->width());  // the description takes the room
        EXPECT_EQ(editor.DBText1->text().toStdString(), longName);       // room enough now: whole, without a tip
        EXPECT_TRUE(editor.DBText1->toolTip().isEmpty());
    });
}

// The rights to insert and delete are taken away first, which must leave the header editable. The
// right to change is taken away after that, for a second editor, and then the header is locked as
// well.
TEST_F(DetailEditorTest, ProhibitionsLockWhatTheyForbid) {
    Prohibit("no_insert");
    Prohibit("no_delete");
    const std::vector<std::string> products = Products(1);
    Edit(1, [&](TF_IntegracaoNeoGridUnileverDetalhe& editor) {
        EXPECT_FALSE(editor.B_Adiciona->isEnabled());
        EXPECT_FALSE(editor.b_adicionaFilial->isEnabled());
        EXPECT_FALSE(editor.B_Exclui->isEnabled());
        EXPECT_FALSE(editor.b_ExcluiFilial->isEnabled());
        EXPECT_TRUE(editor.DBEditFornecedor->isEnabled());
        // A disabled button takes no click, so its handler is called directly. It has to check the
        // permission itself and say so in a box.
        editor.B_ExcluiClick(&editor);  // even when reached some other way
        EXPECT_EQ(dialogs.boxes.back().text, "Usuário sem permissão para excluir registros.");
    });
    // The whole list is compared, so the refused removal cannot have taken out any product.
    EXPECT_EQ(Products(1), products);

    Prohibit("no_update");
    Edit(1, [&](TF_IntegracaoNeoGridUnileverDetalhe& editor) {
        QTest::qWait(20);  // the lock is applied once the form is active
        for (QWidget* control : std::initializer_list<QWidget*>{editor.DBEditFornecedor, editor.DBEditCaminhoArquivo,
                                                                editor.DBEditSiglaNomeArquivo, editor.DBCheckBox1,
                                                                editor.cxDBRadioGroupLayout, editor.bFornecedor})
            EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
        EXPECT_FALSE(editor.B_Grava->isEnabled());
        // The same click that switches the flag for a user with the right to change. Here the cell
        // has to ignore it.
        frameworktest::ClickCell(*editor.cxGridProdutos, 0, 2);
    });
    EXPECT_EQ(Products(1), products);  // the flag did not change
}

}  // namespace
}  // namespace consoletest
