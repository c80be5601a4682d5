/*
  Stock database: a service line's key always comes from its generator, as the keys of the
  entry's lines, instalments and apportionment do. The screen proposes the generator's next
  value without taking it, so a key kept from the client could repeat one already given.
*/

SET TERM ^ ;

CREATE OR ALTER TRIGGER ENTRA_SERVICOS_BI FOR ENTRA_SERVICOS ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
    NEW.SEQUENCIA = GEN_ID(GEN_ENTRA_SERVICOS, 1);
END^

SET TERM ; ^
