-- PRODUTOS: the integration's products, at their widths.
SELECT 'V' AS tipo_registro,
       rpad(substr(f.cgc, 1, 18), 18, ' ') AS cnpj_fornecedor,
       rpad(substr(f.razao_social, 1, 30), 30, ' ') AS razao_social_fornecedor,
       rpad(substr(pr.codigo_produto, 1, 14), 14, ' ') AS codigo_interno_produto,
       '0' AS tipo_embalagem,
       rpad(substr(b.codigo, 1, 14), 14, ' ') AS numero_cod_barras,
       CASE length(b.codigo) WHEN 13 THEN 1 WHEN 14 THEN 2 ELSE 3 END AS tipo_codigo_barras,
       rpad(substr(pr.descricao, 1, 100), 100, ' ') AS descricao_produto,
       rpad(substr(f.razao_social, 1, 40), 40, ' ') AS divisao_produto,
       repeat(' ', 30) AS campo_reservado,
       CASE WHEN p.integracao_ativa = 1 THEN 'A' ELSE 'I' END AS status_produto,
       repeat(' ', 27) AS campo_reservado2
FROM korax_ven.integracao_neogrid i
JOIN korax_ven.produto_neogrid p ON p.id_integracao_neogrid = i.id_integracao_neogrid
JOIN korax_ven.produto pr ON pr.sequencial_produto = p.sequencial_produto
JOIN korax_mat.fornecedor f ON f.codigo_fornecedor = i.codigo_fornecedor
JOIN korax_mat.material m ON m.codigo_material = pr.codigo_material
JOIN korax_mat.familia fm ON fm.codigo_familia = m.codigo_familia
JOIN korax_mat.unidade_medida un ON un.codigo_unidade_medida = pr.codigo_unidade_medida
CROSS JOIN LATERAL (SELECT coalesce({{EanDoProduto}}, pr.codigo_produto) AS codigo) b
WHERE i.id_integracao_neogrid = :id_integracao_neogrid
ORDER BY pr.sequencial_produto, p.id_produto_neogrid
