/*
  Support database (alias Suporte): the maker's shared register of client
  logos, one row per tax number, which every installation may read a logo
  from or add its partners' logos to.
*/

CREATE TABLE CADASTRO (
    CNPJ    VARCHAR(18) NOT NULL,
    NOME    VARCHAR(60),
    LOGO    BLOB SUB_TYPE BINARY,
    CONSTRAINT PK_CADASTRO PRIMARY KEY (CNPJ)
);
