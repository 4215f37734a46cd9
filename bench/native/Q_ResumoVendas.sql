-- SELLOUTALL: the period's totals by kind of operation, as Oracle writes a number.
SELECT s.operacao, s.quantidade, s.valor
FROM (SELECT 0 AS linha, NULL::text AS tipo_transacao, 'Operação' AS operacao, 'Quantidade' AS quantidade,
             'Valor' AS valor
      UNION ALL
      SELECT 1, z.tipo_transacao,
             CASE z.tipo_transacao WHEN 'V' THEN 'Vendas' WHEN 'B' THEN 'Bonificações' WHEN 'T' THEN 'Transferências'
                                   WHEN 'C' THEN 'Cancelamentos' WHEN 'DV' THEN 'Devoluções' END,
             regexp_replace(trim_scale(sum(z.quantidade_vendida))::text, '^(-?)0\.', '\1.'),
             regexp_replace(trim_scale(sum(z.valor_total_item))::text, '^(-?)0\.', '\1.')
      FROM ({{VendasDoPeriodo}}) z
      GROUP BY z.tipo_transacao) s
ORDER BY s.linha, s.tipo_transacao
