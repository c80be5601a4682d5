/*
  Postal-code database: address lookup.
*/

SET TERM ^ ;

/*
  Address of a postal code: the street-level row, or else the town's
  single code (street and district then empty). No row when unknown.
  The code may arrive as a number, losing its leading zeros
  (01310100 -> 1310100), it is padded back to eight digits.
*/
CREATE PROCEDURE BUSCAENDERECOPORCEP (
    CEP         VARCHAR(8))
RETURNS (
    ENDERECO    VARCHAR(200),
    BAIRRO      VARCHAR(72),
    CIDADE      VARCHAR(60),
    UF          VARCHAR(2))
AS
DECLARE VARIABLE CODIGO VARCHAR(8);
DECLARE VARIABLE ACHOU SMALLINT;
BEGIN
    CODIGO = LPAD(TRIM(:CEP), 8, '0');
    ACHOU = 0;
    FOR SELECT TRIM(IIF(L.TIPO IS NULL, '', L.TIPO || ' ') || L.NOME), B.NOME, C.NOME, C.UF
        FROM LOGRADOURO L
        JOIN CIDADE C ON (C.CIDADE = L.CIDADE)
        LEFT JOIN BAIRRO B ON (B.BAIRRO = L.BAIRRO)
        WHERE L.CEP = :CODIGO
        INTO :ENDERECO, :BAIRRO, :CIDADE, :UF
    DO
    BEGIN
        ACHOU = 1;
        SUSPEND;
    END

    IF (ACHOU = 0) THEN
        FOR SELECT NULL, NULL, C.NOME, C.UF
            FROM CIDADE C
            WHERE C.CEP = :CODIGO
            INTO :ENDERECO, :BAIRRO, :CIDADE, :UF
        DO
            SUSPEND;
END^

SET TERM ; ^
