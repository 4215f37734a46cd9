#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OdbcEngine.h"
#include "OdbcSession.h"
#include "ParameterList.h"
#include "PgCluster.h"
#include "PgEngine.h"
#include "Value.h"

// A session through unixODBC and PostgreSQL's ODBC driver ("PostgreSQL
// Unicode", Debian's odbc-postgresql) on a fresh database of the test
// program's cluster, and one through libpq on the same database to compare
// answers and to look from outside.
class OdbcFixture : public ::testing::Test {
protected:
    OdbcFixture()
        : cluster(testsupport::PgClusterEnvironment::Cluster()),
          database(cluster.CreateDatabase()),
          session(Open(Parameters())) {}

    // The connection string of this test's database, `extra` attributes appended.
    std::string SourceText(const std::string& extra = {}) const {
        return "DRIVER={PostgreSQL Unicode};Servername=" + cluster.SocketDirectory().string() +
               ";Port=" + std::to_string(testsupport::PgCluster::kPort) + ";Database=" + database +
               (extra.empty() ? "" : ";" + extra);
    }
    // Parameter lines that reach this test's database as the superuser.
    data::ParameterList Parameters(const std::string& extra = {}) const {
        data::ParameterList parameters;
        parameters.Set("Database", SourceText(extra));
        parameters.Set("User_Name", testsupport::PgCluster::kSuperuser);
        return parameters;
    }
    std::unique_ptr<data::OdbcSession> Open(const data::ParameterList& parameters) {
        auto opened = engine.Open(parameters);
        return std::unique_ptr<data::OdbcSession>(static_cast<data::OdbcSession*>(opened.release()));
    }
    // A libpq session on the same database.
    std::unique_ptr<data::EngineSession> OpenThroughLibpq() {
        data::ParameterList parameters;
        parameters.Set("Database", cluster.KeywordText(database));
        parameters.Set("User_Name", testsupport::PgCluster::kSuperuser);
        return data::PgEngine().Open(parameters);
    }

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
    data::Value Scalar(data::EngineSession& on, const std::string& sql, const std::vector<data::Value>& values = {}) {
        const auto rows = Rows(on, sql, values);
        if (rows.size() != 1 || rows[0].size() != 1) throw std::runtime_error("not one value: " + sql);
        return rows[0][0];
    }
    data::Value Scalar(const std::string& sql, const std::vector<data::Value>& values = {}) {
        return Scalar(*session, sql, values);
    }
    std::int64_t Exec(data::EngineSession& on, const std::string& sql, const std::vector<data::Value>& values = {}) {
        auto statement = on.Prepare(sql);
        for (std::size_t i = 0; i < values.size(); ++i) statement->Bind(static_cast<int>(i), values[i]);
        while (statement->Step()) {
        }
        return statement->AffectedRows();
    }
    std::int64_t Exec(const std::string& sql, const std::vector<data::Value>& values = {}) {
        return Exec(*session, sql, values);
    }

    testsupport::PgCluster& cluster;
    std::string database;
    data::OdbcEngine engine;
    std::unique_ptr<data::OdbcSession> session;
};
