select 'V' tipo_registro,
       rpad(substr(f.cgc,1,18),18,' ') cnpj_fornecedor,
       rpad(substr(f.razao_social,1,30),30,' ') razao_social_fornecedor,
       rpad(substr(pr.codigo_produto,1,14),14,' ') codigo_interno_produto,
       '0' tipo_embalagem,
       rpad(substr(nvl((select pean.codigo_ean
            from korax_ven.produto_ean pean
            where pean.sequencial_produto = pr.sequencial_produto
            and pean.codigo_empresa = i.codigo_empresa
            and pean.padrao in ('13','14')
            and rownum = 1), pr.codigo_produto),1,14),14,' ') numero_cod_barras,
       case when length(nvl((select pean.codigo_ean
            from korax_ven.produto_ean pean
            where pean.sequencial_produto = pr.sequencial_produto
            and pean.codigo_empresa = i.codigo_empresa
            and pean.padrao in ('13','14')
            and rownum = 1), pr.codigo_produto)) = 13 then 1
            when length(nvl((select pean.codigo_ean
            from korax_ven.produto_ean pean
            where pean.sequencial_produto = pr.sequencial_produto
            and pean.codigo_empresa = i.codigo_empresa
            and pean.padrao in ('13','14')
            and rownum = 1), pr.codigo_produto)) = 14 then 2
            else 3 end tipo_codigo_barras,
       rpad(substr(pr.descricao,1,100),100,' ') descricao_produto,
       rpad(substr(f.razao_social,1,40),40,' ') divisao_produto,
       rpad(' ',30,' ') campo_reservado,
       case when p.integracao_ativa = 1 then 'A' else 'I' end status_produto,
       rpad(' ',27,' ') campo_reservado2
from korax_ven.produto_neogrid p,
     korax_ven.produto pr,
     korax_ven.integracao_neogrid i,
     korax_mat.material m,
     korax_mat.familia fm,
     korax_mat.unidade_medida un,
     korax_mat.fornecedor f
where p.id_integracao_neogrid = i.id_integracao_neogrid
and p.sequencial_produto = pr.sequencial_produto
and i.codigo_fornecedor = f.codigo_fornecedor
and pr.codigo_material = m.codigo_material
and m.codigo_familia = fm.codigo_familia
and un.codigo_unidade_medida = pr.codigo_unidade_medida
and i.id_integracao_neogrid = :id_integracao_neogrid
order by pr.sequencial_produto, p.id_produto_neogrid
