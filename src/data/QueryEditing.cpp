// Query: inserting, editing, posting, cancelling and deleting rows.
#include <algorithm>
#include <optional>

#include "DataError.h"
#include "Query.h"
#include "QueryRecord.h"

namespace data {

void Query::RebuildVisible() {
    visible_.clear();
    for (const auto& record : records_)
        if (record->status != Record::Status::Deleted) visible_.push_back(record.get());
    if (cursor_ >= static_cast<int>(visible_.size())) cursor_ = static_cast<int>(visible_.size()) - 1;
    if (cursor_ < 0 && !visible_.empty()) cursor_ = 0;
}

void Query::Insert() {
    RequireEditable("Insert");
    CheckBrowseMode();
    if (BeforeInsert) BeforeInsert(*this);
    auto record = std::make_unique<Record>();
    record->values.assign(fields_.size(), Value());
    Record* inserted = record.get();
    auto at = records_.end();
    if (cursor_ >= 0) {
        at = std::find_if(records_.begin(), records_.end(),
                          [&](const auto& r) { return r.get() == visible_[static_cast<std::size_t>(cursor_)]; });
    }
    records_.insert(at, std::move(record));
    RebuildVisible();
    cursor_ = static_cast<int>(std::find(visible_.begin(), visible_.end(), inserted) - visible_.begin());
    editing_ = inserted;
    editBuffer_ = inserted->values;
    state_ = DataSetState::Insert;
    bof_ = eof_ = false;
    Notify(DataSetChangeKind::RowsChanged);
    Notify(DataSetChangeKind::StateChanged);
    if (OnNewRecord) OnNewRecord(*this);
    if (AfterInsert) AfterInsert(*this);
}

void Query::Append() {
    RequireEditable("Append");
    CheckBrowseMode();
    cursor_ = -1;  // Insert places the row before the current one: none means at the end
    Insert();
}

void Query::Edit() {
    RequireEditable("Edit");
    if (Editing()) return;
    if (visible_.empty()) Fail("Edit: não há registro corrente");
    if (BeforeEdit) BeforeEdit(*this);
    editing_ = visible_[static_cast<std::size_t>(cursor_)];
    editBuffer_ = editing_->values;
    state_ = DataSetState::Edit;
    Notify(DataSetChangeKind::StateChanged);
    if (AfterEdit) AfterEdit(*this);
}

void Query::AddToLog(Record& record) {
    if (record.inLog) return;
    record.inLog = true;
    changeLog_.push_back(&record);
}

void Query::Post() {
    RequireEditing("Post");
    if (BeforePost) BeforePost(*this);
    if (options_.checkRequired) {
        for (const auto& field : fields_)
            if (field->Required() && editBuffer_[static_cast<std::size_t>(field->Index())].IsNull())
                Fail("Campo '" + field->Name() + "' precisa de um valor");
    }
    Record& record = *editing_;
    const bool inserting = state_ == DataSetState::Insert;
    if (inserting || editBuffer_ != record.values) {
        // Without the cache the row is written now; a refusal puts it back as it was.
        const std::optional<Record> before = cachedUpdates_ ? std::nullopt : std::optional<Record>(record);
        if (record.applied) {
            // Changed again after it was written: from now on an update of what was written.
            record.original = record.values;
            record.status = Record::Status::Modified;
            record.applied = record.appliedInTransaction = false;
        } else if (inserting) {
            record.status = Record::Status::Inserted;
        } else if (record.status == Record::Status::Unchanged) {
            record.original = record.values;
            record.status = Record::Status::Modified;
        }
        record.values = editBuffer_;
        if (cachedUpdates_) {
            AddToLog(record);
        } else {
            try {
                ApplyRecord(record);
                AcceptRecord(record);
            } catch (...) {
                record = *before;  // the row stays in edit, as it was
                throw;
            }
        }
    }
    editing_ = nullptr;
    editBuffer_.clear();
    state_ = DataSetState::Browse;
    Notify(DataSetChangeKind::StateChanged);
    if (AfterPost) AfterPost(*this);
}

void Query::Cancel() {
    RequireEditing("Cancel");
    const bool inserting = state_ == DataSetState::Insert;
    Record* dropped = editing_;
    editing_ = nullptr;
    editBuffer_.clear();
    state_ = DataSetState::Browse;
    if (inserting) {
        std::erase_if(records_, [&](const auto& r) { return r.get() == dropped; });
        RebuildVisible();
        eof_ = visible_.empty();
        Notify(DataSetChangeKind::RowsChanged);
    }
    Notify(DataSetChangeKind::StateChanged);
    if (AfterCancel) AfterCancel(*this);
}

void Query::CheckBrowseMode() {
    if (state_ == DataSetState::Insert) {
        const bool blank =
            std::all_of(editBuffer_.begin(), editBuffer_.end(), [](const Value& v) { return v.IsNull(); });
        blank ? Cancel() : Post();
    } else if (state_ == DataSetState::Edit) {
        editBuffer_ != editing_->values ? Post() : Cancel();
    }
}

void Query::Delete() {
    RequireEditable("Delete");
    if (state_ == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (state_ == DataSetState::Edit) Cancel();
    if (visible_.empty()) Fail("Delete: não há registro corrente");
    if (BeforeDelete) BeforeDelete(*this);
    Record& record = *visible_[static_cast<std::size_t>(cursor_)];
    if (record.status == Record::Status::Inserted && !record.applied) {
        std::erase(changeLog_, &record);
        std::erase_if(records_, [&](const auto& r) { return r.get() == &record; });
    } else {
        const std::optional<Record> before = cachedUpdates_ ? std::nullopt : std::optional<Record>(record);
        if (record.original.empty()) record.original = record.values;
        record.status = Record::Status::Deleted;
        record.applied = record.appliedInTransaction = false;
        if (cachedUpdates_) {
            AddToLog(record);
        } else {
            try {
                ApplyRecord(record);
            } catch (...) {
                record = *before;
                throw;
            }
            std::erase_if(records_, [&](const auto& r) { return r.get() == &record; });
        }
    }
    RebuildVisible();
    eof_ = visible_.empty();
    Notify(DataSetChangeKind::RowsChanged);
    if (AfterDelete) AfterDelete(*this);
    if (!visible_.empty()) Scrolled();
}

}  // namespace data
