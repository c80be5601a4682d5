/*
 * Zelva: the stock database of the hospital (stockroom, pharmacy and satellite pharmacies).
 *
 * Conventions kept by every table:
 *  - keys come from generators through before-insert triggers (020/030), never from the client;
 *  - flags are CHAR(1) holding 'S' or 'N';
 *  - every date column is a TIMESTAMP: the screens compare them with literals that may carry a
 *    time ("12/31/2024 23:59"), which a DATE column refuses; times of day (HORA) are timestamps
 *    on 30/12/1899, as the screens write them;
 *  - quantities NUMERIC(18,4), unit prices NUMERIC(18,4), document money NUMERIC(18,2);
 *  - audit columns: USER1/USER2 the user codes, DATA1/DATA2 or DATAUSER1/DATAUSER2 the moments,
 *    IP/IP1 the workstation address, VERSAO/VERSAO1 the program version.
 * Stock numbers on movement lines (MOVSTOK) and document headers (STOK) are short texts, as
 * the screens write them; the line triggers store them normalised ('01' -> '1').
 */

/* ---------------------------------------------------------------- registers */

CREATE TABLE CLASSES (
    CLASSE              INTEGER NOT NULL,
    NOME                VARCHAR(40),
    AGRUPAMENTO         CHAR(9),
    MOVIMENTO           CHAR(1),
    INDICE              INTEGER,
    ATIVO               CHAR(1) DEFAULT 'S',
    OBRIGATORIOBARRAS   CHAR(1),
    BIONEXO_COD         VARCHAR(10),
    NATUREZA            VARCHAR(10),
    DEBITO              INTEGER,
    CREDITO             INTEGER,
    CODCONTABIL         VARCHAR(22),
    CODCONTABIL2        VARCHAR(22),
    CODREDUZIDO         VARCHAR(6),
    CODREDUZIDODESP     VARCHAR(6),
    DATASINC            TIMESTAMP,
    USER1               INTEGER,
    DATAUSER1           TIMESTAMP,
    IP                  VARCHAR(16),
    VERSAO              VARCHAR(20),
    USER2               INTEGER,
    DATAUSER2           TIMESTAMP,
    IP1                 VARCHAR(16),
    VERSAO1             VARCHAR(20),
    CONSTRAINT PK_CLASSES PRIMARY KEY (CLASSE)
);

CREATE TABLE MEDIDAS (
    UNIDADE             INTEGER NOT NULL,
    NOME                VARCHAR(40),
    FATOR               INTEGER,
    BIONEXO_COD         VARCHAR(3),
    DATASINC            TIMESTAMP,
    CONSTRAINT PK_MEDIDAS PRIMARY KEY (UNIDADE)
);

CREATE TABLE SUBSTANCIAS (
    SUB_CODIX           INTEGER NOT NULL,
    SUB_DESC            VARCHAR(60),
    CONSTRAINT PK_SUBSTANCIAS PRIMARY KEY (SUB_CODIX)
);

CREATE TABLE GRUPO1 (
    A_GRUPO             INTEGER NOT NULL,
    A_NOME              VARCHAR(40),
    TIPO                SMALLINT,
    NATOPERACAO         VARCHAR(20),
    CREDITO             VARCHAR(20),
    DEBITO              VARCHAR(20),
    EXPORTAR            CHAR(1),
    BIONEXO             VARCHAR(4),
    USER1               INTEGER,
    DATASINC1           TIMESTAMP,
    USER2               INTEGER,
    DATASINC2           TIMESTAMP,
    DATASINC            TIMESTAMP,
    CONSTRAINT PK_GRUPO1 PRIMARY KEY (A_GRUPO)
);

/* A_GRUPO is the row's own key; A_VINCULO the group it belongs to; CODIGOANT the sub-group
   code that PRODUTOS.SUBGRUPO holds. */
CREATE TABLE GRUPO2 (
    A_GRUPO             INTEGER NOT NULL,
    A_VINCULO           INTEGER,
    CODIGOANT           INTEGER,
    A_NOME              VARCHAR(40),
    CREDITO             VARCHAR(20),
    DEBITO              VARCHAR(20),
    CONSTRAINT PK_GRUPO2 PRIMARY KEY (A_GRUPO)
);

CREATE TABLE CCUSTO (
    CCUSTO              INTEGER NOT NULL,
    A_NOME              VARCHAR(42),
    CODKANDRO           VARCHAR(7),
    CONTABIL            VARCHAR(8),
    MOVIMENTAESTOQUE    CHAR(1),
    ATIVO               CHAR(1),
    ACRITERIO           CHAR(1),
    SENECESSARIO        CHAR(1),
    CLIFOR              INTEGER,
    ESTOQUE             SMALLINT,
    MARGEM              NUMERIC(18,4),
    SALDOGRAFICO        CHAR(1),
    DATASINC            TIMESTAMP,
    CONSTRAINT PK_CCUSTO PRIMARY KEY (CCUSTO)
);

CREATE TABLE ESTOQUE (
    ESTOQUE             SMALLINT NOT NULL,
    A_NOME              VARCHAR(60),
    CNPJ                VARCHAR(14),
    COR                 VARCHAR(10),
    SALDONEGATIVO       CHAR(1) DEFAULT 'N',
    DATASALDONEGATIVO   TIMESTAMP,
    CASADECIMAL         CHAR(1),
    RASTROMANUAL        CHAR(1),
    RASTREABILIDADE     CHAR(1),
    PACIENTE            CHAR(1),
    CCUSTO              INTEGER,
    FORNECEDOR          INTEGER,
    BARRAS              CHAR(1),
    COMPRA              CHAR(1),
    ATIVO               CHAR(1) DEFAULT 'S',
    SAIDADIRETA         CHAR(1),
    TIPOSAIDA           CHAR(1),
    ALERTADIFERENCA     CHAR(1),
    TRAVACODBARRA       CHAR(1),
    OPME                CHAR(1),
    CENTROCUSTOFIN      INTEGER,
    EXTERNO             CHAR(1),
    ANS                 CHAR(15),
    USER1               INTEGER,
    DATAUSER1           TIMESTAMP,
    USER2               INTEGER,
    DATAUSER2           TIMESTAMP,
    CONSTRAINT PK_ESTOQUE PRIMARY KEY (ESTOQUE)
);

