// Open documents of one workstation seen from another: an exit header or a return note saved
// without lines belongs to the attachment that saved it, and the sweep of any workstation's exit
// screen removes it only once that attachment is gone, as far as its own login lets it see.

#include "AmbienteSaida.h"

#include "estoque/ReservaPedido.h"

namespace {

class DocumentosAbertos : public AmbienteSaida {
protected:
    int existe(const char *tabela, const char *chave, qint64 numero)
    {
        return le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :N").arg(QLatin1String(tabela), QLatin1String(chave)),
                  {{QStringLiteral("N"), numero}})
            .toInt();
    }

    // An empty return note of the logged user, saved an hour ago.
    qint64 nota(OutraEstacao &e)
    {
        return e.executa(QStringLiteral("INSERT INTO DEV1 (NUMERO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, TIPODEV, STOK, DATA1) "
                                        "VALUES (0, 8, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, '1', '1', "
                                        "DATEADD(-1 HOUR TO CURRENT_TIMESTAMP)) RETURNING NUMERO"))
            .toLongLong();
    }
};

// Workstations without a network address all write "127.0.0.1", and one user may work on
// several: another workstation's new exit and new return note, still on its screen, outlive
// this workstation's opening of its exit screen, and its next line goes in; once that
// workstation is gone, the next opening removes what it left empty.
TEST_F(DocumentosAbertos, AnotherWorkstationsOpenHeadersOutliveThisOnesOpeningAndGoWithIt)
{
    a.ctx.IPMaquina = QStringLiteral("127.0.0.1");
    OutraEstacao b(a.dbs);
    const qint64 vazia = b.cabecalho(0, QDateTime::currentDateTime().addSecs(-3600), a.ctx.IPMaquina);
    const qint64 preenchida = b.cabecalho(0, QDateTime::currentDateTime().addSecs(-3600), a.ctx.IPMaquina);
    const qint64 devolucao = nota(b);

    abre().Cria(); // this workstation opens "Saidas de Produtos"
    EXPECT_EQ(existe("SAIDA1", "CODSAIDA", vazia), 1);
    EXPECT_EQ(existe("SAIDA1", "CODSAIDA", preenchida), 1);
    EXPECT_EQ(existe("DEV1", "NUMERO", devolucao), 1);
    EXPECT_NO_THROW(b.executa(QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, MOVSTOK, USER1) "
                                             "VALUES (0, :C, :P, 1, '1', 1)"),
                              {{QStringLiteral("C"), preenchida}, {QStringLiteral("P"), produto()}}))
        << "the other workstation's next line";

    b.sai();
    abre().Cria();
    EXPECT_EQ(existe("SAIDA1", "CODSAIDA", vazia), 0);
    EXPECT_EQ(existe("DEV1", "NUMERO", devolucao), 0);
    EXPECT_EQ(existe("SAIDA1", "CODSAIDA", preenchida), 1) << "an exit with a line is kept";
}

// A login other than SYSDBA is shown only its own attachments: its sweep removes what another
// attachment of its own login left, and never what a workstation of another login left, which
// it cannot tell from one still at work; a sweep that sees every attachment does.
TEST_F(DocumentosAbertos, ALoginThatCannotSeeAnAttachmentNeverTakesItForGone)
{
    executa(a.dbs.zelva(),
            QStringLiteral("EXECUTE BLOCK AS DECLARE N VARCHAR(63); BEGIN\n"
                           "FOR SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO N DO\n"
                           "  EXECUTE STATEMENT 'GRANT ALL ON \"' || N || '\" TO USER ESTACAO';\n"
                           "FOR SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO N DO\n"
                           "  EXECUTE STATEMENT 'GRANT USAGE ON SEQUENCE \"' || N || '\" TO USER ESTACAO';\n"
                           "FOR SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO N DO\n"
                           "  EXECUTE STATEMENT 'GRANT EXECUTE ON PROCEDURE \"' || N || '\" TO USER ESTACAO';\n"
                           "END"));
    OutraEstacao outroLogin(a.dbs);
    const qint64 invisivel = outroLogin.cabecalho();
    OutraEstacao mesmoLogin(a.dbs, QStringLiteral("ESTACAO"));
    const qint64 visivel = mesmoLogin.cabecalho();
    outroLogin.sai();
    mesmoLogin.sai();

    OutraEstacao varredora(a.dbs, QStringLiteral("ESTACAO"));
    ASSERT_EQ(varredora.executa(QStringLiteral("SELECT TRIM(CURRENT_USER) FROM RDB$DATABASE")).toString(), QStringLiteral("ESTACAO"));
    ReservaPedido::limpaAbandonadas(varredora.db);
    EXPECT_EQ(existe("SAIDA1", "CODSAIDA", visivel), 0) << "its own login's attachment is gone";
    EXPECT_EQ(existe("SAIDA1", "CODSAIDA", invisivel), 1) << "another login's attachment cannot be seen";

    ReservaPedido::limpaAbandonadas(a.dbs.zelva());
    EXPECT_EQ(existe("SAIDA1", "CODSAIDA", invisivel), 0) << "SYSDBA sees every attachment";
}

} // namespace
