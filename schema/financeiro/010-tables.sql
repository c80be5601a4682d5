/*
  Finance database (alias Financeiro): accounts payable and receivable,
  cash and bank movements, the chart of natures (CUSTOS), departments,
  budgets and budget commitments. Owned by the finance system, the stock
  system writes titles (CPR1..CPR3) for the invoices of stock entries and
  copies suppliers into CADASTRO.

  Money is NUMERIC(18,2), commitments keep three decimals as the
  commitment screens show them.
*/

-- Accent-aware UPPER and ordering for Portuguese text (see the main database).
ALTER CHARACTER SET UTF8 SET DEFAULT COLLATION UNICODE;

/* ------------------------------------------------------- registers */

CREATE TABLE BANCOS (
    BANCO       VARCHAR(3) NOT NULL,
    NOME        VARCHAR(60),
    CONSTRAINT PK_BANCOS PRIMARY KEY (BANCO)
);

-- Bank and cash accounts. LIMITEDIAS: how many days back a movement may be
-- dated, A_NOME1 is the account number.
CREATE TABLE CONTAS (
    CONTA       INTEGER NOT NULL,
    A_NOME      VARCHAR(40),
    A_NOME1     VARCHAR(20),
    A_AGENCIA   VARCHAR(20),
    BANCO       VARCHAR(3),
    A_SALDO     NUMERIC(18,2),
    LIMITEDIAS  INTEGER,
    ATIVO       CHAR(1),
    CONSTRAINT PK_CONTAS PRIMARY KEY (CONTA)
);

-- Natures of operation: the chart of cost and revenue items. CONTAS is the
-- classification ("3.1.01"), compared as text, LISTAR "S" marks a heading.
-- TIPOCONTA "Despesa" or "Receita".
CREATE TABLE CUSTOS (
    CUSTOS      INTEGER NOT NULL,
    CONTAS      VARCHAR(15),
    A_NOME      VARCHAR(40),
    CONTABILX   VARCHAR(20),
    LISTAR      CHAR(1),
    ATIVO       CHAR(1),
    TIPOCONTA   VARCHAR(10),
    DEPARA      VARCHAR(20),             -- code of the nature at another installation
    CONSTRAINT PK_CUSTOS PRIMARY KEY (CUSTOS)
);
CREATE INDEX IX_CUSTOS_CONTAS ON CUSTOS (CONTAS);

CREATE TABLE DEPARTAMENTO (
    DEPTO       INTEGER NOT NULL,
    A_NOME      VARCHAR(40),
    ATIVO       CHAR(1),
    DEPARA      VARCHAR(20),
    CONSTRAINT PK_DEPARTAMENTO PRIMARY KEY (DEPTO)
);

