/*
 * What the supplier and product evaluations rank: the value received from suppliers per month
 * of a year and the value bought of each product over a span of months. A line's value is
 * quantity x factor x unit price, less its discount (%), plus its IPI (%), in floating point
 * so that large purchases do not overflow the exact numeric scale; an empty discount or IPI
 * counts as 0. Purchases are the entries of type '1'. Stocks are the entry's stock (ENTRA1.STOK)
 * compared as numbers, so stock 10 lies between 2 and 12.
 */

SET TERM ^ ;

/* Value received from one supplier in each month of ANO, in the stocks STOK1..STOK2: twelve
   rows, months without purchases with 0. */
CREATE PROCEDURE ENTRADA_ANO_FORN (
    CLIFOR INTEGER,
    ANO INTEGER,
    STOK1 INTEGER,
    STOK2 INTEGER)
RETURNS (
    MES INTEGER,
    VALOR NUMERIC(18,2))
AS
DECLARE INICIO TIMESTAMP;
DECLARE FIM TIMESTAMP;
DECLARE V DOUBLE PRECISION;
BEGIN
    IF (ANO IS NULL) THEN EXIT;
    MES = 1;
    WHILE (MES <= 12) DO
    BEGIN
        INICIO = CAST(ANO || '-' || MES || '-01 00:00:00' AS TIMESTAMP);
        FIM = DATEADD(1 MONTH TO INICIO);
        SELECT SUM(CAST(E2.QUANTIDADE AS DOUBLE PRECISION) * E2.FATOR * E2.UNITARIO
                   * (100 - COALESCE(E2.DESCONTO, 0)) / 100 * (1 + COALESCE(E2.IPI, 0) / 100))
          FROM ENTRA1 E1
          JOIN ENTRA2 E2 ON E2.ENTRADA = E1.NUMERO
         WHERE E1.CLIFOR = :CLIFOR
           AND E1.DATA >= :INICIO AND E1.DATA < :FIM
           AND E1.TIPOENTRADA = '1'
           AND CAST(E1.STOK AS INTEGER) BETWEEN :STOK1 AND :STOK2
          INTO :V;
        VALOR = COALESCE(V, 0);
        SUSPEND;
        MES = MES + 1;
    END
END^

/* Value bought from each supplier in ANO, every stock: the year's total and one column per
   month (MARCO without the cedilla). Suppliers without purchases in the year are left out. */
CREATE PROCEDURE COMPRAMESFORNEC (ANO INTEGER)
RETURNS (
    FORNECEDOR INTEGER,
    NOME VARCHAR(60),
    TOTAL NUMERIC(18,2),
    JANEIRO NUMERIC(18,2), FEVEREIRO NUMERIC(18,2), MARCO NUMERIC(18,2), ABRIL NUMERIC(18,2),
    MAIO NUMERIC(18,2), JUNHO NUMERIC(18,2), JULHO NUMERIC(18,2), AGOSTO NUMERIC(18,2),
    SETEMBRO NUMERIC(18,2), OUTUBRO NUMERIC(18,2), NOVEMBRO NUMERIC(18,2), DEZEMBRO NUMERIC(18,2))
AS
DECLARE INICIO TIMESTAMP;
DECLARE FIM TIMESTAMP;
DECLARE F INTEGER;
DECLARE N VARCHAR(60);
DECLARE M INTEGER;
DECLARE V DOUBLE PRECISION;
BEGIN
    IF (ANO IS NULL) THEN EXIT;
    INICIO = CAST(ANO || '-01-01 00:00:00' AS TIMESTAMP);
    FIM = DATEADD(1 YEAR TO INICIO);
    /* One row per supplier and month, supplier by supplier: a supplier's row goes out when
       the next supplier begins. */
    FOR SELECT E1.CLIFOR, EXTRACT(MONTH FROM E1.DATA),
               SUM(CAST(E2.QUANTIDADE AS DOUBLE PRECISION) * E2.FATOR * E2.UNITARIO
                   * (100 - COALESCE(E2.DESCONTO, 0)) / 100 * (1 + COALESCE(E2.IPI, 0) / 100))
          FROM ENTRA1 E1
          JOIN ENTRA2 E2 ON E2.ENTRADA = E1.NUMERO
         WHERE E1.DATA >= :INICIO AND E1.DATA < :FIM
           AND E1.TIPOENTRADA = '1'
         GROUP BY 1, 2
         ORDER BY 1, 2
          INTO :F, :M, :V
    DO
    BEGIN
        IF (FORNECEDOR IS DISTINCT FROM F) THEN
        BEGIN
            IF (FORNECEDOR IS NOT NULL OR TOTAL IS NOT NULL) THEN
                SUSPEND;
            FORNECEDOR = F;
            N = NULL;
            SELECT C.NOME FROM CADASTRO C WHERE C.FORNECEDOR = :F INTO :N;
            NOME = N;
            TOTAL = 0; JANEIRO = 0; FEVEREIRO = 0; MARCO = 0; ABRIL = 0; MAIO = 0; JUNHO = 0;
            JULHO = 0; AGOSTO = 0; SETEMBRO = 0; OUTUBRO = 0; NOVEMBRO = 0; DEZEMBRO = 0;
        END
        V = COALESCE(V, 0);
        TOTAL = TOTAL + V;
        IF (M = 1) THEN JANEIRO = V;
        ELSE IF (M = 2) THEN FEVEREIRO = V;
        ELSE IF (M = 3) THEN MARCO = V;
        ELSE IF (M = 4) THEN ABRIL = V;
        ELSE IF (M = 5) THEN MAIO = V;
        ELSE IF (M = 6) THEN JUNHO = V;
        ELSE IF (M = 7) THEN JULHO = V;
        ELSE IF (M = 8) THEN AGOSTO = V;
        ELSE IF (M = 9) THEN SETEMBRO = V;
        ELSE IF (M = 10) THEN OUTUBRO = V;
        ELSE IF (M = 11) THEN NOVEMBRO = V;
        ELSE DEZEMBRO = V;
    END
    IF (TOTAL IS NOT NULL) THEN
        SUSPEND;
