/*
 * The columns of this database that name a row of a register (a supplier, a cost centre, a
 * unit...). A register row is not deleted while any row of any database names it; the refusal
 * counts them per table with the words below. CADASTRO/CAMPO is the register and its column
 * the rows name, wherever the register lives; CONDICAO, when set, replaces "COLUNA = :CHAVE".
 * ORDEM is the order in which the refusal lists them.
 */
CREATE TABLE USOS_CADASTRO (
    CADASTRO    VARCHAR(31) NOT NULL,
    CAMPO       VARCHAR(31) NOT NULL,
    TABELA      VARCHAR(31) NOT NULL,
    COLUNA      VARCHAR(31) NOT NULL,
    CONDICAO    VARCHAR(300),
    SINGULAR    VARCHAR(60) NOT NULL,
    PLURAL      VARCHAR(60) NOT NULL,
    ORDEM       SMALLINT NOT NULL,
    CONSTRAINT PK_USOS_CADASTRO PRIMARY KEY (CADASTRO, TABELA, COLUNA)
);

-- suppliers and clients
INSERT INTO USOS_CADASTRO VALUES ('CADASTRO', 'FORNECEDOR', 'ENTRA1', 'CLIFOR', NULL, 'entrada', 'entradas', 1);
INSERT INTO USOS_CADASTRO VALUES ('CADASTRO', 'FORNECEDOR', 'PC1', 'CLIFOR', NULL, 'pedido de compra', 'pedidos de compra', 2);
INSERT INTO USOS_CADASTRO VALUES ('CADASTRO', 'FORNECEDOR', 'SERVICOS_AF', 'FORNECEDOR', NULL, 'serviço de pedido de compra', 'serviços de pedidos de compra', 3);
INSERT INTO USOS_CADASTRO VALUES ('CADASTRO', 'FORNECEDOR', 'PEDIDOITEM', 'FORNECEDOR', NULL, 'item de cotação', 'itens de cotações', 4);
INSERT INTO USOS_CADASTRO VALUES ('CADASTRO', 'FORNECEDOR', 'VINCULO', 'FORNECEDOR', NULL, 'vínculo de preço', 'vínculos de preço', 5);
INSERT INTO USOS_CADASTRO VALUES ('CADASTRO', 'FORNECEDOR', 'ESTOQUE', 'FORNECEDOR', NULL, 'estoque', 'estoques', 6);
INSERT INTO USOS_CADASTRO VALUES ('CADASTRO', 'FORNECEDOR', 'SAIDA1', 'CLIFOR', NULL, 'saída', 'saídas', 7);
INSERT INTO USOS_CADASTRO VALUES ('CADASTRO', 'FORNECEDOR', 'CCUSTO', 'CLIFOR', NULL, 'centro de custo', 'centros de custo', 8);
INSERT INTO USOS_CADASTRO VALUES ('CADASTRO', 'FORNECEDOR', 'DSSAIDA', 'CLIFOR', NULL, 'saída da assistência farmacêutica', 'saídas da assistência farmacêutica', 9);

