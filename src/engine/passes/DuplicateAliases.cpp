/*
 * Works block by block: FROM items are grouped by qualifier, the repeats get new aliases, and the
 * block's two-part column references are then redirected. Which item owns a column is decided from
 * name lists taken from the catalog or, for a sub-query, from its select headings. The FROM items
 * and the references are changed in place.
 */
#include "DuplicateAliases.h"

#include <map>

#include "AstWalk.h"
#include "SchemaNaming.h"
#include "TextUtil.h"

namespace engine {

namespace {

// The columns a FROM item offers, upper-cased.
std::vector<std::string> ColumnsOf(const FromItem& item, SchemaCatalog& catalog) {
    std::vector<std::string> columns;
    if (item.subquery) {
        // The first member of a set operation names the result's columns, so the other members are
        // not consulted.
        for (const auto& select : item.subquery->first->items) columns.push_back(data::UpperAscii(select.heading));
        return columns;
    }
    std::vector<std::string> parts;
    for (const auto& name : item.table) parts.push_back(name.text);
    for (const auto& column : catalog.Columns(SqliteTableName(parts))) columns.push_back(data::UpperAscii(column.name));
    return columns;
}

void Rename(Expr& e, const std::string& alias,
            const std::vector<std::pair<std::string, std::vector<std::string>>>& items) {
    if (e.Is<ColumnRef>()) {
        auto& parts = e.As<ColumnRef>().parts;
        if (parts.size() != 2 || parts[0].text != alias) return;
        const std::string column = data::UpperAscii(parts[1].text);
        // Counts the items that offer the column. If C stands for one item with ID and NAME and a
        // second with ID and CITY, C.CITY has one owner and becomes C__2.CITY, while C.ID has two
        // and stays.
        const std::string* owner = nullptr;
        int owners = 0;
        for (const auto& [qualifier, columns] : items)
            for (const auto& c : columns)
                if (c == column) {
                    owner = &qualifier;
                    ++owners;
                }
        if (owners == 1) parts[0].text = *owner;
        return;
    }
    // A correlated sub-query can name the outer alias, so all members of the nested query are
    // searched with the same lists.
    if (Query* nested = NestedQuery(e)) {
        ForEachBlockExpr(*nested->first, [&](ExprPtr& child) { Rename(*child, alias, items); });
        for (auto& [op, block] : nested->rest)
            ForEachBlockExpr(*block, [&](ExprPtr& child) { Rename(*child, alias, items); });
    }
    ForEachChild(e, [&](ExprPtr& child) { Rename(*child, alias, items); });
}

void Separate(QueryBlock& block, SchemaCatalog& catalog) {
    // Each list keeps the FROM order, which decides who retains the alias. The pointers go into
    // block.from, so that vector must not grow or shrink while they are in use.
    std::map<std::string, std::vector<FromItem*>> byQualifier;
    for (auto& item : block.from)
        if (!item.IsDual()) byQualifier[item.Qualifier()].push_back(&item);
    for (auto& [qualifier, sharing] : byQualifier) {
        if (sharing.size() < 2) continue;
        const std::string& alias = qualifier;  // clang before 16 cannot capture a structured binding
        std::vector<std::pair<std::string, std::vector<std::string>>> items;
        for (std::size_t i = 0; i < sharing.size(); ++i) {
            const std::string columnsOwner = i == 0 ? alias : alias + "__" + std::to_string(i + 1);
            items.emplace_back(columnsOwner, ColumnsOf(*sharing[i], catalog));
            if (i > 0) sharing[i]->alias = Name{columnsOwner, true};
        }
        // Runs only after the loop has listed every sharing item; with a partial list, a column
        // held by two items could look as if it had one owner.
        ForEachBlockExpr(block, [&](ExprPtr& e) { Rename(*e, alias, items); });
    }
}

}  // namespace

void SeparateDuplicateAliases(Statement& statement, SchemaCatalog& catalog) {
    ForEachQuery(statement, [&](Query& query) {
        Separate(*query.first, catalog);
        for (auto& [op, block] : query.rest) Separate(*block, catalog);
    });
}

}  // namespace engine
