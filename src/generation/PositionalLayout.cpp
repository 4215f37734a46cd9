/*
 * Refuses rows whose raw values would not fit the fixed-width fields of a record. LayoutChecker
 * turns column names into indexes once, in its constructor, and Check then reads the query's
 * current row through those indexes. FitsField decides on the scaled value; only after it refuses
 * one do RecordText, SourceValue and RuleOf supply the parts of the GenerationError.
 */
#include "PositionalLayout.h"

#include <cmath>

#include "GenerationError.h"
#include "Query.h"
#include "RecordWriters.h"

namespace generation {

namespace {

struct LimitRule {
    double scale;      // the raw value is the source value times this
    const char* what;  // what the field holds, for the message
};

LimitRule RuleOf(FieldLimit limit) {
    switch (limit) {
        case FieldLimit::Quantity: return {10000, "no máximo 15 dígitos inteiros (14 se negativa) e 4 decimais"};
        case FieldLimit::UnitPrice: return {100, "de 0.00 a 99999.99"};
        case FieldLimit::Stock: return {10000, "no máximo 15 dígitos inteiros e 4 decimais"};
        case FieldLimit::PostalCode: return {1, "no máximo 8 dígitos"};
    }
    return {1, ""};
}

// Undoes the scaling for the message: a raw unit price of 12345 is shown as 123.45, with the
// workstation's decimal separator. A postal code has no scale and stays text.
std::string SourceValue(FieldLimit limit, const data::Value& value) {
    if (limit == FieldLimit::PostalCode) return value.AsText();
    std::string text;
    AppendFieldText(data::Value::Number(value.AsNumber() / RuleOf(limit).scale), text);
    return text;
}

int ColumnOf(const data::Query& query, const char* name) {
    const data::Field* field = query.FindField(name);
    if (!field) throw GenerationError(std::string("a consulta ") + query.Name() + " não tem a coluna " + name);
    return field->Index();
}

}  // namespace

bool FitsField(FieldLimit limit, const data::Value& value) {
    if (limit == FieldLimit::PostalCode) return value.AsText().size() <= 8;
    const double v = value.AsNumber();
    // A quantity of 1.23456 arrives as 12345.6 and is refused here.
    if (std::trunc(v) != v) return false;  // more decimals than the field has
    switch (limit) {
        // 15 integer digits and 4 decimals make 19 digits, hence the bound 1e19. A negative
        // quantity has one integer digit less, 18 in all, hence -1e18.
        case FieldLimit::Quantity: return v >= 0 ? v < 1e19 : v > -1e18;
        case FieldLimit::UnitPrice: return v >= 0 && v < 1e7;
        case FieldLimit::Stock: return v >= 0 && v < 1e19;
        case FieldLimit::PostalCode: break;
    }
    return true;
}

int PositionalLayout::Width() const {
    int width = 0;
    for (const PositionalField& field : fields) width += field.width;
    return width;
}

LayoutChecker::LayoutChecker(const PositionalLayout& layout, const data::Query& query) {
    for (const FieldCheck& check : layout.checks)
        checks_.push_back({ColumnOf(query, check.column), check.limit, check.field});
    for (const auto& [column, label] : layout.record) record_.emplace_back(ColumnOf(query, column), label);
}

std::string LayoutChecker::RecordText(const data::Query& query) const {
    std::string text;
    for (const auto& [column, label] : record_)
        text += std::string(text.empty() ? "" : ", ") + label + " " + query.Fields(column).AsText();
    return text;
}

void LayoutChecker::Check(const data::Query& query) const {
    for (const Resolved& check : checks_) {
        const data::Value& value = query.Fields(check.column).GetValue();
        // A null passes, since FitsField needs a value to compare. The first value that does not
        // fit ends the check of the row.
        if (value.IsNull() || FitsField(check.limit, value)) continue;
        throw GenerationError(RecordText(query) + ": o campo " + check.field + " não comporta o valor " +
                              SourceValue(check.limit, value) + " (" + RuleOf(check.limit).what + ")");
    }
}

}  // namespace generation
