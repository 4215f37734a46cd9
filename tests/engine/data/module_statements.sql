-- Statements the module sends, as it sends them; each ends with a line holding only "/".
SET ROLE KORAX_USER IDENTIFIED BY A1B2C3D4E5F6G7H8I9J0K1L2M3N4O
/
BEGIN KORAX.SET_NLS_PARAMETERS; END;
/
BEGIN KORAX.PKG_KORAX.SET_EMPRESA(:empresa); END;
/
SELECT Razao_social FROM KORAX_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :1
/
SELECT id_entidade FROM KORAX_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :1
/
select KORAX.PKG_KORAX.Get_Empresa EMPRESA from dual
/
SELECT korax_ven.sq_historico_neogrid.NEXTVAL SEQUENCIAL FROM DUAL
/
SELECT korax_ven.sq_integracao_neogrid.NEXTVAL SEQUENCIAL FROM DUAL
/
SELECT korax_ven.sq_produto_neogrid.NEXTVAL SEQUENCIAL FROM DUAL
/
SELECT korax_ven.SQ_INTEGRACAO_NEOGRID_FILIAIS.NEXTVAL SEQUENCIAL FROM DUAL
/
SELECT SYSDATE "Data" FROM DUAL
/
select ativa
from korax_ven.entidade
where id_entidade = :id_entidade
/
select codigo_empresa,
       uf,
       '('||to_char(codigo_empresa,'09')||') '||razao_social razao_social,
       razao_social desc_empresa_faturamento,
       nome_fantasia
from korax_fis.empresa
where korax.permissao_empresa(codigo_empresa) = 1
order by razao_social
/
SELECT NVL(korax.pkg_korax.get_NO_INSERT,0) NO_INSERT, NVL(korax.pkg_korax.get_NO_UPDATE,0) NO_UPDATE, NVL(korax.pkg_korax.get_NO_DELETE,0) NO_DELETE from DUAL
/
SELECT * FROM (
select f.codigo_fornecedor "Código",
       f.razao_social "Razão Social"
from korax_mat.fornecedor f
order by f.codigo_fornecedor
)
/* Clausula WHERE */
WHERE Upper("Razão Social") LIKE :P1
/* Clausula ORDER BY */
ORDER BY "Código"
/
select i.*,
       f.razao_social razao_social_fornecedor,
       case when i.layout_integracao = 'N' then 'Neogrid'
            when i.layout_integracao = 'Mv11' then 'Matrix V.11'
       end descricao_layout
from korax_ven.integracao_neogrid i,
     korax_fis.empresa e,
     korax_mat.fornecedor f
where i.codigo_empresa = e.codigo_empresa
and i.codigo_fornecedor = f.codigo_fornecedor
and i.codigo_empresa = :codigo_empresa
order by e.codigo_empresa
/
INSERT INTO korax_ven.integracao_neogrid (ID_INTEGRACAO_NEOGRID, CODIGO_EMPRESA, CODIGO_FORNECEDOR, LAYOUT_INTEGRACAO, ATIVO) VALUES (:N1, :N2, :N3, :N4, :N5)
/
UPDATE korax_ven.integracao_neogrid SET CODIGO_FORNECEDOR = :N3, INTEGRACAO_NEOGRID_CAMINHO = :N6 WHERE ID_INTEGRACAO_NEOGRID = :O1 AND CODIGO_EMPRESA = :O2
/
UPDATE korax_ven.integracao_neogrid SET SIGLA_NOME_ARQUIVO = :N7 WHERE ID_INTEGRACAO_NEOGRID = :O1 AND CODIGO_EMPRESA IS NULL
/
DELETE FROM korax_ven.produto_neogrid WHERE ID_PRODUTO_NEOGRID = :O1
/
select pn.*,
       p.codigo_produto,
       p.descricao
from korax_ven.produto_neogrid pn,
     korax_ven.produto p
where p.sequencial_produto = pn.sequencial_produto
and pn.id_integracao_neogrid = :id_integracao_neogrid
/
select i.*,
       f.razao_social
from korax_ven.integracao_neogrid_filiais i,
     korax_mat.fornecedor f
where f.codigo_fornecedor = i.codigo_fornecedor
and i.id_integracao_neogrid = :id_integracao_neogrid
/
select h.*,
       case when h.automatico = 1 then 'Automático' else 'Manual' end tipo_integracao,
       case when to_char(h.mensagem_integracao) is null then 'Ok' else 'Erro' end status_integracao
from korax_ven.historico_neogrid h
where h.id_integracao_neogrid = :id_integracao_neogrid
order by h.data_integracao desc
/
select f.codigo_fornecedor "Código",
       f.razao_social "Razão Social"
from korax_mat.fornecedor f
order by f.codigo_fornecedor
/
select t.* from (
select p.codigo_produto "Código",
       p.descricao "Descrição",
       p.sequencial_produto "Chave"
from korax_ven.produto p,
     korax_mat.material m
where m.codigo_material = p.codigo_material
and m.situacao <> 'B'
and not exists (select 1
                from korax_ven.produto_neogrid pn
                where pn.sequencial_produto = p.sequencial_produto
                and pn.id_integracao_neogrid = 12
                and pn.codigo_empresa = 1)
order by p.codigo_produto
) t
/
select t.codigo_fornecedor "Código",
       t.razao_social "Nome"
from (select case when substr(f.cgc,1,8) = substr(fm.cgc,1,8) then 0 else 1 end ordem,
             f.codigo_fornecedor,
             f.razao_social
      from korax_mat.fornecedor f,
           korax_ven.integracao_neogrid i,
           korax_mat.fornecedor fm
      where i.codigo_empresa = fm.codigo_fornecedor
      and i.id_integracao_neogrid = 12
      and f.codigo_fornecedor <> i.codigo_fornecedor
      and not exists (select 1
                      from korax_ven.integracao_neogrid_filiais fl
                      where fl.id_integracao_neogrid = i.id_integracao_neogrid
                      and fl.codigo_fornecedor = f.codigo_fornecedor)
      order by ordem, razao_social) t
/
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
       'PRODUTOS'||I.SIGLA_NOME_ARQUIVO||TO_CHAR(SYSDATE,'DDMMYYYYHH24MISS')||TO_CHAR(SYSDATE,'SSSSS')||'.TXT' mtrix_arquivo_produtos
from korax_ven.integracao_neogrid i,
     korax_fis.empresa e
where i.codigo_empresa = e.codigo_empresa
and exists (select 1 from korax_ven.produto_neogrid pn where pn.id_integracao_neogrid = i.id_integracao_neogrid)
and i.id_integracao_neogrid = decode(:id_integracao_neogrid,0,i.id_integracao_neogrid,:id_integracao_neogrid)
and i.ativo = 1
order by e.codigo_empresa
/
select * from korax_ven.historico_neogrid
/
select 'H' tipo_registro,
       e.cgc cnpj_distribuidor,
       to_char(trunc(sysdate),'YYYYMMDD') data_arquivo
