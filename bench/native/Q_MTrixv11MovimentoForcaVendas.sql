-- FORCAVENDAS: each customer's sales team at its last sale of the three
-- months up to the period's end, at their widths.
SELECT 'D' AS tipo_registro,
       rpad(substr(t.cnpj_empresa, 1, 14), 14, ' ') AS cnpj_empresa,
       rpad(substr(t.cnpj_cliente, 1, 18), 18, ' ') AS cnpj_cliente,
       rpad(substr(t.codigo_gerente::text, 1, 13), 13, ' ') AS codigo_gerente,
       rpad(substr(t.nome_gerente, 1, 50), 50, ' ') AS nome_gerente,
       rpad(substr(t.codigo_supervisor::text, 1, 13), 13, ' ') AS codigo_supervisor,
       rpad(substr(t.nome_supervisor, 1, 50), 50, ' ') AS nome_supervisor,
       rpad(substr(t.codigo_representante::text, 1, 20), 20, ' ') AS codigo_representante,
       rpad(substr(t.nome_representante, 1, 50), 50, ' ') AS nome_representante
FROM (SELECT NULLIF(regexp_replace(e.cgc, '[^0-9]', '', 'g'), '') AS cnpj_empresa,
             NULLIF(regexp_replace(c.cgc, '[^0-9]', '', 'g'), '') AS cnpj_cliente,
             c.codigo_cliente,
             nf.data_emissao,
             coalesce(ev.codigo_gerente, ev.codigo_supervisor, r.codigo_representante) AS codigo_gerente,
             coalesce(ev.nome_gerente, ev.nome_supervisor, r.razao_social) AS nome_gerente,
             coalesce(ev.codigo_supervisor, ev.codigo_gerente, r.codigo_representante) AS codigo_supervisor,
             coalesce(ev.nome_supervisor, ev.nome_gerente, r.razao_social) AS nome_supervisor,
             r.codigo_representante,
             r.razao_social AS nome_representante,
             row_number() OVER (PARTITION BY c.codigo_cliente
                                ORDER BY nf.data_emissao DESC, nf.id_nota_fiscal DESC, inf.numero_item) AS ultima_venda
      {{JuncoesDeSaida}}
      JOIN korax_ven.entidade et ON et.id_entidade = c.id_entidade
      LEFT JOIN korax_ven.setor_entrega se ON se.id_setor_entrega = c.id_setor_entrega
      LEFT JOIN (SELECT m.id_equipe_venda,
                        max(CASE WHEN m.tipo_agente = 'G' THEN m.codigo_representante END) AS codigo_gerente,
                        max(CASE WHEN m.tipo_agente = 'G' THEN m.razao_social END) AS nome_gerente,
                        max(CASE WHEN m.tipo_agente = 'S' THEN m.codigo_representante END) AS codigo_supervisor,
                        max(CASE WHEN m.tipo_agente = 'S' THEN m.razao_social END) AS nome_supervisor
                 FROM (SELECT DISTINCT ON (m.id_equipe_venda, r.tipo_agente)
                              m.id_equipe_venda, r.tipo_agente, r.codigo_representante, r.razao_social
                       FROM korax_ven.equipe_venda_membro m
                       JOIN korax_fin.representante r ON r.codigo_representante = m.codigo_representante
                       WHERE r.tipo_agente IN ('G', 'S')
                       ORDER BY m.id_equipe_venda, r.tipo_agente, r.codigo_representante) m
                 GROUP BY m.id_equipe_venda) ev ON ev.id_equipe_venda = pd.id_equipe_venda
      WHERE i.id_integracao_neogrid = :id_integracao_neogrid
        AND cp.operacao IN ('V', 'B', 'O')
        -- Oracle's ADD_MONTHS(:data_final, -3): from a month's last day, to the last day.
        AND nf.data_emissao BETWEEN
                CASE WHEN :data_final = date_trunc('month', :data_final) + interval '1 month' - interval '1 day'
                     THEN date_trunc('month', :data_final) - interval '2 months' - interval '1 day'
                     ELSE :data_final - interval '3 months' END
            AND :data_final
        AND nf.situacao IN ('A', 'C')) t
WHERE t.ultima_venda = 1
ORDER BY t.codigo_cliente, t.data_emissao
