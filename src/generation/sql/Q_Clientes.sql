select t.tipo_registro, t.cnpj_cliente, t.razao_social, t.nome_fantasia, t.pais, t.regiao, t.estado,
       t.cidade, t.bairro,
       replace(replace(t.endereco,';',''),':','') endereco,
       t.grupo_rede, t.classificacao_cliente,
       substr(max(t.codigo_representante||'-'||t.nome_representante),1,60) nome_representante,
       t.data_cadastro, t.cep,
       trim(replace(replace(replace(replace(t.contato,';',''),':',''),chr(10),''),chr(13),'')) contato,
       t.status
from (select /*+ ORDERED */ 'V' tipo_registro,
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
     korax_fis.empresa e,
     korax_nfe.nota_fiscal nf,
     korax_mat.nota_saida ns,
     korax_ven.pedido pd,
     korax_fin.cliente c,
     korax_ven.categoria_pedido c,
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
select /*+ ORDERED */ 'V' tipo_registro,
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
and nf.situacao = 'A') t
group by t.tipo_registro, t.cnpj_cliente, t.razao_social, t.nome_fantasia, t.pais, t.regiao, t.estado,
         t.cidade, t.bairro, t.endereco, t.grupo_rede, t.classificacao_cliente, t.data_cadastro, t.cep,
         t.contato, t.status
order by razao_social, min(t.codigo_cliente), t.cep
