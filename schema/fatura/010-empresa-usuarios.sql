/*
  Main database (alias Fatura), shared with the hospital billing system.
  The billing system owns most of these tables: column names and meanings
  must stay as they are, new columns go at the end and stay nullable.

  This file: collation, company record and parameters, users, rights,
  logs and internal mail.
*/

-- Accent-aware UPPER and ordering for Portuguese text: UTF8's default
-- collation leaves "ç", "ã", "é" in lower case, so searches such as
-- UPPER(A_NOME) LIKE UPPER('%joão%') and the parameter key
-- "LeitorBiométrico" would not match. Every column below inherits this one.
ALTER CHARACTER SET UTF8 SET DEFAULT COLLATION UNICODE;

/* ---------------------------------------------------------------- company */

-- One row per company (hospital, branch). CODIGO is the company number the
-- program selects the row by, RAZAOSOCIAL is unique because the company
-- register updates "WHERE RAZAOSOCIAL = :OLD_RAZAOSOCIAL".
CREATE TABLE EMPRESAS (
    CODIGO                  INTEGER NOT NULL,
    RAZAOSOCIAL             VARCHAR(50) NOT NULL,
    CNPJ                    VARCHAR(18),
    APELIDO                 VARCHAR(20),
    CEP                     VARCHAR(8),
    UF                      VARCHAR(2),
    CIDADE                  VARCHAR(20),
    BAIRRO                  VARCHAR(20),
    ENDERECO                VARCHAR(60),
    NUMERO                  VARCHAR(8),
    TELEFONE                VARCHAR(11),
    FAX                     VARCHAR(11),
    IE                      VARCHAR(20),
    NIRE                    VARCHAR(30),
    ORGCOMP                 VARCHAR(30),
    IM                      VARCHAR(20),
    CNES                    VARCHAR(7),
    CIDADEIBGE              VARCHAR(7),
    LOGRADOURO              VARCHAR(3),          -- street type, TISS11.CODIGO
    ANS                     VARCHAR(15),
    ASSINATURA              CHAR(1),
    IMPORTAFAR              CHAR(1),
    HONOINT                 CHAR(1),
    TIPORELHON              CHAR(1),
    INTEGRALAUDO            CHAR(1),
    PACOTEATIVO             CHAR(1),
    VERINTERNADOS           CHAR(1),
    BUSCAIMAGEM             CHAR(1),
    LOGO                    BLOB SUB_TYPE BINARY,
    MARCAMED                CHAR(1),
    MARCAMAT                CHAR(1),
    EMAIL                   VARCHAR(70),
    HTML1                   VARCHAR(50),
    SMTP                    VARCHAR(30),
    USERID                  VARCHAR(50),
    SENHASMTP               VARCHAR(20),
    EMAILAUTORIZA           VARCHAR(50),
    CAMINHODICOM            VARCHAR(60),
    SITEBOLETIM             VARCHAR(100),
    MAXTEMPOREL             INTEGER,
    NOMEDIRETOR             VARCHAR(50),
    CPFDIRETOR              VARCHAR(11),
    RCPDIRETOR              VARCHAR(10),
    A_MEDICO                INTEGER,             -- MEDICOS.A_MEDICOS
    EXPCPSPARTICULAR        CHAR(1),
    EXPCPSGLOSA             CHAR(1),
    TIPOEMPRESA             CHAR(1),             -- "0".."5"
    P_DATAMIN               DATE,
    P_DATAMAX               DATE,
    DATASTOKENTRADA         DATE,
    DATASTOKSAIDA           DATE,
    DATASTOKDEVOLUCAO       DATE,
    TRAVACONTABIL           DATE,
    DATAMINFIN              DATE,
    TIPORELESTOQUE          CHAR(1),
    COD_ENT_REF             VARCHAR(2),
    COD_INSCR               VARCHAR(2),
    NUM_ORD                 INTEGER,
    DT_ARQ                  DATE,
    DT_ARQ_CONV             DATE,
    ISS                     NUMERIC(9,4),
    OPTANTESIMPLESNACIONAL  CHAR(1),
    INCENTIVADORCULTURAL    CHAR(1),
    MENSCART                VARCHAR(65),
    LOCALENTRAGA            BLOB SUB_TYPE TEXT,
    EMITENF                 BLOB SUB_TYPE TEXT,
    MENSAGEM                BLOB SUB_TYPE TEXT,
    OBSERVACAO              BLOB SUB_TYPE TEXT,
    MENSAGEM_MARCA          VARCHAR(300),
    TOKEN                   VARCHAR(500),
    CORRELATORIO            VARCHAR(8),          -- colour as a decimal integer
    CORRELATORIO1           VARCHAR(8),
    CORTITULO               VARCHAR(12),         -- colour name or $00BBGGRR
    CORDBGRIDTIT            VARCHAR(12),
    CORDBGRID               VARCHAR(12),
    CORSELECAO              VARCHAR(12),
    LOGINDINAMICO           CHAR(1),
    -- kept for the billing and finance systems
    ALIQRAT                 NUMERIC(9,4),
    ANO                     SMALLINT,
    AUXINS                  NUMERIC(9,4),
    AUXPRI                  NUMERIC(9,4),
    AUXSEG                  NUMERIC(9,4),
    AUXTER                  NUMERIC(9,4),
    CGA                     VARCHAR(20),
    CNAE                    VARCHAR(10),
    CONTABILCLIENTE         VARCHAR(20),
    CONTABILFORNECEDOR      VARCHAR(20),
    CONTROLE                INTEGER,
    CONTROLE1               INTEGER,
    DATA2                   TIMESTAMP,
    DATASINC                TIMESTAMP,
    DDD                     VARCHAR(3),
    DIARIO                  INTEGER,
    DIASALTA                INTEGER,
    FILMERX                 NUMERIC(18,4),
    FILMEUS                 NUMERIC(18,4),
    FPAS                    VARCHAR(4),
    GPS                     VARCHAR(4),
    GRAVALOG                CHAR(1),
    HTML                    VARCHAR(100),
    HTML_F                  VARCHAR(100),
    HTML_FIN                VARCHAR(100),
    HTML_L                  VARCHAR(100),
    HTML_M                  VARCHAR(100),
    HTML_NET                VARCHAR(100),
    INTERNET                CHAR(1),
    LIMITE                  INTEGER,
    NATJURIDICA             VARCHAR(5),
    NETFILEDIR              VARCHAR(100),
    NNIRE                   VARCHAR(30),
    NUMEROCOPIA             INTEGER,
    PORTASERIAL             VARCHAR(10),
    PREFIXO                 VARCHAR(5),
    QTDEMEDICO              INTEGER,
    RETENCAO                NUMERIC(9,4),
    SENHA                   VARCHAR(20),
    TIPO                    CHAR(1),
    TIPODISCAGEM            CHAR(1),
    TIPOJANELA              CHAR(1),
    USUARIO                 VARCHAR(20),
    VALIDA                  DATE,
    CONSTRAINT PK_EMPRESAS PRIMARY KEY (CODIGO),
    CONSTRAINT UQ_EMPRESAS_RAZAOSOCIAL UNIQUE (RAZAOSOCIAL)
);

