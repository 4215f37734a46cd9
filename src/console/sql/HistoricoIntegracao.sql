select h.*,
       case when h.automatico = 1 then 'Automático' else 'Manual' end tipo_integracao,
       case when to_char(h.mensagem_integracao) is null then 'Ok' else 'Erro' end status_integracao
from korax_ven.historico_neogrid h
where h.id_integracao_neogrid = :id_integracao_neogrid
order by h.data_integracao desc, h.id_historico_neogrid desc