CREATE TABLE LOCALIZAPROD (
    SEQUENCIA           INTEGER NOT NULL,
    STOK                SMALLINT,
    DESCRICAO           VARCHAR(50),
    RESUMO              VARCHAR(10),
    CONSTRAINT PK_LOCALIZAPROD PRIMARY KEY (SEQUENCIA)
);

/* drug dictionary with leaflets */
CREATE TABLE DEF (
    CODIGO              INTEGER NOT NULL,
    DESCRICAO           VARCHAR(200),
    FABRICANTE          VARCHAR(50),
    BULA                BLOB SUB_TYPE TEXT,
    CONSTRAINT PK_DEF PRIMARY KEY (CODIGO)
);

CREATE TABLE GRUPOFORNEC (
    INDICE              INTEGER NOT NULL,
    DESCRICAO           VARCHAR(40),
    USER1               INTEGER,
    DATA1               TIMESTAMP,
    IP                  VARCHAR(16),
    VERSAO              VARCHAR(20),
    USER2               INTEGER,
    DATA2               TIMESTAMP,
    IP1                 VARCHAR(16),
    VERSAO1             VARCHAR(20),
    CONSTRAINT PK_GRUPOFORNEC PRIMARY KEY (INDICE)
);

CREATE TABLE MOTIVOCOMPRA (
    INDICE              INTEGER NOT NULL,
    NOME                VARCHAR(40),
    RESSUPRIMENTO       CHAR(1),
    CONSTRAINT PK_MOTIVOCOMPRA PRIMARY KEY (INDICE)
);

/* keys from GEN_MOTIVOCOMPRA, shared with MOTIVOCOMPRA */
CREATE TABLE MOTIVODEVOLUCAO (
    INDICE              INTEGER NOT NULL,
    NOME                VARCHAR(40),
    CONSTRAINT PK_MOTIVODEVOLUCAO PRIMARY KEY (INDICE)
);

CREATE TABLE LAVANDERIA (
    INDICE              INTEGER NOT NULL,
    LAVANDERIA          VARCHAR(60),
    VALOR               NUMERIC(18,4),
    CONSTRAINT PK_LAVANDERIA PRIMARY KEY (INDICE)
);

/* clients and suppliers */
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

/* ---------------------------------------------------------------- products */

/* SALDO, SALDO1..SALDO3 and ABC are computed columns added in 020, once PRODSTOK exists. */
CREATE TABLE PRODUTOS (
    NUMERO              INTEGER NOT NULL,
    CODPUBLICO          VARCHAR(14),
    A_NOME              VARCHAR(200),
    NOMECOMPLETO        BLOB SUB_TYPE TEXT,
    MARCA               VARCHAR(20),
    FABRICANTE          VARCHAR(30),
    TIPO                INTEGER,
    GRUPO               INTEGER,
    SUBGRUPO            INTEGER,
    SUB_CODI            INTEGER,
    COD_EMBALAGEM       INTEGER,
    FATOR_DE_ENTRADA    INTEGER,
    CONVERSORUNIDADE    DOUBLE PRECISION,
    RESUPRIMENTO        INTEGER,
    CALCULADO           CHAR(1),
    CALCULADO1          CHAR(1),
    CALCULADO2          CHAR(1),
    CALCULADO3          CHAR(1),
    QTDELIBERADA        NUMERIC(18,4),
    CODIGOBARRA         CHAR(1),
    OBRIGATORIOBARRAS   CHAR(1),
    CODIGOBARRA1        VARCHAR(20),
    CODIGOBARRA2        VARCHAR(20),
    CODIGOBARRA3        VARCHAR(20),
    CODIGOBARRA4        VARCHAR(20),
    CODIGOBARRA5        VARCHAR(20),
    CODIGOBARRA6        VARCHAR(20),
    CODIGOBARRA7        VARCHAR(20),
    CODIGOBARRA8        VARCHAR(20),
    CODIGOBARRA9        VARCHAR(20),
    CODIGOBARRA10       VARCHAR(20),
    MARCA1              VARCHAR(20),
    MARCA2              VARCHAR(20),
    MARCA3              VARCHAR(20),
    MARCA4              VARCHAR(20),
    MARCA5              VARCHAR(20),
    MARCA6              VARCHAR(20),
    MARCA7              VARCHAR(20),
    MARCA8              VARCHAR(20),
    MARCA9              VARCHAR(20),
    MARCA10             VARCHAR(20),
    EAN                 VARCHAR(13),
    NCM                 VARCHAR(8),
    PRECOULTCOMPRA      NUMERIC(18,4),
    DATAULTCOMPRA       TIMESTAMP,
    QUANTULTCOMPRA      INTEGER,
    ULTCOMPRA           NUMERIC(18,4),
    PRECOVENDA          NUMERIC(18,4),
    CONTAS              VARCHAR(8),
    CLASSEABC           CHAR(1),
    CLASSEABCTIT        VARCHAR(20),
    ESTANTE             SMALLINT,
    PRATELEIRA          VARCHAR(2),
    AREA                SMALLINT,
    ALA                 CHAR(1),
    TIPORUASALA         CHAR(1),
    RUA_SALA            VARCHAR(2),
    TIPOSUBLOC          CHAR(1),
    HOMEPAGE            VARCHAR(100),
    FOTO                BLOB SUB_TYPE 0,
    OBSERVACAO          BLOB SUB_TYPE TEXT,
    MENSAGEMSAIDA       BLOB SUB_TYPE TEXT,
    POSOLOGIA           VARCHAR(60),
    VADM                CHAR(1),
    TEMPO               INTEGER,
    TIPOMC              VARCHAR(2),
    MAV                 CHAR(1),
    ORTESEPROTESE       CHAR(1),
    FATORDILUICAO       DOUBLE PRECISION,
    ANVISA              VARCHAR(30),
    CLASSEANVISA        VARCHAR(2),
    CRITICO             VARCHAR(10),
    KIT                 INTEGER,
    CODIGOMM            INTEGER,
    CONTROLADO          CHAR(1),
    PADRAO              CHAR(1),
    ATIVO               CHAR(1) DEFAULT 'S' NOT NULL,
    PODEPACIENTE        CHAR(1),
    EMERGENCIA          CHAR(1),
    CCIH                CHAR(1),
    GENERICO            CHAR(1),
    ANTIBIOTICO         CHAR(1),
    CONSIGNADO          CHAR(1),
    FRACIONADO          CHAR(1),
    MULTIDOSE           CHAR(1),
    USORESERVADO        CHAR(1),
    USORESERVADO1       CHAR(1),
    IMOBILIZADO         CHAR(1),
    ALTAVIGILANCIA      CHAR(1),
    ANTINEOPLASICOS     CHAR(1),
    PODESOLICITAR       CHAR(1),
    ALTOCUSTO           CHAR(1),
    MARCAPED            CHAR(1),
    TP_PRODUTO_HORUS    VARCHAR(10),
    /* legacy per-product totals of the stocks 1 to 4 (suffix 1..3 = stocks 2..4); the
       balances themselves live in PRODSTOK */
    SALDOANTERIOR       INTEGER DEFAULT 0,
    SALDOANTERIOR1      INTEGER DEFAULT 0,
    SALDOANTERIOR2      INTEGER DEFAULT 0,
    SALDOANTERIOR3      INTEGER DEFAULT 0,
    ENTRADA             NUMERIC(18,4) DEFAULT 0,
    ENTRADA1            NUMERIC(18,4) DEFAULT 0,
    ENTRADA2            NUMERIC(18,4) DEFAULT 0,
    ENTRADA3            NUMERIC(18,4) DEFAULT 0,
    SAIDA               NUMERIC(18,4) DEFAULT 0,
    SAIDA1              NUMERIC(18,4) DEFAULT 0,
    SAIDA2              NUMERIC(18,4) DEFAULT 0,
    SAIDA3              NUMERIC(18,4) DEFAULT 0,
    DEVOLUCAO           NUMERIC(18,4) DEFAULT 0,
    DEVOLUCAO1          NUMERIC(18,4) DEFAULT 0,
    DEVOLUCAO2          NUMERIC(18,4) DEFAULT 0,
    DEVOLUCAO3          NUMERIC(18,4) DEFAULT 0,
    PSALDOANT           NUMERIC(18,4) DEFAULT 0,
    CMU                 NUMERIC(18,4) DEFAULT 0,
    SALDOATUAL          NUMERIC(18,4),
    PESO                NUMERIC(18,4),
    ANTERIOR            NUMERIC(18,4),
    RESUP_UTI           INTEGER,
    QTMAX               NUMERIC(18,4),
    TEMPOREPOSICAO      INTEGER,
    DATASINC            TIMESTAMP,
    DATA1               TIMESTAMP,
    USER1               INTEGER,
    DATA2               TIMESTAMP,
    USER2               INTEGER,
    VERSAO              VARCHAR(20),
    VERSAO1             VARCHAR(20),
    CONSTRAINT PK_PRODUTOS PRIMARY KEY (NUMERO)
);

