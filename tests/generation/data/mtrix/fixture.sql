-- Mtrix v11 generation fixture: loaded into an empty database made by `criar-banco`.
-- Integration 1 (company 7) and integration 2 (company 9) are generated over
-- 2024-06-01..2024-06-30; their folders are left null for the test to set.
-- Sales values of integration 1 (CLIENTES): 301 300-5 = 295, 302 60 + 40 (+ 0, bonus),
-- 303 0 (bonus), 304 10-30 = -20, 305 50 (cancelled); all customers 425.
-- Integration 2 has bonus goods and a transfer only: its sales sum to zero.

-- Companies: 7 stores its CNPJ with punctuation.
insert into korax_fis.empresa (codigo_empresa, razao_social, cgc, cidade, uf) values (7, 'Distribuidora Sete Ltda', '12.345.678/0001-95', 'Campinas', 'SP');
insert into korax_fis.empresa (codigo_empresa, razao_social, cgc, cidade, uf) values (9, 'Distribuidora Nove Ltda', '98.765.432/0001-98', 'Uberaba', 'MG');
insert into korax_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) values (70, 7, 'Depósito Central');
insert into korax_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) values (90, 9, 'Depósito Uberaba');
insert into korax_ven.parametros (codigo_empresa, almoxarifado_padrao) values (7, 70);
insert into korax_ven.parametros (codigo_empresa, almoxarifado_padrao) values (9, 90);

-- The supplier: 47-character name with accents (cut to 30 and to 40 in PRODUTOS),
-- CNPJ written as stored in PRODUTOS.
insert into korax_mat.fornecedor (codigo_fornecedor, razao_social, cgc) values (500, 'Laticínios Serra Azul Indústria e Comércio S.A.', '33.444.555/0001-81');

insert into korax_mat.familia (codigo_familia, nome) values (10, 'Laticínios');
-- unit codes are case-sensitive: 'KG' and 'kg' are two units
insert into korax_mat.unidade_medida (codigo_unidade_medida, descricao) values ('UN', 'Unidade');
insert into korax_mat.unidade_medida (codigo_unidade_medida, descricao) values ('KG', 'Quilograma');
insert into korax_mat.unidade_medida (codigo_unidade_medida, descricao) values ('kg', 'Quilograma (peso variável)');
insert into korax_mat.material (codigo_material, descricao, codigo_familia, situacao) values (1001, 'Queijo minas', 10, 'A');
insert into korax_mat.material (codigo_material, descricao, codigo_familia, situacao) values (1002, 'Queijo prato', 10, 'A');
insert into korax_mat.material (codigo_material, descricao, codigo_familia, situacao) values (1003, 'Mussarela', 10, 'A');
insert into korax_mat.material (codigo_material, descricao, codigo_familia, situacao) values (1004, 'Requeijão', 10, 'A');

-- Products of supplier 500.
-- EAN-13 of company 7 (bar-code type 1); company 9 has no EAN for it: falls back to P001 there
insert into korax_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material, codigo_unidade_medida, codigo_fornecedor) values (1, 'P001', 'QUEIJO MINAS FRESCAL 500G', 1001, 'UN', 500);
-- EAN-14 (type 2); unit code 'KG': ESTOQUE unit 0002
insert into korax_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material, codigo_unidade_medida, codigo_fornecedor) values (2, 'P002', 'QUEIJO PRATO PECA', 1002, 'KG', 500);
-- only an EAN-8: falls back to its code (type 3); unit code 'kg': ESTOQUE unit 0001
insert into korax_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material, codigo_unidade_medida, codigo_fornecedor) values (3, 'P003', 'MUSSARELA FATIADA', 1003, 'kg', 500);
-- 16-character code (cut to 14 wherever it is written, type 3), 114-character description (cut to 100)
insert into korax_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material, codigo_unidade_medida, codigo_fornecedor) values (4, 'REQ-CREMOSO-200G', 'REQUEIJÃO CREMOSO TRADICIONAL COPO DE VIDRO 200G CAIXA COM 24 UNIDADES EMBALAGEM PROMOCIONAL LEVE MAIS PAGUE MENOS', 1004, 'UN', 500);

