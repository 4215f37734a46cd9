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
      from (select /*+ ORDERED */ 'D' tipo_registro, korax.so_numero(e.cgc) cnpj_empresa, korax.so_numero(c.cgc) cnpj_cliente,
       substr(c.razao_social,1,60) razao_social, substr(c.nome_fantazia,1,60) nome_fantasia,
       'BRA' pais, null regiao, c.uf estado, c.cidade, c.bairro, c.endereco||' '||c.numero endereco,
       null grupo_rede, null classificacao_cliente, to_char(c.data_cadastro,'YYYYMMDD') data_cadastro,
       korax.so_numero(nf.cep_dest) cep, substr(c.contato,1,60) contato, et.fone,
       nvl(se.descricao,c.cidade) setor_entrega, t.codigo_tipo_cliente, 'A' status,
       case when c.operacao = 'V' then inf.total_item else 0 end total_item, c.codigo_cliente
from korax_ven.integracao_neogrid i,
     korax_mat.fornecedor f,
     korax_ven.parametros p,
     korax_fis.empresa e,
     korax_nfe.nota_fiscal nf,
     korax_mat.nota_saida ns,
     korax_ven.pedido pd,
     korax_fin.cliente c,
     korax_ven.categoria_pedido c,
     korax_fin.representante r,
     korax_ven.entidade et,
     korax_ven.produto_neogrid pr,
     korax_ven.produto pro,
     korax_nfe.item_nota inf,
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
select /*+ ORDERED */ 'D' tipo_registro, korax.so_numero(e.cgc) cnpj_empresa, korax.so_numero(c.cgc) cnpj_cliente,
       substr(c.razao_social,1,60) razao_social, substr(c.nome_fantazia,1,60) nome_fantasia,
       'BRA' pais, null regiao, c.uf estado, c.cidade, c.bairro, c.endereco||' '||c.numero endereco,
       null grupo_rede, null classificacao_cliente, to_char(c.data_cadastro,'YYYYMMDD') data_cadastro,
       korax.so_numero(nf.cep_dest) cep, substr(c.contato,1,60) contato, et.fone,
       nvl(se.descricao,c.cidade) setor_entrega, t.codigo_tipo_cliente, 'A' status,
       inf.total_item *(-1) total_item, c.codigo_cliente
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
     korax_ven.entidade et,
     korax_ven.produto_neogrid pr,
     korax_ven.produto pro,
     korax_nfe.item_nota inf,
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
