/*
 * What the exit, request and return documents ask of the database besides their keys and the
 * balance triggers of 030: serving a ward request into an exit, the issued-minus-returned
 * quantities the return checks read, the patient-account consumption, and the rows of the exit
 * labels.
 *
 * Quantities are in stock units. An exit or return counts from its header's date; a line
 * counts in the stock it moves (MOVSTOK).
 */

CREATE EXCEPTION E_PEDIDO_DISPENSADO 'Pedido já dispensado por outra saída.';

SET TERM ^ ;

/* Fills exit CODSAIDA from the ward request named by its PEDIDO: one line per requested item
   (the authorised quantity when the request was authorised), as much as the stock STOK holds
   when that stock refuses negative balances; what is left becomes a pending item (the program
   gives it a cost centre, a column that older databases lack). The request is then marked as
   served by this exit. A request already served by another exit is
   refused, so that nothing is issued twice.
   Where the product keeps lots in the stock, the item is split over the lots that still hold
   something, the one that expires first first (the lots the exit screen's lot picker offers, in
   its order), so that the lots' balances go down with the product's; only what no lot covers is
   issued without a lot, under the stock's rule on negative balances above. */
CREATE PROCEDURE DISPENSASAIDA (
    CODSAIDA INTEGER,
    STOK INTEGER)
AS
DECLARE PEDIDO INTEGER;
DECLARE CCUSTO INTEGER;
DECLARE DATA TIMESTAMP;
DECLARE USUARIO INTEGER;
DECLARE TRATAMENTO INTEGER;
DECLARE SERVIDA INTEGER;
DECLARE PRODUTO INTEGER;
DECLARE PEDIDA NUMERIC(18,4);
DECLARE SALDO NUMERIC(18,4);
DECLARE SERVE NUMERIC(18,4);
DECLARE LIMITA SMALLINT;
DECLARE STOKTEXTO VARCHAR(2);
DECLARE AGORA TIMESTAMP;
DECLARE FALTA NUMERIC(18,4);
DECLARE LOTE VARCHAR(15);
DECLARE VALIDADE DATE;
DECLARE NOLOTE NUMERIC(18,4);
DECLARE PARTE NUMERIC(18,4);
BEGIN
    AGORA = DATEADD(-EXTRACT(MILLISECOND FROM CURRENT_TIMESTAMP) MILLISECOND TO CURRENT_TIMESTAMP);
    SELECT S.PEDIDO, S.CCUSTO, S.DATA, S.CODIGO, S.TRATAMENTO
      FROM SAIDA1 S WHERE S.CODSAIDA = :CODSAIDA
      INTO :PEDIDO, :CCUSTO, :DATA, :USUARIO, :TRATAMENTO;
    IF (PEDIDO IS NULL OR PEDIDO = 0) THEN EXIT;

    SELECT P.NOTASAIDA FROM PV1 P WHERE P.NUMERO = :PEDIDO WITH LOCK INTO :SERVIDA;
    IF (ROW_COUNT = 0) THEN EXIT;
    IF (COALESCE(SERVIDA, 0) > 0 AND SERVIDA <> CODSAIDA) THEN
        EXCEPTION E_PEDIDO_DISPENSADO 'Pedido ' || PEDIDO || ' já dispensado pela saída ' || SERVIDA || '.';

    STOKTEXTO = CAST(STOK AS VARCHAR(2));
    LIMITA = IIF(EXISTS(SELECT 1 FROM ESTOQUE E WHERE E.ESTOQUE = :STOK AND E.SALDONEGATIVO = 'N'), 1, 0);

    FOR SELECT I.CODIGO, COALESCE(I.AUTORIZADO, I.QUANTIDADE) * COALESCE(NULLIF(I.FATOR, 0), 1)
          FROM PV2 I
         WHERE I.NUMERO = :PEDIDO
         ORDER BY I.SEQUENCIA
          INTO :PRODUTO, :PEDIDA
    DO
    BEGIN
        IF (PEDIDA > 0) THEN
        BEGIN
            SERVE = PEDIDA;
            IF (LIMITA = 1) THEN
            BEGIN
                SALDO = 0;
                SELECT COALESCE(P.SALDO, 0) FROM PRODSTOK P
                 WHERE P.PRODUTO = :PRODUTO AND P.STOK = :STOK INTO :SALDO;
                SALDO = COALESCE(SALDO, 0);
                IF (SALDO < SERVE) THEN SERVE = IIF(SALDO > 0, SALDO, 0);
            END
            FALTA = SERVE;
            IF (FALTA > 0) THEN
                FOR SELECT L.LOTE, L.VALIDADE, SUM(L.QTDE)
                      FROM LOTEVALIDADE(:PRODUTO, :STOK) L
                     GROUP BY 1, 2
                    HAVING SUM(L.QTDE) > 0 AND TRIM(L.LOTE) <> ''
                     ORDER BY 2, 1
                      INTO :LOTE, :VALIDADE, :NOLOTE
                DO
                BEGIN
                    PARTE = IIF(NOLOTE < FALTA, NOLOTE, FALTA);
                    INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, CODIGO, QUANTIDADE, CUSTO, FATOR, MOVSTOK,
                                        CCUSTO, DATA, LOTE, VALIDADE, USER1, DATAUSER1, IP, VERSAO)
                    VALUES (0, :CODSAIDA, :PRODUTO, :USUARIO, :PARTE, 0, 1, :STOKTEXTO,
                            :CCUSTO, :DATA, TRIM(:LOTE), :VALIDADE, :USUARIO, :AGORA, 'banco', 'DISPENSASAIDA');
                    FALTA = FALTA - PARTE;
                    IF (FALTA <= 0) THEN LEAVE;
                END
            IF (FALTA > 0) THEN
                INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, CODIGO, QUANTIDADE, CUSTO, FATOR, MOVSTOK,
                                    CCUSTO, DATA, USER1, DATAUSER1, IP, VERSAO)
                VALUES (0, :CODSAIDA, :PRODUTO, :USUARIO, :FALTA, 0, 1, :STOKTEXTO,
                        :CCUSTO, :DATA, :USUARIO, :AGORA, 'banco', 'DISPENSASAIDA');
            IF (SERVE < PEDIDA) THEN
                INSERT INTO SAIDAPENDENTE (INDICE, ITEM, PEDIDO, USUARIO, DISPENSADO, QTDPEDIDO, TRATAMENTO,
                                           STOK, USER1, DATAUSER1)
                VALUES (0, :PRODUTO, :PEDIDO, :USUARIO, 'N', :PEDIDA - :SERVE, :TRATAMENTO,
                        :STOK, :USUARIO, :AGORA);
        END
    END

    UPDATE PV1 SET NOTASAIDA = :CODSAIDA WHERE NUMERO = :PEDIDO;
