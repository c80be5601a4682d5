/*
 * Keys of the billing catalogue. The product register reserves a product's number on both
 * catalogues and inserts the mirror row with it, while the billing system inserts its own
 * items without a key: the trigger assigns a key only when none comes (NULL or 0), and a key
 * given above the generator moves the generator past it.
 */

SET TERM ^ ;

CREATE OR ALTER TRIGGER MATMED_BI FOR MATMED ACTIVE BEFORE INSERT POSITION 0 AS
DECLARE ATUAL BIGINT;
BEGIN
    IF (NEW.CODIGOMM IS NULL OR NEW.CODIGOMM <= 0) THEN
        NEW.CODIGOMM = GEN_ID(GEN_MATMED, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_MATMED, 0);
        IF (ATUAL < NEW.CODIGOMM) THEN
            ATUAL = GEN_ID(GEN_MATMED, NEW.CODIGOMM - ATUAL);
    END
END^

CREATE OR ALTER TRIGGER MATMED_CODIGO_BU FOR MATMED ACTIVE BEFORE UPDATE POSITION 0 AS
DECLARE ATUAL BIGINT;
BEGIN
    IF (NEW.CODIGOMM IS DISTINCT FROM OLD.CODIGOMM) THEN
    BEGIN
        ATUAL = GEN_ID(GEN_MATMED, 0);
        IF (ATUAL < NEW.CODIGOMM) THEN
            ATUAL = GEN_ID(GEN_MATMED, NEW.CODIGOMM - ATUAL);
    END
END^

SET TERM ; ^
