select e.codigo_empresa,
       i.id_integracao_neogrid,
       i.integracao_neogrid_caminho,
       i.layout_integracao,
       LPAD(E.CODIGO_EMPRESA,2,0)||'_ACC_'||'CADPROD_'||to_char(:data_final,'YYYYMMDD')||'.txt' nome_arquivo_produtos,
       LPAD(E.CODIGO_EMPRESA,2,0)||'_ACC_'||'CADSITE_'||to_char(:data_final,'YYYYMMDD')||'.txt' nome_arquivo_cds,
       LPAD(E.CODIGO_EMPRESA,2,0)||'_ACC_'||'POSESTQ_'||to_char(:data_final,'YYYYMMDD')||'.txt' nome_arquivo_estoque,
       LPAD(E.CODIGO_EMPRESA,2,0)||'_ACC_'||'SELLOUT_'||to_char(:data_final,'YYYYMMDD')||'.txt' nome_arquivo_vendas,
       LPAD(E.CODIGO_EMPRESA,2,0)||'_ACC_'||'SELLOUTALL_'||to_char(:data_final,'YYYYMMDD')||'.txt' nome_arquivo_vendas_resumo,
       LPAD(E.CODIGO_EMPRESA,2,0)||'_ACC_'||'PDVS_'||to_char(:data_final,'YYYYMMDD')||'.txt' nome_arquivo_clientes,
       'VENDAS'||I.SIGLA_NOME_ARQUIVO||TO_CHAR(SYSDATE,'DDMMYYYYHH24MISS')||TO_CHAR(SYSDATE,'SSSSS')||'.TXT' mtrix_arquivo_vendas,
       'ESTOQUE'||I.SIGLA_NOME_ARQUIVO||TO_CHAR(SYSDATE,'DDMMYYYYHH24MISS')||TO_CHAR(SYSDATE,'SSSSS')||'.TXT' mtrix_arquivo_estoque,
       'CLIENTES'||I.SIGLA_NOME_ARQUIVO||TO_CHAR(SYSDATE,'DDMMYYYYHH24MISS')||TO_CHAR(SYSDATE,'SSSSS')||'.TXT' mtrix_arquivo_clientes,
       'FORCAVENDAS'||I.SIGLA_NOME_ARQUIVO||TO_CHAR(SYSDATE,'DDMMYYYYHH24MISS')||TO_CHAR(SYSDATE,'SSSSS')||'.TXT' mtrix_arquivo_forcavendas,
       'PRODUTOS'||I.SIGLA_NOME_ARQUIVO||TO_CHAR(SYSDATE,'DDMMYYYYHH24MISS')||TO_CHAR(SYSDATE,'SSSSS')||'.TXT' mtrix_arquivo_produtos,
       i.codigo_fornecedor,
       i.sigla_nome_arquivo,
       (select f.razao_social from korax_mat.fornecedor f where f.codigo_fornecedor = i.codigo_fornecedor) razao_social_fornecedor
from korax_ven.integracao_neogrid i,
     korax_fis.empresa e
where i.codigo_empresa = e.codigo_empresa
and exists (select 1 from korax_ven.produto_neogrid pn where pn.id_integracao_neogrid = i.id_integracao_neogrid)
and i.id_integracao_neogrid = decode(:id_integracao_neogrid,0,i.id_integracao_neogrid,:id_integracao_neogrid)
and i.ativo = 1
order by e.codigo_empresa
