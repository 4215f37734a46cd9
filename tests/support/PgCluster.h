#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "ThrowAwayPgCluster.h"

namespace testsupport {

// One cluster for a whole test program: started before the first test and
// stopped after the last. A program that needs it registers it once:
//   static auto* const kPg = ::testing::AddGlobalTestEnvironment(new testsupport::PgClusterEnvironment);
// When the cluster cannot start, the set-up fails and no test runs: the
// program fails, naming the reason.
class PgClusterEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
    // The running cluster; raises std::runtime_error when it did not start.
    static PgCluster& Cluster();

private:
    static std::unique_ptr<PgCluster> cluster_;
};

}  // namespace testsupport
