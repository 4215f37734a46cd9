-- VENDAS: the detail records of the period's sales and returns, each field
-- at its width; a number as Oracle writes it (trim_scale), zero-filled.
SELECT 'D' AS tipo_registro,
       lpad(t.cnpj_empresa, 14, ' ') AS cnpj_empresa,
       rpad(t.cnpj_cliente, 18, ' ') AS cnpj_cliente,
       t.data_faturamento,
       rpad(substr(concat(t.serie, t.numero_documento), 1, 20), 20, ' ') AS numero_documento,
       lpad(substr(t.numero_cod_barras, 1, 14), 14, ' ') AS codigo_produto,
       CASE WHEN t.quantidade_vendida < 0
            THEN '-' || substr(lpad(trim_scale(abs(t.quantidade_vendida))::text, 18, '0'), 1, 14) || '.'
                     || substr(lpad(trim_scale(abs(t.quantidade_vendida))::text, 18, '0'), 15, 4)
            ELSE substr(lpad(trim_scale(abs(t.quantidade_vendida))::text, 19, '0'), 1, 15) || '.'
                     || substr(lpad(trim_scale(abs(t.quantidade_vendida))::text, 19, '0'), 16, 4) END
           AS quantidade_vendida,
       substr(lpad(trim_scale(t.valor_unitario)::text, 7, '0'), 1, 5) || '.'
           || substr(lpad(trim_scale(t.valor_unitario)::text, 7, '0'), 6, 2) AS valor_unitario,
       rpad(t.representante::text, 20, ' ') AS representante,
       repeat(' ', 10) AS campo_reservado,
       lpad(t.tipo_transacao, 1, ' ') AS tipo_documento,
       substr(lpad(t.cep_dest, 8, '0'), 1, 5) || '-' || substr(lpad(t.cep_dest, 8, '0'), 6, 3) AS cep_cliente,
       repeat(' ', 13) AS codigo_lote,
       repeat(' ', 6) AS validade_lote,
       repeat(' ', 2) AS validade_lote_dia,
       ' ' AS pedido_sugerido,
       '00000000' AS preco_dolar,
       CASE WHEN upper(t.unidade_medida) = 'KG' THEN '0002' ELSE '0001' END AS tipo_unidade,
       t.quantidade_vendida AS valor_quantidade,
       t.valor_unitario AS valor_preco,
       t.cep_dest AS valor_cep,
       concat(t.serie, t.numero_documento) AS nota,
       t.numero_cod_barras AS produto
FROM (SELECT NULLIF(regexp_replace(e.cgc, '[^0-9]', '', 'g'), '') AS cnpj_empresa,
             NULLIF(regexp_replace(c.cgc, '[^0-9]', '', 'g'), '') AS cnpj_cliente,
             to_char(pd.data_faturamento, 'YYYYMMDD') AS data_faturamento,
             nf.serie,
             nf.numero_documento,
             coalesce({{EanDaEmpresa}}, pro.codigo_produto) AS numero_cod_barras,
             inf.quantidade * 10000 AS quantidade_vendida,
             trunc(inf.total_item / NULLIF(inf.quantidade, 0), 2) * 100 AS valor_unitario,
             r.codigo_representante AS representante,
             CASE cp.operacao WHEN 'V' THEN 'N' WHEN 'O' THEN 'T' WHEN 'B' THEN 'B' END AS tipo_transacao,
             NULLIF(regexp_replace(nf.cep_dest, '[^0-9]', '', 'g'), '') AS cep_dest,
             inf.unidade_medida,
             nf.id_nota_fiscal,
             inf.numero_item
      {{JuncoesDeSaida}}
      {{FiltroDeSaida}}
        AND nf.situacao = 'A'
      UNION ALL
      SELECT NULLIF(regexp_replace(e.cgc, '[^0-9]', '', 'g'), ''),
             NULLIF(regexp_replace(c.cgc, '[^0-9]', '', 'g'), ''),
             to_char(nf.data_emissao, 'YYYYMMDD'),
             nf.serie,
             nf.numero_documento,
             coalesce({{EanDaEmpresa}}, pro.codigo_produto),
             -(inf.quantidade * 10000),
             trunc(inf.total_item / NULLIF(inf.quantidade, 0), 2) * 100,
             max(r.codigo_representante),
             CASE cp.operacao WHEN 'V' THEN 'N' WHEN 'O' THEN 'T' WHEN 'B' THEN 'B' END,
             NULLIF(regexp_replace(nf.cep_dest, '[^0-9]', '', 'g'), ''),
             inf.unidade_medida,
             min(nf.id_nota_fiscal),
             min(inf.numero_item)
      {{JuncoesDeDevolucao}}
      JOIN korax_ven.categoria_pedido cp ON cp.sequencial_categoria_pedido = pd.sequencial_categoria_pedido
      {{FiltroDeDevolucao}}
        AND nf.situacao = 'A'
      GROUP BY e.cgc, f.cgc, pro.codigo_produto, pr.sequencial_produto, inf.quantidade, inf.total_item,
               nf.numero_documento, nf.data_emissao, inf.cfop, c.tipo_pessoa, c.cgc, c.razao_social,
               nf.cep_dest, e.codigo_empresa, nf.serie, cp.operacao, inf.unidade_medida) t
-- The padded document number of the select list, as the statement orders it.
ORDER BY data_faturamento, numero_documento, t.id_nota_fiscal, t.numero_item, t.tipo_transacao
