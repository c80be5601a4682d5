/*
  Main database: stored procedures called by the stock system.
*/

SET TERM ^ ;

/*
  Stores one entry of the field-by-field change log and returns its key.
  Selectable, so that clients can read INDICE with
  SELECT INDICE FROM INS_logtabelas(...). Over-long system or table names
  are cut rather than refused: logging must never make a save fail.
*/
CREATE PROCEDURE INS_LOGTABELAS (
    SISTEMA     VARCHAR(60),
    NOMETABELA  VARCHAR(60),
    CHAVETABELA DOUBLE PRECISION,
    CODUSUARIO  INTEGER,
    CONTEUDO    BLOB SUB_TYPE TEXT)
RETURNS (
    INDICE      INTEGER)
AS
BEGIN
    INSERT INTO LOGTABELAS (SISTEMA, NOMETABELA, CHAVETABELA, CODUSUARIO,
                            CONTEUDO, IP, USUARIOBANCO)
    VALUES (SUBSTRING(:SISTEMA FROM 1 FOR 20),
            SUBSTRING(:NOMETABELA FROM 1 FOR 31),
            :CHAVETABELA,
            :CODUSUARIO,
            :CONTEUDO,
            RDB$GET_CONTEXT('SYSTEM', 'CLIENT_ADDRESS'),
            CURRENT_USER)
    RETURNING INDICE INTO :INDICE;
    SUSPEND;
END^

/*
  Unit price of a billing-catalogue item for a health plan today:
  - the plan's special price (MATMEDCONV, newest dated row on or before
    today, then an undated one): VALOR raised by ACRESCDESCON %, or else
    divided by FATOR (0 or empty counts as 1), a product blocked for the
    plan is priced 0, since the plan may not be charged for it,
  - otherwise the newest reference price (MATMEDPG first when the plan pays
    generics, then MATMEDP), corrected by the plan's percentage for the
    item's billing class (SIMPRO materials, orthoses and prostheses,
    medicines).
  The factory-price (PF) rules of the billing screens are not applied.
  PLANO 0 or empty: the reference price without correction.
*/
CREATE PROCEDURE PRECOMATMEDCONVENIO (
    CODIGOMM    INTEGER,
    PLANO       INTEGER)
RETURNS (
    UNITARIO    NUMERIC(18,2),
    BLOQUEADO   CHAR(1))
AS
DECLARE VARIABLE VALOR_ESPECIAL NUMERIC(18,4);
DECLARE VARIABLE ACRESCIMO NUMERIC(9,4);
DECLARE VARIABLE FATOR NUMERIC(15,4);
DECLARE VARIABLE ACHOU SMALLINT;
DECLARE VARIABLE PRECO NUMERIC(18,4);
DECLARE VARIABLE CLASSE VARCHAR(8);
DECLARE VARIABLE PERCENTUAL NUMERIC(9,4);
DECLARE VARIABLE GENERICO CHAR(1);
DECLARE VARIABLE P_SIMPRO NUMERIC(9,4);
DECLARE VARIABLE P_SIMPROX CHAR(1);
DECLARE VARIABLE P_ORTPROT NUMERIC(9,4);
DECLARE VARIABLE P_BRASINDICE NUMERIC(9,4);
BEGIN
    UNITARIO = 0;
    BLOQUEADO = 'N';
    ACHOU = 0;

    IF (COALESCE(:PLANO, 0) > 0) THEN
    BEGIN
        FOR SELECT FIRST 1 MC.VALOR, COALESCE(MC.BLOQUEADO, 'N'), MC.ACRESCDESCON,
                   COALESCE(NULLIF(MC.FATOR, 0), 1)
            FROM MATMEDCONV MC
            WHERE MC.CODIGOMM = :CODIGOMM
              AND MC.CONVENIO = :PLANO
              AND MC.VALOR > 0
              AND (MC.DATA <= CURRENT_DATE OR MC.DATA IS NULL)
            ORDER BY MC.DATA DESC NULLS LAST
            INTO :VALOR_ESPECIAL, :BLOQUEADO, :ACRESCIMO, :FATOR
        DO
            ACHOU = 1;

        IF (ACHOU = 1) THEN
        BEGIN
            IF (BLOQUEADO = 'S') THEN
                UNITARIO = 0;
            ELSE IF (ACRESCIMO IS NOT NULL) THEN
                UNITARIO = CAST(VALOR_ESPECIAL * (1 + ACRESCIMO / 100) AS NUMERIC(18,2));
            ELSE
                UNITARIO = CAST(VALOR_ESPECIAL / FATOR AS NUMERIC(18,2));
            SUSPEND;
            EXIT;
        END
    END

    SELECT M.A_CODAMB FROM MATMED M WHERE M.CODIGOMM = :CODIGOMM INTO :CLASSE;

    GENERICO = 'N';
    IF (COALESCE(:PLANO, 0) > 0) THEN
        SELECT COALESCE(C.PAGTGENERICO, 'N'), C.SIMPRO, COALESCE(C.SIMPROX, 'N'),
               C.ORTPROT, C.BRASINDICE
        FROM CONVENIO C
        WHERE C.CONVENIO = :PLANO
        INTO :GENERICO, :P_SIMPRO, :P_SIMPROX, :P_ORTPROT, :P_BRASINDICE;

    PRECO = NULL;
    IF (GENERICO = 'S') THEN
        SELECT FIRST 1 G.PRECO FROM MATMEDPG G
        WHERE G.CODIGOMM = :CODIGOMM AND (G.DATA <= CURRENT_DATE OR G.DATA IS NULL)
        ORDER BY G.DATA DESC NULLS LAST
        INTO :PRECO;
    IF (PRECO IS NULL) THEN
        SELECT FIRST 1 P.PRECO FROM MATMEDP P
        WHERE P.CODIGOMM = :CODIGOMM AND (P.DATA <= CURRENT_DATE OR P.DATA IS NULL)
        ORDER BY P.DATA DESC NULLS LAST
        INTO :PRECO;

    PERCENTUAL = NULL;
    IF (CLASSE IN ('72000000', '72140046') AND P_SIMPROX = 'S') THEN
        PERCENTUAL = P_SIMPRO;
    ELSE IF (CLASSE = '72000008') THEN
        PERCENTUAL = P_ORTPROT;
    ELSE IF (CLASSE IN ('72140011', '72000002')) THEN
        PERCENTUAL = P_BRASINDICE;

    UNITARIO = CAST(COALESCE(PRECO, 0) * (1 + COALESCE(PERCENTUAL, 0) / 100) AS NUMERIC(18,2));
    SUSPEND;
