/*
 * A formula the central pharmacy compounds: 20 mL of 25% glucose from one ampoule of 50%
 * glucose and one of water for injection, so that a production batch, its quality samples and
 * the exit of its ingredients can be made on the demo.
 */

INSERT INTO MANIPULADO (INDICE, DESCRICAO, VALOR, OBSERVACAO, ATIVO)
VALUES (0, 'GLICOSE 25% SOLUÇÃO ORAL 20 ML', 1.35,
    'Diluir a glicose 50% em igual volume de água para injeção, em capela, e envasar em seringa oral âmbar de 20 mL. Peso de controle da seringa cheia: 21,0 g.',
    'S');

INSERT INTO PRODMANIPULADO (INDICE, MANIPULADO, PRODUTO, QTDE)
SELECT 0, (SELECT MAX(INDICE) FROM MANIPULADO), NUMERO, 1 FROM PRODUTOS WHERE CODPUBLICO IN ('000111', '000124');
