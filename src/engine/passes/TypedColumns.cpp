/*
 * Walks the statement with a chain of scopes and writes a type into the column references it
 * meets. A scope lists the FROM items of a query block with their typed columns, and a name is
 * looked up from the innermost scope outwards. Queries in a FROM are marked before the block that
 * reads them, because a view's column types are inferred from its already marked select list.
 */
#include "TypedColumns.h"

#include <map>

#include "AstWalk.h"
#include "ColumnTypes.h"
#include "DataError.h"
#include "SchemaNaming.h"
#include "TextUtil.h"
#include "TypeInference.h"

namespace engine {

namespace {

// A FROM item and its columns, each with the type the passes give it:
// Number, Text, or Unknown for any other.
struct Source {
    // Not owned: it points into the tree or at a local FromItem, which must outlive this Source.
    const FromItem* item = nullptr;
    std::vector<std::pair<std::string, ValueType>> columns;

    // Whether the item has the column, and its type.
    bool Has(const std::string& name, ValueType& type) const {
        // SQLite matches column names without regard to case (SchemaNaming.h).
        for (const auto& [each, eachType] : columns)
            if (data::EqualsIgnoreCase(each, name)) {
                // Written only on a match, so that a later item without the column does not wipe
                // out the type an earlier one gave.
                type = eachType;
                return true;
            }
        return false;
    }
};

ValueType TypeOfDeclared(const std::string& declared) {
    switch (ParseColumnType(declared).kind) {
        case ColumnType::Kind::Number: return ValueType::Number;
        case ColumnType::Kind::Text: return ValueType::Text;
        default: return ValueType::Unknown;
    }
}

// The FROM items a name can bind to at one level. `outer` is the enclosing query's scope, null at
// the top; it lives on a caller's stack, so a Scope must not be kept after that call.
struct Scope {
    std::vector<Source> sources;
    const Scope* outer = nullptr;
};

// Serves one statement, since the table columns it has read are kept for as long as the object
// lives.
class Marker {
public:
    explicit Marker(SchemaCatalog& catalog) : catalog_(catalog) {}

    void Statement(engine::Statement& statement) {
        Scope empty;
        switch (statement.kind) {
            case StatementKind::Select: Query(*statement.query, nullptr); break;
            case StatementKind::Insert:
                // VALUES see no FROM item, so a column written there stays Unknown, but
                // sub-queries inside the values are still marked.
                for (auto& value : statement.values) Mark(value, empty);
                if (statement.query) Query(*statement.query, nullptr);
                break;
            case StatementKind::Update:
            case StatementKind::Delete: {
                // The target table is dressed as a FROM item so that its columns go through the
                // same lookup as a query's. It is declared before the scope that points to it.
                FromItem target;
                target.table = statement.table;
                target.alias = statement.tableAlias;
                Scope scope;
                scope.sources.push_back(SourceOf(target));
                for (auto& [column, value] : statement.assignments) Mark(value, scope);
                if (statement.where) Mark(statement.where, scope);
                break;
            }
            case StatementKind::Call:
                for (auto& arg : statement.call->args) Mark(arg, empty);
                break;
            case StatementKind::SetRole: break;
        }
    }

private:
    void Query(engine::Query& query, const Scope* outer) {
        Block(*query.first, outer);
        for (auto& [op, block] : query.rest) Block(*block, outer);
        // ORDER BY of a single block sees its FROM items.
        Scope scope;
        // For a compound query the scope keeps no FROM items, so a name in its ORDER BY can only
        // find a type in an enclosing query.
        scope.outer = outer;
        if (query.rest.empty()) scope = ScopeOf(*query.first, outer);
        for (auto& item : query.orderBy) Mark(item.expr, scope);
    }