-- Company parameters of every system sharing the database (SISTEMA
-- "ESTOQUE", "FATURAMENTO", "CONVENIO<n>", ...). Names are not unique on
-- purpose: the readers take the first row in query order.
CREATE TABLE EMPRESACONFIG (
    INDICE      INTEGER NOT NULL,
    SISTEMA     VARCHAR(20),
    PARAMETRO   VARCHAR(40) NOT NULL,
    GRUPO       VARCHAR(20),
    DESCRICAO   VARCHAR(150),
    VALOR       VARCHAR(100),
    USER1       INTEGER,
    USER2       INTEGER,
    DATAUSER1   TIMESTAMP,
    DATAUSER2   TIMESTAMP,
    IP          VARCHAR(16),
    IP1         VARCHAR(16),
    VERSAO      VARCHAR(20),
    VERSAO1     VARCHAR(20),
    DATA2       TIMESTAMP,
    DATASINC    TIMESTAMP,
    TEXTO       BLOB SUB_TYPE TEXT,
    CONSTRAINT PK_EMPRESACONFIG PRIMARY KEY (INDICE)
);
CREATE INDEX IX_EMPRESACONFIG_PARAM ON EMPRESACONFIG (SISTEMA, PARAMETRO);

CREATE TABLE USUARIOCONFIG (
    INDICE      INTEGER NOT NULL,
    USUARIO     INTEGER,
    SISTEMA     VARCHAR(20),
    PARAMETRO   VARCHAR(40),
    GRUPO       VARCHAR(20),
    DESCRICAO   VARCHAR(150),
    VALOR       VARCHAR(100),
    USER1       INTEGER,
    USER2       INTEGER,
    DATAUSER1   TIMESTAMP,
    DATAUSER2   TIMESTAMP,
    IP          VARCHAR(16),
    IP1         VARCHAR(16),
    VERSAO      VARCHAR(20),
    VERSAO1     VARCHAR(20),
    CONSTRAINT PK_USUARIOCONFIG PRIMARY KEY (INDICE)
);
CREATE INDEX IX_USUARIOCONFIG_USUARIO ON USUARIOCONFIG (USUARIO, SISTEMA);

