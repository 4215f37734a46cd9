-- POSESTQ: each product's stock on the day before the period.
SELECT 'V' AS tipo_registro,
       NULLIF(regexp_replace(e.cgc, '[^0-9]', '', 'g'), '') AS cnpj_empresa,
       NULLIF(regexp_replace(f.cgc, '[^0-9]', '', 'g'), '') AS cnpj_fornecedor,
       coalesce({{EanDoProduto}}, pro.codigo_produto) AS numero_cod_barras,
       NULL AS numero_lote,
       NULL AS validade_lote,
       CASE WHEN s.estoque < 0 THEN 0 ELSE s.estoque END * 1000 AS quantidade_estoque,
       'H' AS tipo_estoque,
       to_char(:data_inicial, 'YYYYMMDD') AS data_estoque
FROM korax_ven.integracao_neogrid i
JOIN korax_mat.fornecedor f ON f.codigo_fornecedor = i.codigo_fornecedor
JOIN korax_ven.parametros p ON p.codigo_empresa = i.codigo_empresa
JOIN korax_ven.produto_neogrid pr ON pr.id_integracao_neogrid = i.id_integracao_neogrid
JOIN korax_ven.produto pro ON pro.sequencial_produto = pr.sequencial_produto
JOIN korax_fis.empresa e ON e.codigo_empresa = i.codigo_empresa
CROSS JOIN LATERAL (SELECT korax_mat.estoque_atual_almoxarifado(pro.codigo_material, p.almoxarifado_padrao,
                                                         :data_inicial - interval '1 day') AS estoque) s
WHERE i.id_integracao_neogrid = :id_integracao_neogrid
ORDER BY i.codigo_empresa, pro.sequencial_produto, pr.id_produto_neogrid
