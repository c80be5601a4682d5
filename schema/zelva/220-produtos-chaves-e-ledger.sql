/*
 * Product keys and the ledger the stock recalculation reads.
 *
 * The product register reserves a product's number on both catalogues before writing either
 * (this database's GEN_PRODUTO and the main database's GEN_MATMED), so the insert trigger
 * keeps a number it is given and assigns one only when none comes (NULL or 0, as the older
 * insert statements send). A number given above the generator moves the generator past it,
 * so the generator never hands it out again; a renumbered product does the same.
 */

SET TERM ^ ;

CREATE OR ALTER TRIGGER PRODUTOS_BI FOR PRODUTOS ACTIVE BEFORE INSERT POSITION 0 AS
DECLARE ATUAL BIGINT;
BEGIN
    IF (NEW.NUMERO IS NULL OR NEW.NUMERO <= 0) THEN
        NEW.NUMERO = GEN_ID(GEN_PRODUTO, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_PRODUTO, 0);
        IF (ATUAL < NEW.NUMERO) THEN
            ATUAL = GEN_ID(GEN_PRODUTO, NEW.NUMERO - ATUAL);
    END
END^

CREATE OR ALTER TRIGGER PRODUTOS_NUMERO_BU FOR PRODUTOS ACTIVE BEFORE UPDATE POSITION 0 AS
DECLARE ATUAL BIGINT;
BEGIN
    IF (NEW.NUMERO IS DISTINCT FROM OLD.NUMERO) THEN
    BEGIN
        ATUAL = GEN_ID(GEN_PRODUTO, 0);
        IF (ATUAL < NEW.NUMERO) THEN
            ATUAL = GEN_ID(GEN_PRODUTO, NEW.NUMERO - ATUAL);
    END
END^

/* The movements of the products the filter selects ("where numero=0" followed by the number)
   in the stock (0 = all) over the period, one row per movement line: TIPO "E" entry, "S" exit,
   "D" return, QUANTIDADE in stock units; the period's opening balance comes first as a row of
   TIPO "A", which the recalculation does not count (the opening balance stays in
   PRODSTOK.SALDOANTERIOR). */
CREATE OR ALTER PROCEDURE CARDEX_CALC (
    PRODUTO VARCHAR(4000),
    DATA1 VARCHAR(40),
    DATA2 VARCHAR(40),
    ESTOQUE INTEGER)
RETURNS (
    INDICE INTEGER,
    DATA DATE,
    HORA TIME,
    QUANTIDADE NUMERIC(18,4),
    TIPO CHAR(1))
AS
BEGIN
    FOR SELECT C.INDICE, C.DATA, C.HORA, C.QUANTIDADE, C.TIPO
          FROM CARDEX(:PRODUTO, :DATA1, :DATA2, :ESTOQUE) C
          INTO :INDICE, :DATA, :HORA, :QUANTIDADE, :TIPO
    DO
        SUSPEND;
END^

SET TERM ; ^

/* Stored stock positions of a product in a stock by date (the "Memoria de Calculo" grid of the
   product register reads and deletes them). */
CREATE TABLE POSICAOESTOQUE (
    CODIGOMM            INTEGER NOT NULL,
    STOK                SMALLINT NOT NULL,
    DATA                DATE NOT NULL,
    SALDO               NUMERIC(18,4),
    CONSTRAINT PK_POSICAOESTOQUE PRIMARY KEY (CODIGOMM, STOK, DATA)
);
