/*
  What the kit reports read from the main database.

  SERVICOS.TOTAL: the multiplier of a service's fee (value plus film) on which the
  assistants' and the anaesthesia shares are computed; 1 (the fee itself) unless the
  billing system sets another.

  VALORAMB_2020: the value of a fee-table code for a plan at a date. The service is the
  one of that code in the plan's procedure table (TABHON), its CBHPM table or its fee
  table (TABTAXA), in that order; its value is the plan's own price (PRECOS) when it
  has one, else its fee components; the film part apart; assistants and size class are
  zero unless the billing system's own body computes them. All parts are times
  QUANTIDADE.

  PACOTECONVENIOGERAL: a kit's items for every plan: its materials and medicines
  ("Mat/Med", valued at the last catalogue price) and the extra items added for the
  plan, and the plan's own procedures and fees ("Procedimento", valued as the kit row
  says, else at VALORAMB_2020 for the plan). The billing system may replace both bodies
  with its own; callers rely only on the columns returned.
*/

ALTER TABLE SERVICOS ADD TOTAL NUMERIC(9,4) DEFAULT 1;
COMMIT;
UPDATE SERVICOS SET TOTAL = 1 WHERE TOTAL IS NULL;
COMMIT;

SET TERM ^ ;

CREATE PROCEDURE VALORAMB_2020 (
    A_CODAMB VARCHAR(10),
    CONVENIO INTEGER,
    URGENCIA CHAR(1),
    DATA DATE,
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
DECLARE VARIABLE TABHON INTEGER;
DECLARE VARIABLE TABCBHPM INTEGER;
DECLARE VARIABLE TABTAXA INTEGER;
DECLARE VARIABLE SERVICO INTEGER;
DECLARE VARIABLE PROPRIO NUMERIC(18,2);
BEGIN
    VALOR = 0;
    FILME = 0;
    AUX1 = 0;
    AUX2 = 0;
    AUX3 = 0;
    PORTE = 0;
    SELECT C.TABHON, C.TABCBHPM, C.TABTAXA FROM CONVENIO C WHERE C.CONVENIO = :CONVENIO
    INTO :TABHON, :TABCBHPM, :TABTAXA;
    SELECT FIRST 1 S.CODIGOSERV, COALESCE(S.CH, 0) + COALESCE(S.CO, 0) + COALESCE(S.SP, 0),
           COALESCE(S.A_FILME, 0)
    FROM SERVICOS S
    WHERE S.A_CODAMB = :A_CODAMB
      AND (S.TABELA = :TABHON OR S.TABELA = :TABCBHPM OR S.TABELA = :TABTAXA)
    ORDER BY IIF(S.TABELA = :TABHON, 0, IIF(S.TABELA = :TABCBHPM, 1, 2))
    INTO :SERVICO, :VALOR, :FILME;
    IF (SERVICO IS NOT NULL) THEN
    BEGIN
        SELECT FIRST 1 P.VALORREAL FROM PRECOS P
        WHERE P.CONVENIO = :CONVENIO AND P.CODIGOSERV = :SERVICO
        INTO :PROPRIO;
        IF (PROPRIO IS NOT NULL) THEN
            VALOR = PROPRIO;
    END
    VALOR = VALOR * COALESCE(QUANTIDADE, 1);
    FILME = FILME * COALESCE(QUANTIDADE, 1);
    SUSPEND;
END^

CREATE PROCEDURE PACOTECONVENIOGERAL (
    PACOTE INTEGER
) RETURNS (
    CODIGO VARCHAR(20),
    DESCRICAO VARCHAR(250),
    QTDE INTEGER,
    TIPO VARCHAR(15),
    VALOR NUMERIC(18,2),
    AUXILIAR NUMERIC(18,2),
    ANESTESIA NUMERIC(18,2),
    CONVENIO INTEGER,
    LAB VARCHAR(10)
) AS
DECLARE VARIABLE CODIGOMM INTEGER;
DECLARE VARIABLE KITVALOR NUMERIC(18,4);
DECLARE VARIABLE A1 NUMERIC(18,2);
DECLARE VARIABLE A2 NUMERIC(18,2);
DECLARE VARIABLE A3 NUMERIC(18,2);
DECLARE VARIABLE FILME NUMERIC(18,2);
BEGIN
    FOR SELECT C.CONVENIO FROM CONVENIO C ORDER BY C.CONVENIO INTO :CONVENIO DO
    BEGIN
        TIPO = 'Mat/Med';
        AUXILIAR = 0;
        ANESTESIA = 0;
        LAB = NULL;
        FOR SELECT P.CODIGO, M.A_NOME, COALESCE(P.QUANTIDADE, 1) FROM PACOTE2 P
            LEFT JOIN MATMED M ON M.CODIGOMM = P.CODIGO
            WHERE P.PACOTE = :PACOTE
            UNION ALL
            SELECT E.CODIGOMM, M.A_NOME, COALESCE(E.QUANTIDADE, 1) FROM PACOTEEXTRA E
            LEFT JOIN MATMED M ON M.CODIGOMM = E.CODIGOMM
            WHERE E.PACOTE = :PACOTE AND E.CONVENIO = :CONVENIO AND COALESCE(E.TIPO, '+') = '+'
            INTO :CODIGOMM, :DESCRICAO, :QTDE
        DO
        BEGIN
            CODIGO = CODIGOMM;
            VALOR = 0;
            SELECT FIRST 1 PR.PRECO FROM MATMEDP PR
            WHERE PR.CODIGOMM = :CODIGOMM AND (PR.DATA <= CURRENT_DATE OR PR.DATA IS NULL)
            ORDER BY PR.DATA DESC NULLS LAST
            INTO :VALOR;
            VALOR = COALESCE(VALOR, 0);
            SUSPEND;
        END
        TIPO = 'Procedimento';
        FOR SELECT P3.CODIGOAMB, S.A_NOME, P3.QUANTIDADE, P3.VALOR, S.LAB FROM PACOTE3 P3
            LEFT JOIN SERVICOS S ON S.CODIGOSERV = P3.CODIGOSERV
            WHERE P3.PACOTE = :PACOTE AND P3.CONVENIO = :CONVENIO
            INTO :CODIGO, :DESCRICAO, :QTDE, :KITVALOR, :LAB
        DO
        BEGIN
            SELECT V.VALOR, V.FILME, V.AUX1, V.AUX2, V.AUX3, V.PORTE
            FROM VALORAMB_2020(:CODIGO, :CONVENIO, 'N', CURRENT_DATE, 1, 0) V
            INTO :VALOR, :FILME, :A1, :A2, :A3, :ANESTESIA;
            IF (COALESCE(KITVALOR, 0) <> 0) THEN
                VALOR = KITVALOR;
            ELSE
                VALOR = COALESCE(VALOR, 0) + COALESCE(FILME, 0);
            AUXILIAR = COALESCE(A1, 0) + COALESCE(A2, 0) + COALESCE(A3, 0);
            ANESTESIA = COALESCE(ANESTESIA, 0);
            SUSPEND;
        END
    END
END^

SET TERM ; ^
