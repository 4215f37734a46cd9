#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Translator.h"

namespace engine {

// The schema a translation was made against: * and alias.* are expanded and
// values converted from it, so a translation holds only for that database
// file at that schema version.
struct SchemaStamp {
    std::string database;      // the database file
    std::int64_t version = 0;  // SQLite's schema version of it
    Target target = Target::Sqlite;
};

// Translations kept by database, schema version and statement text, so that
// each text is translated once per schema; at most `capacity` of them, the
// least recently used going first. SET ROLE is never kept: its text holds a
// secret. Safe to share between sessions of several threads.
class TranslationCache {
public:
    explicit TranslationCache(std::size_t capacity = 256);

    std::shared_ptr<const Translation> Get(const std::string& oracleSql, const SchemaStamp& schema,
                                           const RoutineRegistry& registry, SchemaCatalog& catalog);
    void Clear();
    std::size_t Size() const;

private:
    struct Entry {
        std::string key;
        std::shared_ptr<const Translation> translation;
    };

    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::list<Entry> recent_;                                                 // the most recently used first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;  // keys point into recent_
};

}  // namespace engine
