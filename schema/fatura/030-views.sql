/*
  Main database: views.
*/

-- The server's clock, one row. Workstation clocks drift, documents are
-- stamped from here.
CREATE VIEW AGORA (DATAATUAL, DATA, HORA) AS
SELECT CURRENT_TIMESTAMP, CURRENT_DATE, CURRENT_TIME
FROM RDB$DATABASE;

-- Groups of the electronic record as the nursing-diagnosis lookup lists them.
CREATE VIEW VW_PRONTUARIO_GRUPO (ID_GRUPO, GRUPO_DESCRICAO, ID_GRUPO_PAI, TIPO) AS
SELECT ID_GRUPO, GRUPO_DESCRICAO, ID_GRUPO_PAI, TIPO
FROM PRONTUARIO_GRUPO;
