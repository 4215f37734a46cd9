#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Engine.h"
#include "ParameterList.h"
#include "PgCluster.h"
#include "PgEngine.h"
#include "Value.h"

namespace data {
// Readable values in the tests' failure messages.
inline void PrintTo(const Value& value, std::ostream* out) {
    *out << KindName(value.Kind()) << " " << value.Describe().substr(0, 80);
}
}  // namespace data

// A session on a fresh database of the test program's PostgreSQL cluster.
class PgFixture : public ::testing::Test {
protected:
    PgFixture()
        : cluster(testsupport::PgClusterEnvironment::Cluster()),
          database(cluster.CreateDatabase()),
          session(Open(Parameters())) {}

    // Parameter lines that reach this test's database as the superuser.
    data::ParameterList Parameters() const {
        data::ParameterList parameters;
        parameters.Set("Database", cluster.KeywordText(database));
        parameters.Set("User_Name", testsupport::PgCluster::kSuperuser);
        return parameters;
    }

    std::unique_ptr<data::EngineSession> Open(const data::ParameterList& parameters) { return engine.Open(parameters); }

    // Runs a statement with `values` for its parameters in order; returns its rows.
    static std::vector<std::vector<data::Value>> Rows(data::EngineSession& on, const std::string& sql,
                                                      const std::vector<data::Value>& values = {}) {
        auto statement = on.Prepare(sql);
        for (std::size_t i = 0; i < values.size(); ++i) statement->Bind(static_cast<int>(i), values[i]);
        std::vector<std::vector<data::Value>> rows;
        while (statement->Step()) {
            rows.emplace_back(static_cast<std::size_t>(statement->ColumnCount()));
            statement->ReadRow(rows.back());
        }
        return rows;
    }
    std::vector<std::vector<data::Value>> Rows(const std::string& sql, const std::vector<data::Value>& values = {}) {
        return Rows(*session, sql, values);
    }
    // The one value of a one-row, one-column statement.
    data::Value Scalar(const std::string& sql, const std::vector<data::Value>& values = {}) {
        const auto rows = Rows(sql, values);
        if (rows.size() != 1 || rows[0].size() != 1) throw std::runtime_error("not one value: " + sql);
        return rows[0][0];
    }
    std::int64_t Exec(const std::string& sql, const std::vector<data::Value>& values = {}) {
        auto statement = session->Prepare(sql);
        for (std::size_t i = 0; i < values.size(); ++i) statement->Bind(static_cast<int>(i), values[i]);
        while (statement->Step()) {
        }
        return statement->AffectedRows();
    }

    testsupport::PgCluster& cluster;
    std::string database;
    data::PgEngine engine;
    std::unique_ptr<data::EngineSession> session;
};
