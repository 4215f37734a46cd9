#pragma once

#include "PositionalLayout.h"

// The records of the Mtrix version 11 files, field by field.
namespace generation::mtrix {

const PositionalLayout& CabecalhoVenda();        // 22 characters
const PositionalLayout& MovimentoVenda();        // 177
const PositionalLayout& CabecalhoEstoque();      // 30
const PositionalLayout& MovimentoEstoque();      // 81 with a 14-digit CNPJ
const PositionalLayout& CabecalhoClientes();     // 22
const PositionalLayout& MovimentoClientes();     // 326
const PositionalLayout& CabecalhoForcaVendas();  // 22
const PositionalLayout& MovimentoForcaVendas();  // 229
const PositionalLayout& CabecalhoProduto();      // 19
const PositionalLayout& IdentificacaoProduto();  // 15
const PositionalLayout& MovimentoProduto();      // 277

}  // namespace generation::mtrix
