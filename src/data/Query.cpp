/*
 * Runs one SQL statement and presents its rows as a data set with a current position, fields and
 * change notifications. Setting the text closes the set and rebuilds the parameters, which must
 * have values before Open or ExecSQL prepares and binds a fresh statement. Open then either loads
 * every row into records_, with visible_ pointing at the rows shown, or in unidirectional mode
 * keeps the statement and holds one row in currentRow_. Navigation moves cursor_, zero-based with
 * -1 for no row, and bof_ and eof_ with it. Errors from the engine leave through FailOnStatement,
 * which adds the query's name and the statement.
 */
#include "Query.h"

#include <algorithm>
#include <optional>

#include "DataError.h"
#include "QueryRecord.h"
#include "SqlLexer.h"
#include "TextUtil.h"
#include "UpdateStatement.h"

namespace data {

namespace {

// A single null that outlives the calls, so functions returning a reference can hand it out.
const Value kNull;

// Splits at ';', trims each name and drops empty ones: "ID; NAME;" gives "ID" and "NAME", and an
// empty string gives no names.
std::vector<std::string> SplitNames(const std::string& names) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= names.size()) {
        const auto end = std::min(names.find(';', start), names.size());
        const auto name = Trim(std::string_view(names).substr(start, end - start));
        if (!name.empty()) out.emplace_back(name);
        start = end + 1;
    }
    return out;
}

// Stands in for a column type the engine does not know. A NULL says nothing about its column, so
// it counts as Text.
FieldType TypeOfValue(const Value& value) {
    switch (value.Kind()) {
        case ValueKind::Integer: return FieldType::Integer;
        case ValueKind::Number: return FieldType::Number;
        case ValueKind::DateTime: return FieldType::DateTime;
        case ValueKind::Blob: return FieldType::Blob;
        case ValueKind::Null:
        case ValueKind::Text: return FieldType::Text;
    }
    return FieldType::Text;
}

// NULL matches NULL and nothing else. Numbers and dates compare by value, where the options have
// no effect; the remaining types compare as text, so with partialKey "SIL" matches "SILVA".
bool LocateMatches(const Value& have, const Value& wanted, FieldType type, LocateOptions options) {
    if (wanted.IsNull() || have.IsNull()) return wanted.IsNull() && have.IsNull();
    if (type == FieldType::Integer || type == FieldType::Number || type == FieldType::DateTime) {
        try {
            return have.AsNumber() == (type == FieldType::DateTime ? wanted.AsDateTime() : wanted.AsNumber());
        } catch (const DataError&) {
            return false;  // a value of another kind matches no row
        }
    }
    std::string a = have.AsText(), b = wanted.AsText();
    if (options.caseInsensitive) a = UpperAscii(a), b = UpperAscii(b);
    return options.partialKey ? a.starts_with(b) : a == b;
}

}  // namespace

// The connection keeps a bare pointer to this query until the destructor removes it, so the
// connection must outlive the query.
Query::Query(Connection& connection, std::string name) : connection_(connection), name_(std::move(name)) {
    connection_.dataSets_.push_back(this);
}

Query::~Query() {
    try {
        // Runs while the query is still registered and its members intact, because Close notifies
        // listeners and calls AfterClose.
        Close();
    } catch (...) {
        // A destructor cannot report; handlers of AfterClose must not throw here.
    }
    std::erase(connection_.dataSets_, this);
}

// ---- statement text and parameters ----

void Query::SetSQL(std::vector<std::string> lines) {
    // Closes first because the rows and fields belong to the old text.
    Close();
    sql_ = std::move(lines);
    ParamsFromText();
}

// Splits at '\n' and drops a '\r' before it, so "a\r\nb" gives two lines. A trailing newline adds
// an empty last line, and SQLText joins the lines back with '\n'.
void Query::SetSQLText(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    SetSQL(std::move(lines));
}

