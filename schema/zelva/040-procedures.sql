/*
 * Ledger, balance and cost procedures.
 *
 * Dates arrive as text: the screens pass "dd/mm/yyyy" (sometimes with " 23:59:59"), SQL text
 * may pass current_date (which reads 'yyyy-mm-dd') or a Firebird literal. Every procedure
 * takes its dates as VARCHAR and reads them with Z_TEXTO_DATA, so a day-first text is never
 * taken month-first. A period "DATA1 to DATA2" covers DATA1 from midnight to the whole day of
 * DATA2 (up to the given moment when DATA2 carries a time).
 *
 * One ledger (Z_MOVIMENTOS) feeds every procedure: entry lines (ENTRA2, QUANTIDADE x FATOR),
 * exit lines (SAIDA2) and return lines (DEV2) of a product, dated by their document. Stock 0
 * means all stocks.
 *
 * Average unit costs come out with six decimals, the most the program's amounts keep: a
 * period's exits (or closing balance) valued at their average cost then give back the value
 * the ledger carried to the cent, however many units of a cheap item moved. At four decimals
 * ten thousand tablets could be off by half a real, and the reports that cost the same exits
 * in different ways would disagree by as much.
 */

CREATE EXCEPTION E_DATA_INVALIDA 'Data inválida.';

SET TERM ^ ;

/* "dd/mm/yyyy[ hh:mm[:ss]]", "dd/mm/yy", "dd.mm.yyyy", "yyyy-mm-dd[ hh:mm:ss]", 'today', 'now'.
   A slashed text is read month-first only when it cannot be day-first ("12/31/2024"). */
CREATE FUNCTION Z_TEXTO_DATA (TEXTO VARCHAR(40)) RETURNS TIMESTAMP
AS
DECLARE T VARCHAR(40);
DECLARE SEP CHAR(1);
DECLARE HORA VARCHAR(40);
DECLARE RESTO VARCHAR(40);
DECLARE P INTEGER;
DECLARE D INTEGER;
DECLARE M INTEGER;
DECLARE Y INTEGER;
DECLARE X INTEGER;
DECLARE ISO VARCHAR(60);
BEGIN
    IF (TEXTO IS NULL) THEN RETURN NULL;
    T = TRIM(TEXTO);
    IF (T = '') THEN RETURN NULL;
    BEGIN
        IF (POSITION('/' IN T) > 0) THEN SEP = '/';
        ELSE IF (POSITION('.' IN T) IN (2, 3)) THEN SEP = '.';
        IF (SEP IS NULL) THEN RETURN CAST(T AS TIMESTAMP);

        P = POSITION(' ' IN T);
        HORA = '';
        IF (P > 0) THEN
        BEGIN
            HORA = TRIM(SUBSTRING(T FROM P + 1));
            T = LEFT(T, P - 1);
        END
        P = POSITION(SEP IN T);
        D = CAST(LEFT(T, P - 1) AS INTEGER);
        RESTO = SUBSTRING(T FROM P + 1);
        P = POSITION(SEP IN RESTO);
        M = CAST(LEFT(RESTO, P - 1) AS INTEGER);
        Y = CAST(SUBSTRING(RESTO FROM P + 1) AS INTEGER);
        IF (D <= 12 AND M > 12) THEN
        BEGIN
            X = D; D = M; M = X;
        END
        IF (Y < 100) THEN Y = IIF(Y >= 90, 1900 + Y, 2000 + Y);
        ISO = LPAD(Y, 4, '0') || '-' || LPAD(M, 2, '0') || '-' || LPAD(D, 2, '0');
        IF (HORA <> '') THEN ISO = ISO || ' ' || HORA;
        RETURN CAST(ISO AS TIMESTAMP);
    WHEN ANY DO
        EXCEPTION E_DATA_INVALIDA 'Data inválida: "' || TEXTO || '".';
    END
END^

/* First moment of a period given as text: the day's midnight, or the moment given. */
CREATE FUNCTION Z_INICIO (TEXTO VARCHAR(40)) RETURNS TIMESTAMP
AS
DECLARE T TIMESTAMP;
BEGIN
    T = Z_TEXTO_DATA(TEXTO);
    IF (T IS NULL) THEN RETURN NULL;
    IF (POSITION(':' IN TEXTO) = 0) THEN T = CAST(CAST(T AS DATE) AS TIMESTAMP);
    RETURN T;
END^

