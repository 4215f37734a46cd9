// TF_IntegracaoNeoGridUnileverDetalhe: the layout, in one place: the header
// (the console's row), the side buttons, the three pages with their lists,
// the handlers bound to the controls, the tab order and the keys.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "CabecalhoIntegracao.h"
#include "ConsoleStatements.h"
#include "KeyBinding.h"
#include "U_Global_Library.h"
#include "U_IntegracaoNeoGridUnilever.h"
#include "U_IntegracaoNeoGridUnileverDetalhe.h"

namespace console {

namespace {

// The text is read as UTF-8, which keeps accented captions such as "Integração" whole. The buddy
// must already exist, so each caller builds its control first and labels it afterwards.
QLabel* Rotulo(const char* caption, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

// Builds the window from the top down, and the order of the calls matters: each step uses pointers
// that an earlier one has set. SetupHeader makes pnltopo, SetupButtons makes the buttons that the
// pages take in, PageControl1 must exist before NewPage adds a page to it, and BindHandlers uses
// controls from all of these.
void TF_IntegracaoNeoGridUnileverDetalhe::SetupLayout() {
    setObjectName(QStringLiteral("F_IntegracaoNeoGridUnileverDetalhe"));
    setWindowTitle(QStringLiteral("Console Integração NeoGrid - Mtrix - Detalhes"));
    // Departs from the ERP's design (a fixed window): it grows, and its pages with it, to show long values.
    setMinimumSize(770, 493);
    // QWIDGETSIZE_MAX is Qt's value for no upper limit, so this lifts any maximum set on the
    // window before.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(770, 493);

    auto* column = new QVBoxLayout(ClientArea);
    column->setContentsMargins(8, 4, 8, 8);
    SetupHeader();
    column->addWidget(pnltopo);
    // Must come before the three page methods: they hand the button pointers to NewPage by value,
    // so a button made later would not reach its page.
    SetupButtons();
    PageControl1 = new QTabWidget(ClientArea);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    SetupProdutos();
    SetupFiliais();
    SetupHistorico();
    // The stretch of 1 gives the pages all the extra height when the window grows, as the header
    // keeps its fixed height.
    column->addWidget(PageControl1, 1);
    BindHandlers();
}

// The header has no query of its own: its fields are all linked to the console's dsMainTable. What
// is typed here therefore goes into the row the console is on, and a change of that row shows here
// too. Only DBEditFornecedor gets its handler here; the two pickers are bound in BindHandlers.
void TF_IntegracaoNeoGridUnileverDetalhe::SetupHeader() {
    framework::DataSource& header = console_.dsMainTable;
    pnltopo = new QFrame(ClientArea);
    pnltopo->setObjectName(QStringLiteral("pnltopo"));
    pnltopo->setFixedHeight(152);
    auto* grid = new QGridLayout(pnltopo);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(4);

    DBEditFornecedor = new framework::DBEdit(pnltopo);
    DBEditFornecedor->setObjectName(QStringLiteral("DBEditFornecedor"));
    DBEditFornecedor->SetDataSource(&header);
    DBEditFornecedor->SetDataField("CODIGO_FORNECEDOR");
    DBEditFornecedor->setFixedWidth(90);
    // A code is digits only, as many as its column holds.
    DBEditFornecedor->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(kDigitosFornecedor)), DBEditFornecedor));
    // Set here and not in BindHandlers, because it answers leaving the field and not a click.
    DBEditFornecedor->OnExit = [this](QObject* Sender) { DBEditFornecedorWExit(Sender); };
    bFornecedor = new QToolButton(pnltopo);
    bFornecedor->setObjectName(QStringLiteral("bFornecedor"));
    bFornecedor->setText(QStringLiteral("..."));
    bFornecedor->setToolTip(QStringLiteral("Pesquisa Fornecedor (F3)"));
    // Reached with Tab, but a mouse click does not move the focus here, so pressing the picker
    // does not by itself leave the supplier field and run its exit handler.
    bFornecedor->setFocusPolicy(Qt::TabFocus);
    DBText1 = new framework::DBText(pnltopo);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->SetDataSource(&header);
    // Reads the supplier's name from the same row as the code beside it, so the name shown is
    // whatever that row holds in RAZAO_SOCIAL_FORNECEDOR.
    DBText1->SetDataField("RAZAO_SOCIAL_FORNECEDOR");
    DBText1->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    auto* fornecedor = new QHBoxLayout;
    fornecedor->addWidget(DBEditFornecedor);
    fornecedor->addWidget(bFornecedor);
    fornecedor->addWidget(DBText1, 1);
    grid->addWidget(Rotulo("Fornecedor Integração", DBEditFornecedor, pnltopo), 0, 0);
    grid->addLayout(fornecedor, 0, 1, 1, 2);