-- Clients and suppliers: the same columns as the stock database's
-- CADASTRO, because suppliers are copied field by field between the two.
-- The code is the stock database's: no generator here.
CREATE TABLE CADASTRO (

    FORNECEDOR          INTEGER NOT NULL,
    NOME                VARCHAR(56),
    FANTASIA            VARCHAR(40),
    TIPO                VARCHAR(12),
    TIPOPESSOA          CHAR(1),
    CGC                 VARCHAR(15),
    CPF                 CHAR(11),
    ESTADUAL            VARCHAR(13),
    INSMUNICIPAL        VARCHAR(20),
    ATIVO               CHAR(1),
    ENDERECO            VARCHAR(50),
    NUMERO              VARCHAR(10),
    COMPLEMENTO         VARCHAR(40),
    REFERC              VARCHAR(120),
    BAIRRO              VARCHAR(25),
    CIDADE              VARCHAR(25),
    UF                  CHAR(2),
    CEP                 VARCHAR(8),
    IBGE                VARCHAR(7),
    CODIBGE             VARCHAR(7),
    TELEFONE            VARCHAR(11),
    TELEFONE2           VARCHAR(11),
    TELEFONE3           VARCHAR(11),
    NUM0800             VARCHAR(11),
    EMAIL               VARCHAR(100),
    HTML                VARCHAR(40),
    CONTATOPRINCIPAL    VARCHAR(40),
    GRUPOFORNEC         INTEGER,
    FORMA               VARCHAR(20),
    PRAZO               INTEGER,
    PRAZOENTREGA        INTEGER,
    SENHA               VARCHAR(40),
    OBSERVACAO          BLOB SUB_TYPE TEXT,
    CONTRATO            CHAR(1),
    DIAVENCIMENTO       INTEGER,
    VALOR               NUMERIC(18,2),
    JUROS               NUMERIC(18,4),
    MULTA               NUMERIC(18,4),
    MULTADIA            NUMERIC(18,4),
    DUPLICANF           CHAR(1),
    ULTIMOREAJUSTE      TIMESTAMP,
    VIGENCIA            TIMESTAMP,
    RELATORIO           CHAR(1),
    MODULOTARNISCO      CHAR(1),
    CERTIDAO            CHAR(1),
    CUSTOS              INTEGER,
    CONVENIO            INTEGER,
    DEPTO               INTEGER,
    PEDIDOMIN           NUMERIC(18,2),
    TIPOFRETE           VARCHAR(3),
    LOGO                BLOB SUB_TYPE 0,
    ENDERECO2           VARCHAR(50),
    BAIRRO2             VARCHAR(20),
    CIDADE2             VARCHAR(20),
    CEP2                VARCHAR(8),
    ATIVIDADE           VARCHAR(25),
    BANCO               VARCHAR(50),
    AGENCIA             VARCHAR(10),
    DIGITOAGENCIA       CHAR(1),
    CONTACORRENTE       VARCHAR(10),
    DIGITOCONTA         CHAR(1),
    OPERACAO            VARCHAR(3),
    TIPOCONTA           VARCHAR(15),
    PIX                 VARCHAR(100),
    NATUREZA            VARCHAR(5),
    CODIGOIR            VARCHAR(7),
    CSRF                VARCHAR(7),
    IRRF                CHAR(1),
    COFINS              CHAR(1),
    PIS                 CHAR(1),
    CSLL                CHAR(1),
    ISS                 CHAR(1),
    TAXAIRRF            NUMERIC(18,4),
    TAXAISS             NUMERIC(18,4),
    TAXAINSS            NUMERIC(18,4),
    TAXAADM             NUMERIC(18,4),
    CODIR               SMALLINT,
    TABIR               INTEGER,
    CONTABILX           VARCHAR(10),
    CONTABILX1          VARCHAR(10),
    CONTAADIANTAMENTO   VARCHAR(15),
    CONTABIL_IMPORT     CHAR(1),
    HISTORICOFIN        BLOB SUB_TYPE TEXT,
    INDICEAUMENTO       NUMERIC(12,2),
    CODIGO              INTEGER NOT NULL,
    A_CODIGO1           INTEGER NOT NULL,
    USER1               INTEGER,
    USER2               INTEGER,
    DATAUSER1           TIMESTAMP,
    DATAUSER2           TIMESTAMP,
    IP                  VARCHAR(16),
    IP1                 VARCHAR(16),
    VERSAO              VARCHAR(20),
    VERSAO1             VARCHAR(20),
    CODIGOANTIGO        VARCHAR(5),
    CODCONTABIL         VARCHAR(8),
    CODCONTABIL1        VARCHAR(8),
    NATUREZAOP          VARCHAR(10),
    PORCSIMPRO          NUMERIC(18,4),
    PORCBRASIND         NUMERIC(18,4),
    MARCADO             CHAR(1),
    CLIFOR              INTEGER,
    DATASINC            TIMESTAMP,
    DATAINC1            TIMESTAMP,
    DATAINC2            TIMESTAMP,
    TL                  VARCHAR(8),
    CONSTRAINT PK_CADASTRO PRIMARY KEY (FORNECEDOR)
);
CREATE INDEX IX_CADASTRO_NOME ON CADASTRO (NOME);
CREATE INDEX IX_CADASTRO_CGC ON CADASTRO (CGC);

-- Contacts of a client or supplier.
CREATE TABLE CONTATOS (

    NUMERO              INTEGER NOT NULL,
    CLIFOR              INTEGER NOT NULL,
    NOME                VARCHAR(40) NOT NULL,
    CPF                 CHAR(11),
    ENDERECO            VARCHAR(40),
    BAIRRO              VARCHAR(25),
    CIDADE              VARCHAR(20),
    CEP                 VARCHAR(8),
    NASCIMENTO          TIMESTAMP,
    TELEFONE            VARCHAR(11),
    TELEFONE2           VARCHAR(11),
    CELULAR             VARCHAR(11),
    RAMAL               VARCHAR(4),
    HTML                VARCHAR(40),
    EMAIL               VARCHAR(40),
    FOTO                BLOB SUB_TYPE 0,
    CARTAO              BLOB SUB_TYPE 0,
    OBSERVACAO          BLOB SUB_TYPE TEXT,
    DATASINC            TIMESTAMP,
    USER1               INTEGER,
    USER2               INTEGER,
    DATAUSER1           TIMESTAMP,
    DATAUSER2           TIMESTAMP,
    IP                  VARCHAR(16),
    IP1                 VARCHAR(16),
    VERSAO              VARCHAR(20),
    VERSAO1             VARCHAR(20),
    CONSTRAINT PK_CONTATOS PRIMARY KEY (NUMERO)
);
CREATE INDEX IX_CONTATOS_CLIFOR ON CONTATOS (CLIFOR);

