/*
 * Keeps one PostgreSQL server for the tests, started by SetUp and destroyed by TearDown.
 */
#include "PgCluster.h"

#include <stdexcept>

namespace testsupport {

std::unique_ptr<PgCluster> PgClusterEnvironment::cluster_;

void PgClusterEnvironment::SetUp() {
    try {
        cluster_ = std::make_unique<PgCluster>();
    } catch (const std::exception& error) {
        // After a failed start cluster_ stays empty, so Cluster throws instead of handing out a
        // null reference.
        FAIL() << "O servidor PostgreSQL de teste não iniciou: " << error.what();
    }
}

void PgClusterEnvironment::TearDown() { cluster_.reset(); }

PgCluster& PgClusterEnvironment::Cluster() {
    if (!cluster_) throw std::runtime_error("O servidor PostgreSQL de teste não está em execução");
    return *cluster_;
}

}  // namespace testsupport