/* First moment after a period that ends on the day given as text (or at the moment given). */
CREATE FUNCTION Z_FIM (TEXTO VARCHAR(40)) RETURNS TIMESTAMP
AS
DECLARE T TIMESTAMP;
BEGIN
    T = Z_TEXTO_DATA(TEXTO);
    IF (T IS NULL) THEN RETURN NULL;
    IF (POSITION(':' IN TEXTO) = 0) THEN RETURN DATEADD(1 DAY TO CAST(CAST(T AS DATE) AS TIMESTAMP));
    RETURN DATEADD(1 SECOND TO T);
END^

/* The product's movements in the stock (0 = all) dated from INICIO (included) to FIM
   (excluded), NULL bounds meaning no bound, in ledger order: date, hour, kind (returns and
   entries before exits), document, line. QUANTIDADE is positive, in stock units.
   Document dates are compared as expressions ("DATA + 0") throughout this file so that the
   optimizer walks the product's lines through their (product, stock) index instead of every
   document of the period through the date index. */
CREATE PROCEDURE Z_MOVIMENTOS (
    PRODUTO INTEGER,
    STOK INTEGER,
    INICIO TIMESTAMP,
    FIM TIMESTAMP)
RETURNS (
    DATA TIMESTAMP,
    HORA TIME,
    TIPO CHAR(1),
    TIPOMOV CHAR(1),
    INDICE INTEGER,
    SEQUENCIA BIGINT,
    MOVSTOK SMALLINT,
    CCUSTO INTEGER,
    CPS INTEGER,
    USUARIO INTEGER,
    QUANTIDADE NUMERIC(18,4),
    UNITARIO NUMERIC(18,4),
    LOTE VARCHAR(15),
    VALIDADE TIMESTAMP)
AS
DECLARE TODOS SMALLINT;
DECLARE STOKTEXTO VARCHAR(2);
BEGIN
    TODOS = IIF(COALESCE(STOK, 0) = 0, 1, 0);
    STOKTEXTO = IIF(TODOS = 1, '', CAST(STOK AS VARCHAR(2)));
    INICIO = COALESCE(INICIO, TIMESTAMP '0001-01-01 00:00:00');
    FIM = COALESCE(FIM, TIMESTAMP '9999-12-31 23:59:59');
    FOR SELECT X.DATA, X.HORA, X.TIPO, X.TIPOMOV, X.INDICE, X.SEQUENCIA, X.MOVSTOK, X.CCUSTO,
               X.CPS, X.USUARIO, X.QUANTIDADE, X.UNITARIO, X.LOTE, X.VALIDADE
          FROM (
            SELECT E1.DATA, COALESCE(CAST(E1.HORA AS TIME), CAST(E1.DATA AS TIME)) AS HORA,
                   CAST('E' AS CHAR(1)) AS TIPO, E1.TIPOENTRADA AS TIPOMOV, E1.NUMERO AS INDICE,
                   CAST(E2.SEQUENCIA AS BIGINT) AS SEQUENCIA, CAST(E2.MOVSTOK AS SMALLINT) AS MOVSTOK,
                   E1.CCUSTO, CAST(NULL AS INTEGER) AS CPS, E1.CODIGO AS USUARIO,
                   CAST(E2.QUANTIDADE * COALESCE(NULLIF(E2.FATOR, 0), 1) AS NUMERIC(18,4)) AS QUANTIDADE,
                   E2.UNITARIO, E2.LOTE, E2.VALIDADE
              FROM ENTRA2 E2
              JOIN ENTRA1 E1 ON E1.NUMERO = E2.ENTRADA
             WHERE E2.NUMERO = :PRODUTO
               AND (:TODOS = 1 OR E2.MOVSTOK = :STOKTEXTO)
               AND E1.DATA + 0 >= :INICIO AND E1.DATA + 0 < :FIM
            UNION ALL
            SELECT S1.DATA, COALESCE(CAST(S1.HORA AS TIME), CAST(S1.DATA AS TIME)),
                   CAST('S' AS CHAR(1)), S1.TIPOSAIDA, S1.CODSAIDA,
                   S2.SEQUENCIA, CAST(S2.MOVSTOK AS SMALLINT),
                   COALESCE(S2.CCUSTO, S1.CCUSTO), S1.CODIGOINT, S1.CODIGO,
                   S2.QUANTIDADE, S2.CUSTO, S2.LOTE, S2.VALIDADE
              FROM SAIDA2 S2
              JOIN SAIDA1 S1 ON S1.CODSAIDA = S2.CODSAIDA
             WHERE S2.CODIGOMM = :PRODUTO
               AND (:TODOS = 1 OR S2.MOVSTOK = :STOKTEXTO)
               AND S1.DATA + 0 >= :INICIO AND S1.DATA + 0 < :FIM
            UNION ALL
            SELECT D1.DATA, COALESCE(CAST(D1.HORA AS TIME), CAST(D1.DATA AS TIME)),
                   CAST('D' AS CHAR(1)), D1.TIPODEV, D1.NUMERO,
                   CAST(D2.SEQUENCIA AS BIGINT), CAST(D2.MOVSTOK AS SMALLINT),
                   D1.CCUSTO, D1.CODIGOINT, D1.CODIGO,
                   D2.QUANTIDADE, CAST(NULL AS NUMERIC(18,4)), D2.LOTE, D2.VALIDADE
              FROM DEV2 D2
              JOIN DEV1 D1 ON D1.NUMERO = D2.CODDEV
             WHERE D2.NUMERO = :PRODUTO
               AND (:TODOS = 1 OR D2.MOVSTOK = :STOKTEXTO)
               AND D1.DATA + 0 >= :INICIO AND D1.DATA + 0 < :FIM
          ) X
         ORDER BY X.DATA, X.HORA, X.TIPO, X.INDICE, X.SEQUENCIA
          INTO :DATA, :HORA, :TIPO, :TIPOMOV, :INDICE, :SEQUENCIA, :MOVSTOK, :CCUSTO,
               :CPS, :USUARIO, :QUANTIDADE, :UNITARIO, :LOTE, :VALIDADE
    DO
        SUSPEND;
