select 'H' tipo_registro, RPAD('PDV10',7,' ') identificador, lpad(korax.so_numero(e.cgc),14,' ') cnpj
from korax_ven.integracao_neogrid i,
     korax_fis.empresa e
where e.codigo_empresa = i.codigo_empresa
and i.id_integracao_neogrid = :id_integracao_neogrid
