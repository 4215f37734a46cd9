/*
 * Assembles the FROM and WHERE text shared by the sell-out statements. Each of the two functions
 * passes its fixed tables and joins, with the variant's additions, to FromWhere, which only joins
 * strings and checks no SQL. The caller binds :id_integracao_neogrid and whatever the variant's
 * period names, by default :data_inicial and :data_final.
 */
#include "MovementSources.h"

namespace generation {

namespace {

// Takes the fixed lists by value so that it can append the extras, which therefore come last and
// may use the fixed aliases. Sources a, b with conditions x, y give "from a, b where x and y",
// each item on its own line; with no conditions there is no "where". A condition containing "or"
// needs its own parentheses, since "and" binds tighter.
std::string FromWhere(std::vector<std::string> sources, const std::vector<std::string>& extraSources,
                      std::vector<std::string> conditions, const std::vector<std::string>& extraConditions) {
    sources.insert(sources.end(), extraSources.begin(), extraSources.end());
    conditions.insert(conditions.end(), extraConditions.begin(), extraConditions.end());
    std::string text = "from ";
    for (std::size_t i = 0; i < sources.size(); ++i)
        text += (i ? ",\n     " : "") + sources[i];
    for (std::size_t i = 0; i < conditions.size(); ++i)
        text += (i ? "\nand " : "\nwhere ") + conditions[i];
    return text;
}

}  // namespace

// Invoice items match the integration's products by product code, while the enabled list matches
// them by sequence number, so both columns of korax_ven.produto take part. The joins are plain
// equalities: an invoice whose order has no representative gives no row.
std::string OutgoingMovementSource(const MovementVariant& variant) {
    return FromWhere(
        {"korax_ven.integracao_neogrid i", "korax_mat.fornecedor f", "korax_ven.parametros p",
         "korax_ven.produto_neogrid pr", "korax_ven.produto pro", "korax_nfe.nota_fiscal nf",
         "korax_nfe.item_nota inf", "korax_mat.nota_saida ns", "korax_ven.pedido pd", "korax_fin.cliente c",
         "korax_ven.categoria_pedido c", "korax_fin.representante r", "korax_fis.empresa e"},
        variant.outgoingSources,
        {"i.id_integracao_neogrid = :id_integracao_neogrid", "i.codigo_fornecedor = f.codigo_fornecedor",
         "i.codigo_empresa = p.codigo_empresa", "i.id_integracao_neogrid = pr.id_integracao_neogrid",
         "pr.sequencial_produto = pro.sequencial_produto", "nf.codigo_empresa = i.codigo_empresa",
         "nf.id_nota_fiscal = ns.id_nota_fiscal", "ns.codigo_cliente = c.codigo_cliente",
         "ns.sequencial_categoria_pedido = c.sequencial_categoria_pedido",
         "ns.sequencial_pedido = pd.sequencial_pedido", "pd.codigo_representante = r.codigo_representante",
         "c.operacao in ('V','B','O')", variant.period, "nf.id_nota_fiscal = inf.id_nota_fiscal",
         "inf.codigo_produto = pro.codigo_produto", "e.codigo_empresa = i.codigo_empresa", variant.outgoingStatus},
        variant.outgoingConditions);
}

// The returned order is reached through the occurrence report bo, so an entry note without one
// gives no row and one with two reports gives its items twice. Unlike the outgoing rows, the
// status is fixed at 'A', and a variant can only narrow it through returnConditions.
std::string ReturnMovementSource(const MovementVariant& variant) {
    return FromWhere(
        {"korax_ven.integracao_neogrid i", "korax_mat.fornecedor f", "korax_ven.parametros p",
         "korax_ven.produto_neogrid pr", "korax_ven.produto pro", "korax_nfe.nota_fiscal nf",
         "korax_nfe.item_nota inf", "korax_mat.nota_entrada ne", "korax_ven.boletim_ocorrencia_dev bo",
         "korax_ven.pedido pd", "korax_fin.cliente c", "korax_mat.categoria_nota_entrada ct",
         "korax_fin.representante r", "korax_fis.empresa e"},
        variant.returnSources,
        {"i.id_integracao_neogrid = :id_integracao_neogrid", "i.codigo_fornecedor = f.codigo_fornecedor",
         "i.codigo_empresa = p.codigo_empresa", "i.id_integracao_neogrid = pr.id_integracao_neogrid",
         "pr.sequencial_produto = pro.sequencial_produto", "nf.codigo_empresa = i.codigo_empresa",
         "nf.id_nota_fiscal = ne.id_nota_fiscal", "ne.codigo_cliente = c.codigo_cliente",
         "ne.sequencial_categoria_entrada = ct.sequencial_categoria_entrada",
         "bo.sequencial_nota_entrada = ne.sequencial_nota_entrada", "bo.sequencial_pedido = pd.sequencial_pedido",
         "pd.codigo_representante = r.codigo_representante", variant.period,
         "nf.id_nota_fiscal = inf.id_nota_fiscal", "inf.codigo_produto = pro.codigo_produto",
         "e.codigo_empresa = i.codigo_empresa", "nf.situacao = 'A'"},
        variant.returnConditions);
}

}  // namespace generation
