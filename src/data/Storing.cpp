#include "Storing.h"

#include "DataError.h"
#include "Query.h"

namespace data {

void StoreCachedChanges(Query& query) {
    Connection& connection = query.GetConnection();
    if (!connection.InTransaction()) connection.StartTransaction();
    try {
        if (query.State() == DataSetState::Edit || query.State() == DataSetState::Insert) query.Post();
        if (query.ApplyUpdates(-1) > 0) {
            std::string message = query.Name() + ": registro recusado ao gravar";
            for (const auto& error : query.UpdateErrors()) message += "\n" + error;
            throw DataError(message);
        }
        if (connection.InTransaction()) connection.Commit();
    } catch (...) {
        if (connection.InTransaction()) connection.Rollback();
        throw;
    }
    query.CommitUpdates();
}

}  // namespace data