/* One row per product and stock. ENTRADA, SAIDA and DEVOLUCAO are kept by the triggers of the
   movement lines (030); SALDO is always SALDOANTERIOR + ENTRADA - SAIDA + DEVOLUCAO, set by the
   row's own trigger whoever writes the totals. */
CREATE TABLE PRODSTOK (
    INDICE              INTEGER NOT NULL,
    PRODUTO             INTEGER NOT NULL,
    STOK                SMALLINT NOT NULL,
    ATIVO               CHAR(1),
    LOTEVALIDADE        CHAR(1),
    MOVIMENTO           CHAR(1),
    RESUPRIMENTO        NUMERIC(18,4) DEFAULT 0,
    PSALDOANT           NUMERIC(18,4) DEFAULT 0,
    SALDOANTERIOR       NUMERIC(18,4) DEFAULT 0 NOT NULL,
    ENTRADA             NUMERIC(18,4) DEFAULT 0 NOT NULL,
    SAIDA               NUMERIC(18,4) DEFAULT 0 NOT NULL,
    DEVOLUCAO           NUMERIC(18,4) DEFAULT 0 NOT NULL,
    SALDO               NUMERIC(18,4) DEFAULT 0 NOT NULL,
    PRECOULTCOMPRA      NUMERIC(18,4),
    DATAULTCOMPRA       TIMESTAMP,
    ULTPRECO            NUMERIC(18,4),
    QUANTOCOMPRAR       NUMERIC(18,4),
    MARCAPED            CHAR(1),
    LOCALIZACAO         INTEGER,
    LOCALREAL           VARCHAR(7),
    XYZ                 CHAR(1),
    QTDSOLMAX           NUMERIC(18,4),
    MAXSALDO            NUMERIC(18,4),
    CLASSEABC           CHAR(1),
    CLASSEABCTIT        VARCHAR(20),
    TRAVADOEM           TIMESTAMP,
    USER1               INTEGER,
    USER2               INTEGER,
    DATAUSER1           TIMESTAMP,
    DATAUSER2           TIMESTAMP,
    CONSTRAINT PK_PRODSTOK PRIMARY KEY (INDICE),
    CONSTRAINT UK_PRODSTOK_PRODUTO_STOK UNIQUE (PRODUTO, STOK)
);

/* kits (the main database's PACOTE1 is the one the screens read; this copy only receives
   the schema additions) */
CREATE TABLE PACOTE1 (
    PACOTE              INTEGER NOT NULL,
    NOME                VARCHAR(60),
    GRUPO               VARCHAR(10),
    ATIVO               CHAR(1),
    SMS                 CHAR(1),
    CONSTRAINT PK_PACOTE1 PRIMARY KEY (PACOTE)
);

/* ---------------------------------------------------------------- purchasing */

/* quotation */
CREATE TABLE PEDIDO (
    NUMERO              INTEGER NOT NULL,
    DATA                TIMESTAMP,
    CODIGO              INTEGER,
    TOTAL               NUMERIC(18,2),
    MOTIVO              BLOB SUB_TYPE TEXT,
    VALIDADE            TIMESTAMP,
    FECHADO             CHAR(1),
    PRAZO               TIMESTAMP,
    ESTOQUE             SMALLINT,
    CCUSTO              INTEGER,
    PRIORIDADE          CHAR(1),
    SITUACAO            SMALLINT,
    DATASINC            TIMESTAMP,
    INTERNET            CHAR(1),
    MOTIVOCOMPRA        INTEGER NOT NULL,
    TITULO              VARCHAR(50),
    OBSERVACAOINTERNET  VARCHAR(3000),
    NUMERO_REQUERIMENTO VARCHAR(20),
    USER2               INTEGER,
    CONSTRAINT PK_PEDIDO PRIMARY KEY (NUMERO)
);

