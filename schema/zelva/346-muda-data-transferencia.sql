/*
 * Moves the date of a transfer entry (ENTRA1.TIPOENTRADA "3") and, with it, the date of the
 * exit of the other stock it came from (tied by "TR" and the exit number in ENTRA1.EMPENHO),
 * so the goods never arrive before they left. The stock card's negative-balance repair calls
 * it. An entry that does not exist or is not a transfer is refused and nothing is written.
 */

CREATE EXCEPTION E_MUDADATATRANSF 'A entrada não é de transferência.';

SET TERM ^ ;

CREATE PROCEDURE CPC_MUDADATATRANSF (
    ENTRADA INTEGER,
    DATA TIMESTAMP)
AS
DECLARE TIPO CHAR(1);
DECLARE VINCULO VARCHAR(10);
DECLARE SAIDA INTEGER;
BEGIN
    IF (DATA IS NULL) THEN
        EXCEPTION E_MUDADATATRANSF 'Data não informada para a entrada ' || COALESCE(ENTRADA, '') || '.';
    SELECT E.TIPOENTRADA, TRIM(E.EMPENHO) FROM ENTRA1 E WHERE E.NUMERO = :ENTRADA INTO :TIPO, :VINCULO;
    IF (ROW_COUNT = 0) THEN
        EXCEPTION E_MUDADATATRANSF 'Entrada ' || COALESCE(ENTRADA, '') || ' não encontrada.';
    IF (TIPO IS DISTINCT FROM '3') THEN
        EXCEPTION E_MUDADATATRANSF 'A entrada ' || ENTRADA || ' não é de transferência.';

    UPDATE ENTRA1 E SET E.DATA = :DATA WHERE E.NUMERO = :ENTRADA;

    IF (VINCULO STARTING WITH 'TR' AND CHAR_LENGTH(VINCULO) > 2
        AND SUBSTRING(VINCULO FROM 3) SIMILAR TO '[0-9]+') THEN
    BEGIN
        SAIDA = CAST(SUBSTRING(VINCULO FROM 3) AS INTEGER);
        UPDATE SAIDA1 S SET S.DATA = :DATA WHERE S.CODSAIDA = :SAIDA;
    END
END^

SET TERM ; ^