/* ------------------------------------------------------------------ users */

CREATE TABLE DEPTO (
    DEPTO       SMALLINT NOT NULL,
    NOME        VARCHAR(40),
    ATIVO       CHAR(1),
    CONSTRAINT PK_DEPTO PRIMARY KEY (DEPTO)
);

-- SENHA is plain text: the billing system reads it as such.
-- ATIVO: "S" active, "B" blocked, "N" cancelled.
CREATE TABLE USUARIOS (
    CODIGO          INTEGER NOT NULL,
    A_CPF           VARCHAR(11) NOT NULL,
    A_NOME          VARCHAR(100),
    APELIDO         VARCHAR(30) NOT NULL,
    SENHA           VARCHAR(40),
    SOLICITASENHA   CHAR(1),
    ATIVO           CHAR(1),
    EXPIRA          DATE,
    HORAINICIO      TIME,
    HORAFIM         TIME,
    DATAADMISSAO    DATE,
    NASCIMENTO      DATE,
    SEXO            CHAR(1),
    DEPTO           SMALLINT NOT NULL,
    FUNCAO          VARCHAR(150),
    MATRICULA       INTEGER,
    MEDICO          INTEGER,                 -- MEDICOS.A_MEDICOS
    USUARIOAD       VARCHAR(100),
    CEP             VARCHAR(8),
    UF              VARCHAR(2),
    CIDADE          VARCHAR(20),
    BAIRRO          VARCHAR(20),
    ENDERECO        VARCHAR(50),
    TELEFONE1       VARCHAR(11),
    TELEFONE2       VARCHAR(11),
    CELULAR         VARCHAR(11),
    EMAIL           VARCHAR(50),
    SMTP            VARCHAR(50),
    SMTPUSERID      VARCHAR(50),
    SMTPSENHA       VARCHAR(20),
    PORTAEMAIL      INTEGER,
    EMAILAUTENTIC   CHAR(1),
    EMAILSSL        CHAR(1),
    OBSERVACAO      BLOB SUB_TYPE TEXT,
    FOTO            BLOB SUB_TYPE BINARY,
    MAQUINAS        INTEGER,
    HTML            VARCHAR(50),
    INFORME1        CHAR(1),
    INFORME2        CHAR(1),
    SUPERACESSO     CHAR(1),
    SUPERACESSO1    CHAR(1),
    SUPERACESSO2    CHAR(1),
    FINANCEIROP     CHAR(1),
    FINANCEIROR     CHAR(1),
    LABORATORIO     CHAR(1),
    USER1           INTEGER,
    USERDATA1       TIMESTAMP,
    IP1             VARCHAR(16),
    VERSAO          VARCHAR(20),
    USER2           INTEGER,
    USERDATA2       TIMESTAMP,
    IP2             VARCHAR(16),
    VERSAO2         VARCHAR(20),
    DIGITAL1        VARCHAR(700),
    DIGITAL2        VARCHAR(700),
    BARRAPROG       CHAR(1),
    DIRETOAOSITE    CHAR(1),
    SKIN            VARCHAR(50),
    -- kept for the sibling systems
    CODIGOANTIGO    VARCHAR(3),
    IP              VARCHAR(15),
    IPLOCAL         VARCHAR(15),
    DATAENTRADA     DATE,
    HORAENTRADA     TIME,
    DATASAIDA       DATE,
    HORASAIDA       TIME,
    ASSISTENTE      VARCHAR(70),
    IA              CHAR(1),
    IA1             INTEGER,
    IA2             INTEGER,
    ZELVARO         INTEGER,
    MONITOR         BLOB SUB_TYPE TEXT,
    SKYPE           VARCHAR(30),
    VOZ             CHAR(1),
    CNPJ            VARCHAR(18),
    NUMEROCLIENTE   INTEGER,
    DATA2           TIMESTAMP,
    FAXGERENCIA     CHAR(1),
    DATASINC        TIMESTAMP,
    DSTIPOACESSO    VARCHAR(20),
    CONSTRAINT PK_USUARIOS PRIMARY KEY (CODIGO)
);
CREATE INDEX IX_USUARIOS_NOME ON USUARIOS (A_NOME);
CREATE INDEX IX_USUARIOS_MATRICULA ON USUARIOS (MATRICULA);