CREATE TABLE CONTATO_PESSOAL (
    INDICE      INTEGER NOT NULL,
    CLIFOR      INTEGER NOT NULL,
    DESCRICAO   VARCHAR(100),
    USER1       INTEGER,
    DATAUSER1   TIMESTAMP,
    IP1         VARCHAR(16),
    VERSAO1     VARCHAR(20) NOT NULL,
    USER2       INTEGER,
    DATAUSER2   TIMESTAMP,
    IP2         VARCHAR(16),
    VERSAO2     VARCHAR(20),
    CONSTRAINT PK_CONTATO_PESSOAL PRIMARY KEY (INDICE)
);
CREATE INDEX IX_CONTATO_PESSOAL_CLIFOR ON CONTATO_PESSOAL (CLIFOR);

-- Recurring charges of a supplier's contract, split by nature and department.
CREATE TABLE MOVCUSTOSCLIFOR (
    SEQUENCIA   INTEGER NOT NULL,
    NUMERO      INTEGER NOT NULL,        -- CADASTRO.FORNECEDOR
    CONTRATO    VARCHAR(30),
    DIA         SMALLINT,
    CUSTOS      INTEGER,
    DEPTO       INTEGER,
    VALOR       NUMERIC(18,2),
    EMAIL       VARCHAR(200),
    TITULOEMAIL VARCHAR(60),
    ISS         NUMERIC(9,2),
    USER1       INTEGER,
    USER2       INTEGER,
    DATA1       TIMESTAMP,
    DATA2       TIMESTAMP,
    IP          VARCHAR(16),
    IP1         VARCHAR(16),
    VERSAO      VARCHAR(20),
    VERSAO1     VARCHAR(20),
    CONSTRAINT PK_MOVCUSTOSCLIFOR PRIMARY KEY (SEQUENCIA)
);
CREATE INDEX IX_MOVCUSTOSCLIFOR_NUMERO ON MOVCUSTOSCLIFOR (NUMERO);

-- The company's economic activities (CNAE, 7 digits) and federal service
-- codes ("nn.nn").
CREATE TABLE CNES_EMPRESA (
    INDICE      INTEGER NOT NULL,
    CODIGO      VARCHAR(7) NOT NULL,
    DESCRICAO   VARCHAR(500) NOT NULL,
    TIPO        CHAR(1),
    USER1       INTEGER,
    USER2       INTEGER,
    DATAUSER1   TIMESTAMP,
    DATAUSER2   TIMESTAMP,
    IP          VARCHAR(16),
    IP1         VARCHAR(16),
    VERSAO      VARCHAR(20),
    VERSAO1     VARCHAR(20),
    CONSTRAINT PK_CNES_EMPRESA PRIMARY KEY (INDICE),
    CONSTRAINT UQ_CNES_EMPRESA_CODIGO UNIQUE (CODIGO)
);

-- Natures of another installation's finance system.
CREATE TABLE EXT_NATUREZA (
    EXT_NATUREZA_ID INTEGER NOT NULL,
    DESCRICAO       VARCHAR(100),
    TIPO            CHAR(1),
    CONSTRAINT PK_EXT_NATUREZA PRIMARY KEY (EXT_NATUREZA_ID)
);

/* ------------------------------------------- payables and receivables */

