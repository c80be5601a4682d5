/*
  Main database: patients, attendances (CPS), internments, wards and beds,
  bill lines. Owned by the billing system, the stock system reads most of
  it and writes the bill lines of what it issues to patients.

  Time-of-day columns (A_HORA, HORA, HORAFIM, ...) are TIMESTAMPs on the
  base date 1899-12-30, as the billing system stores them: queries compare
  them with literals such as '12/30/1899 14:30:59'.
*/

/* --------------------------------------------------------------- patients */

CREATE TABLE PACIENTE (
    CODIGOPAC       INTEGER NOT NULL,
    A_NOME          VARCHAR(50) NOT NULL,
    APELIDO         VARCHAR(30),
    CODIGO          INTEGER,                 -- user who registered
    A_CODIGO1       INTEGER,                 -- user who last changed
    CADASTRADOEM    TIMESTAMP,
    CONVENIO        INTEGER NOT NULL,
    TELEFONE        VARCHAR(11),
    NASC            DATE,
    SEXO            CHAR(1),
    MAE             VARCHAR(50),
    PAI             VARCHAR(50),
    A_CPF           VARCHAR(11),
    IDENTIDADE      VARCHAR(15),
    VALIDADE        DATE,                    -- health-plan card validity
    MATRICULA       VARCHAR(30),             -- plan card / CNS number
    TRABALHO        VARCHAR(50),
    NATURALIDADE    VARCHAR(30),
    ENDERECO        VARCHAR(60),
    NUMERO          VARCHAR(10),
    COMPLEMENTO     VARCHAR(40),
    BAIRRO          VARCHAR(30),
    CIDADE          VARCHAR(30),
    UF              VARCHAR(2),
    CEP             VARCHAR(8),
    CARTAO          VARCHAR(30),
    SEGURADO        VARCHAR(50),             -- plan holder
    POSTO           VARCHAR(20),
    GAVETA          VARCHAR(10),
    GAVETA1         VARCHAR(10),
    PRONTUARIO      INTEGER,
    OBSERVACAO      BLOB SUB_TYPE TEXT,
    DATASINC        TIMESTAMP,
    CONSTRAINT PK_PACIENTE PRIMARY KEY (CODIGOPAC)
);
CREATE INDEX IX_PACIENTE_NOME ON PACIENTE (A_NOME);

CREATE TABLE PACIENTEALERGIA (
    INDICE      INTEGER NOT NULL,
    CODIGOPAC   INTEGER NOT NULL,
    DESCRICAO   VARCHAR(100),
    PRINCIPIO   VARCHAR(60),
    USER1       INTEGER,
    DATA1       TIMESTAMP,
    CONSTRAINT PK_PACIENTEALERGIA PRIMARY KEY (INDICE)
);
CREATE INDEX IX_PACIENTEALERGIA_PAC ON PACIENTEALERGIA (CODIGOPAC);

/* ------------------------------------------------------ wards, beds, units */

-- TIPO "S" marks an emergency ward.
CREATE TABLE ALAS (
    A_ALA       INTEGER NOT NULL,
    A_NOME      VARCHAR(40),
    ATIVO       CHAR(1),
    TIPO        CHAR(1),
    CCUSTO      INTEGER,
    CONSTRAINT PK_ALAS PRIMARY KEY (A_ALA)
);

-- A_GRUPO is the ward (ALAS.A_ALA), CODIGOINT the attendance occupying
-- the bed, 0 when free. ESTADO: "1" free, "2" cleaning, "3" reform,
-- "4" disabled, "5" reserved. A_TIPO "1" = ICU bed.
CREATE TABLE LEITOS (
    LEITO           INTEGER NOT NULL,
    A_NOME          VARCHAR(20),
    A_GRUPO         INTEGER,
    A_ATIVO         CHAR(1),
    ESTADO          CHAR(1),
    CODIGOINT       INTEGER DEFAULT 0,
    ANDAR           VARCHAR(10),
    CONTAR          CHAR(1),
    A_TIPO          CHAR(1),
    PACOTE          INTEGER,
    CCUSTO          INTEGER,
    UNIDADENEGOCIO  INTEGER,
    CONSTRAINT PK_LEITOS PRIMARY KEY (LEITO)
);
CREATE INDEX IX_LEITOS_GRUPO ON LEITOS (A_GRUPO);

