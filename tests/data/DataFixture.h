#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Connection.h"
#include "DataError.h"
#include "Query.h"
#include "SqliteEngine.h"
#include "TempDir.h"

// A connection on a fresh SQLite file in a temporary folder.
class DataFixture : public ::testing::Test {
protected:
    DataFixture() : connection(std::make_shared<data::SqliteEngine>(), "TestConnection") {
        connection.SetDatabase(dir.File("test.db").string());
        connection.Params().Set("OpenMode", "Create");
    }

    void Exec(const std::string& sql) { connection.ExecSQL(sql); }

    // Rows of a statement as text, fields joined by '|', NULL as "<null>".
    std::vector<std::string> Select(const std::string& sql) {
        data::Query query(connection, "Check");
        query.SetSQLText(sql);
        query.Open();
        std::vector<std::string> rows;
        for (; !query.Eof(); query.Next()) {
            std::string row;
            for (int i = 0; i < query.FieldCount(); ++i) {
                if (i) row += '|';
                row += query.Fields(i).IsNull() ? "<null>" : query.Fields(i).AsText();
            }
            rows.push_back(row);
        }
        return rows;
    }

    testsupport::TempDir dir;
    data::Connection connection;
};

using Rows = std::vector<std::string>;

// Expects `action` to throw a DataError whose message contains every part.
template <typename Action>
void ExpectDataError(Action action, const std::vector<std::string>& parts) {
    try {
        action();
        ADD_FAILURE() << "nenhum erro; esperado: " << parts.front();
    } catch (const data::DataError& error) {
        const std::string message = error.what();
        for (const auto& part : parts) EXPECT_NE(message.find(part), std::string::npos) << message;
    }
}
