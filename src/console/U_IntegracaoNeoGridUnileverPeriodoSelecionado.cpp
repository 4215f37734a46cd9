#include "U_IntegracaoNeoGridUnileverPeriodoSelecionado.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QVBoxLayout>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "Dialogs.h"
#include "SharedConnection.h"
#include "U_IntegracaoNeoGridDataModule.h"
#include "U_KORAX7.h"
#include "Value.h"

namespace console {

namespace {

using framework::MessageButtons;
using framework::MessageDlg;
using framework::MessageStyle;

// Shows the run in the dialog: progress in its label, the closing message
// in a box once the run has ended. The window is repainted while the run
// works, without taking the user's input, so that it never looks frozen.
class RunShownInDialog : public generation::RunListener {
public:
    explicit RunShownInDialog(QLabel& progress) : progress_(progress) { clock_.start(); }

    // Kept until the run is over: the box must not show under the wait cursor.
    void ClosingMessage(generation::MessageKind kind, const std::string& text) override { closing_ = {kind, text}; }

    void ShowClosingMessage() const {
        if (!closing_) return;
        const auto& [kind, text] = *closing_;
        MessageDlg(text,
                   kind == generation::MessageKind::Error     ? MessageStyle::Error
                   : kind == generation::MessageKind::Warning ? MessageStyle::Warning
                                                              : MessageStyle::Information,
                   MessageButtons::OK);
    }

