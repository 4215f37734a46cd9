select 'V' tipo_registro,
       korax.so_numero(e.cgc) cnpj_empresa,
       korax.so_numero(f.cgc) cnpj_fornecedor,
       nvl((select pean.codigo_ean
            from korax_ven.produto_ean pean
            where pean.sequencial_produto = pr.sequencial_produto
            and pean.codigo_empresa = i.codigo_empresa
            and pean.padrao in ('13','14')
            and rownum = 1), pro.codigo_produto) numero_cod_barras,
       null numero_lote,
       null validade_lote,
       case when korax_mat.estoque_atual_almoxarifado(pro.codigo_material, p.almoxarifado_padrao, :Data_inicial-1) < 0 then 0
            else korax_mat.estoque_atual_almoxarifado(pro.codigo_material, p.almoxarifado_padrao, :Data_inicial-1) end * 1000 quantidade_estoque,
       'H' tipo_estoque,
       to_char(:Data_inicial,'YYYYMMDD') data_estoque
from korax_ven.integracao_neogrid i,
     korax_mat.fornecedor f,
     korax_ven.parametros p,
     korax_ven.produto_neogrid pr,
     korax_ven.produto pro,
     korax_fis.empresa e
where i.id_integracao_neogrid = :id_integracao_neogrid
and i.codigo_fornecedor = f.codigo_fornecedor
and i.codigo_empresa = p.codigo_empresa
and i.id_integracao_neogrid = pr.id_integracao_neogrid
and pr.sequencial_produto = pro.sequencial_produto
and e.codigo_empresa = i.codigo_empresa
order by i.codigo_empresa, pro.sequencial_produto, pr.id_produto_neogrid