/* Unit prices of purchasing (PEDIDOITEM.VALOR, PC2.UNITARIO, ENTRA2.PRECOCOMPRA) keep six
   decimals, as an electronic invoice gives its unit values. */
CREATE TABLE PEDIDOITEM (
    NUMERO              INTEGER NOT NULL,
    PEDIDO              INTEGER,
    CODIGOMM            INTEGER,
    SOLICITADO          INTEGER,
    QTDE                NUMERIC(18,4),
    QTDEAUTORIZ         NUMERIC(18,4),
    TRANSITO            INTEGER,
    FORNECEDOR          INTEGER,
    MARCA               VARCHAR(30),
    VALOR               NUMERIC(18,6),
    DEPTO               INTEGER,
    MARCADO             CHAR(1),
    ENTREGA             TIMESTAMP,
    RECIBO              VARCHAR(20),
    OBS                 BLOB SUB_TYPE TEXT,
    FEITO               VARCHAR(3),
    CODMEDIDA           SMALLINT,
    DATA                TIMESTAMP,
    USER1               INTEGER,
    DATA1               TIMESTAMP,
    USER2               INTEGER,
    DATA2               TIMESTAMP,
    CONSTRAINT PK_PEDIDOITEM PRIMARY KEY (NUMERO)
);

/* purchase order header; LIQUIDO and DIFERENCA are computed, PARCELA is kept from PC3 */
CREATE TABLE PC1 (
    NUMERO              INTEGER NOT NULL,
    TIPO                CHAR(12),
    CLIFOR              INTEGER,
    DATA                TIMESTAMP,
    HORA                TIMESTAMP,
    DATAENTR            TIMESTAMP,
    PAG                 VARCHAR(40),
    NATUREZA            VARCHAR(10),
    REFERENCIA          VARCHAR(15),
    EMPENHO             VARCHAR(10),
    STATUS              VARCHAR(25),
    COTACAO             INTEGER,
    CCUSTO              INTEGER,
    TOTAL               NUMERIC(18,4) DEFAULT 0,
    DESCONTO            NUMERIC(18,4) DEFAULT 0,
    IMPOSTO             NUMERIC(18,4) DEFAULT 0,
    ACRESCIMO           NUMERIC(18,4) DEFAULT 0,
    LIQUIDO             COMPUTED BY (COALESCE(TOTAL, 0) - COALESCE(DESCONTO, 0) + COALESCE(IMPOSTO, 0)),
    PARCELA             NUMERIC(18,4) DEFAULT 0,
    DIFERENCA           COMPUTED BY (COALESCE(TOTAL, 0) - COALESCE(DESCONTO, 0) + COALESCE(IMPOSTO, 0)
                                     - COALESCE(PARCELA, 0)),
    TRANSPORTE          VARCHAR(30),
    TIPOFRETE           VARCHAR(3),
    VALORFRETE          NUMERIC(18,2),
    OBSERVACAO          BLOB SUB_TYPE TEXT,
    LOCALENTREGA        BLOB SUB_TYPE TEXT,
    CODIGO              INTEGER,
    A_CODIGO1           INTEGER,
    DATAUSER1           TIMESTAMP,
    DATAUSER2           TIMESTAMP,
    ASSINATURA1         INTEGER,
    ASSINATURA2         INTEGER,
    ASSINATURA3         INTEGER,
    DATAASS1            TIMESTAMP,
    DATAASS2            TIMESTAMP,
    DATAASS3            TIMESTAMP,
    CHECADO             CHAR(1),
    CODIGOANTIGO        VARCHAR(6),
    CPR                 INTEGER,
    NUMERONF            VARCHAR(15),
    CONSTRAINT PK_PC1 PRIMARY KEY (NUMERO)
);

CREATE TABLE PC2 (
    SEQUENCIA           INTEGER NOT NULL,
    PEDIDOPC            INTEGER NOT NULL,
    NUMERO              INTEGER NOT NULL,
    A_NOME              VARCHAR(200),
    MARCA               VARCHAR(30),
    QUANTPEDIDO         NUMERIC(18,4),
    QUANTIDADE          NUMERIC(18,4) NOT NULL,
    FATOR               INTEGER,
    UNIDADE             SMALLINT,
    UNITARIO            NUMERIC(18,6),
    IPI                 NUMERIC(18,4),
    ICMS                NUMERIC(18,4),
    DESCONTO            NUMERIC(18,4),
    LIQUIDO             COMPUTED BY (CAST((COALESCE(QUANTIDADE, 0) * COALESCE(UNITARIO, 0) - COALESCE(DESCONTO, 0))
                                     * (1 + COALESCE(IPI, 0) / 100) AS NUMERIC(18,4))),
    ENTREGA             TIMESTAMP,
    LOTE                VARCHAR(15),
    VALIDADE            TIMESTAMP,
    CONSTRAINT PK_PC2 PRIMARY KEY (SEQUENCIA)
);

/* instalments of a purchase order */
CREATE TABLE PC3 (
    SEQUENCIA           INTEGER NOT NULL,
    NUMERO              INTEGER NOT NULL,
    VENCIMENTO          TIMESTAMP,
    PREVISAO            TIMESTAMP,
    VALOR               NUMERIC(18,2),
    CONSTRAINT PK_PC3 PRIMARY KEY (SEQUENCIA)
);

/* cost split of a purchase order; a share without DATABAIXA is an open commitment */
CREATE TABLE PC4 (
    SEQUENCIA           INTEGER NOT NULL,
    NUMEROCPR           INTEGER NOT NULL,
    DEPTO               INTEGER,
    CUSTOS              INTEGER,
    VALOR               NUMERIC(18,2),
    VENCIMENTO          TIMESTAMP,
    DATABAIXA           TIMESTAMP,
    USER1               INTEGER,
    DATAUSER1           TIMESTAMP,
    USER2               INTEGER,
    DATAUSER2           TIMESTAMP,
    CONSTRAINT PK_PC4 PRIMARY KEY (SEQUENCIA)
);

/* ---------------------------------------------------------------- entries */

