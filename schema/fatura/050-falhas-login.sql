/*
  Main database: objects of the stock system alone, which the billing system
  neither reads nor writes.

  Consecutive failed logins of each user, shared by every workstation and
  kept across restarts. The row goes when the user logs in or is blocked
  (USUARIOS.ATIVO = 'B'), so a user unblocked by an administrator starts
  again from none. No foreign key: the billing system owns USUARIOS and may
  remove a user at any time.
*/

CREATE TABLE Z_FALHAS_LOGIN (
    USUARIO INTEGER NOT NULL,
    FALHAS  INTEGER NOT NULL,
    ULTIMA  TIMESTAMP,
    CONSTRAINT PK_Z_FALHAS_LOGIN PRIMARY KEY (USUARIO)
);