END^

/* One product's inventory figures for [INICIO, FIM) in a stock (0 = all).
   PORNF: entries are dated by their invoice date (ENTRA1.DATAENTR) when it is known.
   SOCONSUMO: SAIDA counts only consumption, i.e. every exit but stock adjustments (type 9);
   the balances still count every movement. */
CREATE PROCEDURE Z_INVENTARIO_PRODUTO (
    PRODUTO INTEGER,
    STOK INTEGER,
    INICIO TIMESTAMP,
    FIM TIMESTAMP,
    PORNF SMALLINT,
    SOCONSUMO SMALLINT)
RETURNS (
    SALDOANTERIOR NUMERIC(18,4),
    ENTRADA NUMERIC(18,4),
    SAIDA NUMERIC(18,4),
    DEVOLUCAO NUMERIC(18,4),
    CUSTOA NUMERIC(18,6),
    CUSTOE NUMERIC(18,6),
    CUSTOS NUMERIC(18,6),
    CUSTOD NUMERIC(18,6),
    CUSTOT NUMERIC(18,6),
    NEGATIVOANT CHAR(1),
    NEGATIVO CHAR(1))
AS
DECLARE TODOS SMALLINT;
DECLARE STOKTEXTO VARCHAR(2);
DECLARE B DOUBLE PRECISION;
DECLARE C DOUBLE PRECISION;
DECLARE Q DOUBLE PRECISION;
DECLARE U DOUBLE PRECISION;
DECLARE VALORANT DOUBLE PRECISION;
DECLARE QE DOUBLE PRECISION = 0;
DECLARE VE DOUBLE PRECISION = 0;
DECLARE QS DOUBLE PRECISION = 0;
DECLARE VS DOUBLE PRECISION = 0;
DECLARE QD DOUBLE PRECISION = 0;
DECLARE VD DOUBLE PRECISION = 0;
DECLARE NOPERIODO SMALLINT = 0;
DECLARE M_DATA TIMESTAMP;
DECLARE M_TIPO CHAR(1);
DECLARE M_TIPOMOV CHAR(1);
DECLARE M_QUANTIDADE NUMERIC(18,4);
DECLARE M_UNITARIO NUMERIC(18,4);
BEGIN
    STOK = COALESCE(STOK, 0);
    TODOS = IIF(STOK = 0, 1, 0);
    STOKTEXTO = IIF(TODOS = 1, '', CAST(STOK AS VARCHAR(2)));
    INICIO = COALESCE(INICIO, TIMESTAMP '0001-01-01 00:00:00');
    FIM = COALESCE(FIM, TIMESTAMP '9999-12-31 23:59:59');
    NEGATIVOANT = 'N';
    NEGATIVO = 'N';
    SELECT COALESCE(SUM(P.SALDOANTERIOR), 0),
           COALESCE(SUM(P.SALDOANTERIOR * COALESCE(P.PSALDOANT, 0)), 0),
           COALESCE(MAX(P.PSALDOANT), 0)
      FROM PRODSTOK P
     WHERE P.PRODUTO = :PRODUTO AND (:TODOS = 1 OR P.STOK = :STOK)
      INTO :B, :VALORANT, :C;
    IF (B > 0) THEN C = VALORANT / B;
    IF (B < 0) THEN NEGATIVOANT = 'S';
    SALDOANTERIOR = B;
    CUSTOA = C;

    FOR SELECT X.DATA, X.TIPO, X.TIPOMOV, X.QUANTIDADE, X.UNITARIO
          FROM (
            SELECT IIF(:PORNF = 1, COALESCE(E1.DATAENTR, E1.DATA), E1.DATA) AS DATA,
                   COALESCE(CAST(E1.HORA AS TIME), CAST(E1.DATA AS TIME)) AS HORA,
                   CAST('E' AS CHAR(1)) AS TIPO, E1.TIPOENTRADA AS TIPOMOV, E1.NUMERO AS INDICE,
                   CAST(E2.SEQUENCIA AS BIGINT) AS SEQUENCIA,
                   CAST(E2.QUANTIDADE * COALESCE(NULLIF(E2.FATOR, 0), 1) AS NUMERIC(18,4)) AS QUANTIDADE,
                   E2.UNITARIO
              FROM ENTRA2 E2
              JOIN ENTRA1 E1 ON E1.NUMERO = E2.ENTRADA
             WHERE E2.NUMERO = :PRODUTO
               AND (:TODOS = 1 OR E2.MOVSTOK = :STOKTEXTO)
            UNION ALL
            SELECT S1.DATA, COALESCE(CAST(S1.HORA AS TIME), CAST(S1.DATA AS TIME)),
                   CAST('S' AS CHAR(1)), S1.TIPOSAIDA, S1.CODSAIDA, S2.SEQUENCIA,
                   S2.QUANTIDADE, S2.CUSTO
              FROM SAIDA2 S2
              JOIN SAIDA1 S1 ON S1.CODSAIDA = S2.CODSAIDA
             WHERE S2.CODIGOMM = :PRODUTO
               AND (:TODOS = 1 OR S2.MOVSTOK = :STOKTEXTO)
               AND S1.DATA + 0 < :FIM
            UNION ALL
            SELECT D1.DATA, COALESCE(CAST(D1.HORA AS TIME), CAST(D1.DATA AS TIME)),
                   CAST('D' AS CHAR(1)), D1.TIPODEV, D1.NUMERO, CAST(D2.SEQUENCIA AS BIGINT),
                   D2.QUANTIDADE, CAST(NULL AS NUMERIC(18,4))
              FROM DEV2 D2
              JOIN DEV1 D1 ON D1.NUMERO = D2.CODDEV
             WHERE D2.NUMERO = :PRODUTO
               AND (:TODOS = 1 OR D2.MOVSTOK = :STOKTEXTO)
               AND D1.DATA + 0 < :FIM
          ) X
         WHERE X.DATA < :FIM
         ORDER BY X.DATA, X.HORA, X.TIPO, X.INDICE, X.SEQUENCIA
          INTO :M_DATA, :M_TIPO, :M_TIPOMOV, :M_QUANTIDADE, :M_UNITARIO
    DO
    BEGIN
        IF (NOPERIODO = 0 AND M_DATA >= INICIO) THEN
        BEGIN
            NOPERIODO = 1;
            SALDOANTERIOR = B;
            CUSTOA = C;
        END
        Q = COALESCE(M_QUANTIDADE, 0);
        IF (M_TIPO = 'E') THEN
        BEGIN
            U = COALESCE(M_UNITARIO, 0);
            IF (B > 0) THEN C = (Q * U + B * C) / (Q + B);
            ELSE C = U;
            B = B + Q;
            IF (NOPERIODO = 1) THEN
            BEGIN
                QE = QE + Q;
                VE = VE + Q * U;
            END
        END
        ELSE IF (M_TIPO = 'S') THEN
        BEGIN
            B = B - Q;
            IF (NOPERIODO = 1 AND (SOCONSUMO = 0 OR M_TIPOMOV IS DISTINCT FROM '9')) THEN
            BEGIN
                QS = QS + Q;
                VS = VS + Q * C;
            END
        END
        ELSE
        BEGIN
            B = B + Q;
            IF (NOPERIODO = 1) THEN
            BEGIN
                QD = QD + Q;
                VD = VD + Q * C;
            END
        END
        IF (B < 0) THEN
        BEGIN
            IF (NOPERIODO = 1) THEN NEGATIVO = 'S';
            ELSE NEGATIVOANT = 'S';
        END
    END
    IF (NOPERIODO = 0) THEN
    BEGIN
        SALDOANTERIOR = B;
        CUSTOA = C;
    END
    ENTRADA = QE;
    SAIDA = QS;
    DEVOLUCAO = QD;
    CUSTOE = IIF(QE <> 0, VE / QE, 0);
    CUSTOS = IIF(QS <> 0, VS / QS, 0);
    CUSTOD = IIF(QD <> 0, VD / QD, 0);
    CUSTOT = C;
    SUSPEND;
