#pragma once

#include <vector>

#include "Query.h"

namespace generation {

// Closes the queries of a step however the step ends.
class ClosesQueries {
public:
    explicit ClosesQueries(std::vector<data::Query*> queries) : queries_(std::move(queries)) {}
    ~ClosesQueries() {
        for (data::Query* query : queries_) {
            try {
                query->Close();
            } catch (...) {
                // Closing after a failure: the first failure is the one reported.
            }
        }
    }
    ClosesQueries(const ClosesQueries&) = delete;
    ClosesQueries& operator=(const ClosesQueries&) = delete;

private:
    std::vector<data::Query*> queries_;
};

}  // namespace generation
