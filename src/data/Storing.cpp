#include "Storing.h"

#include "DataError.h"
#include "Query.h"

namespace data {

void ApplyCachedChanges(Query& query) {
    if (query.ApplyUpdates(-1) == 0) return;
    std::string message = query.Name() + ": registro recusado ao gravar";
    for (const auto& error : query.UpdateErrors()) message += "\n" + error;
    throw DataError(message);
}

void StoreCachedChanges(Query& query) {
    Connection& connection = query.GetConnection();
    if (!connection.InTransaction()) connection.StartTransaction();
    try {
        if (query.Editing()) query.Post();
        ApplyCachedChanges(query);
        if (connection.InTransaction()) connection.Commit();
    } catch (...) {
        if (connection.InTransaction()) connection.Rollback();
        throw;
    }
    query.CommitUpdates();
}

}  // namespace data
