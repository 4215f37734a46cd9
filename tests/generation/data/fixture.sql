-- Generation fixture: loaded into an empty database made by `criar-banco`.
-- Integrations 1 (company 7) and 2 (company 123) are generated over
-- 2024-06-01..2024-06-30; 3 and 4 are never selected.

-- Companies. 7 takes part in the exchange and stores its CNPJ with punctuation.
insert into korax_fis.empresa (codigo_empresa, razao_social, cgc, bairro, cidade, uf, cep, utiliza_integracao_neogrid)
values (7, 'Distribuidora Sete Ltda', '12.345.678/0001-95', 'Centro', 'Campinas', 'SP', '13010-000', 1);
-- three-digit code (file names keep "12"), flag null (CADSITE status I), no parametros row
insert into korax_fis.empresa (codigo_empresa, razao_social, cgc, bairro, cidade, uf, cep, utiliza_integracao_neogrid)
values (123, 'Comercial Cento e Vinte e Três Ltda', '98.765.432/0001-98', 'Jardim Paraíso', 'Uberaba', 'MG', '38010-000', null);
-- a company whose invoices never appear
insert into korax_fis.empresa (codigo_empresa, razao_social, cgc) values (8, 'Outra Empresa Ltda', '11.111.111/0001-11');

insert into korax_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) values (70, 7, 'Depósito Central');
insert into korax_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) values (71, 7, 'Depósito de Avarias');
insert into korax_ven.parametros (codigo_empresa, almoxarifado_padrao) values (7, 70);

-- The supplier; CADPROD writes its CNPJ as stored, the movement files digits only.
insert into korax_mat.fornecedor (codigo_fornecedor, razao_social, cgc) values (500, 'Fornecedora Alfa Higiene e Limpeza S.A.', '33.444.555/0001-81');

insert into korax_mat.familia (codigo_familia, nome) values (10, 'Higiene Pessoal');
insert into korax_mat.familia (codigo_familia, nome) values (20, 'Limpeza');
insert into korax_mat.unidade_medida (codigo_unidade_medida, descricao) values ('UN', 'Unidade');
insert into korax_mat.unidade_medida (codigo_unidade_medida, descricao) values ('CX', 'Caixa com 12');

insert into korax_mat.material (codigo_material, descricao, codigo_familia, situacao, data_alteracao) values (1001, 'Sabonete', 10, 'A', to_date('2024-03-15 11:20','YYYY-MM-DD HH24:MI'));
insert into korax_mat.material (codigo_material, descricao, codigo_familia, situacao, data_alteracao) values (1002, 'Creme dental', 10, 'A', to_date('2024-04-02','YYYY-MM-DD'));
insert into korax_mat.material (codigo_material, descricao, codigo_familia, situacao, data_alteracao) values (1003, 'Detergente', 20, 'A', to_date('2023-12-20','YYYY-MM-DD'));
insert into korax_mat.material (codigo_material, descricao, codigo_familia, situacao, data_alteracao) values (1004, 'Desinfetante', 20, 'A', to_date('2024-06-10','YYYY-MM-DD'));
-- never changed: CADPROD date field empty
insert into korax_mat.material (codigo_material, descricao, codigo_familia, situacao, data_alteracao) values (1005, 'Shampoo', 10, 'A', null);
insert into korax_mat.material (codigo_material, descricao, codigo_familia, situacao, data_alteracao) values (1007, 'Esponja', 20, 'A', to_date('2024-01-05','YYYY-MM-DD'));

