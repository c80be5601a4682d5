/*
 * A purchase order commits its service lines as well as its products: its net total, the value
 * its instalments, list, printout and signatures judge, adds the services' net to the products'
 * gross total less discount plus tax. TOTAL ("Total Bruto") stays the products' sum.
 */
ALTER TABLE PC1 ALTER COLUMN LIQUIDO COMPUTED BY (
    COALESCE(TOTAL, 0) - COALESCE(DESCONTO, 0) + COALESCE(IMPOSTO, 0)
    + COALESCE((SELECT CAST(SUM(S.LIQUIDO) AS NUMERIC(18,4)) FROM PC_SERVICOS S WHERE S.PEDIDOPC = PC1.NUMERO), 0));

ALTER TABLE PC1 ALTER COLUMN DIFERENCA COMPUTED BY (
    COALESCE(TOTAL, 0) - COALESCE(DESCONTO, 0) + COALESCE(IMPOSTO, 0)
    + COALESCE((SELECT CAST(SUM(S.LIQUIDO) AS NUMERIC(18,4)) FROM PC_SERVICOS S WHERE S.PEDIDOPC = PC1.NUMERO), 0)
    - COALESCE(PARCELA, 0));