from korax_fis.empresa e,
     korax_ven.integracao_neogrid i
where e.codigo_empresa = i.codigo_empresa
and i.id_integracao_neogrid = :id_integracao_neogrid
/
select 'H' tipo_registro,
       e.cgc cnpj_distribuidor,
       to_char(:data_inicial,'YYYYMMDD') data_inicial,
       to_char(:data_final,'YYYYMMDD') data_final
from korax_fis.empresa e,
     korax_ven.integracao_neogrid i
where e.codigo_empresa = i.codigo_empresa
and i.id_integracao_neogrid = :id_integracao_neogrid
/
Select 'E' registro from korax.config_korax
/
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
/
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
/
select * from (
select 'V' tipo_registro,
       korax.so_numero(e.cgc) cnpj_empresa,
       korax.so_numero(f.cgc) cnpj_fornecedor,
       nvl((select pean.codigo_ean from korax_ven.produto_ean pean
            where pean.sequencial_produto = pr.sequencial_produto
            and pean.codigo_empresa = e.codigo_empresa
            and pean.padrao in ('13','14')
            and rownum = 1), pro.codigo_produto) numero_cod_barras,
       null numero_lote,
       null validade_lote,
       inf.quantidade * 1000 quantidade_vendida,
       trunc(inf.total_item,2)*100 valor_total_item,
       'BRL' moeda,
       nf.numero_documento,
       to_char(pd.data_faturamento,'YYYYMMDD') data_faturamento,
       case when nf.situacao = 'C' then 'C'
            when c.operacao = 'O' then 'T'
            else c.operacao end tipo_transacao,
       trunc(inf.cfop) cfop,
       case when c.tipo_pessoa = 'F' then 1 else 2 end identificado_pdv,
       korax.so_numero(c.cgc) cnpj_cliente,
       c.razao_social,
       nf.cep_dest,
       null classificacao_pdv,
       substr(r.codigo_representante||'-'||r.razao_social,1,60) representante,
       null campo_livre1,
       null campo_iivre2
from korax_ven.integracao_neogrid i,
     korax_mat.fornecedor f,
     korax_ven.parametros p,
     korax_ven.produto_neogrid pr,
     korax_ven.produto pro,
     korax_nfe.nota_fiscal nf,
     korax_nfe.item_nota inf,
     korax_mat.nota_saida ns,
     korax_ven.pedido pd,
     korax_fin.cliente c,
     korax_ven.categoria_pedido c,
     korax_fin.representante r,
     korax_fis.empresa e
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
union all
select 'V' tipo_registro,
       korax.so_numero(e.cgc) cnpj_empresa,
       korax.so_numero(f.cgc) cnpj_fornecedor,
       nvl((select pean.codigo_ean from korax_ven.produto_ean pean
            where pean.sequencial_produto = pr.sequencial_produto
            and pean.codigo_empresa = e.codigo_empresa
            and pean.padrao in ('13','14')
            and rownum = 1), pro.codigo_produto) numero_cod_barras,
       null numero_lote,
       null validade_lote,
       inf.quantidade * 1000 quantidade_vendida,
       trunc(inf.total_item,2)*100 valor_total_item,
       'BRL' moeda,
       nf.numero_documento,
       to_char(nf.data_emissao,'YYYYMMDD') data_faturamento,
       'DV' tipo_transacao,
       trunc(inf.cfop) cfop,
       case when c.tipo_pessoa = 'F' then 1 else 2 end identificado_pdv,
       korax.so_numero(c.cgc) cnpj_cliente,
       c.razao_social,
       nf.cep_dest,
       null classificacao_pdv,
       max(substr(r.codigo_representante||'-'||r.razao_social,1,60)) representante,
       null campo_livre1,
       null campo_iivre2
from korax_ven.integracao_neogrid i,
     korax_mat.fornecedor f,
     korax_ven.parametros p,
     korax_ven.produto_neogrid pr,
     korax_ven.produto pro,
     korax_nfe.nota_fiscal nf,
     korax_nfe.item_nota inf,
     korax_mat.nota_entrada ne,
     korax_ven.boletim_ocorrencia_dev bo,
     korax_ven.pedido pd,
     korax_fin.cliente c,
     korax_mat.categoria_nota_entrada ct,
     korax_fin.representante r,
     korax_fis.empresa e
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
group by e.cgc, f.cgc, pro.codigo_produto, pr.sequencial_produto, inf.quantidade, inf.total_item,
         nf.numero_documento, nf.data_emissao, inf.cfop, c.tipo_pessoa, c.cgc, c.razao_social,
         nf.cep_dest, e.codigo_empresa
) order by data_faturamento, numero_documento
/
select 'Operação' operacao, 'Quantidade' quantidade, 'Valor' valor from dual
union all
select decode(z.tipo_transacao,'V','Vendas','B','Bonificações','T','Transferências','C','Cancelamentos','DV','Devoluções') operacao,
       to_char(sum(z.quantidade_vendida)) quantidade,
       to_char(sum(z.valor_total_item)) valor
from (select inf.quantidade * 1000 quantidade_vendida,
             trunc(inf.total_item,2)*100 valor_total_item,
             case when nf.situacao = 'C' then 'C'
                  when c.operacao = 'O' then 'T'
                  else c.operacao end tipo_transacao
      from korax_ven.integracao_neogrid i,
           korax_nfe.nota_fiscal nf,
           korax_nfe.item_nota inf,
           korax_mat.nota_saida ns,
           korax_ven.categoria_pedido c
      where i.id_integracao_neogrid = :id_integracao_neogrid
      and nf.codigo_empresa = i.codigo_empresa
      and nf.id_nota_fiscal = ns.id_nota_fiscal
      and ns.sequencial_categoria_pedido = c.sequencial_categoria_pedido
      and c.operacao in ('V','B','O')
      and nf.data_emissao between :data_inicial and :data_final
      and nf.id_nota_fiscal = inf.id_nota_fiscal
      and nf.situacao in ('A','C')
      union all
      select inf.quantidade * 1000,
             trunc(inf.total_item,2)*100,
             'DV'
      from korax_ven.integracao_neogrid i,
           korax_nfe.nota_fiscal nf,
           korax_nfe.item_nota inf,
           korax_mat.nota_entrada ne
      where i.id_integracao_neogrid = :id_integracao_neogrid
      and nf.codigo_empresa = i.codigo_empresa
      and nf.id_nota_fiscal = ne.id_nota_fiscal
      and nf.data_emissao between :data_inicial and :data_final
      and nf.id_nota_fiscal = inf.id_nota_fiscal
      and nf.situacao = 'A') z
group by z.tipo_transacao
/
select t.tipo_registro, t.cnpj_cliente, t.razao_social, t.nome_fantasia, t.pais, t.regiao, t.estado, t.cidade, t.bairro,
       replace(replace(t.endereco,';',''),':','') endereco,
       t.grupo_rede, t.classificacao_cliente,
       substr(max(t.codigo_representante||'-'||t.nome_representante),1,60) nome_representante,
       t.data_cadastro, t.cep,
       trim(replace(replace(replace(replace(t.contato,';',''),':',''),chr(10),''),chr(13),'')) contato,
       t.status
