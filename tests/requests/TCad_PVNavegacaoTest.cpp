// Moving through requests, the own-request rule, the go-to box, the audit box and the list of
// earlier requests.

#include "AmbientePedido.h"

#include "base/SilentAbort.h"

namespace {

// These texts are compared whole with what the prompter recorded, so capitals, accents and
// punctuation must equal the program's messages to the letter.
const QString inicio = QStringLiteral("Atenção vc Já esta no Inicio do Arquivo");
const QString final_ = QStringLiteral("Atenção vc Já esta no Final do Arquivo");
// The same text answers a number that does not exist and one that belongs to another user, so the
// screen does not tell the two cases apart.
const QString naoEncontrada = QStringLiteral("Solicitação não encontrada, ou não disponível pro seu usuário, caso não "
                                             "tenha sido realizada pelo mesmo!");

} // namespace

// Each test gets its own fixture object, so SetUp lays out the four requests anew. From oldest to
// newest they are primeiro, longe, perto and ultimo, and the expectations below rest on that
// order.
class TCad_PVNavegacaoTest : public AmbientePedido {
protected:
    void SetUp() override
    {
        AmbientePedido::SetUp();
        // Only the test's requests: the first, one 8000 numbers later, then two close ones.
        executa(a.dbs.zelva(), "DELETE FROM PV1", {});
        // The gap from 100 to 8100 is wider than the 5000 window named in the walk below. The last
        // two requests give no number and are expected to come after 8100.
        primeiro = criaPedido({.numero = 100});
        longe = criaPedido({.numero = 8100});
        // User 3 both creates and last changes this one, which makes it his sole request here.
        perto = criaPedido({.criador = 3, .ultimo = 3});
        ultimo = criaPedido({});
    }

    qint64 primeiro = 0, longe = 0, perto = 0, ultimo = 0;
};

TEST_F(TCad_PVNavegacaoTest, ButtonsWalkTheRequestsAcrossWideGapsAndWarnAtTheEnds)
{
    TCad_PV &p = abre();
    EXPECT_EQ(p.PedidoMostrado(), ultimo) << "the screen starts on the newest request";
    struct Passo {
        int tag;
        qint64 *espera;
        QString aviso;
    };
    // Each row starts where the row before ended, so the order counts. The tags act as 1 first, 2
    // previous, 3 next, 4 last: from ultimo, tag 3 stays and warns, tag 2 three times leads over
    // perto and longe to primeiro, and a fourth tag 2 stays there and warns.
    const Passo passos[] = {
        {3, &ultimo, final_}, {2, &perto, {}},  {2, &longe, {}},    {2, &primeiro, {}} /* beyond the 5000 window */,
        {2, &primeiro, inicio}, {3, &longe, {}}, {4, &ultimo, {}},  {1, &primeiro, {}},
    };
    for (const Passo &s : passos) {
        a.prompter.shown.clear();
        p.Navega(s.tag);
        EXPECT_EQ(p.PedidoMostrado(), *s.espera) << "button " << s.tag;
        EXPECT_EQ(a.prompter.texts(), s.aviso.isEmpty() ? QStringList() : QStringList{s.aviso}) << "button " << s.tag;
        EXPECT_EQ(p.PV2.recordCount(), 1) << "the items follow";
    }
}

TEST_F(TCad_PVNavegacaoTest, OwnRequestRuleKeepsAUserToHisRequestsEverywhere)
{
    // Profile and user are set before abre, since PedidoProprio and the first request shown are
    // checked as soon as the screen opens.
    a.dados->wPerfilEmpresa = QStringLiteral("PEDIDOPROPRIO");
    a.ctx.UsuarioEmUso = QStringLiteral("3");
    const qint64 meu = perto;
    TCad_PV &p = abre();
    ASSERT_TRUE(p.PedidoProprio);
    EXPECT_EQ(p.PedidoMostrado(), meu) << "his newest request, not the newest of all";
    for (int tag : {1, 2, 3, 4}) {
        p.Navega(tag);
        EXPECT_EQ(p.PedidoMostrado(), meu) << tag;
    }
    a.prompter.shown.clear();
    a.prompter.inputs = {QString::number(ultimo)};
    p.IrParaCodigo();
    EXPECT_EQ(a.prompter.texts(), QStringList{naoEncontrada});
    EXPECT_EQ(p.PedidoMostrado(), meu);

    p.Filtro.de = QDate::currentDate().addDays(-1);
    // The period names no user, yet one row comes back: the list has to apply the own-request rule
    // by itself.
    EXPECT_EQ(p.AbreLista(), 1);
    EXPECT_EQ(p.Lista.fieldByName("NUMERO").asLargeInt(), meu);

    // A user who may authorise reaches every request.
    parametroUsuario(3, QStringLiteral("AssinarSolicitacao"), QStringLiteral("S"));
    // The profile is still PEDIDOPROPRIO; the user parameter alone lifts the rule, seen here on a
    // newly opened screen.
    TCad_PV &q = abre();
    EXPECT_FALSE(q.PedidoProprio);
    EXPECT_EQ(q.PedidoMostrado(), ultimo);
}

