/*
  Stock database: the work table of the driver-printed labels. Each workstation stores the
  labels of its own print here and empties the table around every group it prints; as a
  table of the connection (a global temporary table) those rows are seen and deleted by that
  workstation alone, so two people printing at once never take each other's labels. An
  expiry may be empty (kit labels carry none). The batch is stored as printed, after "Lote: ",
  so it has the room of a batch and its caption.
*/

CREATE GLOBAL TEMPORARY TABLE ETIQUETA (
    INDICE              INTEGER NOT NULL,
    PRODUTO             VARCHAR(40) NOT NULL,
    LOTE                VARCHAR(40),
    VALIDADE            DATE,
    CODIGO              VARCHAR(10),
    CONSTRAINT PK_ETIQUETA PRIMARY KEY (INDICE)
) ON COMMIT PRESERVE ROWS;

CREATE SEQUENCE GEN_ETIQUETA;

SET TERM ^ ;

CREATE OR ALTER TRIGGER ETIQUETA_BI FOR ETIQUETA ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
    IF (NEW.INDICE IS NULL) THEN
        NEW.INDICE = GEN_ID(GEN_ETIQUETA, 1);
END^

SET TERM ; ^