END^

/* The same year by supplier group (GRUPOFORNEC; NOME its description). Suppliers without a
   group make the row of group 0, "SEM GRUPO". */
CREATE PROCEDURE COMPRAMESFORNECGRUPO (ANO INTEGER)
RETURNS (
    GRUPO INTEGER,
    NOME VARCHAR(60),
    TOTAL NUMERIC(18,2),
    JANEIRO NUMERIC(18,2), FEVEREIRO NUMERIC(18,2), MARCO NUMERIC(18,2), ABRIL NUMERIC(18,2),
    MAIO NUMERIC(18,2), JUNHO NUMERIC(18,2), JULHO NUMERIC(18,2), AGOSTO NUMERIC(18,2),
    SETEMBRO NUMERIC(18,2), OUTUBRO NUMERIC(18,2), NOVEMBRO NUMERIC(18,2), DEZEMBRO NUMERIC(18,2))
AS
BEGIN
    FOR SELECT COALESCE(C.GRUPOFORNEC, 0), SUM(F.TOTAL),
               SUM(F.JANEIRO), SUM(F.FEVEREIRO), SUM(F.MARCO), SUM(F.ABRIL), SUM(F.MAIO), SUM(F.JUNHO),
               SUM(F.JULHO), SUM(F.AGOSTO), SUM(F.SETEMBRO), SUM(F.OUTUBRO), SUM(F.NOVEMBRO), SUM(F.DEZEMBRO)
          FROM COMPRAMESFORNEC(:ANO) F
          LEFT JOIN CADASTRO C ON C.FORNECEDOR = F.FORNECEDOR
         GROUP BY 1
          INTO :GRUPO, :TOTAL, :JANEIRO, :FEVEREIRO, :MARCO, :ABRIL, :MAIO, :JUNHO,
               :JULHO, :AGOSTO, :SETEMBRO, :OUTUBRO, :NOVEMBRO, :DEZEMBRO
    DO
    BEGIN
        NOME = NULL;
        SELECT G.DESCRICAO FROM GRUPOFORNEC G WHERE G.INDICE = :GRUPO INTO :NOME;
        NOME = COALESCE(NOME, 'SEM GRUPO');
        SUSPEND;
    END
END^

/* Value and quantity (stock units) bought of each product from month MES1 of ANO1 to the end
   of month MES2 of ANO2, in the stocks STOK1..STOK2; TIPO is the product's class (0 when it
   has none). Products without purchases in the span are left out. */
CREATE PROCEDURE PRODUTOPRINCIPAL (
    MES1 INTEGER,
    ANO1 INTEGER,
    MES2 INTEGER,
    ANO2 INTEGER,
    STOK1 INTEGER,
    STOK2 INTEGER)
RETURNS (
    NUMERO INTEGER,
    NOME VARCHAR(200),
    VALOR NUMERIC(18,2),
    TIPO INTEGER,
    QUANTIDADE NUMERIC(18,4))
AS
DECLARE INICIO TIMESTAMP;
DECLARE FIM TIMESTAMP;
BEGIN
    IF (MES1 IS NULL OR ANO1 IS NULL OR MES2 IS NULL OR ANO2 IS NULL
        OR MES1 NOT BETWEEN 1 AND 12 OR MES2 NOT BETWEEN 1 AND 12) THEN EXIT;
    INICIO = CAST(ANO1 || '-' || MES1 || '-01 00:00:00' AS TIMESTAMP);
    FIM = DATEADD(1 MONTH TO CAST(ANO2 || '-' || MES2 || '-01 00:00:00' AS TIMESTAMP));
    FOR SELECT E2.NUMERO, MAX(P.A_NOME), MAX(COALESCE(P.TIPO, 0)),
               SUM(CAST(E2.QUANTIDADE AS DOUBLE PRECISION) * E2.FATOR * E2.UNITARIO
                   * (100 - COALESCE(E2.DESCONTO, 0)) / 100 * (1 + COALESCE(E2.IPI, 0) / 100)),
               SUM(E2.QUANTIDADE * E2.FATOR)
          FROM ENTRA1 E1
          JOIN ENTRA2 E2 ON E2.ENTRADA = E1.NUMERO
          LEFT JOIN PRODUTOS P ON P.NUMERO = E2.NUMERO
         WHERE E1.DATA >= :INICIO AND E1.DATA < :FIM
           AND E1.TIPOENTRADA = '1'
           AND CAST(E1.STOK AS INTEGER) BETWEEN :STOK1 AND :STOK2
         GROUP BY E2.NUMERO
          INTO :NUMERO, :NOME, :TIPO, :VALOR, :QUANTIDADE
    DO
        SUSPEND;
END^

SET TERM ; ^
