/*
 * What the product lookup's in-memory name index reads to stay current: one row per product
 * whose name was written (inserted, renamed or renumbered), with the transaction that wrote it
 * last. A workstation's index reads only the rows of transactions that may have committed
 * since its last look (those at or after the oldest one then active), so a new or renamed
 * product is found on the next search from any workstation. A deleted product's row stays:
 * the lookup's own statement drops a key that no longer exists.
 */

CREATE TABLE PRODUTOS_BUSCA (
    NUMERO      INTEGER NOT NULL,
    TRANSACAO   BIGINT NOT NULL,
    CONSTRAINT PK_PRODUTOS_BUSCA PRIMARY KEY (NUMERO)
);

CREATE INDEX IX_PRODUTOS_BUSCA_TRANSACAO ON PRODUTOS_BUSCA (TRANSACAO);
COMMIT;

SET TERM ^ ;

CREATE OR ALTER TRIGGER PRODUTOS_BUSCA_AIU FOR PRODUTOS ACTIVE AFTER INSERT OR UPDATE POSITION 20 AS
BEGIN
    IF (INSERTING OR NEW.A_NOME IS DISTINCT FROM OLD.A_NOME OR NEW.NUMERO IS DISTINCT FROM OLD.NUMERO) THEN
        UPDATE OR INSERT INTO PRODUTOS_BUSCA (NUMERO, TRANSACAO)
        VALUES (NEW.NUMERO, CURRENT_TRANSACTION)
        MATCHING (NUMERO);
END^

SET TERM ; ^
