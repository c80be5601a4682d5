/*
 * What the quotation printouts read about a product's stock: its balance over a range of
 * stocks (PRODSALDO), its consumption over a period (RELENTRACONSUMO, every product of a class
 * range at once) and, per product of a quotation, the balance and the consumption of the three
 * months of a period (AUTORIZAITEM).
 *
 * Consumption is what left a stock (exit lines whose MOVSTOK is the stock), stock adjustments
 * (exit type '9') left out, less what came back to it (return lines of that stock) in the same
 * period. A period runs from the first day's start to the last day's end.
 */

SET TERM ^ ;

/* Balance of a product summed over the stocks STOK1..STOK2; 0 when it has no stock row. */
CREATE PROCEDURE PRODSALDO (
    PRODUTO INTEGER,
    STOK1 INTEGER,
    STOK2 INTEGER)
RETURNS (
    SALDO NUMERIC(18,4))
AS
BEGIN
    SELECT COALESCE(SUM(SALDO), 0) FROM PRODSTOK
     WHERE PRODUTO = :PRODUTO AND STOK BETWEEN :STOK1 AND :STOK2
      INTO :SALDO;
    SUSPEND;
END^

/* Consumption of one product from stock STOK between INICIO (inclusive) and FIM (exclusive). */
CREATE PROCEDURE Z_CONSUMO_PRODUTO (
    PRODUTO INTEGER,
    STOK VARCHAR(10),
    INICIO TIMESTAMP,
    FIM TIMESTAMP)
RETURNS (
    QTDE NUMERIC(18,4))
AS
DECLARE DEVOLVIDO NUMERIC(18,4);
BEGIN
    SELECT COALESCE(SUM(S2.QUANTIDADE), 0)
      FROM SAIDA2 S2
      JOIN SAIDA1 S1 ON S1.CODSAIDA = S2.CODSAIDA
     WHERE S2.CODIGOMM = :PRODUTO
       AND S2.MOVSTOK = TRIM(:STOK)
       AND S1.DATA >= :INICIO AND S1.DATA < :FIM
       AND COALESCE(S1.TIPOSAIDA, '') <> '9'
      INTO :QTDE;
    SELECT COALESCE(SUM(D2.QUANTIDADE), 0)
      FROM DEV2 D2
      JOIN DEV1 D1 ON D1.NUMERO = D2.CODDEV
     WHERE D2.NUMERO = :PRODUTO
       AND D2.MOVSTOK = TRIM(:STOK)
       AND D1.DATA >= :INICIO AND D1.DATA < :FIM
      INTO :DEVOLVIDO;
    QTDE = QTDE - DEVOLVIDO;
    SUSPEND;
END^

/* Consumption from stock STOK between the dates INICIO and FINAL (both whole days) of every
   product whose class (PRODUTOS.TIPO) lies in TIPO1..TIPO2 and that left the stock then; one
   row per product. */
CREATE PROCEDURE RELENTRACONSUMO (
    INICIO DATE,
    FINAL DATE,
    TIPO1 INTEGER,
    TIPO2 INTEGER,
    STOK VARCHAR(10))
RETURNS (
    CODIGOMM INTEGER,
    QTDECONS NUMERIC(18,4))
AS
DECLARE DE TIMESTAMP;
DECLARE ATE TIMESTAMP;
BEGIN
    DE = CAST(INICIO AS TIMESTAMP);
    ATE = CAST(FINAL + 1 AS TIMESTAMP);
    FOR SELECT DISTINCT S2.CODIGOMM
          FROM SAIDA2 S2
          JOIN SAIDA1 S1 ON S1.CODSAIDA = S2.CODSAIDA
          JOIN PRODUTOS P ON P.NUMERO = S2.CODIGOMM
         WHERE S1.DATA >= :DE AND S1.DATA < :ATE
           AND S2.MOVSTOK = TRIM(:STOK)
           AND P.TIPO BETWEEN :TIPO1 AND :TIPO2
          INTO :CODIGOMM
    DO
    BEGIN
        SELECT QTDE FROM Z_CONSUMO_PRODUTO(:CODIGOMM, :STOK, :DE, :ATE) INTO :QTDECONS;
        SUSPEND;
    END
END^

/* One row per product of quotation PEDIDO: its name, its balance in stock STOK, its consumption
   from that stock in each of the three months of DATA1..DATA2 (MES1 the month of DATA1, MES3
   the month of DATA2), COMPRAR = the average month's consumption less the balance (never below
   0) and QTDE = the quantity the quotation's lines ask for. */
CREATE PROCEDURE AUTORIZAITEM (
    PEDIDO INTEGER,
    STOK INTEGER,
    DATA1 DATE,
    DATA2 DATE)
RETURNS (
    CODIGOMM INTEGER,
    PRODUTO VARCHAR(100),
    SALDO NUMERIC(18,4),
    MES1 NUMERIC(18,4),
    MES2 NUMERIC(18,4),
    MES3 NUMERIC(18,4),
    COMPRAR NUMERIC(18,4),
    QTDE NUMERIC(18,4))
AS
DECLARE M1 TIMESTAMP;
DECLARE M2 TIMESTAMP;
DECLARE M3 TIMESTAMP;
DECLARE FIM TIMESTAMP;
DECLARE ESTOQUE VARCHAR(10);
BEGIN
    M1 = CAST(DATA1 - EXTRACT(DAY FROM DATA1) + 1 AS TIMESTAMP);
    M2 = DATEADD(1 MONTH TO M1);
    M3 = DATEADD(2 MONTH TO M1);
    FIM = CAST(DATA2 + 1 AS TIMESTAMP);
    ESTOQUE = CAST(STOK AS VARCHAR(10));
    FOR SELECT I.CODIGOMM, MAX(SUBSTRING(COALESCE(P.A_NOME, P.NOMECOMPLETO) FROM 1 FOR 100)),
               SUM(COALESCE(I.QTDE, 0))
          FROM PEDIDOITEM I
          LEFT JOIN PRODUTOS P ON P.NUMERO = I.CODIGOMM
         WHERE I.PEDIDO = :PEDIDO AND I.CODIGOMM IS NOT NULL
         GROUP BY I.CODIGOMM
          INTO :CODIGOMM, :PRODUTO, :QTDE
    DO
    BEGIN
        SELECT COALESCE(SUM(SALDO), 0) FROM PRODSTOK
         WHERE PRODUTO = :CODIGOMM AND STOK = :STOK
          INTO :SALDO;
        SELECT QTDE FROM Z_CONSUMO_PRODUTO(:CODIGOMM, :ESTOQUE, :M1, :M2) INTO :MES1;
        SELECT QTDE FROM Z_CONSUMO_PRODUTO(:CODIGOMM, :ESTOQUE, :M2, :M3) INTO :MES2;
        SELECT QTDE FROM Z_CONSUMO_PRODUTO(:CODIGOMM, :ESTOQUE, :M3, :FIM) INTO :MES3;
        COMPRAR = (MES1 + MES2 + MES3) / 3 - SALDO;
        IF (COMPRAR < 0) THEN COMPRAR = 0;
        SUSPEND;
    END
END^

SET TERM ; ^
