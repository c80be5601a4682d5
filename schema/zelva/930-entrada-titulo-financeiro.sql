/*
  An entry passed to finance keeps the number of the title made from it, not
  only a flag.
*/

ALTER TABLE ENTRA1 ALTER COLUMN LANCAFIN TYPE VARCHAR(12);
