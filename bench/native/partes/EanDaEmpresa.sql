(SELECT pean.codigo_ean
          FROM korax_ven.produto_ean pean
          WHERE pean.sequencial_produto = pr.sequencial_produto
            AND pean.codigo_empresa = e.codigo_empresa
            AND pean.padrao IN ('13', '14')
          LIMIT 1)
