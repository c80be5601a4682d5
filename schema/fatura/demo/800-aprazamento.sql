-- Today's dose schedule of prescription 4, as the clinical system would have scheduled it: the
-- ceftriaxone every twelve hours (10:00 and 22:00) and the suspended dipyrone at 12:00, so the
-- "Aprazamento" tabs of the exit and request screens have doses to show.
INSERT INTO NOTAMED2APRAZA (SEQUENCIA, DATAHORA, QUANTIDADE, OK1)
SELECT SEQUENCIA, CURRENT_DATE + CAST('10:00:00' AS TIME), 1, 'S' FROM NOTAMED2 WHERE A_NOTAMED = 4 AND ORDEM = 2;
INSERT INTO NOTAMED2APRAZA (SEQUENCIA, DATAHORA, QUANTIDADE, OK1)
SELECT SEQUENCIA, CURRENT_DATE + CAST('22:00:00' AS TIME), 1, 'S' FROM NOTAMED2 WHERE A_NOTAMED = 4 AND ORDEM = 2;
INSERT INTO NOTAMED2APRAZA (SEQUENCIA, DATAHORA, QUANTIDADE, OK1)
SELECT SEQUENCIA, CURRENT_DATE + CAST('12:00:00' AS TIME), 1, 'S' FROM NOTAMED2 WHERE A_NOTAMED = 4 AND ORDEM = 1;
-- The demo beds carry no cost centre: an exit or request made from a dose goes to the medical
-- ward's (CLÍNICA MÉDICA, 8 in the demo stock database).
INSERT INTO EMPRESACONFIG (SISTEMA, PARAMETRO, GRUPO, DESCRICAO, VALOR, USER1, DATAUSER1)
VALUES ('ESTOQUE', 'CentroCustroSaidaApraz', 'Aprazamento',
    'Centro de custo das saídas e pedidos gerados pelo aprazamento', '8', 1, CURRENT_TIMESTAMP);