CREATE TABLE ENTRA1 (
    NUMERO              INTEGER NOT NULL,
    NUMERONF            VARCHAR(15),
    CHNFE               VARCHAR(44),
    EMPENHO             VARCHAR(10),
    CLIFOR              INTEGER,
    DATA                TIMESTAMP,
    HORA                TIMESTAMP,
    DATAENTR            TIMESTAMP,
    STOK                VARCHAR(2),
    CCUSTO              INTEGER NOT NULL,
    TIPOENTRADA         CHAR(1),
    TIPO2               CHAR(1),
    MOTIVOCOMPRA        INTEGER,
    PEDIDO              INTEGER,
    PEDIDO1             INTEGER,
    TOTAL               NUMERIC(18,4) DEFAULT 0,
    IMPOSTO             NUMERIC(18,4) DEFAULT 0,
    DESCONTO            NUMERIC(18,4) DEFAULT 0,
    DESCONTOCOM         NUMERIC(18,4) DEFAULT 0,
    FRETE               NUMERIC(18,4) DEFAULT 0,
    VALORFRETE          NUMERIC(18,4) DEFAULT 0,
    TIPOFRETE           VARCHAR(3),
    TRANSPORTE          VARCHAR(30),
    PARCELA             NUMERIC(18,4) DEFAULT 0,
    LIQUIDO             COMPUTED BY (COALESCE(TOTAL, 0) + COALESCE(IMPOSTO, 0) - COALESCE(DESCONTO, 0)
                                     + IIF(TIPOFRETE = 'FOB', COALESCE(VALORFRETE, 0), 0)),
    DIFERENCA           COMPUTED BY (COALESCE(TOTAL, 0) + COALESCE(IMPOSTO, 0) - COALESCE(DESCONTO, 0)
                                     + IIF(TIPOFRETE = 'FOB', COALESCE(VALORFRETE, 0), 0)
                                     - COALESCE(PARCELA, 0)),
    AVISTA              CHAR(1),
    PAG                 VARCHAR(40),
    PAG2                VARCHAR(2),
    TRAVA               CHAR(1),
    IMPORTADA           CHAR(1),
    LANCAFIN            CHAR(1),
    DATAIMPORT          TIMESTAMP,
    OBSERVACAO          BLOB SUB_TYPE TEXT,
    CODIGOANTIGO        VARCHAR(6),
    DATASINC            TIMESTAMP,
    DATASINC2           TIMESTAMP,
    BASECOFINS          NUMERIC(18,2),
    BASEPIS             NUMERIC(18,2),
    VALORCOFINS         NUMERIC(18,2),
    VALORPIS            NUMERIC(18,2),
    BASEIPI             NUMERIC(18,2),
    VALORIPI            NUMERIC(18,2),
    BASEICMS            NUMERIC(18,2),
    VALORICMS           NUMERIC(18,2),
    BASEICMSSUB         NUMERIC(18,2),
    VALORICMSSUB        NUMERIC(18,2),
    ISS                 NUMERIC(18,4),
    CSLL                NUMERIC(18,4),
    INSS                NUMERIC(18,4),
    IRRF                NUMERIC(18,4),
    CODIGO              INTEGER,
    A_CODIGO1           INTEGER,
    DATAUSER1           TIMESTAMP,
    IP                  VARCHAR(16),
    VERSAO              VARCHAR(20),
    DATAUSER2           TIMESTAMP,
    IP1                 VARCHAR(16),
    VERSAO1             VARCHAR(20),
    CONSTRAINT PK_ENTRA1 PRIMARY KEY (NUMERO)
);

/* Entry lines. NUMERO is the product; the line moves QUANTIDADE x FATOR stock units into the
   stock MOVSTOK. LIQUIDO and the tax values are filled by the line's trigger when the client
   leaves them empty; SALDO_RASTREADO (what is left of the line's traceability code "R" +
   SEQUENCIA) is added in 020. */
CREATE TABLE ENTRA2 (
    SEQUENCIA           INTEGER NOT NULL,
    ENTRADA             INTEGER NOT NULL,
    NUMERO              INTEGER NOT NULL,
    QUANTIDADE          NUMERIC(18,4) NOT NULL,
    QUANTPEDIDO         NUMERIC(18,4),
    CONFERIDO           NUMERIC(18,4),
    FATOR               INTEGER DEFAULT 1 NOT NULL,
    UNIDADE             SMALLINT,
    PRECOCOMPRA         NUMERIC(18,6),
    UNITARIO            NUMERIC(18,4) DEFAULT 0 NOT NULL,
    DESCONTO            NUMERIC(18,4) DEFAULT 0,
    IPI                 NUMERIC(18,4) DEFAULT 0,
    ICMS                NUMERIC(18,4),
    LIQUIDO             NUMERIC(18,4),
    LOTE                VARCHAR(15),
    VALIDADE            TIMESTAMP,
    MARCA               VARCHAR(30),
    MOVSTOK             VARCHAR(2),
    LOCALIZACAO         INTEGER,
    CUSTOS              INTEGER,
    DEPTO               INTEGER,
    CFOP                VARCHAR(4),
    EAN                 VARCHAR(13),
    NCM                 VARCHAR(8),
    BASECALCULOICMS     NUMERIC(18,2),
    ALIQUOTAICMS        NUMERIC(18,2),
    BASECALCULOIPI      NUMERIC(18,2),
    ALIQUOTAIPI         NUMERIC(18,2),
    BASECALCULOPIS      NUMERIC(18,2),
    ALIQUOTAPIS         NUMERIC(18,2),
    PISALIQ_CST         VARCHAR(2),
    BASECALCULOCOFINS   NUMERIC(18,2),
    ALIQUOTACOFINS      NUMERIC(18,2),
    COFINSALIQ_CST      VARCHAR(2),
    BASEICMSSUB         NUMERIC(18,2),
    ALIQUOTAICMSSUB     NUMERIC(18,2),
    VALORICMS           NUMERIC(18,4),
    VALORIPI            NUMERIC(18,4),
    VALORPIS            NUMERIC(18,4),
    VALORCOFINS         NUMERIC(18,4),
    VALORICMSSUB        NUMERIC(18,4),
    USER1               INTEGER,
    DATA1               TIMESTAMP,
    IP                  VARCHAR(16),
    VERSAO              VARCHAR(20),
    USER2               INTEGER,
    DATA2               TIMESTAMP,
    IP1                 VARCHAR(16),
    VERSAO1             VARCHAR(20),
    CONSTRAINT PK_ENTRA2 PRIMARY KEY (SEQUENCIA)
);