CREATE TABLE TRATAMENTO (
    TRATAMENTO      INTEGER NOT NULL,
    NOME            VARCHAR(60),
    A_CODAMB        VARCHAR(8),
    A_CODAMB1       VARCHAR(10),
    CCUSTO          INTEGER,
    UNIDADENEGOCIO  INTEGER,
    ATIVO           CHAR(1),
    CONSTRAINT PK_TRATAMENTO PRIMARY KEY (TRATAMENTO)
);

CREATE TABLE UNIDADENEGOCIO (
    CODIGO      INTEGER NOT NULL,
    NOME        VARCHAR(60),
    CCUSTO      INTEGER,
    ATIVO       CHAR(1),
    CONSTRAINT PK_UNIDADENEGOCIO PRIMARY KEY (CODIGO)
);

-- Board tabs of the bed-occupancy screen (rows 1, 2 and 9).
CREATE TABLE TIPO (
    TIPO        SMALLINT NOT NULL,
    DESCRICAO   VARCHAR(40),
    CONSTRAINT PK_TIPO PRIMARY KEY (TIPO)
);

/* ------------------------------------------------------------ attendances */

-- Patient account (attendance). CODIGOPLA: 1 outpatient, 2 emergency,
-- 3 and 7 internment, 4 accepted, 5 FAE. CONFERIDO "1" = checked.
CREATE TABLE CPS1 (
    CODIGOCPS           INTEGER NOT NULL,
    CODIGOPAC           INTEGER NOT NULL,
    CONVENIO            INTEGER,
    MEDRESP             INTEGER,             -- responsible physician
    A_TIPO              CHAR(1),
    CODIGOPLA           SMALLINT,
    CONFERIDO           CHAR(1),
    A_DATAFAT           DATE,
    A_HORA              TIMESTAMP,
    DATASAIDA           DATE,
    HORASAIDA           TIMESTAMP,
    MOTIVO              SMALLINT,            -- discharge reason 1..7
    CODIGOANTIGO        VARCHAR(10),
    TIPOATEND           VARCHAR(2),
    TIPOATEND1          VARCHAR(2),
    A_CID               VARCHAR(4),
    PRINCIPAL           VARCHAR(8),          -- main procedure
    MATRICULA           VARCHAR(30),
    A_GUIA              VARCHAR(15),
    A_VALIDADE          DATE,
    A_ULTPAGTO          DATE,
    A_SITUACAO          CHAR(1),
    A_ALA               INTEGER,
    A_LEITO             INTEGER,
    A_DATA              DATE,
    AUTORIZA            VARCHAR(20),
    SOLCREMEB           VARCHAR(15),
    UFCREMEBSOL         VARCHAR(2),
    ESPECIALIDADE       VARCHAR(4),
    TRATAMENTO          INTEGER,
    FATURA              INTEGER,
    TRAVATUDO           CHAR(1),
    ESTADO              VARCHAR(20),
    CODIGO              INTEGER,             -- user who opened it
    ATENDIMENTO         BLOB SUB_TYPE TEXT,
    EXAME               BLOB SUB_TYPE TEXT,
    DIAGNOSTICO         BLOB SUB_TYPE TEXT,
    RESPONSAVEL         VARCHAR(50),
    A_CPF               VARCHAR(11),
    TELEFONE            VARCHAR(11),
    IDENTIDADE          VARCHAR(15),
    ENDERECO            VARCHAR(60),
    BAIRRO              VARCHAR(30),
    CIDADE              VARCHAR(30),
    UF                  VARCHAR(2),
    OBSERVACAO          BLOB SUB_TYPE TEXT,
    OBSCPS              BLOB SUB_TYPE TEXT,
    TIPOACOMODACAO      CHAR(1),
    DAYHOSPITAL         CHAR(1),
    TIPOINTERNAOBSTR    CHAR(1),
    PESO                NUMERIC(9,3),
    TA2                 VARCHAR(10),
    PA                  VARCHAR(10),
    FC                  VARCHAR(10),
    FR                  VARCHAR(10),
    SPO2                VARCHAR(10),
    HGT                 VARCHAR(10),
    GRAVIDADE           CHAR(1),             -- risk colour Z/E/A/L/O
    USER1               INTEGER,
    DATA1               TIMESTAMP,
    USER2               INTEGER,
    DATA2               TIMESTAMP,
    CONSTRAINT PK_CPS1 PRIMARY KEY (CODIGOCPS)
);
CREATE INDEX IX_CPS1_PACIENTE ON CPS1 (CODIGOPAC);
CREATE INDEX IX_CPS1_DATAFAT ON CPS1 (A_DATAFAT);