insert into korax_ven.produto_ean (sequencial_produto_ean, sequencial_produto, codigo_empresa, codigo_ean, padrao) values (1, 1, 7, '7891000000014', '13');
insert into korax_ven.produto_ean (sequencial_produto_ean, sequencial_produto, codigo_empresa, codigo_ean, padrao) values (2, 2, 7, '17891000000028', '14');
insert into korax_ven.produto_ean (sequencial_produto_ean, sequencial_produto, codigo_empresa, codigo_ean, padrao) values (3, 3, 7, '78900012', '8');

-- Integrations: 1 with acronym TST; 2 without acronym (names carry none).
insert into korax_ven.integracao_neogrid (id_integracao_neogrid, codigo_empresa, codigo_fornecedor, layout_integracao, ativo, integracao_neogrid_caminho, sigla_nome_arquivo) values (1, 7, 500, 'Mv11', 1, null, 'TST');
insert into korax_ven.integracao_neogrid (id_integracao_neogrid, codigo_empresa, codigo_fornecedor, layout_integracao, ativo, integracao_neogrid_caminho, sigla_nome_arquivo) values (2, 9, 500, 'Mv11', 1, null, null);
insert into korax_ven.produto_neogrid (id_produto_neogrid, id_integracao_neogrid, codigo_empresa, sequencial_produto, integracao_ativa) values (1, 1, 7, 1, 1);
insert into korax_ven.produto_neogrid (id_produto_neogrid, id_integracao_neogrid, codigo_empresa, sequencial_produto, integracao_ativa) values (2, 1, 7, 2, 1);
insert into korax_ven.produto_neogrid (id_produto_neogrid, id_integracao_neogrid, codigo_empresa, sequencial_produto, integracao_ativa) values (3, 1, 7, 3, 1);
-- inactive in the integration: PRODUTOS status I, still sold and returned in VENDAS
insert into korax_ven.produto_neogrid (id_produto_neogrid, id_integracao_neogrid, codigo_empresa, sequencial_produto, integracao_ativa) values (4, 1, 7, 4, 0);
insert into korax_ven.produto_neogrid (id_produto_neogrid, id_integracao_neogrid, codigo_empresa, sequencial_produto, integracao_ativa) values (5, 2, 9, 1, 1);

-- Stock on 2024-05-31 (every movement before 2024-06-01 00:00): warehouse 70: P001 20 - 7.5 = 12.5,
-- P002 3 - 5 = -2 (written as zero), P003 40, P004 none; warehouse 90: P001 7.
insert into korax_mat.movimento_estoque (sequencial_movimento, codigo_material, codigo_almoxarifado, data_movimento, tipo_movimento, quantidade) values (1, 1001, 70, to_date('2024-05-10','YYYY-MM-DD'), 'E', 20);
-- late on the day before the period: counts
insert into korax_mat.movimento_estoque (sequencial_movimento, codigo_material, codigo_almoxarifado, data_movimento, tipo_movimento, quantidade) values (2, 1001, 70, to_date('2024-05-31 18:45','YYYY-MM-DD HH24:MI'), 'S', -7.5);
-- midnight of the period's first day: does not count
insert into korax_mat.movimento_estoque (sequencial_movimento, codigo_material, codigo_almoxarifado, data_movimento, tipo_movimento, quantidade) values (3, 1001, 70, to_date('2024-06-01 00:00','YYYY-MM-DD HH24:MI'), 'E', 100);
insert into korax_mat.movimento_estoque (sequencial_movimento, codigo_material, codigo_almoxarifado, data_movimento, tipo_movimento, quantidade) values (4, 1002, 70, to_date('2024-05-05','YYYY-MM-DD'), 'E', 3);
insert into korax_mat.movimento_estoque (sequencial_movimento, codigo_material, codigo_almoxarifado, data_movimento, tipo_movimento, quantidade) values (5, 1002, 70, to_date('2024-05-25','YYYY-MM-DD'), 'S', -5);
insert into korax_mat.movimento_estoque (sequencial_movimento, codigo_material, codigo_almoxarifado, data_movimento, tipo_movimento, quantidade) values (6, 1003, 70, to_date('2024-05-15','YYYY-MM-DD'), 'E', 40);
insert into korax_mat.movimento_estoque (sequencial_movimento, codigo_material, codigo_almoxarifado, data_movimento, tipo_movimento, quantidade) values (7, 1001, 90, to_date('2024-04-01','YYYY-MM-DD'), 'E', 7);

