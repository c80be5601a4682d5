/*
 * Prescription lines (the main database's NOTAMED2) an exit has claimed and not reached yet
 * while it converts a prescription. The claim in the main database marks a line with the exit
 * (NUMEROREF), which is also what a line reached keeps, so after a cut the two cannot be told
 * apart there. These rows are written and committed before the claim; a line's row goes in
 * the same commit as the first thing the exit records for it. A conversion cut midway (its
 * workstation killed) leaves here exactly the lines it claimed but never reached, and the next
 * opening of that workstation's exit screen gives them back. ANTERIOR is NUMEROREF before the
 * claim; CONEXAO the stock database attachment that converts, alive while it works.
 */
CREATE TABLE PRESCRICAOCONVERSAO (
    CODSAIDA    INTEGER NOT NULL,
    SEQUENCIA   INTEGER NOT NULL,
    ANTERIOR    INTEGER,
    CONEXAO     BIGINT,
    DATA        TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
    CONSTRAINT PK_PRESCRICAOCONVERSAO PRIMARY KEY (CODSAIDA, SEQUENCIA)
);
