/*
  Demo: the guides still open (no end date) have not been billed yet, so the pharmacy can issue
  to them and the exit's closing can post to their bill.
*/
UPDATE INTER2 SET FATURANO = 0 WHERE A_DATAFIM IS NULL AND FATURANO IS NULL;
