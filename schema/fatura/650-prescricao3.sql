/*
  Main database: PRESCRICAO3, the clinical system's schedule of one prescription as the
  pharmacy reads it, one row per item with its twelve dose slots of the day. In the
  hospital the clinical system owns this procedure; this one stands in for it with the
  same outputs, over the prescription tables: every medication line (TIPO "Medicacao")
  and every intravenous solution (TIPO "Solucao", part 1). Lines written without a part
  belong to part 1, as the prescription list shows them.

  The list of prescriptions filters and orders on NOTAMED.DATAHORA: indexed here.
*/

CREATE INDEX IX_NOTAMED_DATAHORA ON NOTAMED (DATAHORA);

SET TERM ^ ;

CREATE PROCEDURE PRESCRICAO3 (
    A_NOTAMED INTEGER)
RETURNS (
    INDICE INTEGER,
    TIPO VARCHAR(20),
    DESCRICAO VARCHAR(300),
    OK1 CHAR(1),
    OK2 CHAR(1),
    OK3 CHAR(1),
    OK4 CHAR(1),
    OK5 CHAR(1),
    OK6 CHAR(1),
    OK7 CHAR(1),
    OK8 CHAR(1),
    OK9 CHAR(1),
    OK10 CHAR(1),
    OK11 CHAR(1),
    OK12 CHAR(1),
    QX1 INTEGER,
    QX2 INTEGER,
    QX3 INTEGER,
    QX4 INTEGER,
    QX5 INTEGER,
    QX6 INTEGER,
    QX7 INTEGER,
    QX8 INTEGER,
    QX9 INTEGER,
    QX10 INTEGER,
    QX11 INTEGER,
    QX12 INTEGER,
    QC1 INTEGER,
    QC2 INTEGER,
    QC3 INTEGER,
    QC4 INTEGER,
    QC5 INTEGER,
    QC6 INTEGER,
    QC7 INTEGER,
    QC8 INTEGER,
    QC9 INTEGER,
    QC10 INTEGER,
    QC11 INTEGER,
    QC12 INTEGER,
    QY1 TIMESTAMP,
    QY2 TIMESTAMP,
    QY3 TIMESTAMP,
    QY4 TIMESTAMP,
    QY5 TIMESTAMP,
    QY6 TIMESTAMP,
    QY7 TIMESTAMP,
    QY8 TIMESTAMP,
    QY9 TIMESTAMP,
    QY10 TIMESTAMP,
    QY11 TIMESTAMP,
    QY12 TIMESTAMP,
    OBS VARCHAR(200),
    OBS1 VARCHAR(200),
    SUSPENSO CHAR(1),
    SUSPENSO_USER INTEGER,
    SUSPENSO_DATA TIMESTAMP,
    SUSPENSO_JUSTIF VARCHAR(512),
    INTERVALO VARCHAR(60),
    PACOTE INTEGER,
    SENECESSARIO CHAR(1),
    PARCELA SMALLINT)
AS
BEGIN
    FOR SELECT N2.SEQUENCIA, 'Medicacao',
               SUBSTRING(TRIM(COALESCE(N2.MEDICAMENT, '')) || ' ' || TRIM(COALESCE(N2.POSOLOGIA, '')) FROM 1 FOR 300),
               N2.OK1, N2.OK2, N2.OK3, N2.OK4, N2.OK5, N2.OK6, N2.OK7, N2.OK8, N2.OK9, N2.OK10, N2.OK11, N2.OK12,
               N2.QX1, N2.QX2, N2.QX3, N2.QX4, N2.QX5, N2.QX6, N2.QX7, N2.QX8, N2.QX9, N2.QX10, N2.QX11, N2.QX12,
               N2.QC1, N2.QC2, N2.QC3, N2.QC4, N2.QC5, N2.QC6, N2.QC7, N2.QC8, N2.QC9, N2.QC10, N2.QC11, N2.QC12,
               N2.OBS, N2.OBS1, N2.SUSPENSO, N2.SUSPENSO_USER, N2.SUSPENSO_DATA,
               SUBSTRING(CAST(N2.SUSPENSO_JUSTIF AS VARCHAR(8000)) FROM 1 FOR 512),
               N2.POSOLOGIA, N2.A_KITS, N2.SENECESSARIO, COALESCE(N2.PARCELA, 1)
          FROM NOTAMED2 N2
         WHERE N2.A_NOTAMED = :A_NOTAMED
         ORDER BY N2.ORDEM, N2.SEQUENCIA
          INTO :INDICE, :TIPO, :DESCRICAO,
               :OK1, :OK2, :OK3, :OK4, :OK5, :OK6, :OK7, :OK8, :OK9, :OK10, :OK11, :OK12,
               :QX1, :QX2, :QX3, :QX4, :QX5, :QX6, :QX7, :QX8, :QX9, :QX10, :QX11, :QX12,
               :QC1, :QC2, :QC3, :QC4, :QC5, :QC6, :QC7, :QC8, :QC9, :QC10, :QC11, :QC12,
               :OBS, :OBS1, :SUSPENSO, :SUSPENSO_USER, :SUSPENSO_DATA, :SUSPENSO_JUSTIF,
               :INTERVALO, :PACOTE, :SENECESSARIO, :PARCELA
    DO
        SUSPEND;

    FOR SELECT S.INDICE, 'Solucao',
               SUBSTRING(TRIM(COALESCE(S.SOLUCAO, '')) || ' ' || TRIM(COALESCE(S.APRESENTACAO, '')) FROM 1 FOR 300),
               S.OK1, S.OK2, S.OK3, S.OK4, S.OK5, S.OK6, S.OK7, S.OK8, S.OK9, S.OK10, S.OK11, S.OK12,
               S.QX1, S.QX2, S.QX3, S.QX4, S.QX5, S.QX6, S.QX7, S.QX8, S.QX9, S.QX10, S.QX11, S.QX12,
               S.QC1, S.QC2, S.QC3, S.QC4, S.QC5, S.QC6, S.QC7, S.QC8, S.QC9, S.QC10, S.QC11, S.QC12,
               S.OBS, S.OBS1, S.SUSPENSO, S.SUSPENSO_USER, S.SUSPENSO_DATA, S.LIVRO
          FROM NOTAMED12 S
         WHERE S.PRESCRICAO = :A_NOTAMED
         ORDER BY S.SEQUENCIA, S.INDICE
          INTO :INDICE, :TIPO, :DESCRICAO,
               :OK1, :OK2, :OK3, :OK4, :OK5, :OK6, :OK7, :OK8, :OK9, :OK10, :OK11, :OK12,
               :QX1, :QX2, :QX3, :QX4, :QX5, :QX6, :QX7, :QX8, :QX9, :QX10, :QX11, :QX12,
               :QC1, :QC2, :QC3, :QC4, :QC5, :QC6, :QC7, :QC8, :QC9, :QC10, :QC11, :QC12,
               :OBS, :OBS1, :SUSPENSO, :SUSPENSO_USER, :SUSPENSO_DATA, :INTERVALO
    DO
    BEGIN
        SUSPENSO_JUSTIF = NULL;
        PACOTE = NULL;
        SENECESSARIO = NULL;
        PARCELA = 1;
        SUSPEND;
    END
END^

SET TERM ; ^
