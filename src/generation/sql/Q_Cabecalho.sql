select 'H' tipo_registro,
       e.cgc cnpj_distribuidor,
       to_char(trunc(sysdate),'YYYYMMDD') data_arquivo
from korax_fis.empresa e,
     korax_ven.integracao_neogrid i
where e.codigo_empresa = i.codigo_empresa
and i.id_integracao_neogrid = :id_integracao_neogrid
