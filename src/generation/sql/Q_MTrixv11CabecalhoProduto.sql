select 'H' tipo_registro, RPAD('CADPROD',10,' ') identificador, TO_CHAR(:data_inicial,'YYYYMMDD') data_cadastro
from korax_ven.integracao_neogrid i,
     korax_fis.empresa e
where e.codigo_empresa = i.codigo_empresa
and i.id_integracao_neogrid = :id_integracao_neogrid
