/*
 * Builds the SQL text of the MTrix sales, stock, customer, sales-force and product records;
 * nothing is executed here. Header functions pass their columns to CompanyRecord, while most
 * movement functions wrap an inner query of raw values in an outer one that pads, cuts and
 * punctuates them into fixed-width fields. The joins and filters of sales and returns come from
 * OutgoingMovementSource and ReturnMovementSource, adjusted through a MovementVariant. The
 * functions share no state and need no order of calls, but whoever runs a statement must bind the
 * variables named in its text, such as :id_integracao_neogrid.
 */
#include "MovementSources.h"
#include "Statements.h"

namespace generation::statements {

namespace {

// Header and identification records: the integration's company.
std::string CompanyRecord(const std::string& fields) {
    // `fields` is pasted unchanged after "select", so it may refer only to the aliases i and e and
    // must bring its own column names. The join is an inner one: an integration whose company is
    // not found gives no header row at all.
    return "select " + fields +
           "\n"
           "from korax_ven.integracao_neogrid i,\n"
           "     korax_fis.empresa e\n"
           "where e.codigo_empresa = i.codigo_empresa\n"
           "and i.id_integracao_neogrid = :id_integracao_neogrid";
}

// A quantity × 10000 as 15 integer digits, a point and four decimals, or a
// minus sign, 14 integer digits, a point and four decimals.
std::string QuantityPattern(const std::string& q) {
    // Expects an integer already multiplied by 10000, because the point is placed by counting
    // digits. 12.5 units arrive as 125000, are padded to 0000000000000125000 and become
    // 000000000000012.5000; -12.5 becomes -00000000000012.5000. The negative branch gives up one
    // digit to the sign, so both forms are 20 characters long. `q` is repeated six times in the
    // text, so pass a column name rather than a costly expression.
    return "case when " + q + " is null then null\n"
           "            when " + q + " < 0 then '-'||substr(lpad(abs(" + q + "),18,0),1,14)||'.'||substr(lpad(abs(" + q +
           "),18,0),15,4)\n"
           "            else substr(lpad(abs(" + q + "),19,0),1,15)||'.'||substr(lpad(abs(" + q + "),19,0),16,4) end";
}

// Eight postal-code digits with a hyphen after the fifth.
std::string PostalCodePattern(const std::string& cep) {
    // The padding restores leading zeros that a numeric value has lost: 1310100 becomes 01310100
    // and then 01310-100. Without an else branch, a null code stays null.
    return "case when " + cep + " is not null then substr(lpad(" + cep + ",8,0),1,5)||'-'||substr(lpad(" + cep +
           ",8,0),6,3) end";
}

// A text without ";", ":", line breaks (and tabs), cut and blank-filled to `width`.
std::string CleanText(const std::string& value, int width, bool tabs = false) {
    // Characters are removed before the cut, so that they do not use up the width: "AB;CD" at
    // width 4 gives "ABCD", whereas cutting first would leave "ABC ". A null value stays null,
    // since rpad does not fill null; a caller that needs blanks must pass nvl(...,' ').
    std::string cleaned = "replace(replace(replace(replace(" + value + ",';',''),':',''),chr(10),''),chr(13),'')";
    if (tabs) cleaned = "replace(" + cleaned + ",chr(09),'')";
    const std::string w = std::to_string(width);
    return "rpad(substr(" + cleaned + ",1," + w + ")," + w + ",' ')";
}

// The last step of CleanText alone, for values whose characters are kept as they are: at width 4
// "ABCDEF" gives "ABCD" and "AB" gives "AB" with two blanks. Null stays null here too.
std::string Cut(const std::string& value, int width) {
    const std::string w = std::to_string(width);
    return "rpad(substr(" + value + ",1," + w + ")," + w + ",' ')";
}

// First half of the union in Q_MTrixv11MovimentoVenda. Its aliases name the columns that the outer
// query reads, and ReturnedSale must list its columns in the same order, because a union pairs
// them by position.
std::string OutgoingSale() {
    MovementVariant sold;
    sold.outgoingStatus = "nf.situacao in ('A')";
    // Quantity and price leave here as scaled integers for the digit patterns outside. The price
    // is cut, not rounded: a total of 10 for 3 units gives 3.33 and then 333. The decode turns a
    // quantity of zero into null, so the price becomes null instead of a division error. An
    // operation other than V, O or B gives a null transaction type.
    return "select korax.so_numero(e.cgc) cnpj_empresa,\n"
           "       korax.so_numero(c.cgc) cnpj_cliente,\n"
           "       to_char(pd.data_faturamento,'YYYYMMDD') data_faturamento,\n"
           "       nf.serie,\n"
           "       nf.numero_documento,\n" +
           CodigoBarras("e.codigo_empresa", "pro.codigo_produto") +
           ",\n"
           "       inf.quantidade * 10000 quantidade_vendida,\n"
           "       trunc(inf.total_item / decode(inf.quantidade,0,null,inf.quantidade),2) * 100 valor_unitario,\n"
           "       r.codigo_representante representante,\n"
           "       case when c.operacao = 'V' then 'N'\n"
           "            when c.operacao = 'O' then 'T'\n"
           "            when c.operacao = 'B' then 'B' end tipo_transacao,\n"
           "       korax.so_numero(nf.cep_dest) cep_dest,\n"
           "       inf.unidade_medida,\n"
           "       nf.id_nota_fiscal,\n"
           "       inf.numero_item\n" +
           OutgoingMovementSource(sold);
}

// Returns are negative and carry the returned order's document type; the
// repetitions of one item are grouped away. A group holds the items of one
// return invoice that are alike, so its first item names it, with the
// document type when occurrence records name orders of different categories.
std::string ReturnedSale() {
    MovementVariant returned;
    // The category is joined in because the document type of a return is read from cp.operacao,
    // the order's category, and not from c.operacao as in OutgoingSale.
    returned.returnSources = {"korax_ven.categoria_pedido cp"};
    returned.returnConditions = {"cp.sequencial_categoria_pedido = pd.sequencial_categoria_pedido"};
    // Only the quantity changes sign: 2 units give -20000 while the price stays positive. The date
    // is the issue date of the return invoice. A column outside the group by must be aggregated,
    // hence max for the representative, which settles on one code when the grouped rows carry
    // several. A column added to the select has to be added to the group by or aggregated as well.
    return "select korax.so_numero(e.cgc),\n"
           "       korax.so_numero(c.cgc),\n"
           "       to_char(nf.data_emissao,'YYYYMMDD'),\n"
           "       nf.serie,\n"
           "       nf.numero_documento,\n" +
           CodigoBarras("e.codigo_empresa", "pro.codigo_produto") +
           ",\n"
           "       (inf.quantidade * 10000)*(-1),\n"
           "       trunc(inf.total_item / decode(inf.quantidade,0,null,inf.quantidade),2) * 100,\n"
           "       max(r.codigo_representante),\n"
           "       case when cp.operacao = 'V' then 'N'\n"
           "            when cp.operacao = 'O' then 'T'\n"
           "            when cp.operacao = 'B' then 'B' end,\n"
           "       korax.so_numero(nf.cep_dest),\n"
           "       inf.unidade_medida,\n"
           "       min(nf.id_nota_fiscal),\n"
           "       min(inf.numero_item)\n" +
           ReturnMovementSource(returned) +
           "\ngroup by e.cgc, f.cgc, pro.codigo_produto, pr.sequencial_produto, inf.quantidade, inf.total_item,\n"
           "         nf.numero_documento, nf.data_emissao, inf.cfop, c.tipo_pessoa, c.cgc, c.razao_social,\n"
           "         nf.cep_dest, e.codigo_empresa, nf.serie, cp.operacao, inf.unidade_medida";
}

// The customer attributes of CLIENTES, the sales value they carry and the
// customer (for the ordering only).
std::string CustomerColumns(const std::string& salesValue) {
    // Called for both halves of the customer union, so that their columns cannot drift apart. The
    // text ends in a line break, ready for the "from" of a movement source, which must supply the
    // aliases et, se and t through CustomerSources. The delivery sector falls back to the city
    // when the customer has none.
    return "select 'D' tipo_registro, korax.so_numero(e.cgc) cnpj_empresa, korax.so_numero(c.cgc) cnpj_cliente,\n"
           "       substr(c.razao_social,1,60) razao_social, substr(c.nome_fantazia,1,60) nome_fantasia,\n"
           "       'BRA' pais, null regiao, c.uf estado, c.cidade, c.bairro, c.endereco||' '||c.numero endereco,\n"
           "       null grupo_rede, null classificacao_cliente, to_char(c.data_cadastro,'YYYYMMDD') data_cadastro,\n"
           "       korax.so_numero(nf.cep_dest) cep, substr(c.contato,1,60) contato, et.fone,\n"
           "       nvl(se.descricao,c.cidade) setor_entrega, t.codigo_tipo_cliente, 'A' status,\n"
           "       " + salesValue + " total_item, c.codigo_cliente\n";
}

// Gives the sales and the returns the same extra tables, as CustomerColumns reads them in both
// halves. The (+) joins keep customers without a delivery sector or customer type; the join to
// entidade is an inner one and drops a customer without a match.
MovementVariant CustomerSources() {
    MovementVariant variant;
    const std::vector<std::string> sources = {"korax_ven.entidade et", "korax_ven.setor_entrega se",
                                              "korax_fin.tipo_cliente t"};
    const std::vector<std::string> conditions = {"c.id_entidade = et.id_entidade",
                                                 "se.id_setor_entrega(+) = c.id_setor_entrega",
                                                 "t.sequencial_tipo_cliente(+) = c.sequencial_tipo_cliente"};
    variant.outgoingSources = variant.returnSources = sources;
    variant.outgoingConditions = variant.returnConditions = conditions;
    return variant;
}

// Per sales team, its first manager and first supervisor by representative code.
std::string SalesTeamView() {
    // The inner query numbers the members of each team and agent type by code, and linha = 1 keeps
    // at most one G and one S. The max(case ...) columns then fold those two rows into one: a team
    // with managers 12 and 30 and supervisor 7 gives 12 and 7. A team with neither has no row, so
    // it must be outer-joined. The text carries its parentheses and alias, and can stand directly
    // in a list of sources.
    return "(select t.id_equipe_venda,\n"
           "        max(case when t.tipo_agente = 'G' then t.codigo_representante end) codigo_gerente,\n"
           "        max(case when t.tipo_agente = 'G' then t.razao_social end) nome_gerente,\n"
           "        max(case when t.tipo_agente = 'S' then t.codigo_representante end) codigo_supervisor,\n"
           "        max(case when t.tipo_agente = 'S' then t.razao_social end) nome_supervisor\n"
           " from (select m.id_equipe_venda, r.tipo_agente, r.codigo_representante, r.razao_social,\n"
           "              row_number() over(partition by m.id_equipe_venda, r.tipo_agente order by m.id_equipe_venda, "
           "r.tipo_agente, r.codigo_representante) linha\n"
           "       from korax_ven.equipe_venda_membro m,\n"
           "            korax_fin.representante r\n"
           "       where m.codigo_representante = r.codigo_representante\n"
           "       and r.tipo_agente in('G','S')) t\n"
           " where linha = 1\n"
           " group by t.id_equipe_venda) equipe_venda";
}

}  // namespace

// 'VENDA11' already fills the seven characters that the customer and sales-force headers reach
// through RPAD.
std::string Q_MTrixv11CabecalhoVenda() {
    return CompanyRecord("'H' tipo_registro, 'VENDA11' identificador, lpad(korax.so_numero(e.cgc),14,' ') cnpj");
}

std::string Q_MTrixv11MovimentoVenda() {
    // The formatted fields are followed by five unformatted ones, from valor_quantidade to
    // produto, holding the values before padding. A price of 333 is padded to 0000333 and written
    // as 00003.33. A null unit of measure falls into the else branch, '0001'. In the order by, the
    // unqualified numero_documento is the padded output text of series and number. Invoice, item
    // and type then break ties; the type is needed because one returned item can yield a row for
    // each kind of operation.
    return "select 'D' tipo_registro,\n"
           "       lpad(t.cnpj_empresa,14,' ') cnpj_empresa,\n"
           "       rpad(t.cnpj_cliente,18,' ') cnpj_cliente,\n"
           "       t.data_faturamento,\n"
           "       rpad(substr(t.serie||t.numero_documento,1,20),20,' ') numero_documento,\n"
           "       lpad(substr(t.numero_cod_barras,1,14),14,' ') codigo_produto,\n"
           "       " + QuantityPattern("t.quantidade_vendida") + " quantidade_vendida,\n"
           "       case when t.valor_unitario is not null then substr(lpad(t.valor_unitario,7,0),1,5)||'.'||"
           "substr(lpad(t.valor_unitario,7,0),6,2) end valor_unitario,\n"
           "       rpad(t.representante,20,' ') representante,\n"
           "       rpad(' ',10,' ') campo_reservado,\n"
           "       lpad(t.tipo_transacao,1,' ') tipo_documento,\n"
           "       " + PostalCodePattern("t.cep_dest") + " cep_cliente,\n"
           "       lpad(' ',13,' ') codigo_lote,\n"
           "       lpad(' ',6,' ') validade_lote,\n"
           "       lpad(' ',2,' ') validade_lote_dia,\n"
           "       lpad(' ',1,' ') pedido_sugerido,\n"
           "       lpad(0,8,0) preco_dolar,\n"
           "       case when upper(t.unidade_medida) = 'KG' then '0002' else '0001' end tipo_unidade,\n"
           "       t.quantidade_vendida valor_quantidade,\n"
           "       t.valor_unitario valor_preco,\n"
           "       t.cep_dest valor_cep,\n"
           "       t.serie||t.numero_documento nota,\n"
           "       t.numero_cod_barras produto\n"
           "from (" + OutgoingSale() + "\nunion all\n" + ReturnedSale() + ") t\n"
           "order by data_faturamento, numero_documento, t.id_nota_fiscal, t.numero_item, t.tipo_transacao";
}

std::string Q_MTrixv11CabecalhoEstoque() {
    // Needs :DATA_ESTOQUE bound besides the integration, and writes it day first, unlike the
    // YYYYMMDD dates of the other MTrix records.
    return CompanyRecord(
        "'H' tipo_registro, 'ESTOQ11' identificador, lpad(korax.so_numero(e.cgc),14,' ') cnpj,\n"
        "       TO_CHAR(:DATA_ESTOQUE,'DDMMYYYY') DATA_ESTOQUE");
}

std::string Q_MTrixv11MovimentoEstoque() {
    // Stock is asked for the day before :Data_inicial. A negative balance is raised to zero before
    // scaling, which is why the pattern here has no sign branch: 7.25 becomes 72500 and then
    // 000000000000007.2500. A null balance passes through as null. The final row order comes from
    // the outer order by alone, where id_produto_neogrid separates two entries of the same
    // product.
    return "select 'E' tipo_registro,\n"
           "       t.cnpj_empresa,\n"
           "       lpad(substr(t.numero_cod_barras,1,14),14,' ') numero_cod_barras,\n"
           "       case when t.estoque is not null then substr(lpad(t.estoque,19,0),1,15)||'.'||"
           "substr(lpad(t.estoque,19,0),16,4) end quantidade_estoque,\n"
           "       lpad(' ',20,' ') codigo_lote,\n"
           "       lpad(' ',8,' ') validade_lote,\n"
           "       case when t.codigo_unidade_medida ='KG' then '0002' else '0001' end unidade_medida,\n"
           "       t.estoque valor_estoque,\n"
           "       t.codigo_produto produto\n"
           "from (select korax.so_numero(e.cgc) cnpj_empresa,\n" +
           CodigoBarras("i.codigo_empresa", "pro.codigo_produto") +
           ",\n"
           "             pro.codigo_produto,\n"
           "             pro.codigo_unidade_medida,\n"
           "             pro.sequencial_produto,\n"
           "             pr.id_produto_neogrid,\n"
           "             case when korax_mat.estoque_atual_almoxarifado(pro.codigo_material, p.almoxarifado_padrao, "
           ":Data_inicial-1) < 0 then 0\n"
           "                  else korax_mat.estoque_atual_almoxarifado(pro.codigo_material, p.almoxarifado_padrao, "
           ":Data_inicial-1) end * 10000 estoque\n"
           "      from korax_ven.integracao_neogrid i,\n"
           "           korax_mat.fornecedor f,\n"
           "           korax_ven.parametros p,\n"
           "           korax_ven.produto_neogrid pr,\n"
           "           korax_ven.produto pro,\n"
           "           korax_fis.empresa e\n"
           "      where i.id_integracao_neogrid = :id_integracao_neogrid\n"
           "      and i.codigo_fornecedor = f.codigo_fornecedor\n"
           "      and i.codigo_empresa = p.codigo_empresa\n"
           "      and i.id_integracao_neogrid = pr.id_integracao_neogrid\n"
           "      and pr.sequencial_produto = pro.sequencial_produto\n"
           "      and e.codigo_empresa = i.codigo_empresa\n"
           "      order by i.codigo_empresa) t\n"
           "order by t.sequencial_produto, t.id_produto_neogrid";
}

std::string Q_MTrixv11CabecalhoClientes() {
    return CompanyRecord(
        "'H' tipo_registro, RPAD('PDV10',7,' ') identificador, lpad(korax.so_numero(e.cgc),14,' ') cnpj");
}

std::string Q_MTrixv11MovimentoClientes() {
    // One variant serves both halves of the union. Sales count only for operation V and returns
    // are subtracted, but a customer with other operations still gets a row, with value 0.
    const MovementVariant sources = CustomerSources();
    // The share of the period's sales; none when they sum to zero.
    const std::string share =
        "round((sum(t.total_item) / decode(sum(sum(t.total_item)) over(),0,null,sum(sum(t.total_item)) over())) * "
        "100,2)";
    // The window sum runs over the grouped totals: customers with 300 and 100 get 75 and 25.
    // Capping the share keeps its digits within the pattern, as returns can push it above 100 or
    // below zero: 75 gives 075.00 and -5.25 gives -05.25, both six characters. A null share stays
    // null. The contact is passed through nvl so that a missing one becomes blanks, and a missing
    // customer type becomes 999. Sorting uses the full name, not the cut one, then the lowest
    // customer code of the group.
    return "select g.tipo_registro, g.cnpj_empresa, g.cnpj_cliente, g.razao_social_cliente, g.endereco_cliente,\n"
           "       g.bairro_cliente, g.cep_cliente, g.cidade_cliente, g.estado_cliente, g.contato_cliente,\n"
           "       g.telefone_cliente, g.cnpj_cliente cnpj_cliente_2, g.setor_entrega, g.reservado, g.codigo_segmento,\n"
           "       case when g.participacao is null then null\n"
           "            when g.participacao < 0 then '-'||substr(lpad(least(-g.participacao,99.99)*100,4,0),1,2)||'.'||"
           "substr(lpad(least(-g.participacao,99.99)*100,4,0),3,2)\n"
           "            else substr(lpad(least(g.participacao,999.99)*100,5,0),1,3)||'.'||"
           "substr(lpad(least(g.participacao,999.99)*100,5,0),4,2) end representatividade,\n"
           "       g.cep valor_cep,\n"
           "       g.cliente\n"
           "from (select t.tipo_registro,\n"
           "             lpad(substr(t.cnpj_empresa,1,14),14,0) cnpj_empresa,\n"
           "             rpad(substr(t.cnpj_cliente,1,18),18,' ') cnpj_cliente,\n"
           "             rpad(substr(t.razao_social,1,40),40,' ') razao_social_cliente,\n"
           "             " + CleanText("t.endereco", 40) + " endereco_cliente,\n"
           "             " + CleanText("t.bairro", 30) + " bairro_cliente,\n"
           "             " + PostalCodePattern("t.cep") + " cep_cliente,\n"
           "             " + CleanText("t.cidade", 30) + " cidade_cliente,\n"
           "             " + CleanText("t.estado", 30) + " estado_cliente,\n"
           "             " + CleanText("nvl(t.contato,' ')", 20, true) + " contato_cliente,\n"
           "             " + CleanText("t.fone", 40, true) + " telefone_cliente,\n"
           "             " + CleanText("t.setor_entrega", 10) + " setor_entrega,\n"
           "             rpad(' ',10,' ') reservado,\n"
           "             rpad(substr(nvl(TO_CHAR(t.codigo_tipo_cliente),'999'),1,10),10,' ') codigo_segmento,\n"
           "             " + share + " participacao,\n"
           "             t.razao_social,\n"
           "             t.cep,\n"
           "             t.cnpj_cliente cliente,\n"
           "             min(t.codigo_cliente) codigo_cliente\n"
           "      from (" + CustomerColumns("case when c.operacao = 'V' then inf.total_item else 0 end") +
           OutgoingMovementSource(sources) + "\n      union all\n" + CustomerColumns("inf.total_item *(-1)") +
           ReturnMovementSource(sources) +
           ") t\n"
           "      group by t.tipo_registro, t.cnpj_cliente, t.razao_social, t.nome_fantasia, t.pais, t.regiao,\n"
           "               t.estado, t.cidade, t.bairro, t.endereco, t.grupo_rede, t.classificacao_cliente,\n"
           "               t.data_cadastro, t.cep, t.contato, t.status, t.cnpj_empresa, t.fone, t.setor_entrega,\n"
           "               t.codigo_tipo_cliente) g\n"
           "order by g.razao_social, g.codigo_cliente, g.cep";
}

std::string Q_MTrixv11CabecalhoForcaVendas() {
    return CompanyRecord(
        "'H' tipo_registro, RPAD('FV10',7,' ') identificador, lpad(korax.so_numero(e.cgc),14,' ') cnpj");
}

// Per customer, its latest purchase in the three months: of the latest date,
// the invoice with the highest identifier, and of it the first item. The
// customers are numbered by "codigo_cliente + 0", not by the key itself: with
// planner statistics SQLite would read the customers in key order to spare
// the numbering its sort, and look for the invoices of the window once per
// customer and product.
std::string Q_MTrixv11MovimentoForcaVendas() {
    MovementVariant window;
    // Both ends are included, and the start is derived from :data_final, so this condition needs
    // no start date bound.
    window.period = "nf.data_emissao between ADD_MONTHS(:data_final, -3) and :data_final";
    window.outgoingSources = {"korax_ven.entidade et", "korax_ven.setor_entrega se", SalesTeamView()};
    // The outer join on the team keeps sales whose order has no team, or a team without manager
    // and supervisor; the nvl chains below fill in for them.
    window.outgoingConditions = {"c.id_entidade = et.id_entidade", "se.id_setor_entrega(+) = c.id_setor_entrega",
                                 "equipe_venda.id_equipe_venda(+) = pd.id_equipe_venda"};
    // A missing manager is replaced by the supervisor and the reverse, and the representative
    // stands in when both are missing: a team with only manager 12 gives 12 twice, and without a
    // team representative 40 fills all three roles. The row number is computed in the inner query
    // because a where clause cannot test a window function of its own level. Numbering leaves
    // exactly one row per customer even when dates tie.
    return "select 'D' tipo_registro,\n"
           "       " + Cut("t.cnpj_empresa", 14) + " cnpj_empresa,\n"
           "       " + Cut("t.cnpj_cliente", 18) + " cnpj_cliente,\n"
           "       " + Cut("t.codigo_gerente", 13) + " codigo_gerente,\n"
           "       " + Cut("t.nome_gerente", 50) + " nome_gerente,\n"
           "       " + Cut("t.codigo_supervisor", 13) + " codigo_supervisor,\n"
           "       " + Cut("t.nome_supervisor", 50) + " nome_supervisor,\n"
           "       " + Cut("t.codigo_representante", 20) + " codigo_representante,\n"
           "       " + Cut("t.nome_representante", 50) + " nome_representante\n"
           "from (select korax.so_numero(e.cgc) cnpj_empresa,\n"
           "             korax.so_numero(c.cgc) cnpj_cliente,\n"
           "             c.codigo_cliente,\n"
           "             nf.data_emissao,\n"
           "             nvl(nvl(equipe_venda.codigo_gerente, equipe_venda.codigo_supervisor),r.codigo_representante) "
           "codigo_gerente,\n"
           "             nvl(nvl(equipe_venda.nome_gerente, equipe_venda.nome_supervisor),r.razao_social) nome_gerente,\n"
           "             nvl(nvl(equipe_venda.codigo_supervisor, equipe_venda.codigo_gerente),r.codigo_representante) "
           "codigo_supervisor,\n"
           "             nvl(nvl(equipe_venda.nome_supervisor, equipe_venda.nome_gerente),r.razao_social) "
           "nome_supervisor,\n"
           "             r.codigo_representante,\n"
           "             r.razao_social nome_representante,\n"
           "             row_number()over(partition by c.codigo_cliente + 0\n"
           "                              order by nf.data_emissao desc, nf.id_nota_fiscal desc, inf.numero_item) "
           "ultima_venda\n" +
           OutgoingMovementSource(window) +
           ") t\n"
           "where ultima_venda = 1\n"
           "order by codigo_cliente, data_emissao";
}

std::string Q_MTrixv11CabecalhoProduto() {
    // Carries the date bound as :data_inicial instead of the CNPJ, which follows in the 'I' record
    // of Q_MTrixv11IdentificacaoProduto.
    return CompanyRecord(
        "'H' tipo_registro, RPAD('CADPROD',10,' ') identificador, TO_CHAR(:data_inicial,'YYYYMMDD') data_cadastro");
}

std::string Q_MTrixv11IdentificacaoProduto() {
    // No supplier column is selected, yet the inner join to fornecedor matters: an integration
    // without a matching supplier gives no identification record.
    return "select 'I' tipo_registro,\n"
           "       rpad(substr(korax.so_numero(e.cgc),1,14),14,' ') cnpj_empresa\n"
           "from korax_ven.integracao_neogrid i,\n"
           "     korax_fis.empresa e,\n"
           "     korax_mat.fornecedor f\n"
           "where e.codigo_empresa = i.codigo_empresa\n"
           "and i.codigo_fornecedor = f.codigo_fornecedor\n"
           "and i.id_integracao_neogrid = :id_integracao_neogrid";
}

std::string Q_MTrixv11MovimentoProduto() {
    // The bare expression is needed because it is nested in substr and length below. Its arguments
    // use the aliases i and pr of CatalogueSource.
    const std::string barCode = CodigoBarrasExpression("i.codigo_empresa", "pr.codigo_produto");
    // The bar code type follows the length of the whole code, before the cut to 14: 13 characters
    // give 1, 14 give 2, and any other length or a null code gives 3. A product is 'A' only when
    // integracao_ativa is 1, so null counts as 'I'. The order by can be appended because
    // CatalogueSource ends inside its where clause.
    return "select 'V' tipo_registro,\n"
           "       rpad(substr(f.cgc,1,18),18,' ') cnpj_fornecedor,\n"
           "       " + Cut("f.razao_social", 30) + " razao_social_fornecedor,\n"
           "       " + Cut("pr.codigo_produto", 14) + " codigo_interno_produto,\n"
           "       '0' tipo_embalagem,\n"
           "       rpad(substr(" + barCode + ",1,14),14,' ') numero_cod_barras,\n"
           "       case when length(" + barCode + ") = 13 then 1\n"
           "            when length(" + barCode + ") = 14 then 2\n"
           "            else 3 end tipo_codigo_barras,\n"
           "       " + Cut("pr.descricao", 100) + " descricao_produto,\n"
           "       " + Cut("f.razao_social", 40) + " divisao_produto,\n"
           "       rpad(' ',30,' ') campo_reservado,\n"
           "       case when p.integracao_ativa = 1 then 'A' else 'I' end status_produto,\n"
           "       rpad(' ',27,' ') campo_reservado2\n" +
           CatalogueSource() + "\norder by pr.sequencial_produto, p.id_produto_neogrid";
}

}  // namespace generation::statements
