/*
 * RESUMO: the last billing-against-consumption calculation, one row per product, shared by
 * every workstation (a calculation replaces whatever the previous one stored). Quantities are
 * those issued and returned by the stock and charged or not charged on the patient accounts of
 * the main database; ULTCOMPRA is the last purchase unit price on DATAULTCOMPRA, the period's
 * last day of the calculation that last changed the row.
 */

CREATE TABLE RESUMO (
    CODIGO          INTEGER NOT NULL,
    QUANT_FATURA    NUMERIC(18,4),
    QUANT_FATURA1   NUMERIC(18,4),
    QUANT_CONSUMO   NUMERIC(18,4),
    DEVOLUCAO       NUMERIC(18,4),
    DATAULTCOMPRA   DATE,
    ULTCOMPRA       NUMERIC(18,4),
    VALORFATURADO   NUMERIC(18,4),
    CONSTRAINT PK_RESUMO PRIMARY KEY (CODIGO)
);