/* instalments of an entry */
CREATE TABLE ENTRA3 (
    SEQUENCIA           INTEGER NOT NULL,
    NUMERO              INTEGER NOT NULL,
    VENCIMENTO          TIMESTAMP NOT NULL,
    PREVISAO            TIMESTAMP,
    VALOR               NUMERIC(18,2) NOT NULL,
    CONSTRAINT PK_ENTRA3 PRIMARY KEY (SEQUENCIA)
);

/* cost apportionment of an entry (NUMEROCPR holds the entry number) */
CREATE TABLE ENTRA4 (
    SEQUENCIA           INTEGER NOT NULL,
    NUMEROCPR           INTEGER NOT NULL,
    CUSTOS              INTEGER NOT NULL,
    DEPTO               INTEGER NOT NULL,
    VALOR               NUMERIC(18,2),
    USER1               INTEGER,
    USER2               INTEGER,
    DATAUSER1           TIMESTAMP,
    DATAUSER2           TIMESTAMP,
    CONSTRAINT PK_ENTRA4 PRIMARY KEY (SEQUENCIA)
);

/* ---------------------------------------------------------------- exits */

CREATE TABLE SAIDA1 (
    CODSAIDA            INTEGER NOT NULL,
    PEDIDO              INTEGER,
    CCUSTO              INTEGER NOT NULL,
    DATA                TIMESTAMP NOT NULL,
    HORA                TIMESTAMP NOT NULL,
    CODIGO              INTEGER NOT NULL,
    A_CODIGO1           INTEGER NOT NULL,
    CODIGOINT           INTEGER,
    IMPRESSO            CHAR(1),
    TRATAMENTO          INTEGER,
    STOK                VARCHAR(2),
    DATA1               TIMESTAMP,
    DATA2               TIMESTAMP,
    DATA3               TIMESTAMP,
    TIPOSAIDA           CHAR(1),
    ASSINATURA1         INTEGER,
    OBSERVACAO          BLOB SUB_TYPE TEXT,
    IP                  VARCHAR(16),
    VERSAO              VARCHAR(20),
    IP1                 VARCHAR(16),
    VERSAO1             VARCHAR(20),
    PRESCRICAO          INTEGER,
    STATUSIMPRESSAO     VARCHAR(600),
    UNDNEGOCIO          INTEGER,
    CLIFOR              INTEGER,
    CODIGOANTIGO        VARCHAR(6),
    DATASINC            TIMESTAMP,
    DATATRAVA           TIMESTAMP,
    TRANSF              CHAR(1),
    CONSTRAINT PK_SAIDA1 PRIMARY KEY (CODSAIDA)
);

/* Exit lines. CODIGOMM is the product; the line takes QUANTIDADE stock units out of the stock
   MOVSTOK. SEQUENCIA is BIGINT because screens send 9999999999 as a provisional key. DATA and
   CCUSTO repeat the header's (filled from it when empty and kept equal by SAIDA1's trigger). */
CREATE TABLE SAIDA2 (
    SEQUENCIA           BIGINT NOT NULL,
    CODSAIDA            INTEGER NOT NULL,
    CODIGOMM            INTEGER NOT NULL,
    CODIGO              INTEGER,
    QUANTIDADE          NUMERIC(18,4) NOT NULL,
    CUSTO               NUMERIC(18,4) DEFAULT 0,
    FATOR               INTEGER DEFAULT 1,
    MOVSTOK             VARCHAR(2),
    CCUSTO              INTEGER,
    DATA                TIMESTAMP,
    CODIGOBARRA         VARCHAR(14),
    LOTE                VARCHAR(15),
    VALIDADE            TIMESTAMP,
    COD_KIT             INTEGER,
    VALORSAIDA          NUMERIC(18,4),
    FALTA               CHAR(1),
    FRAC                CHAR(1),
    PRESCRITOR          INTEGER,
    ESTANTE             SMALLINT,
    PRATELEIRA          VARCHAR(2),
    USER1               INTEGER,
    DATAUSER1           TIMESTAMP,
    IP                  VARCHAR(16),
    VERSAO              VARCHAR(20),
    USER2               INTEGER,
    DATAUSER2           TIMESTAMP,
    IP1                 VARCHAR(16),
    VERSAO1             VARCHAR(20),
    DATA1               TIMESTAMP,
    CONSTRAINT PK_SAIDA2 PRIMARY KEY (SEQUENCIA)
);

/* kits issued on an exit */
CREATE TABLE SAIDA3 (
    SEQUENCIA           INTEGER NOT NULL,
    CODSAIDA            INTEGER NOT NULL,
    KIT                 INTEGER NOT NULL,
    QUANTIDADE          INTEGER,
    CODIGOBARRA         VARCHAR(14),
    USER1               INTEGER,
    DATA1               TIMESTAMP,
    IP                  VARCHAR(16),
    VERSAO              VARCHAR(20),
    USER2               INTEGER,
    DATA2               TIMESTAMP,
    IP1                 VARCHAR(16),
    VERSAO1             VARCHAR(20),
    CONSTRAINT PK_SAIDA3 PRIMARY KEY (SEQUENCIA)
);

/* request items the exit could not serve */
CREATE TABLE SAIDAPENDENTE (
    INDICE              INTEGER NOT NULL,
    ITEM                INTEGER,
    PEDIDO              INTEGER,
    USUARIO             INTEGER,
    DATASINC            TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
    DATA_DISP           TIMESTAMP,
    DISPENSADO          CHAR(1),
    QTDPEDIDO           NUMERIC(18,4),
    TRATAMENTO          INTEGER,
    STOK                INTEGER,
    CCUSTO              INTEGER,
    USER1               INTEGER,
    DATAUSER1           TIMESTAMP,
    IP                  VARCHAR(16),
    VERSAO              VARCHAR(20),
    USER2               INTEGER,
    DATAUSER2           TIMESTAMP,
    IP1                 VARCHAR(16),
    VERSAO1             VARCHAR(20),
    CONSTRAINT PK_SAIDAPENDENTE PRIMARY KEY (INDICE)
);

/* ---------------------------------------------------------------- returns */