// Goes through SetSQL, so each added line closes the data set and scans the whole text again;
// values already given to parameters survive by name.
void Query::AddSQL(const std::string& line) {
    auto lines = sql_;
    lines.push_back(line);
    SetSQL(std::move(lines));
}

// Keeps the lines before the given index. An index past the end removes nothing, but the data set
// is closed all the same.
void Query::DeleteSQLFrom(std::size_t line) {
    auto lines = sql_;
    if (line < lines.size()) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line), lines.end());
    SetSQL(std::move(lines));
}

std::string Query::SQLText() const {
    std::string text;
    for (std::size_t i = 0; i < sql_.size(); ++i) {
        if (i) text += '\n';
        text += sql_[i];
    }
    return text;
}

// Carries over the Param objects whose names are still in the text, so their values and addresses
// stay the same. Those no longer named are destroyed with the old list, and pointers to them
// become invalid. Text that cannot be scanned yields no names and so leaves no parameters.
void Query::ParamsFromText() {
    std::vector<std::string> names;
    try {
        names = FindParameters(SQLText());
    } catch (const DataError&) {
        // Text that cannot be scanned is reported when it runs, with context.
    }
    std::vector<std::unique_ptr<Param>> params;
    for (const auto& name : names) {
        // Slots already moved to the new list are null, and the search for a later name walks over
        // them, hence the test on p.
        auto kept = std::find_if(params_.begin(), params_.end(),
                                 [&](const auto& p) { return p && EqualsIgnoreCase(p->Name(), name); });
        params.push_back(kept != params_.end() ? std::move(*kept) : std::make_unique<Param>(name));
    }
    params_ = std::move(params);
}

// Ignores case and returns null when the name is unknown; ParamByName throws instead. The query
// keeps ownership.
Param* Query::FindParam(const std::string& name) {
    for (const auto& param : params_)
        if (EqualsIgnoreCase(param->Name(), name)) return param.get();
    return nullptr;
}

Param& Query::ParamByName(const std::string& name) {
    if (Param* param = FindParam(name)) return *param;
    Fail("Parâmetro '" + name + "' não encontrado");
}

// ---- errors ----

void Query::Fail(const std::string& message) const { throw DataError(name_ + ": " + message); }