-- Fingerprint templates, one row per enrolled sample.
CREATE TABLE USUARIOS_DIGITAL (
    INDICE          INTEGER NOT NULL,
    CODIGO          INTEGER NOT NULL,
    USERID          VARCHAR(10),
    FINGERID        VARCHAR(10),
    SAMPLENUMBER    VARCHAR(10),
    TEXTENCODEFIR   BLOB SUB_TYPE TEXT,
    CONSTRAINT PK_USUARIOS_DIGITAL PRIMARY KEY (INDICE)
);
CREATE INDEX IX_USUARIOS_DIGITAL_CODIGO ON USUARIOS_DIGITAL (CODIGO);

/* ----------------------------------------------------------------- rights */

-- Registered programs (screens, reports, guarded actions).
-- RELATORIO: "F" screen, "T" report, "P" action, "D" fingerprint-confirmed.
CREATE TABLE PROGRAMAC (
    PROGRAMA        VARCHAR(46) NOT NULL,
    RELATORIO       CHAR(1),
    MENUHORIZONTAL  SMALLINT,
    MENUVERTICAL    SMALLINT,
    SUBMENU         SMALLINT,
    ESTATISTICA     DOUBLE PRECISION,
    CONSTRAINT PK_PROGRAMAC PRIMARY KEY (PROGRAMA)
);

-- A row per (user, program) the user may open.
CREATE TABLE ACESSOSC (
    ACESSO      INTEGER NOT NULL,
    OPERADOR    INTEGER,
    PROGRAMA    VARCHAR(46),
    INCLUIR     CHAR(1),
    ALTERAR     CHAR(1),
    EXCLUIR     CHAR(1),
    IMPRIMIR    CHAR(1),
    CACHES      CHAR(1),
    USER1       INTEGER,
    USER2       INTEGER,
    DATA1       TIMESTAMP,
    DATA2       TIMESTAMP,
    CONSTRAINT PK_ACESSOSC PRIMARY KEY (ACESSO)
);
CREATE INDEX IX_ACESSOSC_OPERADOR ON ACESSOSC (OPERADOR, PROGRAMA);

-- User profiles and the rights of each profile.
CREATE TABLE FUNCAO (
    FUNCAO      SMALLINT NOT NULL,
    NOME        VARCHAR(30),
    CONSTRAINT PK_FUNCAO PRIMARY KEY (FUNCAO)
);

CREATE TABLE PERFILAL (
    ACESSO      INTEGER NOT NULL,
    FUNCAO      SMALLINT,
    PROGRAMA    VARCHAR(46),
    INCLUIR     CHAR(1),
    ALTERAR     CHAR(1),
    EXCLUIR     CHAR(1),
    IMPRIMIR    CHAR(1),
    CACHES      CHAR(1),
    CONSTRAINT PK_PERFILAL PRIMARY KEY (ACESSO)
);
CREATE INDEX IX_PERFILAL_FUNCAO ON PERFILAL (FUNCAO);

-- Stocks a user may NOT work in.
CREATE TABLE ACESSOESTOQUE (
    INDICE      INTEGER NOT NULL,
    USUARIO     INTEGER,
    ESTOQUE     SMALLINT,
    CONSTRAINT PK_ACESSOESTOQUE PRIMARY KEY (INDICE)
);
CREATE INDEX IX_ACESSOESTOQUE_USUARIO ON ACESSOESTOQUE (USUARIO, ESTOQUE);

-- Business units a person may work in (PESSOA_TIPO "U" = user).
CREATE TABLE ACESSO_UNIDADE (
    ACESSO_UNIDADE_ID   INTEGER NOT NULL,
    PESSOA              INTEGER,
    PESSOA_TIPO         CHAR(1),
    UNIDADE             INTEGER,
    CONSTRAINT PK_ACESSO_UNIDADE PRIMARY KEY (ACESSO_UNIDADE_ID)
);
CREATE INDEX IX_ACESSO_UNIDADE_PESSOA ON ACESSO_UNIDADE (PESSOA, PESSOA_TIPO);

-- Errors a user committed (key from the generator named ERROSUSER).
CREATE TABLE ERROSUSER (
    SEQUENCIA   INTEGER NOT NULL,
    CODIGO      INTEGER,
    DATA        DATE,
    ACONTECIDO  BLOB SUB_TYPE TEXT,
    CONSTRAINT PK_ERROSUSER PRIMARY KEY (SEQUENCIA)
);
CREATE INDEX IX_ERROSUSER_CODIGO ON ERROSUSER (CODIGO);

/* ------------------------------------------------------------------- logs */