-- Customer entities (telephone), delivery sector and customer types.
insert into korax_ven.entidade (id_entidade, nome, ativa, fone) values (1, 'Irmãos Gonçalves', 1, '(19) 3232-1000');
insert into korax_ven.entidade (id_entidade, nome, ativa, fone) values (2, 'Bom Preço', 1, '(19) 3333-4444');
-- no telephone: 40 blanks
insert into korax_ven.entidade (id_entidade, nome, ativa, fone) values (3, 'Bar do Zé', 1, null);
insert into korax_ven.entidade (id_entidade, nome, ativa, fone) values (4, 'Padaria Estrela', 1, '(19) 3444-5555');
insert into korax_ven.entidade (id_entidade, nome, ativa, fone) values (5, 'Empório Central', 1, '(19) 3555-6666');
insert into korax_ven.entidade (id_entidade, nome, ativa, fone) values (6, 'Farmácia Antiga', 1, '(19) 3666-7777');
-- 19 characters: cut to 10
insert into korax_ven.setor_entrega (id_setor_entrega, codigo_empresa, descricao) values (1, 7, 'Zona Norte Campinas');
insert into korax_fin.tipo_cliente (sequencial_tipo_cliente, codigo_tipo_cliente, descricao) values (1, 10, 'Supermercado');
insert into korax_fin.tipo_cliente (sequencial_tipo_cliente, codigo_tipo_cliente, descricao) values (2, 20, 'Varejo');

-- Customers.
-- largest share; 60-character name with accents (cut to 40); ";" in the address; delivery sector
insert into korax_fin.cliente (codigo_cliente, razao_social, tipo_pessoa, cgc, endereco, numero, bairro, cidade, uf, contato, id_entidade, id_setor_entrega, sequencial_tipo_cliente)
values (301, 'Supermercado Irmãos Gonçalves & Filhos Comércio de Alimentos', 'J', '22.333.444/0001-81', 'Av. Brasil; Bloco B', '1500', 'Jardim Chapadão', 'Campinas', 'SP', 'João Gonçalves', 1, 1, 1);
-- invoiced to two postal codes (two CLIENTES records); no contact: 20 blanks
insert into korax_fin.cliente (codigo_cliente, razao_social, tipo_pessoa, cgc, endereco, numero, bairro, cidade, uf, contato, id_entidade, id_setor_entrega, sequencial_tipo_cliente)
values (302, 'Mercado Bom Preço Ltda', 'J', '44.555.666/0001-81', 'Rua das Flores', '10', 'Centro', 'Campinas', 'SP', null, 2, null, 2);
-- bonus goods only (share 000.00); natural person (CPF); no customer type: 999; no number in the address
insert into korax_fin.cliente (codigo_cliente, razao_social, tipo_pessoa, cgc, endereco, numero, bairro, cidade, uf, contato, id_entidade, id_setor_entrega, sequencial_tipo_cliente)
values (303, 'Bar do Zé', 'F', '123.456.789-09', 'Rua Sete', null, 'Vila Nova', 'Valinhos', 'SP', 'Zé', 3, null, null);
-- more returns than sales: negative share
insert into korax_fin.cliente (codigo_cliente, razao_social, tipo_pessoa, cgc, endereco, numero, bairro, cidade, uf, contato, id_entidade, id_setor_entrega, sequencial_tipo_cliente)
values (304, 'Padaria Estrela Ltda', 'J', '55.666.777/0001-81', 'Rua do Sol', '55', 'Centro', 'Campinas', 'SP', 'Ana', 4, null, 2);
-- only a cancelled sale: in CLIENTES and FORCAVENDAS, not in VENDAS
insert into korax_fin.cliente (codigo_cliente, razao_social, tipo_pessoa, cgc, endereco, numero, bairro, cidade, uf, contato, id_entidade, id_setor_entrega, sequencial_tipo_cliente)
values (305, 'Empório Central Ltda', 'J', '66.777.888/0001-81', 'Rua Treze de Maio', '200', 'Centro', 'Campinas', 'SP', 'Pedro', 5, null, 1);
-- only purchase 2024-03-15, before the three-month window: in no file
insert into korax_fin.cliente (codigo_cliente, razao_social, tipo_pessoa, cgc, endereco, numero, bairro, cidade, uf, contato, id_entidade, id_setor_entrega, sequencial_tipo_cliente)
values (306, 'Farmácia Antiga Ltda', 'J', '77.888.999/0001-00', 'Rua Nova', '1', 'Centro', 'Campinas', 'SP', 'Rui', 6, null, 1);