-- Title. TIPO "P" payable, "R" receivable, CONCLUIDO "S" settled,
-- LANCACONTABIL not null = exported to accounting, LANCAZELVA / NUMEROSTK
-- the stock entry it came from. VALORPARCELA, VALORPARCELA2 and
-- TOTALBAIXADO are kept by the database (instalments, apportionment, paid).
CREATE TABLE CPR1 (
    NUMEROCPR       INTEGER NOT NULL,
    TIPO            CHAR(1),
    CLIFOR          INTEGER,
    TIPODOC         VARCHAR(3),
    DOCUMENTO       VARCHAR(20),
    EMISSAO         DATE,
    COMPETENCIA     DATE,
    VENCIMENTO      DATE,
    HISTORICO       VARCHAR(250),
    REFERENCIA      VARCHAR(30),
    FORMAPAG        VARCHAR(2),
    VALOR           NUMERIC(18,2),
    VALORPARCELA    NUMERIC(18,2),
    VALORPARCELA2   NUMERIC(18,2),
    IRRF            NUMERIC(18,2),
    PIS             NUMERIC(18,2),
    COFINS          NUMERIC(18,2),
    CSL             NUMERIC(18,2),
    INSS            NUMERIC(18,2),
    ISS             NUMERIC(18,2),
    ICMS            NUMERIC(18,2),
    GLOSA           NUMERIC(18,2),
    DESCONTO        NUMERIC(18,2),
    TAXAJUROS       NUMERIC(18,2),
    PISCOFINSCSLL   NUMERIC(18,2),
    TOTALBAIXADO    NUMERIC(18,2),
    CONCLUIDO       CHAR(1),
    LANCACONTABIL   INTEGER,
    LANCAZELVA      INTEGER,
    NUMEROSTK       INTEGER,
    CNES            VARCHAR(7),
    ORIGEMIMPOSTO   SMALLINT,
    VALIDADO        CHAR(1),
    OK              CHAR(1),
    EMPENHO_ID      INTEGER,
    USEREXCLUI      INTEGER,
    USER1           INTEGER,
    USER2           INTEGER,
    DATAUSER1       TIMESTAMP,
    DATAUSER2       TIMESTAMP,
    IP              VARCHAR(16),
    IP1             VARCHAR(16),
    VERSAO          VARCHAR(20),
    VERSAO1         VARCHAR(20),
    CONSTRAINT PK_CPR1 PRIMARY KEY (NUMEROCPR)
);
CREATE INDEX IX_CPR1_CLIFOR ON CPR1 (CLIFOR);
CREATE INDEX IX_CPR1_VENCIMENTO ON CPR1 (VENCIMENTO);
CREATE INDEX IX_CPR1_NUMEROSTK ON CPR1 (NUMEROSTK);
CREATE INDEX IX_CPR1_EMPENHO ON CPR1 (EMPENHO_ID);

