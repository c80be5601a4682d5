/*
 * Drives the maintenance-request screen through its public methods and checks three things: the
 * fields it shows, the prompts it raises and the rows it leaves in the database. Each test opens
 * the screen with abre(), usually after seeding the rows and parameters that the opening must see;
 * a parameter changed later takes effect only after Ativa(). Answers and typed inputs are queued
 * on the prompter before the call that consumes them, and its list of shown prompts is cleared
 * where earlier ones would disturb a check. Results are read back with separate SQL, so a check
 * passes only on what the screen has committed.
 */
#include "integrations/AmbienteSolManutencao.h"

#include "base/SilentAbort.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "imagens/ImageStore.h"
#include "integrations/TFicha_SolManutencao.h"
#include "report/Report.h"

#include <utility>
#include <vector>

namespace {

using TCad_SolManutencaoTest = AmbienteSolManutencao;

// The prompts are compared as whole strings, so accents and capitals count: this text has "já"
// where the next has "Já".
const QString kInicio = QStringLiteral("Atenção você já esta no Inicio do Arquivo");
const QString kFinal = QStringLiteral("Atenção você Já esta no Final do Arquivo");
const QString kNaoEncontrado = QStringLiteral("Registro não Encontrado!");

} // namespace

TEST_F(TCad_SolManutencaoTest, NovaSolicitacaoTrazOsValoresIniciaisEOSetorDaEstacao)
{
    abre();
    // GEN_ID with a step of 0 reads the generator without advancing it, so adding 1 gives the next
    // key. It has to be read before Incluir(), and it is only a forecast: the next test lets
    // someone else take that key.
    const qint64 esperado = le(a.dbs.patrim(), QStringLiteral("SELECT GEN_ID(GEN_AGENDA, 0) FROM RDB$DATABASE")).toLongLong() + 1;
    sol->Incluir();
    EXPECT_EQ(campo("INDICE").asLargeInt(), esperado);
    EXPECT_EQ(campo("DATA").asDateTime().date(), QDate::currentDate());
    EXPECT_EQ(campo("DATAFIM").asDateTime().date(), QDate::currentDate());
    EXPECT_EQ(campo("HORAFIM").asDateTime().time(), QTime(23, 59));
    EXPECT_EQ(campo("PRIORIDADE").asInteger(), 1);
    EXPECT_EQ(campo("STATUS").asInteger(), 0);
    // The rating is held as text, so "no rating yet" is the string "0" and not a null or a number.
    EXPECT_EQ(campo("AVALIACAO").asString(), "0");
    EXPECT_EQ(campo("TIPO").asString(), "Manutenção Corretiva");
    EXPECT_EQ(campo("USER1").asInteger(), 2);
    // Sector 4 comes from the workstation's user.ini; the second half of the test removes it.
    EXPECT_EQ(campo("SETOR").asInteger(), 4);
    EXPECT_TRUE(campo("DATA1").asDateTime().isValid());
    EXPECT_EQ(TCad_SolManutencao::TextoEstado(sol->Agenda.state()), "Incluindo...");
    sol->Cancelar();
    // With no row to go back to, cancelling leaves the screen on key 0, which stands for "no
    // request".
    EXPECT_EQ(sol->SolicitacaoMostrada(), 0) << "no request was there before";

    // Without a sector in user.ini the request starts without one.
    userIni(QString());
    // The screen is not reopened after user.ini changes, so this also shows that the sector is
    // looked up for each new request and not kept from the opening.
    sol->Incluir();
    EXPECT_TRUE(campo("SETOR").isNull());
    // A missing sector is 0 from the method but null in the field, so that 0 must not be written
    // into the request.
    EXPECT_EQ(sol->SetorDaEstacao(), 0);
}

