select 'D' tipo_registro,
       rpad(substr(t.cnpj_empresa,1,14),14,' ') cnpj_empresa,
       rpad(substr(t.cnpj_cliente,1,18),18,' ') cnpj_cliente,
       rpad(substr(t.codigo_gerente,1,13),13,' ') codigo_gerente,
       rpad(substr(t.nome_gerente,1,50),50,' ') nome_gerente,
       rpad(substr(t.codigo_supervisor,1,13),13,' ') codigo_supervisor,
       rpad(substr(t.nome_supervisor,1,50),50,' ') nome_supervisor,
       rpad(substr(t.codigo_representante,1,20),20,' ') codigo_representante,
       rpad(substr(t.nome_representante,1,50),50,' ') nome_representante
from (select /*+ ORDERED */ korax.so_numero(e.cgc) cnpj_empresa,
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
