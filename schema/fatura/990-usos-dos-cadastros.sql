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

-- the billing items name their laboratory by its code as a number, in the standard and the generic link
INSERT INTO USOS_CADASTRO VALUES ('LABORA', 'LAB_CODI', 'MATMED', 'LABOBRAS',
    'TRIM(LEADING ''0'' FROM TRIM(LABOBRAS)) = TRIM(LEADING ''0'' FROM TRIM(:CHAVE)) OR TRIM(LEADING ''0'' FROM TRIM(LABOBRASG)) = TRIM(LEADING ''0'' FROM TRIM(:CHAVE))',
    'material/medicamento', 'materiais/medicamentos', 1);
INSERT INTO USOS_CADASTRO VALUES ('PACOTE1', 'PACOTE', 'NOTAMED2', 'A_KITS', NULL, 'item de prescrição médica', 'itens de prescrições médicas', 1);
