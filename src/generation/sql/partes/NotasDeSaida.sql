from korax_ven.integracao_neogrid i,
     korax_mat.fornecedor f,
     korax_ven.parametros p,
     korax_fis.empresa e,
     korax_nfe.nota_fiscal nf,
     korax_mat.nota_saida ns,
     korax_ven.pedido pd,
     korax_fin.cliente c,
     korax_ven.categoria_pedido c,
     korax_fin.representante r,
     korax_ven.produto_neogrid pr,
     korax_ven.produto pro,
     korax_nfe.item_nota inf
where i.id_integracao_neogrid = :id_integracao_neogrid
and i.codigo_fornecedor = f.codigo_fornecedor
and i.codigo_empresa = p.codigo_empresa
and i.id_integracao_neogrid = pr.id_integracao_neogrid
and pr.sequencial_produto = pro.sequencial_produto
and nf.codigo_empresa = i.codigo_empresa
and nf.id_nota_fiscal = ns.id_nota_fiscal
and ns.codigo_cliente = c.codigo_cliente
and ns.sequencial_categoria_pedido = c.sequencial_categoria_pedido
and ns.sequencial_pedido = pd.sequencial_pedido
and pd.codigo_representante = r.codigo_representante
and c.operacao in ('V','B','O')
and nf.data_emissao between :data_inicial and :data_final
and nf.id_nota_fiscal = inf.id_nota_fiscal
and inf.codigo_produto = pro.codigo_produto
and e.codigo_empresa = i.codigo_empresa
and nf.situacao in ('A','C')
