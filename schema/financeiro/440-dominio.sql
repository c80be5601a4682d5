/* Coded values of the finance tables (commitment kinds, commitment statuses, ...): one row per
   table, column and code, with its name and whether it is still offered. */
CREATE TABLE DOMINIO (
    TABELA      VARCHAR(31) NOT NULL,
    CAMPO       VARCHAR(31) NOT NULL,
    CODIGO      VARCHAR(10) NOT NULL,
    NOME        VARCHAR(60),
    ATIVO       CHAR(1) DEFAULT 'S',
    CONSTRAINT PK_DOMINIO PRIMARY KEY (TABELA, CAMPO, CODIGO)
);
