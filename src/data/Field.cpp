/*
 * Gives typed access to one column of a data set, identified by its index in the owning query. Old
 * values come from that query and new ones are handed to it, converted to the field's type first;
 * conversion errors gain the names of the field and the query.
 */
#include "Field.h"

#include "DataError.h"
#include "Query.h"
#include "TextUtil.h"

namespace data {

Field::Field(Query& query, int index, ColumnInfo info, FieldType type)
    : query_(query), index_(index), info_(std::move(info)), type_(type) {}

const Value& Field::OldValue() const { return query_.OldValueOf(index_); }

std::string Field::Where() const { return "campo " + Name() + " de " + query_.Name(); }

template <typename ReadFn>
auto Field::Read(ReadFn read) const -> decltype(read(std::declval<const Value&>())) {
    try {
        return read(GetValue());
    } catch (const DataError& error) {
        throw DataError(Where() + ": " + error.what());
    }
}

std::string Field::AsText() const {
    return Read([](const Value& v) { return v.AsText(); });
}
double Field::AsNumber() const {
    return Read([](const Value& v) { return v.AsNumber(); });
}
std::int64_t Field::AsInteger() const {
    return Read([](const Value& v) { return v.AsInteger(); });
}
double Field::AsDateTime() const {
    return Read([](const Value& v) { return v.AsDateTime(); });
}
bool Field::AsBoolean() const {
    return Read([](const Value& v) { return v.AsBoolean(); });
}

void Field::SetValue(const Value& value) {
    Value converted;
    try {
        // Converting before the query is touched means a refused value leaves the row unchanged.
        converted = value.ConvertedTo(KindOf(type_));
    } catch (const DataError& error) {
        throw DataError(Where() + ": " + error.what());
    }
    query_.SetFieldValue(index_, std::move(converted));
}

void Field::SetText(const std::string& text) {
    // An empty text in a field that is not text means "no value".
    if (type_ != FieldType::Text && type_ != FieldType::Unknown && Trim(text).empty())
        SetValue(Value());
    else
        SetValue(Value::Text(text));
}

}  // namespace data
