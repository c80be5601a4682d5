/*
  Main database: what the hospital system keeps about a patient covered as a dependant of a
  military plan holder (companies of type 4), printed on the inpatient list beside POSTO.

  PACIENTE.SITUACAO the holder's service situation, PARENTESCO the patient's kinship to the
  holder, NIPTITULAR the holder's identification number.
*/

ALTER TABLE PACIENTE ADD SITUACAO VARCHAR(20);
ALTER TABLE PACIENTE ADD PARENTESCO VARCHAR(20);
ALTER TABLE PACIENTE ADD NIPTITULAR VARCHAR(20);
COMMIT;
