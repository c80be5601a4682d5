/*
  Accounting database (alias Contabil): chart of accounts, standard entry
  histories, accounting cost centres and the tax authority's referential
  chart. The stock system only looks accounts up.

  PLANOCONTAS.CONTAS is the full account code as digits only ("111010001"),
  compared as text: groups start with "1" assets, "2" liabilities,
  "3" revenue, "4" expenses. CODIGOCONTABIL is the short code.
*/

-- Accent-aware UPPER and ordering for Portuguese text.
ALTER CHARACTER SET UTF8 SET DEFAULT COLLATION UNICODE;

-- TIPO "S" synthetic (heading), "A" analytic (takes entries),
-- TIPOCONTA "D" debit or "C" credit nature.
CREATE TABLE PLANOCONTAS (
    CODIGOCONTABIL  INTEGER NOT NULL,
    CONTAS          VARCHAR(9) NOT NULL,
    NOME            VARCHAR(40),
    TIPO            CHAR(1),
    TIPOCONTA       VARCHAR(2),
    FUNCAO          BLOB SUB_TYPE TEXT,
    FUNCIONAMENTO   BLOB SUB_TYPE TEXT,
    REFERENCIAL     VARCHAR(30),
    DATAINICIAL     DATE,
    DATAFINAL       DATE,
    USER1           INTEGER,
    DATA1           TIMESTAMP,
    USER2           INTEGER,
    DATA2           TIMESTAMP,
    CONSTRAINT PK_PLANOCONTAS PRIMARY KEY (CODIGOCONTABIL),
    CONSTRAINT UQ_PLANOCONTAS_CONTAS UNIQUE (CONTAS)
);
CREATE INDEX IX_PLANOCONTAS_NOME ON PLANOCONTAS (NOME);

-- Standard histories of entries.
CREATE TABLE HISTORICO (
    HISTORICO   INTEGER NOT NULL,
    NOME        BLOB SUB_TYPE TEXT,
    CONSTRAINT PK_HISTORICO PRIMARY KEY (HISTORICO)
);

CREATE TABLE CENTROCUSTO (
    CENTROCUSTO INTEGER NOT NULL,
    NOME        VARCHAR(60),
    ATIVO       CHAR(1),
    CONSTRAINT PK_CENTROCUSTO PRIMARY KEY (CENTROCUSTO)
);

-- Referential chart of the digital bookkeeping (SPED ECD), keyed by its
-- official codes. TIPO "S" synthetic, "A" analytic.
CREATE TABLE PLANOREFERENCIA (
    CODIGO      VARCHAR(30) NOT NULL,
    DESCRICAO   VARCHAR(300),
    TIPO        CHAR(1),
    DATAINICIAL DATE,
    DATAFINAL   DATE,
    CONSTRAINT PK_PLANOREFERENCIA PRIMARY KEY (CODIGO)
);