// Another workstation saves a request of the same sector, date and second between the
// include and the save: the screen shows its own request, by the key its insert returned.
TEST_F(TCad_SolManutencaoTest, SolicitacaoGravadaReabrePelaChaveMesmoComOutraDoMesmoSetorNoMesmoSegundo)
{
    abre();
    sol->Incluir();
    // The key shown during an insert is provisional. The other request created below takes it, and
    // the save must then settle on a different one.
    const qint64 esperado = campo("INDICE").asLargeInt();
    campo("DESCRICAO").setAsString(QStringLiteral("BOMBA DE INFUSÃO COM ALARME"));
    // The time is rebuilt from hour, minute and second to drop the milliseconds, so the other
    // request matches at the precision of a second. A search by sector, date and time could then
    // pick the wrong row.
    const QTime agora = QTime::currentTime();
    const qint64 outra = criaSolicitacao(3, 4, QStringLiteral("DA OUTRA ESTAÇÃO"),
                                         QDateTime(QDate::currentDate(), QTime(0, 0)),
                                         QTime(agora.hour(), agora.minute(), agora.second()));
    ASSERT_EQ(outra, esperado) << "the other workstation took the key this screen expected";
    sol->Gravar();
    const qint64 minha = sol->SolicitacaoMostrada();
    // If the screen trusted the forecast key, or looked its request up by sector and time, it
    // could end on the other workstation's row. The description checked next confirms whose row it
    // is.
    EXPECT_NE(minha, outra);
    EXPECT_EQ(campo("DESCRICAO").asString(), QStringLiteral("BOMBA DE INFUSÃO COM ALARME"));
    EXPECT_EQ(sol->Agenda.state(), Dataset::State::Browse);
    EXPECT_EQ(le(a.dbs.patrim(), QStringLiteral("SELECT DESCRICAO FROM AGENDA WHERE INDICE = :I"), {{QStringLiteral("I"), minha}}).toString(),
              QStringLiteral("BOMBA DE INFUSÃO COM ALARME"))
        << "committed: another workstation sees it";

    // An edit goes to the request shown, stamped with the editor.
    sol->Alterar();
    EXPECT_EQ(TCad_SolManutencao::TextoEstado(sol->Agenda.state()), "Editando...");
    campo("AVALIACAO").setAsString(QStringLiteral("4"));
    sol->Gravar();
    EXPECT_EQ(sol->SolicitacaoMostrada(), minha);
    EXPECT_EQ(le(a.dbs.patrim(), QStringLiteral("SELECT AVALIACAO FROM AGENDA WHERE INDICE = :I"), {{QStringLiteral("I"), minha}}).toString(), "4");
    // USER2 records who last changed the request, apart from USER1, which is filled at creation.
    // Here both are user 2.
    EXPECT_EQ(le(a.dbs.patrim(), QStringLiteral("SELECT USER2 FROM AGENDA WHERE INDICE = :I"), {{QStringLiteral("I"), minha}}).toInt(), 2);
    // The other request keeps its initial rating, so the update was keyed to the request shown and
    // not to values the two share.
    EXPECT_EQ(le(a.dbs.patrim(), QStringLiteral("SELECT AVALIACAO FROM AGENDA WHERE INDICE = :I"), {{QStringLiteral("I"), outra}}).toString(), "0");
}

TEST_F(TCad_SolManutencaoTest, FiltroDoUsuarioEscondeOsOutrosENavegacaoAvisaNasPontas)
{
    // Five requests alternate between users 3 and 2, starting and ending with user 3. With the
    // filter on, only k2 and k4 remain, and neither end of the table belongs to the user.
    const qint64 k1 = criaSolicitacao(3);
    const qint64 k2 = criaSolicitacao(2);
    criaSolicitacao(3);
    const qint64 k4 = criaSolicitacao(2);
    criaSolicitacao(3);
    // The parameter is set before abre(), because the screen reads it on activation.
    a.parametroEmpresa(QStringLiteral("VisualizaManutUsuario"), QStringLiteral("S"));
    abre();
    EXPECT_EQ(sol->UsuarioFiltrado(), 2);
    EXPECT_EQ(sol->SolicitacaoMostrada(), k4) << "the newest key is another user's";

    struct Passo {
        int tag;
        qint64 mostra;
        QString aviso;
    };
    // Tag 1 goes to the first request, 2 to the previous, 3 to the next and 4 to the last.
    // Starting on k4, the steps go to k2, stay there with the start warning, go on to k4, stay
    // there with the end warning, go back to k2 and finish on k4. Stepping between the two skips
    // user 3's request that lies between them.
    const Passo passos[] = {
        {1, k2, {}}, {2, k2, kInicio}, {3, k4, {}}, {3, k4, kFinal}, {2, k2, {}}, {4, k4, {}},
    };
    for (const Passo &p : passos) {
        a.prompter.shown.clear();
        sol->Navega(p.tag);
        EXPECT_EQ(sol->SolicitacaoMostrada(), p.mostra) << "tag " << p.tag;
        // An empty `aviso` means no prompt at all may appear, so a spurious warning on an ordinary
        // step fails too.
        EXPECT_EQ(a.prompter.texts(), p.aviso.isEmpty() ? QStringList() : QStringList{p.aviso}) << "tag " << p.tag;
    }

    // Another user's request is not found by its code; the screen goes to the user's last.
    a.prompter.inputs.push_back(QString::number(k1));
    a.prompter.shown.clear();
    // Moves to k2 first, so that ending on k4 proves the failed search moved the screen and did
    // not just leave it where it was.
    sol->Navega(1);
    sol->BuscaPorCodigo();
    EXPECT_EQ(a.prompter.texts(), QStringList{kNaoEncontrado});
    EXPECT_EQ(sol->SolicitacaoMostrada(), k4);

    // The parameter is read again at activation.
    a.parametroEmpresa(QStringLiteral("VisualizaManutUsuario"), QStringLiteral("N"));
    sol->Ativa();
    // With the filter off the first request is k1, user 3's, which the same step skipped before.
    sol->Navega(1);
    EXPECT_EQ(sol->SolicitacaoMostrada(), k1);
}