END^

/* Balance and moving weighted average cost of a product in a stock (0 = all) over a period
   [INICIO, FIM): the opening figures at INICIO (SALDO1, CUSTO1), the period's average unit
   value of entries (CUSTOE), exits (CUSTOS) and returns (CUSTOD) and the closing figures at
   FIM (SALDO2, CUSTO2). The stock's opening balance PRODSTOK.SALDOANTERIOR (valued at
   PSALDOANT) comes before every movement. An entry into a positive balance averages its unit
   price in; an entry into a zero or negative balance restarts the cost at its unit price;
   exits and returns keep the cost. NEGATIVOANT / NEGATIVO: 'S' when the running balance was
   below zero before / during the period. */
CREATE PROCEDURE Z_SALDO_CUSTO (
    PRODUTO INTEGER,
    STOK INTEGER,
    INICIO TIMESTAMP,
    FIM TIMESTAMP)
RETURNS (
    SALDO1 NUMERIC(18,4),
    CUSTO1 NUMERIC(18,6),
    CUSTOE NUMERIC(18,6),
    CUSTOS NUMERIC(18,6),
    CUSTOD NUMERIC(18,6),
    CUSTO2 NUMERIC(18,6),
    SALDO2 NUMERIC(18,4),
    NEGATIVOANT CHAR(1),
    NEGATIVO CHAR(1))
