#include "ColumnTypeConversion.h"

#include "ColumnTypes.h"
#include "EngineCalls.h"
#include "OracleError.h"
#include "OracleFormat.h"
#include "SchemaNaming.h"
#include "TextUtil.h"
#include "TypeInference.h"

namespace engine {

namespace {

ExprPtr NumberLiteral(SourcePos at, long long value) {
    return std::make_unique<Literal>(at, Literal::Type::Number, std::to_string(value));
}

ExprPtr TextLiteral(SourcePos at, const std::string& text) {
    return std::make_unique<Literal>(at, Literal::Type::String, text);
}

class Converter {
public:
    Converter(const std::vector<Name>& table, SchemaCatalog& catalog) {
        std::vector<std::string> parts;
        parts.reserve(table.size());
        for (const auto& part : table) parts.push_back(part.text);
        const std::string sqliteTable = SqliteTableName(parts);
        columns_ = catalog.Columns(sqliteTable);
        // "KORAX_VEN"."PRODUTO_NEOGRID", as Oracle names the column's table in its messages
        const std::string oracleName = OracleTableName(sqliteTable);
        const auto dot = oracleName.find('.');
        tableName_ = dot == std::string::npos
                         ? "\"" + oracleName + "\""
                         : "\"" + oracleName.substr(0, dot) + "\".\"" + oracleName.substr(dot + 1) + "\"";
    }

    std::vector<Name> AllColumns() const {
        std::vector<Name> names;
        for (const auto& column : columns_) names.push_back(Name{data::UpperAscii(column.name), false});
        return names;
    }

    // `value`, as it is stored in `column`.
    void Convert(const Name& column, ExprPtr& value, SourcePos at) {
        const CatalogColumn* found = nullptr;
        // SQLite matches column names without regard to case, quoted or not (SchemaNaming.h).
        for (const auto& c : columns_)
            if (data::EqualsIgnoreCase(c.name, column.text)) found = &c;
        if (!found) ThrowOracle(904, "\"" + column.text + "\": invalid identifier", at);
        const ColumnType type = ParseColumnType(found->declared);
        const std::string name = tableName_ + ".\"" + data::UpperAscii(found->name) + "\"";
        const SourcePos pos = value->pos;
        std::vector<ExprPtr> args;
        switch (type.kind) {
            case ColumnType::Kind::Other: return;
            case ColumnType::Kind::Number:
                args.push_back(std::move(value));
                args.push_back(type.precision ? NumberLiteral(pos, *type.precision)
                                              : std::make_unique<Literal>(pos, Literal::Type::Null, ""));
                args.push_back(NumberLiteral(pos, type.scale));
                args.push_back(TextLiteral(pos, name));
                value = EngineCall(pos, "ORA_STORE_NUMBER", ValueType::Number, std::move(args));
                return;
            case ColumnType::Kind::Text:
                if (InferType(*value) == ValueType::Date) {  // a DATE becomes text in the session's format
                    std::vector<ExprPtr> format;
                    format.push_back(std::move(value));
                    format.push_back(TextLiteral(pos, std::string(kDefaultDateFormat)));
                    value = EngineCall(pos, "ORA_TO_CHAR", ValueType::Text, std::move(format));
                }
                args.push_back(std::move(value));
                args.push_back(NumberLiteral(pos, type.length));
                args.push_back(NumberLiteral(pos, type.characters ? 1 : 0));
                args.push_back(TextLiteral(pos, name));
                value = EngineCall(pos, "ORA_STORE_TEXT", ValueType::Text, std::move(args));
                return;
            case ColumnType::Kind::Date:
                args.push_back(std::move(value));
                value = EngineCall(pos, "ORA_STORE_DATE", ValueType::Date, std::move(args));
                return;
        }
    }

private:
    std::vector<CatalogColumn> columns_;
    std::string tableName_;
};

void CheckCount(std::size_t values, std::size_t columns, SourcePos at) {
    if (values > columns) ThrowOracle(913, "too many values", at);
    if (values < columns) ThrowOracle(947, "not enough values", at);
}

void ConvertInsert(Statement& statement, SchemaCatalog& catalog) {
    Converter converter(statement.table, catalog);
    const std::vector<Name> columns = statement.columns.empty() ? converter.AllColumns() : statement.columns;
    if (!statement.query) {
        CheckCount(statement.values.size(), columns.size(), statement.pos);
        for (std::size_t i = 0; i < columns.size(); ++i)
            converter.Convert(columns[i], statement.values[i], statement.pos);
        return;
    }
    const auto block = [&](QueryBlock& b) {
        CheckCount(b.items.size(), columns.size(), b.pos);
        for (std::size_t i = 0; i < columns.size(); ++i) converter.Convert(columns[i], b.items[i].expr, b.items[i].pos);
    };
    block(*statement.query->first);
    for (auto& [op, b] : statement.query->rest) block(*b);
}

}  // namespace

void ConvertToColumnTypes(Statement& statement, SchemaCatalog& catalog) {
    if (statement.kind == StatementKind::Insert) return ConvertInsert(statement, catalog);
    if (statement.kind != StatementKind::Update) return;
    Converter converter(statement.table, catalog);
    for (auto& [column, value] : statement.assignments) converter.Convert(column, value, value->pos);
}

}  // namespace engine