from (select 'V' tipo_registro, korax.so_numero(c.cgc) cnpj_cliente, substr(c.razao_social,1,60) razao_social,
             substr(c.nome_fantazia,1,60) nome_fantasia, 'BRA' pais, null regiao, c.uf estado, c.cidade, c.bairro,
             c.endereco||' '||c.numero endereco, null grupo_rede, null classificacao_cliente,
             r.razao_social nome_representante, r.codigo_representante,
             to_char(c.data_cadastro,'YYYYMMDD') data_cadastro, korax.so_numero(nf.cep_dest) cep,
             substr(c.contato,1,60) contato, 'A' status
      from korax_ven.integracao_neogrid i, korax_nfe.nota_fiscal nf, korax_mat.nota_saida ns,
           korax_ven.pedido pd, korax_fin.cliente c, korax_ven.categoria_pedido c, korax_fin.representante r
      where i.id_integracao_neogrid = :id_integracao_neogrid
      and nf.codigo_empresa = i.codigo_empresa
      and nf.id_nota_fiscal = ns.id_nota_fiscal
      and ns.codigo_cliente = c.codigo_cliente
      and ns.sequencial_categoria_pedido = c.sequencial_categoria_pedido
      and ns.sequencial_pedido = pd.sequencial_pedido
      and pd.codigo_representante = r.codigo_representante
      and c.operacao in ('V','B','O')
      and nf.data_emissao between :data_inicial and :data_final
      and nf.situacao in ('A','C')
      union all
      select 'V', korax.so_numero(c.cgc), substr(c.razao_social,1,60), substr(c.nome_fantazia,1,60), 'BRA', null,
             c.uf, c.cidade, c.bairro, c.endereco||' '||c.numero, null, null, r.razao_social, r.codigo_representante,
             to_char(c.data_cadastro,'YYYYMMDD'), korax.so_numero(nf.cep_dest), substr(c.contato,1,60), 'A'
      from korax_ven.integracao_neogrid i, korax_nfe.nota_fiscal nf, korax_mat.nota_entrada ne,
           korax_ven.boletim_ocorrencia_dev bo, korax_ven.pedido pd, korax_fin.cliente c, korax_fin.representante r
      where i.id_integracao_neogrid = :id_integracao_neogrid
      and nf.codigo_empresa = i.codigo_empresa
      and nf.id_nota_fiscal = ne.id_nota_fiscal
      and ne.codigo_cliente = c.codigo_cliente
      and bo.sequencial_nota_entrada = ne.sequencial_nota_entrada
      and bo.sequencial_pedido = pd.sequencial_pedido
      and pd.codigo_representante = r.codigo_representante
      and nf.data_emissao between :data_inicial and :data_final
      and nf.situacao = 'A') t
group by t.tipo_registro, t.cnpj_cliente, t.razao_social, t.nome_fantasia, t.pais, t.regiao, t.estado, t.cidade,
         t.bairro, t.endereco, t.grupo_rede, t.classificacao_cliente, t.data_cadastro, t.cep, t.contato, t.status
order by razao_social
/
select 'D' tipo_registro,
       rpad(t.cnpj_empresa,14,' ') cnpj_empresa,
       rpad(substr(t.cnpj_cliente,1,18),18,' ') cnpj_cliente,
       rpad(substr(t.codigo_gerente,1,13),13,' ') codigo_gerente,
       rpad(substr(t.nome_gerente,1,50),50,' ') nome_gerente,
       rpad(substr(t.codigo_supervisor,1,13),13,' ') codigo_supervisor,
       rpad(substr(t.nome_supervisor,1,50),50,' ') nome_supervisor,
       rpad(substr(t.codigo_representante,1,20),20,' ') codigo_representante,
       rpad(substr(t.nome_representante,1,50),50,' ') nome_representante
from (select korax.so_numero(e.cgc) cnpj_empresa,
             korax.so_numero(c.cgc) cnpj_cliente,
             c.codigo_cliente,
             nf.data_emissao,
             nvl(nvl(equipe_venda.codigo_gerente, equipe_venda.codigo_supervisor),r.codigo_representante) codigo_gerente,
             nvl(nvl(equipe_venda.nome_gerente, equipe_venda.nome_supervisor),r.razao_social) nome_gerente,
             nvl(nvl(equipe_venda.codigo_supervisor, equipe_venda.codigo_gerente),r.codigo_representante) codigo_supervisor,
             nvl(nvl(equipe_venda.nome_supervisor, equipe_venda.nome_gerente),r.razao_social) nome_supervisor,
             r.codigo_representante,
             r.razao_social nome_representante,
             row_number()over(partition by c.codigo_cliente order by c.codigo_cliente, nf.data_emissao desc) ultima_venda
      from korax_ven.integracao_neogrid i,
           korax_mat.fornecedor f,
           korax_ven.parametros p,
           korax_ven.produto_neogrid pr,
           korax_ven.produto pro,
           korax_nfe.nota_fiscal nf,
           korax_nfe.item_nota inf,
           korax_mat.nota_saida ns,
           korax_ven.pedido pd,
           korax_fin.cliente c,
           korax_ven.categoria_pedido c,
           korax_fin.representante r,
           korax_fis.empresa e,
           korax_ven.entidade et,
           korax_ven.setor_entrega se,
           (select t.id_equipe_venda,
                   max(case when t.tipo_agente = 'G' then t.codigo_representante end) codigo_gerente,
                   max(case when t.tipo_agente = 'G' then t.razao_social end) nome_gerente,
                   max(case when t.tipo_agente = 'S' then t.codigo_representante end) codigo_supervisor,
                   max(case when t.tipo_agente = 'S' then t.razao_social end) nome_supervisor
            from (select m.id_equipe_venda, r.tipo_agente, r.codigo_representante, r.razao_social,
                         row_number() over(partition by m.id_equipe_venda, r.tipo_agente order by m.id_equipe_venda, r.tipo_agente, r.codigo_representante) linha
                  from korax_ven.equipe_venda_membro m,
                       korax_fin.representante r
                  where m.codigo_representante = r.codigo_representante
                  and r.tipo_agente in('G','S')) t
            where linha = 1
            group by t.id_equipe_venda) equipe_venda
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
      and nf.data_emissao between ADD_MONTHS(:data_final, -3) and :data_final
      and nf.id_nota_fiscal = inf.id_nota_fiscal
      and inf.codigo_produto = pro.codigo_produto
      and e.codigo_empresa = i.codigo_empresa
      and nf.situacao in ('A','C')
      and c.id_entidade = et.id_entidade
      and se.id_setor_entrega(+) = c.id_setor_entrega
      and equipe_venda.id_equipe_venda(+) = pd.id_equipe_venda) t