// Each step reads the request's equipment lines once, and they are the lines of the request
// it shows (an end warning shows the same request again with its lines).
TEST_F(TCad_SolManutencaoTest, CadaPassoLeAsLinhasDaSolicitacaoMostradaUmaVez)
{
    // The two requests get different equipment, 1 and 2 for k1 and 3 for k2, so lines left over
    // from the wrong request would show up.
    const qint64 k1 = criaSolicitacao(2);
    const qint64 k2 = criaSolicitacao(2);
    for (const auto &[agenda, patrim] : {std::pair{k1, 1}, std::pair{k1, 2}, std::pair{k2, 3}})
        executa(a.dbs.patrim(), QStringLiteral("INSERT INTO AGENDAPATRIM (INDICE, AGENDA, PATRIM, DESCRICAO, USER1) "
                               "VALUES (0, :A, :P, 'NAO LIGA', 2)"),
                {{QStringLiteral("A"), agenda}, {QStringLiteral("P"), patrim}});
    a.parametroEmpresa(QStringLiteral("VisualizaManutUsuario"), QStringLiteral("S"));
    abre();
    int leituras = 0;
    // The count relies on a read of the lines firing afterScroll once. Attaching the handler after
    // abre() keeps the opening's own read out of it.
    sol->AgendaPatrim.afterScroll.add([&leituras](Dataset &) { ++leituras; });

    struct Passo {
        int tag;
        qint64 mostra;
        std::vector<qint64> equipamentos;
    };
    // The screen opens on k2, the last request. The third and fifth steps run into an end, so they
    // show the same request again and must still read its lines exactly once.
    const Passo passos[] = {{1, k1, {1, 2}}, {3, k2, {3}}, {3, k2, {3}}, {2, k1, {1, 2}}, {2, k1, {1, 2}}, {4, k2, {3}}};
    for (const Passo &p : passos) {
        leituras = 0;
        sol->Navega(p.tag);
        EXPECT_EQ(sol->SolicitacaoMostrada(), p.mostra) << "tag " << p.tag;
        // Checked before the loop below, because walking the lines scrolls the dataset and would
        // raise the counter.
        EXPECT_EQ(leituras, 1) << "tag " << p.tag;
        std::vector<qint64> equipamentos;
        for (sol->AgendaPatrim.first(); !sol->AgendaPatrim.eof(); sol->AgendaPatrim.next())
            equipamentos.push_back(linha("PATRIM").asLargeInt());
        EXPECT_EQ(equipamentos, p.equipamentos) << "tag " << p.tag;
    }
}

TEST_F(TCad_SolManutencaoTest, DataForaDaJanelaAvisaEFicaComoDigitada)
{
    abre();
    const QDate hoje = QDate::currentDate();
    // The window is five days either way with both ends included: -5 and 5 pass quietly, -6 and 6
    // warn.
    const struct {
        int dias;
        bool aviso;
    } casos[] = {{-6, true}, {6, true}, {-5, false}, {5, false}, {0, false}, {-40, true}};
    for (const auto &c : casos) {
        sol->Incluir();
        // Cleared after Incluir(), so only a prompt caused by the date itself is counted.
        a.prompter.shown.clear();
        campo("DATA").setAsDateTime(QDateTime(hoje.addDays(c.dias), QTime(0, 0)));
        EXPECT_EQ(!a.prompter.shown.empty(), c.aviso) << c.dias;
        if (c.aviso) {
            EXPECT_EQ(a.prompter.shown.front().kind, Prompter::Kind::Warning);
            EXPECT_TRUE(a.prompter.shown.front().text.startsWith(QStringLiteral("Atenção! Observe da Data digitada.")));
        }
        // The warning only informs: the typed date stays in the field whether or not it appeared.
        EXPECT_EQ(campo("DATA").asDateTime().date(), hoje.addDays(c.dias));
        sol->Cancelar();
    }

    // Six days ago is saved after the warning.
    sol->Incluir();
    campo("DATA").setAsDateTime(QDateTime(hoje.addDays(-6), QTime(0, 0)));
    campo("DESCRICAO").setAsString(QStringLiteral("AR CONDICIONADO"));
    sol->Gravar();
    const qint64 k = sol->SolicitacaoMostrada();
    // A key of 0 would mean nothing was saved, and the query below would then have no row to read.
    ASSERT_GT(k, 0);
    EXPECT_EQ(le(a.dbs.patrim(), QStringLiteral("SELECT DATA FROM AGENDA WHERE INDICE = :I"), {{QStringLiteral("I"), k}}).toDateTime().date(),
              hoje.addDays(-6));
}

