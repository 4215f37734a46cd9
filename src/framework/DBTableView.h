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
    explicit DBTableView(QWidget* parent = nullptr);

    void SetDataSource(DataSource* source);
    DataSource* GetDataSource() const { return model_.Source(); }
    DataSetModel& Model() { return model_; }
    const DataSetModel& Model() const { return model_; }

    // The field shown in a column; empty when none.
    std::string ColumnFieldName(int column) const { return model_.FieldName(column); }
    void SetBoldTitles(bool bold);

    std::function<void(int column)> OnTitleClick;
    NotifyEvent OnDblClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void FollowCursor();
    void FitColumns();
    void MoveCursor(const QModelIndex& current);

    DataSetModel model_;
    bool following_ = false;
};

}  // namespace framework