END^

/* Issued minus returned of PRODUTO since DATA: for attendance PRONTUARIO (0 = any), cost
   centre CCUSTO (0 = any), treatment TRATAMENTO (0 = any) and stock STOK (0 = any). */
CREATE PROCEDURE CHECASAIDA (
    PRONTUARIO INTEGER,
    PRODUTO INTEGER,
    CCUSTO INTEGER,
    TRATAMENTO INTEGER,
    DATA TIMESTAMP,
    STOK INTEGER)
RETURNS (
    QTDE NUMERIC(18,4))
AS
DECLARE SAIU NUMERIC(18,4);
DECLARE VOLTOU NUMERIC(18,4);
DECLARE STOKTEXTO VARCHAR(2);
BEGIN
    PRONTUARIO = COALESCE(PRONTUARIO, 0);
    CCUSTO = COALESCE(CCUSTO, 0);
    TRATAMENTO = COALESCE(TRATAMENTO, 0);
    STOK = COALESCE(STOK, 0);
    DATA = COALESCE(DATA, TIMESTAMP '1900-01-01 00:00:00');
    STOKTEXTO = CAST(STOK AS VARCHAR(2));
    SELECT COALESCE(SUM(S2.QUANTIDADE), 0)
      FROM SAIDA2 S2 JOIN SAIDA1 S1 ON S1.CODSAIDA = S2.CODSAIDA
     WHERE S2.CODIGOMM = :PRODUTO AND S1.DATA >= :DATA
       AND (:PRONTUARIO = 0 OR S1.CODIGOINT = :PRONTUARIO)
       AND (:CCUSTO = 0 OR S1.CCUSTO = :CCUSTO)
       AND (:TRATAMENTO = 0 OR S1.TRATAMENTO = :TRATAMENTO)
       AND (:STOK = 0 OR S2.MOVSTOK = :STOKTEXTO)
      INTO :SAIU;
    SELECT COALESCE(SUM(D2.QUANTIDADE), 0)
      FROM DEV2 D2 JOIN DEV1 D1 ON D1.NUMERO = D2.CODDEV
     WHERE D2.NUMERO = :PRODUTO AND D1.DATA >= :DATA
       AND (:PRONTUARIO = 0 OR D1.CODIGOINT = :PRONTUARIO)
       AND (:CCUSTO = 0 OR D1.CCUSTO = :CCUSTO)
       AND (:TRATAMENTO = 0 OR D1.TRATAMENTO = :TRATAMENTO)
       AND (:STOK = 0 OR D2.MOVSTOK = :STOKTEXTO)
      INTO :VOLTOU;
    QTDE = SAIU - VOLTOU;
    SUSPEND;
END^

/* The same for an attendance, in every stock and cost centre. */
CREATE PROCEDURE CHECASAIDA2 (
    PRONTUARIO INTEGER,
    PRODUTO INTEGER,
    TRATAMENTO INTEGER,
    DATA TIMESTAMP)
