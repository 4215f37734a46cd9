#pragma once

#include <functional>

#include "DataSetModel.h"
#include "Handlers.h"

#include <QTableView>

namespace framework {

// A table view over a data source through a read-only DataSetModel. Its
// current row follows the data set's cursor and moves it; clicks on a column
// title and double clicks go to handlers. This is the grid that keeps the
// Enter key for itself (the plain data grid is DBGrid).
class DBTableView : public QTableView {
    Q_OBJECT
public:
    // A column a screen declares: its field, title and width in pixels; a
    // check-box column shows ticked when the field holds `checkedValue`.
    struct GridColumn {
        std::string field;
        QString title;
        int width = 64;
        bool checkBox = false;
        std::string checkedValue = "1";
    };

    explicit DBTableView(QWidget* parent = nullptr);

    void SetDataSource(DataSource* source);
    DataSource* GetDataSource() const { return model_.Source(); }
    DataSetModel& Model() { return model_; }
    const DataSetModel& Model() const { return model_; }

    // The field shown in a column; empty when none.
    std::string ColumnFieldName(int column) const { return model_.FieldName(column); }
    void SetBoldTitles(bool bold);
    // Shows exactly these columns. Their widths are shares of the grid's
    // width: the columns always fill it, in these proportions.
    void SetColumns(const std::vector<GridColumn>& columns);

    std::function<void(int column)> OnTitleClick;
    NotifyEvent OnDblClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FollowCursor();
    void FitColumns();
    // The width that shows a column's whole title.
    int sizeHintForTitle(int column) const;
    void MoveCursor(const QModelIndex& current);

    DataSetModel model_;
    std::vector<int> widths_;  // declared shares; empty: fitted to the contents
    bool following_ = false;
};

}  // namespace framework