-- Products of supplier 500.
-- EAN-13 of company 7
insert into korax_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material, codigo_unidade_medida, codigo_fornecedor) values (1, 'P001', 'SABONETE FLOR 90G', 1001, 'UN', 500);
-- only an EAN-8: bar code falls back to the product code
insert into korax_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material, codigo_unidade_medida, codigo_fornecedor) values (2, 'P002', 'CREME DENTAL 90G', 1002, 'CX', 500);
-- EAN-14 of company 123 only: P003 for company 7, the EAN for company 123
insert into korax_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material, codigo_unidade_medida, codigo_fornecedor) values (3, 'P003', 'DETERGENTE 500ML', 1003, 'UN', 500);
-- description of 69 characters: cut to 60 in CADPROD
insert into korax_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material, codigo_unidade_medida, codigo_fornecedor) values (4, 'P004', 'DESINFETANTE PERFUMADO LAVANDA E ALECRIM EMBALAGEM ECONOMICA 2 LITROS', 1004, 'UN', 500);
-- enabled but inactive in the integration: CADPROD status I, still in the movement files
insert into korax_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material, codigo_unidade_medida, codigo_fornecedor) values (5, 'P005', 'SHAMPOO NEUTRO 350ML', 1005, 'UN', 500);
-- material 1099 does not exist: left out of CADPROD, still in POSESTQ and SELLOUT
insert into korax_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material, codigo_unidade_medida, codigo_fornecedor) values (6, 'P006', 'CONDICIONADOR 350ML', 1099, 'UN', 500);
-- not enabled in any integration: its movements never appear
insert into korax_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material, codigo_unidade_medida, codigo_fornecedor) values (7, 'P007', 'ESPONJA DUPLA FACE', 1007, 'UN', 500);

insert into korax_ven.produto_ean (sequencial_produto_ean, sequencial_produto, codigo_empresa, codigo_ean, padrao) values (1, 1, 7, '7891000000014', '13');
insert into korax_ven.produto_ean (sequencial_produto_ean, sequencial_produto, codigo_empresa, codigo_ean, padrao) values (2, 2, 7, '78900012', '8');
insert into korax_ven.produto_ean (sequencial_produto_ean, sequencial_produto, codigo_empresa, codigo_ean, padrao) values (3, 3, 123, '17891000000035', '14');

-- Integrations: 1 and 2 are generated; 3 is inactive; 4 has no products.
insert into korax_ven.integracao_neogrid (id_integracao_neogrid, codigo_empresa, codigo_fornecedor, layout_integracao, ativo) values (1, 7, 500, 'N', 1);
insert into korax_ven.integracao_neogrid (id_integracao_neogrid, codigo_empresa, codigo_fornecedor, layout_integracao, ativo) values (2, 123, 500, 'N', 1);
insert into korax_ven.integracao_neogrid (id_integracao_neogrid, codigo_empresa, codigo_fornecedor, layout_integracao, ativo) values (3, 7, 500, 'N', 0);
insert into korax_ven.integracao_neogrid (id_integracao_neogrid, codigo_empresa, codigo_fornecedor, layout_integracao, ativo) values (4, 7, 500, 'N', 1);

insert into korax_ven.produto_neogrid (id_produto_neogrid, id_integracao_neogrid, codigo_empresa, sequencial_produto, integracao_ativa) values (1, 1, 7, 1, 1);
insert into korax_ven.produto_neogrid (id_produto_neogrid, id_integracao_neogrid, codigo_empresa, sequencial_produto, integracao_ativa) values (2, 1, 7, 2, 1);
insert into korax_ven.produto_neogrid (id_produto_neogrid, id_integracao_neogrid, codigo_empresa, sequencial_produto, integracao_ativa) values (3, 1, 7, 3, 1);
insert into korax_ven.produto_neogrid (id_produto_neogrid, id_integracao_neogrid, codigo_empresa, sequencial_produto, integracao_ativa) values (4, 1, 7, 4, 1);
insert into korax_ven.produto_neogrid (id_produto_neogrid, id_integracao_neogrid, codigo_empresa, sequencial_produto, integracao_ativa) values (5, 1, 7, 5, 0);
insert into korax_ven.produto_neogrid (id_produto_neogrid, id_integracao_neogrid, codigo_empresa, sequencial_produto, integracao_ativa) values (6, 1, 7, 6, 1);
insert into korax_ven.produto_neogrid (id_produto_neogrid, id_integracao_neogrid, codigo_empresa, sequencial_produto, integracao_ativa) values (7, 2, 123, 3, 1);
insert into korax_ven.produto_neogrid (id_produto_neogrid, id_integracao_neogrid, codigo_empresa, sequencial_produto, integracao_ativa) values (8, 3, 7, 1, 1);