END^

/*
  Price of a kit for a health plan, one row per charged part, the kit's
  price is SUM(VALOR).
  - Materials and medicines: the kit's PACOTE2 items that are active and
    charged (COBRAR other than "N" not charged and "O" optional), one unit
    when UNITARIO = "S", plus the plan's additions ("+") and minus its
    subtractions ("-") of PACOTEEXTRA, each product priced by
    PRECOMATMEDCONVENIO.
  - Procedures and fees: the kit's PACOTE3 rows of that plan that are
    charged, at their VALOR less DESCONTO %.
  TIPO is "Mat/Med" or "Procedimento".
*/
CREATE PROCEDURE PACOTECONVENIO (
    PACOTE      INTEGER,
    CONVENIO    INTEGER)
RETURNS (
    TIPO        VARCHAR(15),
    CODIGO      INTEGER,
    DESCRICAO   VARCHAR(250),
    QUANTIDADE  NUMERIC(15,4),
    UNITARIO    NUMERIC(18,4),
    VALOR       NUMERIC(18,2))
AS
DECLARE VARIABLE DESCONTO NUMERIC(9,3);
BEGIN
    TIPO = 'Mat/Med';
    FOR SELECT Q.CODIGO, SUM(Q.QTDE)
        FROM (SELECT P2.CODIGO AS CODIGO,
                     CASE WHEN P2.UNITARIO = 'S' THEN 1 ELSE COALESCE(P2.QUANTIDADE, 1) END AS QTDE
              FROM PACOTE2 P2
              WHERE P2.PACOTE = :PACOTE
                AND COALESCE(P2.A_ATIVO, 'S') <> 'N'
                AND COALESCE(P2.COBRAR, 'S') NOT IN ('N', 'O')
              UNION ALL
              SELECT PE.CODIGOMM,
                     CASE WHEN PE.TIPO = '-' THEN -COALESCE(PE.QUANTIDADE, 1)
                          ELSE COALESCE(PE.QUANTIDADE, 1) END
              FROM PACOTEEXTRA PE
              WHERE PE.PACOTE = :PACOTE
                AND PE.CONVENIO = :CONVENIO) Q
        GROUP BY Q.CODIGO
        HAVING SUM(Q.QTDE) > 0
        INTO :CODIGO, :QUANTIDADE
    DO
    BEGIN
        DESCRICAO = NULL;
        SELECT M.A_NOME FROM MATMED M WHERE M.CODIGOMM = :CODIGO INTO :DESCRICAO;
        SELECT P.UNITARIO FROM PRECOMATMEDCONVENIO(:CODIGO, :CONVENIO) P INTO :UNITARIO;
        VALOR = CAST(QUANTIDADE * COALESCE(UNITARIO, 0) AS NUMERIC(18,2));
        SUSPEND;
    END

    TIPO = 'Procedimento';
    FOR SELECT P3.CODIGOSERV, S.A_NOME, P3.QUANTIDADE, COALESCE(P3.VALOR, 0),
               COALESCE(P3.DESCONTO, 0)
        FROM PACOTE3 P3
        LEFT JOIN SERVICOS S ON (S.CODIGOSERV = P3.CODIGOSERV)
        WHERE P3.PACOTE = :PACOTE
          AND P3.CONVENIO = :CONVENIO
          AND COALESCE(P3.COBRAR, 'S') NOT IN ('N', 'O')
        INTO :CODIGO, :DESCRICAO, :QUANTIDADE, :UNITARIO, :DESCONTO
    DO
    BEGIN
        VALOR = CAST(QUANTIDADE * UNITARIO * (1 - DESCONTO / 100) AS NUMERIC(18,2));
        SUSPEND;
    END
END^

/*
  Address of a postal code, for installations without a postal-code
  database. The code may arrive as a number, losing its leading zeros
  (01310100 -> 1310100), it is padded back to eight digits.
*/
CREATE PROCEDURE BUSCAENDERECOPORCEP (
    CEP         VARCHAR(8))
RETURNS (
    ENDERECO    VARCHAR(200),
    BAIRRO      VARCHAR(72),
    CIDADE      VARCHAR(60),
    UF          VARCHAR(2))
AS
DECLARE VARIABLE CODIGO VARCHAR(8);
BEGIN
    CODIGO = LPAD(TRIM(:CEP), 8, '0');
    FOR SELECT L.ENDERECO, L.BAIRRO, L.CIDADE, L.UF
        FROM CEPLOGRADOURO L
        WHERE L.CEP = :CODIGO
        INTO :ENDERECO, :BAIRRO, :CIDADE, :UF
    DO
        SUSPEND;
END^

SET TERM ; ^
