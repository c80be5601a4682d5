/*
 * A counter's write on a stock adjustment. A counter never writes AJUSTEITEM rows himself: his
 * screen sends the adjustment, the product, his count, his rank (1 to 3), 'N' (insert or
 * update) or 'S' (delete), his user code and the book balance, and the row is found by the
 * adjustment and the product, so the second and third counters add their counts to the row
 * the first one made, and a product typed twice still leaves one row.
 *
 * The quantity follows the counts as the manager's screen sets it (an empty count reads 0):
 * the first count is the quantity; a second count, while there is no third, becomes it; with
 * both a second and a third count the quantity is the value two of the three agree on, and
 * stays as it was when all three differ. Deleting clears the counter's own count only and sets
 * the quantity again from what is left; the row stays for the other counts.
 */

CREATE EXCEPTION E_AJUSTA_ORDEM 'Ordem de contagem inválida: use 1, 2 ou 3.';

SET TERM ^ ;

CREATE OR ALTER PROCEDURE AJUSTA (
    NUMERO   INTEGER,
    CODIGO   INTEGER,
    CONTAGEM NUMERIC(18,4),
    ORDEM    INTEGER,
    EXCLUI   CHAR(1),
    USUARIO  INTEGER,
    SALDO    NUMERIC(18,4))
AS
DECLARE VARIABLE SEQ INTEGER;
DECLARE VARIABLE C1 NUMERIC(18,4);
DECLARE VARIABLE C2 NUMERIC(18,4);
DECLARE VARIABLE C3 NUMERIC(18,4);
DECLARE VARIABLE QTDE NUMERIC(18,4);
BEGIN
    IF (ORDEM IS NULL OR ORDEM < 1 OR ORDEM > 3) THEN
        EXCEPTION E_AJUSTA_ORDEM;
    SEQ = NULL;
    SELECT FIRST 1 SEQUENCIA FROM AJUSTEITEM
     WHERE NUMERO = :NUMERO AND CODIGO = :CODIGO
     ORDER BY SEQUENCIA
      INTO :SEQ;
    IF (EXCLUI = 'S') THEN
    BEGIN
        IF (SEQ IS NULL) THEN
            EXIT;
        CONTAGEM = NULL;
    END
    ELSE IF (SEQ IS NULL) THEN
    BEGIN
        INSERT INTO AJUSTEITEM (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, SALDO, USER1, DATA1)
        VALUES (0, :NUMERO, :CODIGO, 0, COALESCE(:SALDO, 0), :USUARIO, CURRENT_TIMESTAMP)
        RETURNING SEQUENCIA INTO :SEQ;
    END

    IF (ORDEM = 1) THEN
        UPDATE AJUSTEITEM SET CONT01 = :CONTAGEM WHERE SEQUENCIA = :SEQ;
    ELSE IF (ORDEM = 2) THEN
        UPDATE AJUSTEITEM SET CONT02 = :CONTAGEM WHERE SEQUENCIA = :SEQ;
    ELSE
        UPDATE AJUSTEITEM SET CONT03 = :CONTAGEM WHERE SEQUENCIA = :SEQ;

    SELECT COALESCE(CONT01, 0), COALESCE(CONT02, 0), COALESCE(CONT03, 0), QUANTIDADE
      FROM AJUSTEITEM WHERE SEQUENCIA = :SEQ
      INTO :C1, :C2, :C3, :QTDE;
    IF (ORDEM = 1) THEN
        QTDE = C1;
    ELSE IF (ORDEM = 2) THEN
    BEGIN
        IF (C2 <> 0 AND C3 = 0) THEN
            QTDE = C2;
    END
    ELSE IF (C2 <> 0 AND C3 <> 0) THEN
    BEGIN
        IF (C2 = C1) THEN
            QTDE = C2;
        ELSE IF (C3 = C2) THEN
            QTDE = C3;
        ELSE IF (C3 = C1) THEN
            QTDE = C3;
    END

    UPDATE AJUSTEITEM SET QUANTIDADE = :QTDE, USER2 = :USUARIO, DATA2 = CURRENT_TIMESTAMP
     WHERE SEQUENCIA = :SEQ;
END^

SET TERM ; ^

CREATE INDEX IX_AJUSTEITEM_NUMERO_CODIGO ON AJUSTEITEM (NUMERO, CODIGO);
