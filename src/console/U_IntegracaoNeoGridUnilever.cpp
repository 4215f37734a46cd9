/*
 * Lists the integrations of one company in a grid and opens the detail editor on them. Showing the
 * form loads the companies and then the list; a choice in the chooser, the re-read button and the
 * end of an edit load the list again. The list query's codigo_empresa parameter tells which
 * company is listed, the chooser's key which one is shown, and the two are compared to see whether
 * a reload is due. The editor works on the current row of the same MainTable, so the handlers here
 * fill its new rows and note the key it stores.
 */
#include "U_IntegracaoNeoGridUnilever.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "ConsoleStatements.h"
#include "U_IntegracaoNeoGridUnileverDetalhe.h"
#include "U_KORAX7.h"

namespace console {

TF_IntegracaoNeoGridUnilever* F_IntegracaoNeoGridUnilever = nullptr;

// The flag is raised before the chosen item is announced through activated. The form's activated
// handler then sees ClosingUp() and leaves the reload to OnCloseUp, so one choice in the drop-down
// does not read the list twice.
void CompanyChooser::hidePopup() {
    framework::DBLookupComboBox::hidePopup();
    closingUp_ = true;
    // The item chosen in the list becomes current only after the list hides.
    QTimer::singleShot(0, this, [this] {
        // Lowered before the handler runs, so an exception there cannot leave it raised. The timer
        // is tied to this object, and the call is dropped if the chooser is destroyed first.
        closingUp_ = false;
        if (OnCloseUp) framework::RunHandler([this] { OnCloseUp(this); });
    });
}

TF_IntegracaoNeoGridUnilever::TF_IntegracaoNeoGridUnilever(QWidget* parent) : framework::TCF_EntryGridXE(parent) {
    SetupLayout();
}

TF_IntegracaoNeoGridUnilever::~TF_IntegracaoNeoGridUnilever() {
    // The pointer may already name a console opened later, and that one must stay.
    if (F_IntegracaoNeoGridUnilever == this) F_IntegracaoNeoGridUnilever = nullptr;
    // The views go before the data sets they show.
    dsMainTable.SetDataSet(nullptr);
    dsEmpresa.SetDataSet(nullptr);
}

void TF_IntegracaoNeoGridUnilever::SetupLayout() {
    setObjectName(QStringLiteral("F_IntegracaoNeoGridUnilever"));
    setWindowTitle(QStringLiteral("Console Integração NeoGrid - Mtrix"));
    // A list may grow with the window; it starts at its designed size.
    setMinimumSize(852, 466);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(852, 466);

    MainTable.SetSQLText(ListaIntegracoes());
    MainTable.SetCachedUpdates(true);
    // The list also shows columns from outside this table, so the table and the key to write by
    // are named here.
    MainTable.Options().updateTableName = "korax_ven.integracao_neogrid";
    MainTable.Options().keyFields = "ID_INTEGRACAO_NEOGRID";
    // Empty columns reach the database as NULL; the database decides.
    MainTable.Options().checkRequired = false;
    MainTable.AfterInsert = [this](data::Query& DataSet) { MainTableAfterInsert(DataSet); };
    dsMainTable.SetDataSet(&MainTable);
    dsEmpresa.SetDataSet(&qryEmpresa);

    btnExclui->hide();
    btnFiltro->hide();
    btnImprime->hide();
    btnNovo->OnClick = [this](QObject* Sender) { btnNovoClick(Sender); };
    btnAltera->OnClick = [this](QObject* Sender) { btnAlteraClick(Sender); };
    btnLocaliza->OnClick = [this](QObject* Sender) { btnLocalizaClick(Sender); };
    btnLocaliza->setToolTip(QStringLiteral("Lê de novo a lista de integrações da empresa"));

    auto* column = new QVBoxLayout(ClientArea);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    pnlFiltroEmpresa = new QFrame(ClientArea);
    pnlFiltroEmpresa->setObjectName(QStringLiteral("pnlFiltroEmpresa"));
    pnlFiltroEmpresa->setFixedHeight(60);
    auto* filter = new QHBoxLayout(pnlFiltroEmpresa);
    filter->setContentsMargins(12, 8, 12, 8);
    lblEmpresa = new QLabel(QStringLiteral("&Empresa"), pnlFiltroEmpresa);  // Alt+E: the chooser
    lblEmpresa->setObjectName(QStringLiteral("lblEmpresa"));
    DBLookupComboBox1 = new CompanyChooser(pnlFiltroEmpresa);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->SetListSource(&dsEmpresa, "CODIGO_EMPRESA", "RAZAO_SOCIAL");
    DBLookupComboBox1->setMinimumWidth(420);
    lblEmpresa->setBuddy(DBLookupComboBox1);
    filter->addWidget(lblEmpresa);
    filter->addWidget(DBLookupComboBox1);
    filter->addStretch(1);
    column->addWidget(pnlFiltroEmpresa);

    // Choosing an entry moves the company list; closing the drop-down reloads.
    // Departs from the ERP's design: a choice made without the drop-down (arrow keys, typing, the
    // wheel) reloads at once, so that the list never shows another company than the chooser.
    connect(DBLookupComboBox1, qOverload<int>(&QComboBox::activated), this, [this](int) {
        framework::RunHandler([this] {
            const data::Value key = DBLookupComboBox1->KeyValue();
            // qryEmpresa has to follow the chooser, because the close-up handler takes the company
            // from its current row. With no key the row stays where it is.
            if (!key.IsNull()) qryEmpresa.Locate("CODIGO_EMPRESA", {key});
            // With company 1 listed and the arrow keys moving the chooser to 2, the two differ and
            // the list is read for 2. Choosing the company already listed reads nothing here.
            if (!DBLookupComboBox1->ClosingUp() && EmpresaEscolhida() != CodigoEmpresa()) {
                const framework::WaitCursor wait;
                AbreLista(EmpresaEscolhida());
            }
        });
    });
    DBLookupComboBox1->OnCloseUp = [this](QObject* Sender) { DBLookupComboBox1CloseUp(Sender); };

    cxGridDBTV = new framework::DBTableView(ClientArea);
    cxGridDBTV->setObjectName(QStringLiteral("cxGridDBTV"));
    cxGridDBTV->SetDataSource(&dsMainTable);
    // The tag and the folder tell apart two integrations of one supplier.
    cxGridDBTV->SetColumns({{"CODIGO_FORNECEDOR", QStringLiteral("Código"), 54},
                            {"RAZAO_SOCIAL_FORNECEDOR", QStringLiteral("Fornecedor"), 380},
                            {"DESCRICAO_LAYOUT", QStringLiteral("Integração"), 92},
                            {"SIGLA_NOME_ARQUIVO", QStringLiteral("Sigla"), 60},
                            {"INTEGRACAO_NEOGRID_CAMINHO", QStringLiteral("Pasta dos Arquivos"), 200},
                            {"ATIVO", QStringLiteral("Ativo"), 50, true, "1"}});
    cxGridDBTV->OnDblClick = [this](QObject* Sender) { cxGridDBTVCellDblClick(Sender); };
    column->addWidget(cxGridDBTV, 1);

    OnShow = [this](QObject* Sender) { FormShow(Sender); };
}

// Read back from the query's own parameter, so it names the company last asked for even when the
// chooser has moved on. It is 0 while the parameter is missing or null.
double TF_IntegracaoNeoGridUnilever::CodigoEmpresa() {
    const data::Param* param = MainTable.FindParam("codigo_empresa");
    return param && !param->GetValue().IsNull() ? param->GetValue().AsNumber() : 0;
}

double TF_IntegracaoNeoGridUnilever::EmpresaEscolhida() const {
    const data::Value key = DBLookupComboBox1->KeyValue();
    return key.IsNull() ? 0 : key.AsNumber();
}

// The parameter changes while the query is closed, so the rows on show always belong to the
// company it holds.
void TF_IntegracaoNeoGridUnilever::AbreLista(double codigoEmpresa) {
    MainTable.Close();
    MainTable.ParamByName("codigo_empresa").SetNumber(codigoEmpresa);
    MainTable.Open();
}

// The companies are loaded first, because both the chooser's entry and the list's company come
// from the row found there.
void TF_IntegracaoNeoGridUnilever::FormShow(QObject* /*Sender*/) {
    const framework::WaitCursor wait;
    qryEmpresa.Close();
    qryEmpresa.Open();
    const std::int32_t atual = session::EmpresaAtual();
    // When the working company is not permitted, the first permitted one.
    if (!qryEmpresa.Locate("CODIGO_EMPRESA", {data::Value::Number(atual)})) qryEmpresa.First();
    const double codigo = qryEmpresa.IsEmpty() ? 0 : qryEmpresa.FieldByName("CODIGO_EMPRESA").AsNumber();
    // RecNo counts from 1 and the chooser's index from 0, so the third company is index 2; the
    // entries must stand in the query's order. Setting the index in code does not emit activated,
    // so the list is opened explicitly below.
    DBLookupComboBox1->setCurrentIndex(qryEmpresa.IsEmpty() ? -1 : qryEmpresa.RecNo() - 1);
    AbreLista(codigo);
}

// Runs after the activated handler has moved qryEmpresa to the choice. When the drop-down closes
// without one, the row is unchanged and the same company is read again.
void TF_IntegracaoNeoGridUnilever::DBLookupComboBox1CloseUp(QObject* /*Sender*/) {
    const framework::WaitCursor wait;
    AbreLista(qryEmpresa.IsEmpty() ? 0 : qryEmpresa.FieldByName("CODIGO_EMPRESA").AsNumber());
}

// The parameter keeps its value, so the same company is read again. AbreEditor calls this as well
// and then looks for the row itself, since reopening does not keep the user's place.
void TF_IntegracaoNeoGridUnilever::btnLocalizaClick(QObject* /*Sender*/) {
    const framework::WaitCursor wait;
    MainTable.Close();
    MainTable.Open();
}

std::optional<double> TF_IntegracaoNeoGridUnilever::IntegracaoAtual() {
    if (!MainTable.Active() || MainTable.IsEmpty()) return std::nullopt;
    const data::Field& id = MainTable.FieldByName("ID_INTEGRACAO_NEOGRID");
    return id.IsNull() ? std::nullopt : std::optional<double>(id.AsNumber());
}

template <class Entrada>
void TF_IntegracaoNeoGridUnilever::AbreEditor(Entrada entrada) {
    // Noted before the editor opens, because a new row or the re-read moves the cursor.
    const std::optional<double> atual = IntegracaoAtual();
    // Without this, an edit that stores nothing would end on the row stored by an earlier one.
    gravada_.reset();
    std::exception_ptr failure;
    {
        // The inner block destroys the editor before the list is read again, since the editor
        // works on MainTable's current row.
        auto editor = framework::CreateForm<TF_IntegracaoNeoGridUnileverDetalhe>(*this);
        try {
            entrada(*editor);
        } catch (...) {
            // Held until the list is fresh and the cursor is placed, then thrown again, so a
            // failed edit leaves the console in order too.
            failure = std::current_exception();
        }
    }
    btnLocalizaClick(this);
    // The user's place: the integration just stored (a new one too), else the one opened.
    for (const std::optional<double>& id : {gravada_, atual})
        if (id && MainTable.Locate("ID_INTEGRACAO_NEOGRID", {data::Value::Number(*id)})) break;
    if (failure) std::rethrow_exception(failure);
}

void TF_IntegracaoNeoGridUnilever::btnNovoClick(QObject* /*Sender*/) {
    AbreEditor([this](TF_IntegracaoNeoGridUnileverDetalhe& editor) { editor.NovoRegistro(MainTable); });
}

void TF_IntegracaoNeoGridUnilever::btnAlteraClick(QObject* /*Sender*/) {
    if (MainTable.IsEmpty()) return;
    AbreEditor([this](TF_IntegracaoNeoGridUnileverDetalhe& editor) { editor.AlteraRegistro(MainTable); });
}

void TF_IntegracaoNeoGridUnilever::FormKeyPress(QObject* Sender, char16_t& Key) {
    if (Key == 13 && focusWidget() == cxGridDBTV) {
        // Clearing the key marks Enter as used up. Every other key, and Enter elsewhere, goes to
        // the base form.
        Key = 0;
        if (btnAltera->isEnabled() && btnAltera->isVisible()) btnAltera->Click();
        return;
    }
    framework::TCF_EntryGridXE::FormKeyPress(Sender, Key);
}

void TF_IntegracaoNeoGridUnilever::cxGridDBTVCellDblClick(QObject* /*Sender*/) {
    if (btnAltera->isEnabled()) btnAltera->Click();
}

void TF_IntegracaoNeoGridUnilever::MainTableAfterInsert(data::Query& DataSet) {
    // The key is drawn when the row is inserted, not when it is stored, so the editor can use it
    // at once. A cancelled insert leaves a gap in the sequence.
    DataSet.FieldByName("ID_INTEGRACAO_NEOGRID")
        .SetNumber(session::ProximoSequencial("korax_ven.sq_integracao_neogrid"));
    DataSet.FieldByName("ATIVO").SetNumber(1);
    // "N" is the layout that the editor's radio group shows as its first item.
    DataSet.FieldByName("LAYOUT_INTEGRACAO").SetText("N");
    // Departs from the ERP's design: the company the chooser shows, not the session's, so that the
    // new row is listed where the user made it (its products copy it).
    DataSet.FieldByName("CODIGO_EMPRESA").SetNumber(EmpresaEscolhida());
}

void TF_IntegracaoNeoGridUnilever::MainTableAfterPost(data::Query& DataSet) {
    framework::TCF_EntryGridXE::MainTableAfterPost(DataSet);
    // Set after the base handler, so a key is noted only when that handler did not throw.
    // AbreEditor uses it to place the cursor.
    gravada_ = DataSet.FieldByName("ID_INTEGRACAO_NEOGRID").AsNumber();
}

void TF_IntegracaoNeoGridUnilever::MainTableAfterOpen(data::Query& DataSet) {
    framework::TCF_EntryGridXE::MainTableAfterOpen(DataSet);
    SetFlagKey(DataSet, {"CODIGO_EMPRESA"});
    // These two are only for display and are not written to integracao_neogrid, so they take no
    // part in updates.
    SetFlagField(DataSet, {"razao_social_fornecedor", "descricao_layout"}, data::UpdateRoles::None());
}

}  // namespace console
