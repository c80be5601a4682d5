/*
 * Partner keys.
 *
 * The clients and suppliers register reserves a partner's code from GEN_FORNECEDOR before it
 * writes the partner into the finance database and then here, so both rows carry the same
 * code. The insert trigger therefore keeps a code it is given and assigns one only when none
 * comes (NULL or 0, as the older insert statements send). A code given above the generator
 * moves the generator past it, so the generator never hands it out again.
 */

SET TERM ^ ;

CREATE OR ALTER TRIGGER CADASTRO_BI FOR CADASTRO ACTIVE BEFORE INSERT POSITION 0 AS
DECLARE ATUAL BIGINT;
BEGIN
    IF (NEW.FORNECEDOR IS NULL OR NEW.FORNECEDOR <= 0) THEN
        NEW.FORNECEDOR = GEN_ID(GEN_FORNECEDOR, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_FORNECEDOR, 0);
        IF (ATUAL < NEW.FORNECEDOR) THEN
            ATUAL = GEN_ID(GEN_FORNECEDOR, NEW.FORNECEDOR - ATUAL);
    END
END^

SET TERM ; ^
