-- ESTOQUE: each product's stock on the day before the period, at its width.
SELECT 'E' AS tipo_registro,
       t.cnpj_empresa,
       lpad(substr(t.numero_cod_barras, 1, 14), 14, ' ') AS numero_cod_barras,
       substr(lpad(trim_scale(t.estoque)::text, 19, '0'), 1, 15) || '.'
           || substr(lpad(trim_scale(t.estoque)::text, 19, '0'), 16, 4) AS quantidade_estoque,
       repeat(' ', 20) AS codigo_lote,
       repeat(' ', 8) AS validade_lote,
       CASE WHEN t.codigo_unidade_medida = 'KG' THEN '0002' ELSE '0001' END AS unidade_medida,
       t.estoque AS valor_estoque,
       t.codigo_produto AS produto
FROM (SELECT NULLIF(regexp_replace(e.cgc, '[^0-9]', '', 'g'), '') AS cnpj_empresa,
             coalesce({{EanDoProduto}}, pro.codigo_produto) AS numero_cod_barras,
             pro.codigo_produto,
             pro.codigo_unidade_medida,
             pro.sequencial_produto,
             pr.id_produto_neogrid,
             CASE WHEN s.estoque < 0 THEN 0 ELSE s.estoque END * 10000 AS estoque
      FROM korax_ven.integracao_neogrid i
      JOIN korax_mat.fornecedor f ON f.codigo_fornecedor = i.codigo_fornecedor
      JOIN korax_ven.parametros p ON p.codigo_empresa = i.codigo_empresa
      JOIN korax_ven.produto_neogrid pr ON pr.id_integracao_neogrid = i.id_integracao_neogrid
      JOIN korax_ven.produto pro ON pro.sequencial_produto = pr.sequencial_produto
      JOIN korax_fis.empresa e ON e.codigo_empresa = i.codigo_empresa
CROSS JOIN LATERAL (SELECT korax_mat.estoque_atual_almoxarifado(pro.codigo_material, p.almoxarifado_padrao,
                                                         :data_inicial - interval '1 day') AS estoque) s
      WHERE i.id_integracao_neogrid = :id_integracao_neogrid) t
ORDER BY t.sequencial_produto, t.id_produto_neogrid
