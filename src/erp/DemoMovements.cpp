#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include "CalendarDays.h"
#include "DemoWorld.h"
#include "TableInserter.h"

namespace erp::demo {

namespace {

// Quantities travel as thousandths and money as thousandths of a real, so
// that the stored values are exact decimals whatever the platform.
constexpr double kThousandths = 1000.0;

int InvoicesPerDay(int company) { return company == 1 ? 80 : 60; }

std::int64_t AverageLineQuantity(const Product& product) {
    if (product.weighed) return 12750;
    if (product.unit == "CX" || product.unit == "FD") return 5500;
    return 18500;
}

struct Line {
    const Product* product;
    std::int64_t quantity;  // thousandths
    std::int64_t total;     // thousandths of a real
    std::string unit;
};

// Stock movements gathered per day, warehouse, material and origin, written
// once the invoices are done (a day's sales make one exit per material).
using StockKey = std::tuple<double, int, std::int64_t, std::string>;

class MovementWriter {
public:
    MovementWriter(sqlite3* db, DemoRandom& random, const World& world, int scale)
        : random_(random),
          world_(world),
          scale_(scale),
          orders_(db, "korax_ven", "pedido",
                  {"sequencial_pedido", "codigo_empresa", "codigo_cliente", "codigo_representante", "id_equipe_venda",
                   "sequencial_categoria_pedido", "data_pedido", "data_faturamento", "valor_total"}),
          invoices_(db, "korax_nfe", "nota_fiscal",
                    {"id_nota_fiscal", "codigo_empresa", "numero_documento", "serie", "tipo_operacao", "data_emissao",
                     "situacao", "cep_dest", "valor_total"}),
          items_(db, "korax_nfe", "item_nota",
                 {"id_nota_fiscal", "numero_item", "codigo_produto", "quantidade", "unidade_medida", "valor_unitario",
                  "total_item", "cfop"}),
          outgoing_(db, "korax_mat", "nota_saida",
                    {"sequencial_nota_saida", "id_nota_fiscal", "codigo_empresa", "codigo_cliente", "sequencial_pedido",
                     "sequencial_categoria_pedido", "data_saida"}),
          incoming_(db, "korax_mat", "nota_entrada",
                    {"sequencial_nota_entrada", "id_nota_fiscal", "codigo_empresa", "codigo_cliente",
                     "codigo_fornecedor", "sequencial_categoria_entrada", "data_entrada"}),
          occurrences_(
              db, "korax_ven", "boletim_ocorrencia_dev",
              {"sequencial_boletim", "sequencial_nota_entrada", "sequencial_pedido", "data_ocorrencia", "motivo"}),
          stockMovements_(db, "korax_mat", "movimento_estoque",
                          {"sequencial_movimento", "codigo_material", "codigo_almoxarifado", "data_movimento",
                           "tipo_movimento", "quantidade", "origem"}) {
        for (const auto& product : world.products) {
            if (!product.sellable) continue;
            totalPopularity_ += product.popularity;
            sellable_.push_back(&product);
            cumulative_.push_back(totalPopularity_);
        }
    }

    Counters Write() {
        WriteOpeningStock();
        for (double day = world_.periodStart; day <= world_.periodEnd; ++day) {
            if (WeekDay(day) == 0) continue;  // no invoicing on Sundays
            for (const auto& company : world_.companies) {
                if (WeekDay(day) == 1) WritePurchases(company, day);
                const int invoices = InvoicesPerDay(company.code) * scale_;
                for (int n = 0; n < invoices; ++n) WriteSale(company, day);
            }
        }
        FlushStock();
        return counters_;
    }

private:
    // What one week of sales of the product takes out of a company's stock.
    std::int64_t WeeklyDemand(const Product& product, int company) const {
        const double linesPerWeek =
            6.0 * InvoicesPerDay(company) * scale_ * 11.0 * product.popularity / static_cast<double>(totalPopularity_);
        const auto demand = static_cast<std::int64_t>(linesPerWeek * static_cast<double>(AverageLineQuantity(product)));
        return (demand / 1000 + 1) * 1000;  // whole units
    }

    void WriteOpeningStock() {
        for (const auto& company : world_.companies) {
            for (const auto& product : world_.products) {
                if (product.startsWithoutStock) continue;
                const std::int64_t quantity = product.sellable ? 2 * WeeklyDemand(product, company.code) : 12000;
                stock_[{world_.periodStart - 1, company.warehouse, product.material, "INVENTÁRIO"}] += quantity;
            }
        }
    }

