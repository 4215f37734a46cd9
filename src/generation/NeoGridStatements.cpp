/*
 * Builds the SQL text of the NeoGrid product, site, stock, sales, point-of-sale and summary
 * records, leaving execution and binding to the caller. Sales and returns are written as two
 * selects with the same columns and joined by union all, with their tables and filters taken from
 * OutgoingMovementSource and ReturnMovementSource. Q_Vendas and Q_ResumoVendas both read
 * SellOutRows, so the summary adds up the same rows that the detail file lists. CatalogueSource
 * also serves the MTrix product statement.
 */
#include "MovementSources.h"
#include "Statements.h"

namespace generation::statements {

namespace {

// The fields of a sell-out record, then the invoice and item the record
// comes from (its key, for the ordering only); the outgoing and the return
// rows differ in the billing date, the transaction type, the representative
// and the key.
std::string SellOutColumns(const std::string& billingDate, const std::string& transactionType,
                           const std::string& representative, const std::string& invoiceKey) {
    // The arguments are pasted in as SQL, and invoiceKey must supply exactly two columns, the
    // invoice and then the item, to keep both halves of the union aligned. Values are scaled: 2.5
    // units give 2500, and a total of 12.345 is cut to 12.34 and gives 1234. Returns keep a
    // positive quantity and value, so only the transaction type tells them apart. The text ends in
    // a line break so that a "from" can follow.
    return "select 'V' tipo_registro,\n"
           "       korax.so_numero(e.cgc) cnpj_empresa,\n"
           "       korax.so_numero(f.cgc) cnpj_fornecedor,\n" +
           CodigoBarras("e.codigo_empresa", "pro.codigo_produto") +
           ",\n"
           "       null numero_lote,\n"
           "       null validade_lote,\n"
           "       inf.quantidade * 1000 quantidade_vendida,\n"
           "       trunc(inf.total_item,2)*100 valor_total_item,\n"
           "       'BRL' moeda,\n"
           "       nf.numero_documento,\n"
           "       " + billingDate + " data_faturamento,\n"
           "       " + transactionType + " tipo_transacao,\n"
           "       trunc(inf.cfop) cfop,\n"
           "       case when c.tipo_pessoa = 'F' then 1 else 2 end identificado_pdv,\n"
           "       korax.so_numero(c.cgc) cnpj_cliente,\n"
           "       c.razao_social,\n"
           "       nf.cep_dest,\n"
           "       null classificacao_pdv,\n"
           "       " + representative + " representante,\n"
           "       null campo_livre1,\n"
           "       null campo_iivre2,\n"
           "       " + invoiceKey + "\n";
}

// One record per outgoing invoice item: C for a cancelled invoice, T for a
// transfer, else the operation (V or B).
std::string OutgoingSellOut() {
    // The cancelled status is tested first, so a cancelled transfer is reported as C and not as T.
    // The key columns keep their own names, which become the names of the whole union.
    return SellOutColumns("to_char(pd.data_faturamento,'YYYYMMDD')",
                          "case when nf.situacao = 'C' then 'C'\n"
                          "            when c.operacao = 'O' then 'T'\n"
                          "            else c.operacao end",
                          "substr(r.codigo_representante||'-'||r.razao_social,1,60)",
                          "nf.id_nota_fiscal, inf.numero_item") +
           OutgoingMovementSource();
}

// One record per return invoice item: the repetitions that several
// occurrence records give for one item are grouped away. A group holds the
// items of one return invoice (its number, date and customer) that are alike,
// so its first item names it.
std::string ReturnSellOut() {
    // The representative is not part of the group by and so needs an aggregate. It compares text,
    // not numbers: between "10-A" and "9-B" the second wins. A column added to SellOutColumns must
    // also be grouped or aggregated here, or the return half is rejected.
    return SellOutColumns("to_char(nf.data_emissao,'YYYYMMDD')", "'DV'",
                          "max(substr(r.codigo_representante||'-'||r.razao_social,1,60))",
                          "min(nf.id_nota_fiscal) id_nota_fiscal, min(inf.numero_item) numero_item") +
           ReturnMovementSource() +
           "\ngroup by e.cgc, f.cgc, pro.codigo_produto, pr.sequencial_produto, inf.quantidade, inf.total_item,\n"
           "         nf.numero_documento, nf.data_emissao, inf.cfop, c.tipo_pessoa, c.cgc, c.razao_social,\n"
           "         nf.cep_dest, e.codigo_empresa";
}

// The outgoing and the return sell-out rows, with their keys.
std::string SellOutRows() { return OutgoingSellOut() + "\nunion all\n" + ReturnSellOut(); }

// The customer attributes of the points-of-sale file, the same for the
// outgoing and the return rows, and the customer (for the ordering only).
std::string PointOfSaleColumns() {
    // The representative's name and code stay separate here; Q_Clientes joins them after the
    // union. The line break at the end lets the movement source follow directly.
    return "select 'V' tipo_registro,\n"
           "       korax.so_numero(c.cgc) cnpj_cliente,\n"
           "       substr(c.razao_social,1,60) razao_social,\n"
           "       substr(c.nome_fantazia,1,60) nome_fantasia,\n"
           "       'BRA' pais,\n"
           "       null regiao,\n"
           "       c.uf estado,\n"
           "       c.cidade,\n"
           "       c.bairro,\n"
           "       c.endereco||' '||c.numero endereco,\n"
           "       null grupo_rede,\n"
           "       null classificacao_cliente,\n"
           "       r.razao_social nome_representante,\n"
           "       r.codigo_representante,\n"
           "       to_char(c.data_cadastro,'YYYYMMDD') data_cadastro,\n"
           "       korax.so_numero(nf.cep_dest) cep,\n"
           "       substr(c.contato,1,60) contato,\n"
           "       'A' status,\n"
           "       c.codigo_cliente\n";
}

}  // namespace

// Shared by Q_Produto and Q_MTrixv11MovimentoProduto, which rely on its aliases. Here p is
// produto_neogrid and pr is produto, whereas in the stock queries pr is produto_neogrid and p is
// parametros, so columns cannot be copied across unchanged. All joins are inner: a product without
// a material, family or unit of measure is left out. The text ends inside the where clause, so a
// caller may append further conditions or an order by.
std::string CatalogueSource() {
    return "from korax_ven.produto_neogrid p,\n"
           "     korax_ven.produto pr,\n"
           "     korax_ven.integracao_neogrid i,\n"
           "     korax_mat.material m,\n"
           "     korax_mat.familia fm,\n"
           "     korax_mat.unidade_medida un,\n"
           "     korax_mat.fornecedor f\n"
           "where p.id_integracao_neogrid = i.id_integracao_neogrid\n"
           "and p.sequencial_produto = pr.sequencial_produto\n"
           "and i.codigo_fornecedor = f.codigo_fornecedor\n"
           "and pr.codigo_material = m.codigo_material\n"
           "and m.codigo_familia = fm.codigo_familia\n"
           "and un.codigo_unidade_medida = pr.codigo_unidade_medida\n"
           "and i.id_integracao_neogrid = :id_integracao_neogrid";
}

std::string Q_Produto() {
    // The family of the material fills the group fields, while the family and subfamily fields
    // stay null. The registration date is the material's last change, null if there was none.
    return "select 'V' tipo_registro,\n"
           "       f.cgc cnpj_fornecedor,\n"
           "       f.razao_social descricao_fornecedor,\n"
           "       pr.codigo_produto codigo_interno,\n"
           "       substr(pr.descricao,1,60) descricao_produto,\n"
           "       fm.codigo_familia codigo_grupo,\n"
           "       fm.nome descricao_grupo,\n"
           "       null codigo_familia,\n"
           "       null descricao_familia,\n"
           "       null codigo_subfamilia,\n"
           "       null descricao_subfamilia,\n"
           "       'E' tipo_codigo_barras,\n" +
           CodigoBarras("i.codigo_empresa", "pr.codigo_produto") +
           ",\n"
           "       un.descricao tipo_unidade_venda,\n"
           "       'UN' unidade_produto,\n"
           "       1 * 1000 volume_embalagem,\n"
           "       case when p.integracao_ativa = 1 then 'A' else 'I' end status_produto,\n"
           "       to_char(m.data_alteracao,'YYYYMMDD') data_cadastro\n" +
           CatalogueSource() + "\norder by pr.sequencial_produto, p.id_produto_neogrid";
}

std::string Q_CDS() {
    // One row for the company of the integration. The status comes from the company's own flag,
    // where anything but 1, null included, gives 'I'.
    return "select 'V' tipo_registro,\n"
           "       korax.so_numero(e.cgc) cnpj_empresa,\n"
           "       substr(e.razao_social,1,60) descricao_empresa,\n"
           "       e.uf,\n"
           "       substr(e.cidade,1,60) cidade,\n"
           "       substr(e.bairro,1,60) bairro,\n"
           "       korax.so_numero(e.cep) cep,\n"
           "       case when e.utiliza_integracao_neogrid = 1 then 'A' else 'I' end status\n"
           "from korax_fis.empresa e,\n"
           "     korax_ven.integracao_neogrid i\n"
           "where e.codigo_empresa = i.codigo_empresa\n"
           "and i.id_integracao_neogrid = :id_integracao_neogrid";
}

std::string Q_PosicaoEstoque() {
    // The balance is taken for the day before :Data_inicial, while the record is dated
    // :Data_inicial itself. A negative balance is raised to zero before scaling, so -3 gives 0 and
    // 2.5 gives 2500; a null balance stays null.
    return "select 'V' tipo_registro,\n"
           "       korax.so_numero(e.cgc) cnpj_empresa,\n"
           "       korax.so_numero(f.cgc) cnpj_fornecedor,\n" +
           CodigoBarras("i.codigo_empresa", "pro.codigo_produto") +
           ",\n"
           "       null numero_lote,\n"
           "       null validade_lote,\n"
           "       case when korax_mat.estoque_atual_almoxarifado(pro.codigo_material, p.almoxarifado_padrao, "
           ":Data_inicial-1) < 0 then 0\n"
           "            else korax_mat.estoque_atual_almoxarifado(pro.codigo_material, p.almoxarifado_padrao, "
           ":Data_inicial-1) end * 1000 quantidade_estoque,\n"
           "       'H' tipo_estoque,\n"
           "       to_char(:Data_inicial,'YYYYMMDD') data_estoque\n"
           "from korax_ven.integracao_neogrid i,\n"
           "     korax_mat.fornecedor f,\n"
           "     korax_ven.parametros p,\n"
           "     korax_ven.produto_neogrid pr,\n"
           "     korax_ven.produto pro,\n"
           "     korax_fis.empresa e\n"
           "where i.id_integracao_neogrid = :id_integracao_neogrid\n"
           "and i.codigo_fornecedor = f.codigo_fornecedor\n"
           "and i.codigo_empresa = p.codigo_empresa\n"
           "and i.id_integracao_neogrid = pr.id_integracao_neogrid\n"
           "and pr.sequencial_produto = pro.sequencial_produto\n"
           "and e.codigo_empresa = i.codigo_empresa\n"
           "order by i.codigo_empresa, pro.sequencial_produto, pr.id_produto_neogrid";
}

// Records of one billing date and document come by invoice and item.
std::string Q_Vendas() {
    // The columns are listed one by one to keep id_nota_fiscal and numero_item out of the record:
    // they serve the order by only, and "t.*" would add two fields to every line.
    return "select t.tipo_registro, t.cnpj_empresa, t.cnpj_fornecedor, t.numero_cod_barras, t.numero_lote,\n"
           "       t.validade_lote, t.quantidade_vendida, t.valor_total_item, t.moeda, t.numero_documento,\n"
           "       t.data_faturamento, t.tipo_transacao, t.cfop, t.identificado_pdv, t.cnpj_cliente, t.razao_social,\n"
           "       t.cep_dest, t.classificacao_pdv, t.representante, t.campo_livre1, t.campo_iivre2\n"
           "from (" +
           SellOutRows() +
           ") t\n"
           "order by t.data_faturamento, t.numero_documento, t.id_nota_fiscal, t.numero_item";
}

std::string Q_Clientes() {
    // Grouping reduces the many invoice rows of a customer to one, but a different delivery postal
    // code still gives a line of its own. A customer with returns only appears too, through the
    // second half of the union. Semicolons are removed from address and contact because they
    // separate the fields of the record. Of several representatives, the highest "code-name" text
    // is kept.
    return "select t.tipo_registro, t.cnpj_cliente, t.razao_social, t.nome_fantasia, t.pais, t.regiao, t.estado,\n"
           "       t.cidade, t.bairro,\n"
           "       replace(replace(t.endereco,';',''),':','') endereco,\n"
           "       t.grupo_rede, t.classificacao_cliente,\n"
           "       substr(max(t.codigo_representante||'-'||t.nome_representante),1,60) nome_representante,\n"
           "       t.data_cadastro, t.cep,\n"
           "       trim(replace(replace(replace(replace(t.contato,';',''),':',''),chr(10),''),chr(13),'')) contato,\n"
           "       t.status\n"
           "from (" +
           PointOfSaleColumns() + OutgoingMovementSource() + "\nunion all\n" + PointOfSaleColumns() +
           ReturnMovementSource() +
           ") t\n"
           "group by t.tipo_registro, t.cnpj_cliente, t.razao_social, t.nome_fantasia, t.pais, t.regiao, t.estado,\n"
           "         t.cidade, t.bairro, t.endereco, t.grupo_rede, t.classificacao_cliente, t.data_cadastro, t.cep,\n"
           "         t.contato, t.status\n"
           "order by razao_social, min(t.codigo_cliente), t.cep";
}

// The title line, then one line per transaction type, by its code.
std::string Q_ResumoVendas() {
    // The constant linha, 0 for the title and 1 for the totals, keeps the title first. The totals
    // are turned into text because a union needs matching column types and the title row holds
    // words. Sorting by code gives B, C, DV, T, V, and a type without rows has no line. The sums
    // keep the scaling of the detail rows, quantities times 1000 and values times 100.
    return "select s.operacao, s.quantidade, s.valor\n"
           "from (select 0 linha, null tipo_transacao, 'Operação' operacao, 'Quantidade' quantidade, 'Valor' valor\n"
           "      from dual\n"
           "      union all\n"
           "      select 1, z.tipo_transacao,\n"
           "             decode(z.tipo_transacao,'V','Vendas','B','Bonificações','T','Transferências',"
           "'C','Cancelamentos','DV','Devoluções'),\n"
           "             to_char(sum(z.quantidade_vendida)),\n"
           "             to_char(sum(z.valor_total_item))\n"
           "      from (" +
           SellOutRows() +
           ") z\n"
           "      group by z.tipo_transacao) s\n"
           "order by s.linha, s.tipo_transacao";
}

}  // namespace generation::statements