AS
BEGIN
    SELECT R.SALDOANTERIOR, R.CUSTOA, R.CUSTOE, R.CUSTOS, R.CUSTOD, R.CUSTOT,
           R.SALDOANTERIOR + R.ENTRADA - R.SAIDA + R.DEVOLUCAO, R.NEGATIVOANT, R.NEGATIVO
      FROM Z_INVENTARIO_PRODUTO(:PRODUTO, :STOK, :INICIO, :FIM, 0, 0) R
      INTO :SALDO1, :CUSTO1, :CUSTOE, :CUSTOS, :CUSTOD, :CUSTO2, :SALDO2, :NEGATIVOANT, :NEGATIVO;
    /* from the beginning: the opening cost only stands for a positive opening balance */
    IF (INICIO IS NULL AND SALDO1 <= 0) THEN CUSTO1 = 0;
    SUSPEND;
END^

/* Average cost and balances of a product in a stock (0 = all) for a period given as text.
   An empty start means from the beginning; an empty end means up to now and beyond. */
CREATE PROCEDURE PRODUTOCMU (
    PRODUTO INTEGER,
    DATA1 VARCHAR(40),
    DATA2 VARCHAR(40),
    STOK INTEGER)
RETURNS (
    SALDO1 NUMERIC(18,4),
    CUSTO1 NUMERIC(18,6),
    CUSTOE NUMERIC(18,6),
    CUSTOS NUMERIC(18,6),
    CUSTOD NUMERIC(18,6),
    CUSTO2 NUMERIC(18,6),
    SALDO2 NUMERIC(18,4),
    NEGATIVOANT CHAR(1),
    NEGATIVO CHAR(1))
AS
BEGIN
    SELECT R.SALDO1, R.CUSTO1, R.CUSTOE, R.CUSTOS, R.CUSTOD, R.CUSTO2, R.SALDO2, R.NEGATIVOANT, R.NEGATIVO
      FROM Z_SALDO_CUSTO(:PRODUTO, COALESCE(:STOK, 0), Z_INICIO(:DATA1), Z_FIM(:DATA2)) R
      INTO :SALDO1, :CUSTO1, :CUSTOE, :CUSTOS, :CUSTOD, :CUSTO2, :SALDO2, :NEGATIVOANT, :NEGATIVO;
    SUSPEND;
END^

/* Movement ledger of the products a filter selects ("WHERE NUMERO = 12",
   "where (tipo between 1 and 3) and (produtos.ativo = 'S')", any condition over PRODUTOS)
   in a stock (0 = all) over a period given as text.
   For each product the first row carries the balance at the start of the period in
   QUANTIDADE (signed, possibly 0 or negative), with TIPO 'A', no INDICE and no HORA, dated
   the first day, and the average unit cost at that moment in UNITARIO. It is always there
   when the filter selects a single product; for wider filters a product that has neither a
   balance nor a movement in the period is left out. Then one row per movement in ledger
   order: TIPO 'E' entry, 'S' exit, 'D' return, QUANTIDADE positive in stock units, INDICE the
   document number, TIPOMOV the document's type code, CPS the patient attendance. */
