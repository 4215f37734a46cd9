FROM korax_ven.integracao_neogrid i
JOIN korax_mat.fornecedor f ON f.codigo_fornecedor = i.codigo_fornecedor
JOIN korax_ven.parametros p ON p.codigo_empresa = i.codigo_empresa
JOIN korax_fis.empresa e ON e.codigo_empresa = i.codigo_empresa
JOIN korax_nfe.nota_fiscal nf ON nf.codigo_empresa = i.codigo_empresa
JOIN korax_mat.nota_saida ns ON ns.id_nota_fiscal = nf.id_nota_fiscal
JOIN korax_ven.pedido pd ON pd.sequencial_pedido = ns.sequencial_pedido
JOIN korax_fin.cliente c ON c.codigo_cliente = ns.codigo_cliente
JOIN korax_ven.categoria_pedido cp ON cp.sequencial_categoria_pedido = ns.sequencial_categoria_pedido
JOIN korax_fin.representante r ON r.codigo_representante = pd.codigo_representante
JOIN korax_ven.produto_neogrid pr ON pr.id_integracao_neogrid = i.id_integracao_neogrid
JOIN korax_ven.produto pro ON pro.sequencial_produto = pr.sequencial_produto
JOIN korax_nfe.item_nota inf ON inf.id_nota_fiscal = nf.id_nota_fiscal AND inf.codigo_produto = pro.codigo_produto
