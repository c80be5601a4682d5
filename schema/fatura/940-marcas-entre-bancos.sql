/* Return lines taken off the patient's bill, written in the same transaction as the bill's
   change. The stock database's DEVESTORNO is written after it, in another transaction; a
   closing cut between the two finds the line here and only completes DEVESTORNO, so the
   units are never taken off twice. SEQUENCIA is the return line's key in the stock
   database (DEV2.SEQUENCIA). */
CREATE TABLE ESTORNODEV (
    SEQUENCIA           INTEGER NOT NULL,
    CODDEV              INTEGER NOT NULL,
    QUANTIDADE          NUMERIC(18,4),
    USUARIO             INTEGER,
    DATA                TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
    CONSTRAINT PK_ESTORNODEV PRIMARY KEY (SEQUENCIA)
);

CREATE INDEX IX_ESTORNODEV_CODDEV ON ESTORNODEV (CODDEV);

/* Exit lines posted to a patient's bill, written in the same transaction as the bill line. The
   bill line itself carries the exit line in SAIDA, but a return may delete that bill line
   later; a closing run again must still know the exit line was billed, or it would bill it a
   second time. SEQUENCIA is the exit line's key in the stock database (SAIDA2.SEQUENCIA). */
CREATE TABLE FATURASAIDA (
    SEQUENCIA           INTEGER NOT NULL,
    TABELA              VARCHAR(8),
    DATA                TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
    CONSTRAINT PK_FATURASAIDA PRIMARY KEY (SEQUENCIA)
);
