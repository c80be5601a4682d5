/*
 * The consumption of every product month by month over a period (the annual movement report
 * asks for one calendar year at a time): one row per product that left or came back to any
 * stock in the period, in product-number order, with the twelve months and their total.
 *
 * Consumption is what the exit lines took less what the return lines brought back, each
 * counted on its document's date, as the other consumption procedures count it. A stock
 * adjustment is no consumption whichever way it went: exits and returns of type '9' are both
 * left out. STOK is the stock reported, by the lines' MOVSTOK (0 or none: every stock). A
 * month whose returns pass its exits is negative. The dates come as text ("dd/mm/yyyy"), each
 * a whole day; a period longer than a year adds the same month of each year into one column.
 */

SET TERM ^ ;

CREATE PROCEDURE ANUALPRODUTO2 (
    DATA1 VARCHAR(40),
    DATA2 VARCHAR(40),
    STOK INTEGER = 0)
RETURNS (
    CODIGOMM INTEGER,
    JANEIRO NUMERIC(18,4),
    FEVEREIRO NUMERIC(18,4),
    MARCO NUMERIC(18,4),
    ABRIL NUMERIC(18,4),
    MAIO NUMERIC(18,4),
    JUNHO NUMERIC(18,4),
    JULHO NUMERIC(18,4),
    AGOSTO NUMERIC(18,4),
    SETEMBRO NUMERIC(18,4),
    OUTUBRO NUMERIC(18,4),
    NOVEMBRO NUMERIC(18,4),
    DEZEMBRO NUMERIC(18,4),
    TOTAL NUMERIC(18,4))
AS
DECLARE INICIO TIMESTAMP;
DECLARE FIM TIMESTAMP;
DECLARE PRODUTO INTEGER;
DECLARE MES SMALLINT;
DECLARE QTDE NUMERIC(18,4);
DECLARE TODOS SMALLINT;
DECLARE STOKTEXTO VARCHAR(2);
BEGIN
    INICIO = Z_INICIO(DATA1);
    FIM = Z_FIM(DATA2);
    TODOS = IIF(COALESCE(STOK, 0) = 0, 1, 0);
    STOKTEXTO = IIF(TODOS = 1, '', CAST(STOK AS VARCHAR(2)));
    CODIGOMM = NULL;
    FOR SELECT M.PRODUTO, EXTRACT(MONTH FROM M.DATA), SUM(M.QTDE)
          FROM (SELECT S2.CODIGOMM AS PRODUTO, S1.DATA AS DATA, S2.QUANTIDADE AS QTDE
                  FROM SAIDA2 S2
                  JOIN SAIDA1 S1 ON S1.CODSAIDA = S2.CODSAIDA
                 WHERE S1.DATA >= :INICIO AND S1.DATA < :FIM
                   AND COALESCE(S1.TIPOSAIDA, '') <> '9'
                   AND (:TODOS = 1 OR S2.MOVSTOK = :STOKTEXTO)
                   AND S2.CODIGOMM IS NOT NULL
                UNION ALL
                SELECT D2.NUMERO, D1.DATA, -D2.QUANTIDADE
                  FROM DEV2 D2
                  JOIN DEV1 D1 ON D1.NUMERO = D2.CODDEV
                 WHERE D1.DATA >= :INICIO AND D1.DATA < :FIM
                   AND COALESCE(D1.TIPODEV, '') <> '9'
                   AND (:TODOS = 1 OR D2.MOVSTOK = :STOKTEXTO)
                   AND D2.NUMERO IS NOT NULL) M
         GROUP BY 1, 2
         ORDER BY 1, 2
          INTO :PRODUTO, :MES, :QTDE
    DO
    BEGIN
        IF (CODIGOMM IS DISTINCT FROM PRODUTO) THEN
        BEGIN
            IF (CODIGOMM IS NOT NULL) THEN SUSPEND;
            CODIGOMM = PRODUTO;
            JANEIRO = 0; FEVEREIRO = 0; MARCO = 0; ABRIL = 0; MAIO = 0; JUNHO = 0;
            JULHO = 0; AGOSTO = 0; SETEMBRO = 0; OUTUBRO = 0; NOVEMBRO = 0; DEZEMBRO = 0;
            TOTAL = 0;
        END
        QTDE = COALESCE(QTDE, 0);
        IF (MES = 1) THEN JANEIRO = JANEIRO + QTDE;
        ELSE IF (MES = 2) THEN FEVEREIRO = FEVEREIRO + QTDE;
        ELSE IF (MES = 3) THEN MARCO = MARCO + QTDE;
        ELSE IF (MES = 4) THEN ABRIL = ABRIL + QTDE;
        ELSE IF (MES = 5) THEN MAIO = MAIO + QTDE;
        ELSE IF (MES = 6) THEN JUNHO = JUNHO + QTDE;
        ELSE IF (MES = 7) THEN JULHO = JULHO + QTDE;
        ELSE IF (MES = 8) THEN AGOSTO = AGOSTO + QTDE;
        ELSE IF (MES = 9) THEN SETEMBRO = SETEMBRO + QTDE;
        ELSE IF (MES = 10) THEN OUTUBRO = OUTUBRO + QTDE;
        ELSE IF (MES = 11) THEN NOVEMBRO = NOVEMBRO + QTDE;
        ELSE DEZEMBRO = DEZEMBRO + QTDE;
        TOTAL = TOTAL + QTDE;
    END
    IF (CODIGOMM IS NOT NULL) THEN SUSPEND;
END^

SET TERM ; ^
