#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace data {
class Query;
class Value;
}  // namespace data

namespace generation {

// An exact decimal figure in millionths. The files write quantities with three
// (NeoGrid) or four (Mtrix) decimals and money with two, so every figure they
// hold, and the product of a Mtrix quantity by its unit price, is whole here.
using Millionths = std::int64_t;

// The kinds of operation of the sell-out, in the order of the sell-out summary's labels.
enum class Operation { Vendas, Bonificacoes, Transferencias, Cancelamentos, Devolucoes };
inline constexpr std::array<Operation, 5> kOperations{Operation::Vendas, Operation::Bonificacoes,
                                                      Operation::Transferencias, Operation::Cancelamentos,
                                                      Operation::Devolucoes};
// "Vendas", "Bonificações", "Transferências", "Cancelamentos", "Devoluções".
const char* OperationLabel(Operation operation);

struct OperationTotal {
    std::int64_t records = 0;
    Millionths quantity = 0;  // units
    Millionths value = 0;     // reais
    bool operator==(const OperationTotal&) const = default;
};

// What an integration's sales file (SELLOUT or VENDAS) holds per kind of
// operation, summed from its records as they were written: counters only.
// Quantities and values are positive, returns too.
class ControlTotals {
public:
    // Raises GenerationError when a sum leaves the counters' range.
    void Add(Operation operation, Millionths quantity, Millionths value);
    const OperationTotal& operator[](Operation operation) const {
        return operations_[static_cast<std::size_t>(operation)];
    }
    bool operator==(const ControlTotals&) const = default;

private:
    std::array<OperationTotal, kOperations.size()> operations_{};
};

// A decimal text ("12.5", "-0003,20", "1234", blanks around it) times
// 10^`scale`, rounded half away from zero past that; "." or "," as the
// decimal separator. Raises GenerationError naming `what` when the text is no
// such number or the result leaves the range.
std::int64_t ScaledDecimal(std::string_view text, int scale, const std::string& what);

// A figure rounded half away from zero to `decimals` decimals (0 to 6): the
// value of a Mtrix record (quantity times unit price) has up to six, money is
// shown in centavos.
Millionths RoundedMillionths(Millionths value, int decimals);

// A figure in millionths as text: at least `decimals` decimals and more when
// the figure has them, `decimalSeparator` before them, and the thousands
// grouped with `thousandsSeparator` unless it is 0.
std::string FormatMillionths(Millionths value, int decimals, char decimalSeparator, char thousandsSeparator = 0);

// Adds the record on which `query` stands to the totals; made once the
// statement is open, called after each of its records is written.
using RecordTally = std::function<void()>;

// NeoGrid SELLOUT (Q_Vendas): the kind from tipo_transacao (V, B, T, C, DV),
// the quantity in thousandths and the value in centavos as written.
RecordTally SellOutTally(const data::Query& query, ControlTotals& totals);
// Mtrix VENDAS (Q_MTrixv11MovimentoVenda): a negative quantity is a return,
// else the kind from tipo_documento (N, B, T); the value is the quantity times
// the unit price, both as the record writes them.
RecordTally MtrixSalesTally(const data::Query& query, ControlTotals& totals);

}  // namespace generation
