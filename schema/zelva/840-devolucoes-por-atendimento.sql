/*
  The patient-account audit lists an attendance's returns beside its exits: both are read by
  attendance.
*/

CREATE INDEX IX_DEV1_CODIGOINT ON DEV1 (CODIGOINT);
