/*
  Demo: two outpatient attendances open today, so that the pharmacy can issue to them and the
  exit's closing posts to the outpatient bill (CPS3).
  - LUCIANA MARIA CONCEIÇÃO (4) on SULAMÉRICA SAÚDE (6), which buys the 20 G catheter (138) in
    boxes of 10: a box issued is charged as 10 units at the unit price.
  - JOSÉ CARLOS DA SILVA (1) on UNIMED BELO HORIZONTE (3), whose bill warns of a line of
    R$ 2500 or more.
*/
INSERT INTO CPS1 (CODIGOPAC, CONVENIO, MEDRESP, A_TIPO, CODIGOPLA, CONFERIDO, A_DATAFAT, A_HORA,
    TIPOATEND, A_CID, PRINCIPAL, ESPECIALIDADE, CODIGO, USER1, DATA1)
VALUES (4, 6, 4, 'A', 1, '0', CURRENT_DATE, CAST('1899-12-30 08:10:00' AS TIMESTAMP),
    '04', 'S720', '10101039', '4', 1, 1, CURRENT_TIMESTAMP);
INSERT INTO CPS1 (CODIGOPAC, CONVENIO, MEDRESP, A_TIPO, CODIGOPLA, CONFERIDO, A_DATAFAT, A_HORA,
    TIPOATEND, A_CID, PRINCIPAL, ESPECIALIDADE, CODIGO, USER1, DATA1)
VALUES (1, 3, 1, 'A', 1, '0', CURRENT_DATE, CAST('1899-12-30 09:30:00' AS TIMESTAMP),
    '04', 'J189', '10101039', '1', 1, 1, CURRENT_TIMESTAMP);
