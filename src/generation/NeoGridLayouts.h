#pragma once

#include <vector>

#include "FieldFormat.h"

// The records of the NeoGrid files, field by field in file order: a record is
// its query's columns joined by ";", so the field count is the query's.
namespace generation {

struct DelimitedField {
    const char* name;
    FieldFormat format;
};

struct DelimitedLayout {
    std::vector<DelimitedField> fields;
};

namespace neogrid {

const DelimitedLayout& Cabecalho();           // H, CNPJ, file date: CADPROD, CADSITE, PDVS
const DelimitedLayout& CabecalhoMovimento();  // H, CNPJ, the period: POSESTQ, SELLOUT
const DelimitedLayout& Fim();                 // E
const DelimitedLayout& Produto();             // CADPROD, 18 fields
const DelimitedLayout& CDS();                 // CADSITE, 8
const DelimitedLayout& PosicaoEstoque();      // POSESTQ, 9
const DelimitedLayout& Vendas();              // SELLOUT, 21
const DelimitedLayout& Clientes();            // PDVS, 17
const DelimitedLayout& ResumoVendasTitulo();  // SELLOUTALL's first line
const DelimitedLayout& ResumoVendas();        // SELLOUTALL, one line per kind of operation

}  // namespace neogrid

}  // namespace generation
