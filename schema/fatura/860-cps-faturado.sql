/*
 * CPS: the billed lines of the patient accounts, for the stock reports that set what was billed
 * against what was bought. CONSULTA is a condition over the result's columns ("where a_datafat
 * between '03/01/2026' and '03/31/2026'"), written by the program from values it composed itself.
 * Material and medicine lines (outpatient CPS3 and inpatient INTER32) come with CPSDHE 'M' and
 * the stock product's code in CODIGOSERV; service lines (CPS2) with CPSDHE 'S'. VALOR is the
 * line's value (quantity times unit), dated by its account's billing date.
 */

SET TERM ^ ;

CREATE PROCEDURE CPS (
    CONSULTA VARCHAR(4000))
RETURNS (
    A_DATAFAT DATE,
    CODIGOSERV INTEGER,
    VALOR NUMERIC(18,4),
    QUANTIDADE INTEGER,
    CPSDHE CHAR(1))
AS
BEGIN
    FOR EXECUTE STATEMENT
        'SELECT A_DATAFAT, CODIGOSERV, VALOR, QUANTIDADE, CPSDHE FROM ('
        || ' SELECT C1.A_DATAFAT, C3.CODIGOMM AS CODIGOSERV, CAST(C3.TOTAL AS NUMERIC(18,4)) AS VALOR,'
        || '        C3.QUANTIDADE, CAST(''M'' AS CHAR(1)) AS CPSDHE'
        || '   FROM CPS3 C3 JOIN CPS1 C1 ON C1.CODIGOCPS = C3.CODIGOCPS'
        || ' UNION ALL'
        || ' SELECT C1.A_DATAFAT, I.CODIGOMM, CAST(I.TOTAL AS NUMERIC(18,4)), I.QUANTIDADE, CAST(''M'' AS CHAR(1))'
        || '   FROM INTER32 I JOIN CPS1 C1 ON C1.CODIGOCPS = I.CODIGOINT'
        || ' UNION ALL'
        || ' SELECT C1.A_DATAFAT, C2.CODIGOSERV, CAST(C2.VALOR AS NUMERIC(18,4)), C2.QUANTIDADE, CAST(''S'' AS CHAR(1))'
        || '   FROM CPS2 C2 JOIN CPS1 C1 ON C1.CODIGOCPS = C2.CODIGOCPS'
        || ') CPS ' || COALESCE(:CONSULTA, '')
        INTO :A_DATAFAT, :CODIGOSERV, :VALOR, :QUANTIDADE, :CPSDHE
    DO
        SUSPEND;
END^

SET TERM ; ^
