/*
 * Rebuilds each select list that holds a star, putting one qualified column reference per source
 * column in the star's place. The FROM items a star covers are found first, then their columns,
 * from the catalog or from an inline view's own headings. This relies on inner queries being
 * visited before the query that reads them.
 */
#include "StarExpansion.h"

#include "AstWalk.h"
#include "OracleError.h"
#include "Parser.h"
#include "SchemaNaming.h"
#include "TextUtil.h"

namespace engine {

namespace {

// An inline view gives the headings of its first block, which names the columns of a compound
// query. A star still standing there would count as one column. DUAL is answered without asking
// the catalog.
std::vector<std::string> ColumnsOf(const FromItem& item, SchemaCatalog& catalog) {
    std::vector<std::string> names;
    if (item.subquery) {
        for (const auto& inner : item.subquery->first->items) names.push_back(inner.heading);
        return names;
    }
    if (item.IsDual()) return {"DUMMY"};
    std::vector<std::string> parts;
    for (const auto& part : item.table) parts.push_back(part.text);
    for (auto& column : catalog.Columns(SqliteTableName(parts))) names.push_back(std::move(column.name));
    return names;
}

// The FROM items a * or alias.* stands for.
std::vector<const FromItem*> Sources(const QueryBlock& block, const SelectItem& star) {
    std::vector<const FromItem*> sources;
    const auto& qualifier = star.starQualifier;
    for (const auto& from : block.from) {
        // A bare * takes the FROM items in order, while a qualifier stops at its first match. A
        // two-part qualifier matches only an item written with both names and no alias, since an
        // alias hides the table's name.
        if (qualifier.empty()) {
            sources.push_back(&from);
        } else if (qualifier.size() == 1
                       ? from.Qualifier() == qualifier[0].text
                       : (!from.alias && from.table.size() == 2 && from.table[0].text == qualifier[0].text &&
                          from.table[1].text == qualifier[1].text)) {
            sources.push_back(&from);
            break;
        }
    }
    if (sources.empty()) ThrowOracle(904, QuotedNames(qualifier) + ": invalid identifier", star.pos);
    return sources;
}

void ExpandBlock(QueryBlock& block, SchemaCatalog& catalog) {
    bool any = false;
    for (const auto& item : block.items) any = any || item.star;
    // A list without a star is left as it is, and the column limit below is not applied to it.
    if (!any) return;
    std::vector<SelectItem> items;
    for (auto& item : block.items) {
        if (!item.star) {
            items.push_back(std::move(item));
            continue;
        }
        for (const FromItem* from : Sources(block, item)) {
            for (const auto& column : ColumnsOf(*from, catalog)) {
                SelectItem expanded;
                expanded.pos = item.pos;
                std::vector<Name> parts;
                // The qualifier keeps a column name that two FROM items share from becoming
                // ambiguous.
                if (!from->Qualifier().empty()) parts.push_back(Name{from->Qualifier(), true});
                parts.push_back(Name{column, true});
                expanded.expr = std::make_unique<ColumnRef>(item.pos, std::move(parts));
                // A view's heading is kept as written, since a quoted alias may hold lower case; a
                // table's column "codigo" is reported as "CODIGO".
                expanded.heading = from->subquery ? column : data::UpperAscii(column);
                items.push_back(std::move(expanded));
            }
        }
    }
    // Oracle counts the columns * stands for against the same limit as those written.
    if (items.size() > kMaxColumns)
        ThrowOracle(1792, "maximum number of columns in a table or view is " + std::to_string(kMaxColumns), block.pos);
    block.items = std::move(items);
}

}  // namespace

void ExpandStars(Statement& statement, SchemaCatalog& catalog) {
    ForEachQuery(statement, [&](Query& query) {
        ExpandBlock(*query.first, catalog);
        for (auto& [op, block] : query.rest) ExpandBlock(*block, catalog);
    });
}

}  // namespace engine
