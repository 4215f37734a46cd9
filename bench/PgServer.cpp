/*
 * Chooses the benchmark's database: the one in NEOGRID_PG_URI if set and not empty, else one
 * created on a temporary cluster, which must start before its connection text is built.
 */
#include "PgServer.h"

#include <cstdio>
#include <cstdlib>

namespace bench {

PgServer::PgServer(const char* leftBehind) {
    if (const char* uri = std::getenv("NEOGRID_PG_URI"); uri && *uri) {
        text_ = uri;
        std::printf("usando o banco de NEOGRID_PG_URI (fica com %s)\n", leftBehind);
        return;
    }
    std::printf("iniciando um servidor PostgreSQL temporário...\n");
    std::fflush(stdout);
    cluster_.emplace();
    text_ = cluster_->KeywordText(cluster_->CreateDatabase()) + " user=" + testsupport::PgCluster::kSuperuser;
}

}  // namespace bench
