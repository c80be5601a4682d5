/*
 * Line values as large as the screens take them. The engine multiplies NUMERIC values as
 * 64-bit integers whose decimals add up: a quantity of four decimals times a price of six
 * holds at most 922.337.203,68, the largest line value the screens take, and nothing more
 * may be multiplied into that product at full scale. A purchase-order line with its IPI
 * (10 + 4 decimals) stopped at 92.233,72, so an order line of R$ 100.000 could not be saved;
 * a transfer's average cost (8 decimals divided by 4) stopped at 9.223.372,03 a unit.
 *
 * Each product is rounded to the four decimals its column keeps before the next factor
 * enters it. A database made before this script takes it with zelvaro-db apply.
 */

ALTER TABLE PC2 ALTER LIQUIDO COMPUTED BY
    (CAST(CAST(COALESCE(QUANTIDADE, 0) * COALESCE(UNITARIO, 0) - COALESCE(DESCONTO, 0) AS NUMERIC(18,4))
          * (1 + COALESCE(IPI, 0) / 100) AS NUMERIC(18,4)));

COMMIT;

SET TERM ^ ;

CREATE OR ALTER PROCEDURE TRANSFERENCIA (
    CODSAIDA INTEGER,
    STOKDESTINO INTEGER,
    CCDESTINO INTEGER,
    FORNECDESTINO INTEGER,
    CODUSUARIO INTEGER,
    COMVALOR CHAR(1))
RETURNS (
    STATUS CHAR(1),
    RESPOSTA VARCHAR(200))
AS
DECLARE TIPO CHAR(1);
DECLARE ORIGEM VARCHAR(2);
DECLARE VINCULO VARCHAR(10);
DECLARE ENTRADA INTEGER;
DECLARE PRODUTO INTEGER;
DECLARE LOTE VARCHAR(15);
DECLARE VALIDADE TIMESTAMP;
DECLARE QTDE NUMERIC(18,4);
DECLARE CUSTO NUMERIC(18,4);
DECLARE AGORA TIMESTAMP;
BEGIN
    STATUS = 'N';
    AGORA = DATEADD(-EXTRACT(MILLISECOND FROM CURRENT_TIMESTAMP) MILLISECOND TO CURRENT_TIMESTAMP);
    SELECT S.TIPOSAIDA, TRIM(S.STOK) FROM SAIDA1 S WHERE S.CODSAIDA = :CODSAIDA INTO :TIPO, :ORIGEM;
    IF (ROW_COUNT = 0) THEN
    BEGIN
        RESPOSTA = 'Saída ' || COALESCE(CODSAIDA, '') || ' não encontrada.';
        SUSPEND;
        EXIT;
    END
    IF (TIPO IS DISTINCT FROM '4' AND TIPO IS DISTINCT FROM '2') THEN
    BEGIN
        RESPOSTA = 'A saída ' || CODSAIDA || ' não é de transferência.';
        SUSPEND;
        EXIT;
    END
    IF (ORIGEM = CAST(STOKDESTINO AS VARCHAR(2))) THEN
    BEGIN
        RESPOSTA = 'A saída ' || CODSAIDA || ' é deste estoque.';
        SUSPEND;
        EXIT;
    END
    VINCULO = 'TR' || CODSAIDA;
    IF (EXISTS(SELECT 1 FROM ENTRA1 E WHERE TRIM(E.EMPENHO) = :VINCULO)) THEN
    BEGIN
        RESPOSTA = 'Transferência já realizada.';
        SUSPEND;
        EXIT;
    END
    IF (COALESCE(COMVALOR, 'N') = 'S' AND EXISTS(SELECT 1 FROM SAIDA2 L WHERE L.CODSAIDA = :CODSAIDA
                                                  AND L.QUANTIDADE > 0 AND COALESCE(L.CUSTO, 0) = 0)) THEN
    BEGIN
        RESPOSTA = 'Item sem valor.';
        SUSPEND;
        EXIT;
    END
    IF (COALESCE(CCDESTINO, 0) = 0) THEN
        SELECT E.CCUSTO FROM ESTOQUE E WHERE E.ESTOQUE = :STOKDESTINO INTO :CCDESTINO;
    IF (CCDESTINO IS NULL) THEN
    BEGIN
        RESPOSTA = 'O estoque ' || STOKDESTINO || ' não tem centro de custo.';
        SUSPEND;
        EXIT;
    END

    INSERT INTO ENTRA1 (NUMERO, EMPENHO, CLIFOR, DATA, DATAENTR, STOK, CCUSTO, TIPOENTRADA, TIPO2, NUMERONF,
                        TOTAL, DESCONTO, IMPOSTO, PARCELA, VALORFRETE, CODIGO, A_CODIGO1, DATAUSER1, IP, VERSAO)
    VALUES (0, :VINCULO, NULLIF(:FORNECDESTINO, 0), CAST(:AGORA AS DATE), CAST(:AGORA AS DATE), :STOKDESTINO,
            :CCDESTINO, IIF(:TIPO = '2', '2', '3'), '2', '0', 0, 0, 0, 0, 0, :CODUSUARIO, :CODUSUARIO, :AGORA,
            'banco', 'TRANSFERENCIA')
    RETURNING NUMERO INTO :ENTRADA;

    FOR SELECT L.CODIGOMM, L.LOTE, L.VALIDADE, SUM(L.QUANTIDADE),
               IIF(SUM(L.QUANTIDADE) = 0, 0,
                   SUM(CAST(L.QUANTIDADE * COALESCE(L.CUSTO, 0) AS NUMERIC(18,4))) / SUM(L.QUANTIDADE))
          FROM SAIDA2 L
         WHERE L.CODSAIDA = :CODSAIDA AND L.QUANTIDADE > 0
         GROUP BY L.CODIGOMM, L.LOTE, L.VALIDADE
         ORDER BY L.CODIGOMM
          INTO :PRODUTO, :LOTE, :VALIDADE, :QTDE, :CUSTO
    DO
        INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, PRECOCOMPRA, UNITARIO, DESCONTO, IPI,
                            LOTE, VALIDADE, MOVSTOK, USER1, DATA1, IP, VERSAO)
        VALUES (0, :ENTRADA, :PRODUTO, :QTDE, 1, :CUSTO, :CUSTO, 0, 0, :LOTE, :VALIDADE,
                CAST(:STOKDESTINO AS VARCHAR(2)), :CODUSUARIO, :AGORA, 'banco', 'TRANSFERENCIA');

    UPDATE ENTRA1 E SET E.TOTAL = (SELECT COALESCE(SUM(L.LIQUIDO), 0) FROM ENTRA2 L WHERE L.ENTRADA = :ENTRADA)
     WHERE E.NUMERO = :ENTRADA;

    STATUS = 'S';
    RESPOSTA = ENTRADA;
    SUSPEND;
END^

SET TERM ; ^