TEST_F(TCad_SolManutencaoTest, EquipamentoDesconhecidoRecusadoSemNadaGravadoEConhecidoPreencheONome)
{
    abre();
    const qint64 k = novaSolicitacao();
    sol->AgendaPatrim.append();
    a.prompter.shown.clear();
    // The code is checked as soon as it is set, not when the line is posted. The message has
    // already been shown when SilentAbort is thrown, so the exception only stops the operation.
    EXPECT_THROW(linha("PATRIM").setValue(999), SilentAbort);
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Equipamento não cadastrado")});
    EXPECT_EQ(a.prompter.shown.front().kind, Prompter::Kind::Error);
    EXPECT_TRUE(linha("PATRIM").isNull()) << "the typing is undone";
    // Cancelling here drops the unfinished line but not the request, which was already saved and
    // takes a new line just below.
    sol->Cancelar();
    EXPECT_EQ(linhasDa(k), 0);

    sol->AgendaPatrim.append();
    // Setting a known code fills in the equipment's name. The request key, user, date and time
    // checked below come from the request and the session, not from typing.
    linha("PATRIM").setValue(3);
    EXPECT_EQ(linha("NOME").asString(), "MONITOR MULTIPARAMÉTRICO");
    EXPECT_EQ(linha("AGENDA").asLargeInt(), k);
    EXPECT_EQ(linha("USER1").asInteger(), 2);
    EXPECT_EQ(linha("DATA").asDateTime(), campo("DATA").asDateTime());
    EXPECT_EQ(linha("HORA").asDateTime(), campo("HORA").asDateTime());
    // What the maintenance service writes stays out of reach here.
    EXPECT_THROW(linha("STATUS").setAsString(QStringLiteral("Concluído")), DataError);
    EXPECT_THROW(linha("DATAFIM").setAsDateTime(QDateTime::currentDateTime()), DataError);
    // Leaving the grid posts the pending line, which is why no explicit post() is called. The
    // count read by SQL then finds it committed.
    sol->SaiDaGrade();
    EXPECT_EQ(sol->AgendaPatrim.state(), Dataset::State::Browse);
    EXPECT_EQ(linhasDa(k), 1) << "committed with the line's post";

    // The lookup's choice edits the current line; an edited line with its asset is saved on leaving.
    sol->EscolheEquipamento(4);
    EXPECT_EQ(sol->AgendaPatrim.state(), Dataset::State::Edit);
    sol->SaiDaGrade();
    // The same line went from equipment 3 to 4. Had the choice added a line instead of editing the
    // current one, the state checked above would not be Edit.
    EXPECT_EQ(le(a.dbs.patrim(), QStringLiteral("SELECT PATRIM FROM AGENDAPATRIM WHERE AGENDA = :A"), {{QStringLiteral("A"), k}}).toInt(), 4);
}

TEST_F(TCad_SolManutencaoTest, LinhaDeUmaSolicitacaoEmEdicaoGravaACabecaPrimeiro)
{
    abre();
    sol->Incluir();
    campo("DESCRICAO").setAsString(QStringLiteral("FOCO CIRÚRGICO PISCANDO"));
    // A line needs the key of its request, so starting one while the request is still being
    // inserted makes the screen save the request first.
    sol->AgendaPatrim.append();
    const qint64 k = sol->SolicitacaoMostrada();
    ASSERT_GT(k, 0) << "the request was saved before its first line";
    // Saving the request must not throw away the line being started: it has to be still open for
    // input afterwards.
    EXPECT_EQ(sol->AgendaPatrim.state(), Dataset::State::Insert);
    linha("PATRIM").setValue(7);
    sol->AgendaPatrim.post();
    EXPECT_EQ(linhasDa(k), 1);
}

