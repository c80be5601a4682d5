/*
 * What the in-memory name index of the Brasíndice drug guide's contains search (item and
 * presentation joined) reads to stay current, as MATMED_BUSCA: one row per guide row whose
 * item or presentation was written (inserted, changed or renumbered), with the transaction
 * that wrote it last. The guide is loaded by the billing side's own software, which these
 * triggers leave as it was: a new edition is found on the next search.
 *
 * The guide is replaced whole at each edition, under new keys: a deleted row takes its log row
 * with it, so the log holds no more rows than the guide. A workstation's index keeps a deleted
 * row's old text as a harmless candidate (the lookup's statement drops a key that no longer
 * exists) until it is loaded again.
 */

CREATE TABLE BRASINDICE_BUSCA (
    ID          INTEGER NOT NULL,
    TRANSACAO   BIGINT NOT NULL,
    CONSTRAINT PK_BRASINDICE_BUSCA PRIMARY KEY (ID)
);
CREATE INDEX IX_BRASINDICE_BUSCA_TRANSACAO ON BRASINDICE_BUSCA (TRANSACAO);
COMMIT;

SET TERM ^ ;

CREATE OR ALTER TRIGGER BRASINDICE_BUSCA_AIU FOR BRASINDICE ACTIVE AFTER INSERT OR UPDATE POSITION 20 AS
BEGIN
    IF (INSERTING OR NEW.ITEM IS DISTINCT FROM OLD.ITEM OR NEW.APRESENTACAO IS DISTINCT FROM OLD.APRESENTACAO
        OR NEW.ID IS DISTINCT FROM OLD.ID) THEN
        UPDATE OR INSERT INTO BRASINDICE_BUSCA (ID, TRANSACAO)
        VALUES (NEW.ID, CURRENT_TRANSACTION)
        MATCHING (ID);
END^

CREATE OR ALTER TRIGGER BRASINDICE_BUSCA_AD FOR BRASINDICE ACTIVE AFTER DELETE POSITION 20 AS
BEGIN
    DELETE FROM BRASINDICE_BUSCA WHERE ID = OLD.ID;
END^

SET TERM ; ^