CREATE TABLE SISTEMA (
    NOME        VARCHAR(20) NOT NULL,
    DESCRICAO   VARCHAR(60),
    CONSTRAINT PK_SISTEMA PRIMARY KEY (NOME)
);

-- One row per login of any system sharing the database.
CREATE TABLE LOGUSUARIO (
    INDICE      INTEGER NOT NULL,
    USUARIO     INTEGER,
    SISTEMA     VARCHAR(20),
    ENTRADA     TIMESTAMP,
    SAIDA       TIMESTAMP,
    IP          VARCHAR(16),
    VERSAO      VARCHAR(20),
    CONSTRAINT PK_LOGUSUARIO PRIMARY KEY (INDICE)
);
CREATE INDEX IX_LOGUSUARIO_USUARIO ON LOGUSUARIO (USUARIO, SISTEMA);

-- Field-by-field change log written through INS_logtabelas.
CREATE TABLE LOGTABELAS (
    INDICE          INTEGER NOT NULL,
    SISTEMA         VARCHAR(20),
    NOMETABELA      VARCHAR(31),
    CHAVETABELA     BIGINT,
    CODUSUARIO      INTEGER,
    CONTEUDO        BLOB SUB_TYPE TEXT,
    DATA            TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL,
    IP              VARCHAR(45),
    USUARIOBANCO    VARCHAR(31),
    CONSTRAINT PK_LOGTABELAS PRIMARY KEY (INDICE)
);
CREATE INDEX IX_LOGTABELAS_TABELA ON LOGTABELAS (NOMETABELA, CHAVETABELA);

-- Signed pages of a patient's record.
CREATE TABLE ASSINATURAS (
    ID          INTEGER NOT NULL,
    PRONTUARIO  INTEGER,
    CPF         VARCHAR(11),
    PAGINA      INTEGER,
    RELATORIO   VARCHAR(100),
    DATA        TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
    CONSTRAINT PK_ASSINATURAS PRIMARY KEY (ID)
);
CREATE INDEX IX_ASSINATURAS_PRONTUARIO ON ASSINATURAS (PRONTUARIO, PAGINA);

/* ---------------------------------------------------------- mail, misc */

-- Internal mail: one row per message and recipient. LIDA "S" = read.
CREATE TABLE CARTA (
    INDICE      INTEGER NOT NULL,
    DE          INTEGER NOT NULL,
    PARA        INTEGER NOT NULL,
    ASSUNTO     VARCHAR(100) NOT NULL,
    MENSAGEM    BLOB SUB_TYPE TEXT,
    USER1       INTEGER,
    DATA1       TIMESTAMP,
    IP          VARCHAR(16),
    VERSAO      VARCHAR(20),
    USER2       INTEGER,
    DATA2       TIMESTAMP,
    IP1         VARCHAR(16),
    VERSAO1     VARCHAR(20),
    LIDA        CHAR(1),
    CONSTRAINT PK_CARTA PRIMARY KEY (INDICE)
);
CREATE INDEX IX_CARTA_PARA ON CARTA (PARA);
CREATE INDEX IX_CARTA_DE ON CARTA (DE);

-- Outgoing e-mail queue, sent by a service outside the program.
CREATE TABLE SERVIDOREMAIL (
    INDICE          INTEGER NOT NULL,
    SMTP            VARCHAR(60),
    PORTA           INTEGER,
    EMAILENVIO      VARCHAR(60),
    SENHA           VARCHAR(20),
    NOMEENVIO       VARCHAR(60),
    USUARIO         VARCHAR(25),
    AUTENTICACAO    CHAR(1),
    SSL             CHAR(1),
    ASSUNTO         VARCHAR(100),
    EMAILDESTINO    VARCHAR(60) NOT NULL,
    ANEXO           VARCHAR(200),
    MENSAGEM        BLOB SUB_TYPE TEXT,
    DATA            TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
    ENVIADO         CHAR(1),
    CONSTRAINT PK_SERVIDOREMAIL PRIMARY KEY (INDICE)
);

CREATE TABLE FERIADO (
    DATA        DATE NOT NULL,
    DESCRICAO   VARCHAR(60),
    CONSTRAINT PK_FERIADO PRIMARY KEY (DATA)
);

-- Service desks of the front office.
CREATE TABLE GUICHE (
    GUICHE      INTEGER NOT NULL,
    NOME        VARCHAR(40),
    IP          VARCHAR(16),
    ATIVO       CHAR(1),
    CONSTRAINT PK_GUICHE PRIMARY KEY (GUICHE)
);
