#pragma once

namespace data {

class Query;

// Stores a data set's cached changes in one transaction: starts one on its
// connection when none is open, posts the row being edited, applies every
// cached change and commits (also a transaction that was open before), then
// clears the change log. When any row is refused the transaction is rolled
// back, the change log is kept for correction, and a DataError naming the
// refused rows is raised.
void StoreCachedChanges(Query& query);

// Applies every cached change of the data set; when any row is refused,
// raises a DataError naming the refused rows (the change log is kept).
void ApplyCachedChanges(Query& query);

}  // namespace data
