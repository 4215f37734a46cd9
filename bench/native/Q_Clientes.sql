-- PDVS: the customers of the period's sales and returns, once each.
SELECT t.tipo_registro, t.cnpj_cliente, t.razao_social, t.nome_fantasia, t.pais, t.regiao, t.estado,
       t.cidade, t.bairro,
       replace(replace(t.endereco, ';', ''), ':', '') AS endereco,
       t.grupo_rede, t.classificacao_cliente,
       substr(max(concat(t.codigo_representante, '-', t.nome_representante)), 1, 60) AS nome_representante,
       t.data_cadastro, t.cep,
       btrim(replace(replace(replace(replace(t.contato, ';', ''), ':', ''), chr(10), ''), chr(13), '')) AS contato,
       t.status
FROM ({{ClienteDaNota}}
      {{JuncoesDeSaida}}
{{FiltroDeSaida}}
  AND nf.situacao IN ('A', 'C')
      UNION ALL
      {{ClienteDaNota}}
      {{JuncoesDeDevolucao}}
{{FiltroDeDevolucao}}
  AND nf.situacao = 'A') t
GROUP BY t.tipo_registro, t.cnpj_cliente, t.razao_social, t.nome_fantasia, t.pais, t.regiao, t.estado,
         t.cidade, t.bairro, t.endereco, t.grupo_rede, t.classificacao_cliente, t.data_cadastro, t.cep,
         t.contato, t.status
ORDER BY t.razao_social, min(t.codigo_cliente), t.cep
