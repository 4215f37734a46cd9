#include "EngineTestSupport.h"

#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>

#include "DataError.h"
#include "Decimal.h"
#include "ParameterList.h"
#include "TextUtil.h"
#include <gtest/gtest.h>

namespace enginetest {

double FixedClock() { return data::EncodeDateTime(2024, 3, 5, 14, 30, 15); }

EngineFixture::EngineFixture() : registry_(std::make_shared<engine::RoutineRegistry>()) { Reopen(); }

void EngineFixture::Reopen() {
    session_.reset();
    engine_ = std::make_unique<engine::OracleEngine>(registry_);
    engine_->SetClock(FixedClock);
    data::ParameterList parameters;
    parameters.Set("Database", dir_.File("erp.db").string());
    parameters.Set("User_Name", "korax$admin");
    parameters.Set("OpenMode", "Create");
    session_ = engine_->Open(parameters);
}

data::EngineSession& EngineFixture::Session() { return *session_; }

void EngineFixture::Sqlite(const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(dir_.File("erp.db").string().c_str(), &db);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error("SQLite recusou a preparação do teste: " + message);
}

std::string Render(const data::Value& value) {
    switch (value.Kind()) {
        case data::ValueKind::Null: return "NULL";
        case data::ValueKind::Integer: return std::to_string(value.AsInteger());
        case data::ValueKind::Number: return engine::Decimal::FromDouble(value.AsNumber()).ToText();
        case data::ValueKind::Text: return value.AsText();
        case data::ValueKind::DateTime: {
            const auto t = data::DecodeDateTime(value.AsDateTime());
            char buffer[40];
            std::snprintf(buffer, sizeof buffer, "D:%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                          t.minute, t.second);
            return buffer;
        }
        case data::ValueKind::Blob: return "BLOB";
    }
    return "?";
}

std::string EngineFixture::Run(const std::string& sql, const std::vector<std::pair<std::string, data::Value>>& params) {
    try {
        auto statement = session_->Prepare(sql);
        for (const auto& [name, value] : params) {
            bool bound = false;
            for (int i = 0; i < statement->ParameterCount(); ++i) {
                if (data::EqualsIgnoreCase(statement->ParameterName(i), name)) {
                    statement->Bind(i, value);
                    bound = true;
                }
            }
            if (!bound) return "TEST:parâmetro " + name + " não existe";
        }
        std::string out;
        data::Value value;
        while (statement->Step()) {
            if (!out.empty()) out += ";";
            for (int i = 0; i < statement->ColumnCount(); ++i) {
                statement->ReadColumn(i, value);
                out += (i ? "|" : "") + Render(value);
            }
        }
        return out;
    } catch (const data::DataError& e) {
        return std::string("ERROR:") + e.what();
    }
}

}  // namespace enginetest

namespace enginetest {

void ExpectCases(EngineFixture& fixture, const std::vector<StatementCase>& cases) {
    for (const auto& c : cases) {
        const std::string got = fixture.Run(c.sql);
        const std::string expected = c.expected;
        if (expected.rfind("ERROR:", 0) == 0)
            EXPECT_EQ(got.substr(0, expected.size()), expected) << c.sql << "\n  deu: " << got;
        else
            EXPECT_EQ(got, expected) << c.sql;
    }
}

}  // namespace enginetest
