/*
  Stock database: indexes for the stock lookups' start-at searches, on the
  expression a list is ordered and searched by. The product list compares the
  name in capitals, and is ordered the same way.
*/

CREATE INDEX IX_PRODUTOS_NOME_MAIUSCULO ON PRODUTOS COMPUTED BY (UPPER(A_NOME));
