/*
  The service list of a plan that bills from a mixed table, and the exact value of a service
  for a plan, as the procedure picker reads them. The billing system may replace both with
  its own bodies; callers rely only on the columns returned.
*/

SET TERM ^ ;

-- The services of the plan's procedure and fee tables (the CBHPM table when the plan has one)
-- as they stand at DATA for the plan kind PLANO (2 outpatient, 3 or more inpatient).
CREATE PROCEDURE SERVICOSCONVENIO (
    CONVENIO INTEGER,
    DATA DATE,
    PLANO INTEGER
) RETURNS (
    CODIGOSERV INTEGER,
    APELIDO VARCHAR(40),
    LAB VARCHAR(10),
    A_NOME VARCHAR(250),
    GRUPO CHAR(1),
    A_CODAMB CHAR(8),
    CO NUMERIC(18,4),
    CH NUMERIC(18,4),
    A_FILME NUMERIC(18,4),
    CHB NUMERIC(18,4),
    SP NUMERIC(18,4),
    TABELA INTEGER,
    ATIVO CHAR(1),
    A_PORTE VARCHAR(3),
    A_AUXILIO SMALLINT,
    AUTORIZACAO CHAR(1),
    GRUPOSUS VARCHAR(2),
    A_TIPO CHAR(1),
    TIPOPROC VARCHAR(2)
) AS
DECLARE VARIABLE TABPROC INTEGER;
DECLARE VARIABLE TABTAXA INTEGER;
BEGIN
    SELECT COALESCE(NULLIF(C.TABCBHPM, 0), C.TABHON), C.TABTAXA
    FROM CONVENIO C WHERE C.CONVENIO = :CONVENIO
    INTO :TABPROC, :TABTAXA;
    FOR SELECT S.CODIGOSERV, S.APELIDO, S.LAB, S.A_NOME, S.GRUPO, S.A_CODAMB, S.CO, S.CH, S.A_FILME,
               S.CHB, S.SP, S.TABELA, S.ATIVO, S.A_PORTE, S.A_AUXILIO, S.AUTORIZACAO, S.GRUPOSUS,
               S.A_TIPO, S.TIPOPROC
        FROM SERVICOS S
        WHERE S.TABELA = :TABPROC OR S.TABELA = :TABTAXA
        INTO :CODIGOSERV, :APELIDO, :LAB, :A_NOME, :GRUPO, :A_CODAMB, :CO, :CH, :A_FILME,
             :CHB, :SP, :TABELA, :ATIVO, :A_PORTE, :A_AUXILIO, :AUTORIZACAO, :GRUPOSUS,
             :A_TIPO, :TIPOPROC
    DO
        SUSPEND;
END^

-- The value of a service for a plan at a moment: the plan's own price (PRECOS) when it has
-- one, otherwise the service's fee components; the film part apart. Assistants and size
-- class are zero unless the billing system's own body computes them.
CREATE PROCEDURE VALORAMBEXATO (
    CODIGOSERV INTEGER,
    A_CODAMB VARCHAR(10),
    CONVENIO INTEGER,
    URGENCIA CHAR(1),
    MOMENTO TIMESTAMP,
    QUANTIDADE INTEGER,
    VIA INTEGER
) RETURNS (
    VALOR NUMERIC(18,2),
    FILME NUMERIC(18,2),
    AUX1 NUMERIC(18,2),
    AUX2 NUMERIC(18,2),
    AUX3 NUMERIC(18,2),
    PORTE NUMERIC(18,2)
) AS
DECLARE VARIABLE PROPRIO NUMERIC(18,2);
BEGIN
    VALOR = 0;
    FILME = 0;
    AUX1 = 0;
    AUX2 = 0;
    AUX3 = 0;
    PORTE = 0;
    SELECT FIRST 1 P.VALORREAL FROM PRECOS P
    WHERE P.CONVENIO = :CONVENIO AND P.CODIGOSERV = :CODIGOSERV
    INTO :PROPRIO;
    SELECT COALESCE(S.CH, 0) + COALESCE(S.CO, 0) + COALESCE(S.SP, 0), COALESCE(S.A_FILME, 0)
    FROM SERVICOS S WHERE S.CODIGOSERV = :CODIGOSERV
    INTO :VALOR, :FILME;
    IF (PROPRIO IS NOT NULL) THEN
        VALOR = PROPRIO;
    VALOR = VALOR * COALESCE(QUANTIDADE, 1);
    SUSPEND;
END^

SET TERM ; ^
