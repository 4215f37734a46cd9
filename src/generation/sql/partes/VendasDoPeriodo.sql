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
{{NotasDeSaida}}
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
{{NotasDeDevolucao}}
group by e.cgc, f.cgc, pro.codigo_produto, pr.sequencial_produto, inf.quantidade, inf.total_item,
         nf.numero_documento, nf.data_emissao, inf.cfop, c.tipo_pessoa, c.cgc, c.razao_social,
         nf.cep_dest, e.codigo_empresa