    // The FROM sub-queries come first, as ScopeOf infers types from their select lists. They
    // receive `outer` and not this block's scope, so a view does not see its neighbours in the
    // FROM.
    void Block(QueryBlock& block, const Scope* outer) {
        for (auto& item : block.from)
            if (item.subquery) Query(*item.subquery, outer);
        const Scope scope = ScopeOf(block, outer);
        ForEachBlockExpr(block, [&](ExprPtr& e) { Mark(e, scope); });
    }

    Scope ScopeOf(const QueryBlock& block, const Scope* outer) {
        Scope scope;
        scope.outer = outer;
        for (const auto& item : block.from) scope.sources.push_back(SourceOf(item));
        return scope;
    }

    Source SourceOf(const FromItem& item) {
        Source source;
        source.item = &item;
        if (item.subquery) {
            // Only the first block is read, since it names a compound view's columns. A Date
            // becomes Unknown, to match a table's DATE column, which TypeOfDeclared does not mark
            // either.
            for (const auto& column : item.subquery->first->items) {
                const ValueType type = column.expr ? InferType(*column.expr) : ValueType::Unknown;
                source.columns.emplace_back(column.heading, type == ValueType::Date ? ValueType::Unknown : type);
            }
        } else if (!item.IsDual()) {
            std::vector<std::string> parts;
            for (const auto& part : item.table) parts.push_back(part.text);
            for (const auto& column : TableColumns(SqliteTableName(parts)))
                source.columns.emplace_back(column.name, TypeOfDeclared(column.declared));
        }
        return source;
    }

    // A table's columns, read once per statement. A table the catalog does
    // not know gives none: SQLite reports it where the statement is prepared.
    const std::vector<CatalogColumn>& TableColumns(const std::string& table) {
        auto found = tables_.find(table);
        if (found != tables_.end()) return found->second;
        std::vector<CatalogColumn> columns;
        try {
            columns = catalog_.Columns(table);
        } catch (const data::EngineError& error) {
            // Only the missing table (942) is passed over; other errors go on to the caller.
            if (error.Code() != 942) throw;
        }
        // An empty list is stored too, so a missing table is asked for once. The reference
        // returned stays valid while more tables are added, because a std::map does not move its
        // elements.
        return tables_.emplace(table, std::move(columns)).first->second;
    }

    // A nested query gets this scope as its outer one, which is how a correlated reference finds
    // the enclosing query's columns. The type is then overwritten whatever it was, with Unknown
    // when nothing matches.
    void Mark(ExprPtr& e, const Scope& scope) {
        if (engine::Query* nested = NestedQuery(*e)) Query(*nested, &scope);
        ForEachChild(*e, [&](ExprPtr& child) { Mark(child, scope); });
        if (e->Is<ColumnRef>()) {
            auto& column = e->As<ColumnRef>();
            column.type = TypeOf(column, scope);
        }
    }

    // The type of the column the reference binds to, as Oracle binds names
    // (the innermost scope that has it). A name that two FROM items of one
    // scope share is left alone.
    static ValueType TypeOf(const ColumnRef& column, const Scope& scope) {
        const std::string& name = column.parts.back().text;
        // A reference of three parts, such as SCHEMA.TABLE.COLUMN, is not looked up.
        if (column.parts.size() > 2) return ValueType::Unknown;
        for (const Scope* s = &scope; s; s = s->outer) {
            int matches = 0;
            ValueType type = ValueType::Unknown;
            for (const Source& source : s->sources) {
                if (column.parts.size() == 2 && source.item->Qualifier() != column.parts[0].text) continue;
                if (!source.Has(name, type)) continue;
                ++matches;
            }
            // A scope that has the name ends the search even when it is ambiguous. With ID in two
            // FROM items the result is Unknown, and an ID further out is not considered.
            if (matches > 0) return matches == 1 ? type : ValueType::Unknown;
        }
        return ValueType::Unknown;
    }

    SchemaCatalog& catalog_;
    std::map<std::string, std::vector<CatalogColumn>> tables_;
};

}  // namespace

void MarkColumnTypes(Statement& statement, SchemaCatalog& catalog) { Marker(catalog).Statement(statement); }

}  // namespace engine
