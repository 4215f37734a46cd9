-- CADPROD: the integration's products.
SELECT 'V' AS tipo_registro,
       f.cgc AS cnpj_fornecedor,
       f.razao_social AS descricao_fornecedor,
       pr.codigo_produto AS codigo_interno,
       substr(pr.descricao, 1, 60) AS descricao_produto,
       fm.codigo_familia AS codigo_grupo,
       fm.nome AS descricao_grupo,
       NULL AS codigo_familia,
       NULL AS descricao_familia,
       NULL AS codigo_subfamilia,
       NULL AS descricao_subfamilia,
       'E' AS tipo_codigo_barras,
       coalesce({{EanDoProduto}}, pr.codigo_produto) AS numero_cod_barras,
       un.descricao AS tipo_unidade_venda,
       'UN' AS unidade_produto,
       1000 AS volume_embalagem,
       CASE WHEN p.integracao_ativa = 1 THEN 'A' ELSE 'I' END AS status_produto,
       to_char(m.data_alteracao, 'YYYYMMDD') AS data_cadastro
FROM korax_ven.integracao_neogrid i
JOIN korax_ven.produto_neogrid p ON p.id_integracao_neogrid = i.id_integracao_neogrid
JOIN korax_ven.produto pr ON pr.sequencial_produto = p.sequencial_produto
JOIN korax_mat.fornecedor f ON f.codigo_fornecedor = i.codigo_fornecedor
JOIN korax_mat.material m ON m.codigo_material = pr.codigo_material
JOIN korax_mat.familia fm ON fm.codigo_familia = m.codigo_familia
JOIN korax_mat.unidade_medida un ON un.codigo_unidade_medida = pr.codigo_unidade_medida
WHERE i.id_integracao_neogrid = :id_integracao_neogrid
ORDER BY pr.sequencial_produto, p.id_produto_neogrid
