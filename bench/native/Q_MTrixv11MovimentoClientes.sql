-- CLIENTES: the customers of the period's sales and returns, once each, at
-- their widths, with their share of the period's sales.
SELECT g.tipo_registro, g.cnpj_empresa, g.cnpj_cliente, g.razao_social_cliente, g.endereco_cliente,
       g.bairro_cliente, g.cep_cliente, g.cidade_cliente, g.estado_cliente, g.contato_cliente,
       g.telefone_cliente, g.cnpj_cliente AS cnpj_cliente_2, g.setor_entrega, g.reservado, g.codigo_segmento,
       CASE WHEN g.participacao IS NULL THEN NULL
            WHEN g.participacao < 0
            THEN '-' || substr(lpad(trim_scale(least(-g.participacao, 99.99) * 100)::text, 4, '0'), 1, 2) || '.'
                     || substr(lpad(trim_scale(least(-g.participacao, 99.99) * 100)::text, 4, '0'), 3, 2)
            ELSE substr(lpad(trim_scale(least(g.participacao, 999.99) * 100)::text, 5, '0'), 1, 3) || '.'
                     || substr(lpad(trim_scale(least(g.participacao, 999.99) * 100)::text, 5, '0'), 4, 2) END
           AS representatividade,
       g.cep AS valor_cep,
       g.cliente
FROM (SELECT t.tipo_registro,
             lpad(substr(t.cnpj_empresa, 1, 14), 14, '0') AS cnpj_empresa,
             rpad(substr(t.cnpj_cliente, 1, 18), 18, ' ') AS cnpj_cliente,
             rpad(substr(t.razao_social, 1, 40), 40, ' ') AS razao_social_cliente,
             rpad(substr(NULLIF(translate(t.endereco, E';:\n\r', ''), ''), 1, 40), 40, ' ') AS endereco_cliente,
             rpad(substr(NULLIF(translate(t.bairro, E';:\n\r', ''), ''), 1, 30), 30, ' ') AS bairro_cliente,
             substr(lpad(t.cep, 8, '0'), 1, 5) || '-' || substr(lpad(t.cep, 8, '0'), 6, 3) AS cep_cliente,
             rpad(substr(NULLIF(translate(t.cidade, E';:\n\r', ''), ''), 1, 30), 30, ' ') AS cidade_cliente,
             rpad(substr(NULLIF(translate(t.estado, E';:\n\r', ''), ''), 1, 30), 30, ' ') AS estado_cliente,
             rpad(substr(NULLIF(translate(coalesce(t.contato, ' '), E';:\n\r\t', ''), ''), 1, 20), 20, ' ')
                 AS contato_cliente,
             rpad(substr(NULLIF(translate(t.fone, E';:\n\r\t', ''), ''), 1, 40), 40, ' ') AS telefone_cliente,
             rpad(substr(NULLIF(translate(t.setor_entrega, E';:\n\r', ''), ''), 1, 10), 10, ' ') AS setor_entrega,
             repeat(' ', 10) AS reservado,
             rpad(coalesce(t.codigo_tipo_cliente::text, '999'), 10, ' ') AS codigo_segmento,
             round(sum(t.total_item) / NULLIF(sum(sum(t.total_item)) OVER (), 0) * 100, 2) AS participacao,
             t.razao_social,
             t.cep,
             t.cnpj_cliente AS cliente,
             min(t.codigo_cliente) AS codigo_cliente
      FROM ({{ClienteMtrix}},
                   CASE WHEN cp.operacao = 'V' THEN inf.total_item ELSE 0 END AS total_item,
                   c.codigo_cliente
            {{JuncoesDeSaida}}
            {{JuncoesDoCliente}}
            {{FiltroDeSaida}}
              AND nf.situacao IN ('A', 'C')
            UNION ALL
            {{ClienteMtrix}},
                   -inf.total_item,
                   c.codigo_cliente
            {{JuncoesDeDevolucao}}
            {{JuncoesDoCliente}}
            {{FiltroDeDevolucao}}
              AND nf.situacao = 'A') t
      GROUP BY t.tipo_registro, t.cnpj_cliente, t.razao_social, t.nome_fantasia, t.pais, t.regiao,
               t.estado, t.cidade, t.bairro, t.endereco, t.grupo_rede, t.classificacao_cliente,
               t.data_cadastro, t.cep, t.contato, t.status, t.cnpj_empresa, t.fone, t.setor_entrega,
               t.codigo_tipo_cliente) g
ORDER BY g.razao_social, g.codigo_cliente, g.cep