-- Service lines of an account.
CREATE TABLE CPS2 (
    CODIGOCPS2      INTEGER NOT NULL,
    CODIGOCPS       INTEGER NOT NULL,
    CODIGOSERV      INTEGER,
    CODIGOAMB       VARCHAR(10),
    A_MEDICOS       INTEGER,
    QUANTIDADE      INTEGER,
    VALOR           NUMERIC(18,2),
    GLOSA           NUMERIC(18,2),
    VIA             VARCHAR(2),
    COBRAR          CHAR(1),
    DATA            DATE,
    HORA            TIMESTAMP,
    USER1           INTEGER,
    DATA1           TIMESTAMP,
    IP              VARCHAR(16),
    VERSAO          VARCHAR(20),
    CONSTRAINT PK_CPS2 PRIMARY KEY (CODIGOCPS2)
);
CREATE INDEX IX_CPS2_CPS ON CPS2 (CODIGOCPS);

-- Material and medicine lines of an outpatient or emergency account.
CREATE TABLE CPS3 (
    INDICE          INTEGER NOT NULL,
    CODIGOCPS       INTEGER NOT NULL,
    CODIGOMM        INTEGER,
    DATA            DATE,
    HORA            TIMESTAMP,
    QUANTIDADE      INTEGER,
    UNITARIO        NUMERIC(18,4),
    TOTAL           NUMERIC(18,2),
    GLOSA           NUMERIC(18,2),
    LIQUIDO         COMPUTED BY (COALESCE(TOTAL, 0) - COALESCE(GLOSA, 0)),
    REPRESENTA      VARCHAR(20),
    COBRAR          CHAR(1),
    SAIDA           INTEGER,                 -- stock exit that billed the line
    UNIDADENEGOCIO  INTEGER,
    USER1           INTEGER,
    DATA1           TIMESTAMP,
    IP              VARCHAR(16),
    VERSAO          VARCHAR(20),
    CONSTRAINT PK_CPS3 PRIMARY KEY (INDICE)
);
CREATE INDEX IX_CPS3_CPS ON CPS3 (CODIGOCPS);
CREATE INDEX IX_CPS3_SAIDA ON CPS3 (SAIDA);

-- Procedures of a prescription.
CREATE TABLE CPS6 (
    INDICE          INTEGER NOT NULL,
    PRESCRICAO      INTEGER,
    CODIGOAMB       VARCHAR(10),
    PROCEDIMENTO    VARCHAR(250),
    CONSTRAINT PK_CPS6 PRIMARY KEY (INDICE)
);
CREATE INDEX IX_CPS6_PRESCRICAO ON CPS6 (PRESCRICAO);

-- Compounded products handed to an account.
CREATE TABLE CPSMANIPULADO (
    INDICE      INTEGER NOT NULL,
    CODIGOCPS   INTEGER,
    MANIPULADO  INTEGER,
    DESCRICAO   VARCHAR(50),
    DATA        TIMESTAMP,
    OBS         VARCHAR(300),
    QTDE        INTEGER,
    TEXTO       BLOB SUB_TYPE TEXT,
    DISPENSADO  CHAR(1),
    CONSTRAINT PK_CPSMANIPULADO PRIMARY KEY (INDICE)
);

/* ------------------------------------------------------------ internments */

