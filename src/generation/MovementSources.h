#pragma once

#include <string>
#include <vector>

namespace generation {

// The two row sources of the sell-out files, built from the ERP's invoices:
// the outgoing movement rows (items of invoices issued for sales orders) and
// the return movement rows (items of invoices that brought goods back, tied
// to the returned order). Both are limited to one integration (its company,
// supplier and enabled products) and a period of emission dates; aliases are
// the same in every file: i, f, p, pr, pro, nf, inf, ns / ne, bo, ct, pd,
// c (customer, and order category in the outgoing rows), r, e.
//
// Each function gives the FROM and WHERE clauses, one per line, for a select
// list that the file's statement puts in front.
struct MovementVariant {
    // Condition on the emission date.
    std::string period = "nf.data_emissao between :data_inicial and :data_final";
    // Condition on the status of outgoing invoices.
    std::string outgoingStatus = "nf.situacao in ('A','C')";
    // Further sources and conditions, for the outgoing and the return rows.
    std::vector<std::string> outgoingSources, outgoingConditions;
    std::vector<std::string> returnSources, returnConditions;
};

std::string OutgoingMovementSource(const MovementVariant& variant = {});
std::string ReturnMovementSource(const MovementVariant& variant = {});

}  // namespace generation
