/*
 * Soiled linen sent by each cost centre to a laundry: one row per cost centre, laundry and
 * collection stamp (HORARIO: the entry date plus one of the fixed collection times), with the
 * weight in kilograms and the laundry's price per kilogram copied at every save. The key comes
 * from GEN_ROUPASUJA at insert; the screen only shows the value it expects.
 */

CREATE TABLE ROUPASUJA (
    INDICE      INTEGER NOT NULL,
    DATA        TIMESTAMP,
    CCUSTO      INTEGER NOT NULL,
    HORARIO     TIMESTAMP NOT NULL,
    LAVANDERIA  INTEGER,
    QUANTIDADE  DOUBLE PRECISION NOT NULL,
    UNITARIO    DOUBLE PRECISION,
    USER1       INTEGER,
    USER2       INTEGER,
    DATASINC1   TIMESTAMP,
    DATASINC2   TIMESTAMP,
    IP1         VARCHAR(16),
    IP2         VARCHAR(16),
    VERSAO1     VARCHAR(20),
    VERSAO2     VARCHAR(20),
    CONSTRAINT PK_ROUPASUJA PRIMARY KEY (INDICE)
);

CREATE INDEX IX_ROUPASUJA_DATA ON ROUPASUJA (DATA, HORARIO);

CREATE SEQUENCE GEN_ROUPASUJA;

SET TERM ^ ;
CREATE TRIGGER ROUPASUJA_BI FOR ROUPASUJA ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN NEW.INDICE = GEN_ID(GEN_ROUPASUJA, 1); END^
SET TERM ; ^
