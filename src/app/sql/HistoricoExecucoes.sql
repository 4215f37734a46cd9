select h.data_integracao,
       h.id_integracao_neogrid,
       h.codigo_empresa,
       h.data_inicial,
       h.data_final,
       h.automatico,
       h.mensagem_integracao
from korax_ven.historico_neogrid h
where h.id_integracao_neogrid = decode(:id_integracao_neogrid,0,h.id_integracao_neogrid,:id_integracao_neogrid)
and h.data_integracao >= :data_inicial
and h.data_integracao < :data_final + 1
order by h.data_integracao, h.id_historico_neogrid
