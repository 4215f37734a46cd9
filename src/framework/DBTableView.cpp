#include "DBTableView.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

namespace framework {

DBTableView::DBTableView(QWidget* parent) : QTableView(parent) {
    setModel(&model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);  // Tab leaves the grid for the next control; arrows move in it
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (OnTitleClick) RunHandler([&] { OnTitleClick(column); });
    });
    // A column the user widens takes its room from the filling column while that has room to spare.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (!fitting_ && column != fill_) FillWidth();
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { MoveCursor(current); });
    // After the model has told the view, so the rows are there to select.
    connect(&model_, &QAbstractItemModel::modelReset, this, &DBTableView::FollowCursor);
}

void DBTableView::SetDataSource(DataSource* source) {
    if (GetDataSource()) disconnect(GetDataSource(), nullptr, this, nullptr);
    model_.SetDataSource(source);
    if (source)
        connect(source, &DataSource::DataChanged, this, [this](const data::DataSetChange& change) {
            if (change.kind == data::DataSetChangeKind::Scrolled) FollowCursor();
            if (change.kind == data::DataSetChangeKind::Opened) FitColumns();
        });
}

void DBTableView::SetColumns(const std::vector<GridColumn>& columns) {
    std::vector<std::string> fields;
    declaredFill_ = -1;
    int widest = 0;
    for (const GridColumn& column : columns) {
        if (column.width > widest) {
            widest = column.width;
            declaredFill_ = static_cast<int>(fields.size());
        }
        fields.push_back(column.field);
        model_.SetTitle(column.field, column.title);
        if (column.checkBox) model_.SetCheckBoxField(column.field, column.checkedValue);
    }
    model_.SetColumns(std::move(fields));
    FitColumns();
}

void DBTableView::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    if (fitPending_) FitColumns();
}

bool DBTableView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString value = CutValue(index);
        if (value.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), value, viewport(), visualRect(index));
        return true;
    }
    const bool handled = QTableView::viewportEvent(event);
    if (event->type() == QEvent::Resize) fitPending_ ? FitColumns() : FillWidth();
    return handled;
}

QString DBTableView::CutValue(const QModelIndex& index) const {
    const QString value = index.data(Qt::ToolTipRole).toString();
    if (value.isEmpty()) return {};
    const QRect shown = visualRect(index).intersected(viewport()->rect());
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    const bool oneLine = !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r'));
    const bool whole = oneLine && fontMetrics().horizontalAdvance(value) + margin <= shown.width();
    return whole ? QString() : value;
}

void DBTableView::FitColumns() {
    // Hidden, the grid has no width of its own yet.
    if (!isVisible()) {
        fitPending_ = true;
        return;
    }
    fitPending_ = false;
    fitting_ = true;
    resizeColumnsToContents();
    const int columns = model_.columnCount();
    // No column wider than the grid: a longer value reads whole in its tip.
    const int widest = std::max(viewport()->width(), 120);
    fill_ = declaredFill_ < columns ? declaredFill_ : -1;
    int widestValues = -1;
    for (int column = 0; column < columns; ++column) {
        if (isColumnHidden(column)) continue;
        if (columnWidth(column) > widest) setColumnWidth(column, widest);
        // Undeclared, the column with the longest values (the names, not a long title) takes the room.
        if (declaredFill_ < 0) {
            if (const int values = sizeHintForColumn(column); values > widestValues) {
                widestValues = values;
                fill_ = column;
            }
        }
    }
    if (fill_ >= 0) {
        // A filling column too long for the room the others leave takes that room, when they leave a
        // fair share: its longest values read whole in their tips, with no sideways scrolling for them.
        int others = 0;
        for (int column = 0; column < columns; ++column)
            if (column != fill_ && !isColumnHidden(column)) others += columnWidth(column);
        const int room = std::max(viewport()->width() - others, horizontalHeader()->sectionSizeHint(fill_));
        if (room >= viewport()->width() / 3 && columnWidth(fill_) > room) setColumnWidth(fill_, room);
    }
    fillContent_ = fill_ >= 0 ? columnWidth(fill_) : 0;
    fitting_ = false;
    FillWidth();
}

void DBTableView::FillWidth() {
    if (fill_ < 0 || fill_ >= model_.columnCount() || isColumnHidden(fill_)) return;
    int used = 0;
    for (int column = 0; column < model_.columnCount(); ++column)
        if (!isColumnHidden(column)) used += columnWidth(column);
    const int width = std::max(columnWidth(fill_) + viewport()->width() - used, fillContent_);
    if (width != columnWidth(fill_)) setColumnWidth(fill_, width);
}

void DBTableView::SetBoldTitles(bool bold) {
    QFont font = horizontalHeader()->font();
    font.setBold(bold);
    horizontalHeader()->setFont(font);
}

void DBTableView::FollowCursor() {
    data::Query* dataSet = model_.DataSet();
    const int row = dataSet && dataSet->Active() ? dataSet->RecNo() - 1 : -1;
    if (row < 0 || row >= model_.rowCount()) return;
    following_ = true;
    const int column = std::max(currentIndex().column(), 0);
    setCurrentIndex(model_.index(row, std::min(column, model_.columnCount() - 1)));
    following_ = false;
}

void DBTableView::MoveCursor(const QModelIndex& current) {
    if (following_ || !current.isValid()) return;
    data::Query* dataSet = model_.DataSet();
    if (!dataSet || !dataSet->Active() || dataSet->RecNo() == current.row() + 1) return;
    // Leaving a changed row posts it; a refusal keeps the cursor where it was.
    if (!RunHandler([&] { dataSet->SetRecNo(current.row() + 1); })) FollowCursor();
}

void DBTableView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (OnDblClick) RunHandler([this] { OnDblClick(this); });
}

}  // namespace framework
