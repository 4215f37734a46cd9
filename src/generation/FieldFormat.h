#pragma once

// What a field of an exchange record holds, as the file's partner reads it:
// the one description of each field that the file checker applies.
namespace generation {

enum class FieldShape : unsigned char {
    Text,                // free text
    Blank,               // nothing: empty (delimited) or blanks (positional)
    Literal,             // exactly `values`
    Code,                // one of the "|"-separated `values`
    Digits,              // digits only
    Integer,             // a whole number; a leading "-" when signed
    Number,              // a number, maybe with a fraction after "." or ","
    Decimal,             // digits, ".", `decimals` digits, filling the width; "-" first when signed
    Date,                // AAAAMMDD, a day that exists
    DateDayFirst,        // DDMMAAAA, a day that exists
    Cnpj,                // 14 digits whose check digits hold
    CnpjAsStored,        // a CNPJ as the ERP stores it: 14 digits or 99.999.999/9999-99
    CnpjOrCpf,           // a CNPJ (14 digits) or a CPF (11 digits) whose check digits hold
    BarCode,             // an EAN-13/EAN-14 whose check digit holds, else the product's own code
    BarCodeKind,         // 1 for a 13-character bar code, 2 for 14, 3 otherwise (`related`: the bar code)
    State,               // a Brazilian state's two letters
    PostalCode,          // 8 digits
    PostalCodeHyphen,    // 99999-999
    PostalCodeAsStored,  // 8 digits or 99999-999
};

// Where a positional field's value sits; blanks fill the other side.
enum class Alignment : unsigned char { Left, Right };

struct FieldFormat {
    FieldShape shape = FieldShape::Text;
    const char* values = nullptr;   // Literal, Code
    const char* related = nullptr;  // another field of the record this one is checked against
    int decimals = 0;               // Decimal
    int maxLength = 0;              // the longest value, in characters (0: the field's width or no limit)
    bool isSigned = false;
    bool optional = false;  // may be empty (all blanks)
    bool unique = false;    // no two records of a file carry the same value
    bool sameAsRelated = false;
    Alignment alignment = Alignment::Left;

    constexpr FieldFormat Optional() const {
        FieldFormat f = *this;
        f.optional = true;
        return f;
    }
    constexpr FieldFormat RightAligned() const {
        FieldFormat f = *this;
        f.alignment = Alignment::Right;
        return f;
    }
    constexpr FieldFormat Signed() const {
        FieldFormat f = *this;
        f.isSigned = true;
        return f;
    }
    constexpr FieldFormat AtMost(int characters) const {
        FieldFormat f = *this;
        f.maxLength = characters;
        return f;
    }
    constexpr FieldFormat Unique() const {
        FieldFormat f = *this;
        f.unique = true;
        return f;
    }
    // A bar code that is not an EAN must be the product code of this field.
    constexpr FieldFormat OrProductCode(const char* productCodeField) const {
        FieldFormat f = *this;
        f.related = productCodeField;
        return f;
    }
    // The value repeats the first field of that name in the record.
    constexpr FieldFormat SameAs(const char* field) const {
        FieldFormat f = *this;
        f.related = field;
        f.sameAsRelated = true;
        return f;
    }
};

namespace format {

constexpr FieldFormat Text() { return {FieldShape::Text}; }
constexpr FieldFormat Blank() { return {FieldShape::Blank}; }
constexpr FieldFormat Literal(const char* text) { return {FieldShape::Literal, text}; }
constexpr FieldFormat Code(const char* values) { return {FieldShape::Code, values}; }
constexpr FieldFormat Digits() { return {FieldShape::Digits}; }
constexpr FieldFormat Integer() { return {FieldShape::Integer}; }
constexpr FieldFormat Number() { return {FieldShape::Number}; }
constexpr FieldFormat Decimal(int decimals) { return {.shape = FieldShape::Decimal, .decimals = decimals}; }
constexpr FieldFormat Date() { return {FieldShape::Date}; }
constexpr FieldFormat DateDayFirst() { return {FieldShape::DateDayFirst}; }
constexpr FieldFormat Cnpj() { return {FieldShape::Cnpj}; }
constexpr FieldFormat CnpjAsStored() { return {FieldShape::CnpjAsStored}; }
constexpr FieldFormat CnpjOrCpf() { return {FieldShape::CnpjOrCpf}; }
constexpr FieldFormat BarCode() { return {FieldShape::BarCode}; }
constexpr FieldFormat BarCodeKind(const char* barCodeField) {
    return {.shape = FieldShape::BarCodeKind, .related = barCodeField};
}
constexpr FieldFormat State() { return {FieldShape::State}; }
constexpr FieldFormat PostalCode() { return {FieldShape::PostalCode}; }
constexpr FieldFormat PostalCodeHyphen() { return {FieldShape::PostalCodeHyphen}; }
constexpr FieldFormat PostalCodeAsStored() { return {FieldShape::PostalCodeAsStored}; }

}  // namespace format

}  // namespace generation
