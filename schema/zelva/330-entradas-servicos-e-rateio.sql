/*
  Stock database: what the entry document still needed. The service lines of an entry
  (ENTRA_SERVICOS), counted into the header's total; the cost apportionment (ENTRA4) goes
  with its header like the lines and instalments do; and the index that the entry screen's
  moves between the entries of one stock read.
*/

CREATE TABLE ENTRA_SERVICOS (
    SEQUENCIA           INTEGER NOT NULL,
    ENTRADA             INTEGER NOT NULL,
    ATIVIDADEFEDERAL    VARCHAR(4),
    DESCRICAO           VARCHAR(200),
    QUANTIDADE          NUMERIC(18,4) DEFAULT 1,
    UNITARIO            NUMERIC(18,4) DEFAULT 0,
    DESCONTO            NUMERIC(18,4) DEFAULT 0,
    LIQUIDO             COMPUTED BY (CAST(COALESCE(QUANTIDADE, 0) * COALESCE(UNITARIO, 0)
                                          - COALESCE(DESCONTO, 0) AS NUMERIC(18,4))),
    USER1               INTEGER,
    USER2               INTEGER,
    DATAUSER1           TIMESTAMP,
    DATAUSER2           TIMESTAMP,
    IP                  VARCHAR(16),
    IP1                 VARCHAR(16),
    VERSAO              VARCHAR(20),
    VERSAO1             VARCHAR(20),
    CONSTRAINT PK_ENTRA_SERVICOS PRIMARY KEY (SEQUENCIA)
);

CREATE SEQUENCE GEN_ENTRA_SERVICOS;

ALTER TABLE ENTRA_SERVICOS ADD CONSTRAINT FK_ENTRA_SERVICOS_ENTRA1
    FOREIGN KEY (ENTRADA) REFERENCES ENTRA1 (NUMERO) ON DELETE CASCADE;
ALTER TABLE ENTRA4 ADD CONSTRAINT FK_ENTRA4_ENTRA1
    FOREIGN KEY (NUMEROCPR) REFERENCES ENTRA1 (NUMERO) ON DELETE CASCADE;

CREATE INDEX IX_ENTRA1_STOK_NUMERO ON ENTRA1 (STOK, NUMERO);

SET TERM ^ ;

/* A key given by the client (taken from the generator beforehand) is kept. */
CREATE TRIGGER ENTRA_SERVICOS_BI FOR ENTRA_SERVICOS ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
    IF (NEW.SEQUENCIA IS NULL OR NEW.SEQUENCIA = 0) THEN
        NEW.SEQUENCIA = GEN_ID(GEN_ENTRA_SERVICOS, 1);
END^

SET TERM ; ^
