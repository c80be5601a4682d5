/*
 * The product register's exits chart with "Retirar Pag. Empréstimos": the quantity leaving the
 * stocks STOK1..STOK2 per month of ANO without the exits that pay back a loan (exit type '3'),
 * which are not consumption. Months left without exits are left out. The sums are those of
 * SAIDASANO1 over every cost centre.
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
DECLARE EMPRESTIMO NUMERIC(18,4);
BEGIN
    FOR SELECT T.MES, T.QTDE, P.QTDE
          FROM SAIDASANO1(:PRODUTO, :ANO, :STOK1, :STOK2, NULL, -2147483648, 2147483647) T
          LEFT JOIN SAIDASANO1(:PRODUTO, :ANO, :STOK1, :STOK2, '3', -2147483648, 2147483647) P ON (P.MES = T.MES)
          INTO :MES, :QTDE, :EMPRESTIMO
    DO
    BEGIN
        IF (EMPRESTIMO IS NULL OR QTDE <> EMPRESTIMO) THEN
        BEGIN
            QTDE = QTDE - COALESCE(EMPRESTIMO, 0);
            SUSPEND;
        END
    END
END^

SET TERM ; ^
