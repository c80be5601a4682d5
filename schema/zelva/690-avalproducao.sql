/*
 * The quality verdict of a production batch: the mean of its samples (CTRLAMOSTRA.VALOR)
 * against the batch's control weight (CTRLPRODUCAO.PESO). The batch is approved when it has
 * samples, a control weight above zero, and the mean lies within 5% of that weight; the
 * production screens allow a batch to be finished only on "Amostra Aprovada". One row always
 * comes back: MEDIA is 0 without samples.
 */

SET TERM ^ ;

CREATE OR ALTER PROCEDURE AVALPRODUCAO (INDICE INTEGER)
RETURNS (
    MEDIA  NUMERIC(18,4),
    STATUS VARCHAR(40))
AS
DECLARE VARIABLE PESO NUMERIC(18,4);
DECLARE VARIABLE AMOSTRAS INTEGER;
BEGIN
    SELECT COUNT(*), COALESCE(AVG(CAST(VALOR AS DOUBLE PRECISION)), 0)
      FROM CTRLAMOSTRA WHERE CTRLPRODUCAO = :INDICE
      INTO :AMOSTRAS, :MEDIA;
    PESO = NULL;
    SELECT PESO FROM CTRLPRODUCAO WHERE INDICE = :INDICE INTO :PESO;
    IF (AMOSTRAS = 0) THEN
        STATUS = 'Sem Amostras';
    ELSE IF (PESO IS NULL OR PESO <= 0) THEN
        STATUS = 'Peso Controle não informado';
    ELSE IF (ABS(MEDIA - PESO) <= PESO * 0.05) THEN
        STATUS = 'Amostra Aprovada';
    ELSE
        STATUS = 'Amostra Reprovada';
    SUSPEND;
END^

SET TERM ; ^
