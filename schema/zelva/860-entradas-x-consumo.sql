/*
 * Purchases against consumption: RELENTRACONSUMO also gives, per product of the class range,
 * what was bought for the stock in the period (purchase entries, TIPOENTRADA '1': quantity and
 * value) beside what it consumed, and the product's name. A product bought but not consumed
 * gets its row with QTDECONS 0, so callers that sum the consumption per product read the same
 * figures as before.
 */

SET TERM ^ ;

CREATE OR ALTER PROCEDURE RELENTRACONSUMO (
    INICIO DATE,
    FINAL DATE,
    TIPO1 INTEGER,
    TIPO2 INTEGER,
    STOK VARCHAR(10))
RETURNS (
    CODIGOMM INTEGER,
    QTDECONS NUMERIC(18,4),
    PRODUTO VARCHAR(200),
    QTDEENT NUMERIC(18,4),
    TOTALENT NUMERIC(18,4))
AS
DECLARE DE TIMESTAMP;
DECLARE ATE TIMESTAMP;
BEGIN
    DE = CAST(INICIO AS TIMESTAMP);
    ATE = CAST(FINAL + 1 AS TIMESTAMP);
    FOR SELECT M.CODIGOMM, MAX(P.A_NOME)
          FROM (SELECT S2.CODIGOMM
                  FROM SAIDA2 S2
                  JOIN SAIDA1 S1 ON S1.CODSAIDA = S2.CODSAIDA
                 WHERE S1.DATA >= :DE AND S1.DATA < :ATE
                   AND S2.MOVSTOK = TRIM(:STOK)
                UNION
                SELECT E2.NUMERO
                  FROM ENTRA2 E2
                  JOIN ENTRA1 E1 ON E1.NUMERO = E2.ENTRADA
                 WHERE E1.DATA >= :DE AND E1.DATA < :ATE
                   AND E1.TIPOENTRADA = '1'
                   AND E2.MOVSTOK = TRIM(:STOK)) M
          JOIN PRODUTOS P ON P.NUMERO = M.CODIGOMM
         WHERE P.TIPO BETWEEN :TIPO1 AND :TIPO2
         GROUP BY M.CODIGOMM
          INTO :CODIGOMM, :PRODUTO
    DO
    BEGIN
        SELECT QTDE FROM Z_CONSUMO_PRODUTO(:CODIGOMM, :STOK, :DE, :ATE) INTO :QTDECONS;
        SELECT COALESCE(SUM(E2.QUANTIDADE), 0), COALESCE(SUM(E2.QUANTIDADE * E2.UNITARIO), 0)
          FROM ENTRA2 E2
          JOIN ENTRA1 E1 ON E1.NUMERO = E2.ENTRADA
         WHERE E2.NUMERO = :CODIGOMM
           AND E2.MOVSTOK = TRIM(:STOK)
           AND E1.TIPOENTRADA = '1'
           AND E1.DATA >= :DE AND E1.DATA < :ATE
          INTO :QTDEENT, :TOTALENT;
        SUSPEND;
    END
END^

SET TERM ; ^
