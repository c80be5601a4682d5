/*
  The demo purchases as the finance export reads them: each stock's finance
  department, the products' natures of operation (the finance demo's
  4.1.01 MEDICAMENTOS and 4.1.02 MATERIAL MÉDICO-HOSPITALAR, codes 6 and 7)
  and, for the entries with instalments, an apportionment row of each
  instalment's value (the pharmacy's entries to the pharmacy, the others to
  administration).
*/

UPDATE ESTOQUE SET CENTROCUSTOFIN = 5 WHERE ESTOQUE = 1;
UPDATE ESTOQUE SET CENTROCUSTOFIN = 1 WHERE ESTOQUE = 2;
UPDATE ESTOQUE SET CENTROCUSTOFIN = 3 WHERE ESTOQUE = 3;

UPDATE PRODUTOS SET CONTAS = IIF(TIPO IN (SELECT CLASSE FROM CLASSES WHERE AGRUPAMENTO IN ('72140011', '72000001')), '6', '7')
WHERE CONTAS IS NULL;

INSERT INTO ENTRA4 (SEQUENCIA, NUMEROCPR, CUSTOS, DEPTO, VALOR, USER1, DATAUSER1)
SELECT 0, E3.NUMERO, 6, IIF(E1.STOK = '2', 1, 5), E3.VALOR, 1, CURRENT_TIMESTAMP
FROM ENTRA3 E3
JOIN ENTRA1 E1 ON E1.NUMERO = E3.NUMERO
WHERE E1.TIPOENTRADA = '1';
