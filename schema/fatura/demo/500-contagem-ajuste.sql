/*
  The stock count of an adjustment is blind and made by three users: user 1 (ADMINISTRADOR)
  manages the adjustments (the per-user parameter GerenciarAjuste opens the page
  "Configuração", where the counters are named, and the comparison of their counts), and the
  counters are other users: the pharmacist and the nursing technician (a manager named as a
  counter of an adjustment sees only his own column of it, and cannot compare the counts). User 3
  (JOÃO ENFERMAGEM) is given the adjustment screen to type his counts; deleting and so
  processing stay with the pharmacist and the administrator. He may look at the product
  register too (Cadastros > Produtos), changing nothing.
*/

INSERT INTO USUARIOCONFIG (USUARIO, SISTEMA, PARAMETRO, GRUPO, DESCRICAO, VALOR, USER1, DATAUSER1)
VALUES (1, 'ESTOQUE', 'GerenciarAjuste', 'Lançamentos', 'Gerenciar ajuste de estoque', 'S', 1, CURRENT_TIMESTAMP);

INSERT INTO ACESSOSC (OPERADOR, PROGRAMA, INCLUIR, ALTERAR, EXCLUIR, IMPRIMIR, CACHES, USER1, DATA1)
VALUES (3, 'Ajuste de Estoque', 'S', 'S', 'N', 'S', 'N', 1, CURRENT_TIMESTAMP);
INSERT INTO ACESSOSC (OPERADOR, PROGRAMA, INCLUIR, ALTERAR, EXCLUIR, IMPRIMIR, CACHES, USER1, DATA1)
VALUES (3, 'Produtos', 'N', 'N', 'N', 'N', 'N', 1, CURRENT_TIMESTAMP);
