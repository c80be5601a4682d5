/*
  A transfer exit enters a stock once. The entry that takes it in carries the exit's link in
  EMPENHO ("TR" and the exit number, or "TRE" and the number for an exit of another
  installation); a second entry with the same link, saved by another workstation between its
  check and its save, is refused by the trigger with the number of the first, and by the
  unique index when both saves overlap. Other commitment texts are not links and stay free.
*/

CREATE EXCEPTION E_TRANSFERENCIA_REGISTRADA 'Transferência já registrada.';

SET TERM ^ ;

CREATE TRIGGER ENTRA1_VINCULO_TRANSFERENCIA FOR ENTRA1 ACTIVE BEFORE INSERT OR UPDATE POSITION 20 AS
DECLARE OUTRA INTEGER;
BEGIN
    IF (TRIM(NEW.EMPENHO) SIMILAR TO 'TRE?[0-9]+'
        AND (INSERTING OR TRIM(NEW.EMPENHO) IS DISTINCT FROM TRIM(OLD.EMPENHO))) THEN
    BEGIN
        SELECT FIRST 1 E.NUMERO FROM ENTRA1 E
         WHERE TRIM(E.EMPENHO) = TRIM(NEW.EMPENHO) AND E.NUMERO IS DISTINCT FROM NEW.NUMERO
          INTO :OUTRA;
        IF (OUTRA IS NOT NULL) THEN
            EXCEPTION E_TRANSFERENCIA_REGISTRADA 'Transferência já registrada na Entrada nº:' || OUTRA;
    END
END^

SET TERM ; ^

CREATE UNIQUE INDEX UX_ENTRA1_VINCULO_TRANSFERENCIA ON ENTRA1
    COMPUTED BY (IIF(TRIM(EMPENHO) SIMILAR TO 'TRE?[0-9]+', TRIM(EMPENHO), NULL));