    DBEditCaminhoArquivo = new framework::DBEdit(pnltopo);
    DBEditCaminhoArquivo->setObjectName(QStringLiteral("DBEditCaminhoArquivo"));
    DBEditCaminhoArquivo->SetDataSource(&header);
    DBEditCaminhoArquivo->SetDataField("INTEGRACAO_NEOGRID_CAMINHO");
    DBEditCaminhoArquivo->setMaxLength(kLarguraCaminho);
    bCaminho = new QToolButton(pnltopo);
    bCaminho->setObjectName(QStringLiteral("bCaminho"));
    bCaminho->setText(QStringLiteral("..."));
    bCaminho->setToolTip(QStringLiteral("Escolhe a pasta dos arquivos (F3)"));
    bCaminho->setFocusPolicy(Qt::TabFocus);
    auto* caminho = new QHBoxLayout;
    caminho->addWidget(DBEditCaminhoArquivo, 1);
    caminho->addWidget(bCaminho);
    grid->addWidget(Rotulo("Caminho Arquivos", DBEditCaminhoArquivo, pnltopo), 1, 0);
    grid->addLayout(caminho, 1, 1, 1, 2);

    DBEditSiglaNomeArquivo = new framework::DBEdit(pnltopo);
    DBEditSiglaNomeArquivo->setObjectName(QStringLiteral("DBEditSiglaNomeArquivo"));
    DBEditSiglaNomeArquivo->SetDataSource(&header);
    DBEditSiglaNomeArquivo->SetDataField("SIGLA_NOME_ARQUIVO");
    DBEditSiglaNomeArquivo->setFixedWidth(160);
    DBEditSiglaNomeArquivo->setMaxLength(kLarguraSigla);
    grid->addWidget(Rotulo("Sigla Nome Arquivos", DBEditSiglaNomeArquivo, pnltopo), 2, 0);
    grid->addWidget(DBEditSiglaNomeArquivo, 2, 1, Qt::AlignLeft);

    DBCheckBox1 = new framework::DBCheckBox(QStringLiteral("Integração Ativa"), pnltopo);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    DBCheckBox1->SetDataSource(&header);
    DBCheckBox1->SetDataField("ATIVO");
    // Placed in the second column with nothing in the first, since the check box carries its own
    // caption.
    grid->addWidget(DBCheckBox1, 3, 1, Qt::AlignLeft);

    cxDBRadioGroupLayout = new framework::DBRadioGroup(QString(), pnltopo);
    cxDBRadioGroupLayout->setObjectName(QStringLiteral("cxDBRadioGroupLayout"));
    cxDBRadioGroupLayout->setFlat(true);
    cxDBRadioGroupLayout->setStyleSheet(QStringLiteral("QGroupBox { border: none; }"));
    // Captions and stored values pair up by position: "NeoGrid" goes with N and "Mtrix V.11" with
    // Mv11. The period dialog compares the stored LAYOUT_INTEGRACAO with "N" to decide whether its
    // summary box can be ticked, so a change to that value must be made there as well.
    cxDBRadioGroupLayout->SetItems({QStringLiteral("NeoGrid"), QStringLiteral("Mtrix V.11")}, {"N", "Mv11"});
    cxDBRadioGroupLayout->SetDataSource(&header);
    cxDBRadioGroupLayout->SetDataField("LAYOUT_INTEGRACAO");
    grid->addWidget(Rotulo("Layout", cxDBRadioGroupLayout, pnltopo), 4, 0);
    grid->addWidget(cxDBRadioGroupLayout, 4, 1, Qt::AlignLeft);
    // The third column takes the spare width. The supplier and folder rows span into it and grow
    // with the window, while the tag, the check box and the layout stay at the left.
    grid->setColumnStretch(2, 1);
}

