/* The branch's products beside the headquarters standard product each is linked to: the
   product register links a product by writing the standard product's number into its public
   code (CODPUBLICO); standard products are the catalogue's rows marked PADRAO = 'S'. A public
   code that names no standard product links nothing. */

CREATE VIEW P_PRODUTO_PADRAO_SEDE (CODIGO_LOCAL, NOME_LOCAL, CODIGO_SEDE, NOME_SEDE) AS
SELECT L.NUMERO, L.A_NOME, S.NUMERO, S.A_NOME
  FROM PRODUTOS L
  JOIN PRODUTOS S ON (S.PADRAO = 'S' AND CAST(S.NUMERO AS VARCHAR(12)) = TRIM(L.CODPUBLICO))
 WHERE L.NUMERO <> S.NUMERO;
