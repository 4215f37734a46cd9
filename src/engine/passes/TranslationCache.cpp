/*
 * Keeps translations in a list ordered by last use, with a hash index whose keys are views of the
 * strings held in the list. A hit moves its entry to the front; a miss translates with the mutex
 * released, then locks again to store the result. List and index must change together under the
 * mutex.
 */
#include "TranslationCache.h"

namespace engine {

namespace {

// The NUL separators keep the parts apart: without them version 1 with text "2x" and version 12
// with text "x" would share a key.
std::string KeyOf(const std::string& oracleSql, const SchemaStamp& schema) {
    std::string key = schema.target == Target::Postgres ? "postgres:" : "";
    key += schema.database;
    key += '\0';
    key += std::to_string(schema.version);
    key += '\0';
    key += oracleSql;
    return key;
}

}  // namespace

TranslationCache::TranslationCache(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}

std::shared_ptr<const Translation> TranslationCache::Get(const std::string& oracleSql, const SchemaStamp& schema,
                                                         const RoutineRegistry& registry, SchemaCatalog& catalog) {
    std::string key = KeyOf(oracleSql, schema);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = index_.find(key);
        if (found != index_.end()) {
            // Splicing relinks the node without copying it, so the index's iterator and key view
            // stay valid.
            recent_.splice(recent_.begin(), recent_, found->second);
            return found->second->translation;
        }
    }
    auto translation = std::make_shared<const Translation>(Translate(oracleSql, registry, catalog, schema.target));
    if (translation->kind == StatementKind::SetRole) return translation;
    std::lock_guard<std::mutex> lock(mutex_);
    // Another thread may have stored the same key meanwhile; its translation is returned and this
    // one dropped.
    if (const auto found = index_.find(key); found != index_.end()) return found->second->translation;
    recent_.push_front(Entry{std::move(key), translation});
    // The view must be taken from the stored entry, as the local key has been moved from.
    index_.emplace(recent_.front().key, recent_.begin());
    if (recent_.size() > capacity_) {
        // The index entry goes first, because its key points into the list entry.
        index_.erase(recent_.back().key);
        recent_.pop_back();
    }
    return translation;
}

void TranslationCache::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    index_.clear();
    recent_.clear();
}

std::size_t TranslationCache::Size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return recent_.size();
}

}  // namespace engine
