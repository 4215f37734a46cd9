#include "PgCluster.h"

// One throw-away PostgreSQL cluster for the whole program.
static ::testing::Environment* const kPgCluster =
    ::testing::AddGlobalTestEnvironment(new testsupport::PgClusterEnvironment);