where ultima_venda = 1
order by codigo_cliente, data_emissao
/
select 'D' tipo_registro,
       lpad(substr(t.cnpj_empresa,1,14),14,0) cnpj_empresa,
       rpad(substr(t.cnpj_cliente,1,18),18,' ') cnpj_cliente,
       rpad(substr(t.razao_social,1,40),40,' ') razao_social_cliente,
       rpad(substr(replace(replace(replace(replace(t.endereco,';',''),':',''),chr(10),''),chr(13),''),1,40),40,' ') endereco_cliente,
       substr(lpad(t.cep,8,0),1,5)||'-'||substr(lpad(t.cep,8,0),6,3) cep_cliente,
       rpad(substr(replace(replace(replace(replace(replace(nvl(t.contato,' '),';',''),':',''),chr(10),''),chr(13),''),chr(09),''),1,20),20,' ') contato_cliente,
       rpad(substr(nvl(TO_CHAR(t.codigo_tipo_cliente),'999'),1,10),10,' ') codigo_segmento,
       substr(lpad(round((sum(t.total_item) / sum(sum(t.total_item)) over()) * 100,2) * 100,5,0),1,3)||'.'||
       substr(lpad(round((sum(t.total_item) / sum(sum(t.total_item)) over()) * 100,2) * 100,5,0),4,2) representatividade
from (select 'D' tipo_registro, korax.so_numero(e.cgc) cnpj_empresa, korax.so_numero(c.cgc) cnpj_cliente,
             substr(c.razao_social,1,60) razao_social, c.endereco||' '||c.numero endereco,
             korax.so_numero(nf.cep_dest) cep, substr(c.contato,1,60) contato, t.codigo_tipo_cliente,
             case when c.operacao = 'V' then inf.total_item else 0 end total_item
      from korax_ven.integracao_neogrid i, korax_nfe.nota_fiscal nf, korax_nfe.item_nota inf,
           korax_mat.nota_saida ns, korax_fin.cliente c, korax_ven.categoria_pedido c, korax_fis.empresa e,
           korax_ven.entidade et, korax_ven.setor_entrega se, korax_fin.tipo_cliente t
      where i.id_integracao_neogrid = :id_integracao_neogrid
      and nf.codigo_empresa = i.codigo_empresa
      and nf.id_nota_fiscal = ns.id_nota_fiscal
      and ns.codigo_cliente = c.codigo_cliente
      and ns.sequencial_categoria_pedido = c.sequencial_categoria_pedido
      and c.operacao in ('V','B','O')
      and nf.data_emissao between :data_inicial and :data_final
      and nf.id_nota_fiscal = inf.id_nota_fiscal
      and e.codigo_empresa = i.codigo_empresa
      and nf.situacao in ('A','C')
      and c.id_entidade = et.id_entidade
      and se.id_setor_entrega(+) = c.id_setor_entrega
      and t.sequencial_tipo_cliente(+) = c.sequencial_tipo_cliente) t
group by t.tipo_registro, t.cnpj_empresa, t.cnpj_cliente, t.razao_social, t.endereco, t.cep, t.contato,
         t.codigo_tipo_cliente
order by razao_social
/
select 'V' tipo_registro,
       korax.so_numero(e.cgc) cnpj_empresa,
       substr(e.razao_social,1,60) descricao_empresa,
       e.uf,
       substr(e.cidade,1,60) cidade,
       substr(e.bairro,1,60) bairro,
       korax.so_numero(e.cep) cep,
       case when e.utiliza_integracao_neogrid = 1 then 'A' else 'I' end status
from korax_fis.empresa e,
     korax_ven.integracao_neogrid i
where e.codigo_empresa = i.codigo_empresa
and i.id_integracao_neogrid = :id_integracao_neogrid
/
select t.tipo_registro, t.cnpj_empresa, t.cnpj_fornecedor, t.numero_cod_barras, t.numero_lote,
       t.validade_lote, t.quantidade_vendida, t.valor_total_item, t.moeda, t.numero_documento,
       t.data_faturamento, t.tipo_transacao, t.cfop, t.identificado_pdv, t.cnpj_cliente, t.razao_social,
       t.cep_dest, t.classificacao_pdv, t.representante, t.campo_livre1, t.campo_iivre2
from (select 'V' tipo_registro,
       korax.so_numero(e.cgc) cnpj_empresa,
       korax.so_numero(f.cgc) cnpj_fornecedor,
       nvl((select pean.codigo_ean
            from korax_ven.produto_ean pean
            where pean.sequencial_produto = pr.sequencial_produto
            and pean.codigo_empresa = e.codigo_empresa
            and pean.padrao in ('13','14')
            and rownum = 1), pro.codigo_produto) numero_cod_barras,
       null numero_lote,
       null validade_lote,
       inf.quantidade * 1000 quantidade_vendida,
       trunc(inf.total_item,2)*100 valor_total_item,
       'BRL' moeda,
       nf.numero_documento,
       to_char(pd.data_faturamento,'YYYYMMDD') data_faturamento,
       case when nf.situacao = 'C' then 'C'
            when c.operacao = 'O' then 'T'
            else c.operacao end tipo_transacao,
       trunc(inf.cfop) cfop,
       case when c.tipo_pessoa = 'F' then 1 else 2 end identificado_pdv,
       korax.so_numero(c.cgc) cnpj_cliente,
       c.razao_social,
       nf.cep_dest,
       null classificacao_pdv,
       substr(r.codigo_representante||'-'||r.razao_social,1,60) representante,
       null campo_livre1,
       null campo_iivre2,
       nf.id_nota_fiscal, inf.numero_item
from korax_ven.integracao_neogrid i,
     korax_mat.fornecedor f,
     korax_ven.parametros p,
     korax_ven.produto_neogrid pr,
     korax_ven.produto pro,
     korax_nfe.nota_fiscal nf,
     korax_nfe.item_nota inf,
     korax_mat.nota_saida ns,
     korax_ven.pedido pd,
     korax_fin.cliente c,
     korax_ven.categoria_pedido c,
     korax_fin.representante r,
     korax_fis.empresa e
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
union all
select 'V' tipo_registro,
       korax.so_numero(e.cgc) cnpj_empresa,
       korax.so_numero(f.cgc) cnpj_fornecedor,
       nvl((select pean.codigo_ean
            from korax_ven.produto_ean pean
            where pean.sequencial_produto = pr.sequencial_produto
            and pean.codigo_empresa = e.codigo_empresa
            and pean.padrao in ('13','14')
            and rownum = 1), pro.codigo_produto) numero_cod_barras,
       null numero_lote,
       null validade_lote,
       inf.quantidade * 1000 quantidade_vendida,
       trunc(inf.total_item,2)*100 valor_total_item,
       'BRL' moeda,
       nf.numero_documento,
       to_char(nf.data_emissao,'YYYYMMDD') data_faturamento,
       'DV' tipo_transacao,
       trunc(inf.cfop) cfop,
       case when c.tipo_pessoa = 'F' then 1 else 2 end identificado_pdv,
       korax.so_numero(c.cgc) cnpj_cliente,
       c.razao_social,
       nf.cep_dest,
       null classificacao_pdv,
       max(substr(r.codigo_representante||'-'||r.razao_social,1,60)) representante,
       null campo_livre1,
       null campo_iivre2,
       min(nf.id_nota_fiscal) id_nota_fiscal, min(inf.numero_item) numero_item
from korax_ven.integracao_neogrid i,
     korax_mat.fornecedor f,
     korax_ven.parametros p,
     korax_ven.produto_neogrid pr,
     korax_ven.produto pro,
     korax_nfe.nota_fiscal nf,
     korax_nfe.item_nota inf,
     korax_mat.nota_entrada ne,
     korax_ven.boletim_ocorrencia_dev bo,
     korax_ven.pedido pd,
     korax_fin.cliente c,
     korax_mat.categoria_nota_entrada ct,
     korax_fin.representante r,
     korax_fis.empresa e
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
group by e.cgc, f.cgc, pro.codigo_produto, pr.sequencial_produto, inf.quantidade, inf.total_item,
         nf.numero_documento, nf.data_emissao, inf.cfop, c.tipo_pessoa, c.cgc, c.razao_social,
         nf.cep_dest, e.codigo_empresa) t
