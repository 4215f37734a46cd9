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
