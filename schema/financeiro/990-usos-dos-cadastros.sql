/*
 * The columns of this database that name a row of a register kept here or in another database
 * (see the stock database's file of the same name for the columns' meaning).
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

INSERT INTO USOS_CADASTRO VALUES ('CADASTRO', 'FORNECEDOR', 'CPR1', 'CLIFOR', NULL, 'título financeiro', 'títulos financeiros', 20);
INSERT INTO USOS_CADASTRO VALUES ('CADASTRO', 'FORNECEDOR', 'EMPENHO', 'FORNECEDOR', NULL, 'empenho', 'empenhos', 21);
