/* The active substance of each catalogue product that names one. */
INSERT INTO PRODUTOSUB (INDICE, PRODUTO, SUB_CODIX)
SELECT 0, NUMERO, SUB_CODI FROM PRODUTOS WHERE SUB_CODI IS NOT NULL;
