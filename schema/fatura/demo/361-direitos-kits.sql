/*
  The kit register checks its rights under its own program name, "Kits", not under
  the menu item that opens it: registered at that item's position, so the rights
  editor lists it beside it, and given to user 2 (MARIA FARMACÊUTICA) like every
  other register.
*/

INSERT INTO PROGRAMAC (PROGRAMA, RELATORIO, MENUHORIZONTAL, MENUVERTICAL, SUBMENU) VALUES ('Kits', 'F', 0, 8, -1);

INSERT INTO ACESSOSC (OPERADOR, PROGRAMA, INCLUIR, ALTERAR, EXCLUIR, IMPRIMIR, CACHES, USER1, DATA1)
VALUES (2, 'Kits', 'S', 'S', 'S', 'S', 'N', 1, CURRENT_TIMESTAMP);