TEST_F(TCad_PVNavegacaoTest, GoToMovesOnlyOnANumberItFinds)
{
    TCad_PV &p = abre();
    // Starting on primeiro makes the first row a real move to perto, and the three silent rows
    // after it must then leave perto in place.
    p.Navega(1);
    struct Caso {
        // An empty optional stands for a cancelled box, an empty string for one confirmed without
        // text.
        std::optional<QString> digitado;
        qint64 *espera;
        QString mensagem;
    };
    // The unknown 999999 does move the screen: the message comes and ultimo is shown, not perto
    // where it stood. The 12a row is refused as not being a number and stays. The last row types
    // longe between blanks, and the number is still found.
    const Caso casos[] = {
        {QString::number(perto), &perto, {}},
        {std::nullopt, &perto, {}},
        {QString(), &perto, {}},
        {QStringLiteral("0"), &perto, {}},
        {QStringLiteral("12a"), &perto, QStringLiteral("'12a' não é um número válido")},
        {QStringLiteral("999999"), &ultimo, naoEncontrada},
        {QStringLiteral(" %1 ").arg(longe), &longe, {}},
    };
    for (const Caso &k : casos) {
        a.prompter.shown.clear();
        a.prompter.inputs = {k.digitado};
        // A refused entry may end in SilentAbort; the request shown and the messages decide the
        // result, not the exception.
        try {
            p.IrParaCodigo();
        } catch (const SilentAbort &) {
        }
        EXPECT_EQ(p.PedidoMostrado(), *k.espera) << k.digitado.value_or("(cancelled)").toStdString();
        EXPECT_EQ(a.prompter.texts(), k.mensagem.isEmpty() ? QStringList() : QStringList{k.mensagem})
            << k.digitado.value_or("(cancelled)").toStdString();
    }
    EXPECT_EQ(a.prompter.asked.at(0).caption, "Ir Para");
    EXPECT_EQ(a.prompter.asked.at(0).prompt, "Codigo...");
}

TEST_F(TCad_PVNavegacaoTest, AuditBoxNamesWhoCreatedAndWhoLastChangedTheRequest)
{
    // Fixed times written straight into the row make the expected text exact, and 08:05:09 shows
    // that single digits are padded with a zero. This runs before MostraPedido so that the screen
    // reads the new values.
    executa(a.dbs.zelva(), "UPDATE PV1 SET DATA1 = :D1, DATA2 = :D2 WHERE NUMERO = :N",
            {{"D1", QDateTime(QDate(2026, 3, 2), QTime(8, 5, 9))},
             {"D2", QDateTime(QDate(2026, 3, 4), QTime(17, 0, 0))},
             {"N", perto}});
    const QString criador = le(a.dbs.fatura(), "SELECT A_NOME FROM USUARIOS WHERE CODIGO = 3").toString().trimmed();
    TCad_PV &p = abre();
    ASSERT_TRUE(p.MostraPedido(perto));
    p.Auditoria();
    // One message holds four lines parted by carriage returns. The same name stands twice because
    // user 3 is both creator and last changer of perto.
    EXPECT_EQ(a.prompter.texts(), QStringList{"Responsável pela inclusão:" + criador + "\rData da Inclusão.:02/03/2026 "
                                              "08:05:09\rResponsável pela Ult. Alteração:" + criador +
                                              "\rData da Alteração:04/03/2026 17:00:00"});
    EXPECT_EQ(a.prompter.shown.at(0).kind, Prompter::Kind::Information);
}

