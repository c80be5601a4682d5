/* Supplier quotes: one supplier's price for one product (TIPO 'P' or empty) or for a service
   line of a quotation (TIPO 'S', PRODUTO then holds the service line's key), optionally tied to
   the quotation that priced it (PEDIDO). The same rows are the product register's list of the
   suppliers that sell a product and the partner register's list of the products a supplier
   sells. No foreign keys: the product register keeps a link whose supplier was deleted, and a
   service quote's PRODUTO is no product. */

CREATE TABLE VINCULO (
    NUMERO              INTEGER NOT NULL,
    PRODUTO             INTEGER NOT NULL,
    FORNECEDOR          INTEGER NOT NULL,
    TIPO                CHAR(1),
    PEDIDO              INTEGER,
    REFERENCIA          CHAR(15),
    MARCA               VARCHAR(20),
    APR                 VARCHAR(12),
    PADRAO              CHAR(1),
    CODMEDIDA           SMALLINT,
    ATIVO               CHAR(1),
    DATA                DATE,
    QTDE                DOUBLE PRECISION,
    PRECO               DOUBLE PRECISION NOT NULL,
    DESCONTO            DOUBLE PRECISION,
    IMPOSTO             DOUBLE PRECISION,
    OBSERVACAO          VARCHAR(100),
    VENCIMENTO          DATE,
    DATASINC            TIMESTAMP,
    CONSTRAINT PK_VINCULO PRIMARY KEY (NUMERO)
);

CREATE INDEX IX_VINCULO_PRODUTO ON VINCULO (PRODUTO);
CREATE INDEX IX_VINCULO_FORNECEDOR ON VINCULO (FORNECEDOR);
CREATE INDEX IX_VINCULO_PEDIDO ON VINCULO (PEDIDO);

CREATE SEQUENCE GEN_VINCULO;

SET TERM ^ ;

/* The key is always the generator's: the screens show the expected number, the database
   hands out the real one. */
CREATE TRIGGER VINCULO_BI FOR VINCULO ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN NEW.NUMERO = GEN_ID(GEN_VINCULO, 1); END^

SET TERM ; ^
