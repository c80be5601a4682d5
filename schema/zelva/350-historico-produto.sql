/*
 * The history of one product that its charts read: exits per month of a year and per year,
 * and the daily balance, reorder level and daily entries, exits and returns of a stock over a
 * period. Stocks are those of the movement lines (MOVSTOK), as in the ledger; a stock range
 * compares numbers, so stock 10 lies between 2 and 12. Exit quantities are in stock units.
 */

SET TERM ^ ;

/* Quantity leaving the stocks STOK1..STOK2 per month of ANO, months without exits left out.
   TIPOSAIDA NULL: every exit kind. The cost centre is the line's, else the document's. */
CREATE PROCEDURE SAIDASANO1 (
    PRODUTO INTEGER,
    ANO INTEGER,
    STOK1 INTEGER,
    STOK2 INTEGER,
    TIPOSAIDA CHAR(1),
    CCUSTO1 INTEGER,
    CCUSTO2 INTEGER)
RETURNS (
    MES SMALLINT,
    QTDE NUMERIC(18,4))
AS
DECLARE INICIO TIMESTAMP;
DECLARE FIM TIMESTAMP;
BEGIN
    IF (ANO IS NULL) THEN EXIT;
    INICIO = CAST(ANO || '-01-01 00:00:00' AS TIMESTAMP);
    FIM = DATEADD(1 YEAR TO INICIO);
    FOR SELECT EXTRACT(MONTH FROM S1.DATA), SUM(S2.QUANTIDADE)
          FROM SAIDA2 S2
          JOIN SAIDA1 S1 ON S1.CODSAIDA = S2.CODSAIDA
         WHERE S2.CODIGOMM = :PRODUTO
           AND S1.DATA + 0 >= :INICIO AND S1.DATA + 0 < :FIM
           AND CAST(S2.MOVSTOK AS INTEGER) BETWEEN :STOK1 AND :STOK2
           AND (:TIPOSAIDA IS NULL OR S1.TIPOSAIDA = :TIPOSAIDA)
           AND COALESCE(S2.CCUSTO, S1.CCUSTO) BETWEEN :CCUSTO1 AND :CCUSTO2
         GROUP BY 1
         ORDER BY 1
          INTO :MES, :QTDE
    DO
        SUSPEND;
END^

/* Quantity leaving the stocks STOK1..STOK2 per year, over every year with exits. */
CREATE PROCEDURE SAIDAS_POR_ANO (
    PRODUTO INTEGER,
    STOK1 INTEGER,
    STOK2 INTEGER)
RETURNS (
    ANO SMALLINT,
    QTDE NUMERIC(18,4))
AS
BEGIN
    FOR SELECT EXTRACT(YEAR FROM S1.DATA), SUM(S2.QUANTIDADE)
          FROM SAIDA2 S2
          JOIN SAIDA1 S1 ON S1.CODSAIDA = S2.CODSAIDA
         WHERE S2.CODIGOMM = :PRODUTO
           AND CAST(S2.MOVSTOK AS INTEGER) BETWEEN :STOK1 AND :STOK2
         GROUP BY 1
         ORDER BY 1
          INTO :ANO, :QTDE
    DO
        SUSPEND;
END^

/* The product's balance in the stock (0: all stocks) at the end of each day of the period
   that has movements, after an opening row on the first day with the balance before it;
   RESUPRIMENTO is the stock's reorder level (the sum over the stocks for all). */
CREATE PROCEDURE INTEGRAESDQUANT (
    STOK INTEGER,
    PRODUTO INTEGER,
    DATAINICIAL VARCHAR(40),
    DATAFINAL VARCHAR(40))
RETURNS (
    DATA DATE,
    RESUPRIMENTO INTEGER,
    SALDO NUMERIC(18,4))
AS
DECLARE INICIO TIMESTAMP;
DECLARE FIM TIMESTAMP;
DECLARE DIA DATE;
DECLARE TIPO CHAR(1);
DECLARE QUANTIDADE NUMERIC(18,4);
DECLARE M_DATA TIMESTAMP;
BEGIN
    INICIO = Z_INICIO(DATAINICIAL);
    FIM = Z_FIM(DATAFINAL);
    IF (INICIO IS NULL OR FIM IS NULL OR FIM <= INICIO) THEN EXIT;
    SELECT CAST(COALESCE(SUM(P.RESUPRIMENTO), 0) AS INTEGER) FROM PRODSTOK P
     WHERE P.PRODUTO = :PRODUTO AND (COALESCE(:STOK, 0) = 0 OR P.STOK = :STOK)
      INTO :RESUPRIMENTO;
    SELECT R.SALDO2 FROM Z_SALDO_CUSTO(:PRODUTO, :STOK, NULL, :INICIO) R INTO :SALDO;
    SALDO = COALESCE(SALDO, 0);
    DATA = CAST(INICIO AS DATE);
    DIA = DATA;
    FOR SELECT M.DATA, M.TIPO, M.QUANTIDADE
          FROM Z_MOVIMENTOS(:PRODUTO, :STOK, :INICIO, :FIM) M
          INTO :M_DATA, :TIPO, :QUANTIDADE
    DO
    BEGIN
        IF (CAST(M_DATA AS DATE) <> DIA) THEN
        BEGIN
            SUSPEND;
            DIA = CAST(M_DATA AS DATE);
            DATA = DIA;
        END
        SALDO = SALDO + IIF(TIPO = 'S', -1, 1) * COALESCE(QUANTIDADE, 0);
    END
    SUSPEND;
END^

/* The product's quantity per day of the period in the stock (0: all stocks) for one kind of
   movement: TIPO 'E' entries, 'S' exits, 'D' returns. */
CREATE PROCEDURE INTEGRAESDQUANTTIPO (
    STOK INTEGER,
    PRODUTO INTEGER,
    DATAINICIAL VARCHAR(40),
    DATAFINAL VARCHAR(40),
    TIPO CHAR(1))
RETURNS (
    DATA DATE,
    QUANTIDADE NUMERIC(18,4))
AS
DECLARE INICIO TIMESTAMP;
DECLARE FIM TIMESTAMP;
BEGIN
    INICIO = Z_INICIO(DATAINICIAL);
    FIM = Z_FIM(DATAFINAL);
    IF (INICIO IS NULL OR FIM IS NULL) THEN EXIT;
    FOR SELECT CAST(M.DATA AS DATE), SUM(M.QUANTIDADE)
          FROM Z_MOVIMENTOS(:PRODUTO, :STOK, :INICIO, :FIM) M
         WHERE M.TIPO = UPPER(:TIPO)
         GROUP BY 1
         ORDER BY 1
          INTO :DATA, :QUANTIDADE
    DO
        SUSPEND;
END^

SET TERM ; ^