RETURNS (
    QTDE NUMERIC(18,4))
AS
BEGIN
    SELECT C.QTDE FROM CHECASAIDA(:PRONTUARIO, :PRODUTO, 0, :TRATAMENTO, :DATA, 0) C INTO :QTDE;
    SUSPEND;
END^

/* Issued to the attendance's account. */
CREATE PROCEDURE CONSUMOPAC1 (
    ATENDIMENTO INTEGER,
    PRODUTO INTEGER)
RETURNS (
    QTDE NUMERIC(18,4))
AS
BEGIN
    SELECT COALESCE(SUM(S2.QUANTIDADE), 0)
      FROM SAIDA2 S2 JOIN SAIDA1 S1 ON S1.CODSAIDA = S2.CODSAIDA
     WHERE S1.CODIGOINT = :ATENDIMENTO AND S2.CODIGOMM = :PRODUTO
      INTO :QTDE;
    SUSPEND;
END^

/* Already returned from the attendance's account, return line SEQUENCIA left out (0 = none). */
CREATE PROCEDURE CONSUMOPAC2 (
    ATENDIMENTO INTEGER,
    PRODUTO INTEGER,
    SEQUENCIA INTEGER)
RETURNS (
    QTDE NUMERIC(18,4))
AS
BEGIN
    SELECT COALESCE(SUM(D2.QUANTIDADE), 0)
      FROM DEV2 D2 JOIN DEV1 D1 ON D1.NUMERO = D2.CODDEV
     WHERE D1.CODIGOINT = :ATENDIMENTO AND D2.NUMERO = :PRODUTO
       AND D2.SEQUENCIA <> COALESCE(:SEQUENCIA, 0)
      INTO :QTDE;
    SUSPEND;
END^

/* Per product of the attendance (and treatment, 0 = any): issued and returned. */
CREATE PROCEDURE INTEGRA_SD_SALDO_CONTA (
    ATENDIMENTO INTEGER,
    TRATAMENTO INTEGER)
RETURNS (
    CODIGOMM INTEGER,
    QTDE NUMERIC(18,4),
    DEVQTDE NUMERIC(18,4))
AS
BEGIN
    TRATAMENTO = COALESCE(TRATAMENTO, 0);
    FOR SELECT X.PRODUTO, SUM(X.SAIU), SUM(X.VOLTOU)
          FROM (
            SELECT S2.CODIGOMM AS PRODUTO, S2.QUANTIDADE AS SAIU, CAST(0 AS NUMERIC(18,4)) AS VOLTOU
              FROM SAIDA2 S2 JOIN SAIDA1 S1 ON S1.CODSAIDA = S2.CODSAIDA
             WHERE S1.CODIGOINT = :ATENDIMENTO AND (:TRATAMENTO = 0 OR S1.TRATAMENTO = :TRATAMENTO)
            UNION ALL
            SELECT D2.NUMERO, CAST(0 AS NUMERIC(18,4)), D2.QUANTIDADE
              FROM DEV2 D2 JOIN DEV1 D1 ON D1.NUMERO = D2.CODDEV
             WHERE D1.CODIGOINT = :ATENDIMENTO AND (:TRATAMENTO = 0 OR D1.TRATAMENTO = :TRATAMENTO)
          ) X
         GROUP BY X.PRODUTO
          INTO :CODIGOMM, :QTDE, :DEVQTDE
    DO
        SUSPEND;
END^

/* The rows of a sheet of exit labels: POSICAO - 1 blank labels (already used on the sheet),
   then QUANTIDADE labels of exit SAIDA. */
CREATE PROCEDURE ETIQUETASAIDA (
    SAIDA INTEGER,
    POSICAO INTEGER,
    QUANTIDADE INTEGER)
RETURNS (
    NUMERO INTEGER,
    DATA TIMESTAMP,
    HORA TIMESTAMP,
    CODIGOINT INTEGER)
AS
DECLARE I INTEGER;
DECLARE D TIMESTAMP;
DECLARE H TIMESTAMP;
DECLARE C INTEGER;
BEGIN
    SELECT S.DATA, S.HORA, S.CODIGOINT FROM SAIDA1 S WHERE S.CODSAIDA = :SAIDA INTO :D, :H, :C;
    IF (ROW_COUNT = 0) THEN EXIT;
    I = 1;
    WHILE (I < COALESCE(POSICAO, 1)) DO
    BEGIN
        NUMERO = NULL; DATA = NULL; HORA = NULL; CODIGOINT = NULL;
        SUSPEND;
        I = I + 1;
    END
    I = 0;
    WHILE (I < COALESCE(QUANTIDADE, 0)) DO
    BEGIN
        NUMERO = SAIDA; DATA = D; HORA = H; CODIGOINT = C;
        SUSPEND;
        I = I + 1;
    END
END^

SET TERM ; ^
