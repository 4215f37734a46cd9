#include "UpdateStatement.h"

#include "DataError.h"
#include "TextUtil.h"

namespace data {

namespace {

bool IsPlainIdentifier(std::string_view name) {
    if (name.empty()) return false;
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!letter(name.front())) return false;
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_' && c != '$' && c != '#') return false;
    return true;
}

// A plain name is written as it is, so that Oracle matches it without regard
// to case; any other between quotes.
std::string QuotedWhenNeeded(const std::string& name) { return IsPlainIdentifier(name) ? name : QuoteIdentifier(name); }

void CheckTableName(const std::string& table) {
    std::string_view rest = table;
    while (true) {
        const auto dot = rest.find('.');
        if (!IsPlainIdentifier(rest.substr(0, dot)))
            throw DataError("Nome de tabela de atualização inválido: '" + table + "'");
        if (dot == std::string_view::npos) return;
        rest.remove_prefix(dot + 1);
    }
}

std::pair<std::string_view, std::string_view> SplitSchema(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return {{}, name};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

std::string ColumnName(const Field& field) {
    return QuotedWhenNeeded(field.Info().originColumn.empty() ? field.Name() : field.Info().originColumn);
}

class Generator {
public:
    Generator(const std::string& table, UpdateMode mode, const RowChange& change)
        : table_(table), mode_(mode), change_(change) {
        CheckTableName(table);
    }

    GeneratedStatement Run() {
        switch (change_.kind) {
            case RowChangeKind::Insert: Insert(); break;
            case RowChangeKind::Update: Update(); break;
            case RowChangeKind::Delete:
                out_.sql = "DELETE FROM " + table_ + Where();
                out_.countsRows = true;
                break;
        }
        return std::move(out_);
    }

private:
    bool Writes(const Field& field) const {
        return field.Roles().inUpdate && BelongsTo(field, table_, change_.originsKnown);
    }

    std::string Bind(char prefix, const Field& field, const Value& value) {
        std::string name = std::string(1, prefix) + std::to_string(field.Index() + 1);
        out_.params.emplace_back(name, value);
        return ":" + name;
    }

    void Insert() {
        std::string columns, values;
        for (const auto& field : change_.fields) {
            const Value& value = change_.current[static_cast<std::size_t>(field->Index())];
            if (!Writes(*field) || value.IsNull()) continue;
            columns += (columns.empty() ? "" : ", ") + ColumnName(*field);
            values += (values.empty() ? "" : ", ") + Bind('N', *field, value);
        }
        if (columns.empty()) throw DataError("Nenhum campo com valor para incluir em " + table_);
        out_.sql = "INSERT INTO " + table_ + " (" + columns + ") VALUES (" + values + ")";
    }

    void Update() {
        std::string set;
        for (const auto& field : change_.fields) {
            const auto index = static_cast<std::size_t>(field->Index());
            if (!Writes(*field) || change_.current[index] == change_.original[index]) continue;
            set += (set.empty() ? "" : ", ") + ColumnName(*field) + " = " + Bind('N', *field, change_.current[index]);
        }
        if (set.empty()) return;  // nothing of the update table changed
        out_.sql = "UPDATE " + table_ + " SET " + set + Where();
        out_.countsRows = true;
    }

    std::string Where() {
        const auto conditionFields = [&](bool byKey) {
            std::vector<const Field*> chosen;
            for (const auto& field : change_.fields) {
                if (!BelongsTo(*field, table_, change_.originsKnown)) continue;
                if (byKey ? field->Roles().inKey : field->Roles().inWhere) chosen.push_back(field.get());
            }
            return chosen;
        };
        std::vector<const Field*> chosen = conditionFields(mode_ == UpdateMode::WhereKeyOnly);
        if (chosen.empty() && mode_ == UpdateMode::WhereKeyOnly) chosen = conditionFields(false);
        if (chosen.empty()) throw DataError("Nenhum campo chave ou de condição identifica o registro em " + table_);
        std::string where;
        for (const Field* field : chosen) {
            const Value& old = change_.original[static_cast<std::size_t>(field->Index())];
            where += where.empty() ? " WHERE " : " AND ";
            where +=
                old.IsNull() ? ColumnName(*field) + " IS NULL" : ColumnName(*field) + " = " + Bind('O', *field, old);
        }
        return where;
    }

    const std::string& table_;
    UpdateMode mode_;
    const RowChange& change_;
    GeneratedStatement out_;
};

}  // namespace

bool SameTable(const std::string& originTable, const std::string& updateTable) {
    const auto [originSchema, originName] = SplitSchema(originTable);
    const auto [updateSchema, updateName] = SplitSchema(updateTable);
    if (!EqualsIgnoreCase(originName, updateName)) return false;
    return originSchema.empty() || updateSchema.empty() || EqualsIgnoreCase(originSchema, updateSchema);
}

bool BelongsTo(const Field& field, const std::string& updateTable, bool originsKnown) {
    if (field.Info().originTable.empty()) return !originsKnown;
    return SameTable(field.Info().originTable, updateTable);
}

GeneratedStatement BuildUpdateStatement(const std::string& updateTable, UpdateMode mode, const RowChange& change) {
    return Generator(updateTable, mode, change).Run();
}

}  // namespace data
