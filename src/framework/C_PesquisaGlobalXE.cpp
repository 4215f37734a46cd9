/*
 * Runs a modal pick from a caller's SELECT: Open wraps the statement, opens it, prepares the
 * controls for the chosen style, runs exec and reads the result from the current row. The SQL
 * lines held by the query are the shared state: B_LocalizaClick replaces the part between the two
 * markers, DBGrid1TitleClick the part from the second one on, and both reopen the query. Rows
 * reach the grid through DataSource1, and cdsMainAfterOpen sets the column visibility at each
 * opening. A changed search control closes the query through SearchChanged, while eventFilter
 * decides what Enter does in each control.
 */
#include "C_PesquisaGlobalXE.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "AltLetters.h"
#include "DataError.h"
#include "QtPortuguese.h"
#include "SharedConnection.h"
#include "SqlMarkers.h"
#include "TextUtil.h"

namespace framework {

TF_PesquisaGlobalXE* F_PesquisaGlobalXE = nullptr;

namespace {

// Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, so both must be
// tested.
bool IsEnter(const QKeyEvent& key) { return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter; }

// Blanks and control characters around the text go.
std::string TrimmedValue(const std::string& text) {
    // The cast to unsigned char matters where char is signed: the UTF-8 bytes of an accented
    // letter would be negative there and be cut off as blanks. Text made only of blanks gives an
    // empty string, since the second loop stops at begin.
    std::size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
    return text.substr(begin, end - begin);
}

}  // namespace

TF_PesquisaGlobalXE::TF_PesquisaGlobalXE(QWidget* parent) : QDialog(parent), query(DBXConnection(), "query") {
    UseQtPortuguese();
    SetupLayout();
    // The menus come after the layout because they attach to DBGrid1 and Word_Search, which
    // SetupLayout creates.
    SetupMenus();
    IgnoreUnboundAltLetters(this);
}

void TF_PesquisaGlobalXE::SetupLayout() {
    setObjectName(QStringLiteral("F_PesquisaGlobalXE"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(506, 360);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(4, 4, 4, 4);
    form->setSpacing(4);
    SetupToolBar(*form);
    SetupSearchPanel(*form);
    // The grid comes after the search panel, since SetupGrid puts Word_Search before DBGrid1 in
    // the tab order and needs both.
    SetupGrid(*form);
}

void TF_PesquisaGlobalXE::SetupToolBar(QVBoxLayout& form) {
    ToolBar1 = new ToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    B_OK = new SpeedButton(QStringLiteral("&OK"), QStringLiteral("Escolhe a linha marcada na lista"), ToolBar1);
    B_OK->setObjectName(QStringLiteral("B_OK"));
    B_Cancela = new SpeedButton(QStringLiteral("&Cancela"), QStringLiteral("Fecha sem escolher"), ToolBar1);
    B_Cancela->setObjectName(QStringLiteral("B_Cancela"));
    B_Localiza =
        new SpeedButton(QStringLiteral("&Localizar"), QStringLiteral("Pesquisa o texto digitado (Enter)"), ToolBar1);
    B_Localiza->setObjectName(QStringLiteral("B_Localiza"));
    // Matches the empty search text at the start; from then on Word_SearchChange keeps the button
    // in step with the text.
    B_Localiza->setEnabled(false);
    for (SpeedButton* b : {B_OK, B_Cancela, B_Localiza}) {
        ToolBar1->AddControl(b);
        b->installEventFilter(this);  // Enter presses a focused button
    }
    form.addWidget(ToolBar1);
    B_OK->OnClick = [this](QObject*) { accept(); };
    B_Cancela->OnClick = [this](QObject*) { reject(); };
    B_Localiza->OnClick = [this](QObject* Sender) { B_LocalizaClick(Sender); };
}

void TF_PesquisaGlobalXE::SetupSearchPanel(QVBoxLayout& form) {
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* panel = new QGridLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // Order and spelling are both relied on: DefaultOperator counts from 1 in this list, so 3 is
    // "Contendo" and 9 is "<>", and Predicado compares these same texts.
    for (const char* op : {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"})
        ComboBox2->addItem(QString::fromUtf8(op));
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    panel->addWidget(ComboBox1, 0, 0);
    panel->addWidget(ComboBox2, 0, 1);
    panel->addWidget(Word_Search, 0, 2);
    panel->setColumnStretch(0, 2);
    panel->setColumnStretch(1, 1);
    panel->setColumnStretch(2, 3);
    auto* cases = new QHBoxLayout;
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    RadioMaiuscula->setChecked(true);
    for (QRadioButton* radio : {RadioMaiuscula, RadioMinuscula, RadioIdentico}) cases->addWidget(radio);
    cases->addStretch();
    panel->addLayout(cases, 1, 0, 1, 3);
    form.addWidget(Panel1);
    // textChanged also fires when the code changes the text, as Open does when it clears it;
    // configuring_ keeps SearchChanged quiet then.
    connect(Word_Search, &QLineEdit::textChanged, this, [this] {
        Word_SearchChange(Word_Search);
        SearchChanged();
    });
    Word_Search->installEventFilter(this);
    for (QComboBox* list : {ComboBox1, ComboBox2}) {
        connect(list, &QComboBox::currentIndexChanged, this, [this] { SearchChanged(); });
        list->installEventFilter(this);
    }
    for (QRadioButton* radio : {RadioMaiuscula, RadioMinuscula, RadioIdentico}) {
        // Moving from one letter case to another emits toggled twice, for the button going off and
        // the one going on. The first call closes the query and the second finds it inactive and
        // returns.
        connect(radio, &QRadioButton::toggled, this, [this] { SearchChanged(); });
        radio->installEventFilter(this);
    }
}

void TF_PesquisaGlobalXE::SetupGrid(QVBoxLayout& form) {
    DBGrid1 = new DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(&DataSource1);
    DBGrid1->SetReadOnly(true);
    DBGrid1->SetBoldTitles(true);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    form.addWidget(DBGrid1, 1);
    LabelResultado = new QLabel(this);
    LabelResultado->setObjectName(QStringLiteral("LabelResultado"));
    form.addWidget(LabelResultado);
    DBGrid1->OnColumnTitleClick = [this](TColumn Column) { DBGrid1TitleClick(Column); };
    DBGrid1->OnDblClick = [this](QObject* Sender) { DBGrid1DblClick(Sender); };

    DataSource1.setObjectName(QStringLiteral("DataSource1"));
    DataSource1.SetDataSet(&query);
    // Runs after searches and re-sorts too, not just after the first opening, so the hidden
    // columns stay hidden when the query is reopened.
    query.AfterOpen = [this](data::Query& DataSet) { cdsMainAfterOpen(DataSet); };
    setTabOrder(Word_Search, DBGrid1);
}

void TF_PesquisaGlobalXE::SetupMenus() {
    const auto item = [this](QMenu* menu, const char* name, const char* caption, const QList<QKeySequence>& keys) {
        MenuItem* i = MenuItem::Add(menu, this, name, caption);
        i->setShortcuts(keys);
        return i;
    };
    const QList<QKeySequence> enter{QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)};
    // The menu of the form and of the grid; its shortcuts serve the whole form.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = item(PopupMenu1, "Pesquisar1", "&Localizar", {QKeySequence(Qt::Key_F3)});
    N1 = item(PopupMenu1, "N1", "-", {});
    OK1 = item(PopupMenu1, "OK1", "OK", enter);
    // Enter accepts in the grid only: elsewhere it chooses in a list or searches.
    OK1->setShortcutContext(Qt::WidgetShortcut);
    // A shortcut with widget context works only through a focused widget that owns the action, so
    // the grid must be given OK1 itself.
    DBGrid1->addAction(OK1);
    Cancela1 = item(PopupMenu1, "Cancela1", "Cancela", {QKeySequence(Qt::Key_Escape)});
    Pesquisar1->OnClick = [this](QObject* Sender) { B_LocalizaClick(Sender); };
    OK1->OnClick = [this](QObject*) { accept(); };
    Cancela1->OnClick = [this](QObject*) { reject(); };
    // The popup is closed most of the time; adding its actions to the form is what lets F3 and
    // Escape work without opening it.
    addActions(PopupMenu1->actions());
    for (QWidget* owner : {static_cast<QWidget*>(this), static_cast<QWidget*>(DBGrid1)}) {
        owner->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(owner, &QWidget::customContextMenuRequested, this,
                [this, owner](const QPoint& at) { PopupMenu1->popup(owner->mapToGlobal(at)); });
    }

    // The menu of the search text. Its Enter is taken by the search text
    // itself (see eventFilter), so that the form's Enter does not accept.
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = item(PopupMenu2, "Localizar1", "Localizar", enter);
    // Does the same as Word_SearchKeyDown. When the search throws, setFocus is not reached and the
    // focus does not move to the grid.
    Localizar1->OnClick = [this](QObject* Sender) {
        B_LocalizaClick(Sender);
        DBGrid1->setFocus();
    };
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(Word_Search->mapToGlobal(at)); });
}

data::Value TF_PesquisaGlobalXE::Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                      pgStyle Style, const std::string& OrderField,
                                      const std::vector<std::string>& HiddenFields) {
    // While this is set, SearchChanged ignores the controls. Without it, refilling ComboBox1 below
    // would close the query that has just been opened.
    configuring_ = true;
    // Clears the flag on every way out, including an exception from query.Open or the column
    // check; otherwise later edits of the search would leave outdated rows in the grid.
    struct Configured {
        bool& flag;
        ~Configured() { flag = false; }
    } configured{configuring_};
    query.Close();
    hidden_.clear();
    // Must be filled before query.Open, because cdsMainAfterOpen reads it during the opening.
    // Upper case here matches the conversion in IsHidden.
    for (const std::string& name : HiddenFields) hidden_.push_back(data::UpperAscii(name));
    Word_Search->clear();
    LabelResultado->clear();
    // As an inline view, the caller's statement can hold its own WHERE, GROUP BY or ORDER BY, and
    // the lines added after it act on its result columns. Both markers are written even when
    // nothing follows them, as B_LocalizaClick needs both, in this order.
    std::vector<std::string> lines{"SELECT * FROM (", SQL, ")", kWhereMarker, kOrderByMarker};
    const std::string order(data::Trim(OrderField));
    if (!order.empty()) lines.push_back(OrderByLine(order));
    query.SetSQL(std::move(lines));
    query.Open();
    // The number of columns is known only once the query is open. With three columns, 1 to 3 pass,
    // while 0 or 4 closes the query and raises before the dialog is shown.
    if (ResultField < 1 || ResultField > query.FieldCount()) {
        query.Close();
        throw data::DataError("Pesquisa: o resultado não tem a coluna " + std::to_string(ResultField));
    }

    const bool words = Style == pgWordSearch;
    B_Localiza->setVisible(words);
    Panel1->setVisible(words);
    // The F3 shortcut works without the panel, so it has to be switched off as well: in the
    // pgSingle style ComboBox1 is not filled for this statement.
    Pesquisar1->setEnabled(words);
    if (words) {
        ComboBox1->clear();
        for (int i = 0; i < query.FieldCount(); ++i) ComboBox1->addItem(QString::fromStdString(query.Fields(i).Name()));
        // The default is chosen while the hidden columns are still listed, because DefaultField
        // counts them too. With ID (hidden), CODE and NAME, a DefaultField of 3 selects index 2;
        // removing ID then moves NAME to index 1 and it stays selected.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        // Goes from last to first, so that removing an item does not shift those still to be
        // checked.
        for (int i = ComboBox1->count(); i-- > 0;)
            if (IsHidden(ComboBox1->itemText(i).toStdString())) ComboBox1->removeItem(i);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }
    // Set before exec, since FormShow reads it while the dialog is being shown to choose the first
    // focus.
    mode_ = Style;
    // Has to be off before exec: from here on, a change in the search controls comes from the user
    // and must drop the rows.
    configuring_ = false;

    const int result = exec();
    data::Value value;
    // Accepting does not guarantee a row: SearchChanged may have closed the query, or the search
    // may have found nothing. The result is then the same null as after a cancel.
    if (result == QDialog::Accepted && query.Active() && !query.IsEmpty())
        value = query.Fields(ResultField - 1).GetValue();
    query.Close();
    return value;
}

// Wildcards go into the bound value, not into the SQL text. For " ana ", "Contendo" gives "LIKE
// :valor_pesquisa" with "%ana%", and ">=" gives ">= :valor_pesquisa" with "ana". An empty text
// still yields a pattern, "%" for "Iniciado". An operator outside the list raises DataError.
TF_PesquisaGlobalXE::TPredicado TF_PesquisaGlobalXE::Predicado(const std::string& operador,
                                                               const std::string& valor) const {
    const std::string value = TrimmedValue(valor);
    const std::string param = std::string(":") + kValorParam;
    if (operador == "Iniciado") return {"LIKE " + param, value + "%"};
    if (operador == "Finalizado") return {"LIKE " + param, "%" + value};
    if (operador == "Contendo") return {"LIKE " + param, "%" + value + "%"};
    for (const char* comparison : {"=", "<", "<=", ">", ">=", "<>"})
        if (operador == comparison) return {operador + " " + param, value};
    throw data::DataError("Pesquisa: operador desconhecido: " + operador);
}

void TF_PesquisaGlobalXE::B_LocalizaClick(QObject* /*Sender*/) {
    const WaitCursor wait;
    std::vector<std::string> lines = query.SQL();
    const auto where = LastLineWith(lines, kWhereMarker);
    const auto order = LastLineWith(lines, kOrderByMarker);
    // Checked before the erase below, which needs both positions and a range that does not run
    // backwards.
    if (!where || !order || *where > *order) throw data::DataError("Pesquisa: comando de trabalho sem as marcas");
    // Out go the marker and the previous WHERE line, if any.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*where),
                lines.begin() + static_cast<std::ptrdiff_t>(*order));

