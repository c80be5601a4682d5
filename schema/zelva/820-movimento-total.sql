/*
 * The movement totals of a product in a stock, from which the quotation's consistency check
 * rewrites the per-stock copies kept on the product row for the stocks 1 to 4 (PRODUTOS.ENTRADA,
 * SAIDA, DEVOLUCAO = stock 1; the columns ending in 1 to 3 = stocks 2 to 4).
 *
 * Entries count in stock units (quantity times the line's factor), exits and returns as they
 * are, as the PRODSTOK triggers post them.
 */

SET TERM ^ ;

CREATE PROCEDURE MOVIMENTOTOTAL (STOK INTEGER, PRODUTO INTEGER)
RETURNS (TOTALSAIDA NUMERIC(18,4), TOTALDEVOLUCAO NUMERIC(18,4), TOTALENTRADA NUMERIC(18,4))
AS
BEGIN
    SELECT COALESCE(SUM(E.QUANTIDADE * COALESCE(NULLIF(E.FATOR, 0), 1)), 0) FROM ENTRA2 E
        WHERE E.NUMERO = :PRODUTO AND Z_STOK(E.MOVSTOK) = :STOK
        INTO :TOTALENTRADA;
    SELECT COALESCE(SUM(S.QUANTIDADE), 0) FROM SAIDA2 S
        WHERE S.CODIGOMM = :PRODUTO AND Z_STOK(S.MOVSTOK) = :STOK
        INTO :TOTALSAIDA;
    SELECT COALESCE(SUM(D.QUANTIDADE), 0) FROM DEV2 D
        WHERE D.NUMERO = :PRODUTO AND Z_STOK(D.MOVSTOK) = :STOK
        INTO :TOTALDEVOLUCAO;
    SUSPEND;
END^

SET TERM ; ^