CREATE TABLE DEV1 (
    NUMERO              INTEGER NOT NULL,
    CCUSTO              INTEGER NOT NULL,
    DATA                TIMESTAMP NOT NULL,
    HORA                TIMESTAMP,
    DATAENTREGA         TIMESTAMP,
    CODIGO              INTEGER NOT NULL,
    A_CODIGO1           INTEGER NOT NULL,
    CODIGOINT           INTEGER,
    TRATAMENTO          INTEGER,
    PEDIDO              INTEGER,
    TIPODEV             CHAR(1),
    MOTIVO              INTEGER,
    STOK                VARCHAR(2),
    IMPRESSO            CHAR(1),
    ASSINATURA1         INTEGER,
    DATA1               TIMESTAMP,
    DATA2               TIMESTAMP,
    DATA3               TIMESTAMP,
    UNDNEGOCIO          INTEGER,
    OBSERVACAO          BLOB SUB_TYPE TEXT,
    CODIGOANTIGO        VARCHAR(6),
    DATASINC            TIMESTAMP,
    DATATRAVA           TIMESTAMP,
    CONSTRAINT PK_DEV1 PRIMARY KEY (NUMERO)
);

/* Return lines. NUMERO is the product; the line puts QUANTIDADE stock units back into the
   stock MOVSTOK. */
CREATE TABLE DEV2 (
    SEQUENCIA           INTEGER NOT NULL,
    CODDEV              INTEGER NOT NULL,
    NUMERO              INTEGER NOT NULL,
    QUANTIDADE          NUMERIC(18,4) NOT NULL,
    LOTE                VARCHAR(15),
    VALIDADE            TIMESTAMP,
    CODIGOBARRA         VARCHAR(14),
    MOVSTOK             VARCHAR(2),
    FATOR               INTEGER DEFAULT 1,
    USER1               INTEGER,
    USER2               INTEGER,
    DATA1               TIMESTAMP,
    DATA2               TIMESTAMP,
    IP                  VARCHAR(16),
    IP1                 VARCHAR(16),
    VERSAO              VARCHAR(20),
    VERSAO1             VARCHAR(20),
    CONSTRAINT PK_DEV2 PRIMARY KEY (SEQUENCIA)
);

/* ---------------------------------------------------------------- requests */

CREATE TABLE PV1 (
    NUMERO              INTEGER NOT NULL,
    CCUSTO              INTEGER NOT NULL,
    DATA                TIMESTAMP NOT NULL,
    HORA                TIMESTAMP,
    DATAENTREGA         TIMESTAMP,
    CODIGO              INTEGER NOT NULL,
    A_CODIGO1           INTEGER NOT NULL,
    OBSERVACAO          BLOB SUB_TYPE TEXT,
    CODIGOINT           INTEGER,
    TRATAMENTO          INTEGER,
    PRESCRICAO          INTEGER,
    ESTOQUE             INTEGER,
    TIPOSOLPROD         CHAR(1),
    URGENCIA            CHAR(1),
    IMPRESSO            CHAR(1),
    NOTASAIDA           INTEGER,
    PEDIDO              INTEGER,
    ASS_GERENTE         INTEGER,
    ASS_DT_GERENTE      TIMESTAMP,
    DATA1               TIMESTAMP,
    DATA2               TIMESTAMP,
    PM                  CHAR(1),
    PMDATA              TIMESTAMP,
    PMHORA              TIMESTAMP,
    PMUSUARIO           INTEGER,
    DATASINC            TIMESTAMP,
    IP                  VARCHAR(16),
    VERSAO              VARCHAR(20),
    IP1                 VARCHAR(16),
    VERSAO1             VARCHAR(20),
    CONSTRAINT PK_PV1 PRIMARY KEY (NUMERO)
);

/* request lines: CODIGO is the product */
CREATE TABLE PV2 (
    SEQUENCIA           INTEGER NOT NULL,
    NUMERO              INTEGER NOT NULL,
    CODIGO              INTEGER NOT NULL,
    QUANTIDADE          NUMERIC(18,4) NOT NULL,
    FATOR               INTEGER,
    AUTORIZADO          NUMERIC(18,3),
    USER1               INTEGER,
    DATAUSER1           TIMESTAMP,
    IP                  VARCHAR(16),
    VERSAO              VARCHAR(20),
    USER2               INTEGER,
    DATAUSER2           TIMESTAMP,
    IP1                 VARCHAR(16),
    VERSAO1             VARCHAR(20),
    CONSTRAINT PK_PV2 PRIMARY KEY (SEQUENCIA)
);

/* kits requested */
CREATE TABLE PV3 (
    SEQUENCIA           INTEGER NOT NULL,
    NUMERO              INTEGER NOT NULL,
    KIT                 INTEGER NOT NULL,
    NOMEKIT             VARCHAR(60),
    QUANTIDADE          INTEGER NOT NULL,
    USER1               INTEGER,
    DATAUSER1           TIMESTAMP,
    IP                  VARCHAR(16),
    VERSAO              VARCHAR(20),
    USER2               INTEGER,
    DATAUSER2           TIMESTAMP,
    IP1                 VARCHAR(16),
    VERSAO1             VARCHAR(20),
    CONSTRAINT PK_PV3 PRIMARY KEY (SEQUENCIA)
);

/* return requests */
CREATE TABLE SOLDEV1 (
    NUMERO              INTEGER NOT NULL,
    CCUSTO              INTEGER NOT NULL,
    DATA                TIMESTAMP NOT NULL,
    HORA                TIMESTAMP,
    DATAENTREGA         TIMESTAMP,
    CODIGO              INTEGER NOT NULL,
    A_CODIGO1           INTEGER NOT NULL,
    DATA1               TIMESTAMP,
    DATA2               TIMESTAMP,
    CODIGOINT           INTEGER,
    TRATAMENTO          INTEGER,
    ESTOQUE             INTEGER,
    IMPRESSO            CHAR(1),
    NOTADEVOLUCAO       INTEGER,
    TIPODEVPROD         CHAR(1),
    MOTIVO              INTEGER,
    DATASINC            TIMESTAMP,
    CONSTRAINT PK_SOLDEV1 PRIMARY KEY (NUMERO)
);

CREATE TABLE SOLDEV2 (
    SEQUENCIA           INTEGER NOT NULL,
    NUMERO              INTEGER NOT NULL,
    CODIGO              INTEGER NOT NULL,
    QUANTIDADE          NUMERIC(18,4) NOT NULL,
    FATOR               INTEGER,
    LOTE                VARCHAR(15),
    VALIDADE            TIMESTAMP,
    CONSTRAINT PK_SOLDEV2 PRIMARY KEY (SEQUENCIA)
);

