select * from korax_ven.historico_neogrid
