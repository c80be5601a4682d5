/*
 * The yearly exit statistics: per month of ANO, the quantity a product left the stocks
 * STOK1..STOK2 by exit lines (SAIDASANO2) and came back by return lines (DEVOLVEANO1). Stocks
 * are those of the movement lines (MOVSTOK), as in SAIDASANO1; exits are dated by their
 * document, returns by theirs. Months without movement are left out.
 */

SET TERM ^ ;

/* TIPO: one exit type; NULL, empty or '0' every type. Every cost centre. */
CREATE PROCEDURE SAIDASANO2 (
    PRODUTO INTEGER,
    ANO INTEGER,
    STOK1 INTEGER,
    STOK2 INTEGER,
    TIPO CHAR(1))
RETURNS (
    MES SMALLINT,
    QTDE NUMERIC(18,4))
AS
BEGIN
    IF (TRIM(COALESCE(TIPO, '')) IN ('', '0')) THEN
        TIPO = NULL;
    FOR SELECT T.MES, T.QTDE
          FROM SAIDASANO1(:PRODUTO, :ANO, :STOK1, :STOK2, :TIPO, -2147483648, 2147483647) T
          INTO :MES, :QTDE
    DO
        SUSPEND;
END^

/* TIPODEVOLUCAO: one return type; NULL or empty every type. CCUSTO1..CCUSTO2: the return
   documents' cost centres. */
CREATE PROCEDURE DEVOLVEANO1 (
    PRODUTO INTEGER,
    ANO INTEGER,
    STOK1 INTEGER,
    STOK2 INTEGER,
    TIPODEVOLUCAO CHAR(1),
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
    IF (TRIM(COALESCE(TIPODEVOLUCAO, '')) = '') THEN
        TIPODEVOLUCAO = NULL;
    INICIO = CAST(ANO || '-01-01 00:00:00' AS TIMESTAMP);
    FIM = DATEADD(1 YEAR TO INICIO);
    FOR SELECT EXTRACT(MONTH FROM D1.DATA), SUM(D2.QUANTIDADE)
          FROM DEV2 D2
          JOIN DEV1 D1 ON D1.NUMERO = D2.CODDEV
         WHERE D2.NUMERO = :PRODUTO
           AND D1.DATA >= :INICIO AND D1.DATA < :FIM
           AND CAST(D2.MOVSTOK AS INTEGER) BETWEEN :STOK1 AND :STOK2
           AND (:TIPODEVOLUCAO IS NULL OR D1.TIPODEV = :TIPODEVOLUCAO)
           AND COALESCE(D1.CCUSTO, 0) BETWEEN COALESCE(:CCUSTO1, -2147483648) AND COALESCE(:CCUSTO2, 2147483647)
         GROUP BY 1
         ORDER BY 1
          INTO :MES, :QTDE
    DO
        SUSPEND;
END^

SET TERM ; ^
