#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "Engine.h"
#include "Value.h"

namespace data {

class Query;

// How a field takes part in the statements a data set generates for its
// cached changes: written by INSERT and UPDATE, compared in the row
// condition, part of the row's key.
struct UpdateRoles {
    bool inUpdate = true;
    bool inWhere = true;
    bool inKey = false;

    static UpdateRoles None() { return {false, false, false}; }
    static UpdateRoles Key() { return {true, true, true}; }
    bool operator==(const UpdateRoles&) const = default;
};

// One column of a data set. Reads the current row (or the row being edited);
// writes require the edit or insert state and convert to the field's type.
class Field {
public:
    Field(Query& query, int index, ColumnInfo info, FieldType type);

    const std::string& Name() const { return info_.name; }
    const ColumnInfo& Info() const { return info_; }
    FieldType Type() const { return type_; }
    int Index() const { return index_; }

    const Value& GetValue() const;
    // The value before the pending change of the current row.
    const Value& OldValue() const;
    bool IsNull() const { return GetValue().IsNull(); }

    std::string AsText() const;
    double AsNumber() const;
    std::int64_t AsInteger() const;
    double AsDateTime() const;
    bool AsBoolean() const;

    void SetValue(const Value& value);
    void SetText(const std::string& text);
    void SetNumber(double v) { SetValue(Value::Number(v)); }
    void SetInteger(std::int64_t v) { SetValue(Value::Integer(v)); }
    void SetDateTime(double days) { SetValue(Value::Date(days)); }
    void Clear() { SetValue(Value()); }

    UpdateRoles Roles() const { return roles_; }
    void SetRoles(UpdateRoles roles) { roles_ = roles; }
    bool Required() const { return required_; }
    void SetRequired(bool required) { required_ = required; }

private:
    // Context for conversion errors: "campo X de Q_Produtos".
    std::string Where() const;
    template <typename ReadFn>
    auto Read(ReadFn read) const -> decltype(read(std::declval<const Value&>()));

    Query& query_;
    int index_;
    ColumnInfo info_;
    FieldType type_;
    UpdateRoles roles_;
    bool required_ = false;
};

// A bind parameter of a statement.
class Param {
public:
    explicit Param(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    const Value& GetValue() const { return value_; }
    bool Bound() const { return bound_; }

    void SetValue(const Value& value) {
        value_ = value;
        bound_ = true;
    }
    void SetNumber(double v) { SetValue(Value::Number(v)); }
    void SetInteger(std::int64_t v) { SetValue(Value::Integer(v)); }
    void SetText(const std::string& v) { SetValue(Value::Text(v)); }
    void SetDate(double days) { SetValue(Value::Date(days)); }
    void SetNull() { SetValue(Value()); }
    // Back to "no value": opening the statement then fails.
    void Unbind() {
        value_ = Value();
        bound_ = false;
    }

private:
    std::string name_;
    Value value_;
    bool bound_ = false;
};

}  // namespace data