order by t.data_faturamento, t.numero_documento, t.id_nota_fiscal, t.numero_item
/
select t.tipo_registro, t.cnpj_cliente, t.razao_social, t.nome_fantasia, t.pais, t.regiao, t.estado,
       t.cidade, t.bairro,
       replace(replace(t.endereco,';',''),':','') endereco,
       t.grupo_rede, t.classificacao_cliente,
       substr(max(t.codigo_representante||'-'||t.nome_representante),1,60) nome_representante,
       t.data_cadastro, t.cep,
       trim(replace(replace(replace(replace(t.contato,';',''),':',''),chr(10),''),chr(13),'')) contato,
       t.status
from (select 'V' tipo_registro,
       korax.so_numero(c.cgc) cnpj_cliente,
       substr(c.razao_social,1,60) razao_social,
       substr(c.nome_fantazia,1,60) nome_fantasia,
       'BRA' pais,
       null regiao,
       c.uf estado,
       c.cidade,
       c.bairro,
       c.endereco||' '||c.numero endereco,
       null grupo_rede,
       null classificacao_cliente,
       r.razao_social nome_representante,
       r.codigo_representante,
       to_char(c.data_cadastro,'YYYYMMDD') data_cadastro,
       korax.so_numero(nf.cep_dest) cep,
       substr(c.contato,1,60) contato,
       'A' status,
       c.codigo_cliente
from korax_ven.integracao_neogrid i,
     korax_mat.fornecedor f,
     korax_ven.parametros p,
     korax_ven.produto_neogrid pr,
     korax_ven.produto pro,
     korax_nfe.nota_fiscal nf,
     korax_nfe.item_nota inf,
     korax_mat.nota_saida ns,
     korax_ven.pedido pd,
     korax_fin.cliente c,
     korax_ven.categoria_pedido c,
     korax_fin.representante r,
     korax_fis.empresa e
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
union all
select 'V' tipo_registro,
       korax.so_numero(c.cgc) cnpj_cliente,
       substr(c.razao_social,1,60) razao_social,
       substr(c.nome_fantazia,1,60) nome_fantasia,
       'BRA' pais,
       null regiao,
       c.uf estado,
       c.cidade,
       c.bairro,
       c.endereco||' '||c.numero endereco,
       null grupo_rede,
       null classificacao_cliente,
       r.razao_social nome_representante,
       r.codigo_representante,
       to_char(c.data_cadastro,'YYYYMMDD') data_cadastro,
       korax.so_numero(nf.cep_dest) cep,
       substr(c.contato,1,60) contato,
       'A' status,
       c.codigo_cliente
from korax_ven.integracao_neogrid i,
     korax_mat.fornecedor f,
     korax_ven.parametros p,
     korax_ven.produto_neogrid pr,
     korax_ven.produto pro,
     korax_nfe.nota_fiscal nf,
     korax_nfe.item_nota inf,
     korax_mat.nota_entrada ne,
     korax_ven.boletim_ocorrencia_dev bo,
     korax_ven.pedido pd,
     korax_fin.cliente c,
     korax_mat.categoria_nota_entrada ct,
     korax_fin.representante r,
     korax_fis.empresa e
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
and nf.situacao = 'A') t
group by t.tipo_registro, t.cnpj_cliente, t.razao_social, t.nome_fantasia, t.pais, t.regiao, t.estado,
         t.cidade, t.bairro, t.endereco, t.grupo_rede, t.classificacao_cliente, t.data_cadastro, t.cep,
         t.contato, t.status
order by razao_social, min(t.codigo_cliente), t.cep
/
select s.operacao, s.quantidade, s.valor
from (select 0 linha, null tipo_transacao, 'Operação' operacao, 'Quantidade' quantidade, 'Valor' valor
      from dual
      union all
      select 1, z.tipo_transacao,
             decode(z.tipo_transacao,'V','Vendas','B','Bonificações','T','Transferências','C','Cancelamentos','DV','Devoluções'),
             to_char(sum(z.quantidade_vendida)),
             to_char(sum(z.valor_total_item))
      from (select 'V' tipo_registro,
       korax.so_numero(e.cgc) cnpj_empresa,
       korax.so_numero(f.cgc) cnpj_fornecedor,
       nvl((select pean.codigo_ean
            from korax_ven.produto_ean pean
            where pean.sequencial_produto = pr.sequencial_produto
            and pean.codigo_empresa = e.codigo_empresa
            and pean.padrao in ('13','14')
            and rownum = 1), pro.codigo_produto) numero_cod_barras,
       null numero_lote,
       null validade_lote,
       inf.quantidade * 1000 quantidade_vendida,
       trunc(inf.total_item,2)*100 valor_total_item,
       'BRL' moeda,
       nf.numero_documento,
       to_char(pd.data_faturamento,'YYYYMMDD') data_faturamento,
       case when nf.situacao = 'C' then 'C'
            when c.operacao = 'O' then 'T'
            else c.operacao end tipo_transacao,
       trunc(inf.cfop) cfop,
       case when c.tipo_pessoa = 'F' then 1 else 2 end identificado_pdv,
       korax.so_numero(c.cgc) cnpj_cliente,
       c.razao_social,
       nf.cep_dest,
       null classificacao_pdv,
       substr(r.codigo_representante||'-'||r.razao_social,1,60) representante,
       null campo_livre1,
       null campo_iivre2,
       nf.id_nota_fiscal, inf.numero_item
from korax_ven.integracao_neogrid i,
     korax_mat.fornecedor f,
     korax_ven.parametros p,
     korax_ven.produto_neogrid pr,
     korax_ven.produto pro,
     korax_nfe.nota_fiscal nf,
     korax_nfe.item_nota inf,
     korax_mat.nota_saida ns,
     korax_ven.pedido pd,
     korax_fin.cliente c,
     korax_ven.categoria_pedido c,
     korax_fin.representante r,
     korax_fis.empresa e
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
union all
select 'V' tipo_registro,
       korax.so_numero(e.cgc) cnpj_empresa,
       korax.so_numero(f.cgc) cnpj_fornecedor,
       nvl((select pean.codigo_ean
            from korax_ven.produto_ean pean
            where pean.sequencial_produto = pr.sequencial_produto
            and pean.codigo_empresa = e.codigo_empresa
            and pean.padrao in ('13','14')
            and rownum = 1), pro.codigo_produto) numero_cod_barras,
       null numero_lote,
       null validade_lote,
       inf.quantidade * 1000 quantidade_vendida,
       trunc(inf.total_item,2)*100 valor_total_item,
       'BRL' moeda,
       nf.numero_documento,
       to_char(nf.data_emissao,'YYYYMMDD') data_faturamento,
       'DV' tipo_transacao,
       trunc(inf.cfop) cfop,
       case when c.tipo_pessoa = 'F' then 1 else 2 end identificado_pdv,
       korax.so_numero(c.cgc) cnpj_cliente,
       c.razao_social,
       nf.cep_dest,
       null classificacao_pdv,
       max(substr(r.codigo_representante||'-'||r.razao_social,1,60)) representante,
       null campo_livre1,
       null campo_iivre2,
       min(nf.id_nota_fiscal) id_nota_fiscal, min(inf.numero_item) numero_item
from korax_ven.integracao_neogrid i,
     korax_mat.fornecedor f,
     korax_ven.parametros p,
     korax_ven.produto_neogrid pr,
     korax_ven.produto pro,
     korax_nfe.nota_fiscal nf,
     korax_nfe.item_nota inf,
     korax_mat.nota_entrada ne,
     korax_ven.boletim_ocorrencia_dev bo,
     korax_ven.pedido pd,
     korax_fin.cliente c,
     korax_mat.categoria_nota_entrada ct,
     korax_fin.representante r,
     korax_fis.empresa e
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
group by e.cgc, f.cgc, pro.codigo_produto, pr.sequencial_produto, inf.quantidade, inf.total_item,
         nf.numero_documento, nf.data_emissao, inf.cfop, c.tipo_pessoa, c.cgc, c.razao_social,
         nf.cep_dest, e.codigo_empresa) z
      group by z.tipo_transacao) s
