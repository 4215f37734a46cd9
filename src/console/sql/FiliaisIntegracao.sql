select i.*, f.razao_social
from korax_ven.integracao_neogrid_filiais i, korax_mat.fornecedor f
where f.codigo_fornecedor = i.codigo_fornecedor
and i.id_integracao_neogrid = :id_integracao_neogrid
