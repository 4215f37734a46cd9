-- Statements the module sends, as it sends them, that are not kept in its own
-- statement files (src/*/sql/*.sql); each ends with a line holding only "/".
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
INSERT INTO korax_ven.integracao_neogrid (ID_INTEGRACAO_NEOGRID, CODIGO_EMPRESA, CODIGO_FORNECEDOR, LAYOUT_INTEGRACAO, ATIVO) VALUES (:N1, :N2, :N3, :N4, :N5)
/
UPDATE korax_ven.integracao_neogrid SET CODIGO_FORNECEDOR = :N3, INTEGRACAO_NEOGRID_CAMINHO = :N6 WHERE ID_INTEGRACAO_NEOGRID = :O1 AND CODIGO_EMPRESA = :O2
/
UPDATE korax_ven.integracao_neogrid SET SIGLA_NOME_ARQUIVO = :N7 WHERE ID_INTEGRACAO_NEOGRID = :O1 AND CODIGO_EMPRESA IS NULL
/
DELETE FROM korax_ven.produto_neogrid WHERE ID_PRODUTO_NEOGRID = :O1
/
select t.* from (
select p.codigo_produto "Código",
       p.descricao "Descrição",
       p.sequencial_produto "Chave"
from korax_ven.produto p, korax_mat.material m
where m.codigo_material = p.codigo_material
  and m.situacao <> 'B'
  and not exists (select 1 from korax_ven.produto_neogrid pn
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
        and not exists (select 1 from korax_ven.integracao_neogrid_filiais fl
                        where fl.id_integracao_neogrid = i.id_integracao_neogrid
                          and fl.codigo_fornecedor = f.codigo_fornecedor)
      order by ordem, razao_social) t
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