-- Guides of an internment (CODIGOINT = CPS1.CODIGOCPS). FATURA "5" marks a
-- surgical guide.
CREATE TABLE INTER2 (
    INTER2NO        INTEGER NOT NULL,
    CODIGOINT       INTEGER NOT NULL,
    PARCELA         SMALLINT,
    TIPOGUIA        VARCHAR(2),
    TRATAMENTO      INTEGER,
    CONVENIO        INTEGER,
    CODIGO          INTEGER,
    A_DATA          DATE,
    A_HORA          TIMESTAMP,
    A_DATAFIM       DATE,
    A_HORAFIM       TIMESTAMP,
    A_ENVIO         DATE,
    A_DATADIA       DATE,
    TRAVADIA        CHAR(1),
    A_VIA           VARCHAR(2),
    A_VALOR         NUMERIC(18,2),
    A_VALOR1        NUMERIC(18,2),
    TOTAL           NUMERIC(18,2),
    FATURANO        INTEGER,
    FATURA          VARCHAR(2),
    ALTAMEDICO      TIMESTAMP,
    ALTAANESTESISTA TIMESTAMP,
    ALTAENFERMAGEM  TIMESTAMP,
    ALTAFARMACIA    TIMESTAMP,
    ALTAAUDITOR     TIMESTAMP,
    USER1           INTEGER,
    DATA1           TIMESTAMP,
    IP              VARCHAR(16),
    VERSAO          VARCHAR(20),
    USER2           INTEGER,
    DATA2           TIMESTAMP,
    IP1             VARCHAR(16),
    VERSAO1         VARCHAR(20),
    CONSTRAINT PK_INTER2 PRIMARY KEY (INTER2NO)
);
CREATE INDEX IX_INTER2_CODIGOINT ON INTER2 (CODIGOINT);

-- Service lines of an internment.
CREATE TABLE INTER3 (
    INTER3NO        INTEGER NOT NULL,
    CODIGOINT       INTEGER NOT NULL,
    TRATAMENTO      INTEGER,
    A_DATA          DATE,
    A_HORA          TIMESTAMP,
    CODIGOSERV      INTEGER,
    A_MEDICOS       INTEGER,
    QUANTIDADE      INTEGER,
    VALOR           NUMERIC(18,2),
    COBRAR          CHAR(1),
    USER1           INTEGER,
    DATA1           TIMESTAMP,
    CONSTRAINT PK_INTER3 PRIMARY KEY (INTER3NO)
);
CREATE INDEX IX_INTER3_CODIGOINT ON INTER3 (CODIGOINT);

-- Material and medicine lines of an internment bill. COBRAR "S"/"N"/"B".
CREATE TABLE INTER32 (
    INTER3NO        INTEGER NOT NULL,
    CODIGOINT       INTEGER NOT NULL,
    TRATAMENTO      INTEGER,
    A_DATA          DATE,
    A_HORA          TIMESTAMP,
    CODIGOMM        INTEGER,
    QUANTIDADE      SMALLINT,
    VALOR           NUMERIC(18,4),
    TOTAL           COMPUTED BY (CAST(COALESCE(QUANTIDADE, 0) * COALESCE(VALOR, 0) AS NUMERIC(18,2))),
    CUSTO           NUMERIC(18,4),
    GLOSA           NUMERIC(18,2),
    COBRAR          CHAR(1),
    CODIGO          INTEGER,
    SAIDA           INTEGER,                 -- stock exit that billed the line
    PACOTE          INTEGER,
    UNIDADENEGOCIO  INTEGER,
    USER1           INTEGER,
    DATA1           TIMESTAMP,
    IP              VARCHAR(16),
    VERSAO          VARCHAR(20),
    CONSTRAINT PK_INTER32 PRIMARY KEY (INTER3NO)
);
CREATE INDEX IX_INTER32_CODIGOINT ON INTER32 (CODIGOINT);
CREATE INDEX IX_INTER32_SAIDA ON INTER32 (SAIDA);

