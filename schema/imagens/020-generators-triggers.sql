/*
  Images database: the key generator and the trigger that always assigns
  it (clients show GEN_ID(GEN_IMAGENS, 0) + 1 as the expected number).
*/
CREATE SEQUENCE GEN_IMAGENS;

SET TERM ^ ;

CREATE TRIGGER IMAGENS_BI FOR IMAGENS
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    NEW.NUMERO = GEN_ID(GEN_IMAGENS, 1);
END^

SET TERM ; ^
