select 'V' tipo_registro,
       f.cgc cnpj_fornecedor,
       f.razao_social descricao_fornecedor,
       pr.codigo_produto codigo_interno,
       substr(pr.descricao,1,60) descricao_produto,
       fm.codigo_familia codigo_grupo,
       fm.nome descricao_grupo,
       null codigo_familia,
       null descricao_familia,
       null codigo_subfamilia,
       null descricao_subfamilia,
       'E' tipo_codigo_barras,
       nvl((select pean.codigo_ean
            from korax_ven.produto_ean pean
            where pean.sequencial_produto = pr.sequencial_produto
            and pean.codigo_empresa = i.codigo_empresa
            and pean.padrao in ('13','14')
            and rownum = 1), pr.codigo_produto) numero_cod_barras,
       un.descricao tipo_unidade_venda,
       'UN' unidade_produto,
       1 * 1000 volume_embalagem,
       case when p.integracao_ativa = 1 then 'A' else 'I' end status_produto,
       to_char(m.data_alteracao,'YYYYMMDD') data_cadastro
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