-- Stock in warehouse 70, balance on 2024-05-31: P001 20 - 7.5 = 12.5, P002 3 - 5 = -2 (written 0),
-- P004 3.0625 (a fraction of a thousandth is kept), P003, P005 and P006 no movement (0).
insert into korax_mat.movimento_estoque (sequencial_movimento, codigo_material, codigo_almoxarifado, data_movimento, tipo_movimento, quantidade) values (1, 1001, 70, to_date('2024-05-10','YYYY-MM-DD'), 'E', 20);
-- late on the day before the period: counts
insert into korax_mat.movimento_estoque (sequencial_movimento, codigo_material, codigo_almoxarifado, data_movimento, tipo_movimento, quantidade) values (2, 1001, 70, to_date('2024-05-31 18:45','YYYY-MM-DD HH24:MI'), 'S', -7.5);
-- first moment of the period's first day: does not count
insert into korax_mat.movimento_estoque (sequencial_movimento, codigo_material, codigo_almoxarifado, data_movimento, tipo_movimento, quantidade) values (3, 1001, 70, to_date('2024-06-01 00:00','YYYY-MM-DD HH24:MI'), 'E', 100);
-- another warehouse: does not count
insert into korax_mat.movimento_estoque (sequencial_movimento, codigo_material, codigo_almoxarifado, data_movimento, tipo_movimento, quantidade) values (4, 1001, 71, to_date('2024-05-20','YYYY-MM-DD'), 'E', 50);
insert into korax_mat.movimento_estoque (sequencial_movimento, codigo_material, codigo_almoxarifado, data_movimento, tipo_movimento, quantidade) values (5, 1002, 70, to_date('2024-05-05','YYYY-MM-DD'), 'E', 3);
insert into korax_mat.movimento_estoque (sequencial_movimento, codigo_material, codigo_almoxarifado, data_movimento, tipo_movimento, quantidade) values (6, 1002, 70, to_date('2024-05-25','YYYY-MM-DD'), 'S', -5);
insert into korax_mat.movimento_estoque (sequencial_movimento, codigo_material, codigo_almoxarifado, data_movimento, tipo_movimento, quantidade) values (7, 1004, 70, to_date('2024-05-02','YYYY-MM-DD'), 'E', 3.0625);

-- Customers.
-- natural person: CPF, no trade name, contact with outer blanks
insert into korax_fin.cliente (codigo_cliente, razao_social, nome_fantazia, tipo_pessoa, cgc, endereco, numero, bairro, cidade, uf, contato, data_cadastro)
values (301, 'Maria da Silva', null, 'F', '123.456.789-09', 'Rua das Flores', '10', 'Centro', 'Campinas', 'SP', '  Maria  ', to_date('2023-01-15','YYYY-MM-DD'));
-- company invoiced to two destination CEPs (two PDVS lines)
insert into korax_fin.cliente (codigo_cliente, razao_social, nome_fantazia, tipo_pessoa, cgc, endereco, numero, bairro, cidade, uf, contato, data_cadastro)
values (302, 'Mercado Bom Preço Ltda', 'Bom Preço', 'J', '22.333.444/0001-81', 'Av. Brasil', '1500', 'Jardim Chapadão', 'Campinas', 'SP', 'João', to_date('2022-11-30','YYYY-MM-DD'));
-- ";" in the name, ";" ":" CR LF in address and contact, ":" in the trade name (kept)
insert into korax_fin.cliente (codigo_cliente, razao_social, nome_fantazia, tipo_pessoa, cgc, endereco, numero, bairro, cidade, uf, contato, data_cadastro)
values (303, 'Padaria Pão;Mel Ltda', 'Pão & Mel: Padaria', 'J', '44.555.666/0001-81', 'Rua Sete;' || chr(13) || chr(10) || ' Bloco: B', '55', 'Vila Nova', 'Campinas', 'SP', ' Ana; ' || chr(13) || chr(10) || 'Fone: 3333-4444 ', to_date('2021-03-01','YYYY-MM-DD'));
-- transfer target: 72-character name (cut to 60 in PDVS only), no number, no contact, no registration date
insert into korax_fin.cliente (codigo_cliente, razao_social, nome_fantazia, tipo_pessoa, cgc, endereco, numero, bairro, cidade, uf, contato, data_cadastro)
values (304, 'Distribuidora Sete Ltda Filial Sul Centro de Distribuicao de Hortolandia', 'Sete Sul', 'J', '12.345.678/0002-76', 'Rodovia SP-101 km 5', null, 'Distrito Industrial', 'Hortolândia', 'SP', null, null);

-- Representatives: "9-Ana Lima" sorts after "41-Carlos Souza" as text, though 9 < 41.
insert into korax_fin.representante (codigo_representante, razao_social, tipo_agente, ativo) values (41, 'Carlos Souza', 'V', 1);
insert into korax_fin.representante (codigo_representante, razao_social, tipo_agente, ativo) values (9, 'Ana Lima', 'V', 1);