    const std::string field = data::Quoted(ComboBox1->currentText().toStdString(), '"');
    std::string column = field;
    QString text = Word_Search->text();
    // Column and text are converted alike, so the comparison ignores letter case; with
    // RadioIdentico neither is touched. For column NOME, "Iniciado" and the text "Ana", the
    // upper-case choice gives WHERE Upper("NOME") LIKE :valor_pesquisa with the value "ANA%".
    if (RadioMaiuscula->isChecked()) {
        column = "Upper(" + field + ")";
        text = text.toUpper();
    } else if (RadioMinuscula->isChecked()) {
        column = "Lower(" + field + ")";
        text = text.toLower();
    }
    const TPredicado predicado = Predicado(ComboBox2->currentText().toStdString(), text.toStdString());
    // Computed afresh because the erase invalidated earlier iterators. The index still holds and
    // now points at the order marker, so the new pair goes in just before it and any ORDER BY line
    // is kept.
    const auto at = lines.begin() + static_cast<std::ptrdiff_t>(*where);
    lines.insert(at, {kWhereMarker, "WHERE " + column + " " + predicado.Comparacao});
    query.SetSQL(std::move(lines));
    // Bound after SetSQL, as it is the new text that brings in the parameter; on a first search
    // the previous statement did not have it.
    query.ParamByName(kValorParam).SetText(predicado.Valor);
    query.Open();