-- Representatives: G manager, S supervisor, V seller.
insert into korax_fin.representante (codigo_representante, razao_social, tipo_agente, ativo) values (9, 'Helena Prado', 'G', 1);
insert into korax_fin.representante (codigo_representante, razao_social, tipo_agente, ativo) values (12, 'Marcos Teixeira', 'G', 1);
insert into korax_fin.representante (codigo_representante, razao_social, tipo_agente, ativo) values (21, 'Rita Moraes', 'S', 1);
insert into korax_fin.representante (codigo_representante, razao_social, tipo_agente, ativo) values (30, 'Paulo Nunes', 'S', 1);
insert into korax_fin.representante (codigo_representante, razao_social, tipo_agente, ativo) values (25, 'Sonia Ribeiro', 'S', 1);
insert into korax_fin.representante (codigo_representante, razao_social, tipo_agente, ativo) values (41, 'Carlos Souza', 'V', 1);
insert into korax_fin.representante (codigo_representante, razao_social, tipo_agente, ativo) values (42, 'Ana Lima', 'V', 1);
-- Team 1: managers 12 and 9 (9 is first by code, though "12" < "9" as text), supervisors 30 and 21, a seller (ignored).
insert into korax_ven.equipe_venda_membro (id_equipe_venda, codigo_representante) values (1, 12);
insert into korax_ven.equipe_venda_membro (id_equipe_venda, codigo_representante) values (1, 9);
insert into korax_ven.equipe_venda_membro (id_equipe_venda, codigo_representante) values (1, 30);
insert into korax_ven.equipe_venda_membro (id_equipe_venda, codigo_representante) values (1, 21);
insert into korax_ven.equipe_venda_membro (id_equipe_venda, codigo_representante) values (1, 41);
-- Team 2: a supervisor only (manager and supervisor both 25), and a seller.
insert into korax_ven.equipe_venda_membro (id_equipe_venda, codigo_representante) values (2, 25);
insert into korax_ven.equipe_venda_membro (id_equipe_venda, codigo_representante) values (2, 42);

insert into korax_ven.categoria_pedido (sequencial_categoria_pedido, descricao, operacao) values (1, 'Venda', 'V');
insert into korax_ven.categoria_pedido (sequencial_categoria_pedido, descricao, operacao) values (2, 'Bonificação', 'B');
insert into korax_ven.categoria_pedido (sequencial_categoria_pedido, descricao, operacao) values (3, 'Transferência', 'O');
-- neither sale, bonus nor transfer: a return of such an order has a blank document type
insert into korax_ven.categoria_pedido (sequencial_categoria_pedido, descricao, operacao) values (4, 'Remessa para demonstração', 'X');
insert into korax_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, tipo_entrada) values (1, 'Devolução de venda', 'D');

-- Orders (sequencial, company, customer, representative, sales team, category, billing date).
insert into korax_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, codigo_representante, id_equipe_venda, sequencial_categoria_pedido, data_faturamento) values (201, 7, 301, 41, 1, 1, to_date('2024-06-03','YYYY-MM-DD'));
insert into korax_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, codigo_representante, id_equipe_venda, sequencial_categoria_pedido, data_faturamento) values (202, 7, 302, 42, 2, 1, to_date('2024-06-04','YYYY-MM-DD'));
-- billed 2024-06-02, invoiced 2024-06-10: VENDAS dates and orders it by the billing date
insert into korax_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, codigo_representante, id_equipe_venda, sequencial_categoria_pedido, data_faturamento) values (203, 7, 302, 42, 2, 1, to_date('2024-06-02','YYYY-MM-DD'));
-- without sales team: the representative is manager and supervisor
insert into korax_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, codigo_representante, id_equipe_venda, sequencial_categoria_pedido, data_faturamento) values (204, 7, 303, 41, null, 2, to_date('2024-06-05','YYYY-MM-DD'));
insert into korax_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, codigo_representante, id_equipe_venda, sequencial_categoria_pedido, data_faturamento) values (205, 7, 304, 42, 1, 1, to_date('2024-06-06','YYYY-MM-DD'));
insert into korax_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, codigo_representante, id_equipe_venda, sequencial_categoria_pedido, data_faturamento) values (206, 7, 305, 41, 2, 1, to_date('2024-06-07','YYYY-MM-DD'));
-- 301's older purchase, by 42 without team: loses to the June one in FORCAVENDAS
insert into korax_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, codigo_representante, id_equipe_venda, sequencial_categoria_pedido, data_faturamento) values (207, 7, 301, 42, null, 1, to_date('2024-03-31','YYYY-MM-DD'));
insert into korax_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, codigo_representante, id_equipe_venda, sequencial_categoria_pedido, data_faturamento) values (208, 7, 306, 41, null, 1, to_date('2024-03-15','YYYY-MM-DD'));
-- operation X, never invoiced in the period; returned in 5002
insert into korax_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, codigo_representante, id_equipe_venda, sequencial_categoria_pedido, data_faturamento) values (209, 7, 301, 41, null, 4, to_date('2024-05-20','YYYY-MM-DD'));
-- 302's bonus goods by 41 of team 1, invoiced the same day as its order 203 (team 2)
insert into korax_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, codigo_representante, id_equipe_venda, sequencial_categoria_pedido, data_faturamento) values (210, 7, 302, 41, 1, 2, to_date('2024-06-10','YYYY-MM-DD'));
insert into korax_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, codigo_representante, id_equipe_venda, sequencial_categoria_pedido, data_faturamento) values (901, 9, 303, 41, null, 2, to_date('2024-06-12','YYYY-MM-DD'));
insert into korax_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, codigo_representante, id_equipe_venda, sequencial_categoria_pedido, data_faturamento) values (902, 9, 301, 42, 2, 3, to_date('2024-06-20','YYYY-MM-DD'));

