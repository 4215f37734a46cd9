FROM korax_ven.integracao_neogrid i
JOIN korax_mat.fornecedor f ON f.codigo_fornecedor = i.codigo_fornecedor
JOIN korax_ven.parametros p ON p.codigo_empresa = i.codigo_empresa
JOIN korax_fis.empresa e ON e.codigo_empresa = i.codigo_empresa
JOIN korax_nfe.nota_fiscal nf ON nf.codigo_empresa = i.codigo_empresa
JOIN korax_mat.nota_entrada ne ON ne.id_nota_fiscal = nf.id_nota_fiscal
JOIN korax_ven.boletim_ocorrencia_dev bo ON bo.sequencial_nota_entrada = ne.sequencial_nota_entrada
JOIN korax_ven.pedido pd ON pd.sequencial_pedido = bo.sequencial_pedido
JOIN korax_fin.cliente c ON c.codigo_cliente = ne.codigo_cliente
JOIN korax_mat.categoria_nota_entrada ct ON ct.sequencial_categoria_entrada = ne.sequencial_categoria_entrada
JOIN korax_fin.representante r ON r.codigo_representante = pd.codigo_representante
JOIN korax_ven.produto_neogrid pr ON pr.id_integracao_neogrid = i.id_integracao_neogrid
JOIN korax_ven.produto pro ON pro.sequencial_produto = pr.sequencial_produto
JOIN korax_nfe.item_nota inf ON inf.id_nota_fiscal = nf.id_nota_fiscal AND inf.codigo_produto = pro.codigo_produto