TEST_F(TCad_SolManutencaoTest, KitIncluiSeusEquipamentosQuantasVezesForPedidoAte256EAlem)
{
    Transaction tr(a.dbs.fatura());
    // The kit is inserted with key 0 and the real key is read back through RETURNING, since the
    // kit's lines and the calls below need it.
    const qint64 kit = executa(tr, QStringLiteral("INSERT INTO PACOTE1 (PACOTE, NOME, ATIVO) VALUES (0, "
                                                             "'KIT UTI', 'S') RETURNING PACOTE"))
                           .toLongLong();
    const qint64 ruim = executa(tr, QStringLiteral("INSERT INTO PACOTE1 (PACOTE, NOME, ATIVO) VALUES (0, "
                                                              "'KIT COM DESCONHECIDO', 'S') RETURNING PACOTE"))
                            .toLongLong();
    // The second kit pairs a known asset, 4, with an unknown one, 999, so a partial insertion
    // would leave lines behind and change the count.
    const std::pair<qint64, int> linhasDosKits[] = {{kit, 3}, {kit, 5}, {ruim, 4}, {ruim, 999}};
    for (const auto &[pacote, codigo] : linhasDosKits)
        executa(tr, QStringLiteral("INSERT INTO PACOTE2 (INDICE, PACOTE, CODIGO, QUANTIDADE) VALUES (0, :P, :C, 1)"),
                           {{QStringLiteral("P"), pacote}, {QStringLiteral("C"), codigo}});
    // Committed before the screen opens, so that the kits are visible outside this transaction.
    tr.commit();

    abre();
    const qint64 k = novaSolicitacao();
    // A count of zero is accepted and adds nothing; it is not an error.
    EXPECT_EQ(sol->IncluiKit(kit, 0), 0);
    EXPECT_EQ(sol->IncluiKit(kit, 1), 2);
    EXPECT_EQ(linhasDa(k), 2);
    // The kit has two assets, so 256 copies give 512 lines, and 514 with the 2 already there. A
    // count kept in one byte would turn 256 into 0.
    EXPECT_EQ(sol->IncluiKit(kit, 256), 512) << "a multiple of 256 is a whole count";
    EXPECT_EQ(linhasDa(k), 514);
    EXPECT_EQ(sol->AgendaPatrim.rowCount() > 0, true);

    a.prompter.shown.clear();
    // The unknown asset stops the whole operation, both copies included. The lines of earlier kits
    // are not affected, so the total stays at 514.
    EXPECT_THROW(sol->IncluiKit(ruim, 2), SilentAbort);
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Equipamento não cadastrado")});
    EXPECT_EQ(linhasDa(k), 514) << "a kit with an unknown asset adds nothing";
}

TEST_F(TCad_SolManutencaoTest, CentralDeAjudaAchaTextoComApostrofoEAbreASolicitacao)
{
    // This request belongs to user 3 and the next to user 2, the session's user. The search finds
    // both; the difference matters only once the user filter is turned on at the end.
    const qint64 k1 = criaSolicitacao(3, 4, QStringLiteral("GELADEIRA"));
    const qint64 k2 = criaSolicitacao(2, 4, QStringLiteral("PIA"));
    executa(a.dbs.patrim(), QStringLiteral("UPDATE AGENDA SET CONCLUSAO = :C, STATUS = 100 WHERE INDICE = :I"),
            {{QStringLiteral("C"), QStringLiteral("Troca do sensor d'água realizada; testado por 2 horas.")},
             {QStringLiteral("I"), k1}});
    executa(a.dbs.patrim(), QStringLiteral("UPDATE AGENDA SET CONCLUSAO = :C WHERE INDICE = :I"),
            {{QStringLiteral("C"), QStringLiteral("Sifão trocado.")}, {QStringLiteral("I"), k2}});
    abre();
    // "trocad" matches only "Sifão trocado.", because the other answer has "Troca do", with a
    // space before the d. A single "o" matches both, and the text full of SQL must be searched for
    // as plain characters.
    const struct {
        QString texto;
        QList<qint64> achadas;
    } casos[] = {
        {QStringLiteral("d'água"), {k1}},
        {QStringLiteral("trocad"), {k2}},
        {QStringLiteral("o"), {k1, k2}},
        {QStringLiteral("'; DELETE FROM AGENDA; --"), {}},
        {QStringLiteral("compressor"), {}},
    };
    for (const auto &c : casos) {
        QList<qint64> achadas;
        for (const TCad_SolManutencao::Resposta &r : sol->BuscaAjuda(c.texto))
            achadas << r.indice;
        // Compared as standard vectors: two empty QLists compare through a memcmp of null
        // pointers, which the undefined-behaviour checker stops on.
        EXPECT_EQ(std::vector<qint64>(achadas.begin(), achadas.end()),
                  std::vector<qint64>(c.achadas.begin(), c.achadas.end()))
            << c.texto.toStdString();
    }
    // Both requests are still there, so the search text containing a DELETE was not run as a
    // statement.
    EXPECT_EQ(le(a.dbs.patrim(), QStringLiteral("SELECT COUNT(*) FROM AGENDA")).toInt(), 2);
    EXPECT_TRUE(sol->BuscaAjuda(QStringLiteral("d'água")).front().conclusao.startsWith(QStringLiteral("Troca do sensor")));

    sol->AbreSolicitacao(k1);
    EXPECT_EQ(sol->SolicitacaoMostrada(), k1);
    EXPECT_EQ(campo("CONCLUSAO").asString(), "Troca do sensor d'água realizada; testado por 2 horas.");
    EXPECT_EQ(TCad_SolManutencao::NomeSituacao(campo("STATUS").value()), "Concluído");

    // With the user filter on, another user's answer opens nothing and says so.
    a.parametroEmpresa(QStringLiteral("VisualizaManutUsuario"), QStringLiteral("S"));
    // Needed for the changed parameter to take effect on a screen that is already open.
    sol->Ativa();
    a.prompter.shown.clear();
    sol->AbreSolicitacao(k1);
    EXPECT_EQ(a.prompter.texts(), QStringList{kNaoEncontrado});
    // After the refusal the screen falls back to the user's own last request, just as a failed
    // search by code does.
    EXPECT_EQ(sol->SolicitacaoMostrada(), k2);
}

