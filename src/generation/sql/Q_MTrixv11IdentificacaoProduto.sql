select 'I' tipo_registro,
       rpad(substr(korax.so_numero(e.cgc),1,14),14,' ') cnpj_empresa
from korax_ven.integracao_neogrid i,
     korax_fis.empresa e,
     korax_mat.fornecedor f
where e.codigo_empresa = i.codigo_empresa
and i.codigo_fornecedor = f.codigo_fornecedor
and i.id_integracao_neogrid = :id_integracao_neogrid