insert into korax_ven.categoria_pedido (sequencial_categoria_pedido, descricao, operacao) values (1, 'Venda', 'V');
insert into korax_ven.categoria_pedido (sequencial_categoria_pedido, descricao, operacao) values (2, 'Bonificação', 'B');
insert into korax_ven.categoria_pedido (sequencial_categoria_pedido, descricao, operacao) values (3, 'Transferência', 'O');
-- an operation the exchange never reports
insert into korax_ven.categoria_pedido (sequencial_categoria_pedido, descricao, operacao) values (4, 'Remessa para conserto', 'X');
insert into korax_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, tipo_entrada) values (1, 'Devolução de venda', 'D');

-- Orders (sequencial, company, customer, representative, category, billing date).
insert into korax_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, codigo_representante, sequencial_categoria_pedido, data_faturamento) values (201, 7, 302, 41, 1, to_date('2024-06-03','YYYY-MM-DD'));
insert into korax_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, codigo_representante, sequencial_categoria_pedido, data_faturamento) values (202, 7, 302, 9, 2, to_date('2024-06-05','YYYY-MM-DD'));
-- billed 2024-06-02, invoiced 2024-06-10: SELLOUT orders by the billing date
insert into korax_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, codigo_representante, sequencial_categoria_pedido, data_faturamento) values (203, 7, 302, 9, 1, to_date('2024-06-02','YYYY-MM-DD'));
insert into korax_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, codigo_representante, sequencial_categoria_pedido, data_faturamento) values (204, 7, 304, 41, 3, to_date('2024-06-30','YYYY-MM-DD'));
insert into korax_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, codigo_representante, sequencial_categoria_pedido, data_faturamento) values (205, 7, 301, 41, 1, to_date('2024-06-14','YYYY-MM-DD'));
insert into korax_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, codigo_representante, sequencial_categoria_pedido, data_faturamento) values (206, 7, 301, 41, 1, to_date('2024-06-06','YYYY-MM-DD'));
insert into korax_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, codigo_representante, sequencial_categoria_pedido, data_faturamento) values (207, 7, 302, 41, 4, to_date('2024-06-07','YYYY-MM-DD'));
insert into korax_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, codigo_representante, sequencial_categoria_pedido, data_faturamento) values (208, 7, 302, 41, 1, to_date('2024-06-30','YYYY-MM-DD'));
insert into korax_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, codigo_representante, sequencial_categoria_pedido, data_faturamento) values (209, 8, 302, 41, 1, to_date('2024-06-10','YYYY-MM-DD'));
insert into korax_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, codigo_representante, sequencial_categoria_pedido, data_faturamento) values (210, 7, 301, 41, 1, to_date('2024-06-12','YYYY-MM-DD'));
insert into korax_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, codigo_representante, sequencial_categoria_pedido, data_faturamento) values (211, 7, 303, 41, 1, to_date('2024-05-31','YYYY-MM-DD'));
insert into korax_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, codigo_representante, sequencial_categoria_pedido, data_faturamento) values (212, 7, 303, 9, 1, to_date('2024-06-17','YYYY-MM-DD'));
-- three items of one invoice (1013), numbered out of the products' order
insert into korax_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, codigo_representante, sequencial_categoria_pedido, data_faturamento) values (213, 7, 301, 41, 1, to_date('2024-06-20','YYYY-MM-DD'));
insert into korax_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, codigo_representante, sequencial_categoria_pedido, data_faturamento) values (221, 123, 302, 41, 1, to_date('2024-06-11','YYYY-MM-DD'));