-- Bed movements of an internment: one row per stay in a bed.
CREATE TABLE INTER4 (
    INTER4NO        INTEGER NOT NULL,
    CODIGOINT       INTEGER NOT NULL,
    A_ALA           INTEGER,
    LEITO           INTEGER,
    DATA            DATE,
    HORA            TIMESTAMP,
    DATAFIM         DATE,
    HORAFIM         TIMESTAMP,
    FOIPARA         INTEGER,                 -- bed the patient moved to
    A_MEDICOS       INTEGER,
    JUSTIFICATIVA   VARCHAR(40),
    CODIGO          INTEGER,
    A_CODIGO        INTEGER,
    A_CODIGO1       INTEGER,
    DATA1           TIMESTAMP,
    DATA2           TIMESTAMP,
    DATAUSER1       TIMESTAMP,
    DATAUSER2       TIMESTAMP,
    CONSTRAINT PK_INTER4 PRIMARY KEY (INTER4NO)
);
CREATE INDEX IX_INTER4_CODIGOINT ON INTER4 (CODIGOINT);
CREATE INDEX IX_INTER4_LEITO ON INTER4 (LEITO, DATA);

-- Internment requests and reservations, before the patient takes a bed.
CREATE TABLE INTERNAMENTO (
    INDICE          INTEGER NOT NULL,
    CODIGOPAC       INTEGER,
    CODIGOCPS       INTEGER,
    DATA            DATE,
    HORA            TIMESTAMP,
    A_ALA           INTEGER,
    LEITO           INTEGER,
    CONVENIO        INTEGER,
    A_MEDICOS       INTEGER,
    A_CID           VARCHAR(4),
    MOTIVO          VARCHAR(200),
    STATUS          CHAR(1),
    OBSERVACAO      BLOB SUB_TYPE TEXT,
    USER1           INTEGER,
    DATA1           TIMESTAMP,
    USER2           INTEGER,
    DATA2           TIMESTAMP,
    CONSTRAINT PK_INTERNAMENTO PRIMARY KEY (INDICE)
);

-- Latest medical discharges of an attendance.
CREATE TABLE ALTA (
    INDICE      INTEGER NOT NULL,
    CODIGOCPS   INTEGER NOT NULL,
    DATA        TIMESTAMP,
    A_MEDICOS   INTEGER,
    USER1       INTEGER,
    CONSTRAINT PK_ALTA PRIMARY KEY (INDICE)
);
CREATE INDEX IX_ALTA_CPS ON ALTA (CODIGOCPS);

CREATE TABLE ESCALAMEDICA (
    INDICE      INTEGER NOT NULL,
    CODIGOCPS   INTEGER,
    A_MEDICOS   INTEGER,
    DATA        DATE,
    CONSTRAINT PK_ESCALAMEDICA PRIMARY KEY (INDICE)
);
CREATE INDEX IX_ESCALAMEDICA_CPS ON ESCALAMEDICA (CODIGOCPS);

-- Billing closings, FINANCEIRO is the finance title (CPR1) created for it.
CREATE TABLE FECHAMENTO (
    INDICE      INTEGER NOT NULL,
    CONVENIO    INTEGER,
    FATURANO    INTEGER,
    DATA        DATE,
    VALOR       NUMERIC(18,2),
    FINANCEIRO  INTEGER,
    USER1       INTEGER,
    DATA1       TIMESTAMP,
    CONSTRAINT PK_FECHAMENTO PRIMARY KEY (INDICE)
);
CREATE INDEX IX_FECHAMENTO_FINANCEIRO ON FECHAMENTO (FINANCEIRO);

-- Appointments with plan and service.
CREATE TABLE MARCACAO (
    INDICE      INTEGER NOT NULL,
    DATA        DATE,
    HORA        TIMESTAMP,
    CODIGOPAC   INTEGER,
    NOME        VARCHAR(50),
    TELEFONE    VARCHAR(11),
    CONVENIO    INTEGER,
    CODIGOSERV  INTEGER,
    A_MEDICOS   INTEGER,
    CODIGOCPS   INTEGER,
    STATUS      CHAR(1),
    OBSERVACAO  VARCHAR(200),
    USER1       INTEGER,
    DATA1       TIMESTAMP,
    USER2       INTEGER,
    DATA2       TIMESTAMP,
    CONSTRAINT PK_MARCACAO PRIMARY KEY (INDICE)
);
CREATE INDEX IX_MARCACAO_DATA ON MARCACAO (DATA, A_MEDICOS);

