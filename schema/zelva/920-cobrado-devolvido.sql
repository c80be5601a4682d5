/*
 * What the stock issued to an attendance and what came back, for the charged-and-returned
 * report of the patient-account audit: one row per product, movement type and day, so that a
 * caller may keep the days of a period with a WHERE on DATA and add the rest up. TIPO 'S' is
 * what was issued (exit lines of the attendance's exits), 'D' what was returned (lines of its
 * returns). QTD is the day's quantity in whole units; DATA the document's date.
 */

SET TERM ^ ;

CREATE PROCEDURE COBRADO_DEVOLVIDO (
    CPS INTEGER)
RETURNS (
    PRODUTO INTEGER,
    NOMEPRODUTO VARCHAR(200),
    TIPO CHAR(1),
    QTD INTEGER,
    DATA DATE)
AS
DECLARE QUANTIDADE NUMERIC(18,4);
BEGIN
    FOR SELECT S2.CODIGOMM, CAST(S1.DATA AS DATE), SUM(S2.QUANTIDADE)
          FROM SAIDA1 S1
          JOIN SAIDA2 S2 ON S2.CODSAIDA = S1.CODSAIDA
         WHERE S1.CODIGOINT = :CPS
         GROUP BY S2.CODIGOMM, CAST(S1.DATA AS DATE)
          INTO :PRODUTO, :DATA, :QUANTIDADE
    DO BEGIN
        TIPO = 'S';
        QTD = CAST(QUANTIDADE AS INTEGER);
        NOMEPRODUTO = (SELECT A_NOME FROM PRODUTOS WHERE NUMERO = :PRODUTO);
        SUSPEND;
    END
    FOR SELECT D2.NUMERO, CAST(D1.DATA AS DATE), SUM(D2.QUANTIDADE)
          FROM DEV1 D1
          JOIN DEV2 D2 ON D2.CODDEV = D1.NUMERO
         WHERE D1.CODIGOINT = :CPS
         GROUP BY D2.NUMERO, CAST(D1.DATA AS DATE)
          INTO :PRODUTO, :DATA, :QUANTIDADE
    DO BEGIN
        TIPO = 'D';
        QTD = CAST(QUANTIDADE AS INTEGER);
        NOMEPRODUTO = (SELECT A_NOME FROM PRODUTOS WHERE NUMERO = :PRODUTO);
        SUSPEND;
    END
END^

SET TERM ; ^
