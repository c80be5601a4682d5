/*
  A title's document kind holds the longer kinds the stock system writes
  ("N. Fiscal" for a title made from a stock invoice), as an instalment's does.
*/

ALTER TABLE CPR1 ALTER COLUMN TIPODOC TYPE VARCHAR(10);
