/*
  Stock database: the label printers' settings kept by the label screen's "Configuração" tab.
  Margins, gap and sizes are whole numbers; gap and sizes in millimetres, direction 0 prints
  from the first label to the last, 1 from the last to the first.
*/

CREATE TABLE CONFIGETIQUETA (
    INDICE              INTEGER NOT NULL,
    MODELO              VARCHAR(30) NOT NULL,
    REFERENCE           INTEGER,
    DIRECTION           INTEGER,
    GAP                 INTEGER,
    ALTURA              INTEGER,
    LARGURA             INTEGER,
    CONSTRAINT PK_CONFIGETIQUETA PRIMARY KEY (INDICE)
);
