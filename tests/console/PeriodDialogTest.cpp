// The period dialog: the date checks, and a run started from the editor that
// writes the files, shows its progress and its log row.
#include <QTest>
#include <cmath>
#include <fstream>

#include "ConsoleFixture.h"
#include "U_IntegracaoNeoGridUnileverDetalhe.h"
#include "U_IntegracaoNeoGridUnileverPeriodoSelecionado.h"
#include "Value.h"

namespace consoletest {
namespace {

using console::TF_IntegracaoNeoGridUnileverPeriodoSelecionado;
using frameworktest::WhenShown;

// Remembers what the window showed when each box appeared.
class WatchingDialogs : public frameworktest::ScriptedDialogs {
public:
    // Runs while the box is still up, before the scripted answer is returned, so it captures the
    // state a user would see behind the box. With `progress` set before the first box, entry i of
    // `progressShown` and of `waitCursor` belongs to `boxes[i]`; with a null `progress` no text is
    // stored and only `waitCursor` keeps step.
    int MessageBox(const std::string& text, framework::MessageStyle style, framework::MessageButtons buttons) override {
        if (progress) progressShown.push_back(progress->text().toStdString());
        waitCursor.push_back(QApplication::overrideCursor() != nullptr);
        return ScriptedDialogs::MessageBox(text, style, buttons);
    }
    // Not owned. A test points it at the label of the open dialog, and it must not be read after
    // that dialog is gone.
    QLabel* progress = nullptr;
    std::vector<std::string> progressShown;
    std::vector<bool> waitCursor;
};

class PeriodDialogTest : public ConsoleTest {
protected:
    // The base set-up comes first, so that `watching` is the one in force afterwards, whatever
    // dialogs the base may install.
    void SetUp() override {
        ConsoleTest::SetUp();
        framework::SetDialogs(&watching);
    }
    WatchingDialogs watching;
};

// Each bad pair of dates must give exactly one warning and leave the dialog open and unconfirmed.
// A second box would mean that the confirmation question was reached as well.
TEST_F(PeriodDialogTest, DatesAreCheckedBeforeAnyRun) {
    // Dates are doubles with the time of day in the fraction, so `floor` leaves midnight today and
    // `today - 1` is yesterday.
    const double today = std::floor(data::LocalNow());
    struct Case {
        const char* name;
        // `nullopt` stands for an emptied date box.
        std::optional<double> inicial, final;
        const char* warning;
    };
    const Case cases[] = {
        {"initial after final", today, today - 1, "Atenção! Data Inicial não pode ser maior que a Data Final!"},
        {"empty initial", std::nullopt, today, "Atenção! Informe a Data Inicial e a Data Final!"},
        {"empty final", today, std::nullopt, "Atenção! Informe a Data Inicial e a Data Final!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `watching` lives through all the cases; without this the second case would count two
        // boxes instead of one.
        watching.boxes.clear();
        auto dialog = framework::CreateForm<TF_IntegracaoNeoGridUnileverPeriodoSelecionado>();
        dialog->vid_integracao_neogrid = 1;
        // Queued before `ShowModal`, which returns only once the dialog has closed; everything
        // done to the open dialog has to happen in here.
        WhenShown([&] {
            // Both boxes must start at today, before the case puts its own dates in.
            EXPECT_EQ(dialog->cxDateEditInicial->Date(), today);
            EXPECT_EQ(dialog->cxDateEditFinal->Date(), today);
            dialog->cxDateEditInicial->SetDate(c.inicial);
            dialog->cxDateEditFinal->SetDate(c.final);
            QTest::mouseClick(dialog->B_Sair, Qt::LeftButton);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_FALSE(dialog->v_confirmar);
            // The refused dialog is still open, so it has to be cancelled for `ShowModal` to
            // return.
            QTest::mouseClick(dialog->b_cancelar, Qt::LeftButton);
        });
        dialog->ShowModal();
        ASSERT_EQ(watching.boxes.size(), 1u);
        EXPECT_EQ(watching.boxes[0].text, c.warning);
    }
    // Looked at once, after all the cases: none of the refused periods may have left a history row
    // dated today.
    EXPECT_TRUE(
        Rows("select * from korax_ven.historico_neogrid where trunc(data_integracao) = trunc(sysdate)").empty());
}

TEST_F(PeriodDialogTest, ClosingBoxComesOnceTheRunHasEndedAndTheProgressLineSaysHow) {
    // A plain file used where a folder is expected. The path set below ends in "nao-e-pasta/", and
    // nothing can be created beneath a file, so the run of integration 2 has to fail.
    const std::filesystem::path notAFolder = dir.Path() / "nao-e-pasta";
    // The temporary stream closes at the end of the statement, so the file is on disk before any
    // run.
    std::ofstream(notAFolder) << "x";
    struct Case {
        const char* name;
        int integration;
        const char* setUp;  // SQL run first, if any
        framework::MessageStyle style;
        const char* progress;
    };
    // Kept in a named string because the case table holds only its `c_str()`; it must outlive the
    // loop.
    const std::string badFolder = "update " + Table("korax_ven", "integracao_neogrid") +
                                  " set integracao_neogrid_caminho = '" + notAFolder.string() +
                                  "/' where id_integracao_neogrid = 2";
    const Case cases[] = {
        {"written, without the summary", 1, "", framework::MessageStyle::Information,
         "Geração encerrada: 5 arquivos gravados."},
        {"failed", 2, badFolder.c_str(), framework::MessageStyle::Error,
         "Geração encerrada com erro: nenhum arquivo gravado."},
        {"nothing selected", 4, "", framework::MessageStyle::Warning, "Geração encerrada: nenhum arquivo gravado."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty string means no SQL. The update stays in the database for later cases, which is
        // harmless as it touches only integration 2.
        if (*c.setUp) Exec(c.setUp);
        watching.boxes.clear();
        watching.progressShown.clear();
        watching.waitCursor.clear();
        auto dialog = framework::CreateForm<TF_IntegracaoNeoGridUnileverPeriodoSelecionado>();
        dialog->vid_integracao_neogrid = c.integration;
        // Set anew for each case, since each one creates its own dialog and label.
        watching.progress = dialog->lblProgresso;
        WhenShown([&] {
            // One answer, for the confirmation question; the closing box needs none.
            watching.answers = {framework::mrYes};
            // Alt+G is the shortcut of "&Gerar". The whole run takes place inside this key press,
            // which is why the dialog can be checked as closed on the next line.
            PressAlt(dialog.get(), Qt::Key_G);
            EXPECT_FALSE(dialog->isVisible());
        });
        dialog->ShowModal();
        // The label goes with the dialog at the end of this pass, so the pointer is dropped before
        // it can dangle.
        watching.progress = nullptr;
        ASSERT_EQ(watching.boxes.size(), 2u);  // the confirmation, then the closing box
        EXPECT_EQ(watching.boxes[1].style, c.style);
        // The text was taken as the closing box opened, so this proves the line already gave the
        // outcome by then, not merely some time later.
        EXPECT_EQ(watching.progressShown[1], c.progress);
        EXPECT_FALSE(watching.waitCursor[1]);
    }
}

TEST_F(PeriodDialogTest, DatesTypedAsUsualAndTheQuestionRepeatsThePeriod) {
    auto dialog = framework::CreateForm<TF_IntegracaoNeoGridUnileverPeriodoSelecionado>();
    dialog->vid_integracao_neogrid = 1;
    // Counts the whole table, so a run logged under any integration would show up in the
    // comparison at the end.
    const auto history = [&] { return Rows("select count(*) from korax_ven.historico_neogrid")[0]; };
    const std::string before = history();
    WhenShown([&] {
        // A click into the first box, the date without slashes; Tab, the second with them.
        QTest::mouseClick(dialog->cxDateEditInicial, Qt::LeftButton, {},
                          QPoint(10, dialog->cxDateEditInicial->height() / 2));
        // Eight digits are read as day, month, year: "01042024" becomes 01/04/2024, the first of
        // April, as the question below confirms.
        QTest::keyClicks(dialog->cxDateEditInicial, "01042024");
        QTest::keyClick(dialog->cxDateEditInicial, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), dialog->cxDateEditFinal);
        QTest::keyClicks(dialog->cxDateEditFinal, "30/06/2024");
        // Declining leaves the dialog open, and the rest of the test goes on with the same one.
        watching.answers = {framework::mrNo};
        QTest::mouseClick(dialog->B_Sair, Qt::LeftButton);
        ASSERT_EQ(watching.boxes.size(), 1u);
        EXPECT_EQ(watching.boxes[0].text, "Gerar os arquivos de 01/04/2024 a 30/06/2024?");
        EXPECT_EQ(watching.boxes[0].style, framework::MessageStyle::Confirmation);
        EXPECT_EQ(dialog->cxDateEditFinal->Date(), data::EncodeDateTime(2024, 6, 30));

        // A day June does not have: refused as it is typed, and again by "&Gerar"; nothing runs.
        QTest::mouseClick(dialog->cxDateEditFinal, Qt::LeftButton, {},
                          QPoint(10, dialog->cxDateEditFinal->height() / 2));
        // The third box is the one that "&Gerar" raises; the second has already appeared by the
        // time the last digit is typed.
        QTest::keyClicks(dialog->cxDateEditFinal, "31062024");
        ASSERT_EQ(watching.boxes.size(), 2u);
        EXPECT_EQ(watching.boxes[1].text, "Data inválida: 31/06/2024 não existe; junho de 2024 tem 30 dias.");
        QTest::mouseClick(dialog->B_Sair, Qt::LeftButton);
        ASSERT_EQ(watching.boxes.size(), 3u);
        EXPECT_EQ(watching.boxes[2].text, watching.boxes[1].text);
        EXPECT_FALSE(dialog->v_confirmar);
        // The refused text does not reach `Date()`: it still gives 30 June and does not roll over
        // to 1 July.
        EXPECT_EQ(dialog->cxDateEditFinal->Date(), data::EncodeDateTime(2024, 6, 30));  // never another date
        QTest::mouseClick(dialog->b_cancelar, Qt::LeftButton);
    });
    dialog->ShowModal();
    EXPECT_EQ(history(), before);
}

// The summary is a NeoGrid file: a Mtrix integration is not offered it.
TEST_F(PeriodDialogTest, SummaryIsOfferedOnlyForANeoGridIntegration) {
    struct Case {
        const char* name;
        int integration;
        bool offered;
    };
    const Case cases[] = {{"NeoGrid", 1, true}, {"Mtrix V.11", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = framework::CreateForm<TF_IntegracaoNeoGridUnileverPeriodoSelecionado>();
        dialog->vid_integracao_neogrid = c.integration;
        // Copied out of the dialog while it is open, and compared after it has closed.
        bool enabled = false, checked = false;
        WhenShown([&] {
            enabled = dialog->ChckBxResumoVendas->isEnabled();
            // A click on a disabled check box changes nothing, so `checked` must equal `offered`.
            // For NeoGrid it also shows that the box starts unticked, as one click ticks it.
            QTest::mouseClick(dialog->ChckBxResumoVendas, Qt::LeftButton);
            checked = dialog->ChckBxResumoVendas->isChecked();
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
        });
        dialog->ShowModal();
        EXPECT_EQ(enabled, c.offered);
        EXPECT_EQ(checked, c.offered);
    }
}

// Needs no database or window, hence a plain `TEST`. Only 1 takes the singular; 0 takes the
// plural, and 18934 is written without a thousands separator.
TEST(PeriodDialogWords, ProgressCountsItsLinesInGoodPortuguese) {
    struct Case {
        std::int64_t lines;
        const char* says;
    };
    const Case cases[] = {
        {0, "Integração 7: gerando VENDAS.TXT (0 linhas)"},
        {1, "Integração 7: gerando VENDAS.TXT (1 linha)"},
        {2, "Integração 7: gerando VENDAS.TXT (2 linhas)"},
        {18934, "Integração 7: gerando VENDAS.TXT (18934 linhas)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(console::ProgressText(7, "VENDAS.TXT", c.lines).toStdString(), c.says) << c.lines;
}

TEST_F(PeriodDialogTest, NewExportButtonShowsOnlyWhenTheSettingsAskForIt) {
    // The order matters: the setting added in the second pass is not removed, so the pass without
    // it has to come first.
    for (const bool on : {false, true}) {
        if (on) AddSetting("telas", "mostrar_nova_exportacao", "1");
        auto console = OpenConsole();
        WhenShown([&] {
            auto* editor =
                qobject_cast<console::TF_IntegracaoNeoGridUnileverDetalhe*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            // A widget on a page that is not current reports itself as not visible, whatever the
            // settings say; the page must be brought forward before the check.
            editor->PageControl1->setCurrentWidget(editor->TabSheet2);
            EXPECT_EQ(editor->bAdicionaIntegracao->isVisible(), on);
            PressAlt(editor, Qt::Key_S);
        });
        console->btnAltera->Click();
    }
}

TEST_F(PeriodDialogTest, RunFromTheEditorWritesTheFilesShowsProgressAndItsLogRow) {
    AddSetting("telas", "mostrar_nova_exportacao", "1");
    auto console = OpenConsole();  // integration 1 first: NeoGrid
    const std::size_t logBefore =
        Rows("select * from korax_ven.historico_neogrid where id_integracao_neogrid = 1").size();
    // Two modal windows are nested here. The outer step runs in the editor opened by `btnAltera`,
    // and the inner one, queued before the click on `bAdicionaIntegracao`, runs in the period
    // dialog. Each click returns only when its window has closed.
    WhenShown([&] {
        auto* editor = qobject_cast<console::TF_IntegracaoNeoGridUnileverDetalhe*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        editor->PageControl1->setCurrentWidget(editor->TabSheet2);
        // Taken before the run, to show that the open editor refreshes its grid by itself.
        const int shown = editor->cxGridHistorico->model()->rowCount();
        WhenShown([&] {
            auto* dialog =
                qobject_cast<TF_IntegracaoNeoGridUnileverPeriodoSelecionado*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->B_Sair->text().toStdString(), "&Gerar");
            watching.progress = dialog->lblProgresso;
            QTest::mouseClick(dialog->ChckBxResumoVendas, Qt::LeftButton);
            // Used in order: the first click on "&Gerar" gets No, the second gets Yes.
            watching.answers = {framework::mrNo, framework::mrYes};
            QTest::mouseClick(dialog->B_Sair, Qt::LeftButton);  // declined: nothing runs
            EXPECT_TRUE(dialog->isVisible());
            QTest::mouseClick(dialog->B_Sair, Qt::LeftButton);
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_TRUE(dialog->v_confirmar);
        });
        QTest::mouseClick(editor->bAdicionaIntegracao, Qt::LeftButton);
        EXPECT_EQ(editor->cxGridHistorico->model()->rowCount(), shown + 1);
        // Row 0 is the new run, so the latest entry is listed first.
        EXPECT_EQ(GridColumn(*editor->cxGridHistorico, 1)[0], "Manual");
        EXPECT_EQ(GridColumn(*editor->cxGridHistorico, 4)[0], "Ok");
        QTest::mouseClick(editor->B_Sair, Qt::LeftButton);
    });
    console->btnAltera->Click();

    // Exactly one more row, although "&Gerar" was pressed twice: the declined attempt is not
    // logged.
    EXPECT_EQ(Rows("select * from korax_ven.historico_neogrid where id_integracao_neogrid = 1").size(), logBefore + 1);
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "saida"))
        written.push_back(entry.path().filename().string());
    // `directory_iterator` gives no set order, and the names are matched by position below.
    std::sort(written.begin(), written.end());
    ASSERT_EQ(written.size(), 6u);
    // Listed in sorted order. "_SELLOUTALL_" precedes "_SELLOUT_" because 'A' (65) comes before
    // '_' (95) in ASCII. Ticking the summary makes six files, against five for the same
    // integration without it.
    const std::vector<std::string> kinds{"_CADPROD_", "_CADSITE_", "_PDVS_", "_POSESTQ_", "_SELLOUTALL_", "_SELLOUT_"};
    for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_NE(written[i].find(kinds[i]), std::string::npos) << written[i];
    // The closing message came once the run had ended: the progress line says so, the wait cursor is gone.
    ASSERT_EQ(watching.boxes.size(), 3u);
    // Index 2 is the closing box, after the declined and the accepted question.
    EXPECT_EQ(watching.boxes[2].style, framework::MessageStyle::Information);
    EXPECT_EQ(watching.boxes[2].text, "Arquivos gerados com sucesso!");
    EXPECT_EQ(watching.progressShown[2], "Geração encerrada: 6 arquivos gravados.");
    EXPECT_FALSE(watching.waitCursor[2]);
}

TEST_F(PeriodDialogTest, RunOfAnIntegrationWithoutProductsSaysNothingWasGeneratedAndWhy) {
    AddSetting("telas", "mostrar_nova_exportacao", "1");
    auto console = OpenConsole();
    std::string id;
    WhenShown([&] {
        auto* editor = qobject_cast<console::TF_IntegracaoNeoGridUnileverDetalhe*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        // The new integration has its id as soon as the editor opens. It is kept as text for the
        // expected message and the query after the editor has closed.
        id = editor->Q_Produtos.ParamByName("id_integracao_neogrid").GetValue().AsText();
        // Supplier, folder and file name code are filled in but no product is added, so the
        // missing products are what stops the run.
        editor->DBEditFornecedor->setFocus();
        QTest::keyClicks(editor->DBEditFornecedor, "102");
        editor->DBEditCaminhoArquivo->setFocus();
        QTest::keyClicks(editor->DBEditCaminhoArquivo, QString::fromStdString((dir.Path() / "saida").string()));
        editor->DBEditSiglaNomeArquivo->setFocus();
        QTest::keyClicks(editor->DBEditSiglaNomeArquivo, "LTQ");
        editor->PageControl1->setCurrentWidget(editor->TabSheet2);
        WhenShown([&] {
            auto* dialog =
                qobject_cast<TF_IntegracaoNeoGridUnileverPeriodoSelecionado*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            watching.progress = dialog->lblProgresso;
            watching.answers = {framework::mrYes};
            PressAlt(dialog, Qt::Key_G);
        });
        PressAlt(editor, Qt::Key_E);  // "Nova &Exportação" stores the new integration first
        EXPECT_EQ(editor->cxGridHistorico->model()->rowCount(), 0);
        PressAlt(editor, Qt::Key_S);
    });
    console->btnNovo->Click();

    // The question is still asked and answered Yes; the lack of products is reported only by the
    // closing box.
    ASSERT_EQ(watching.boxes.size(), 2u);
    EXPECT_EQ(watching.boxes[1].style, framework::MessageStyle::Warning);
    EXPECT_EQ(watching.boxes[1].text,
              "Nenhum arquivo foi gerado: a integração " + id +
                  " não tem produtos habilitados (adicione-os na aba \"Produtos Habilitados\").");
    EXPECT_EQ(watching.progressShown[1], "Geração encerrada: nenhum arquivo gravado.");
    EXPECT_FALSE(watching.waitCursor[1]);
    EXPECT_TRUE(Rows("select * from korax_ven.historico_neogrid where id_integracao_neogrid = " + id).empty());
    // `is_empty` throws if the folder does not exist, so this also requires "saida" to be there.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "saida"));
}

}  // namespace
}  // namespace consoletest
