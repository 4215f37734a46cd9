/*
 * Sums the records of a sales query into totals per kind of operation, in whole millionths so that
 * no fraction is lost to floating point. SellOutTally and MtrixSalesTally look the fields up once
 * and return a function that reads the current record, picks its operation, scales its figures and
 * passes them to ControlTotals::Add. That function keeps references to the fields and the totals,
 * so both must outlive it. RoundedMillionths and FormatMillionths turn the figures into rounded
 * values and text.
 */
#include "ControlTotals.h"

#include <cctype>
#include <cstdlib>

#include "GenerationError.h"
#include "Query.h"
#include "RecordWriters.h"
#include "VisibleText.h"

namespace generation {

namespace {

constexpr std::int64_t kMillion = 1'000'000;

[[noreturn]] void OutOfRange(const std::string& what) {
    throw GenerationError("total de controle fora do alcance ao somar " + what);
}

// Signed overflow is undefined in C++, so the builtin detects it and the sum is refused with an
// error naming what was being added.
Millionths Sum(Millionths a, Millionths b, const std::string& what) {
    Millionths sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) OutOfRange(what);
    return sum;
}

Millionths Product(Millionths a, Millionths b, const std::string& what) {
    Millionths product = 0;
    if (__builtin_mul_overflow(a, b, &product)) OutOfRange(what);
    return product;
}

// A field's value as the record writers write it, times 10^scale.
Millionths FieldFigure(const data::Field& field, int scale) {
    const data::Value& value = field.GetValue();
    // A null field adds nothing to the total, but its record is still counted.
    if (value.IsNull()) return 0;
    // Integers are scaled without passing through text: 12 at scale 3 gives 12000.
    if (value.Kind() == data::ValueKind::Integer) {
        Millionths power = 1;
        for (int i = 0; i < scale; ++i) power *= 10;
        Millionths figure = 0;
        if (__builtin_mul_overflow(value.AsInteger(), power, &figure)) OutOfRange("o campo " + field.Name());
        return figure;
    }
    std::string text;
    if (value.Kind() == data::ValueKind::Text)
        text = value.TextRef();
    else
        AppendFieldText(value, text);
    return ScaledDecimal(text, scale, "o campo " + field.Name());
}

// The field's text without the blanks the record may carry around it.
std::string_view Trimmed(const data::Field& field, std::string& holder) {
    // The returned view points into holder, which must stay alive and unchanged while the view is
    // used.
    holder = field.AsText();
    std::string_view text = holder;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Being noreturn, it lets the tallies leave operation unassigned in their last branch.
[[noreturn]] void UnknownKind(const data::Field& field, std::string_view found) {
    throw GenerationError("o campo " + field.Name() + " traz um tipo de operação desconhecido: '" +
                          data::VisibleText(found, data::kControlRules) + "'");
}

}  // namespace

const char* OperationLabel(Operation operation) {
    switch (operation) {
        case Operation::Vendas: return "Vendas";
        case Operation::Bonificacoes: return "Bonificações";
        case Operation::Transferencias: return "Transferências";
        case Operation::Cancelamentos: return "Cancelamentos";
        case Operation::Devolucoes: return "Devoluções";
    }
    return "";
}

void ControlTotals::Add(Operation operation, Millionths quantity, Millionths value) {
    // The enumerator's value is the index, so the order of Operation and the size of kOperations
    // must stay in step.
    OperationTotal& total = operations_[static_cast<std::size_t>(operation)];
    const std::string what = std::string("as ") + OperationLabel(operation);
    total.quantity = Sum(total.quantity, quantity, what);
    total.value = Sum(total.value, value, what);
    ++total.records;
}

// Digits gather in a magnitude without sign, and the scale is made up at the end. "12.5" at scale
// 4 reads 125 with one decimal, then three multiplications by 10 give 125000.
std::int64_t ScaledDecimal(std::string_view text, int scale, const std::string& what) {
    const auto refuse = [&]() -> Millionths {
        throw GenerationError(what + " não é um número: '" + data::VisibleText(text, data::kControlRules) + "'");
    };
    std::string_view rest = text;
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    Millionths magnitude = 0;
    bool digits = false, separator = false, roundUp = false;
    int decimals = 0;
    for (const char c : rest) {
        if (c == '.' || c == ',') {
            // A second separator is refused, so a text with grouped thousands such as "1.234,56"
            // is an error and not a wrong figure.
            if (separator) return refuse();
            separator = true;
            continue;
        }
        // The cast matters: isdigit is undefined for negative char values, which accented bytes
        // can be.
        if (!std::isdigit(static_cast<unsigned char>(c))) return refuse();
        digits = true;
        // Past the scale, digits are still checked but no longer added. "0.1249" at scale 2 keeps
        // 12; the 4 leaves roundUp false, and the 9 finds decimals already beyond the scale.
        if (separator && decimals >= scale) {
            // The first digit past the scale decides the rounding; the others cannot change it.
            if (decimals++ == scale) roundUp = c >= '5';
            continue;
        }
        if (separator) ++decimals;
        magnitude = Sum(Product(magnitude, 10, what), c - '0', what);
    }
    // Refuses texts without a digit: empty, blank, a lone sign or a lone separator.
    if (!digits) return refuse();
    for (int i = std::min(decimals, scale); i < scale; ++i) magnitude = Product(magnitude, 10, what);
    // Rounding comes before the sign, which makes halves go away from zero: "-0.125" at scale 2
    // goes from 12 to 13, then to -13.
    if (roundUp) magnitude = Sum(magnitude, 1, what);
    return negative ? -magnitude : magnitude;
}

Millionths RoundedMillionths(Millionths value, int decimals) {
    Millionths unit = 1;
    for (int i = decimals; i < 6; ++i) unit *= 10;
    // The remainder takes the sign of the value. With two decimals the unit is 10000: -1235000
    // leaves -5000 and down is -1230000; twice 5000 reaches the unit, so the result is -1240000.
    const Millionths rest = value % unit;
    const Millionths down = value - rest;
    if (2 * (rest < 0 ? -rest : rest) < unit) return down;
    return rest < 0 ? Sum(down, -unit, "o arredondamento") : Sum(down, unit, "o arredondamento");
}

std::string FormatMillionths(Millionths value, int decimals, char decimalSeparator, char thousandsSeparator) {
    // The magnitude as unsigned: the lowest value has no positive counterpart.
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
    const std::string whole = std::to_string(magnitude / kMillion);
    std::string fraction = std::to_string(magnitude % kMillion);
    // Restores the leading zeros that to_string drops: 1050000 has the fraction 50000, which
    // becomes "050000" and, with two decimals, is cut to "05".
    fraction.insert(0, 6 - fraction.size(), '0');
    while (static_cast<int>(fraction.size()) > decimals && fraction.back() == '0') fraction.pop_back();

    std::string text = negative ? "-" : "";
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A separator goes in wherever the digits still to come are a multiple of three: "1234567"
        // gets one before the 2 and one before the 5.
        if (thousandsSeparator && i > 0 && (whole.size() - i) % 3 == 0) text.push_back(thousandsSeparator);
        text.push_back(whole[i]);
    }
    if (!fraction.empty()) text += decimalSeparator + fraction;
    return text;
}

