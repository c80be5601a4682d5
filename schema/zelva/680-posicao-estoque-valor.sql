/* The closing snapshot keeps the product's average unit cost at the closing date beside its
   balance; the closing's selection of the month's most-issued products reads exits by date. */
ALTER TABLE POSICAOESTOQUE ADD VALOR NUMERIC(18,4);

CREATE INDEX IX_SAIDA2_DATA ON SAIDA2 (DATA);