CREATE PROCEDURE CARDEX (
    FILTRO VARCHAR(4000),
    DATA1 VARCHAR(40),
    DATA2 VARCHAR(40),
    ESTOQUE INTEGER)
RETURNS (
    PRODUTO INTEGER,
    INDICE INTEGER,
    DATA DATE,
    HORA TIME,
    CCUSTO INTEGER,
    CPS INTEGER,
    QUANTIDADE NUMERIC(18,4),
    USUARIO INTEGER,
    TIPO CHAR(1),
    TIPOMOV CHAR(1),
    UNITARIO NUMERIC(18,4),
    STOK SMALLINT)
AS
DECLARE INICIO TIMESTAMP;
DECLARE FIM TIMESTAMP;
DECLARE CONDICAO VARCHAR(4100);
DECLARE PRODUTOS INTEGER;
DECLARE SALDOINICIAL NUMERIC(18,4);
DECLARE CUSTOINICIAL NUMERIC(18,4);
DECLARE ABERTURA SMALLINT;
DECLARE M_DATA TIMESTAMP;
DECLARE M_HORA TIME;
DECLARE M_TIPO CHAR(1);
DECLARE M_TIPOMOV CHAR(1);
DECLARE M_INDICE INTEGER;
DECLARE M_STOK SMALLINT;
DECLARE M_CCUSTO INTEGER;
DECLARE M_CPS INTEGER;
DECLARE M_USUARIO INTEGER;
DECLARE M_QUANTIDADE NUMERIC(18,4);
DECLARE M_UNITARIO NUMERIC(18,4);
BEGIN
    ESTOQUE = COALESCE(ESTOQUE, 0);
    INICIO = Z_INICIO(DATA1);
    FIM = Z_FIM(DATA2);
    CONDICAO = TRIM(COALESCE(FILTRO, ''));
    IF (CONDICAO <> '' AND UPPER(LEFT(CONDICAO, 5)) <> 'WHERE') THEN
        CONDICAO = 'WHERE ' || CONDICAO;

    EXECUTE STATEMENT 'SELECT COUNT(*) FROM PRODUTOS ' || CONDICAO INTO :PRODUTOS;

    FOR EXECUTE STATEMENT 'SELECT PRODUTOS.NUMERO FROM PRODUTOS ' || CONDICAO || ' ORDER BY 1'
        INTO :PRODUTO
    DO
    BEGIN
        SELECT R.SALDO1, R.CUSTO1 FROM Z_SALDO_CUSTO(:PRODUTO, :ESTOQUE, :INICIO, :INICIO) R
          INTO :SALDOINICIAL, :CUSTOINICIAL;
        ABERTURA = 0;

        FOR SELECT M.DATA, M.HORA, M.TIPO, M.TIPOMOV, M.INDICE, M.MOVSTOK, M.CCUSTO, M.CPS,
                   M.USUARIO, M.QUANTIDADE, M.UNITARIO
              FROM Z_MOVIMENTOS(:PRODUTO, :ESTOQUE, :INICIO, :FIM) M
              INTO :M_DATA, :M_HORA, :M_TIPO, :M_TIPOMOV, :M_INDICE, :M_STOK, :M_CCUSTO, :M_CPS,
                   :M_USUARIO, :M_QUANTIDADE, :M_UNITARIO
        DO
        BEGIN
            IF (ABERTURA = 0) THEN
            BEGIN
                ABERTURA = 1;
                INDICE = NULL; HORA = NULL; CCUSTO = NULL; CPS = NULL; USUARIO = NULL;
                TIPOMOV = NULL;
                DATA = CAST(COALESCE(INICIO, M_DATA) AS DATE);
                QUANTIDADE = SALDOINICIAL;
                TIPO = 'A';
                UNITARIO = CUSTOINICIAL;
                STOK = IIF(ESTOQUE = 0, NULL, ESTOQUE);
                SUSPEND;
            END
            DATA = CAST(M_DATA AS DATE);
            HORA = M_HORA;
            TIPO = M_TIPO;
            TIPOMOV = M_TIPOMOV;
            INDICE = M_INDICE;
            STOK = M_STOK;
            CCUSTO = M_CCUSTO;
            CPS = M_CPS;
            USUARIO = M_USUARIO;
            QUANTIDADE = M_QUANTIDADE;
            UNITARIO = M_UNITARIO;
            SUSPEND;
        END

        IF (ABERTURA = 0 AND (PRODUTOS = 1 OR SALDOINICIAL <> 0)) THEN
        BEGIN
            INDICE = NULL; HORA = NULL; CCUSTO = NULL; CPS = NULL; USUARIO = NULL;
            TIPOMOV = NULL;
            DATA = COALESCE(CAST(INICIO AS DATE), CURRENT_DATE);
            QUANTIDADE = SALDOINICIAL;
            TIPO = 'A';
            UNITARIO = CUSTOINICIAL;
            STOK = IIF(ESTOQUE = 0, NULL, ESTOQUE);
            SUSPEND;
        END
    END
