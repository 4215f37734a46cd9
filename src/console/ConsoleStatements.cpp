/*
 * Builds the picker statements that depend on the integration or company at hand, with those
 * numbers written into the SQL text. Every number goes through NumeroSql, which throws before a
 * statement is handed out if the value is not a plain whole number.
 */
#include "ConsoleStatements.h"

#include <cmath>
#include <stdexcept>

namespace console {

std::string PesquisaProduto(double idIntegracao, double codigoEmpresa) {
    // The editor stores the picked "Chave" as the product's key. A material whose situacao is null
    // is left out too, because in SQL null <> 'B' is not true.
    return "select t.* from (\n"
           "select p.codigo_produto \"Código\",\n"
           "       p.descricao \"Descrição\",\n"
           "       p.sequencial_produto \"Chave\"\n"
           "from korax_ven.produto p, korax_mat.material m\n"
           "where m.codigo_material = p.codigo_material\n"
           "  and m.situacao <> 'B'\n"
           "  and not exists (select 1 from korax_ven.produto_neogrid pn\n"
           "                  where pn.sequencial_produto = p.sequencial_produto\n"
           "                    and pn.id_integracao_neogrid = " +
           NumeroSql(idIntegracao) +
           "\n"
           "                    and pn.codigo_empresa = " +
           NumeroSql(codigoEmpresa) +
           ")\n"
           "order by p.codigo_produto\n"
           ") t";
}

std::string PesquisaFilial(double idIntegracao) {
    // Suppliers whose cgc starts with the same eight characters as the company's get ordem 0 and
    // come first; a null cgc gives 1.
    return "select t.codigo_fornecedor \"Código\",\n"
           "       t.razao_social \"Nome\"\n"
           "from (select case when substr(f.cgc,1,8) = substr(fm.cgc,1,8) then 0 else 1 end ordem,\n"
           "             f.codigo_fornecedor,\n"
           "             f.razao_social\n"
           "      from korax_mat.fornecedor f,\n"
           "           korax_ven.integracao_neogrid i,\n"
           "           korax_mat.fornecedor fm\n"
           "      where i.codigo_empresa = fm.codigo_fornecedor\n"
           "        and i.id_integracao_neogrid = " +
           NumeroSql(idIntegracao) +
           "\n"
           "        and f.codigo_fornecedor <> i.codigo_fornecedor\n"
           "        and not exists (select 1 from korax_ven.integracao_neogrid_filiais fl\n"
           "                        where fl.id_integracao_neogrid = i.id_integracao_neogrid\n"
           "                          and fl.codigo_fornecedor = f.codigo_fornecedor)\n"
           "      order by ordem, razao_social) t";
}

std::string NumeroSql(double value) {
    // Keys and company codes are whole numbers; anything else in a statement
    // text would be a fault of the row, not something to print.
    if (!std::isfinite(value) || value != std::trunc(value) || std::fabs(value) >= 1e15)
        throw std::invalid_argument("Código inválido para a pesquisa: " + std::to_string(value));
    // Printing the double itself would give "42.000000"; the cast gives "42".
    return std::to_string(static_cast<long long>(value));
}

}  // namespace console
