JOIN korax_ven.entidade et ON et.id_entidade = c.id_entidade
            LEFT JOIN korax_ven.setor_entrega se ON se.id_setor_entrega = c.id_setor_entrega
            LEFT JOIN korax_fin.tipo_cliente tc ON tc.sequencial_tipo_cliente = c.sequencial_tipo_cliente
