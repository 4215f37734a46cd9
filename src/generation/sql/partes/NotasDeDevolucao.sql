from korax_ven.integracao_neogrid i,
     korax_mat.fornecedor f,
     korax_ven.parametros p,
     korax_fis.empresa e,
     korax_nfe.nota_fiscal nf,
     korax_mat.nota_entrada ne,
     korax_ven.boletim_ocorrencia_dev bo,
     korax_ven.pedido pd,
     korax_fin.cliente c,
     korax_mat.categoria_nota_entrada ct,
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
and nf.id_nota_fiscal = ne.id_nota_fiscal
and ne.codigo_cliente = c.codigo_cliente
and ne.sequencial_categoria_entrada = ct.sequencial_categoria_entrada
and bo.sequencial_nota_entrada = ne.sequencial_nota_entrada
and bo.sequencial_pedido = pd.sequencial_pedido
and pd.codigo_representante = r.codigo_representante
and nf.data_emissao between :data_inicial and :data_final
and nf.id_nota_fiscal = inf.id_nota_fiscal
and inf.codigo_produto = pro.codigo_produto
and e.codigo_empresa = i.codigo_empresa
and nf.situacao = 'A'
