/*
 * Converts names between Oracle's dotted upper case and SQLite's lower-case spelling and builds
 * the sequence table's SQL as text, which the caller has to run.
 */
#include "SchemaNaming.h"

#include "TextUtil.h"

namespace engine {

std::string SqliteTableName(const std::vector<std::string>& parts) {
    std::string name;
    for (const auto& part : parts) {
        if (!name.empty()) name += "__";
        name += data::LowerAscii(part);
    }
    return name;
}

std::string OracleTableName(const std::string& sqliteTable) {
    std::string name = data::UpperAscii(sqliteTable);
    // Only the first "__" becomes a dot: "a__b__c" gives "A.B__C", and a name without one is just
    // upper-cased.
    const auto split = name.find("__");
    if (split != std::string::npos) name.replace(split, 2, ".");
    return name;
}

std::string SequenceKey(const std::string& dottedName) { return data::UpperAscii(std::string(data::Trim(dottedName))); }

std::string CreateSequenceTableSql() {
    return std::string("CREATE TABLE IF NOT EXISTS ") + data::QuoteIdentifier(kSequenceTable) +
           " (NAME TEXT PRIMARY KEY, LAST_VALUE INTEGER NOT NULL, INCREMENT_BY INTEGER NOT NULL DEFAULT 1)";
}

std::string CreateSequenceSql(const std::string& dottedName, std::int64_t start, std::int64_t increment) {
    std::string name;
    // A quote in the name is doubled so that it does not end the SQL literal.
    for (char c : SequenceKey(dottedName)) {
        if (c == '\'') name += '\'';
        name += c;
    }
    // The row starts one step back, as if that value had just been handed out: start 10 with
    // increment 5 stores 5.
    return std::string("INSERT INTO ") + data::QuoteIdentifier(kSequenceTable) +
           " (NAME, LAST_VALUE, INCREMENT_BY) VALUES ('" + name + "', " + std::to_string(start - increment) + ", " +
           std::to_string(increment) + ")";
}

}  // namespace engine
