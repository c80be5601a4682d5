/*
 * Partner keys.
 *
 * The clients and suppliers register reserves a partner's code with GEN_ID before it writes the
 * partner into the finance database and then here, so both rows carry the same code. It names
 * the reserved code in its transaction's context (CADASTRO_CHAVE_RESERVADA) just before the
 * insert, and the insert trigger keeps exactly that code once. Every other insert gets its code
 * from GEN_FORNECEDOR as before, whatever key it sends (the expected code other screens show
 * may have been taken meanwhile).
 */

SET TERM ^ ;

CREATE OR ALTER TRIGGER CADASTRO_BI FOR CADASTRO ACTIVE BEFORE INSERT POSITION 0 AS
DECLARE RESERVADA VARCHAR(255);
DECLARE LIMPA INTEGER;
BEGIN
    RESERVADA = RDB$GET_CONTEXT('USER_TRANSACTION', 'CADASTRO_CHAVE_RESERVADA');
    IF (RESERVADA IS NOT NULL AND NEW.FORNECEDOR IS NOT NULL
        AND NEW.FORNECEDOR = CAST(RESERVADA AS INTEGER)) THEN
        LIMPA = RDB$SET_CONTEXT('USER_TRANSACTION', 'CADASTRO_CHAVE_RESERVADA', NULL);
    ELSE
        NEW.FORNECEDOR = GEN_ID(GEN_FORNECEDOR, 1);
END^

SET TERM ; ^