-- cost centres (the exits first: the register's own refusal names them)
INSERT INTO USOS_CADASTRO VALUES ('CCUSTO', 'CCUSTO', 'SAIDA1', 'CCUSTO', NULL, 'saída', 'saídas', 1);
INSERT INTO USOS_CADASTRO VALUES ('CCUSTO', 'CCUSTO', 'ENTRA1', 'CCUSTO', NULL, 'entrada', 'entradas', 2);
INSERT INTO USOS_CADASTRO VALUES ('CCUSTO', 'CCUSTO', 'DEV1', 'CCUSTO', NULL, 'devolução', 'devoluções', 3);
INSERT INTO USOS_CADASTRO VALUES ('CCUSTO', 'CCUSTO', 'PV1', 'CCUSTO', NULL, 'pedido', 'pedidos', 4);
INSERT INTO USOS_CADASTRO VALUES ('CCUSTO', 'CCUSTO', 'SOLDEV1', 'CCUSTO', NULL, 'solicitação de devolução', 'solicitações de devolução', 5);
INSERT INTO USOS_CADASTRO VALUES ('CCUSTO', 'CCUSTO', 'AJUSTE', 'CCUSTO', NULL, 'ajuste', 'ajustes', 6);
INSERT INTO USOS_CADASTRO VALUES ('CCUSTO', 'CCUSTO', 'PC1', 'CCUSTO', NULL, 'pedido de compra', 'pedidos de compra', 7);
INSERT INTO USOS_CADASTRO VALUES ('CCUSTO', 'CCUSTO', 'ESTOQUE', 'CCUSTO', NULL, 'estoque', 'estoques', 8);
INSERT INTO USOS_CADASTRO VALUES ('CCUSTO', 'CCUSTO', 'PEDIDO', 'CCUSTO', NULL, 'cotação', 'cotações', 9);
INSERT INTO USOS_CADASTRO VALUES ('CCUSTO', 'CCUSTO', 'SAIDAPENDENTE', 'CCUSTO', NULL, 'item pendente', 'itens pendentes', 10);
INSERT INTO USOS_CADASTRO VALUES ('CCUSTO', 'CCUSTO', 'ROUPASUJA', 'CCUSTO', NULL, 'pesagem de roupa suja', 'pesagens de roupa suja', 11);
INSERT INTO USOS_CADASTRO VALUES ('CCUSTO', 'CCUSTO', 'DSENTRADA', 'CCUSTO', NULL, 'entrada da assistência farmacêutica', 'entradas da assistência farmacêutica', 12);
INSERT INTO USOS_CADASTRO VALUES ('CCUSTO', 'CCUSTO', 'DSSAIDA', 'CCUSTO', NULL, 'saída da assistência farmacêutica', 'saídas da assistência farmacêutica', 13);

-- product classes, groups, units, substances, classes A-B-C
INSERT INTO USOS_CADASTRO VALUES ('CLASSES', 'CLASSE', 'PRODUTOS', 'TIPO', NULL, 'produto', 'produtos', 1);
INSERT INTO USOS_CADASTRO VALUES ('CLASSES', 'CLASSE', 'GRUPO1', 'TIPO', NULL, 'grupo de produtos', 'grupos de produtos', 2);
INSERT INTO USOS_CADASTRO VALUES ('GRUPO1', 'A_GRUPO', 'PRODUTOS', 'GRUPO', NULL, 'produto', 'produtos', 1);
INSERT INTO USOS_CADASTRO VALUES ('MEDIDAS', 'UNIDADE', 'PRODUTOS', 'COD_EMBALAGEM', NULL, 'produto', 'produtos', 1);
INSERT INTO USOS_CADASTRO VALUES ('MEDIDAS', 'UNIDADE', 'VINCULO', 'CODMEDIDA', NULL, 'vínculo de fornecedor', 'vínculos de fornecedores', 2);
INSERT INTO USOS_CADASTRO VALUES ('MEDIDAS', 'UNIDADE', 'PEDIDOITEM', 'CODMEDIDA', NULL, 'item de cotação', 'itens de cotações', 3);
INSERT INTO USOS_CADASTRO VALUES ('MEDIDAS', 'UNIDADE', 'ENTRA2', 'UNIDADE', NULL, 'item de entrada', 'itens de entradas', 4);
INSERT INTO USOS_CADASTRO VALUES ('MEDIDAS', 'UNIDADE', 'PC2', 'UNIDADE', NULL, 'item de pedido de compra', 'itens de pedidos de compra', 5);
INSERT INTO USOS_CADASTRO VALUES ('SUBSTANCIAS', 'SUB_CODIX', 'PRODUTOS', 'SUB_CODI', NULL, 'produto', 'produtos', 1);
INSERT INTO USOS_CADASTRO VALUES ('CLASSEABC', 'ABC', 'PRODUTOS', 'CLASSEABC', NULL, 'produto', 'produtos', 1);
INSERT INTO USOS_CADASTRO VALUES ('CLASSEABC', 'ABC', 'PRODSTOK', 'CLASSEABC', NULL, 'produto de estoque', 'produtos de estoques', 2);
INSERT INTO USOS_CADASTRO VALUES ('SISTEMAHUMANO', 'INDICE', 'PRODUTOS_REACOESADVERSAS', 'SISTEMA', NULL, 'reação adversa de produto', 'reações adversas de produtos', 1);

-- supplier groups, payment forms, purchase and return reasons
INSERT INTO USOS_CADASTRO VALUES ('GRUPOFORNEC', 'INDICE', 'CADASTRO', 'GRUPOFORNEC', NULL, 'cliente/fornecedor', 'clientes/fornecedores', 1);
INSERT INTO USOS_CADASTRO VALUES ('FORMAPAGAMENTO', 'CODIGO', 'ENTRA1', 'PAG2', 'TRIM(PAG2) = TRIM(:CHAVE)', 'entrada', 'entradas', 1);
INSERT INTO USOS_CADASTRO VALUES ('MOTIVOCOMPRA', 'INDICE', 'ENTRA1', 'MOTIVOCOMPRA', NULL, 'entrada', 'entradas', 1);
INSERT INTO USOS_CADASTRO VALUES ('MOTIVOCOMPRA', 'INDICE', 'PEDIDO', 'MOTIVOCOMPRA', NULL, 'cotação', 'cotações', 2);
INSERT INTO USOS_CADASTRO VALUES ('MOTIVODEVOLUCAO', 'INDICE', 'DEV1', 'MOTIVO', NULL, 'devolução', 'devoluções', 1);
INSERT INTO USOS_CADASTRO VALUES ('MOTIVODEVOLUCAO', 'INDICE', 'SOLDEV1', 'MOTIVO', NULL, 'solicitação de devolução', 'solicitações de devolução', 2);

-- kits, kept in the main database, named by the stock's documents
INSERT INTO USOS_CADASTRO VALUES ('PACOTE1', 'PACOTE', 'SAIDA3', 'KIT', NULL, 'item de saída do estoque', 'itens de saídas do estoque', 2);
INSERT INTO USOS_CADASTRO VALUES ('PACOTE1', 'PACOTE', 'PV3', 'KIT', NULL, 'item de pedido do estoque', 'itens de pedidos do estoque', 3);
INSERT INTO USOS_CADASTRO VALUES ('PACOTE1', 'PACOTE', 'SOLDEV3', 'KIT', NULL, 'item de solicitação de devolução', 'itens de solicitações de devolução', 4);
INSERT INTO USOS_CADASTRO VALUES ('GRUPO2', 'A_GRUPO', 'PRODUTOS', 'SUBGRUPO', NULL, 'produto', 'produtos', 1);