    void WritePurchases(const Company& company, double day) {
        for (const Product* product : sellable_) {
            if (product->startsWithoutStock) continue;
            stock_[{day, company.warehouse, product->material, "COMPRA"}] += WeeklyDemand(*product, company.code);
        }
    }

    const Product& PickProduct() {
        const auto ticket = random_.Between(1, totalPopularity_);
        const auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), ticket);
        return *sellable_[static_cast<std::size_t>(it - cumulative_.begin())];
    }

    std::vector<Line> PickLines(int category) {
        const auto count = static_cast<std::size_t>(random_.Between(2, 20));
        std::vector<Line> lines;
        for (std::size_t attempt = 0; lines.size() < count && attempt < count * 4; ++attempt) {
            const Product& product = PickProduct();
            const bool repeated =
                std::any_of(lines.begin(), lines.end(), [&](const Line& line) { return line.product == &product; });
            if (repeated) continue;
            Line line{&product, 0, 0, product.unit};
            if (product.weighed) {
                line.quantity = random_.Between(10, 500) * 50;  // 0.5 kg to 25 kg
                if (product.unit == "KG" && random_.Chance(30)) line.unit = "kg";
            } else if (product.unit == "CX" || product.unit == "FD") {
                line.quantity = random_.Between(1, 10) * 1000;
            } else {
                line.quantity = random_.Between(1, 36) * 1000;
            }
            const std::int64_t discount =
                (category == kSaleCash || category == kSaleCredit) ? random_.Between(0, 8) : 0;
            line.total = (line.quantity * product.priceCents * (100 - discount) + 5000) / 10000;
            lines.push_back(std::move(line));
        }
        return lines;
    }

    static int Cfop(int category, bool sameState, bool incoming) {
        if (incoming) return sameState ? 1202 : 2202;
        switch (category) {
            case kBonus: return 5910;
            case kTransfer: return 5152;
            case kShowroom: return 5912;
            default: return sameState ? 5102 : 6102;
        }
    }

    std::int64_t NextDocument(int company) {
        auto& number = documentNumbers_[company];
        if (number == 0) number = company == 1 ? 45000 : 12000;
        return ++number;
    }

    void WriteInvoice(std::int64_t invoice, const Company& company, double day, const char* direction, bool cancelled,
                      const std::string& cep, const std::vector<Line>& lines, int category, bool sameState) {
        std::int64_t total = 0;
        int number = 0;
        const bool incoming = direction[0] == 'E';
        for (const auto& line : lines) {
            total += line.total;
            items_.Insert({invoice, ++number, line.product->code, static_cast<double>(line.quantity) / kThousandths,
                           line.unit, static_cast<double>(line.product->priceCents) / 100.0,
                           static_cast<double>(line.total) / kThousandths, Cfop(category, sameState, incoming)});
        }
        invoices_.Insert({invoice, company.code, NextDocument(company.code), "1", direction, day, cancelled ? "C" : "A",
                          cep, static_cast<double>((total + 5) / 10) / 100.0});
        counters_.notasFiscais++;
        counters_.itensNota += number;
    }

    void WriteSale(const Company& company, double day) {
        const int roll = static_cast<int>(random_.Between(0, 99));
        const int category = roll < 46   ? kSaleCash
                             : roll < 84 ? kSaleCredit
                             : roll < 91 ? kBonus
                             : roll < 95 ? kTransfer
                             : roll < 97 ? kShowroom
                                         : kSaleCredit;
        Customer customer;
        if (category == kTransfer) {
            customer = {company.transferCustomer, company.uf, company.transferCep, company.transferRepresentative};
        } else {
            customer = random_.Pick(world_.customersByCompany.at(company.code));
        }
        const bool cancelled = random_.Chance(2);
        const std::optional<int> team =
            random_.Chance(5) ? std::nullopt : world_.teamOfRepresentative.at(customer.representative);
        const std::vector<Line> lines = PickLines(category);

        const std::int64_t order = ++orderKey_;
        const std::int64_t invoice = ++invoiceKey_;
        std::int64_t total = 0;
        for (const auto& line : lines) total += line.total;
        orders_.Insert({order, company.code, customer.code, customer.representative, team, category,
                        day - static_cast<double>(random_.Between(0, 3)), day,
                        static_cast<double>((total + 5) / 10) / 100.0});
        counters_.pedidos++;
        const bool sameState = customer.uf == company.uf;
        WriteInvoice(invoice, company, day, "S", cancelled, customer.cep, lines, category, sameState);
        outgoing_.Insert({++outgoingKey_, invoice, company.code, customer.code, order, category, day});

        if (cancelled) return;
        for (const auto& line : lines) {
            stock_[{day, company.warehouse, line.product->material, "VENDA"}] -= line.quantity;
        }
        const bool sale = category == kSaleCash || category == kSaleCredit;
        if (sale && random_.Chance(2)) WriteReturn(company, day, customer, order, lines, sameState);
        lastOrderOf_[customer.code] = order;
    }

