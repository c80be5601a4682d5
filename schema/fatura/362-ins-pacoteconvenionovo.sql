/*
  Gives a new health plan its procedures and fees in every kit. Each kit that has
  insurer-procedure rows (PACOTE3) receives, for the new plan, a copy of the rows of
  the plan of lowest code that has rows in that kit: quantity, charge flag, value,
  business unit, participation degree, collection material and discount. Each code
  is looked for again in the new plan's own fee table (TABHON) and then its tax
  table (TABTAXA): the service found there is the row's; a code neither table has
  is left out, and so is a code the new plan already has in that kit. Selectable:
  it returns how many rows it added, once (0 for a plan that does not exist).
*/

SET TERM ^ ;

CREATE PROCEDURE INS_PACOTECONVENIONOVO (
    CONVENIO INTEGER)
RETURNS (
    INSERIDOS INTEGER)
AS
DECLARE VARIABLE TABHON INTEGER;
DECLARE VARIABLE TABTAXA INTEGER;
DECLARE VARIABLE PACOTE INTEGER;
DECLARE VARIABLE MODELO INTEGER;
DECLARE VARIABLE CODIGOAMB VARCHAR(8);
DECLARE VARIABLE QUANTIDADE SMALLINT;
DECLARE VARIABLE COBRAR CHAR(1);
DECLARE VARIABLE VALOR NUMERIC(18,4);
DECLARE VARIABLE UNIDADE INTEGER;
DECLARE VARIABLE GRAU VARCHAR(2);
DECLARE VARIABLE MATERIAL INTEGER;
DECLARE VARIABLE DESCONTO NUMERIC(9,3);
DECLARE VARIABLE SERVICO INTEGER;
BEGIN
    INSERIDOS = 0;
    SELECT TABHON, TABTAXA FROM CONVENIO WHERE CONVENIO = :CONVENIO INTO :TABHON, :TABTAXA;
    IF (ROW_COUNT = 0) THEN
    BEGIN
        SUSPEND;
        EXIT;
    END
    FOR SELECT PACOTE, MIN(CONVENIO) FROM PACOTE3
        WHERE CONVENIO <> :CONVENIO
        GROUP BY PACOTE
        INTO :PACOTE, :MODELO
    DO BEGIN
        FOR SELECT CODIGOAMB, QUANTIDADE, COBRAR, VALOR, UNIDADENEGOCIO, GRAUPARTICIPACAO, MATERIAL, DESCONTO
            FROM PACOTE3
            WHERE PACOTE = :PACOTE AND CONVENIO = :MODELO
            ORDER BY INDICE
            INTO :CODIGOAMB, :QUANTIDADE, :COBRAR, :VALOR, :UNIDADE, :GRAU, :MATERIAL, :DESCONTO
        DO BEGIN
            IF (NOT EXISTS (SELECT 1 FROM PACOTE3 WHERE PACOTE = :PACOTE AND CONVENIO = :CONVENIO
                            AND CODIGOAMB = :CODIGOAMB)) THEN
            BEGIN
                SERVICO = NULL;
                SELECT FIRST 1 CODIGOSERV FROM SERVICOS WHERE TABELA = :TABHON AND A_CODAMB = :CODIGOAMB
                    INTO :SERVICO;
                IF (SERVICO IS NULL) THEN
                    SELECT FIRST 1 CODIGOSERV FROM SERVICOS WHERE TABELA = :TABTAXA AND A_CODAMB = :CODIGOAMB
                        INTO :SERVICO;
                IF (SERVICO IS NOT NULL) THEN
                BEGIN
                    INSERT INTO PACOTE3 (INDICE, PACOTE, CONVENIO, CODIGOAMB, CODIGOSERV, QUANTIDADE, COBRAR, VALOR,
                                         UNIDADENEGOCIO, GRAUPARTICIPACAO, MATERIAL, DESCONTO)
                    VALUES (0, :PACOTE, :CONVENIO, :CODIGOAMB, :SERVICO, :QUANTIDADE, :COBRAR, :VALOR,
                            :UNIDADE, :GRAU, :MATERIAL, :DESCONTO);
                    INSERIDOS = INSERIDOS + 1;
                END
            END
        END
    END
    SUSPEND;
END^

SET TERM ; ^
