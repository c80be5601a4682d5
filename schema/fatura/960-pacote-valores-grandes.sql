/*
 * A kit's charged procedure at its quantity, value and discount: the engine multiplies NUMERIC
 * values as 64-bit integers whose decimals add up, and quantity (4) times value (4) times the
 * discount's factor (3) held no more than 92.233.720,36. The quantity times the value is
 * rounded to the four decimals the value keeps before the discount enters it.
 * A database made before this script takes it with zelvaro-db apply.
 */

SET TERM ^ ;

CREATE OR ALTER PROCEDURE PACOTECONVENIO (
    PACOTE      INTEGER,
    CONVENIO    INTEGER)
RETURNS (
    TIPO        VARCHAR(15),
    CODIGO      INTEGER,
    DESCRICAO   VARCHAR(250),
    QUANTIDADE  NUMERIC(15,4),
    UNITARIO    NUMERIC(18,4),
    VALOR       NUMERIC(18,2))
AS
DECLARE VARIABLE DESCONTO NUMERIC(9,3);
BEGIN
    TIPO = 'Mat/Med';
    FOR SELECT Q.CODIGO, SUM(Q.QTDE)
        FROM (SELECT P2.CODIGO AS CODIGO,
                     CASE WHEN P2.UNITARIO = 'S' THEN 1 ELSE COALESCE(P2.QUANTIDADE, 1) END AS QTDE
              FROM PACOTE2 P2
              WHERE P2.PACOTE = :PACOTE
                AND COALESCE(P2.A_ATIVO, 'S') <> 'N'
                AND COALESCE(P2.COBRAR, 'S') NOT IN ('N', 'O')
              UNION ALL
              SELECT PE.CODIGOMM,
                     CASE WHEN PE.TIPO = '-' THEN -COALESCE(PE.QUANTIDADE, 1)
                          ELSE COALESCE(PE.QUANTIDADE, 1) END
              FROM PACOTEEXTRA PE
              WHERE PE.PACOTE = :PACOTE
                AND PE.CONVENIO = :CONVENIO) Q
        GROUP BY Q.CODIGO
        HAVING SUM(Q.QTDE) > 0
        INTO :CODIGO, :QUANTIDADE
    DO
    BEGIN
        DESCRICAO = NULL;
        SELECT M.A_NOME FROM MATMED M WHERE M.CODIGOMM = :CODIGO INTO :DESCRICAO;
        SELECT P.UNITARIO FROM PRECOMATMEDCONVENIO(:CODIGO, :CONVENIO) P INTO :UNITARIO;
        VALOR = CAST(QUANTIDADE * COALESCE(UNITARIO, 0) AS NUMERIC(18,2));
        SUSPEND;
    END

    TIPO = 'Procedimento';
    FOR SELECT P3.CODIGOSERV, S.A_NOME, P3.QUANTIDADE, COALESCE(P3.VALOR, 0),
               COALESCE(P3.DESCONTO, 0)
        FROM PACOTE3 P3
        LEFT JOIN SERVICOS S ON (S.CODIGOSERV = P3.CODIGOSERV)
        WHERE P3.PACOTE = :PACOTE
          AND P3.CONVENIO = :CONVENIO
          AND COALESCE(P3.COBRAR, 'S') NOT IN ('N', 'O')
        INTO :CODIGO, :DESCRICAO, :QUANTIDADE, :UNITARIO, :DESCONTO
    DO
    BEGIN
        VALOR = CAST(CAST(QUANTIDADE * UNITARIO AS NUMERIC(18,4)) * (1 - DESCONTO / 100) AS NUMERIC(18,2));
        SUSPEND;
    END
END^

SET TERM ; ^