RecordTally SellOutTally(const data::Query& query, ControlTotals& totals) {
    const data::Field& kind = query.FieldByName("tipo_transacao");
    const data::Field& quantity = query.FieldByName("quantidade_vendida");
    const data::Field& value = query.FieldByName("valor_total_item");
    // The scales bring the written units to millionths: 1500 thousandths times 10^3 is 1500000, or
    // 1.5 units, and 1999 centavos times 10^4 is 19990000, or 19.99 reais.
    return [&kind, &quantity, &value, &totals] {
        std::string holder;
        const std::string_view code = Trimmed(kind, holder);
        Operation operation;
        if (code == "V")
            operation = Operation::Vendas;
        else if (code == "B")
            operation = Operation::Bonificacoes;
        else if (code == "T")
            operation = Operation::Transferencias;
        else if (code == "C")
            operation = Operation::Cancelamentos;
        else if (code == "DV")
            operation = Operation::Devolucoes;
        else
            UnknownKind(kind, code);
        // Thousandths of a unit and centavos, as the file writes them.
        totals.Add(operation, FieldFigure(quantity, 3), FieldFigure(value, 4));
    };
}

RecordTally MtrixSalesTally(const data::Query& query, ControlTotals& totals) {
    const data::Field& kind = query.FieldByName("tipo_documento");
    const data::Field& quantity = query.FieldByName("quantidade_vendida");
    const data::Field& price = query.FieldByName("valor_unitario");
    return [&kind, &quantity, &price, &totals] {
        // Units with four decimals and reais with two, as the record writes them.
        const Millionths signedQuantity = FieldFigure(quantity, 4);
        // The sign only tells a return from the other kinds; the totals take the magnitude. A
        // negative quantity is a return whatever its document type, which is then not checked.
        const Millionths tenThousandths = std::llabs(signedQuantity);
        const Millionths centavos = FieldFigure(price, 2);
        Operation operation;
        std::string holder;
        const std::string_view code = Trimmed(kind, holder);
        if (signedQuantity < 0)
            operation = Operation::Devolucoes;
        else if (code == "N")
            operation = Operation::Vendas;
        else if (code == "B")
            operation = Operation::Bonificacoes;
        else if (code == "T")
            operation = Operation::Transferencias;
        else
            UnknownKind(kind, code);
        const std::string what = std::string("as ") + OperationLabel(operation);
        // Ten-thousandths times centavos are already millionths. 2.5 units at 19.90 are 25000 and
        // 1990: the quantity becomes 2500000 and the value 49750000, or 49.75 reais.
        totals.Add(operation, Product(tenThousandths, 100, what), Product(tenThousandths, centavos, what));
    };
}

}  // namespace generation
