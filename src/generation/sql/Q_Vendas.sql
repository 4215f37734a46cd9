select t.tipo_registro, t.cnpj_empresa, t.cnpj_fornecedor, t.numero_cod_barras, t.numero_lote,
       t.validade_lote, t.quantidade_vendida, t.valor_total_item, t.moeda, t.numero_documento,
       t.data_faturamento, t.tipo_transacao, t.cfop, t.identificado_pdv, t.cnpj_cliente, t.razao_social,
       t.cep_dest, t.classificacao_pdv, t.representante, t.campo_livre1, t.campo_iivre2
from (select /*+ ORDERED */ 'V' tipo_registro,
       korax.so_numero(e.cgc) cnpj_empresa,
       korax.so_numero(f.cgc) cnpj_fornecedor,
       nvl((select pean.codigo_ean
            from korax_ven.produto_ean pean
            where pean.sequencial_produto = pr.sequencial_produto
            and pean.codigo_empresa = e.codigo_empresa
            and pean.padrao in ('13','14')
            and rownum = 1), pro.codigo_produto) numero_cod_barras,
       null numero_lote,
       null validade_lote,
       inf.quantidade * 1000 quantidade_vendida,
       trunc(inf.total_item,2)*100 valor_total_item,
       'BRL' moeda,
       nf.numero_documento,
       to_char(pd.data_faturamento,'YYYYMMDD') data_faturamento,
       case when nf.situacao = 'C' then 'C'
            when c.operacao = 'O' then 'T'
            else c.operacao end tipo_transacao,
       trunc(inf.cfop) cfop,
       case when c.tipo_pessoa = 'F' then 1 else 2 end identificado_pdv,
       korax.so_numero(c.cgc) cnpj_cliente,
       c.razao_social,
       nf.cep_dest,
       null classificacao_pdv,
       substr(r.codigo_representante||'-'||r.razao_social,1,60) representante,
       null campo_livre1,
       null campo_iivre2,
       nf.id_nota_fiscal, inf.numero_item
from korax_ven.integracao_neogrid i,
     korax_mat.fornecedor f,
     korax_ven.parametros p,
     korax_fis.empresa e,
     korax_nfe.nota_fiscal nf,
     korax_mat.nota_saida ns,
     korax_ven.pedido pd,
     korax_fin.cliente c,
     korax_ven.categoria_pedido c,
     korax_fin.representante r,
     korax_ven.produto_neogrid pr,
     korax_ven.produto pro,
     korax_nfe.item_nota inf
where i.id_integracao_neogrid = :id_integracao_neogrid
and i.codigo_fornecedor = f.codigo_fornecedor
and i.codigo_empresa = p.codigo_empresa
and i.id_integracao_neogrid = pr.id_integracao_neogrid
and pr.sequencial_produto = pro.sequencial_produto
and nf.codigo_empresa = i.codigo_empresa
and nf.id_nota_fiscal = ns.id_nota_fiscal
and ns.codigo_cliente = c.codigo_cliente
and ns.sequencial_categoria_pedido = c.sequencial_categoria_pedido
and ns.sequencial_pedido = pd.sequencial_pedido
and pd.codigo_representante = r.codigo_representante
and c.operacao in ('V','B','O')
and nf.data_emissao between :data_inicial and :data_final
and nf.id_nota_fiscal = inf.id_nota_fiscal
and inf.codigo_produto = pro.codigo_produto
and e.codigo_empresa = i.codigo_empresa
and nf.situacao in ('A','C')
union all
select /*+ ORDERED */ 'V' tipo_registro,
       korax.so_numero(e.cgc) cnpj_empresa,
       korax.so_numero(f.cgc) cnpj_fornecedor,
       nvl((select pean.codigo_ean
            from korax_ven.produto_ean pean
            where pean.sequencial_produto = pr.sequencial_produto
            and pean.codigo_empresa = e.codigo_empresa
            and pean.padrao in ('13','14')
            and rownum = 1), pro.codigo_produto) numero_cod_barras,
       null numero_lote,
       null validade_lote,
       inf.quantidade * 1000 quantidade_vendida,
       trunc(inf.total_item,2)*100 valor_total_item,
       'BRL' moeda,
       nf.numero_documento,
       to_char(nf.data_emissao,'YYYYMMDD') data_faturamento,
       'DV' tipo_transacao,
       trunc(inf.cfop) cfop,
       case when c.tipo_pessoa = 'F' then 1 else 2 end identificado_pdv,
       korax.so_numero(c.cgc) cnpj_cliente,
       c.razao_social,
       nf.cep_dest,
       null classificacao_pdv,
       max(substr(r.codigo_representante||'-'||r.razao_social,1,60)) representante,
       null campo_livre1,
       null campo_iivre2,
       min(nf.id_nota_fiscal) id_nota_fiscal, min(inf.numero_item) numero_item
from korax_ven.integracao_neogrid i,
     korax_mat.fornecedor f,
     korax_ven.parametros p,
     korax_fis.empresa e,
     korax_nfe.nota_fiscal nf,
     korax_mat.nota_entrada ne,
     korax_ven.boletim_ocorrencia_dev bo,
     korax_ven.pedido pd,
     korax_fin.cliente c,
     korax_mat.categoria_nota_entrada ct,
     korax_fin.representante r,
     korax_ven.produto_neogrid pr,
     korax_ven.produto pro,
     korax_nfe.item_nota inf
where i.id_integracao_neogrid = :id_integracao_neogrid
and i.codigo_fornecedor = f.codigo_fornecedor
and i.codigo_empresa = p.codigo_empresa
and i.id_integracao_neogrid = pr.id_integracao_neogrid
and pr.sequencial_produto = pro.sequencial_produto
and nf.codigo_empresa = i.codigo_empresa
and nf.id_nota_fiscal = ne.id_nota_fiscal
and ne.codigo_cliente = c.codigo_cliente
and ne.sequencial_categoria_entrada = ct.sequencial_categoria_entrada
and bo.sequencial_nota_entrada = ne.sequencial_nota_entrada
and bo.sequencial_pedido = pd.sequencial_pedido
and pd.codigo_representante = r.codigo_representante
and nf.data_emissao between :data_inicial and :data_final
and nf.id_nota_fiscal = inf.id_nota_fiscal
and inf.codigo_produto = pro.codigo_produto
and e.codigo_empresa = i.codigo_empresa
and nf.situacao = 'A'
group by e.cgc, f.cgc, pro.codigo_produto, pr.sequencial_produto, inf.quantidade, inf.total_item,
         nf.numero_documento, nf.data_emissao, inf.cfop, c.tipo_pessoa, c.cgc, c.razao_social,
         nf.cep_dest, e.codigo_empresa) t
order by t.data_faturamento, t.numero_documento, t.id_nota_fiscal, t.numero_item