TEST_F(TCad_SolManutencaoTest, HistoricoIncluiOUltimoDiaInteiroESomenteConcluidas)
{
    const QDate fim = QDate::currentDate();
    // Late on the last day: a range ending at midnight of HistoricoFim would miss it.
    const qint64 tarde = criaSolicitacao(2, 4, QStringLiteral("TARDE"), QDateTime(fim, QTime(23, 50, 30)));
    // Exactly at midnight of the first day, so the lower limit has to be inclusive. The request
    // after it, one minute before that midnight, must stay out.
    const qint64 inicio = criaSolicitacao(2, 4, QStringLiteral("INICIO"), QDateTime(fim.addDays(-10), QTime(0, 0)));
    criaSolicitacao(2, 4, QStringLiteral("ANTES"), QDateTime(fim.addDays(-11), QTime(23, 59)));
    // Inside the period but another user's. It is left out of the history even though this test
    // never turns on VisualizaManutUsuario.
    criaSolicitacao(3, 4, QStringLiteral("DE OUTRO"), QDateTime(fim, QTime(8, 0)));
    executa(a.dbs.patrim(), QStringLiteral("UPDATE AGENDA SET STATUS = 100 WHERE INDICE = :I"), {{QStringLiteral("I"), inicio}});
    executa(a.dbs.patrim(), QStringLiteral("UPDATE AGENDA SET STATUS = 7 WHERE INDICE = :I"), {{QStringLiteral("I"), tarde}});
    abre();
    // The opening proposes the last three calendar months, ending today; the test then narrows the
    // start to ten days.
    EXPECT_EQ(sol->HistoricoInicio, fim.addMonths(-3));
    EXPECT_EQ(sol->HistoricoFim, fim);
    sol->HistoricoInicio = fim.addDays(-10);
    sol->HistoricoFim = fim;

    // Walking the history leaves its cursor past the last row, so the code below calls first()
    // again before it reads a row.
    auto listadas = [this] {
        QList<qint64> r;
        Dataset &h = sol->Historico;
        for (h.first(); !h.eof(); h.next())
            r << h.fieldByName("INDICE").asLargeInt();
        return r;
    };
    sol->FiltraHistorico();
    EXPECT_EQ(listadas(), (QList<qint64>{tarde, inicio})) << "newest first, the whole last day";
    sol->Historico.first();
    // Status 7 has no name in the list. The row is still listed, with an empty situation, and only
    // status 100 reads as "Concluído".
    EXPECT_EQ(sol->Historico.fieldByName("SITUACAO").asString(), "") << "a state not in the list";
    sol->Historico.next();
    EXPECT_EQ(sol->Historico.fieldByName("SITUACAO").asString(), "Concluído");

    sol->SomenteConcluidas = true;
    sol->FiltraHistorico();
    // The request with status 7 drops out, so only finished ones remain.
    EXPECT_EQ(listadas(), QList<qint64>{inicio});

    // A double click opens the row's request.
    sol->Historico.first();
    sol->AbreSolicitacao(sol->Historico.fieldByName("INDICE").asLargeInt());
    EXPECT_EQ(sol->SolicitacaoMostrada(), inicio);
}

