/*
 * The stock recalculation of many products in one call.
 *
 * Rebuilding one product's PRODSTOK totals reads its ledger through CARDEX_CALC, which also
 * works out the opening balance and cost the recalculation never uses; a document of thousands
 * of products (a counted adjustment) paid that once per product. Here a caller lists the
 * products in RECALCULO_PRODUTOS (one INSERT ... SELECT from its own document), and the totals
 * of all of them are read and written in one statement. The figures are the ones the
 * one-product recalculation gives: entries, exits and returns of CARDEX_CALC's lines over the
 * same period and stock, each line rounded first to the stock's decimal places (halves away
 * from zero); the opening balance and cost stay the stock's own.
 */

/* The products of one recalculation, seen by the connection that listed them only. The
   caller empties it before listing and after use. */
CREATE GLOBAL TEMPORARY TABLE RECALCULO_PRODUTOS (
    PRODUTO             INTEGER NOT NULL,
    CONSTRAINT PK_RECALCULO_PRODUTOS PRIMARY KEY (PRODUTO)
) ON COMMIT PRESERVE ROWS;

SET TERM ^ ;

/* Ledger totals of each listed product that is in the catalogue, in the stock (0 = all) over
   the period given as text, every line rounded to CASAS decimal places first (NULL: as
   stored). A product without movements comes with zeros. */
CREATE OR ALTER PROCEDURE CARDEX_CALC_TOTAIS (
    ESTOQUE INTEGER,
    DATA1 VARCHAR(40),
    DATA2 VARCHAR(40),
    CASAS INTEGER)
RETURNS (
    PRODUTO INTEGER,
    ENTRADA NUMERIC(18,4),
    SAIDA NUMERIC(18,4),
    DEVOLUCAO NUMERIC(18,4))
AS
DECLARE INICIO TIMESTAMP;
DECLARE FIM TIMESTAMP;
DECLARE TODOS SMALLINT;
DECLARE STOKTEXTO VARCHAR(2);
BEGIN
    ESTOQUE = COALESCE(ESTOQUE, 0);
    TODOS = IIF(ESTOQUE = 0, 1, 0);
    STOKTEXTO = IIF(TODOS = 1, '', CAST(ESTOQUE AS VARCHAR(2)));
    INICIO = COALESCE(Z_INICIO(DATA1), TIMESTAMP '0001-01-01 00:00:00');
    FIM = COALESCE(Z_FIM(DATA2), TIMESTAMP '9999-12-31 23:59:59');
    FOR SELECT R.PRODUTO FROM RECALCULO_PRODUTOS R
         WHERE EXISTS (SELECT 1 FROM PRODUTOS P WHERE P.NUMERO = R.PRODUTO)
         ORDER BY R.PRODUTO
          INTO :PRODUTO
    DO
    BEGIN
        /* Each line reaches its header through the header's key: dates as expressions, and
           the outer join (the date test still drops a line without a header) keeps the
           optimizer from walking every header of a small table for each product. */
        SELECT COALESCE(SUM(IIF(:CASAS IS NULL, X.Q, ROUND(X.Q, :CASAS))), 0)
          FROM (SELECT CAST(E2.QUANTIDADE * COALESCE(NULLIF(E2.FATOR, 0), 1) AS NUMERIC(18,4)) AS Q
                  FROM ENTRA2 E2 LEFT JOIN ENTRA1 E1 ON E1.NUMERO = E2.ENTRADA
                 WHERE E2.NUMERO = :PRODUTO AND (:TODOS = 1 OR E2.MOVSTOK = :STOKTEXTO)
                   AND E1.DATA + 0 >= :INICIO AND E1.DATA + 0 < :FIM) X
          INTO :ENTRADA;
        SELECT COALESCE(SUM(IIF(:CASAS IS NULL, S2.QUANTIDADE, ROUND(S2.QUANTIDADE, :CASAS))), 0)
          FROM SAIDA2 S2 LEFT JOIN SAIDA1 S1 ON S1.CODSAIDA = S2.CODSAIDA
         WHERE S2.CODIGOMM = :PRODUTO AND (:TODOS = 1 OR S2.MOVSTOK = :STOKTEXTO)
           AND S1.DATA + 0 >= :INICIO AND S1.DATA + 0 < :FIM
          INTO :SAIDA;
        SELECT COALESCE(SUM(IIF(:CASAS IS NULL, D2.QUANTIDADE, ROUND(D2.QUANTIDADE, :CASAS))), 0)
          FROM DEV2 D2 LEFT JOIN DEV1 D1 ON D1.NUMERO = D2.CODDEV
         WHERE D2.NUMERO = :PRODUTO AND (:TODOS = 1 OR D2.MOVSTOK = :STOKTEXTO)
           AND D1.DATA + 0 >= :INICIO AND D1.DATA + 0 < :FIM
          INTO :DEVOLUCAO;
        SUSPEND;
    END
END^

/* Writes the ledger totals of every listed product into its PRODSTOK row of the stock where
   they differ, leaving the opening balance and cost alone; a missing row is not created. A
   row that cannot be written (a lock, a refusing trigger) keeps its figures and the others go
   on, as when each product is recalculated on its own. ESCRITOS: the rows written.
   Every row is locked before any ledger is read: a posting moves the row in the same
   transaction as its line, so no line can be committed unseen and then overwritten by totals
   read before it. A row a posting under way holds is taken off the list and keeps its figures
   (that posting keeps them right). */
CREATE OR ALTER PROCEDURE RECALCULA_PRODSTOK_LISTA (
    ESTOQUE INTEGER,
    DATA1 VARCHAR(40),
    DATA2 VARCHAR(40),
    CASAS INTEGER)
RETURNS (
    ESCRITOS INTEGER)
AS
DECLARE PRODUTO INTEGER;
DECLARE ENTRADA NUMERIC(18,4);
DECLARE SAIDA NUMERIC(18,4);
DECLARE DEVOLUCAO NUMERIC(18,4);
BEGIN
    ESCRITOS = 0;
    FOR SELECT R.PRODUTO FROM RECALCULO_PRODUTOS R AS CURSOR LISTADO
    DO
    BEGIN
        BEGIN
            SELECT P.PRODUTO FROM PRODSTOK P WHERE P.PRODUTO = LISTADO.PRODUTO AND P.STOK = :ESTOQUE
              WITH LOCK INTO :PRODUTO;
            WHEN ANY DO
                DELETE FROM RECALCULO_PRODUTOS WHERE CURRENT OF LISTADO;
        END
    END
    FOR SELECT T.PRODUTO, T.ENTRADA, T.SAIDA, T.DEVOLUCAO
          FROM CARDEX_CALC_TOTAIS(:ESTOQUE, :DATA1, :DATA2, :CASAS) T
          INTO :PRODUTO, :ENTRADA, :SAIDA, :DEVOLUCAO
    DO
    BEGIN
        UPDATE PRODSTOK P SET P.ENTRADA = :ENTRADA, P.SAIDA = :SAIDA, P.DEVOLUCAO = :DEVOLUCAO
         WHERE P.PRODUTO = :PRODUTO AND P.STOK = :ESTOQUE
           AND NOT (COALESCE(P.ENTRADA, 0) = :ENTRADA AND COALESCE(P.SAIDA, 0) = :SAIDA
                    AND COALESCE(P.DEVOLUCAO, 0) = :DEVOLUCAO);
        ESCRITOS = ESCRITOS + ROW_COUNT;
        WHEN ANY DO
        BEGIN
        END
    END
    SUSPEND;
END^

SET TERM ; ^