-- Outgoing invoices of company 7 (one enabled item each) with their notes.
-- sale 120 x 2.50, postal code with hyphen
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, serie, tipo_operacao, data_emissao, situacao, cep_dest) values (101, 7, 1001, '1', 'S', to_date('2024-06-03 08:00','YYYY-MM-DD HH24:MI'), 'A', '13010-100');
insert into korax_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_pedido, sequencial_categoria_pedido) values (101, 101, 7, 301, 201, 1);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, unidade_medida, total_item, cfop) values (101, 1, 'P001', 120, 'UN', 300, 5102);
-- postal code without hyphen; item unit 'KG'
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, serie, tipo_operacao, data_emissao, situacao, cep_dest) values (102, 7, 1002, '1', 'S', to_date('2024-06-04','YYYY-MM-DD'), 'A', '13020200');
insert into korax_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_pedido, sequencial_categoria_pedido) values (102, 102, 7, 302, 202, 1);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, unidade_medida, total_item, cfop) values (102, 1, 'P002', 3, 'KG', 60, 5102);
-- same customer, second postal code; 12.5 in unit 'kg' (VENDAS 0002)
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, serie, tipo_operacao, data_emissao, situacao, cep_dest) values (103, 7, 1003, '1', 'S', to_date('2024-06-10','YYYY-MM-DD'), 'A', '13030-300');
insert into korax_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_pedido, sequencial_categoria_pedido) values (103, 103, 7, 302, 203, 1);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, unidade_medida, total_item, cfop) values (103, 1, 'P003', 12.5, 'kg', 40, 5102);
-- bonus goods, no destination postal code (nine blanks)
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, serie, tipo_operacao, data_emissao, situacao, cep_dest) values (104, 7, 1004, '1', 'S', to_date('2024-06-05','YYYY-MM-DD'), 'A', null);
insert into korax_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_pedido, sequencial_categoria_pedido) values (104, 104, 7, 303, 204, 2);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, unidade_medida, total_item, cfop) values (104, 1, 'P001', 2, 'UN', 5, 5910);
-- 10 / 3 = 3.333: unit price cut to 3.33; item without unit (0001)
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, serie, tipo_operacao, data_emissao, situacao, cep_dest) values (105, 7, 1005, '1', 'S', to_date('2024-06-06','YYYY-MM-DD'), 'A', '13040400');
insert into korax_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_pedido, sequencial_categoria_pedido) values (105, 105, 7, 304, 205, 1);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, unidade_medida, total_item, cfop) values (105, 1, 'REQ-CREMOSO-200G', 3, null, 10, 5102);
-- cancelled sale
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, serie, tipo_operacao, data_emissao, situacao, cep_dest) values (106, 7, 1006, '1', 'S', to_date('2024-06-07','YYYY-MM-DD'), 'C', '13050-500');
insert into korax_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_pedido, sequencial_categoria_pedido) values (106, 106, 7, 305, 206, 1);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, unidade_medida, total_item, cfop) values (106, 1, 'P001', 20, 'UN', 50, 5102);
-- 2024-03-31, first day of the window ADD_MONTHS(2024-06-30,-3)
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, serie, tipo_operacao, data_emissao, situacao, cep_dest) values (107, 7, 1007, '1', 'S', to_date('2024-03-31','YYYY-MM-DD'), 'A', '13010-100');
insert into korax_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_pedido, sequencial_categoria_pedido) values (107, 107, 7, 301, 207, 1);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, unidade_medida, total_item, cfop) values (107, 1, 'P001', 4, 'UN', 10, 5102);
-- before the window
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, serie, tipo_operacao, data_emissao, situacao, cep_dest) values (108, 7, 1008, '1', 'S', to_date('2024-03-15','YYYY-MM-DD'), 'A', '13060-600');
insert into korax_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_pedido, sequencial_categoria_pedido) values (108, 108, 7, 306, 208, 1);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, unidade_medida, total_item, cfop) values (108, 1, 'P001', 1, 'UN', 2.5, 5102);

