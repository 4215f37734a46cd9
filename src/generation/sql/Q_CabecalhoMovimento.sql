select 'H' tipo_registro,
       e.cgc cnpj_distribuidor,
       to_char(:data_inicial,'YYYYMMDD') data_inicial,
       to_char(:data_final,'YYYYMMDD') data_final
from korax_fis.empresa e,
     korax_ven.integracao_neogrid i
where e.codigo_empresa = i.codigo_empresa
and i.id_integracao_neogrid = :id_integracao_neogrid