namespace {

// The engines quote the start of the statement in their message, "(ao
// executar select ...)", flattened to one line and cut. The error carries the
// whole statement and the query's name, so the reason leaves the quote out:
// "(ao executar)". Only a quote of this very statement is left out.
std::string WithoutStatementQuote(const std::string& reason, const std::string& sql) {
    // Line breaks and tabs become spaces one for one, as in the engines' quote, so that the two
    // can be compared character by character.
    std::string flat = sql;
    std::replace_if(
        flat.begin(), flat.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    for (const std::string context : {" (ao executar ", " (ao preparar "}) {
        const std::size_t at = reason.rfind(context);
        if (at == std::string::npos || !reason.ends_with(')')) continue;
        const std::size_t quoteStart = at + context.size();
        std::string_view quote = std::string_view(reason).substr(quoteStart, reason.size() - 1 - quoteStart);
        if (quote.ends_with("...")) quote.remove_suffix(3);
        // A cut quote is only the beginning of the statement, hence the prefix test. For "select
        // 1\nfrom t", the reason "x (ao executar select 1 fr...)" leaves the quote "select 1 fr",
        // which matches, and the result is "x (ao executar)".
        if (!quote.empty() && std::string_view(flat).starts_with(quote))
            return reason.substr(0, at + context.size() - 1) + ")";
    }
    return reason;
}

}  // namespace

// Throws on both paths. An EngineError stays one and keeps its code, so callers can still tell
// engine errors apart; anything else becomes a DataError.
void Query::FailOnStatement(const std::exception& error, const std::string& sql) const {
    const std::string reason = name_ + ": " + WithoutStatementQuote(ErrorReason(error), sql);
    if (const auto* engineError = dynamic_cast<const EngineError*>(&error))
        throw EngineError(reason, sql, engineError->Code());
    throw DataError(reason, sql);
}

// ---- opening and closing ----

void Query::SetUnidirectional(bool on) {
    // Open chooses between loading rows and keeping a cursor by this flag, and navigation reads it
    // to know which of the two it has; changing it midway would point navigation at storage that
    // was not filled.
    if (Active()) Fail("o modo de leitura só muda com o conjunto de dados fechado");
    unidirectional_ = on;
}

void Query::SetCachedUpdates(bool on) {
    if (!on && UpdatesPending()) Fail("há alterações pendentes; aplique ou cancele antes de desligar o cache");
    cachedUpdates_ = on;
}

// Every parameter the statement names must exist in params_ and be bound. Failures inside the try
// carry the statement text; the check for an empty command stands before it, having no text to
// show.
std::unique_ptr<EngineStatement> Query::PrepareAndBind() {
    const std::string sql = SQLText();
    if (Trim(sql).empty()) Fail("comando SQL vazio");
    std::unique_ptr<EngineStatement> statement;
    try {
        Tokenize(sql);  // reports unterminated text with its line and column
        statement = connection_.Session().Prepare(sql);
        for (int i = 0; i < statement->ParameterCount(); ++i) {
            const std::string name = statement->ParameterName(i);
            Param* param = FindParam(name);
            if (!param) throw DataError("Parâmetro '" + name + "' desconhecido");
            if (!param->Bound()) throw DataError("Parâmetro '" + name + "' sem valor");
            statement->Bind(i, param->GetValue());
        }
    } catch (const std::exception& error) {
        FailOnStatement(error, sql);
    }
    return statement;
}

void Query::ReadRow(EngineStatement& statement, std::vector<Value>& into) const { statement.ReadRow(into); }

// Needs the statement's columns and, if there is one, the first row. A column of unknown type
// takes its type from that row, or Text when there is none. Earlier Field objects are destroyed,
// so pointers to them do not survive.
void Query::BuildFields(const EngineStatement& statement, const std::vector<Value>* firstRow) {
    fields_.clear();
    for (int i = 0; i < statement.ColumnCount(); ++i) {
        ColumnInfo info = statement.Column(i);
        FieldType type = info.type;
        if (type == FieldType::Unknown)
            type = firstRow ? TypeOfValue((*firstRow)[static_cast<std::size_t>(i)]) : FieldType::Text;
        fields_.push_back(std::make_unique<Field>(*this, i, std::move(info), type));
    }
    for (const auto& name : SplitNames(options_.keyFields)) {
        Field* field = FindField(name);
        // A key name missing from the result makes the opening fail, instead of leaving the key
        // incomplete.
        if (!field) Fail("campo chave '" + name + "' não existe no resultado");
        field->SetRoles(UpdateRoles::Key());
    }
    // Required: a NOT NULL column of the update table.
    const bool originsKnown =
        std::any_of(fields_.begin(), fields_.end(), [](const auto& f) { return !f->Info().originTable.empty(); });
    // Without origin tables no column can be tied to the update table, so the required flags are
    // left alone.
    if (!originsKnown) return;
    std::string table;
    try {
        table = UpdateTable();
    } catch (const DataError&) {
        return;  // a statement without an update table writes nothing
    }
    for (const auto& field : fields_) field->SetRequired(field->Info().notNull && BelongsTo(*field, table, true));
}

// Reads to the end before building the fields, since the first record may have to supply column
// types. Records are held by pointer, so their addresses stay fixed while the list grows.
void Query::FetchAll(EngineStatement& statement) {
    const auto columns = static_cast<std::size_t>(statement.ColumnCount());
    records_.clear();
    while (statement.Step()) {
        auto record = std::make_unique<Record>();
        record->values.resize(columns);
        ReadRow(statement, record->values);
        records_.push_back(std::move(record));
    }
    BuildFields(statement, records_.empty() ? nullptr : &records_.front()->values);
}

void Query::Open() {
    if (Active()) return;
    // Called before the statement is prepared, so a handler can still set parameters or change the
    // text.
    if (BeforeOpen) BeforeOpen(*this);
    // Stays outside the try below: PrepareAndBind already reports with the statement attached, and
    // catching that error here would wrap it twice.
    auto statement = PrepareAndBind();
    try {
        if (unidirectional_) {
            currentRow_.assign(static_cast<std::size_t>(statement->ColumnCount()), Value());
            // The first row is read at once, both to type the fields and to know whether the set
            // is empty.
            const bool hasRow = statement->Step();
            if (hasRow) ReadRow(*statement, currentRow_);
            BuildFields(*statement, hasRow ? &currentRow_ : nullptr);
            eof_ = !hasRow;
            cursor_ = hasRow ? 0 : -1;
            cursorStatement_ = std::move(statement);
        } else {
            FetchAll(*statement);
            RebuildVisible();
            cursor_ = visible_.empty() ? -1 : 0;
            eof_ = visible_.empty();
        }
    } catch (const std::exception& error) {
        // Undoes a partial opening. state_ is not yet Browse at this point, so the data set
        // remains closed.
        cursorStatement_.reset();
        records_.clear();
        visible_.clear();
        fields_.clear();
        FailOnStatement(error, SQLText());
    }
    bof_ = true;
    state_ = DataSetState::Browse;
    Notify(DataSetChangeKind::Opened);
    if (AfterOpen) AfterOpen(*this);
    // A handler of AfterOpen may have closed the data set; IsEmpty is then true and no scroll is
    // announced.
    if (!IsEmpty()) Scrolled();
}

// Does nothing when already closed. An edit under way and the entries of changeLog_ are dropped,
// not applied. Field pointers obtained earlier become invalid.
void Query::Close() {
    if (!Active()) return;
    cursorStatement_.reset();
    currentRow_.clear();
    records_.clear();
    visible_.clear();
    changeLog_.clear();
    fields_.clear();
    editing_ = nullptr;
    editBuffer_.clear();
    cursor_ = -1;
    // With eof_ set, a loop that reads until the end stops at once on a closed data set.
    bof_ = eof_ = true;
    // Set before the notification, so listeners and AfterClose already find the data set closed.
    state_ = DataSetState::Inactive;
    Notify(DataSetChangeKind::Closed);
    if (AfterClose) AfterClose(*this);
}

// Runs the statement without opening the data set: rows it may return are stepped over and
// discarded, and fields and position stay untouched. On failure rowsAffected_ keeps its earlier
// value.
std::int64_t Query::ExecSQL() {
    auto statement = PrepareAndBind();
    try {
        while (statement->Step()) {
        }
        // Taken after the last Step, when the statement has run to its end.
        rowsAffected_ = statement->AffectedRows();
    } catch (const std::exception& error) {
        FailOnStatement(error, SQLText());
    }
    return rowsAffected_;
}

// ---- fields ----

Field* Query::FindField(const std::string& name) const {
    for (const auto& field : fields_)
        if (EqualsIgnoreCase(field->Name(), name)) return field.get();
    return nullptr;
}

Field& Query::FieldByName(const std::string& name) const {
    if (Field* field = FindField(name)) return *field;
    Fail("Campo '" + name + "' não encontrado");
}

const Value& Query::NullValue() { return kNull; }

// Does not check the row: it must be an index into visible_, which stays empty in unidirectional
// mode.
const std::vector<Value>& Query::RecordValues(int visibleRow) const {
    return visible_[static_cast<std::size_t>(visibleRow)]->values;
}

// Gives the value from before the changes. A row being inserted has none, so it gives null; a
// unidirectional row cannot be edited, so its current value serves. Otherwise it is the record's
// original if one is kept, or else values, which an edit in progress leaves alone because it
// writes to editBuffer_.
const Value& Query::OldValueOf(int index) const {
    const auto i = static_cast<std::size_t>(index);
    if (state_ == DataSetState::Insert) return kNull;
    if (unidirectional_) return CurrentValue(index);
    if (cursor_ < 0) return kNull;
    const Record& record = *visible_[static_cast<std::size_t>(cursor_)];
    return record.original.empty() ? record.values[i] : record.original[i];
}

// Writes to editBuffer_, not to the record, so the stored values stay available to OldValueOf.
// Listeners receive the index of the changed field.
void Query::SetFieldValue(int index, Value value) {
    RequireEditing("alterar um campo");
    editBuffer_[static_cast<std::size_t>(index)] = std::move(value);
    Notify(DataSetChangeKind::FieldChanged, index);
}

// ---- navigation ----

void Query::RequireBrowsable(const char* operation) const {
    if (!Active()) Fail(std::string(operation) + ": o conjunto de dados está fechado");
}

// Demands an open data set with its rows in memory, not an edit in progress; Prior, Last and
// Locate use it because they need to move freely. RequireEditing is the check for a running edit.
void Query::RequireEditable(const char* operation) const {
    RequireBrowsable(operation);
    if (unidirectional_) Fail(std::string(operation) + ": o conjunto de dados é somente leitura (unidirecional)");
}

void Query::RequireEditing(const char* operation) const {
    if (!Editing()) Fail(std::string(operation) + ": o conjunto de dados não está em edição nem em inclusão");
}

// Listeners hear of the move first, then the AfterScroll handler; both find the new position
// already set.
void Query::Scrolled() {
    Notify(DataSetChangeKind::Scrolled);
    if (AfterScroll) AfterScroll(*this);
}

void Query::First() {
    RequireBrowsable("First");
    CheckBrowseMode();
    if (unidirectional_) {
        // Allowed while the first row is still current. Past it, or once a single row has been
        // read through to the end (cursor_ 0 with eof_), the row can no longer be fetched again.
        if (cursor_ > 0 || (eof_ && cursor_ == 0)) Fail("First: a leitura unidirecional não volta ao início");
        bof_ = true;
        return;
    }
    cursor_ = visible_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = visible_.empty();
    Scrolled();
}

// The end is discovered by trying to pass the last row: with two rows, the first call moves to the
// second, and the next one sets eof_ and leaves cursor_ there. The early return also protects
// cursorStatement_, which is gone once eof_ is set.
void Query::Next() {
    RequireBrowsable("Next");
    CheckBrowseMode();
    if (eof_) return;
    if (unidirectional_) {
        try {
            // When no row follows, currentRow_ is not overwritten and still holds the last row.
            if (cursorStatement_->Step()) {
                ReadRow(*cursorStatement_, currentRow_);
                ++cursor_;
            } else {
                eof_ = true;
                cursorStatement_.reset();  // done: release the engine's cursor now
            }
        } catch (const std::exception& error) {
            FailOnStatement(error, SQLText());
        }
        bof_ = false;
        if (!eof_) Scrolled();
        return;
    }
    bof_ = false;
    if (cursor_ + 1 < static_cast<int>(visible_.size())) {
        ++cursor_;
        Scrolled();
    } else {
        eof_ = true;
    }
}

// Mirrors Next: on the first row cursor_ stays and bof_ is set.
void Query::Prior() {
    RequireEditable("Prior");
    CheckBrowseMode();
    eof_ = false;
    if (cursor_ > 0) {
        --cursor_;
        Scrolled();
    } else {
        bof_ = true;
    }
}

// Sets eof_ at once, without a further Next. With three rows cursor_ becomes 2; with none it
// becomes -1 and bof_ is set as well.
void Query::Last() {
    RequireEditable("Last");
    CheckBrowseMode();
    cursor_ = static_cast<int>(visible_.size()) - 1;
    eof_ = true;
    bof_ = visible_.empty();
    Scrolled();
}

// Counts from 1, with 0 for a closed or empty data set. In unidirectional mode it is the number of
// rows read so far.
int Query::RecNo() const {
    if (!Active() || cursor_ < 0) return 0;
    return cursor_ + 1;
}

void Query::SetRecNo(int recNo) {
    RequireEditable("RecNo");
    // Checked before anything moves, so a bad number leaves the position as it was. With no rows
    // the range is 1..0 and every number is refused.
    if (recNo < 1 || recNo > static_cast<int>(visible_.size()))
        Fail("RecNo " + std::to_string(recNo) + " fora do intervalo 1.." + std::to_string(visible_.size()));
    CheckBrowseMode();
    cursor_ = recNo - 1;
    bof_ = eof_ = false;
    Scrolled();
}

// Counts the rows in visible_. A unidirectional read cannot know its total before the end, so it
// raises an error.
int Query::RecordCount() const {
    RequireBrowsable("RecordCount");
    if (unidirectional_) Fail("RecordCount: não disponível na leitura unidirecional");
    return static_cast<int>(visible_.size());
}

bool Query::IsEmpty() const {
    if (!Active()) return true;
    // cursor_ stays on the last row after a unidirectional read ends, so a set that had rows does
    // not turn empty when read through.
    return unidirectional_ ? cursor_ < 0 : visible_.empty();
}

const Value& Query::RowValue(int row, int field) const {
    RequireEditable("RowValue");
    if (row < 0 || row >= static_cast<int>(visible_.size()) || field < 0 || field >= FieldCount())
        Fail("RowValue: linha " + std::to_string(row) + ", campo " + std::to_string(field) + " fora do conjunto");
    const Record* record = visible_[static_cast<std::size_t>(row)];
    const auto i = static_cast<std::size_t>(field);
    // The row under edit answers from editBuffer_, so the caller sees the new values before they
    // are stored in the record.
    return record == editing_ ? editBuffer_[i] : record->values[i];
}

// Scans from the first visible row, wherever the cursor is, and stops at the first row where every
// field matches. When none does, it returns false and the position does not change. Unknown field
// names raise an error, as does a number of values different from the number of fields.
bool Query::Locate(const std::string& fieldNames, const std::vector<Value>& values, LocateOptions options) {
    RequireEditable("Locate");
    std::vector<Field*> fields;
    for (const auto& name : SplitNames(fieldNames)) fields.push_back(&FieldByName(name));
    if (fields.size() != values.size())
        Fail("Locate: " + std::to_string(fields.size()) + " campos e " + std::to_string(values.size()) + " valores");
    CheckBrowseMode();
    for (std::size_t row = 0; row < visible_.size(); ++row) {
        bool all = true;
        for (std::size_t f = 0; f < fields.size() && all; ++f)
            all = LocateMatches(visible_[row]->values[static_cast<std::size_t>(fields[f]->Index())], values[f],
                                fields[f]->Type(), options);
        if (all) {
            cursor_ = static_cast<int>(row);
            bof_ = eof_ = false;
            Scrolled();
            return true;
        }
    }
    return false;
}

// ---- change notifications ----

int Query::Subscribe(std::function<void(const DataSetChange&)> listener) {
    listeners_.emplace_back(++nextListenerId_, std::move(listener));
    return nextListenerId_;
}

void Query::Unsubscribe(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Query::Notify(DataSetChangeKind kind, int field) {
    // Since the round runs over the copy, a listener removed during it may still be called once
    // more, and one added hears the next change first.
    const auto listeners = listeners_;  // a listener may unsubscribe while notified
    for (const auto& [id, listener] : listeners) listener(DataSetChange{kind, field});
}

}  // namespace data
