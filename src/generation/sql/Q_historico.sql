select * from korax_ven.historico_neogrid where 1 = 0