order by s.linha, s.tipo_transacao
/
select 'H' tipo_registro, 'VENDA11' identificador, lpad(korax.so_numero(e.cgc),14,' ') cnpj
from korax_ven.integracao_neogrid i,
     korax_fis.empresa e
where e.codigo_empresa = i.codigo_empresa
and i.id_integracao_neogrid = :id_integracao_neogrid
/
select 'D' tipo_registro,
       lpad(t.cnpj_empresa,14,' ') cnpj_empresa,
       rpad(t.cnpj_cliente,18,' ') cnpj_cliente,
       t.data_faturamento,
       rpad(substr(t.serie||t.numero_documento,1,20),20,' ') numero_documento,
       lpad(substr(t.numero_cod_barras,1,14),14,' ') codigo_produto,
       case when t.quantidade_vendida is null then null
            when t.quantidade_vendida < 0 then '-'||substr(lpad(abs(t.quantidade_vendida),18,0),1,14)||'.'||substr(lpad(abs(t.quantidade_vendida),18,0),15,4)
            else substr(lpad(abs(t.quantidade_vendida),19,0),1,15)||'.'||substr(lpad(abs(t.quantidade_vendida),19,0),16,4) end quantidade_vendida,
       case when t.valor_unitario is not null then substr(lpad(t.valor_unitario,7,0),1,5)||'.'||substr(lpad(t.valor_unitario,7,0),6,2) end valor_unitario,
       rpad(t.representante,20,' ') representante,
       rpad(' ',10,' ') campo_reservado,
       lpad(t.tipo_transacao,1,' ') tipo_documento,
       case when t.cep_dest is not null then substr(lpad(t.cep_dest,8,0),1,5)||'-'||substr(lpad(t.cep_dest,8,0),6,3) end cep_cliente,
       lpad(' ',13,' ') codigo_lote,
       lpad(' ',6,' ') validade_lote,
       lpad(' ',2,' ') validade_lote_dia,
       lpad(' ',1,' ') pedido_sugerido,
       lpad(0,8,0) preco_dolar,
       case when upper(t.unidade_medida) = 'KG' then '0002' else '0001' end tipo_unidade,
       t.quantidade_vendida valor_quantidade,
       t.valor_unitario valor_preco,
       t.cep_dest valor_cep,
       t.serie||t.numero_documento nota,
       t.numero_cod_barras produto
from (select korax.so_numero(e.cgc) cnpj_empresa,
       korax.so_numero(c.cgc) cnpj_cliente,
       to_char(pd.data_faturamento,'YYYYMMDD') data_faturamento,
       nf.serie,
       nf.numero_documento,
       nvl((select pean.codigo_ean
            from korax_ven.produto_ean pean
            where pean.sequencial_produto = pr.sequencial_produto
            and pean.codigo_empresa = e.codigo_empresa
            and pean.padrao in ('13','14')
            and rownum = 1), pro.codigo_produto) numero_cod_barras,
       inf.quantidade * 10000 quantidade_vendida,
       trunc(inf.total_item / decode(inf.quantidade,0,null,inf.quantidade),2) * 100 valor_unitario,
       r.codigo_representante representante,
       case when c.operacao = 'V' then 'N'
            when c.operacao = 'O' then 'T'
            when c.operacao = 'B' then 'B' end tipo_transacao,
       korax.so_numero(nf.cep_dest) cep_dest,
       inf.unidade_medida,
       nf.id_nota_fiscal,
       inf.numero_item
from korax_ven.integracao_neogrid i,
     korax_mat.fornecedor f,
     korax_ven.parametros p,
     korax_ven.produto_neogrid pr,
     korax_ven.produto pro,
     korax_nfe.nota_fiscal nf,
     korax_nfe.item_nota inf,
     korax_mat.nota_saida ns,
     korax_ven.pedido pd,
     korax_fin.cliente c,
     korax_ven.categoria_pedido c,
     korax_fin.representante r,
     korax_fis.empresa e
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
and nf.situacao in ('A')
union all
select korax.so_numero(e.cgc),
       korax.so_numero(c.cgc),
       to_char(nf.data_emissao,'YYYYMMDD'),
       nf.serie,
       nf.numero_documento,
       nvl((select pean.codigo_ean
            from korax_ven.produto_ean pean
            where pean.sequencial_produto = pr.sequencial_produto
            and pean.codigo_empresa = e.codigo_empresa
            and pean.padrao in ('13','14')
            and rownum = 1), pro.codigo_produto) numero_cod_barras,
       (inf.quantidade * 10000)*(-1),
       trunc(inf.total_item / decode(inf.quantidade,0,null,inf.quantidade),2) * 100,
       max(r.codigo_representante),
       case when cp.operacao = 'V' then 'N'
            when cp.operacao = 'O' then 'T'
            when cp.operacao = 'B' then 'B' end,
       korax.so_numero(nf.cep_dest),
       inf.unidade_medida,
       min(nf.id_nota_fiscal),
       min(inf.numero_item)
from korax_ven.integracao_neogrid i,
     korax_mat.fornecedor f,
     korax_ven.parametros p,
     korax_ven.produto_neogrid pr,
     korax_ven.produto pro,
     korax_nfe.nota_fiscal nf,
     korax_nfe.item_nota inf,
     korax_mat.nota_entrada ne,
     korax_ven.boletim_ocorrencia_dev bo,
     korax_ven.pedido pd,
     korax_fin.cliente c,
     korax_mat.categoria_nota_entrada ct,
     korax_fin.representante r,
     korax_fis.empresa e,
     korax_ven.categoria_pedido cp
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
and cp.sequencial_categoria_pedido = pd.sequencial_categoria_pedido
group by e.cgc, f.cgc, pro.codigo_produto, pr.sequencial_produto, inf.quantidade, inf.total_item,
         nf.numero_documento, nf.data_emissao, inf.cfop, c.tipo_pessoa, c.cgc, c.razao_social,
         nf.cep_dest, e.codigo_empresa, nf.serie, cp.operacao, inf.unidade_medida) t
