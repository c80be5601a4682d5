/*
 * What the generic lookup's in-memory name index of the catalogue reads to stay current: one
 * row per item whose name was written (inserted, renamed or renumbered), with the transaction
 * that wrote it last. A workstation's index reads only the rows of transactions that may have
 * committed since its last look, so a new or renamed item is found on the next search from
 * any workstation. The billing program's own writes to MATMED only add these rows.
 */

CREATE TABLE MATMED_BUSCA (
    CODIGOMM    INTEGER NOT NULL,
    TRANSACAO   BIGINT NOT NULL,
    CONSTRAINT PK_MATMED_BUSCA PRIMARY KEY (CODIGOMM)
);

CREATE INDEX IX_MATMED_BUSCA_TRANSACAO ON MATMED_BUSCA (TRANSACAO);
COMMIT;

SET TERM ^ ;

CREATE OR ALTER TRIGGER MATMED_BUSCA_AIU FOR MATMED ACTIVE AFTER INSERT OR UPDATE POSITION 20 AS
BEGIN
    IF (INSERTING OR NEW.A_NOME IS DISTINCT FROM OLD.A_NOME OR NEW.CODIGOMM IS DISTINCT FROM OLD.CODIGOMM) THEN
        UPDATE OR INSERT INTO MATMED_BUSCA (CODIGOMM, TRANSACAO)
        VALUES (NEW.CODIGOMM, CURRENT_TRANSACTION)
        MATCHING (CODIGOMM);
END^

SET TERM ; ^
