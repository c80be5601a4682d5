/*
  Finance database: budget availability and title validation.

  Budget figures of a nature (CUSTOS) over a period, optionally of one
  department:
  - ORCAMENTO: the budget rows (ORCAMENTO) of the year, plus the
    supplements and cuts (ORCAMENTOLOG) booked on them within the period.
    For a month, the rows of that month count whole and yearly rows (MES
    empty or 0) one twelfth each.
  - GASTO: what was paid, the apportionment (MOVCUSTOS) of money-out
    movements (MOVIMEN.TIPO "S", not a transfer between own accounts)
    dated within the period.
  - PROGRAMADO: what is due, the apportionment (CPR3) of open payable
    titles (CPR1.TIPO "P", not settled) falling due within the period
    whose instalment is not paid yet.
  A department of 0 or empty means the nature as a whole. Each procedure
  returns exactly one row, zeros when nothing is found.
*/

SET TERM ^ ;

CREATE PROCEDURE VERBACUSTOSPERIODO (
    ANO         INTEGER,
    MES         INTEGER,
    CUSTOS      INTEGER,
    DEPTO       INTEGER)
RETURNS (
    ORCAMENTO   NUMERIC(18,2),
    GASTO       NUMERIC(18,2),
    PROGRAMADO  NUMERIC(18,2))
AS
DECLARE VARIABLE DATA1 DATE;
DECLARE VARIABLE DATA2 DATE;
DECLARE VARIABLE TODOS SMALLINT;
DECLARE VARIABLE BASE NUMERIC(18,4);
DECLARE VARIABLE SUPLEMENTO NUMERIC(18,2);
BEGIN
    IF (COALESCE(:MES, 0) BETWEEN 1 AND 12) THEN
    BEGIN
        DATA1 = CAST(:ANO || '-' || :MES || '-01' AS DATE);
        DATA2 = DATEADD(1 MONTH TO DATA1) - 1;
    END
    ELSE
    BEGIN
        MES = NULL;
        DATA1 = CAST(:ANO || '-01-01' AS DATE);
        DATA2 = CAST(:ANO || '-12-31' AS DATE);
    END
    TODOS = IIF(COALESCE(:DEPTO, 0) = 0, 1, 0);

    SELECT COALESCE(SUM(IIF(:MES IS NULL OR O.MES = :MES, O.ORCAMENTO, O.ORCAMENTO / 12)), 0)
    FROM ORCAMENTO O
    WHERE O.ANO = :ANO
      AND O.CUSTOS = :CUSTOS
      AND (:TODOS = 1 OR O.DEPTO = :DEPTO)
      AND (:MES IS NULL OR O.MES = :MES OR COALESCE(O.MES, 0) = 0)
    INTO :BASE;

    SELECT COALESCE(SUM(L.VALOR), 0)
    FROM ORCAMENTOLOG L
    JOIN ORCAMENTO O ON (O.INDICE = L.ORCAMENTO_ID)
    WHERE O.ANO = :ANO
      AND O.CUSTOS = :CUSTOS
      AND (:TODOS = 1 OR O.DEPTO = :DEPTO)
      AND (:MES IS NULL OR O.MES = :MES OR COALESCE(O.MES, 0) = 0)
      AND L.DATA1 BETWEEN :DATA1 AND :DATA2
    INTO :SUPLEMENTO;

    ORCAMENTO = CAST(BASE AS NUMERIC(18,2)) + SUPLEMENTO;

    SELECT COALESCE(SUM(MC.VALOR), 0)
    FROM MOVCUSTOS MC
    JOIN MOVIMEN M ON (M.NUMERO = MC.NUMERO)
    WHERE M.TIPO = 'S'
      AND M.TRANSFBANCARIA IS NULL
      AND M.DATA1 BETWEEN :DATA1 AND :DATA2
      AND MC.CUSTOS = :CUSTOS
      AND (:TODOS = 1 OR MC.DEPTO = :DEPTO)
    INTO :GASTO;

    SELECT COALESCE(SUM(C3.VALOR), 0)
    FROM CPR3 C3
    JOIN CPR1 C1 ON (C1.NUMEROCPR = C3.NUMEROCPR)
    WHERE C1.TIPO = 'P'
      AND COALESCE(C1.CONCLUIDO, 'N') <> 'S'
      AND C3.CUSTOS = :CUSTOS
      AND (:TODOS = 1 OR C3.DEPTO = :DEPTO)
      AND COALESCE(C3.VENCIMENTO, C1.VENCIMENTO) BETWEEN :DATA1 AND :DATA2
      AND NOT EXISTS (SELECT 1 FROM CPR2 C2
                      WHERE C2.NUMERO = C3.INDICECPR2
                        AND C2.DATABAIXA IS NOT NULL)
    INTO :PROGRAMADO;

    SUSPEND;