order by data_faturamento, numero_documento, t.id_nota_fiscal, t.numero_item, t.tipo_transacao
/
select 'H' tipo_registro, 'ESTOQ11' identificador, lpad(korax.so_numero(e.cgc),14,' ') cnpj,
       TO_CHAR(:DATA_ESTOQUE,'DDMMYYYY') DATA_ESTOQUE
from korax_ven.integracao_neogrid i,
     korax_fis.empresa e
where e.codigo_empresa = i.codigo_empresa
and i.id_integracao_neogrid = :id_integracao_neogrid
/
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
/
select 'H' tipo_registro, RPAD('PDV10',7,' ') identificador, lpad(korax.so_numero(e.cgc),14,' ') cnpj
from korax_ven.integracao_neogrid i,
     korax_fis.empresa e
where e.codigo_empresa = i.codigo_empresa
and i.id_integracao_neogrid = :id_integracao_neogrid
/
select g.tipo_registro, g.cnpj_empresa, g.cnpj_cliente, g.razao_social_cliente, g.endereco_cliente,
       g.bairro_cliente, g.cep_cliente, g.cidade_cliente, g.estado_cliente, g.contato_cliente,
       g.telefone_cliente, g.cnpj_cliente cnpj_cliente_2, g.setor_entrega, g.reservado, g.codigo_segmento,
       case when g.participacao is null then null
            when g.participacao < 0 then '-'||substr(lpad(least(-g.participacao,99.99)*100,4,0),1,2)||'.'||substr(lpad(least(-g.participacao,99.99)*100,4,0),3,2)
            else substr(lpad(least(g.participacao,999.99)*100,5,0),1,3)||'.'||substr(lpad(least(g.participacao,999.99)*100,5,0),4,2) end representatividade,
       g.cep valor_cep,
       g.cliente
from (select t.tipo_registro,
             lpad(substr(t.cnpj_empresa,1,14),14,0) cnpj_empresa,
             rpad(substr(t.cnpj_cliente,1,18),18,' ') cnpj_cliente,
             rpad(substr(t.razao_social,1,40),40,' ') razao_social_cliente,
             rpad(substr(replace(replace(replace(replace(t.endereco,';',''),':',''),chr(10),''),chr(13),''),1,40),40,' ') endereco_cliente,
             rpad(substr(replace(replace(replace(replace(t.bairro,';',''),':',''),chr(10),''),chr(13),''),1,30),30,' ') bairro_cliente,
             case when t.cep is not null then substr(lpad(t.cep,8,0),1,5)||'-'||substr(lpad(t.cep,8,0),6,3) end cep_cliente,
             rpad(substr(replace(replace(replace(replace(t.cidade,';',''),':',''),chr(10),''),chr(13),''),1,30),30,' ') cidade_cliente,
             rpad(substr(replace(replace(replace(replace(t.estado,';',''),':',''),chr(10),''),chr(13),''),1,30),30,' ') estado_cliente,
             rpad(substr(replace(replace(replace(replace(replace(nvl(t.contato,' '),';',''),':',''),chr(10),''),chr(13),''),chr(09),''),1,20),20,' ') contato_cliente,
             rpad(substr(replace(replace(replace(replace(replace(t.fone,';',''),':',''),chr(10),''),chr(13),''),chr(09),''),1,40),40,' ') telefone_cliente,
             rpad(substr(replace(replace(replace(replace(t.setor_entrega,';',''),':',''),chr(10),''),chr(13),''),1,10),10,' ') setor_entrega,
             rpad(' ',10,' ') reservado,
             rpad(substr(nvl(TO_CHAR(t.codigo_tipo_cliente),'999'),1,10),10,' ') codigo_segmento,
             round((sum(t.total_item) / decode(sum(sum(t.total_item)) over(),0,null,sum(sum(t.total_item)) over())) * 100,2) participacao,
             t.razao_social,
             t.cep,
             t.cnpj_cliente cliente,
             min(t.codigo_cliente) codigo_cliente
      from (select 'D' tipo_registro, korax.so_numero(e.cgc) cnpj_empresa, korax.so_numero(c.cgc) cnpj_cliente,
       substr(c.razao_social,1,60) razao_social, substr(c.nome_fantazia,1,60) nome_fantasia,
       'BRA' pais, null regiao, c.uf estado, c.cidade, c.bairro, c.endereco||' '||c.numero endereco,
       null grupo_rede, null classificacao_cliente, to_char(c.data_cadastro,'YYYYMMDD') data_cadastro,
       korax.so_numero(nf.cep_dest) cep, substr(c.contato,1,60) contato, et.fone,
       nvl(se.descricao,c.cidade) setor_entrega, t.codigo_tipo_cliente, 'A' status,
       case when c.operacao = 'V' then inf.total_item else 0 end total_item, c.codigo_cliente
from korax_ven.integracao_neogrid i,
     korax_mat.fornecedor f,
     korax_ven.parametros p,
     korax_ven.produto_neogrid pr,
     korax_ven.produto pro,
     korax_nfe.nota_fiscal nf,
     korax_nfe.item_nota inf,
     korax_mat.nota_saida ns,
     korax_ven.pedido pd,
     korax_fin.cliente c,
     korax_ven.categoria_pedido c,
     korax_fin.representante r,
     korax_fis.empresa e,
     korax_ven.entidade et,
     korax_ven.setor_entrega se,
     korax_fin.tipo_cliente t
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
and c.id_entidade = et.id_entidade
and se.id_setor_entrega(+) = c.id_setor_entrega
and t.sequencial_tipo_cliente(+) = c.sequencial_tipo_cliente
      union all
select 'D' tipo_registro, korax.so_numero(e.cgc) cnpj_empresa, korax.so_numero(c.cgc) cnpj_cliente,
       substr(c.razao_social,1,60) razao_social, substr(c.nome_fantazia,1,60) nome_fantasia,
       'BRA' pais, null regiao, c.uf estado, c.cidade, c.bairro, c.endereco||' '||c.numero endereco,
       null grupo_rede, null classificacao_cliente, to_char(c.data_cadastro,'YYYYMMDD') data_cadastro,
       korax.so_numero(nf.cep_dest) cep, substr(c.contato,1,60) contato, et.fone,
       nvl(se.descricao,c.cidade) setor_entrega, t.codigo_tipo_cliente, 'A' status,
       inf.total_item *(-1) total_item, c.codigo_cliente
from korax_ven.integracao_neogrid i,
     korax_mat.fornecedor f,
     korax_ven.parametros p,
     korax_ven.produto_neogrid pr,
     korax_ven.produto pro,
     korax_nfe.nota_fiscal nf,
     korax_nfe.item_nota inf,
     korax_mat.nota_entrada ne,
     korax_ven.boletim_ocorrencia_dev bo,
     korax_ven.pedido pd,
     korax_fin.cliente c,
     korax_mat.categoria_nota_entrada ct,
     korax_fin.representante r,
     korax_fis.empresa e,
     korax_ven.entidade et,
     korax_ven.setor_entrega se,
     korax_fin.tipo_cliente t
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
and c.id_entidade = et.id_entidade
and se.id_setor_entrega(+) = c.id_setor_entrega
and t.sequencial_tipo_cliente(+) = c.sequencial_tipo_cliente) t
      group by t.tipo_registro, t.cnpj_cliente, t.razao_social, t.nome_fantasia, t.pais, t.regiao,
               t.estado, t.cidade, t.bairro, t.endereco, t.grupo_rede, t.classificacao_cliente,
               t.data_cadastro, t.cep, t.contato, t.status, t.cnpj_empresa, t.fone, t.setor_entrega,
               t.codigo_tipo_cliente) g