    // A customer sends part of an invoice back: an incoming invoice with its
    // incoming note and, as a rule, one occurrence record naming the order.
    void WriteReturn(const Company& company, double saleDay, const Customer& customer, std::int64_t order,
                     const std::vector<Line>& sold, bool sameState) {
        const double day = saleDay + static_cast<double>(random_.Between(2, 12));
        if (day > world_.periodEnd || WeekDay(day) == 0) return;
        const std::int64_t number = ++returnCount_;

        std::vector<Line> lines;
        const auto count = std::min<std::size_t>(sold.size(), static_cast<std::size_t>(random_.Between(1, 3)));
        for (std::size_t i = 0; i < count; ++i) {
            Line line = sold[i];
            if (!line.product->weighed && line.quantity > 1000 && random_.Chance(50)) {
                const std::int64_t part = line.quantity / 2000 * 1000;
                line.total = line.total * part / line.quantity;
                line.quantity = part;
            }
            lines.push_back(line);
        }
        if (number % 15 == 0) lines.push_back(lines.front());  // the same item typed twice

        const bool cancelled = number % 20 == 7;
        const std::int64_t invoice = ++invoiceKey_;
        const std::int64_t note = ++incomingKey_;
        WriteInvoice(invoice, company, day, "E", cancelled, customer.cep, lines, 0, sameState);
        incoming_.Insert({note, invoice, company.code, customer.code, nullptr, kCustomerReturn, day});
        counters_.devolucoes++;

        // Every 20th return lacks its occurrence record; every 10th has two,
        // the second naming an earlier order of the same customer.
        if (number % 20 != 0) {
            occurrences_.Insert({++occurrenceKey_, note, order, day, "AVARIA NO TRANSPORTE"});
            if (number % 10 == 5) {
                const auto earlier = lastOrderOf_.find(customer.code);
                const std::int64_t other = earlier != lastOrderOf_.end() ? earlier->second : order;
                occurrences_.Insert({++occurrenceKey_, note, other, day, "PRODUTO FORA DO PRAZO DE VALIDADE"});
            }
        }
        if (cancelled) return;
        for (const auto& line : lines) {
            stock_[{day, company.warehouse, line.product->material, "DEVOLUÇÃO"}] += line.quantity;
        }
    }

    void FlushStock() {
        std::int64_t key = 0;
        for (const auto& [where, quantity] : stock_) {
            const auto& [day, warehouse, material, origin] = where;
            stockMovements_.Insert({++key, material, warehouse, day, quantity < 0 ? "S" : "E",
                                    static_cast<double>(quantity) / kThousandths, origin});
        }
        counters_.movimentosEstoque = key;
    }

    DemoRandom& random_;
    const World& world_;
    int scale_;
    TableInserter orders_, invoices_, items_, outgoing_, incoming_, occurrences_, stockMovements_;
    std::map<StockKey, std::int64_t> stock_;
    std::vector<const Product*> sellable_;
    std::vector<std::int64_t> cumulative_;
    std::int64_t totalPopularity_ = 0;
    std::map<int, std::int64_t> documentNumbers_;
    std::map<std::int64_t, std::int64_t> lastOrderOf_;
    std::int64_t orderKey_ = 0, invoiceKey_ = 0, outgoingKey_ = 0, incomingKey_ = 0, occurrenceKey_ = 0;
    std::int64_t returnCount_ = 0;
    Counters counters_;
};

}  // namespace

Counters WriteMovements(sqlite3* db, DemoRandom& random, const World& world, int scale) {
    return MovementWriter(db, random, world, scale).Write();
}

}  // namespace erp::demo
