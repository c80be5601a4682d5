-- INTER2.TRAVADIA is the day up to which billing audited a treatment: the exit screen compares
-- it with an exit's date, so it holds a date.
ALTER TABLE INTER2 DROP TRAVADIA;
ALTER TABLE INTER2 ADD TRAVADIA DATE;
