/*
 * What the reorder filter proposes to ask for, by consumption. For each active product of class
 * TIPO that has a row in stock STOK:
 *   CONSUMO        the quantity that left STOK on exits of type TIPOSAIDA dated DATA1..DATA2
 *                  (both days included);
 *   CONSUMODIA     CONSUMO over the days of the period;
 *   COMPRAPENDENTE what purchase orders (PC1/PC2) still bring: the lines of orders no entry
 *                  (ENTRA1.PEDIDO) has received yet, in stock units (QUANTIDADE x FATOR);
 *   COMPRAR        the period's consumption raised by MARGEM per cent (the safety margin),
 *                  less the balance and what is pending; never below 0.
 * Only products that moved in the period are returned, one row each. MARGEM is text as the
 * screen holds it ("30", "12,5"); an empty margin counts as 0.
 */

CREATE INDEX IX_ENTRA1_PEDIDO ON ENTRA1 (PEDIDO);

SET TERM ^ ;

CREATE PROCEDURE COMPRAPRODUTOS (
    DATA1 TIMESTAMP,
    DATA2 TIMESTAMP,
    STOK VARCHAR(2),
    TIPO INTEGER,
    MARGEM VARCHAR(20),
    TIPOSAIDA CHAR(1))
RETURNS (
    CODIGOMM INTEGER,
    PRODUTO VARCHAR(100),
    ABC CHAR(1),
    CONSUMODIA NUMERIC(18,4),
    COMPRAPENDENTE NUMERIC(18,4),
    SALDO NUMERIC(18,4),
    INDICE INTEGER,
    MARCAPED CHAR(1),
    QUANTOCOMPRAR NUMERIC(18,4),
    CONSUMO NUMERIC(18,4),
    COMPRAR NUMERIC(18,4))
AS
DECLARE DIAS INTEGER;
DECLARE FATOR DOUBLE PRECISION;
DECLARE INICIO TIMESTAMP;
DECLARE FIM TIMESTAMP;
DECLARE ESTOQUE SMALLINT;
DECLARE SUGESTAO DOUBLE PRECISION;
DECLARE STOKTEXTO VARCHAR(6);
BEGIN
    IF (DATA1 IS NULL OR DATA2 IS NULL OR STOK IS NULL) THEN EXIT;
    INICIO = CAST(CAST(DATA1 AS DATE) AS TIMESTAMP);
    FIM = DATEADD(1 DAY TO CAST(CAST(DATA2 AS DATE) AS TIMESTAMP));
    DIAS = DATEDIFF(DAY FROM INICIO TO FIM);
    IF (DIAS < 1) THEN EXIT;
    ESTOQUE = CAST(TRIM(STOK) AS SMALLINT);
    /* Exit lines keep the stock as its number written plainly ("1", not "01"). */
    STOKTEXTO = CAST(ESTOQUE AS VARCHAR(6));
    FATOR = 1 + COALESCE(CAST(NULLIF(TRIM(REPLACE(MARGEM, ',', '.')), '') AS DOUBLE PRECISION), 0) / 100;
    FOR SELECT P.NUMERO, SUBSTRING(P.A_NOME FROM 1 FOR 100), P.CLASSEABC, S.SALDO, S.INDICE,
               S.MARCAPED, S.QUANTOCOMPRAR
          FROM PRODSTOK S
          JOIN PRODUTOS P ON P.NUMERO = S.PRODUTO
         WHERE S.STOK = :ESTOQUE AND P.TIPO = :TIPO AND P.ATIVO = 'S'
          INTO :CODIGOMM, :PRODUTO, :ABC, :SALDO, :INDICE, :MARCAPED, :QUANTOCOMPRAR
    DO BEGIN
        /* Driven by the product's lines, not by the period's exits. */
        SELECT COALESCE(SUM(I.QUANTIDADE), 0)
          FROM SAIDA2 I
         WHERE I.CODIGOMM = :CODIGOMM AND I.MOVSTOK = :STOKTEXTO
           AND EXISTS (SELECT 1 FROM SAIDA1 C
                        WHERE C.CODSAIDA = I.CODSAIDA AND C.TIPOSAIDA = :TIPOSAIDA
                          AND C.DATA >= :INICIO AND C.DATA < :FIM)
          INTO :CONSUMO;
        IF (CONSUMO > 0) THEN
        BEGIN
            SELECT COALESCE(SUM(L.QUANTIDADE * COALESCE(L.FATOR, 1)), 0)
              FROM PC2 L
             WHERE L.NUMERO = :CODIGOMM
               AND NOT EXISTS (SELECT 1 FROM ENTRA1 E WHERE E.PEDIDO = L.PEDIDOPC)
              INTO :COMPRAPENDENTE;
            CONSUMODIA = CAST(CONSUMO AS DOUBLE PRECISION) / DIAS;
            SUGESTAO = CONSUMO * FATOR - COALESCE(SALDO, 0) - COMPRAPENDENTE;
            COMPRAR = IIF(SUGESTAO > 0, SUGESTAO, 0);
            SUSPEND;
        END
    END
END^

SET TERM ; ^
