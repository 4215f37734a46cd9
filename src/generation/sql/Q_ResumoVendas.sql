select s.operacao, s.quantidade, s.valor
from (select 0 linha, null tipo_transacao, 'Operação' operacao, 'Quantidade' quantidade, 'Valor' valor
      from dual
      union all
      select 1, z.tipo_transacao,
             decode(z.tipo_transacao,'V','Vendas','B','Bonificações','T','Transferências','C','Cancelamentos','DV','Devoluções'),
             to_char(sum(z.quantidade_vendida)),
             to_char(sum(z.valor_total_item))
      from ({{VendasDoPeriodo}}) z
      group by z.tipo_transacao) s
order by s.linha, s.tipo_transacao
