/* Return lines already taken off the patient's bill. A closing skips the lines named here, so
   closing a note again (after an unlock, or after a closing that stopped halfway) never
   reduces the bill twice. A line named here cannot be deleted: its units are no longer on the
   bill, and nothing would put them back. */
CREATE TABLE DEVESTORNO (
    SEQUENCIA           INTEGER NOT NULL,
    CODDEV              INTEGER NOT NULL,
    QUANTIDADE          NUMERIC(18,4),
    USUARIO             INTEGER,
    DATA                TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
    CONSTRAINT PK_DEVESTORNO PRIMARY KEY (SEQUENCIA)
);

ALTER TABLE DEVESTORNO ADD CONSTRAINT FK_DEVESTORNO_DEV2
    FOREIGN KEY (SEQUENCIA) REFERENCES DEV2 (SEQUENCIA);

CREATE INDEX IX_DEVESTORNO_CODDEV ON DEVESTORNO (CODDEV);
