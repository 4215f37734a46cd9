select 'V' tipo_registro,
       korax.so_numero(e.cgc) cnpj_empresa,
       substr(e.razao_social,1,60) descricao_empresa,
       e.uf,
       substr(e.cidade,1,60) cidade,
       substr(e.bairro,1,60) bairro,
       korax.so_numero(e.cep) cep,
       case when e.utiliza_integracao_neogrid = 1 then 'A' else 'I' end status
from korax_fis.empresa e,
     korax_ven.integracao_neogrid i
where e.codigo_empresa = i.codigo_empresa
and i.id_integracao_neogrid = :id_integracao_neogrid
