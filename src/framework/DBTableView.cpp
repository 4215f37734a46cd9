#include "DBTableView.h"

#include <QHeaderView>
#include <QStyle>
#include <algorithm>
#include <numeric>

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
    widths_.clear();
    for (const GridColumn& column : columns) {
        fields.push_back(column.field);
        widths_.push_back(std::max(column.width, 1));
        model_.SetTitle(column.field, column.title);
        if (column.checkBox) model_.SetCheckBoxField(column.field, column.checkedValue);
    }
    model_.SetColumns(std::move(fields));
    FitColumns();
}

int DBTableView::sizeHintForTitle(int column) const {
    const QString title = model_.headerData(column, Qt::Horizontal).toString();
    return horizontalHeader()->fontMetrics().horizontalAdvance(title) + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin) + 4;
}

void DBTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    if (!widths_.empty()) FitColumns();
}

void DBTableView::FitColumns() {
    if (!widths_.empty()) {
        const int total = std::accumulate(widths_.begin(), widths_.end(), 0);
        const int available = std::max(viewport()->width(), total / 4);
        std::vector<int> widths(widths_.size());
        int used = 0;
        for (std::size_t i = 0; i < widths_.size(); ++i) {
            // Never narrower than its title; the widest column gives way.
            const int title = sizeHintForTitle(static_cast<int>(i));
            widths[i] = std::max(widths_[i] * available / total, title);
            used += widths[i];
        }
        const auto widest = std::max_element(widths.begin(), widths.end());
        *widest = std::max(*widest + available - used, 16);
        for (std::size_t i = 0; i < widths.size(); ++i) setColumnWidth(static_cast<int>(i), widths[i]);
        return;
    }
    // Titles and values readable at first; the user may widen them after.
    constexpr int kWidest = 260;
    resizeColumnsToContents();
    for (int column = 0; column < model_.columnCount(); ++column)
        if (columnWidth(column) > kWidest) setColumnWidth(column, kWidest);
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