    // The rows found are shown, even one alone: the user sees what Enter takes before taking it, since
    // a pick is stored at once and a search meant to narrow the list may find another row than meant.
    const int rows = query.RecordCount();
    LabelResultado->setText(rows == 0   ? QStringLiteral("Nenhum registro encontrado")
                            : rows == 1 ? QStringLiteral("1 registro encontrado: tecle Enter para escolhê-lo")
                                        : QString());
    if (rows > 0) query.First();
}

void TF_PesquisaGlobalXE::SearchChanged() {
    // An inactive query has no rows to drop, so further typing leaves the label as it is.
    if (configuring_ || !query.Active()) return;
    query.Close();
    LabelResultado->setText(QStringLiteral("Tecle Enter para pesquisar"));
}

bool TF_PesquisaGlobalXE::IsHidden(const std::string& fieldName) const {
    const std::string name = data::UpperAscii(fieldName);
    // ROWID is hidden whatever the caller passes. Both sides are in upper case, so a HiddenFields
    // entry "Id" also matches a column "ID".
    return name == "ROWID" || std::find(hidden_.begin(), hidden_.end(), name) != hidden_.end();
}

void TF_PesquisaGlobalXE::Word_SearchChange(QObject* /*Sender*/) {
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobalXE::Word_SearchKeyDown(QObject* Sender, int& Key) {
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
    // Marks the key as used up before the search runs, so this holds even if the search throws.
    Key = 0;
    B_LocalizaClick(Sender);
    DBGrid1->setFocus();
}

void TF_PesquisaGlobalXE::DBGrid1TitleClick(TColumn Column) {
    const WaitCursor wait;
    std::vector<std::string> lines = query.SQL();
    // Cuts from the marker to the end, which takes the previous ORDER BY with it, so sorts replace
    // one another instead of piling up. The WHERE line stands before the marker and survives.
    if (const auto order = LastLineWith(lines, kOrderByMarker))
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*order), lines.end());
    lines.push_back(kOrderByMarker);
    lines.push_back(OrderByLine(Column.FieldName()));
    query.SetSQL(std::move(lines));  // the search's value stays bound
    query.Open();
}

