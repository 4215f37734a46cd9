-- CADSITE: the integration's company.
SELECT 'V' AS tipo_registro,
       NULLIF(regexp_replace(e.cgc, '[^0-9]', '', 'g'), '') AS cnpj_empresa,
       substr(e.razao_social, 1, 60) AS descricao_empresa,
       e.uf,
       substr(e.cidade, 1, 60) AS cidade,
       substr(e.bairro, 1, 60) AS bairro,
       NULLIF(regexp_replace(e.cep, '[^0-9]', '', 'g'), '') AS cep,
       CASE WHEN e.utiliza_integracao_neogrid = 1 THEN 'A' ELSE 'I' END AS status
FROM korax_ven.integracao_neogrid i
JOIN korax_fis.empresa e ON e.codigo_empresa = i.codigo_empresa
WHERE i.id_integracao_neogrid = :id_integracao_neogrid
