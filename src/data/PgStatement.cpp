/*
 * Runs one statement on the session and hands out its rows one at a time. Execute reads queries
 * through a held cursor in batches, sends other statements whole on their first run, and uses a
 * server-side prepared statement after that. Step runs the statement when it is still Ready, moves
 * row_ forward, fetches the next batch when one is used up and ends in Done; the read methods
 * decode the row that row_ points at. Column details come from the last result or, before a run,
 * from a describe.
 */
#include "PgStatement.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdlib>

#include "DataError.h"
#include "PgError.h"

namespace data {

namespace {

// The arrays libpq takes for the parameters of one run.
struct ParameterArrays {
    // The pointers lead into the parameters' own strings, which must stay unchanged until the send
    // is done. A null pointer is libpq's SQL NULL; an empty string still has a valid pointer and
    // goes as an empty value.
    explicit ParameterArrays(const std::vector<PgParameter>& parameters) {
        for (const auto& p : parameters) {
            values.push_back(p.isNull ? nullptr : p.data.c_str());
            lengths.push_back(static_cast<int>(p.data.size()));
            formats.push_back(p.format);
        }
    }
    int Count() const { return static_cast<int>(values.size()); }
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
};

}  // namespace

PgStatement::PgStatement(PgSession& session, PgStatementText text)
    : session_(session), text_(std::move(text)), parameters_(text_.names.size()) {}

PgStatement::~PgStatement() {
    // Both clean-up steps talk to the server through session_, a reference, so the session has to
    // outlive its statements.
    CloseCursor();
    for (const auto& prepared : prepared_) session_.ExecuteQuietly("DEALLOCATE " + prepared.second);
}

std::string PgStatement::ParameterName(int index) const {
    // Indexes count from 0 and messages from 1: index 2 on a statement with two parameters is
    // reported as "Parâmetro 3".
    if (index < 0 || index >= ParameterCount())
        throw EngineError("Parâmetro " + std::to_string(index + 1) + " não existe no comando");
    return text_.names[static_cast<std::size_t>(index)];
}

void PgStatement::Bind(int index, const Value& value) {
    // This call also checks the range, so it must come before parameters_ is indexed.
    const std::string name = ParameterName(index);
    try {
        parameters_[static_cast<std::size_t>(index)] = ParameterOf(value);
    } catch (const EngineError& error) {
        throw EngineError(std::string(error.what()) + " (parâmetro " + name + ")", error.Code());
    }
}

std::vector<PgOid> PgStatement::ParameterTypes() const {
    std::vector<PgOid> types;
    types.reserve(parameters_.size());
    for (const auto& p : parameters_) types.push_back(p.type);
    return types;
}

// The server fixes parameter types when it prepares, so each distinct list of types gets a
// statement of its own. Binding another type to $1 prepares a second name, and going back to the
// first type finds the first name again.
const std::string& PgStatement::PreparedName() const {
    std::vector<PgOid> types = ParameterTypes();
    for (const auto& prepared : prepared_)
        if (prepared.first == types) return prepared.second;
    std::string name = session_.NextName("neogrid_s");
    session_.RunStatement([&] {
        return PQsendPrepare(session_.Handle(), name.c_str(), text_.sql.c_str(), static_cast<int>(types.size()),
                             types.data());
    });
    // Recorded only once the server has accepted it, so a refused prepare leaves no name to reuse
    // or deallocate.
    prepared_.emplace_back(std::move(types), std::move(name));
    return prepared_.back().second;
}

void PgStatement::Execute() {
    const ParameterArrays arrays(parameters_);
    const std::vector<PgOid> types = ParameterTypes();
    affected_ = 0;
    // Whatever is no read commits by itself, as outside any transaction.
    if (!text_.readsThroughCursor) session_.EndReadTransaction();
    if (text_.readsThroughCursor) {
        std::string name = session_.NextName("neogrid_c");
        // Declared inside a transaction (the caller's or the read's own), the
        // cursor yields its rows as the server produces them. WITH HOLD: a read
        // may outlive that transaction, and the server then keeps what is left.
        const std::string declare = "DECLARE " + name + " NO SCROLL CURSOR WITH HOLD FOR " + text_.sql;
        // Taken before the DECLARE, which needs the transaction open; if the DECLARE fails,
        // EndRead below gives the place back, as CloseCursor does nothing while cursor_ is empty.
        readTransaction_ = session_.BeginRead();
        try {
            session_.RunStatement([&] {
                return PQsendQueryParams(session_.Handle(), declare.c_str(), arrays.Count(), types.data(),
                                         arrays.values.data(), arrays.lengths.data(), arrays.formats.data(), 0);
            });
        } catch (...) {
            EndRead();
            throw;
        }
        cursor_ = std::move(name);
        // Set before the first fetch, because a failing fetch moves the state to Done and that
        // must stand.
        state_ = State::Reading;
        FetchBatch();
    } else if (runs_ == 0 && prepared_.empty()) {
        // A statement run once goes whole; one that runs again stays
        // prepared on the server from its second run on.
        rows_ = session_.RunStatement([&] {
            return PQsendQueryParams(session_.Handle(), text_.sql.c_str(), arrays.Count(), types.data(),
                                     arrays.values.data(), arrays.lengths.data(), arrays.formats.data(), 0);
        });
    } else {
        const std::string& name = PreparedName();
        rows_ = session_.RunStatement([&] {
            return PQsendQueryPrepared(session_.Handle(), name.c_str(), arrays.Count(), arrays.values.data(),
                                       arrays.lengths.data(), arrays.formats.data(), 0);
        });
    }
    // Reached only when the run succeeded, so a statement that failed its first run goes whole
    // again. Reset leaves the count alone, which is what leads later runs to the prepared
    // statement.
    ++runs_;
    if (!text_.readsThroughCursor) {
        // For a command that reports no row count libpq gives an empty text, which atoll turns
        // into 0.
        affected_ = std::atoll(PQcmdTuples(rows_.get()));
        // The whole result is already in rows_, and Step must not try to fetch from a cursor that
        // does not exist.
        lastBatch_ = true;
        state_ = State::Reading;
    }
    TakeShape(rows_.get());
    // Before the first row: Step increments first, so its first call lands on row 0.
    row_ = -1;
}

void PgStatement::FetchBatch() {
    rows_.reset();  // the previous batch goes before the next comes
    const std::string fetch = "FETCH FORWARD " + std::to_string(kBatchRows) + " FROM " + cursor_;
    try {
        rows_ = session_.RunStatement([&] { return PQsendQuery(session_.Handle(), fetch.c_str()); });
    } catch (...) {
        // Also ends the read, so a failed fetch does not keep the reads' transaction open.
        CloseCursor();
        state_ = State::Done;
        throw;
    }
    // A short batch proves the cursor is exhausted, and it is closed while its last rows are still
    // being read from rows_. When the total is an exact multiple, say two full batches, a third
    // fetch comes back empty and Step ends there.
    lastBatch_ = PQntuples(rows_.get()) < kBatchRows;
    if (lastBatch_) CloseCursor();
    row_ = -1;
}

void PgStatement::CloseCursor() noexcept {
    if (cursor_.empty()) return;
    // CLOSE goes before EndRead, which may commit: a held cursor still open at the commit would
    // make the server store its remaining rows for nobody.
    session_.ExecuteQuietly("CLOSE " + cursor_);
    cursor_.clear();
    EndRead();
}

void PgStatement::EndRead() noexcept {
    session_.EndRead(readTransaction_);
    // With the serial back at 0 a repeated call does nothing in the session.
    readTransaction_ = 0;
}

bool PgStatement::Step() {
    // Done lasts until Reset, so stepping past the end does not run the statement again.
    if (state_ == State::Done) return false;
    if (state_ == State::Ready) Execute();
    if (++row_ < PQntuples(rows_.get())) return true;
    if (!lastBatch_) {
        FetchBatch();
        // FetchBatch put row_ back to -1, so this is row 0 of the new batch, unless that batch is
        // empty.
        if (++row_ < PQntuples(rows_.get())) return true;
    }
    state_ = State::Done;
    rows_.reset();
    CloseCursor();
    return false;
}

void PgStatement::Reset() {
    CloseCursor();
    rows_.reset();
    state_ = State::Ready;
    row_ = -1;
    lastBatch_ = false;
    affected_ = 0;
    // Values do not survive a Reset and have to be bound again; the prepared names and the known
    // shape do.
    for (auto& p : parameters_) p = PgParameter{};
}

void PgStatement::TakeShape(const pg_result* result) const {
    const int count = PQnfields(result);
    shape_.assign(static_cast<std::size_t>(count), Shape{});
    for (int i = 0; i < count; ++i) {
        Shape& column = shape_[static_cast<std::size_t>(i)];
        column.name = PQfname(result, i);
        column.type = PQftype(result, i);
        column.typeModifier = PQfmod(result, i);
        column.table = PQftable(result, i);
        column.tableColumn = PQftablecol(result, i);
        column.kind = ColumnKindOfType(column.type);
    }
    // Set even when there are no columns, so a command without a result is not described again and
    // again.
    shapeKnown_ = true;
}

void PgStatement::EnsureShape() const {
    if (shapeKnown_) return;
    // Described through the session's unnamed statement: nothing is left on the server.
    const std::vector<PgOid> types = ParameterTypes();
    session_.RunStatement([&] {
        return PQsendPrepare(session_.Handle(), "", text_.sql.c_str(), static_cast<int>(types.size()), types.data());
    });
    const PgResult described = session_.RunStatement([&] { return PQsendDescribePrepared(session_.Handle(), ""); });
    TakeShape(described.get());
}

int PgStatement::ColumnCount() const {
    EnsureShape();
    return static_cast<int>(shape_.size());
}

ColumnInfo PgStatement::Column(int index) const {
    EnsureShape();
    if (index < 0 || index >= static_cast<int>(shape_.size()))
        throw EngineError("Coluna " + std::to_string(index + 1) + " não existe no resultado");
    const Shape& column = shape_[static_cast<std::size_t>(index)];
    ColumnInfo info;
    info.name = column.name;
    info.type = FieldTypeOfColumn(column.type, column.typeModifier);
    // A computed column such as count(*) has table 0, and system columns have negative numbers;
    // both keep an empty origin. The lookup may send a query, which is possible in mid-read
    // because the current batch is already held in rows_.
    if (column.table != 0 && column.tableColumn > 0) {
        PgColumnOrigin origin = session_.OriginOf(column.table, column.tableColumn);
        info.originTable = std::move(origin.table);
        info.originColumn = std::move(origin.column);
        info.notNull = origin.notNull;
    }
    // A table's unbounded text is its CLOB; bytea its BLOB.
    info.largeObject = column.type == pgtype::kBytea || (column.type == pgtype::kText && column.table != 0);
    return info;
}

void PgStatement::ReadAt(int index, Value& into) const {
    const pg_result* rows = rows_.get();
    // Tested first because PQgetvalue gives an empty string for NULL, the same as for an empty
    // text.
    if (PQgetisnull(rows, row_, index)) {
        into.SetNull();
        return;
    }
    const std::string_view text(PQgetvalue(rows, row_, index),
                                static_cast<std::size_t>(PQgetlength(rows, row_, index)));
    const Shape& column = shape_[static_cast<std::size_t>(index)];
    try {
        ReadPgValue(column.kind, text, into);
    } catch (const DataError& error) {
        throw DataError(std::string(error.what()) + " (coluna " + column.name + ")");
    }
}

void PgStatement::ReadColumn(int index, Value& into) const {
    // Step leaves Reading as soon as the rows run out, so this test also keeps row_ within the
    // batch.
    if (state_ != State::Reading || row_ < 0) throw EngineError("Leitura de coluna sem linha corrente");
    if (index < 0 || index >= static_cast<int>(shape_.size()))
        throw EngineError("Coluna " + std::to_string(index + 1) + " não existe no resultado");
    ReadAt(index, into);
}

void PgStatement::ReadRow(std::vector<Value>& row) const {
    if (state_ != State::Reading || row_ < 0) throw EngineError("Leitura de linha sem linha corrente");
    // A vector of 3 values on a result of 5 columns receives the first 3; entries beyond the last
    // column are left as they were.
    const std::size_t count = std::min(row.size(), shape_.size());
    for (std::size_t i = 0; i < count; ++i) ReadAt(static_cast<int>(i), row[i]);
}

// Counts the batch in memory, not the whole result, and is 0 once the rows are released.
std::size_t PgStatement::BufferedRows() const { return rows_ ? static_cast<std::size_t>(PQntuples(rows_.get())) : 0; }

}  // namespace data