    void Progress(std::int32_t integration, const std::string& file, std::int64_t rows) override {
        const bool newFile = file != file_;
        if (!newFile && clock_.elapsed() < 100) return;
        file_ = file;
        clock_.restart();
        progress_.setText(ProgressText(integration, file, rows));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QLabel& progress_;
    QElapsedTimer clock_;
    std::string file_;
    std::optional<std::pair<generation::MessageKind, std::string>> closing_;
};

// What the progress line says once the run is over.
QString RunEnded(const std::vector<generation::IntegrationOutcome>& outcomes) {
    std::size_t files = 0;
    bool failed = false;
    for (const generation::IntegrationOutcome& outcome : outcomes) {
        files += outcome.files.size();
        failed = failed || !outcome.Succeeded();
    }
    const QString written = files == 0   ? QStringLiteral("nenhum arquivo gravado")
                            : files == 1 ? QStringLiteral("1 arquivo gravado")
                                         : QStringLiteral("%1 arquivos gravados").arg(files);
    return (failed ? QStringLiteral("Geração encerrada com erro: ") : QStringLiteral("Geração encerrada: ")) + written +
           QLatin1Char('.');
}

std::string TextoData(double dias) {
    return framework::DateEdit::ToQDate(dias).toString(QStringLiteral("dd/MM/yyyy")).toStdString();
}

}  // namespace

QString ProgressText(std::int32_t integration, const std::string& file, std::int64_t lines) {
    return QStringLiteral("Integração %1: gerando %2 (%3 %4)")
        .arg(integration)
        .arg(QString::fromStdString(file))
        .arg(lines)
        .arg(lines == 1 ? QStringLiteral("linha") : QStringLiteral("linhas"));
}

TF_IntegracaoNeoGridUnileverPeriodoSelecionado::TF_IntegracaoNeoGridUnileverPeriodoSelecionado(QWidget* parent)
    : framework::TCF_Single_FormXE(parent) {
    SetupLayout();
}

void TF_IntegracaoNeoGridUnileverPeriodoSelecionado::SetupLayout() {
    setObjectName(QStringLiteral("F_IntegracaoNeoGridUnileverPeriodoSelecionado"));
    setWindowTitle(QStringLiteral("Console Integração NeoGrid - Mtrix"));
    setFixedSize(431, 197);

    B_Sair->setText(QStringLiteral("&Gerar"));
    B_Sair->setToolTip(QStringLiteral("Gerar os arquivos do período"));
    b_cancelar = new framework::SpeedButton(QStringLiteral("&Cancelar"), QStringLiteral("Fechar a janela"), ToolBar1);
    b_cancelar->setObjectName(QStringLiteral("b_cancelar"));
    ToolBar1->AddControl(b_cancelar);
    b_cancelar->OnClick = [this](QObject* Sender) { b_cancelarClick(Sender); };
    EscapeButton = b_cancelar;

    auto* grid = new QGridLayout(ClientArea);
    grid->setContentsMargins(16, 10, 16, 8);
    cxDateEditInicial = new framework::DateEdit(ClientArea);
    cxDateEditInicial->setObjectName(QStringLiteral("cxDateEditInicial"));
    cxDateEditFinal = new framework::DateEdit(ClientArea);
    cxDateEditFinal->setObjectName(QStringLiteral("cxDateEditFinal"));
    Label1 = new QLabel(QStringLiteral("Data Inicial"), ClientArea);
    Label1->setBuddy(cxDateEditInicial);
    Label2 = new QLabel(QStringLiteral("Data Final"), ClientArea);
    Label2->setBuddy(cxDateEditFinal);
    ChckBxResumoVendas =
        new QCheckBox(QStringLiteral("Gerar Resumo das Movimentações de Saída (Sell Out)"), ClientArea);
    ChckBxResumoVendas->setObjectName(QStringLiteral("ChckBxResumoVendas"));
    lblProgresso = new QLabel(ClientArea);
    lblProgresso->setObjectName(QStringLiteral("lblProgresso"));
    lblProgresso->setWordWrap(true);  // a long file name goes on the next line, never cut
    lblProgresso->setStyleSheet(QStringLiteral("color: navy;"));
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Label2, 0, 1);
    grid->addWidget(cxDateEditInicial, 1, 0);
    grid->addWidget(cxDateEditFinal, 1, 1);
    grid->addWidget(ChckBxResumoVendas, 2, 0, 1, 3);
    grid->addWidget(lblProgresso, 3, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(4, 1);

    setTabOrder(cxDateEditInicial, cxDateEditFinal);
    setTabOrder(cxDateEditFinal, ChckBxResumoVendas);
    ActiveControl = cxDateEditInicial;
    OnShow = [this](QObject* Sender) { FormShow(Sender); };
}

void TF_IntegracaoNeoGridUnileverPeriodoSelecionado::FormShow(QObject* /*Sender*/) {
    const double hoje = std::floor(data::LocalNow());
    cxDateEditInicial->SetDate(hoje);
    cxDateEditFinal->SetDate(hoje);
    cxDateEditInicial->setFocus();
    // The summary (SELLOUTALL) is a file of the NeoGrid layout: a Mtrix run never writes it.
    const auto layout = session::BuscaCampo("KORAX_VEN.INTEGRACAO_NEOGRID", "LAYOUT_INTEGRACAO",
                                            "ID_INTEGRACAO_NEOGRID", "", data::Value::Number(vid_integracao_neogrid));
    const bool neogrid = layout && *layout == "N";
    if (!neogrid) ChckBxResumoVendas->setChecked(false);
    ChckBxResumoVendas->setEnabled(neogrid);
    ChckBxResumoVendas->setToolTip(neogrid ? QString()
                                           : QStringLiteral("O resumo é um arquivo do layout NeoGrid; "
                                                            "esta integração é Mtrix V.11."));
}

void TF_IntegracaoNeoGridUnileverPeriodoSelecionado::B_SairClick(QObject* /*Sender*/) {
    if (gerando_) return;
    v_confirmar = true;
    // A date still being typed is taken first; one that cannot be is said and stops here.
    if (!cxDateEditInicial->AcceptTyped() || !cxDateEditFinal->AcceptTyped()) {
        v_confirmar = false;
        throw framework::Abort();
    }
    // Leaving a date box takes over a date still being typed.
    if (cxDateEditInicial->hasFocus())
        cxDateEditFinal->setFocus();
    else if (cxDateEditFinal->hasFocus())
        cxDateEditInicial->setFocus();
    const auto inicial = cxDateEditInicial->Date();
    const auto final = cxDateEditFinal->Date();
    // Departs from the ERP's design: an empty date would reach the run as a period no user meant.
    if (!inicial || !final) {
        MessageDlg("Atenção! Informe a Data Inicial e a Data Final!", MessageStyle::Warning, MessageButtons::OK);
        v_confirmar = false;
        throw framework::Abort();
    }
    if (*final < *inicial) {
        MessageDlg("Atenção! Data Inicial não pode ser maior que a Data Final!", MessageStyle::Warning,
                   MessageButtons::OK);
        v_confirmar = false;
        throw framework::Abort();
    }
    // Departs from the ERP's design: the question repeats the period, the last look before the run.
    if (MessageDlg("Gerar os arquivos de " + TextoData(*inicial) + " a " + TextoData(*final) + "?",
                   MessageStyle::Confirmation, MessageButtons::YesNo) != framework::mrYes)
        return;
    Gerar(std::floor(*inicial), std::floor(*final));
    Close();
}

void TF_IntegracaoNeoGridUnileverPeriodoSelecionado::Gerar(double dataInicial, double dataFinal) {
    RunShownInDialog shown(*lblProgresso);
    std::vector<generation::IntegrationOutcome> outcomes;
    {
        const framework::WaitCursor wait;
        gerando_ = true;
        ToolBar1->setEnabled(false);
        ClientArea->setEnabled(false);
        lblProgresso->setText(QStringLiteral("Gerando os arquivos..."));
        const auto restore = [this] {
            gerando_ = false;
            ToolBar1->setEnabled(true);
            ClientArea->setEnabled(true);
        };
        try {
            generation::TF_IntegracaoNeoGridDataModule F_IntegracaoNeoGridDataModule(framework::DBXConnection(),
                                                                                     &shown);
            F_IntegracaoNeoGridDataModule.gerar_arquivos(vid_integracao_neogrid, dataInicial, dataFinal, false,
                                                         ChckBxResumoVendas->isChecked());
            outcomes = F_IntegracaoNeoGridDataModule.Outcomes();
        } catch (...) {
            restore();
            lblProgresso->setText(QStringLiteral("Geração interrompida por erro."));
            throw;  // the error box shows once the wait cursor is gone
        }
        restore();
    }
    lblProgresso->setText(RunEnded(outcomes));
    shown.ShowClosingMessage();
}

void TF_IntegracaoNeoGridUnileverPeriodoSelecionado::b_cancelarClick(QObject* /*Sender*/) {
    if (gerando_) return;  // a run is never left half-way
    v_confirmar = false;
    Close();
}

void TF_IntegracaoNeoGridUnileverPeriodoSelecionado::closeEvent(QCloseEvent* event) {
    // Departs from the ERP's design: the run cannot be left half-way: the window stays until it ends.
    if (gerando_) {
        event->ignore();
        return;
    }
    framework::TCF_Single_FormXE::closeEvent(event);
}

}  // namespace console
