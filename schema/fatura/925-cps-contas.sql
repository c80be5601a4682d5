/*
 * CPS with the account columns the billing-against-consumption screen lists for a product:
 * the plan, the account, its attendance kind (CODIGOPLA 1 outpatient, 2 emergency,
 * 3 internment), the line's date, time, value, disallowance (GLOSA) and whether it is charged
 * (COBRAR). DHE repeats CPSDHE under the name those listings use. CONSULTA stays a condition
 * over the result's columns, composed by the program from values it formatted itself.
 */

SET TERM ^ ;

CREATE OR ALTER PROCEDURE CPS (
    CONSULTA VARCHAR(4000))
RETURNS (
    A_DATAFAT DATE,
    CODIGOSERV INTEGER,
    VALOR NUMERIC(18,4),
    QUANTIDADE INTEGER,
    CPSDHE CHAR(1),
    CONVENIO INTEGER,
    DATA DATE,
    CODIGOCPS INTEGER,
    HORA TIMESTAMP,
    GLOSA NUMERIC(18,2),
    COBRAR CHAR(1),
    CODIGOPLA SMALLINT,
    DHE CHAR(1))
AS
BEGIN
    FOR EXECUTE STATEMENT
        'SELECT A_DATAFAT, CODIGOSERV, VALOR, QUANTIDADE, CPSDHE, CONVENIO, DATA, CODIGOCPS, HORA, GLOSA,'
        || ' COBRAR, CODIGOPLA, CPSDHE FROM ('
        || ' SELECT C1.A_DATAFAT, C3.CODIGOMM AS CODIGOSERV, CAST(C3.TOTAL AS NUMERIC(18,4)) AS VALOR,'
        || '        C3.QUANTIDADE, CAST(''M'' AS CHAR(1)) AS CPSDHE, C1.CONVENIO, C3.DATA, C1.CODIGOCPS,'
        || '        C3.HORA, C3.GLOSA, C3.COBRAR, C1.CODIGOPLA'
        || '   FROM CPS3 C3 JOIN CPS1 C1 ON C1.CODIGOCPS = C3.CODIGOCPS'
        || ' UNION ALL'
        || ' SELECT C1.A_DATAFAT, I.CODIGOMM, CAST(I.TOTAL AS NUMERIC(18,4)), I.QUANTIDADE, CAST(''M'' AS CHAR(1)),'
        || '        C1.CONVENIO, I.A_DATA, C1.CODIGOCPS, I.A_HORA, I.GLOSA, I.COBRAR, C1.CODIGOPLA'
        || '   FROM INTER32 I JOIN CPS1 C1 ON C1.CODIGOCPS = I.CODIGOINT'
        || ' UNION ALL'
        || ' SELECT C1.A_DATAFAT, C2.CODIGOSERV, CAST(C2.VALOR AS NUMERIC(18,4)), C2.QUANTIDADE, CAST(''S'' AS CHAR(1)),'
        || '        C1.CONVENIO, C2.DATA, C1.CODIGOCPS, C2.HORA, C2.GLOSA, C2.COBRAR, C1.CODIGOPLA'
        || '   FROM CPS2 C2 JOIN CPS1 C1 ON C1.CODIGOCPS = C2.CODIGOCPS'
        || ') CPS ' || COALESCE(:CONSULTA, '')
        INTO :A_DATAFAT, :CODIGOSERV, :VALOR, :QUANTIDADE, :CPSDHE, :CONVENIO, :DATA, :CODIGOCPS, :HORA, :GLOSA,
             :COBRAR, :CODIGOPLA, :DHE
    DO
        SUSPEND;
END^

SET TERM ; ^

-- The calculation sums the material lines of a period product by product.
CREATE INDEX IX_CPS3_DATA ON CPS3 (DATA);
CREATE INDEX IX_INTER32_DATA ON INTER32 (A_DATA);
