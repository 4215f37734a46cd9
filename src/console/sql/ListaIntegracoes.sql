select i.*,
       f.razao_social razao_social_fornecedor,
       case when i.layout_integracao = 'N' then 'NeoGrid'
            when i.layout_integracao = 'Mv11' then 'Mtrix V.11'
       end descricao_layout
from korax_ven.integracao_neogrid i,
     korax_fis.empresa e,
     korax_mat.fornecedor f
where i.codigo_empresa = e.codigo_empresa
  and i.codigo_fornecedor = f.codigo_fornecedor
  and i.codigo_empresa = :codigo_empresa
order by e.codigo_empresa, i.id_integracao_neogrid