TEST_F(TCad_SolManutencaoTest, ImagensFicamNaSolicitacaoEMostramAsDoEquipamento)
{
    abre();
    const qint64 k = novaSolicitacao();
    sol->AgendaPatrim.append();
    linha("PATRIM").setValue(3);
    sol->AgendaPatrim.post();
    const QStringList chaves = sol->ChavesImagens();
    // The request's own key comes first and the equipment's after it. The order matters, because a
    // new image is stored under the request's key.
    EXPECT_EQ(chaves, (QStringList{QStringLiteral("agenda%1").arg(k), QStringLiteral("patri3")}));

    {
        Transaction tr(a.dbs.imagens());
        executa(tr, QStringLiteral("INSERT INTO IMAGENS (TIPO, NOME, DATA, USER1) VALUES ('patri3', "
                                              "'PLACA DO MONITOR', CURRENT_DATE, 1)"));
        // Equipment 4 is not on this request, so its image must not appear when the store opens;
        // that is why the row count below is 1 and not 2.
        executa(tr, QStringLiteral("INSERT INTO IMAGENS (TIPO, NOME, DATA, USER1) VALUES ('patri4', "
                                              "'OUTRO EQUIPAMENTO', CURRENT_DATE, 1)"));
        tr.commit();
    }
    ImageStore store(*a.sgbd->TransImagens());
    store.abre(chaves, ImageStore::linhaDasChaves(int(chaves.size())));
    EXPECT_EQ(store.Imag.rowCount(), 1);
    store.IncluirClick();
    store.Imag.fieldByName("NOME").setAsString(QStringLiteral("FOTO DO DEFEITO"));
    store.ConfirmarClick();
    // The new image gets the type "agenda" plus the request's key, not "patri3", so it belongs to
    // this request and not to every request with that equipment.
    EXPECT_EQ(le(a.dbs.imagens(), QStringLiteral("SELECT TIPO FROM IMAGENS WHERE NOME = 'FOTO DO DEFEITO'"))
                  .toString(),
              QStringLiteral("agenda%1").arg(k));
}

TEST_F(TCad_SolManutencaoTest, FichaImpressaMostraCadaSolicitacaoComSeuAssunto)
{
    abre();
    const qint64 k1 = novaSolicitacao(QStringLiteral("VENTILADOR COM VAZAMENTO"));
    // Taken from the saved request before printing, so the check does not depend on the clock at
    // the time of the report.
    const QString hora1 = campo("HORA").asDateTime().toString(QStringLiteral("hh:mm"));
    Report *r = sol->Imprimir(QStringLiteral("VENTILADOR COM VAZAMENTO"));
    ASSERT_NE(r, nullptr);
    const ReportDocument d1 = r->prepare();
    ASSERT_EQ(d1.pageCount(), 1);
    EXPECT_EQ(d1.page.orientation, PageOrientation::Portrait);
    // contains() on the list matches whole text items, so each expected label or value must be
    // printed as an item of its own.
    const QStringList t1 = textosDoDocumento(d1);
    for (const QString &esperado : {QStringLiteral("Solicitação de Manutenção"), QStringLiteral("DATA:"),
                                    QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("HORA:"),
                                    hora1, QStringLiteral("VENTILADOR COM VAZAMENTO"),
                                    QStringLiteral("Ficha_SolManutencao")})
        EXPECT_TRUE(t1.contains(esperado)) << esperado.toStdString() << " in " << t1.join(u'|').toStdString();
    // filter() matches part of an item, which allows other text after "Digitador:", and the label
    // must occur exactly once.
    EXPECT_TRUE(t1.filter(QStringLiteral("Digitador:")).size() == 1) << t1.join(u'|').toStdString();
    // Checked after prepare(), which is what runs the report; a query left open could show old
    // rows at the next printing.
    EXPECT_FALSE(static_cast<TFicha_SolManutencao *>(r)->Query1.active()) << "closed after the output";

    novaSolicitacao(QStringLiteral("FOCO SEM LUZ"));
    // Makes sure the second printing is for another request, otherwise the absence of the first
    // one's text would prove nothing.
    ASSERT_NE(sol->SolicitacaoMostrada(), k1);
    const QStringList t2 = textosDoDocumento(sol->Imprimir(QStringLiteral("FOCO SEM LUZ"))->prepare());
    EXPECT_TRUE(t2.contains(QStringLiteral("FOCO SEM LUZ")));
    EXPECT_FALSE(t2.contains(QStringLiteral("VENTILADOR COM VAZAMENTO")));
}

