/*
 * The prescription doses (the main database's NOTAMED2 line and hour) a ward request was made
 * from on the dose schedule. Written in the same commit as the request and its kit rows, and
 * committed before the doses' hours are taken in the main database (NOTAMED2.HDnn, NUMEROREF):
 * a request cut between the two commits (its workstation killed, the main database lost) is
 * found here by the next request of those doses, which takes the hours for it instead of
 * making a second request.
 */
CREATE TABLE DOSEPEDIDO (
    NUMERO      INTEGER NOT NULL,
    SEQUENCIA   INTEGER NOT NULL,
    HORA        SMALLINT NOT NULL,
    DATA        TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
    CONSTRAINT PK_DOSEPEDIDO PRIMARY KEY (SEQUENCIA, HORA, NUMERO)
);