void TF_PesquisaGlobalXE::DBGrid1DblClick(QObject* /*Sender*/) { accept(); }

void TF_PesquisaGlobalXE::cdsMainAfterOpen(data::Query& DataSet) {
    // Also shows columns again: the grid is reused between calls, and a position hidden for one
    // SELECT may hold a visible column in the next.
    for (int i = 0; i < DataSet.FieldCount(); ++i) DBGrid1->setColumnHidden(i, IsHidden(DataSet.Fields(i).Name()));
}

void TF_PesquisaGlobalXE::FormShow(QObject* /*Sender*/) {
    if (mode_ == pgWordSearch) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobalXE::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ToolBar1->PutLastInTabOrder();
    // RunHandler keeps an exception from FormShow from escaping into Qt's event delivery.
    RunHandler([this] { FormShow(this); });
}

bool TF_PesquisaGlobalXE::eventFilter(QObject* watched, QEvent* event) {
    const bool keyEvent = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    if (watched == Word_Search && keyEvent && IsEnter(*static_cast<QKeyEvent*>(event))) {
        // The search text claims its Enter before the form's shortcut sees it.
        if (event->type() == QEvent::ShortcutOverride) {
            // Accepting the ShortcutOverride makes Qt send the same key again as a plain KeyPress
            // instead of firing a shortcut; the search itself runs on that second event.
            event->accept();
            return true;
        }
        int code = static_cast<QKeyEvent*>(event)->key();
        RunHandler([&] { Word_SearchKeyDown(Word_Search, code); });
        return true;
    }
    // Of the widgets this filter is installed on, only the three speed buttons have ToolBar1 as
    // parent, which is what makes the cast below valid.
    if (event->type() == QEvent::KeyPress && IsEnter(*static_cast<QKeyEvent*>(event)) &&
        watched->parent() == ToolBar1) {
        static_cast<SpeedButton*>(watched)->click();
        return true;
    }
    // Enter on a list or a letter case goes on to the next control, as in the
    // module's forms; in an open list it only chooses (the list's own popup takes it).
    if (watched != Word_Search && event->type() == QEvent::KeyPress && IsEnter(*static_cast<QKeyEvent*>(event))) {
        focusNextChild();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace framework
