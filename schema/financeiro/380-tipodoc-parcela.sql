/*
  An instalment's document kind holds the finance system's longer kinds as
  well ("Perda" for a written-off instalment), not only the three-letter
  document codes.
*/

ALTER TABLE CPR2 ALTER COLUMN TIPODOC TYPE VARCHAR(10);