END^

-- Yearly budget of a nature, every department.
CREATE PROCEDURE VERBACUSTOSANO (
    ANO         INTEGER,
    CUSTOS      INTEGER)
RETURNS (
    ORCAMENTO   NUMERIC(18,2),
    GASTO       NUMERIC(18,2),
    PROGRAMADO  NUMERIC(18,2))
AS
BEGIN
    SELECT V.ORCAMENTO, V.GASTO, V.PROGRAMADO
    FROM VERBACUSTOSPERIODO(:ANO, NULL, :CUSTOS, NULL) V
    INTO :ORCAMENTO, :GASTO, :PROGRAMADO;
    SUSPEND;
END^

-- Yearly budget of a nature in one department.
CREATE PROCEDURE VERBACUSTOSDEPTOANO (
    ANO         INTEGER,
    CUSTOS      INTEGER,
    DEPTO       INTEGER)
RETURNS (
    ORCAMENTO   NUMERIC(18,2),
    GASTO       NUMERIC(18,2),
    PROGRAMADO  NUMERIC(18,2))
AS
BEGIN
    SELECT V.ORCAMENTO, V.GASTO, V.PROGRAMADO
    FROM VERBACUSTOSPERIODO(:ANO, NULL, :CUSTOS, :DEPTO) V
    INTO :ORCAMENTO, :GASTO, :PROGRAMADO;
    SUSPEND;
END^

-- Monthly quota of a nature in one department.
CREATE PROCEDURE VERBACUSTOSDEPTOMES (
    MES         INTEGER,
    ANO         INTEGER,
    CUSTOS      INTEGER,
    DEPTO       INTEGER)
RETURNS (
    ORCAMENTO   NUMERIC(18,2),
    GASTO       NUMERIC(18,2),
    PROGRAMADO  NUMERIC(18,2))
AS
BEGIN
    SELECT V.ORCAMENTO, V.GASTO, V.PROGRAMADO
    FROM VERBACUSTOSPERIODO(:ANO, :MES, :CUSTOS, :DEPTO) V
    INTO :ORCAMENTO, :GASTO, :PROGRAMADO;
    SUSPEND;
END^

/*
  Validates a title after it was written: VALIDADO "S" when it has
  instalments and both its instalments and its apportionment add up to
  its net value (gross less retained taxes, denials and discount, plus
  interest, INSS is retained on payables only), "N" otherwise. Returns the
  flag. The work is done before the row is returned: fetch it.
*/
CREATE PROCEDURE CHECACPR (
    NUMEROCPR   INTEGER)
RETURNS (
    VALIDADO    CHAR(1))
AS
DECLARE VARIABLE TIPO CHAR(1);
DECLARE VARIABLE LIQUIDO NUMERIC(18,2);
DECLARE VARIABLE PARCELAS NUMERIC(18,2);
DECLARE VARIABLE QTDEPARCELAS INTEGER;
DECLARE VARIABLE RATEIO NUMERIC(18,2);
BEGIN
    VALIDADO = 'N';
    LIQUIDO = NULL;
    SELECT C.TIPO,
           COALESCE(C.VALOR, 0) - COALESCE(C.IRRF, 0) - COALESCE(C.PIS, 0)
           - COALESCE(C.GLOSA, 0) - COALESCE(C.CSL, 0) - COALESCE(C.COFINS, 0)
           - COALESCE(C.ISS, 0) - COALESCE(C.DESCONTO, 0) - COALESCE(C.ICMS, 0)
           + COALESCE(C.TAXAJUROS, 0)
           - IIF(C.TIPO = 'P', COALESCE(C.INSS, 0), 0)
    FROM CPR1 C
    WHERE C.NUMEROCPR = :NUMEROCPR
    INTO :TIPO, :LIQUIDO;

    IF (LIQUIDO IS NULL) THEN
    BEGIN
        SUSPEND;
        EXIT;
    END

    SELECT COUNT(*), COALESCE(SUM(C2.PARCELA), 0)
    FROM CPR2 C2 WHERE C2.NUMEROCPR = :NUMEROCPR
    INTO :QTDEPARCELAS, :PARCELAS;

    SELECT COALESCE(SUM(C3.VALOR), 0)
    FROM CPR3 C3 WHERE C3.NUMEROCPR = :NUMEROCPR
    INTO :RATEIO;

    IF (QTDEPARCELAS > 0
        AND ABS(PARCELAS - LIQUIDO) < 0.01
        AND ABS(RATEIO - LIQUIDO) < 0.01) THEN
        VALIDADO = 'S';

    UPDATE CPR1 SET VALIDADO = :VALIDADO WHERE NUMEROCPR = :NUMEROCPR;
    SUSPEND;
END^

SET TERM ; ^
