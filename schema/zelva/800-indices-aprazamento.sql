/*
  The dose schedule's lists show, per dose, the exit or request already made for its
  prescription: both are read by prescription.
*/

CREATE INDEX IX_SAIDA1_PRESCRICAO ON SAIDA1 (PRESCRICAO);
CREATE INDEX IX_PV1_PRESCRICAO ON PV1 (PRESCRICAO);