-- Instalments. PARCELA is the instalment's value, DATABAIXA empty = open,
-- LANCAMENTO the movement (MOVIMEN.NUMERO) that paid it.
CREATE TABLE CPR2 (
    NUMERO              INTEGER NOT NULL,
    NUMEROCPR           INTEGER NOT NULL,
    DOCUMENTO           VARCHAR(20),
    TIPODOC             VARCHAR(3),
    FORMA               VARCHAR(2),
    PARCELA             NUMERIC(18,2),
    VENCIMENTO          DATE,
    PREVISAO            DATE,
    COMPETENCIA         DATE,
    ACRESCIMOPARCELA    NUMERIC(18,2),
    DESCONTOPARCELA     NUMERIC(18,2),
    IRRF                NUMERIC(18,2),
    PIS                 NUMERIC(18,2),
    COFINS              NUMERIC(18,2),
    CSL                 NUMERIC(18,2),
    GLOSA               NUMERIC(18,2),
    IMPOSTO             NUMERIC(18,2),
    IMPOSTOS            NUMERIC(18,2),
    DATABAIXA           DATE,
    VALORBAIXA          NUMERIC(18,2),
    CONTABAIXA          INTEGER,
    LANCAMENTO          INTEGER,
    NUMEROMOV           INTEGER,
    CONCILIACAO         CHAR(1),
    BORDERO             INTEGER,
    MARCADO             CHAR(1),
    GRUPO               INTEGER,
    CONSTRAINT PK_CPR2 PRIMARY KEY (NUMERO),
    CONSTRAINT FK_CPR2_CPR1 FOREIGN KEY (NUMEROCPR) REFERENCES CPR1 (NUMEROCPR)
        ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX IX_CPR2_VENCIMENTO ON CPR2 (VENCIMENTO);
CREATE INDEX IX_CPR2_LANCAMENTO ON CPR2 (LANCAMENTO);

-- Apportionment of a title (or of one instalment, INDICECPR2) over natures
-- and departments.
CREATE TABLE CPR3 (
    SEQUENCIA   INTEGER NOT NULL,
    NUMEROCPR   INTEGER NOT NULL,
    INDICECPR2  INTEGER,
    CUSTOS      INTEGER,
    DEPTO       INTEGER,
    VALOR       NUMERIC(18,2),
    VENCIMENTO  DATE,
    USER1       INTEGER,
    USER2       INTEGER,
    DATAUSER1   TIMESTAMP,
    DATAUSER2   TIMESTAMP,
    CONSTRAINT PK_CPR3 PRIMARY KEY (SEQUENCIA),
    CONSTRAINT FK_CPR3_CPR1 FOREIGN KEY (NUMEROCPR) REFERENCES CPR1 (NUMEROCPR)
        ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX IX_CPR3_CUSTOS ON CPR3 (CUSTOS, DEPTO);

/* -------------------------------------------------- cash and bank */

-- Movement. TIPO "E" money in, "S" money out, PARCELA is the apportioned
-- total, kept by the database, TRANSFBANCARIA set on transfers between
-- own accounts (not spending).
CREATE TABLE MOVIMEN (
    NUMERO          INTEGER NOT NULL,
    CONTA           INTEGER,
    CODPORTADOR     INTEGER,
    DATA1           DATE,
    DATA2           DATE,
    TIPO            CHAR(1),
    VALOR           NUMERIC(18,2),
    PARCELA         NUMERIC(18,2),
    CHEQUE          VARCHAR(20),
    HISTORICO       VARCHAR(250),
    OBSERVACAO      BLOB SUB_TYPE TEXT,
    CRUZADO         CHAR(1),
    TRANSFBANCARIA  INTEGER,
    LANCACONTABIL   INTEGER,
    CONCLUIDO       CHAR(1),
    USER1           INTEGER,
    DATAUSER1       TIMESTAMP,
    USER2           INTEGER,
    DATAUSER2       TIMESTAMP,
    CONSTRAINT PK_MOVIMEN PRIMARY KEY (NUMERO)
);
CREATE INDEX IX_MOVIMEN_DATA ON MOVIMEN (DATA1);

-- Apportionment of a movement, CPR is the title it paid, if any.
CREATE TABLE MOVCUSTOS (
    SEQUENCIA   INTEGER NOT NULL,
    NUMERO      INTEGER NOT NULL,
    CUSTOS      INTEGER,
    DEPTO       INTEGER,
    VALOR       NUMERIC(18,2),
    CPR         INTEGER,
    OBSERVACAO  VARCHAR(200),
    CONSTRAINT PK_MOVCUSTOS PRIMARY KEY (SEQUENCIA),
    CONSTRAINT FK_MOVCUSTOS_MOVIMEN FOREIGN KEY (NUMERO) REFERENCES MOVIMEN (NUMERO)
        ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX IX_MOVCUSTOS_CUSTOS ON MOVCUSTOS (CUSTOS, DEPTO);

/* ------------------------------------------------------------ budget */

-- Budget of a nature in a year. MES 1..12 holds that month's quota, MES
-- empty or 0 a yearly amount. DEPTO empty or 0: the nature as a whole.
CREATE TABLE ORCAMENTO (
    INDICE      INTEGER NOT NULL,
    ANO         SMALLINT NOT NULL,
    MES         SMALLINT,
    CUSTOS      INTEGER NOT NULL,
    DEPTO       INTEGER,
    ORCAMENTO   NUMERIC(18,2) DEFAULT 0 NOT NULL,
    OBSERVACAO  VARCHAR(200),
    USER1       INTEGER,
    DATA1       TIMESTAMP,
    USER2       INTEGER,
    DATA2       TIMESTAMP,
    CONSTRAINT PK_ORCAMENTO PRIMARY KEY (INDICE),
    CONSTRAINT CK_ORCAMENTO_MES CHECK (MES IS NULL OR MES BETWEEN 0 AND 12)
);
CREATE INDEX IX_ORCAMENTO_ANO ON ORCAMENTO (ANO, CUSTOS, DEPTO);

-- Supplements (positive) and cuts (negative) booked on a budget row.
CREATE TABLE ORCAMENTOLOG (
    INDICE          INTEGER NOT NULL,
    ORCAMENTO_ID    INTEGER NOT NULL,
    DATA1           DATE NOT NULL,
    VALOR           NUMERIC(18,2) NOT NULL,
    HISTORICO       VARCHAR(200),
    USER1           INTEGER,
    CONSTRAINT PK_ORCAMENTOLOG PRIMARY KEY (INDICE),
    CONSTRAINT FK_ORCAMENTOLOG_ORCAMENTO FOREIGN KEY (ORCAMENTO_ID) REFERENCES ORCAMENTO (INDICE)
        ON DELETE CASCADE
);

CREATE TABLE EVENTO (
    ID          INTEGER NOT NULL,
    DESCRICAO   VARCHAR(100),
    CONSTRAINT PK_EVENTO PRIMARY KEY (ID)
);

CREATE TABLE FINALIDADE (
    ID          INTEGER NOT NULL,
    DESCRICAO   VARCHAR(100),
    CONSTRAINT PK_FINALIDADE PRIMARY KEY (ID)
);

-- Budget commitment. STATUS 1..2 open, STATUSEMPENHO "0" Aberto,
-- "1" Para Analise, "2" Em verificação, "3" Devolvido, "4" Conformidade.
CREATE TABLE EMPENHO (
    EMPENHO_ID          INTEGER NOT NULL,
    EMPENHO_NUMERO      VARCHAR(20),
    FORNECEDOR          INTEGER,
    TP_EMPENHO          SMALLINT,
    NUM_PROCESSO        VARCHAR(30),
    NUM_CONTRATO        VARCHAR(30),
    NUM_ATA             VARCHAR(30),
    VIG_ATA_INI         DATE,
    VIG_ATA_FIM         DATE,
    VALOR               NUMERIC(18,3),
    DATA_ENTREGA        DATE,
    OBS                 BLOB SUB_TYPE TEXT NOT NULL,
    ORCAMENTO_ANO       SMALLINT,
    ASS_CONTADOR        INTEGER,
    ASS_TESOUREIRO      INTEGER,
    ASS_PRESIDENTE      INTEGER,
    ASS_DT_CONTADOR     TIMESTAMP,
    ASS_DT_TESOUREIRO   TIMESTAMP,
    ASS_DT_PRESIDENTE   TIMESTAMP,
    CHECADO             CHAR(1),
    PC1_ID              INTEGER,             -- stock purchase order
    DATA                TIMESTAMP,
    VALIDADE            TIMESTAMP,
    STATUS              SMALLINT,
    DEPTO_ID            INTEGER,
    DESCRICAO           VARCHAR(120),
    EVENTO_ID           INTEGER,
    FINALIDADE_ID       INTEGER,
    PUBLICO             VARCHAR(30),
    STATUSEMPENHO       CHAR(1),
    OBSERVACAO          BLOB SUB_TYPE TEXT,
    USER1               INTEGER,
    DATA1               TIMESTAMP,
    IP                  VARCHAR(16),
    VERSAO              VARCHAR(25),
    USER2               INTEGER,
    DATA2               TIMESTAMP,
    IP1                 VARCHAR(16),
    VERSAO1             VARCHAR(25),
    CONSTRAINT PK_EMPENHO PRIMARY KEY (EMPENHO_ID)
);
CREATE INDEX IX_EMPENHO_PC1 ON EMPENHO (PC1_ID);

CREATE TABLE EMPENHO2 (
    EMPENHO2_ID     INTEGER NOT NULL,
    EMPENHO_ID      INTEGER NOT NULL,
    CUSTOS_ID       INTEGER,
    VALOR           NUMERIC(18,3),
    SLD_ANTERIOR    NUMERIC(18,3),
    SLD_ATUAL       NUMERIC(18,3),
    USER1           INTEGER,
    DATA1           TIMESTAMP,
    IP              VARCHAR(16),
    VERSAO          VARCHAR(25),
    USER2           INTEGER,
    DATA2           TIMESTAMP,
    IP1             VARCHAR(16),
    VERSAO1         VARCHAR(25),
    CONSTRAINT PK_EMPENHO2 PRIMARY KEY (EMPENHO2_ID),
    CONSTRAINT FK_EMPENHO2_EMPENHO FOREIGN KEY (EMPENHO_ID) REFERENCES EMPENHO (EMPENHO_ID)
        ON DELETE CASCADE,
    CONSTRAINT CK_EMPENHO2_VALOR CHECK (VALOR IS NULL OR VALOR >= 0)
);
CREATE INDEX IX_EMPENHO2_CUSTOS ON EMPENHO2 (CUSTOS_ID);