// Makes the buttons with the editor as their parent for the time being. NewPage later puts them in
// a page's layout, which makes that page their parent, so they show and hide with it.
void TF_IntegracaoNeoGridUnileverDetalhe::SetupButtons() {
    const auto button = [this](const char* name, const char* caption, const char* hint) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setToolTip(QString::fromUtf8(hint));
        b->setFocusPolicy(Qt::TabFocus);  // reached by Tab; a click leaves the focus where it is
        b->setAutoDefault(false);         // Enter moves between fields: no button is the default
        return b;
    };
    B_Adiciona = button("B_Adiciona", "Adicionar", "Adiciona um produto à integração (Insert na lista)");
    B_Exclui = button("B_Exclui", "Excluir", "Exclui da integração o produto marcado (Delete na lista)");
    b_adicionaFilial = button("b_adicionaFilial", "Adicionar", "Adiciona uma filial à integração (Insert na lista)");
    b_ExcluiFilial = button("b_ExcluiFilial", "Excluir", "Exclui da integração a filial marcada (Delete na lista)");
    bAdicionaIntegracao = button("bAdicionaIntegracao", "Nova &Exportação", "Nova Exportação");

    // Departs from the ERP's design: shown when the settings switch it on (the design hides
    // it for good), since it is the only way to a manual run.
    bAdicionaIntegracao->setVisible(session::Global_Library &&
                                    session::Global_Library->ScreenOption(session::Settings::kShowNewExport));
}

// Prepares the product list but does not open it: the SQL, the update options and the events are
// in place before the first opening.
void TF_IntegracaoNeoGridUnileverDetalhe::SetupProdutos() {
    Q_Produtos.SetSQLText(ProdutosIntegracao());
    Q_Produtos.SetCachedUpdates(true);
    // Names the one table and key that changes are written to, because the query also brings
    // columns that are only for show.
    Q_Produtos.Options().updateTableName = "korax_ven.produto_neogrid";
    Q_Produtos.Options().keyFields = "ID_PRODUTO_NEOGRID";
    // Done in AfterOpen so that it is applied again at each opening of the list. The product's
    // code and description get no update role and so take no part in what is written;
    // INTEGRACAO_ATIVA is left as it is, since its flag has to be stored.
    Q_Produtos.AfterOpen = [](data::Query& q) {
        q.FieldByName("CODIGO_PRODUTO").SetRoles(data::UpdateRoles::None());
        q.FieldByName("DESCRICAO").SetRoles(data::UpdateRoles::None());
    };
    Q_Produtos.AfterInsert = [this](data::Query& q) { Q_ProdutosAfterInsert(q); };
    Q_Produtos.AfterPost = [this](data::Query& q) { Q_ProdutosAfterPost(q); };
    Q_Produtos.AfterDelete = [this](data::Query& q) { Q_ProdutosAfterDelete(q); };
    dsProdutos.SetDataSet(&Q_Produtos);

    // NewPage sets cxGridProdutos through its reference parameter, so the columns can be defined
    // only after this call.
    tbProdutos = NewPage(QStringLiteral("&Produtos Habilitados"), cxGridProdutos, dsProdutos, {B_Adiciona, B_Exclui});
    tbProdutos->setObjectName(QStringLiteral("tbProdutos"));
    // The click handler in BindHandlers finds the flag's cell by the field name INTEGRACAO_ATIVA
    // and not by its position: the columns may change places, but a new field name must be changed
    // there too.
    cxGridProdutos->SetColumns({{"CODIGO_PRODUTO", QStringLiteral("Produto"), 61},
                                {"DESCRICAO", QStringLiteral("Descrição"), 562},
                                {"INTEGRACAO_ATIVA", QStringLiteral("Ativo"), 71, true, "1"}});
}

