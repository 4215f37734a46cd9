-- SELLOUT: the period's sales, cancellations and returns.
SELECT t.tipo_registro, t.cnpj_empresa, t.cnpj_fornecedor, t.numero_cod_barras, t.numero_lote,
       t.validade_lote, t.quantidade_vendida, t.valor_total_item, t.moeda, t.numero_documento,
       t.data_faturamento, t.tipo_transacao, t.cfop, t.identificado_pdv, t.cnpj_cliente, t.razao_social,
       t.cep_dest, t.classificacao_pdv, t.representante, t.campo_livre1, t.campo_iivre2
FROM ({{VendasDoPeriodo}}) t
ORDER BY t.data_faturamento, t.numero_documento, t.id_nota_fiscal, t.numero_item