END^

/* Balance of a product in a stock (0 = all) at the end of the given day (or at the given
   moment); without a date, the current balance. */
CREATE PROCEDURE SALDO_PRODUTO_STOK_DATA (
    PRODUTO INTEGER,
    STOK INTEGER,
    DATA VARCHAR(40))
RETURNS (
    SALDO NUMERIC(18,4))
AS
DECLARE FIM TIMESTAMP;
DECLARE TODOS SMALLINT;
DECLARE STOKTEXTO VARCHAR(2);
DECLARE ENTRADAS NUMERIC(18,4);
DECLARE SAIDAS NUMERIC(18,4);
DECLARE DEVOLUCOES NUMERIC(18,4);
DECLARE ATUAL SMALLINT;
BEGIN
    STOK = COALESCE(STOK, 0);
    ATUAL = IIF(Z_FIM(DATA) IS NULL, 1, 0);
    FIM = COALESCE(Z_FIM(DATA), TIMESTAMP '9999-12-31 23:59:59');
    TODOS = IIF(STOK = 0, 1, 0);
    STOKTEXTO = IIF(TODOS = 1, '', CAST(STOK AS VARCHAR(2)));

    SELECT COALESCE(SUM(P.SALDOANTERIOR), 0) FROM PRODSTOK P
     WHERE P.PRODUTO = :PRODUTO AND (:TODOS = 1 OR P.STOK = :STOK)
      INTO :SALDO;
    /* an entry whose header has no date yet counts in the current balance only */
    SELECT COALESCE(SUM(E2.QUANTIDADE * COALESCE(NULLIF(E2.FATOR, 0), 1)), 0)
      FROM ENTRA2 E2 JOIN ENTRA1 E1 ON E1.NUMERO = E2.ENTRADA
     WHERE E2.NUMERO = :PRODUTO AND (:TODOS = 1 OR E2.MOVSTOK = :STOKTEXTO)
       AND (:ATUAL = 1 OR E1.DATA + 0 < :FIM)
      INTO :ENTRADAS;
    SELECT COALESCE(SUM(S2.QUANTIDADE), 0)
      FROM SAIDA2 S2 JOIN SAIDA1 S1 ON S1.CODSAIDA = S2.CODSAIDA
     WHERE S2.CODIGOMM = :PRODUTO AND (:TODOS = 1 OR S2.MOVSTOK = :STOKTEXTO) AND S1.DATA + 0 < :FIM
      INTO :SAIDAS;
    SELECT COALESCE(SUM(D2.QUANTIDADE), 0)
      FROM DEV2 D2 JOIN DEV1 D1 ON D1.NUMERO = D2.CODDEV
     WHERE D2.NUMERO = :PRODUTO AND (:TODOS = 1 OR D2.MOVSTOK = :STOKTEXTO) AND D1.DATA + 0 < :FIM
      INTO :DEVOLUCOES;
    SALDO = SALDO + ENTRADAS - SAIDAS + DEVOLUCOES;
    SUSPEND;
END^

/* Unit price (per stock unit) of the product's latest purchase entry (type "1") up to the end
   of the given day, in any stock; 0 when it was never bought. */
CREATE PROCEDURE CALC_ULTPRECO (
    PRODUTO INTEGER,
    DATA VARCHAR(40))
RETURNS (
    ULTIMACOMPRA NUMERIC(18,4))
AS
DECLARE FIM TIMESTAMP;
BEGIN
    FIM = COALESCE(Z_FIM(DATA), TIMESTAMP '9999-12-31 23:59:59');
    ULTIMACOMPRA = NULL;
    SELECT FIRST 1 E2.UNITARIO
      FROM ENTRA2 E2 JOIN ENTRA1 E1 ON E1.NUMERO = E2.ENTRADA
     WHERE E2.NUMERO = :PRODUTO
       AND E1.TIPOENTRADA = '1'
       AND E2.UNITARIO > 0
       AND E1.DATA + 0 < :FIM
     ORDER BY E1.DATA DESC, E1.HORA DESC NULLS LAST, E2.SEQUENCIA DESC
      INTO :ULTIMACOMPRA;
    ULTIMACOMPRA = COALESCE(ULTIMACOMPRA, 0);
    SUSPEND;
