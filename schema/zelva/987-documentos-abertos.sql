/*
 * The stock database attachment that made each exit (SAIDA1) and each return note (DEV1), and
 * its login. A header saved without lines is left behind when the workstation holding it on
 * screen goes away (killed, or closed in the middle of a new document); it is abandoned only
 * once that attachment is gone from MON$ATTACHMENTS, never because of the workstation's
 * address or user, which several workstations may share. A login that is not SYSDBA sees only
 * its own attachments there, so the login is kept to tell "gone" from "not visible from here".
 * The rows are written by the headers' own insert triggers, in the insert's transaction, and go
 * with the header; the sweep that finds the attachment gone removes the rest.
 * PRESCRICAOCONVERSAO keeps the login of the conversion's attachment for the same reason.
 */
CREATE TABLE SAIDAABERTA (
    CODSAIDA        INTEGER NOT NULL,
    CONEXAO         BIGINT,
    USUARIOBANCO    VARCHAR(63),
    CONSTRAINT PK_SAIDAABERTA PRIMARY KEY (CODSAIDA)
);

CREATE TABLE DEVOLUCAOABERTA (
    NUMERO          INTEGER NOT NULL,
    CONEXAO         BIGINT,
    USUARIOBANCO    VARCHAR(63),
    CONSTRAINT PK_DEVOLUCAOABERTA PRIMARY KEY (NUMERO)
);

ALTER TABLE PRESCRICAOCONVERSAO ADD USUARIOBANCO VARCHAR(63) DEFAULT CURRENT_USER;

COMMIT;

SET TERM ^ ;

CREATE TRIGGER SAIDA1_DONO_AI FOR SAIDA1 ACTIVE AFTER INSERT POSITION 90 AS
BEGIN
    UPDATE OR INSERT INTO SAIDAABERTA (CODSAIDA, CONEXAO, USUARIOBANCO)
    VALUES (NEW.CODSAIDA, CURRENT_CONNECTION, CURRENT_USER) MATCHING (CODSAIDA);
END^

CREATE TRIGGER SAIDA1_DONO_AD FOR SAIDA1 ACTIVE AFTER DELETE POSITION 90 AS
BEGIN
    DELETE FROM SAIDAABERTA WHERE CODSAIDA = OLD.CODSAIDA;
END^

CREATE TRIGGER DEV1_DONO_AI FOR DEV1 ACTIVE AFTER INSERT POSITION 90 AS
BEGIN
    UPDATE OR INSERT INTO DEVOLUCAOABERTA (NUMERO, CONEXAO, USUARIOBANCO)
    VALUES (NEW.NUMERO, CURRENT_CONNECTION, CURRENT_USER) MATCHING (NUMERO);
END^

CREATE TRIGGER DEV1_DONO_AD FOR DEV1 ACTIVE AFTER DELETE POSITION 90 AS
BEGIN
    DELETE FROM DEVOLUCAOABERTA WHERE NUMERO = OLD.NUMERO;
END^

SET TERM ; ^

/* Whatever login saves or deletes a header, its triggers may keep these rows. */
GRANT SELECT, INSERT, UPDATE, DELETE ON SAIDAABERTA TO TRIGGER SAIDA1_DONO_AI;
GRANT SELECT, DELETE ON SAIDAABERTA TO TRIGGER SAIDA1_DONO_AD;
GRANT SELECT, INSERT, UPDATE, DELETE ON DEVOLUCAOABERTA TO TRIGGER DEV1_DONO_AI;
GRANT SELECT, DELETE ON DEVOLUCAOABERTA TO TRIGGER DEV1_DONO_AD;