TEST_F(TCad_SolManutencaoTest, ExcluirPerguntaEApagaALinhasJuntoOuNada)
{
    abre();
    const qint64 k1 = novaSolicitacao(QStringLiteral("PRIMEIRA"));
    const qint64 k2 = novaSolicitacao(QStringLiteral("SEGUNDA"));
    sol->AgendaPatrim.append();
    linha("PATRIM").setValue(2);
    sol->AgendaPatrim.post();

    // The answer is queued before Excluir(), which asks before it deletes anything.
    a.prompter.answers.push_back(Prompter::mrCancel);
    sol->Excluir();
    // The list was not cleared beforehand, so this also shows that creating the requests and the
    // line raised no prompt.
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Deseja apagar o Registro?")});
    EXPECT_EQ(sol->SolicitacaoMostrada(), k2);
    EXPECT_EQ(linhasDa(k2), 1);

    a.prompter.answers.push_back(Prompter::mrOk);
    sol->Excluir();
    EXPECT_EQ(le(a.dbs.patrim(), QStringLiteral("SELECT COUNT(*) FROM AGENDA WHERE INDICE = :I"), {{QStringLiteral("I"), k2}}).toInt(), 0);
    // The equipment line goes together with its request, so no orphan line is left.
    EXPECT_EQ(linhasDa(k2), 0);
    EXPECT_EQ(sol->SolicitacaoMostrada(), k1) << "the highest key left";
}

// The maintenance service answers in the database; the requester sees it, rates it and the
// audit box names who wrote and who changed the request.
TEST_F(TCad_SolManutencaoTest, RespostaDoServicoAparecePodeSerAvaliadaEAuditada)
{
    abre();
    const qint64 k = novaSolicitacao(QStringLiteral("SELADORA NÃO AQUECE"));
    // Written straight to the database, behind the open screen, so the screen's copy is out of
    // date until it reads again.
    executa(a.dbs.patrim(), QStringLiteral("UPDATE AGENDA SET STATUS = 100, CONCLUSAO = 'Resistência trocada.', RESPONSAVEL = 5 "
                           "WHERE INDICE = :I"),
            {{QStringLiteral("I"), k}});
    // There is only one request, so moving to the first shows the same one again, read afresh with
    // the service's answer.
    sol->Navega(1);
    ASSERT_EQ(sol->SolicitacaoMostrada(), k);
    EXPECT_EQ(campo("CONCLUSAO").asString(), "Resistência trocada.");
    EXPECT_EQ(TCad_SolManutencao::NomeSituacao(campo("STATUS").value()), "Concluído");

    // The parts of the audit text are separated by a bare carriage return, so the check has to use
    // \r and not \n.
    const QString antes = sol->TextoAuditoria();
    EXPECT_TRUE(antes.startsWith(QStringLiteral("Responsável pela inclusão:MARIA FARMACÊUTICA\rData da Inclusão.:")))
        << antes.toStdString();
    sol->Alterar();
    campo("AVALIACAO").setAsString(QStringLiteral("5"));
    sol->Gravar();
    // The saved edit must not write an old or empty CONCLUSAO over what the service recorded.
    EXPECT_EQ(le(a.dbs.patrim(), QStringLiteral("SELECT CONCLUSAO FROM AGENDA WHERE INDICE = :I"), {{QStringLiteral("I"), k}}).toString(),
              "Resistência trocada.")
        << "the rating leaves the answer alone";
    a.prompter.shown.clear();
    sol->Auditoria();
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_EQ(a.prompter.shown.front().kind, Prompter::Kind::Information);
    // The name after the change label comes from the edit just saved, which stamped user 2 as the
    // one who changed the request.
    EXPECT_TRUE(a.prompter.shown.front().text.contains(QStringLiteral("Responsável pela Ult. Alteração:MARIA FARMACÊUTICA")));
}

TEST_F(TCad_SolManutencaoTest, OrdenacaoDasLinhasAlternaEIgnoraColunaDesconhecida)
{
    abre();
    novaSolicitacao();
    // The codes are entered as 5, 1, 3, which is neither ascending nor descending, so entry order
    // can be told apart from both sorted orders.
    for (int codigo : {5, 1, 3}) {
        sol->AgendaPatrim.append();
        linha("PATRIM").setValue(codigo);
        sol->AgendaPatrim.post();
    }
    auto codigos = [this] {
        QList<int> r;
        for (sol->AgendaPatrim.first(); !sol->AgendaPatrim.eof(); sol->AgendaPatrim.next())
            r << linha("PATRIM").asInteger();
        return r;
    };
    EXPECT_EQ(codigos(), (QList<int>{5, 1, 3}));
    // The first sort on a column is descending and repeating it switches to ascending: 5, 3, 1 and
    // then 1, 3, 5.
    sol->OrdenaLinhas(QStringLiteral("PATRIM"));
    EXPECT_EQ(codigos(), (QList<int>{5, 3, 1}));
    sol->OrdenaLinhas(QStringLiteral("PATRIM"));
    EXPECT_EQ(codigos(), (QList<int>{1, 3, 5}));
    // The name must match a real column. Anything else is ignored, leaving both the order and its
    // direction as they were.
    sol->OrdenaLinhas(QStringLiteral("PATRIM; DELETE FROM AGENDA"));
    EXPECT_EQ(codigos(), (QList<int>{1, 3, 5}));
}
