/*
 * The product register's exits chart with "Retirar Pag. Empréstimos": the quantity leaving the
 * stocks STOK1..STOK2 per month of ANO, leaving out the exits that pay back a loan (exit type
 * '3'), which are not consumption. Months without exits are left out. Stocks are those of the
 * exit lines (MOVSTOK), compared as numbers.
 */

SET TERM ^ ;

CREATE PROCEDURE SAIDASANO3 (
    PRODUTO INTEGER,
    ANO INTEGER,
    STOK1 INTEGER,
    STOK2 INTEGER)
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
           AND S1.DATA >= :INICIO AND S1.DATA < :FIM
           AND CAST(S2.MOVSTOK AS INTEGER) BETWEEN :STOK1 AND :STOK2
           AND S1.TIPOSAIDA IS DISTINCT FROM '3'
         GROUP BY 1
         ORDER BY 1
          INTO :MES, :QTDE
    DO
        SUSPEND;
END^

SET TERM ; ^
