select i.id_integracao_neogrid,
       i.codigo_empresa,
       i.layout_integracao,
       i.ativo,
       (select count(*) from korax_ven.produto_neogrid pn where pn.id_integracao_neogrid = i.id_integracao_neogrid) produtos
from korax_ven.integracao_neogrid i
where i.id_integracao_neogrid = decode(:id_integracao_neogrid,0,i.id_integracao_neogrid,:id_integracao_neogrid)
order by i.codigo_empresa, i.id_integracao_neogrid
