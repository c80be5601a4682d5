/*
  Assets database (alias Patrim): equipment register, sectors and the
  maintenance requests shared with the maintenance service's system.

  This database is used in SQL dialect 1 (an old database carried over by
  the maintenance system): everything here is valid in dialect 1 - no
  BIGINT, no DATE-only or TIME columns (dates and times are TIMESTAMPs,
  times of day on 1899-12-30), no double-quoted identifiers, and NUMERIC
  wider than 9 digits is stored as DOUBLE PRECISION by the engine.
*/

-- Accent-aware UPPER and ordering for Portuguese text.
ALTER CHARACTER SET UTF8 SET DEFAULT COLLATION UNICODE;

CREATE TABLE SETOR (
    SETOR           INTEGER NOT NULL,
    DESCRICAO       VARCHAR(60),
    RESPONSAVEL     VARCHAR(60),
    RAMAL           VARCHAR(10),
    CCUSTO          INTEGER,
    EMAIL           VARCHAR(60),
    ATIVO           CHAR(1),
    CONSTRAINT PK_SETOR PRIMARY KEY (SETOR)
);

-- Equipment. PLACA is the asset tag (tombo).
CREATE TABLE PATRIMONIO (
    PRODUTO         INTEGER NOT NULL,
    NOME            VARCHAR(182),
    SETOR           INTEGER,
    MARCA           VARCHAR(40),
    MODELO          VARCHAR(40),
    PLACA           VARCHAR(20),
    NUMEROSERIE     VARCHAR(40),
    FORNECEDOR      INTEGER,
    NOTAFISCAL      VARCHAR(20),
    DATAAQUISICAO   TIMESTAMP,
    VALOR           NUMERIC(15,2),
    GARANTIA        TIMESTAMP,
    SITUACAO        CHAR(1),
    ATIVO           CHAR(1),
    OBSERVACAO      BLOB SUB_TYPE TEXT,
    USER1           INTEGER,
    DATA1           TIMESTAMP,
    USER2           INTEGER,
    DATA2           TIMESTAMP,
    CONSTRAINT PK_PATRIMONIO PRIMARY KEY (PRODUTO)
);
CREATE INDEX IX_PATRIMONIO_SETOR ON PATRIMONIO (SETOR);
CREATE INDEX IX_PATRIMONIO_NOME ON PATRIMONIO (NOME);

/*
  Maintenance request. PRIORIDADE 0 low .. 3 urgent, STATUS 0 open,
  1 started, 2 analysis, 3 late, 4 suspended, 99 cancelled, 100 done,
  AVALIACAO 0 not rated .. 5 excellent.
*/
CREATE TABLE AGENDA (
    INDICE          INTEGER NOT NULL,
    DATA            TIMESTAMP,
    HORA            TIMESTAMP,
    DESCRICAO       VARCHAR(700),
    TIPO            VARCHAR(30),
    DATAFIM         TIMESTAMP,
    HORAFIM         TIMESTAMP,
    DATAPREV        TIMESTAMP,
    HORAPREV        TIMESTAMP,
    SETOR           INTEGER,
    RESPONSAVEL     INTEGER,
    PRIORIDADE      SMALLINT,
    STATUS          SMALLINT DEFAULT 0,
    AVALIACAO       CHAR(1),
    CONCLUSAO       BLOB SUB_TYPE TEXT,
    EMAIL           VARCHAR(60),
    RI              VARCHAR(20),
    CLASSEF         VARCHAR(20),
    USER1           INTEGER,
    DATA1           TIMESTAMP,
    USER2           INTEGER,
    DATA2           TIMESTAMP,
    CONSTRAINT PK_AGENDA PRIMARY KEY (INDICE)
);
CREATE INDEX IX_AGENDA_USER1 ON AGENDA (USER1, DATA);

-- Equipment lines of a request.
CREATE TABLE AGENDAPATRIM (
    INDICE          INTEGER NOT NULL,
    AGENDA          INTEGER NOT NULL,
    PATRIM          INTEGER,
    DATA            TIMESTAMP,
    HORA            TIMESTAMP,
    DATAFIM         TIMESTAMP,
    HORAFIM         TIMESTAMP,
    DESCRICAO       BLOB SUB_TYPE TEXT,
    STATUS          VARCHAR(30),
    TIPO            VARCHAR(30),
    VALOR           NUMERIC(15,2),
    USER1           INTEGER,
    DATA1           TIMESTAMP,
    USER2           INTEGER,
    DATA2           TIMESTAMP,
    CONSTRAINT PK_AGENDAPATRIM PRIMARY KEY (INDICE),
    CONSTRAINT FK_AGENDAPATRIM_AGENDA FOREIGN KEY (AGENDA) REFERENCES AGENDA (INDICE)
        ON DELETE CASCADE
);
CREATE INDEX IX_AGENDAPATRIM_PATRIM ON AGENDAPATRIM (PATRIM);
