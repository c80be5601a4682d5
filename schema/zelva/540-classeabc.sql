/* The classes of the ABC curve: each letter's share and its purchase figure, read by the
   ABC-curve reports to draw the class limits. */
CREATE TABLE CLASSEABC (
    ABC                 CHAR(1) NOT NULL,
    PERCENTUAL          DOUBLE PRECISION,
    COMPRA              INTEGER,
    CONSTRAINT PK_CLASSEABC PRIMARY KEY (ABC)
);