END^

/* Open lots of a product in a stock (0 = all): for each lot and expiry date, the signed sum of
   what entered (entry lines), left (exit lines), came back (return lines) and was corrected
   (adjustment lot lines) under that lot. Movements without a lot are not lots and are left
   out; lots whose sum is zero are left out. Callers group again and keep the sign they need. */
CREATE PROCEDURE LOTEVALIDADE (
    NUMERO INTEGER,
    STOK INTEGER)
RETURNS (
    LOTE VARCHAR(15),
    VALIDADE DATE,
    QTDE NUMERIC(18,4))
AS
DECLARE TODOS SMALLINT;
DECLARE STOKTEXTO VARCHAR(2);
BEGIN
    TODOS = IIF(COALESCE(STOK, 0) = 0, 1, 0);
    STOKTEXTO = IIF(TODOS = 1, '', CAST(STOK AS VARCHAR(2)));
    FOR SELECT X.LOTE, X.VALIDADE, SUM(X.QTDE)
          FROM (
            SELECT TRIM(E2.LOTE) AS LOTE, CAST(E2.VALIDADE AS DATE) AS VALIDADE,
                   CAST(E2.QUANTIDADE * COALESCE(NULLIF(E2.FATOR, 0), 1) AS NUMERIC(18,4)) AS QTDE
              FROM ENTRA2 E2
             WHERE E2.NUMERO = :NUMERO AND (:TODOS = 1 OR E2.MOVSTOK = :STOKTEXTO)
               AND TRIM(E2.LOTE) <> ''
            UNION ALL
            SELECT TRIM(S2.LOTE), CAST(S2.VALIDADE AS DATE), -S2.QUANTIDADE
              FROM SAIDA2 S2
             WHERE S2.CODIGOMM = :NUMERO AND (:TODOS = 1 OR S2.MOVSTOK = :STOKTEXTO)
               AND TRIM(S2.LOTE) <> ''
            UNION ALL
            SELECT TRIM(D2.LOTE), CAST(D2.VALIDADE AS DATE), D2.QUANTIDADE
              FROM DEV2 D2
             WHERE D2.NUMERO = :NUMERO AND (:TODOS = 1 OR D2.MOVSTOK = :STOKTEXTO)
               AND TRIM(D2.LOTE) <> ''
            UNION ALL
            SELECT TRIM(A.LOTE), CAST(A.VALIDADE AS DATE), CAST(A.QUANTIDADE AS NUMERIC(18,4))
              FROM AJUSTELOTEVAL A
             WHERE A.CODIGOMM = :NUMERO AND (:TODOS = 1 OR A.STOK = :STOK)
               AND TRIM(A.LOTE) <> ''
          ) X
         GROUP BY X.LOTE, X.VALIDADE
        HAVING SUM(X.QTDE) <> 0
         ORDER BY X.VALIDADE, X.LOTE
          INTO :LOTE, :VALIDADE, :QTDE
    DO
        SUSPEND;
END^

/* What a cost centre holds of a product: the quantity issued to it less the quantity it gave
   back, in whole units. No row when the cost centre never moved the product. */
CREATE PROCEDURE PRODUTOCENTRODECUSTO (
    PRODUTO INTEGER,
    CCUSTO INTEGER)
RETURNS (
    SALDO INTEGER)
AS
DECLARE SAIDAS NUMERIC(18,4);
DECLARE DEVOLUCOES NUMERIC(18,4);
DECLARE LINHAS INTEGER;
DECLARE LINHASDEV INTEGER;
BEGIN
    SELECT COUNT(*), COALESCE(SUM(S2.QUANTIDADE), 0)
      FROM SAIDA2 S2 JOIN SAIDA1 S1 ON S1.CODSAIDA = S2.CODSAIDA
     WHERE S2.CODIGOMM = :PRODUTO AND COALESCE(S2.CCUSTO, S1.CCUSTO) = :CCUSTO
      INTO :LINHAS, :SAIDAS;
    SELECT COUNT(*), COALESCE(SUM(D2.QUANTIDADE), 0)
      FROM DEV2 D2 JOIN DEV1 D1 ON D1.NUMERO = D2.CODDEV
     WHERE D2.NUMERO = :PRODUTO AND D1.CCUSTO = :CCUSTO
      INTO :LINHASDEV, :DEVOLUCOES;
    IF (LINHAS + LINHASDEV = 0) THEN EXIT;
    SALDO = CAST(ROUND(SAIDAS - DEVOLUCOES, 0) AS INTEGER);
    SUSPEND;
END^

SET TERM ; ^
