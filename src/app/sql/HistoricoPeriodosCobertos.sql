select h.id_integracao_neogrid,
       trunc(h.data_inicial) data_inicial,
       trunc(h.data_final) data_final
from korax_ven.historico_neogrid h
where h.id_integracao_neogrid = decode(:id_integracao_neogrid,0,h.id_integracao_neogrid,:id_integracao_neogrid)
and to_char(h.mensagem_integracao) is null
and trunc(h.data_final) >= :data_inicial
and trunc(h.data_inicial) <= :data_final
order by h.id_integracao_neogrid, trunc(h.data_inicial)