// Follows the same steps as the product list. Here only RAZAO_SOCIAL is kept out of the updates;
// CODIGO_FORNECEDOR keeps its role, unlike the product's code in the other list.
void TF_IntegracaoNeoGridUnileverDetalhe::SetupFiliais() {
    Q_Filiais.SetSQLText(FiliaisIntegracao());
    Q_Filiais.SetCachedUpdates(true);
    Q_Filiais.Options().updateTableName = "korax_ven.integracao_neogrid_filiais";
    Q_Filiais.Options().keyFields = "ID_INTEGRACAO_NEOGRID_FILIAIS";
    Q_Filiais.AfterOpen = [](data::Query& q) { q.FieldByName("RAZAO_SOCIAL").SetRoles(data::UpdateRoles::None()); };
    Q_Filiais.AfterInsert = [this](data::Query& q) { Q_FiliaisAfterInsert(q); };
    Q_Filiais.AfterPost = [this](data::Query& q) { Q_FiliaisAfterPost(q); };
    Q_Filiais.AfterDelete = [this](data::Query& q) { Q_FiliaisAfterDelete(q); };
    DsFiliais.SetDataSet(&Q_Filiais);

    TabSheet1 = NewPage(QStringLiteral("&Filiais"), cxGridFiliais, DsFiliais, {b_adicionaFilial, b_ExcluiFilial});
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    cxGridFiliais->SetColumns({{"CODIGO_FORNECEDOR", QStringLiteral("Fornecedor"), 105},
                               {"RAZAO_SOCIAL", QStringLiteral("Razão Social"), 624}});
}

// The log gets no cached updates, update table, key or change events, as nothing is written
// through this list. Its page holds only the button for a new export.
void TF_IntegracaoNeoGridUnileverDetalhe::SetupHistorico() {
    q_historico.SetSQLText(HistoricoIntegracao());
    DsHistorico.SetDataSet(&q_historico);

    TabSheet2 = NewPage(QStringLiteral("&Histórico"), cxGridHistorico, DsHistorico, {bAdicionaIntegracao});
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    // The message beside the result and taking the room left, the folder last: at the editor's size
    // the message reads without scrolling sideways (a long one whole in its tip).
    cxGridHistorico->SetColumns({{"DATA_INTEGRACAO", QStringLiteral("Data"), 120},
                                 {"TIPO_INTEGRACAO", QStringLiteral("Tipo"), 75},
                                 {"DATA_INICIAL", QStringLiteral("Data Inicial"), 80},
                                 {"DATA_FINAL", QStringLiteral("Data Final"), 80},
                                 {"STATUS_INTEGRACAO", QStringLiteral("Resultado"), 63},
                                 {"MENSAGEM_INTEGRACAO", QStringLiteral("Mensagens"), 300},
                                 {"CAMINHO_ARQUIVOS", QStringLiteral("Arquivos"), 155}});
}

// Connects clicks, keys and form events to the methods. Clicks pass through framework::RunHandler
// because a method may stop by throwing, as Recusa does, and Qt does not support an exception
// leaving a slot. A new button should be bound with the same helper.
void TF_IntegracaoNeoGridUnileverDetalhe::BindHandlers() {
    const auto bind = [](QAbstractButton* b, const std::function<void()>& handler) {
        // The handler is copied into the connection, since the reference received ends with this
        // call. Naming the button as the context ends the connection when the button is destroyed.
        QObject::connect(b, &QAbstractButton::clicked, b, [handler] { framework::RunHandler(handler); });
    };
    bind(bFornecedor, [this] { bFornecedorClick(bFornecedor); });
    bind(bCaminho, [this] { bCaminhoClick(bCaminho); });
    bind(B_Adiciona, [this] { B_AdicionaClick(B_Adiciona); });
    bind(B_Exclui, [this] { B_ExcluiClick(B_Exclui); });
    bind(b_adicionaFilial, [this] { b_adicionaFilialClick(b_adicionaFilial); });
    bind(b_ExcluiFilial, [this] { b_ExcluiFilialClick(b_ExcluiFilial); });
    bind(bAdicionaIntegracao, [this] { bAdicionaIntegracaoClick(bAdicionaIntegracao); });
    connect(cxGridProdutos, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // Clicks in the other columns change no flag. The row passed on counts from 0, as Qt's
        // model index does.
        if (cxGridProdutos->ColumnFieldName(index.column()) == "INTEGRACAO_ATIVA")
            framework::RunHandler([&] { AlternaProdutoAtivo(index.row()); });
    });

    BindKeys();
    ActiveControl = DBEditFornecedor;

    // This class overrides FormShow, while FormCreate and FormClose are inherited, so the first
    // and last of these lines run the base form's methods.
    OnCreate = [this](QObject* Sender) { FormCreate(Sender); };
    OnShow = [this](QObject* Sender) { FormShow(Sender); };
    OnClose = [this](QObject* Sender, framework::TCloseAction& Action) { FormClose(Sender, Action); };
}