/* keys from GEN_PV3, shared with PV3 */
CREATE TABLE SOLDEV3 (
    SEQUENCIA           INTEGER NOT NULL,
    NUMERO              INTEGER NOT NULL,
    KIT                 INTEGER NOT NULL,
    QUANTIDADE          INTEGER NOT NULL,
    NOMEKIT             VARCHAR(60),
    CONSTRAINT PK_SOLDEV3 PRIMARY KEY (SEQUENCIA)
);

/* ---------------------------------------------------------------- inventory adjustment */

/* An adjustment moves no stock by itself: processing it writes an exit and a return typed
   "9", whose lines post the balances. */
CREATE TABLE AJUSTE (
    NUMERO              INTEGER NOT NULL,
    CCUSTO              INTEGER NOT NULL,
    DATA                TIMESTAMP NOT NULL,
    HORA                TIMESTAMP,
    USER1               INTEGER NOT NULL,
    USER2               INTEGER,
    DATA1               TIMESTAMP,
    DATA2               TIMESTAMP,
    OBSERVACAO          BLOB SUB_TYPE TEXT,
    IMPRESSO            CHAR(1),
    ESTOQUE             INTEGER,
    CONCLUIDO           CHAR(1),
    STOK                INTEGER,
    DATASINC            TIMESTAMP,
    CODSAIDA            INTEGER,
    CODDEVOLUCAO        INTEGER,
    MOTIVO              BLOB SUB_TYPE TEXT,
    CONT01              INTEGER,
    CONT02              INTEGER,
    CONT03              INTEGER,
    CONSTRAINT PK_AJUSTE PRIMARY KEY (NUMERO)
);

/* CODIGO is the product, QUANTIDADE the counted quantity, SALDO the book balance when counted */
CREATE TABLE AJUSTEITEM (
    SEQUENCIA           INTEGER NOT NULL,
    NUMERO              INTEGER NOT NULL,
    CODIGO              INTEGER NOT NULL,
    QUANTIDADE          NUMERIC(18,4) NOT NULL,
    SALDO               NUMERIC(18,4) DEFAULT 0,
    CONT01              NUMERIC(18,4),
    CONT02              NUMERIC(18,4),
    CONT03              NUMERIC(18,4),
    USER1               INTEGER,
    DATA1               TIMESTAMP,
    USER2               INTEGER,
    DATA2               TIMESTAMP,
    CONSTRAINT PK_AJUSTEITEM PRIMARY KEY (SEQUENCIA)
);

/* Lot corrections: only the lot procedure (LOTEVALIDADE) counts them; balances are not moved. */
CREATE TABLE AJUSTELOTEVAL (
    INDICE              INTEGER NOT NULL,
    AJUSTEITEM          INTEGER,
    CODIGOMM            INTEGER NOT NULL,
    STOK                INTEGER NOT NULL,
    DATA                TIMESTAMP NOT NULL,
    LOTE                VARCHAR(15),
    VALIDADE            TIMESTAMP,
    QUANTIDADE          INTEGER DEFAULT 0 NOT NULL,
    QUANTIDADE2         INTEGER,
    USER1               INTEGER,
    DATAUSER1           TIMESTAMP,
    IP                  VARCHAR(16),
    VERSAO              VARCHAR(20),
    USER2               INTEGER,
    DATAUSER2           TIMESTAMP,
    IP1                 VARCHAR(16),
    VERSAO1             VARCHAR(20),
    CONSTRAINT PK_AJUSTELOTEVAL PRIMARY KEY (INDICE)
);

/* ---------------------------------------------------------------- compounding */

CREATE TABLE MANIPULADO (
    INDICE              INTEGER NOT NULL,
    DESCRICAO           VARCHAR(50),
    VALOR               NUMERIC(18,4),
    OBSERVACAO          BLOB SUB_TYPE TEXT,
    ATIVO               CHAR(1),
    CONSTRAINT PK_MANIPULADO PRIMARY KEY (INDICE)
);

CREATE TABLE PRODMANIPULADO (
    INDICE              INTEGER NOT NULL,
    MANIPULADO          INTEGER NOT NULL,
    PRODUTO             INTEGER,
    QTDE                INTEGER,
    CONSTRAINT PK_PRODMANIPULADO PRIMARY KEY (INDICE)
);

CREATE TABLE CTRLPRODUCAO (
    INDICE              INTEGER NOT NULL,
    MANIPULADO          INTEGER,
    DATA                TIMESTAMP,
    VALIDADE            TIMESTAMP,
    QTDE                NUMERIC(18,4),
    RESPMANIPULACAO     INTEGER,
    RESPAMOSTRA         INTEGER,
    PESO                NUMERIC(18,4),
    SAIDA               INTEGER,
    CONSTRAINT PK_CTRLPRODUCAO PRIMARY KEY (INDICE)
);

CREATE TABLE CTRLPRODUCAOITEM (
    INDICE              INTEGER NOT NULL,
    CTRLPRODUCAO        INTEGER NOT NULL,
    PRODUTO             INTEGER,
    LOTE                VARCHAR(15),
    SALDO               NUMERIC(18,4),
    QTDE                NUMERIC(18,4),
    CONSTRAINT PK_CTRLPRODUCAOITEM PRIMARY KEY (INDICE)
);

CREATE TABLE CTRLAMOSTRA (
    INDICE              INTEGER NOT NULL,
    CTRLPRODUCAO        INTEGER NOT NULL,
    VALOR               NUMERIC(18,4),
    DATA                TIMESTAMP,
    CONSTRAINT PK_CTRLAMOSTRA PRIMARY KEY (INDICE)
);

/* ---------------------------------------------------------------- sanitary movement log */

CREATE TABLE LOGMOVIMENTACAO (
    INDICE              INTEGER NOT NULL PRIMARY KEY,
    CHAVE               INTEGER NOT NULL,
    TIPO                CHAR(1),
    STATUS              CHAR(1),
    STOK                SMALLINT NOT NULL,
    PRODUTOORIGEM       INTEGER,
    PRODUTODESTINO      INTEGER NOT NULL,
    QUANTIDADEORIGEM    INTEGER,
    QUANTIDADEDESTINO   INTEGER NOT NULL,
    USUARIO             INTEGER NOT NULL,
    DATA                TIMESTAMP NOT NULL,
    IP1                 VARCHAR(16) NOT NULL,
    VERSAO1             VARCHAR(20) NOT NULL
);
