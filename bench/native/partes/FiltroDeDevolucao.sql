WHERE i.id_integracao_neogrid = :id_integracao_neogrid
  AND nf.data_emissao BETWEEN :data_inicial AND :data_final