/* ------------------------------------------------- nursing and antibiotics */

-- TIPO "1".."4" notes, "2" evolution, "7" evaluation.
CREATE TABLE EVOLUCAOENF (
    EVOLUCAO        INTEGER NOT NULL,
    CODIGOCPS       INTEGER NOT NULL,
    DATAHORA        TIMESTAMP,
    CONTEUDO        BLOB SUB_TYPE TEXT,
    IMPRESSO        CHAR(1),
    TIPO            CHAR(1),
    TEMPERATURA     VARCHAR(10),
    FR              VARCHAR(10),
    FC              VARCHAR(10),
    PAS             VARCHAR(10),
    PAD             VARCHAR(10),
    SO2             VARCHAR(10),
    DIURESE         VARCHAR(10),
    SONOLENCIA      CHAR(1),
    CONFUSAOMENTAL  CHAR(1),
    AGITACAO        CHAR(1),
    COMA            CHAR(1),
    DISPNEIA        CHAR(1),
    NECESSITAO2     CHAR(1),
    USER1           INTEGER,
    DATAUSER1       TIMESTAMP,
    USER2           INTEGER,
    DATAUSER2       TIMESTAMP,
    IP              VARCHAR(16),
    IP1             VARCHAR(16),
    VERSAO          VARCHAR(20),
    VERSAO1         VARCHAR(20),
    CONSTRAINT PK_EVOLUCAOENF PRIMARY KEY (EVOLUCAO)
);
CREATE INDEX IX_EVOLUCAOENF_CPS ON EVOLUCAOENF (CODIGOCPS);

CREATE TABLE REL_USO_ANTIBIOTICO (
    INDICE              INTEGER NOT NULL,
    CPS                 INTEGER,
    PRESCRICAO          INTEGER,
    DATA                DATE,
    NOMEPAC             VARCHAR(100),
    DIAGNOSTICO         VARCHAR(200),
    ANTIMICROBIANO1     VARCHAR(60),
    ANTIMICROBIANO2     VARCHAR(60),
    ANTIMICROBIANO3     VARCHAR(60),
    ANTIMICROBIANO4     VARCHAR(60),
    ANTIMICROBIANO5     VARCHAR(60),
    DOSEDIARIA1         VARCHAR(10),
    DOSEDIARIA2         VARCHAR(10),
    DOSEDIARIA3         VARCHAR(10),
    DOSEDIARIA4         VARCHAR(10),
    DOSEDIARIA5         VARCHAR(10),
    VIA1                VARCHAR(20),
    VIA2                VARCHAR(20),
    VIA3                VARCHAR(20),
    VIA4                VARCHAR(20),
    VIA5                VARCHAR(20),
    TEMPO1              VARCHAR(20),
    TEMPO2              VARCHAR(20),
    TEMPO3              VARCHAR(20),
    TEMPO4              VARCHAR(20),
    TEMPO5              VARCHAR(20),
    INICIO1             DATE,
    INICIO2             DATE,
    INICIO3             DATE,
    INICIO4             DATE,
    INICIO5             DATE,
    FINAL1              DATE,
    FINAL2              DATE,
    FINAL3              DATE,
    FINAL4              DATE,
    FINAL5              DATE,
    JUSTIFICATIVA       BLOB SUB_TYPE TEXT,
    PLANOTERAPEUTICO    BLOB SUB_TYPE TEXT,
    USER1               INTEGER,
    DATAUSER1           TIMESTAMP,
    DATAUSER2           TIMESTAMP,
    IP                  VARCHAR(16),
    IP1                 VARCHAR(16),
    VERSAO              VARCHAR(20),
    VERSAO1             VARCHAR(20),
    CONSTRAINT PK_REL_USO_ANTIBIOTICO PRIMARY KEY (INDICE)
);
