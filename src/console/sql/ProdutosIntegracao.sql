select pn.*, p.codigo_produto, p.descricao
from korax_ven.produto_neogrid pn, korax_ven.produto p
where p.sequencial_produto = pn.sequencial_produto
and pn.id_integracao_neogrid = :id_integracao_neogrid
