select 'D' tipo_registro,
       lpad(t.cnpj_empresa,14,' ') cnpj_empresa,
       rpad(t.cnpj_cliente,18,' ') cnpj_cliente,
       t.data_faturamento,
       rpad(substr(t.serie||t.numero_documento,1,20),20,' ') numero_documento,
       lpad(substr(t.numero_cod_barras,1,14),14,' ') codigo_produto,
       case when t.quantidade_vendida is null then null
            when t.quantidade_vendida < 0 then '-'||substr(lpad(abs(t.quantidade_vendida),18,0),1,14)||'.'||substr(lpad(abs(t.quantidade_vendida),18,0),15,4)
            else substr(lpad(abs(t.quantidade_vendida),19,0),1,15)||'.'||substr(lpad(abs(t.quantidade_vendida),19,0),16,4) end quantidade_vendida,
       case when t.valor_unitario is not null then substr(lpad(t.valor_unitario,7,0),1,5)||'.'||substr(lpad(t.valor_unitario,7,0),6,2) end valor_unitario,
       rpad(t.representante,20,' ') representante,
       rpad(' ',10,' ') campo_reservado,
       lpad(t.tipo_transacao,1,' ') tipo_documento,
       case when t.cep_dest is not null then substr(lpad(t.cep_dest,8,0),1,5)||'-'||substr(lpad(t.cep_dest,8,0),6,3) end cep_cliente,
       lpad(' ',13,' ') codigo_lote,
       lpad(' ',6,' ') validade_lote,
       lpad(' ',2,' ') validade_lote_dia,
       lpad(' ',1,' ') pedido_sugerido,
       lpad(0,8,0) preco_dolar,
       case when upper(t.unidade_medida) = 'KG' then '0002' else '0001' end tipo_unidade,
       t.quantidade_vendida valor_quantidade,
       t.valor_unitario valor_preco,
       t.cep_dest valor_cep,
       t.serie||t.numero_documento nota,
       t.numero_cod_barras produto
from (select /*+ ORDERED */ korax.so_numero(e.cgc) cnpj_empresa,
       korax.so_numero(c.cgc) cnpj_cliente,
       to_char(pd.data_faturamento,'YYYYMMDD') data_faturamento,
       nf.serie,
       nf.numero_documento,
       nvl((select pean.codigo_ean
            from korax_ven.produto_ean pean
            where pean.sequencial_produto = pr.sequencial_produto
            and pean.codigo_empresa = e.codigo_empresa
            and pean.padrao in ('13','14')
            and rownum = 1), pro.codigo_produto) numero_cod_barras,
       inf.quantidade * 10000 quantidade_vendida,
       trunc(inf.total_item / decode(inf.quantidade,0,null,inf.quantidade),2) * 100 valor_unitario,
       r.codigo_representante representante,
       case when c.operacao = 'V' then 'N'
            when c.operacao = 'O' then 'T'
            when c.operacao = 'B' then 'B' end tipo_transacao,
       korax.so_numero(nf.cep_dest) cep_dest,
       inf.unidade_medida,
       nf.id_nota_fiscal,
       inf.numero_item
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
and nf.situacao in ('A')
union all
select /*+ ORDERED */ korax.so_numero(e.cgc),
       korax.so_numero(c.cgc),
       to_char(nf.data_emissao,'YYYYMMDD'),
       nf.serie,
       nf.numero_documento,
       nvl((select pean.codigo_ean
            from korax_ven.produto_ean pean
            where pean.sequencial_produto = pr.sequencial_produto
            and pean.codigo_empresa = e.codigo_empresa
            and pean.padrao in ('13','14')
            and rownum = 1), pro.codigo_produto) numero_cod_barras,
       (inf.quantidade * 10000)*(-1),
       trunc(inf.total_item / decode(inf.quantidade,0,null,inf.quantidade),2) * 100,
       max(r.codigo_representante),
       case when cp.operacao = 'V' then 'N'
            when cp.operacao = 'O' then 'T'
            when cp.operacao = 'B' then 'B' end,
       korax.so_numero(nf.cep_dest),
       inf.unidade_medida,
       min(nf.id_nota_fiscal),
       min(inf.numero_item)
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
     korax_ven.categoria_pedido cp,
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
and cp.sequencial_categoria_pedido = pd.sequencial_categoria_pedido
group by e.cgc, f.cgc, pro.codigo_produto, pr.sequencial_produto, inf.quantidade, inf.total_item,
         nf.numero_documento, nf.data_emissao, inf.cfop, c.tipo_pessoa, c.cgc, c.razao_social,
         nf.cep_dest, e.codigo_empresa, nf.serie, cp.operacao, inf.unidade_medida) t
order by data_faturamento, numero_documento, t.id_nota_fiscal, t.numero_item, t.tipo_transacao
