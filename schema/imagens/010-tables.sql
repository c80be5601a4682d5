/*
  Images database (alias Imagens): the image bank. Every picture or
  document belongs to an owner named by TIPO: a prefix and the owner's key
  ("EST1" + stock entry, "PC1" + purchase order, "CONTACAO" + quotation,
  "CPR" + finance title, "FORNEC" + supplier, "USUARIO" + user, "MSM" +
  internal mail, "medicos" + professional, "paciente" + patient, "agenda" +
  maintenance request, "patri" + asset, "Empenho" + commitment, and
  "empresa" or "empresa" + company code). NOME says what the picture is
  ("FOTO", "ASSINATURA", "RUBRICA", a document title).
*/

-- Accent-aware UPPER and ordering for Portuguese text.
ALTER CHARACTER SET UTF8 SET DEFAULT COLLATION UNICODE;

CREATE TABLE IMAGENS (
    NUMERO      INTEGER NOT NULL,
    TIPO        VARCHAR(30),
    NOME        VARCHAR(50) NOT NULL,
    CODIGO      CHAR(4),
    IMAGEM      BLOB SUB_TYPE BINARY,
    EXTENSAO    VARCHAR(20),
    TAMANHO     INTEGER,
    ARQUIVO     VARCHAR(40),
    DESCRICAO   BLOB SUB_TYPE TEXT,
    DATA        TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL,
    VENCIMENTO  DATE,
    LOCAL       VARCHAR(50),
    USER1       INTEGER,
    DATA1       TIMESTAMP,
    USER2       INTEGER,
    DATA2       TIMESTAMP,
    DATASINC    TIMESTAMP,
    CONSTRAINT PK_IMAGENS PRIMARY KEY (NUMERO)
);
CREATE INDEX IX_IMAGENS_TIPO ON IMAGENS (TIPO, NOME);