-- Outgoing invoices (id, company, number, emission, status, destination CEP) with their notes and items.
-- a sale; its second item is of the product not enabled (never reported)
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, tipo_operacao, data_emissao, situacao, cep_dest) values (101, 7, 1001, 'S', to_date('2024-06-03 08:00','YYYY-MM-DD HH24:MI'), 'A', '13010-100');
insert into korax_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_pedido, sequencial_categoria_pedido) values (101, 101, 7, 302, 201, 1);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, total_item, cfop) values (101, 1, 'P001', 10, 45.9, 5102);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, total_item, cfop) values (101, 2, 'P007', 1, 5, 5102);
-- bonus goods, same customer at a second CEP
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, tipo_operacao, data_emissao, situacao, cep_dest) values (102, 7, 1002, 'S', to_date('2024-06-05','YYYY-MM-DD'), 'A', '13020-200');
insert into korax_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_pedido, sequencial_categoria_pedido) values (102, 102, 7, 302, 202, 2);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, total_item, cfop) values (102, 1, 'P004', 1, 8, 5910);
-- two identical items: two SELLOUT lines; representative 9 at the CEP where 41 also sold
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, tipo_operacao, data_emissao, situacao, cep_dest) values (103, 7, 1003, 'S', to_date('2024-06-10 14:00','YYYY-MM-DD HH24:MI'), 'A', '13010-100');
insert into korax_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_pedido, sequencial_categoria_pedido) values (103, 103, 7, 302, 203, 1);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, total_item, cfop) values (103, 1, 'P001', 3, 13.5, 5102);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, total_item, cfop) values (103, 2, 'P001', 3, 13.5, 5102);
-- transfer emitted at midnight on the last day: inside the period
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, tipo_operacao, data_emissao, situacao, cep_dest) values (104, 7, 1004, 'S', to_date('2024-06-30 00:00','YYYY-MM-DD HH24:MI'), 'A', '13070-700');
insert into korax_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_pedido, sequencial_categoria_pedido) values (104, 104, 7, 304, 204, 3);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, total_item, cfop) values (104, 1, 'P003', 24, 60, 5152);
-- cancelled sale: type C, positive values
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, tipo_operacao, data_emissao, situacao, cep_dest) values (105, 7, 1005, 'S', to_date('2024-06-14','YYYY-MM-DD'), 'C', '13040-400');
insert into korax_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_pedido, sequencial_categoria_pedido) values (105, 105, 7, 301, 205, 1);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, total_item, cfop) values (105, 1, 'P001', 1, 4.59, 5102);
-- sale of the product inactive in the integration
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, tipo_operacao, data_emissao, situacao, cep_dest) values (106, 7, 1006, 'S', to_date('2024-06-06','YYYY-MM-DD'), 'A', '13040-400');
insert into korax_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_pedido, sequencial_categoria_pedido) values (106, 106, 7, 301, 206, 1);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, total_item, cfop) values (106, 1, 'P005', 1, 22.4, 5102);
-- operation X: never reported (its CEP would add a PDVS line)
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, tipo_operacao, data_emissao, situacao, cep_dest) values (107, 7, 1007, 'S', to_date('2024-06-07','YYYY-MM-DD'), 'A', '13099-999');
insert into korax_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_pedido, sequencial_categoria_pedido) values (107, 107, 7, 302, 207, 4);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, total_item, cfop) values (107, 1, 'P001', 1, 4.59, 5949);
-- 10:30 on the last day: outside the period
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, tipo_operacao, data_emissao, situacao, cep_dest) values (108, 7, 1008, 'S', to_date('2024-06-30 10:30','YYYY-MM-DD HH24:MI'), 'A', '13050-500');
insert into korax_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_pedido, sequencial_categoria_pedido) values (108, 108, 7, 302, 208, 1);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, total_item, cfop) values (108, 1, 'P001', 1, 4.59, 5102);
-- day before the period: outside (the order is returned in 5001)
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, tipo_operacao, data_emissao, situacao, cep_dest) values (109, 7, 1009, 'S', to_date('2024-05-31 16:00','YYYY-MM-DD HH24:MI'), 'A', '13069-000');
insert into korax_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_pedido, sequencial_categoria_pedido) values (109, 109, 7, 303, 211, 1);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, total_item, cfop) values (109, 1, 'P002', 4, 20, 5102);
-- company 8: never
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, tipo_operacao, data_emissao, situacao, cep_dest) values (110, 8, 1010, 'S', to_date('2024-06-10','YYYY-MM-DD'), 'A', '80000-000');
insert into korax_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_pedido, sequencial_categoria_pedido) values (110, 110, 8, 302, 209, 1);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, total_item, cfop) values (110, 1, 'P001', 7, 30, 5102);
-- item total 12.349: cut to 12.34, written 1234
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, tipo_operacao, data_emissao, situacao, cep_dest) values (111, 7, 1011, 'S', to_date('2024-06-12','YYYY-MM-DD'), 'A', '13040-400');
insert into korax_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_pedido, sequencial_categoria_pedido) values (111, 111, 7, 301, 210, 1);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, total_item, cfop) values (111, 1, 'P002', 2, 12.349, 5102);
-- sale of the product without material
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, tipo_operacao, data_emissao, situacao, cep_dest) values (112, 7, 1012, 'S', to_date('2024-06-17','YYYY-MM-DD'), 'A', '13060-600');
insert into korax_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_pedido, sequencial_categoria_pedido) values (112, 112, 7, 303, 212, 1);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, total_item, cfop) values (112, 1, 'P006', 2, 31.8, 5102);
-- three items, numbered out of the products' order: SELLOUT writes them by item number
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, tipo_operacao, data_emissao, situacao, cep_dest) values (113, 7, 1013, 'S', to_date('2024-06-20','YYYY-MM-DD'), 'A', '13040-400');
insert into korax_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_pedido, sequencial_categoria_pedido) values (113, 113, 7, 301, 213, 1);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, total_item, cfop) values (113, 1, 'P004', 2, 16, 5102);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, total_item, cfop) values (113, 2, 'P001', 5, 22.95, 5102);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, total_item, cfop) values (113, 3, 'P002', 1, 6.17, 5102);
-- company 123 has no parametros row: this sale appears nowhere
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, tipo_operacao, data_emissao, situacao, cep_dest) values (131, 123, 7001, 'S', to_date('2024-06-11','YYYY-MM-DD'), 'A', '38010-100');
insert into korax_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_pedido, sequencial_categoria_pedido) values (131, 131, 123, 302, 221, 1);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, total_item, cfop) values (131, 1, 'P003', 6, 15, 5102);