// The list: each filter, alone, against requests made to tell them apart.
TEST_F(TCad_PVNavegacaoTest, ListFiltersByPeriodAttendanceStatusAndConfirmation)
{
    executa(a.dbs.zelva(), "DELETE FROM PV1", {});
    const qint64 att = atendimento(1, 40);
    const qint64 antigo = criaPedido({.diasAtras = 40});
    const qint64 impressoAutorizado = criaPedido({.diasAtras = 1, .impresso = "S", .autorizador = 2});
    const qint64 semImpresso = criaPedido({.impresso = ""});
    const qint64 comAtendimento = criaPedido({.atendimento = att});
    TCad_PV &p = abre();
    using S = TCad_PV::Status;
    using C = TCad_PV::Confirmacao;
    struct Caso {
        const char *nome;
        int desdeDias;
        QString atendimento;
        S status;
        C confirmado;
        QList<qint64> espera;
    };
    // The two "not" rows start one day back instead of 41, because antigo is neither authorised
    // nor confirmed and would join them. The expected lists run against the order of creation.
    const Caso casos[] = {
        {"yesterday and today", 1, {}, S::Todos, C::Todos, {comAtendimento, semImpresso, impressoAutorizado}},
        {"41 days", 41, {}, S::Todos, C::Todos, {comAtendimento, semImpresso, impressoAutorizado, antigo}},
        {"attendance", 41, QString::number(att), S::Todos, C::Todos, {comAtendimento}},
        {"authorised", 41, {}, S::Autorizado, C::Todos, {impressoAutorizado}},
        {"not authorised", 1, {}, S::NaoAutorizado, C::Todos, {comAtendimento, semImpresso}},
        {"confirmed", 41, {}, S::Todos, C::Confirmado, {impressoAutorizado}},
        {"not confirmed, printed mark empty included", 1, {}, S::Todos, C::NaoConfirmado, {comAtendimento, semImpresso}},
    };
    for (const Caso &k : casos) {
        p.Filtro = {};
        p.Filtro.de = QDate::currentDate().addDays(-k.desdeDias);
        p.Filtro.ate = QDate::currentDate();
        p.Filtro.atendimento = k.atendimento;
        p.Filtro.status = k.status;
        p.Filtro.confirmado = k.confirmado;
        ASSERT_EQ(p.AbreLista(), k.espera.size()) << k.nome;
        QList<qint64> lidos;
        for (p.Lista.first(); !p.Lista.eof(); p.Lista.next())
            lidos << p.Lista.fieldByName("NUMERO").asLargeInt();
        EXPECT_EQ(lidos, k.espera) << k.nome << ": newest first";
    }

    // A text in the attendance box is told and leaves the list as it was.
    p.Filtro.atendimento = QStringLiteral("1' OR '1'='1");
    a.prompter.shown.clear();
    // The number check fails before the list is reopened, so the two rows left by the last case of
    // the table are still there.
    EXPECT_THROW(p.AbreLista(), SilentAbort);
    EXPECT_EQ(a.prompter.texts(), QStringList{"'1' OR '1'='1' não é um número válido"});
    EXPECT_EQ(p.Lista.recordCount(), 2);

    // Titles order the list, each click the other way round; a double click shows the row.
    p.Filtro.atendimento.clear();
    p.Filtro.status = S::Todos;
    p.Filtro.confirmado = C::Todos;
    p.Filtro.de = QDate::currentDate().addDays(-41);
    // The first click sorts upwards and puts antigo, the lowest number, on top; the second click
    // on the same title turns the order round and brings up comAtendimento, the highest.
    ASSERT_EQ(p.OrdenaLista(QStringLiteral("NUMERO")), 4);
    EXPECT_EQ(p.Lista.fieldByName("NUMERO").asLargeInt(), antigo);
    ASSERT_EQ(p.OrdenaLista(QStringLiteral("NUMERO")), 4);
    EXPECT_EQ(p.Lista.fieldByName("NUMERO").asLargeInt(), comAtendimento);
    ASSERT_EQ(p.OrdenaLista(QStringLiteral("A_NOME")), 4);
    EXPECT_EQ(p.OrdenaLista(QStringLiteral("NUMERO; DELETE FROM PV1")), 4) << "only the list's columns order it";
    p.Lista.locate("NUMERO", semImpresso);
    p.MostraDaLista();
    EXPECT_EQ(p.PedidoMostrado(), semImpresso);
}

TEST_F(TCad_PVNavegacaoTest, AnAuthoriserStartsOnConfirmedRequestsWaitingForAuthorisation)
{
    TCad_PV &p = abre();
    EXPECT_EQ(p.Filtro.status, TCad_PV::Status::Todos);
    EXPECT_EQ(p.Filtro.confirmado, TCad_PV::Confirmacao::Todos);
    EXPECT_EQ(p.Filtro.de, QDate::currentDate().addDays(-1));
    parametroUsuario(1, QStringLiteral("AssinarSolicitacao"), QStringLiteral("S"));
    // perto becomes printed but unauthorised, ultimo printed and authorised, and the other two
    // stay unprinted. Confirmed and not authorised together therefore leave perto alone in the
    // list.
    executa(a.dbs.zelva(), "UPDATE PV1 SET IMPRESSO = 'S' WHERE NUMERO = :N", {{"N", perto}});
    executa(a.dbs.zelva(), "UPDATE PV1 SET IMPRESSO = 'S', ASS_GERENTE = 2 WHERE NUMERO = :N", {{"N", ultimo}});
    TCad_PV &q = abre();
    EXPECT_TRUE(q.AssinaSolicitacao);
    EXPECT_EQ(q.Filtro.status, TCad_PV::Status::NaoAutorizado);
    EXPECT_EQ(q.Filtro.confirmado, TCad_PV::Confirmacao::Confirmado);
    ASSERT_EQ(q.AbreLista(), 1);
    EXPECT_EQ(q.Lista.fieldByName("NUMERO").asLargeInt(), perto);
}