order by g.razao_social, g.codigo_cliente, g.cep
/
select 'H' tipo_registro, RPAD('FV10',7,' ') identificador, lpad(korax.so_numero(e.cgc),14,' ') cnpj
from korax_ven.integracao_neogrid i,
     korax_fis.empresa e
where e.codigo_empresa = i.codigo_empresa
and i.id_integracao_neogrid = :id_integracao_neogrid
/
select 'D' tipo_registro,
       rpad(substr(t.cnpj_empresa,1,14),14,' ') cnpj_empresa,
       rpad(substr(t.cnpj_cliente,1,18),18,' ') cnpj_cliente,
       rpad(substr(t.codigo_gerente,1,13),13,' ') codigo_gerente,
       rpad(substr(t.nome_gerente,1,50),50,' ') nome_gerente,
       rpad(substr(t.codigo_supervisor,1,13),13,' ') codigo_supervisor,
       rpad(substr(t.nome_supervisor,1,50),50,' ') nome_supervisor,
       rpad(substr(t.codigo_representante,1,20),20,' ') codigo_representante,
       rpad(substr(t.nome_representante,1,50),50,' ') nome_representante
from (select korax.so_numero(e.cgc) cnpj_empresa,
             korax.so_numero(c.cgc) cnpj_cliente,
             c.codigo_cliente,
             nf.data_emissao,
             nvl(nvl(equipe_venda.codigo_gerente, equipe_venda.codigo_supervisor),r.codigo_representante) codigo_gerente,
             nvl(nvl(equipe_venda.nome_gerente, equipe_venda.nome_supervisor),r.razao_social) nome_gerente,
             nvl(nvl(equipe_venda.codigo_supervisor, equipe_venda.codigo_gerente),r.codigo_representante) codigo_supervisor,
             nvl(nvl(equipe_venda.nome_supervisor, equipe_venda.nome_gerente),r.razao_social) nome_supervisor,
             r.codigo_representante,
             r.razao_social nome_representante,
             row_number()over(partition by c.codigo_cliente + 0
                              order by nf.data_emissao desc, nf.id_nota_fiscal desc, inf.numero_item) ultima_venda
from korax_ven.integracao_neogrid i,
     korax_mat.fornecedor f,
     korax_ven.parametros p,
     korax_ven.produto_neogrid pr,
     korax_ven.produto pro,
     korax_nfe.nota_fiscal nf,
     korax_nfe.item_nota inf,
     korax_mat.nota_saida ns,
     korax_ven.pedido pd,
     korax_fin.cliente c,
     korax_ven.categoria_pedido c,
     korax_fin.representante r,
     korax_fis.empresa e,
     korax_ven.entidade et,
     korax_ven.setor_entrega se,
     (select t.id_equipe_venda,
        max(case when t.tipo_agente = 'G' then t.codigo_representante end) codigo_gerente,
        max(case when t.tipo_agente = 'G' then t.razao_social end) nome_gerente,
        max(case when t.tipo_agente = 'S' then t.codigo_representante end) codigo_supervisor,
        max(case when t.tipo_agente = 'S' then t.razao_social end) nome_supervisor
 from (select m.id_equipe_venda, r.tipo_agente, r.codigo_representante, r.razao_social,
              row_number() over(partition by m.id_equipe_venda, r.tipo_agente order by m.id_equipe_venda, r.tipo_agente, r.codigo_representante) linha
       from korax_ven.equipe_venda_membro m,
            korax_fin.representante r
       where m.codigo_representante = r.codigo_representante
       and r.tipo_agente in('G','S')) t
 where linha = 1
 group by t.id_equipe_venda) equipe_venda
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
and nf.data_emissao between ADD_MONTHS(:data_final, -3) and :data_final
and nf.id_nota_fiscal = inf.id_nota_fiscal
and inf.codigo_produto = pro.codigo_produto
and e.codigo_empresa = i.codigo_empresa
and nf.situacao in ('A','C')
and c.id_entidade = et.id_entidade
and se.id_setor_entrega(+) = c.id_setor_entrega
and equipe_venda.id_equipe_venda(+) = pd.id_equipe_venda) t
where ultima_venda = 1
order by codigo_cliente, data_emissao
/
select 'H' tipo_registro, RPAD('CADPROD',10,' ') identificador, TO_CHAR(:data_inicial,'YYYYMMDD') data_cadastro
from korax_ven.integracao_neogrid i,
     korax_fis.empresa e
where e.codigo_empresa = i.codigo_empresa
and i.id_integracao_neogrid = :id_integracao_neogrid
/
select 'I' tipo_registro,
       rpad(substr(korax.so_numero(e.cgc),1,14),14,' ') cnpj_empresa
from korax_ven.integracao_neogrid i,
     korax_fis.empresa e,
     korax_mat.fornecedor f
where e.codigo_empresa = i.codigo_empresa
and i.codigo_fornecedor = f.codigo_fornecedor
and i.id_integracao_neogrid = :id_integracao_neogrid
/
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
/
