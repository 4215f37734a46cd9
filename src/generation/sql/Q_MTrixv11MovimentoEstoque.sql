select 'E' tipo_registro,
       t.cnpj_empresa,
       lpad(substr(t.numero_cod_barras,1,14),14,' ') numero_cod_barras,
       case when t.estoque is not null then substr(lpad(t.estoque,19,0),1,15)||'.'||substr(lpad(t.estoque,19,0),16,4) end quantidade_estoque,
       lpad(' ',20,' ') codigo_lote,
       lpad(' ',8,' ') validade_lote,
       case when t.codigo_unidade_medida ='KG' then '0002' else '0001' end unidade_medida,
       t.estoque valor_estoque,
       t.codigo_produto produto
from (select korax.so_numero(e.cgc) cnpj_empresa,
       nvl((select pean.codigo_ean
            from korax_ven.produto_ean pean
            where pean.sequencial_produto = pr.sequencial_produto
            and pean.codigo_empresa = i.codigo_empresa
            and pean.padrao in ('13','14')
            and rownum = 1), pro.codigo_produto) numero_cod_barras,
             pro.codigo_produto,
             pro.codigo_unidade_medida,
             pro.sequencial_produto,
             pr.id_produto_neogrid,
             case when korax_mat.estoque_atual_almoxarifado(pro.codigo_material, p.almoxarifado_padrao, :Data_inicial-1) < 0 then 0
                  else korax_mat.estoque_atual_almoxarifado(pro.codigo_material, p.almoxarifado_padrao, :Data_inicial-1) end * 10000 estoque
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
      order by i.codigo_empresa) t
order by t.sequencial_produto, t.id_produto_neogrid