-- 302's second invoice of 2024-06-10: FORCAVENDAS takes this one (the higher identifier, team 1);
-- two items numbered out of the products' order: VENDAS writes them by item number
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, serie, tipo_operacao, data_emissao, situacao, cep_dest) values (109, 7, 1009, '1', 'S', to_date('2024-06-10','YYYY-MM-DD'), 'A', '13030-300');
insert into korax_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_pedido, sequencial_categoria_pedido) values (109, 109, 7, 302, 210, 2);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, unidade_medida, total_item, cfop) values (109, 1, 'P003', 2, 'kg', 8, 5910);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, unidade_medida, total_item, cfop) values (109, 2, 'P001', 6, 'UN', 15, 5910);

-- Returns of company 7 (incoming notes tied to the returned orders).
-- 9 returned from order 205 (sale: N), postal code with hyphen, same CLIENTES record as 1005
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, serie, tipo_operacao, data_emissao, situacao, cep_dest) values (121, 7, 5001, '1', 'E', to_date('2024-06-20','YYYY-MM-DD'), 'A', '13040-400');
insert into korax_mat.nota_entrada (sequencial_nota_entrada, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_categoria_entrada) values (401, 121, 7, 304, 1);
insert into korax_ven.boletim_ocorrencia_dev (sequencial_boletim, sequencial_nota_entrada, sequencial_pedido) values (1, 401, 205);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, unidade_medida, total_item, cfop) values (121, 1, 'REQ-CREMOSO-200G', 9, 'UN', 30, 1202);
-- returned from order 209 (operation X): blank document type
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, serie, tipo_operacao, data_emissao, situacao, cep_dest) values (122, 7, 5002, '1', 'E', to_date('2024-06-25','YYYY-MM-DD'), 'A', '13010-100');
insert into korax_mat.nota_entrada (sequencial_nota_entrada, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_categoria_entrada) values (402, 122, 7, 301, 1);
insert into korax_ven.boletim_ocorrencia_dev (sequencial_boletim, sequencial_nota_entrada, sequencial_pedido) values (2, 402, 209);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, unidade_medida, total_item, cfop) values (122, 1, 'P001', 2, 'UN', 5, 1202);

-- Company 9 (integration 2): bonus goods and a transfer only.
-- item of quantity 0 with a value: unit price 00000.00
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, serie, tipo_operacao, data_emissao, situacao, cep_dest) values (131, 9, 9001, '1', 'S', to_date('2024-06-12','YYYY-MM-DD'), 'A', '38010-000');
insert into korax_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_pedido, sequencial_categoria_pedido) values (131, 131, 9, 303, 901, 2);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, unidade_medida, total_item, cfop) values (131, 1, 'P001', 0, 'UN', 1.99, 5910);
-- transfer (T)
insert into korax_nfe.nota_fiscal (id_nota_fiscal, codigo_empresa, numero_documento, serie, tipo_operacao, data_emissao, situacao, cep_dest) values (132, 9, 9002, '1', 'S', to_date('2024-06-20','YYYY-MM-DD'), 'A', '38020000');
insert into korax_mat.nota_saida (sequencial_nota_saida, id_nota_fiscal, codigo_empresa, codigo_cliente, sequencial_pedido, sequencial_categoria_pedido) values (132, 132, 9, 301, 902, 3);
insert into korax_nfe.item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, unidade_medida, total_item, cfop) values (132, 1, 'P001', 24, 'UN', 60, 5152);
