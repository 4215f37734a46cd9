#pragma once

#include <string>
#include <utility>
#include <vector>

#include "FieldFormat.h"

namespace data {
class Query;
class Value;
}  // namespace data

namespace generation {

// One fixed-width field of a positional record, as its query formats it.
struct PositionalField {
    const char* name;
    int width;
    // What the field holds, for the file checker; the writer writes it as the query gives it.
    FieldFormat format = {};
    // What a null value is written as: blanks of the width when not given.
    const char* whenNull = nullptr;
};

// Values whose fields hold less than the database may store.
enum class FieldLimit {
    Quantity,    // quantity × 10000: 15 integer digits (14 when negative), 4 decimals
    UnitPrice,   // centavos: 0.00 to 99999.99
    Stock,       // stock × 10000: 15 integer digits, 4 decimals
    PostalCode,  // at most 8 digits
};

// Whether a raw value (not null) fits a field of that limit.
bool FitsField(FieldLimit limit, const data::Value& value);

// A raw value, given by its column after the record's fields, that must fit
// the named field.
struct FieldCheck {
    const char* column;
    FieldLimit limit;
    const char* field;
};

// A positional record: its fields (the query's first columns), the checks on
// the raw values that follow them, and the columns that name the record in a
// message, with their labels ("nota", "produto").
struct PositionalLayout {
    std::vector<PositionalField> fields;
    std::vector<FieldCheck> checks;
    std::vector<std::pair<const char*, const char*>> record;

    int Width() const;
};

// Resolves a layout's check and record columns on an open query once, then
// checks each row; raises naming the field, the record and the value when a
// value does not fit its field (the writer adds the file and the statement).
class LayoutChecker {
public:
    LayoutChecker(const PositionalLayout& layout, const data::Query& query);
    void Check(const data::Query& query) const;

private:
    struct Resolved {
        int column;
        FieldLimit limit;
        const char* field;
    };
    std::string RecordText(const data::Query& query) const;

    std::vector<Resolved> checks_;
    std::vector<std::pair<int, const char*>> record_;
};

}  // namespace generation