// Runs after the pages are built, because the tab order can link only controls that are already in
// the same window.
void TF_IntegracaoNeoGridUnileverDetalhe::BindKeys() {
    // Each button beside what it acts on: a picker after its field, a list's buttons after the list.
    QWidget* const order[] = {
        DBEditFornecedor,   bFornecedor,          DBEditCaminhoArquivo,   bCaminho,       DBEditSiglaNomeArquivo,
        DBCheckBox1,        cxDBRadioGroupLayout, PageControl1->tabBar(), cxGridProdutos, B_Adiciona,
        B_Exclui,           cxGridFiliais,        b_adicionaFilial,       b_ExcluiFilial, cxGridHistorico,
        bAdicionaIntegracao};
    // Links each control to the one before it, hence the start at 1: the 16 controls give 15
    // links, the first from DBEditFornecedor to bFornecedor. Tab passes over controls on pages not
    // showing, so with the branches open it goes from the tab bar straight to cxGridFiliais.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    // A picker's field opens its picker with F3, as the search dialog searches with F3 (F2 as well).
    for (const Qt::Key key : {Qt::Key_F3, Qt::Key_F2}) {
        framework::BindKey(DBEditFornecedor, key, [this] { bFornecedorClick(bFornecedor); });
        framework::BindKey(DBEditCaminhoArquivo, key, [this] { bCaminhoClick(bCaminho); });
    }
    // In a list, Insert adds and Delete removes, as its buttons do; Space switches a product's flag.
    framework::BindKey(cxGridProdutos, Qt::Key_Insert, [this] { B_AdicionaClick(B_Adiciona); });
    framework::BindKey(cxGridProdutos, Qt::Key_Delete, [this] { B_ExcluiClick(B_Exclui); });
    framework::BindKey(cxGridProdutos, Qt::Key_Space, [this] {
        // RecNo counts from 1 and AlternaProdutoAtivo expects a row counted from 0, as the mouse
        // click gives it: the first record, RecNo 1, becomes row 0. An empty list has no row to
        // switch, so the key then does nothing.
        if (!Q_Produtos.IsEmpty()) AlternaProdutoAtivo(Q_Produtos.RecNo() - 1);
    });
    framework::BindKey(cxGridFiliais, Qt::Key_Insert, [this] { b_adicionaFilialClick(b_adicionaFilial); });
    framework::BindKey(cxGridFiliais, Qt::Key_Delete, [this] { b_ExcluiFilialClick(b_ExcluiFilial); });
    framework::ClickAtOnce(bAdicionaIntegracao);
    // A page's Alt letter shows the page and takes the focus into its list.
    framework::AfterAltLetter(PageControl1->tabBar(), [this] {
        // Each page holds a single DBTableView, the one NewPage made, so the search by type finds
        // the right list without knowing which page is showing.
        if (auto* lista = PageControl1->currentWidget()->findChild<framework::DBTableView*>())
            lista->setFocus(Qt::ShortcutFocusReason);
    });
}

// Builds one page: the list on the left, its buttons in a column on the right. The new list is
// handed back through `grid` and the page is returned for the caller to name. Tabs stand in the
// order of the calls: products, branches, log.
QWidget* TF_IntegracaoNeoGridUnileverDetalhe::NewPage(const QString& caption, framework::DBTableView*& grid,
                                                      framework::DataSource& source,
                                                      const std::vector<QPushButton*>& buttons) {
    auto* page = new QWidget(PageControl1);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 4, 4, 4);
    grid = new framework::DBTableView(page);
    grid->SetDataSource(&source);
    // The list takes all the spare width, and the button column stays as wide as its buttons need.
    row->addWidget(grid, 1);
    auto* side = new QVBoxLayout;
    for (QPushButton* b : buttons) side->addWidget(b);
    // The stretch after the last button keeps the buttons together at the top, however tall the
    // page grows.
    side->addStretch(1);
    row->addLayout(side);
    PageControl1->addTab(page, caption);
    return page;
}

}  // namespace console