-- Returns (incoming notes of customers, tied to the returned orders by occurrence records).
-- two occurrence records naming orders of representatives 41 and 9: one line, "9-Ana Lima"
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, tipo_operacao, data_emissao, situacao, cep_dest) values (121, 7, 5001, 'E', to_date('2024-06-18','YYYY-MM-DD'), 'A', '13060-600');
insert into korax_mat.nota_entrada (sequencial_nota_entrada, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_categoria_entrada) values (401, 121, 7, 303, 1);
insert into korax_ven.boletim_ocorrencia_dev (sequencial_boletim, sequencial_nota_entrada, sequencial_pedido) values (1, 401, 211);
insert into korax_ven.boletim_ocorrencia_dev (sequencial_boletim, sequencial_nota_entrada, sequencial_pedido) values (2, 401, 212);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, total_item, cfop) values (121, 1, 'P002', 4, 20, 1202);
-- two identical items of one return: one line
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, tipo_operacao, data_emissao, situacao, cep_dest) values (122, 7, 5002, 'E', to_date('2024-06-21 09:00','YYYY-MM-DD HH24:MI'), 'A', '13040-400');
insert into korax_mat.nota_entrada (sequencial_nota_entrada, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_categoria_entrada) values (402, 122, 7, 301, 1);
insert into korax_ven.boletim_ocorrencia_dev (sequencial_boletim, sequencial_nota_entrada, sequencial_pedido) values (3, 402, 206);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, total_item, cfop) values (122, 1, 'P001', 1, 15.9, 1202);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, total_item, cfop) values (122, 2, 'P001', 1, 15.9, 1202);
-- cancelled return: never
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, tipo_operacao, data_emissao, situacao, cep_dest) values (123, 7, 5003, 'E', to_date('2024-06-22','YYYY-MM-DD'), 'C', '13080-800');
insert into korax_mat.nota_entrada (sequencial_nota_entrada, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_categoria_entrada) values (403, 123, 7, 302, 1);
insert into korax_ven.boletim_ocorrencia_dev (sequencial_boletim, sequencial_nota_entrada, sequencial_pedido) values (4, 403, 201);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, total_item, cfop) values (123, 1, 'P001', 2, 9.18, 1202);
-- return without occurrence record: never
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, tipo_operacao, data_emissao, situacao, cep_dest) values (124, 7, 5004, 'E', to_date('2024-06-24','YYYY-MM-DD'), 'A', '13090-900');
insert into korax_mat.nota_entrada (sequencial_nota_entrada, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_categoria_entrada) values (404, 124, 7, 302, 1);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, total_item, cfop) values (124, 1, 'P001', 1, 4.59, 1202);
