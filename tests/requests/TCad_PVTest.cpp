// The request document: what a new request gets, the header's rules, the save, the guards of
// the header, items and kits, delete and cancel, and the other installation's requests.

#include "AmbientePedido.h"

#include "base/SilentAbort.h"
#include "data/DbError.h"

namespace {

// The 77 in the text is the notaSaida given to the dispensed requests below; if one changes, the
// other must follow.
const QString dispensado = QStringLiteral(
    "Pedido já Dispensado conf. nota de Saida do Estoque\rnúmero: 77 . Não pode ser Alterado/Excluido");
const QString impressoTravado = QStringLiteral("Pedido já Impresso. Se necessário realizar outro pedido");
// This text comes when a line is posted. impressoTravado comes earlier, at the insert, and needs
// NaoModificaPedImpresso set to S.
const QString itemTravado = QStringLiteral("Não é possivel fazer edição com a solicitação travada.");

} // namespace

// The logged user is number 1 in these tests, and criaPedido makes that user's requests unless
// criador, ultimo or autorizador bring in another one.
class TCad_PVTest : public AmbientePedido {};

TEST_F(TCad_PVTest, NewRequestTakesItsDefaultsAndItsStockFromUserIniThenTheUserParameter)
{
    userIni(QStringLiteral("ccusto=9"));
    TCad_PV &p = abre();
    p.Incluir();
    Dataset &c = p.PV1;
    // The number shown while inserting is a forecast. The save takes the real one, as the test
    // with two workstations shows.
    EXPECT_EQ(c.fieldByName("NUMERO").asLargeInt(), p.NumeroEsperado());
    EXPECT_EQ(c.fieldByName("ESTOQUE").asInteger(), 1) << "no estoque key: stock 1";
    EXPECT_EQ(c.fieldByName("CCUSTO").asInteger(), 9);
    EXPECT_EQ(c.fieldByName("DATA").asDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    // 30/12/1899 is the day zero that stands for a time without a date.
    EXPECT_EQ(c.fieldByName("HORA").asDateTime().date(), QDate(1899, 12, 30));
    for (const char *campo : {"NOTASAIDA", "CODIGOINT"})
        EXPECT_EQ(c.fieldByName(campo).asInteger(), 0) << campo;
    EXPECT_EQ(c.fieldByName("IMPRESSO").asString(), "N");
    EXPECT_EQ(c.fieldByName("URGENCIA").asString(), "N");
    EXPECT_EQ(c.fieldByName("TIPOSOLPROD").asString(), "1");
    EXPECT_EQ(c.fieldByName("CODIGO").asInteger(), 1);
    EXPECT_EQ(c.fieldByName("A_CODIGO1").asInteger(), 1);
    // Leaves the insert state, so that the second Incluir starts a fresh record.
    c.cancel();

    // The same screen is used again, so Incluir has to pick up the file and the parameters at each
    // new request, not once on opening. With estoque=3 in the file and estoquepadrao at 2, the
    // request gets stock 2.
    userIni(QStringLiteral("estoque=3"));
    parametroUsuario(1, QStringLiteral("estoquepadrao"), QStringLiteral("2"));
    parametroUsuario(1, QStringLiteral("centroDeCusto"), QStringLiteral("11"));
    p.Incluir();
    EXPECT_EQ(c.fieldByName("ESTOQUE").asInteger(), 2) << "estoquepadrao wins over user.ini";
    EXPECT_EQ(c.fieldByName("CCUSTO").asInteger(), 11) << "the user parameter comes before user.ini";
}

TEST_F(TCad_PVTest, SemProntuarioHidesThePanelFromEitherFileAndTheListColumnsFromConfigIni)
{
    struct Caso {
        const char *config, *usuario;
        bool painel, colunas;
    };
    // A 1 in either file hides the panel, but the columns look at config.ini alone: with config 0
    // and user 1 the panel goes and the columns stay.
    const Caso casos[] = {{"0", "0", true, true}, {"1", "0", false, false}, {"0", "1", false, true}, {"1", "1", false, false}};
    TCad_PV &p = abre();
    for (const Caso &k : casos) {
        // The context owns its IniFile through a unique_ptr. Passing nullptr drops the current one
        // before the path it may be reading is written again.
        a.ctx.setIniConfig(nullptr);
        const QString caminho = QDir(a.dbs.folder()).filePath(QStringLiteral("config2.ini"));
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[main]\nsemprontuario=%1\n").arg(QLatin1String(k.config)).toUtf8());
        // Closing flushes the text to disk; without it the IniFile made next could read an empty
        // or cut file.
        f.close();
        a.ctx.setIniConfig(std::make_unique<IniFile>(caminho));
        userIni(QStringLiteral("semprontuario=") + QLatin1String(k.usuario));
        // Rereads the settings on the open screen, so one screen serves the four rows.
        p.LeConfiguracao();
        EXPECT_EQ(p.PainelAtendimentoVisivel, k.painel) << k.config << k.usuario;
        EXPECT_EQ(p.ColunasAtendimentoVisiveis, k.colunas) << k.config << k.usuario;
    }
}

TEST_F(TCad_PVTest, DefaultTypeFollowsTheRequestsOwnStockWhateverTheSharedStockListShows)
{
    parametroEmpresa(QStringLiteral("ChecarTipoSolcitacaoTrans"), QStringLiteral("S"));
    // Stock 1 buys; stocks 2 and 3 do not and have a cost centre; stock 3 loses its cost centre.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE ESTOQUE SET COMPRA = 'N' WHERE ESTOQUE = 2"), {});
    executa(a.dbs.zelva(), QStringLiteral("UPDATE ESTOQUE SET CCUSTO = NULL WHERE ESTOQUE = 3"), {});
    struct Caso {
        const char *estoque;
        const char *tipo;
    };
    // With the parameter on, type 4 needs a stock that does not buy and has a cost centre. Stock 2
    // meets both conditions, stock 1 buys, and stock 3 has lost its cost centre, so those two get
    // type 1.
    const Caso casos[] = {{"1", "1"}, {"2", "4"}, {"3", "1"}};
    TCad_PV &p = abre();
    // This dataset is shared, so its current row says nothing about the request. It stands on
    // stock 1 for the request of stock 2 and on stock 2 for the others; a type read from that row
    // would come out as 4, 1 and 4 instead of 1, 4 and 1.
    Dataset &estoques = a.dados->Estoque();
    ASSERT_DB(estoques.open());
    for (const Caso &k : casos) {
        // The shared list stands on another stock than the request's.
        estoques.locate("ESTOQUE", QString::fromLatin1(k.estoque) == u"2" ? 1 : 2);
        userIni(QStringLiteral("estoque=") + QLatin1String(k.estoque));
        p.Incluir();
        EXPECT_EQ(p.PV1.fieldByName("TIPOSOLPROD").asString(), QLatin1String(k.tipo)) << "stock " << k.estoque;
        p.PV1.cancel();
    }
}

TEST_F(TCad_PVTest, TwoWorkstationsSavingAtOnceEachFindTheirOwnRequest)
{
    TCad_PV &p = abre();
    p.Incluir();
    // Nothing is stored yet, so this number is still free and the request that the other
    // workstation saves below takes it.
    const qint64 esperado = p.PV1.fieldByName("NUMERO").asLargeInt();
    p.PV1.fieldByName("CCUSTO").setValue(8);
    p.PV1.fieldByName("OBSERVACAO").setValue("minha");
    // Another workstation saves first, with the same date, user, cost centre and a later time.
    const qint64 outro = criaPedido({.ccusto = 8});
    // 23:59:59 makes the other request the latest of the same user, date and cost centre. A save
    // that searched for its own row by those fields would land on the wrong one, so it has to find
    // the row in another way.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PV1 SET HORA = :H WHERE NUMERO = :N"),
            {{"H", QDateTime(QDate(1899, 12, 30), QTime(23, 59, 59))}, {"N", outro}});
    EXPECT_EQ(outro, esperado);
    ASSERT_DB(p.Gravar());
    const qint64 meu = p.PedidoMostrado();
    EXPECT_EQ(meu, esperado + 1);
    EXPECT_EQ(p.PV1.fieldByName("OBSERVACAO").asString(), "minha");
    // The stored rows are checked as well as the screen: the remark went into this workstation's
    // row, and the other row kept its null.
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT OBSERVACAO FROM PV1 WHERE NUMERO = :N", {{"N", meu}}).toString(), "minha");
    EXPECT_TRUE(le(a.dbs.zelva(), "SELECT OBSERVACAO FROM PV1 WHERE NUMERO = :N", {{"N", outro}}).isNull());
    EXPECT_EQ(p.PV1.state(), Dataset::State::Browse);
    EXPECT_TRUE(p.PV2.active());
}

TEST_F(TCad_PVTest, CostCentreMustExistAndBeActive)
{
    executa(a.dbs.zelva(), "UPDATE CCUSTO SET ATIVO = 'N' WHERE CCUSTO = 12", {});
    TCad_PV &p = abre();
    p.Incluir();
    Field &cc = p.PV1.fieldByName("CCUSTO");
    // A good code goes in first, so that the refusals below have an old value to keep. The check
    // runs inside setValue and does not wait for the save.
    cc.setValue(8);
    struct Caso {
        int codigo;
        const char *aviso;
    };
    // No cost centre has the code 999, while 12 exists but was switched off above, which gives it
    // a text of its own.
    const Caso casos[] = {{999, "Centro de custo não encontrado. Cód. 999"}, {12, "Centro de custo cód. 12 desativado"}};
    for (const Caso &k : casos) {
        a.prompter.shown.clear();
        EXPECT_THROW(cc.setValue(k.codigo), SilentAbort);
        EXPECT_EQ(a.prompter.texts(), QStringList{QString::fromUtf8(k.aviso)});
        EXPECT_EQ(a.prompter.shown.at(0).kind, Prompter::Kind::Warning);
        EXPECT_EQ(cc.asInteger(), 8) << "the refused code leaves the old one";
    }
}

TEST_F(TCad_PVTest, AttendanceRulesRefuseUnknownDischargedAndPatientForbiddenItems)
{
    // The first argument 3 makes an inpatient and 1 an outpatient, the second is the number of
    // days since admission, and the final true marks a discharge.
    const qint64 alta = atendimento(3, 2, true);
    const qint64 internado = atendimento(3, 2);
    TCad_PV &p = abre();
    p.Incluir();
    Field &f = p.PV1.fieldByName("CODIGOINT");
    EXPECT_THROW(f.setValue(987654), SilentAbort);
    EXPECT_THROW(f.setValue(alta), SilentAbort);
    // The recorded messages are not emptied between the two tries, so both texts are expected, in
    // the order of the refusals.
    EXPECT_EQ(a.prompter.texts(), (QStringList{"Prontuário não Encontrado", "Paciente se Encontra de Alta!"}));
    EXPECT_EQ(f.asInteger(), 0);

    // A saved request holding a product that may not go to patients.
    p.PV1.fieldByName("CCUSTO").setValue(8);
    ASSERT_DB(p.Gravar());
    const qint64 numero = p.PedidoMostrado();
    const qint64 produto = le(a.dbs.zelva(), "SELECT MIN(NUMERO) FROM PRODUTOS").toLongLong();
    // The message names the product by CODIGOMM, set here to 4321, and not by NUMERO.
    executa(a.dbs.zelva(), "UPDATE PRODUTOS SET PODEPACIENTE = 'N', CODIGOMM = 4321 WHERE NUMERO = :P", {{"P", produto}});
    // The line is written by SQL, past the screen's own item rules, once the save has given the
    // request its number. Alterar then puts the header back into edit so that an attendance can be
    // chosen.
    executa(a.dbs.zelva(), "INSERT INTO PV2 (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE) VALUES (0, :N, :P, 1)",
            {{"N", numero}, {"P", produto}});
    a.prompter.shown.clear();
    p.Alterar();
    EXPECT_THROW(f.setValue(internado), SilentAbort);
    const QString nome = le(a.dbs.zelva(), "SELECT A_NOME FROM PRODUTOS WHERE NUMERO = :P", {{"P", produto}}).toString();
    // The product is named first and the refusal follows. The assertion stops the test on any
    // other count, because at(0) and at(1) need both messages to be there.
    ASSERT_EQ(a.prompter.shown.size(), 2u);
    EXPECT_EQ(a.prompter.shown.at(0).text, "4321 - " + nome.trimmed() + "\r não pode ser Solicitado para pacientes");
    EXPECT_EQ(a.prompter.shown.at(1).text, "Não é possivel selecionar o Paciente.\rExistem itens no pedido que não "
                                           "podem\rser solicitado para pacientes.");
    EXPECT_EQ(f.asInteger(), 0);
}

TEST_F(TCad_PVTest, TreatmentIsFilledOnlyWhenTheAttendanceHasExactlyOne)
{
    parametroEmpresa(QStringLiteral("lancatratamento"), QStringLiteral("S"));
    const qint64 um = atendimento(3, 1);
    const int unico = tratamento(um, "CLÍNICO");
    const qint64 dois = atendimento(3, 1);
    tratamento(dois, "CLÍNICO");
    tratamento(dois, "CIRÚRGICO");
    TCad_PV &p = abre();
    p.Incluir();
    // The attendance with two treatments goes first, while the field is still blank, so a value
    // found there could only come from picking one of the two.
    p.PV1.fieldByName("CODIGOINT").setValue(dois);
    EXPECT_TRUE(p.PV1.fieldByName("TRATAMENTO").isNull() || p.PV1.fieldByName("TRATAMENTO").asInteger() == 0);
    p.PV1.fieldByName("CODIGOINT").setValue(um);
    EXPECT_EQ(p.PV1.fieldByName("TRATAMENTO").asInteger(), unico);
    EXPECT_TRUE(p.TratamentoHabilitado);
}

TEST_F(TCad_PVTest, DateFarFromTodayIsWarnedAndKeptAndADateBeforeAdmissionIsAnError)
{
    TCad_PV &p = abre();
    p.Incluir();
    Field &data = p.PV1.fieldByName("DATA");
    const QString aviso =
        QStringLiteral("Atenção! Observe da Data digitada.\rData c/ diferença significante em\rrelação a data atual");
    struct Caso {
        int dias;
        bool avisa;
    };
    // The window is five days either way, limits included: -5 and 5 pass in silence, -6 and 6
    // warn. The warning does not throw.
    for (const Caso &k : {Caso{-5, false}, Caso{5, false}, Caso{-6, true}, Caso{6, true}}) {
        a.prompter.shown.clear();
        data.setValue(QDateTime(QDate::currentDate().addDays(k.dias), QTime(0, 0)));
        EXPECT_EQ(a.prompter.texts(), k.avisa ? QStringList{aviso} : QStringList()) << k.dias;
        EXPECT_EQ(data.asDateTime().date(), QDate::currentDate().addDays(k.dias));
    }

    // The admission is two days back. A date three days back lies inside the five-day window, so
    // setValue accepts it, and the admission rule speaks when SaiData runs. The day of admission
    // itself passes.
    p.PV1.fieldByName("CODIGOINT").setValue(atendimento(3, 2));
    data.setValue(QDateTime(QDate::currentDate().addDays(-3), QTime(0, 0)));
    a.prompter.shown.clear();
    EXPECT_THROW(p.SaiData(), SilentAbort);
    EXPECT_EQ(a.prompter.texts(), QStringList{"Não é possivel solicitar produtos em data inferior a internação"});
    EXPECT_EQ(data.asDateTime().date(), QDate::currentDate().addDays(-3)) << "the typed date stays";
    data.setValue(QDateTime(QDate::currentDate().addDays(-2), QTime(0, 0)));
    EXPECT_NO_THROW(p.SaiData());
}

TEST_F(TCad_PVTest, SaveRefusesAnInpatientWithoutTreatmentAndARequestWithoutStock)
{
    parametroEmpresa(QStringLiteral("SaidaComTratamento"), QStringLiteral("S"));
    const qint64 internado = atendimento(3, 1);
    const qint64 ambulatorio = atendimento(1, 1);
    TCad_PV &p = abre();
    // Taken before the first try, so that the refused saves can be shown to store nothing.
    const int antes = conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PV1");
    p.Incluir();
    p.PV1.fieldByName("CCUSTO").setValue(8);
    p.PV1.fieldByName("CODIGOINT").setValue(internado);
    EXPECT_THROW(p.Gravar(), SilentAbort);
    EXPECT_EQ(a.prompter.texts(), QStringList{"É obrigatório a escolha de um tratamento para paciente internado.de "
                                              "acordo como parametro \"SaidaComTratamento\""});
    EXPECT_EQ(p.PV1.state(), Dataset::State::Insert) << "the typed request stays";

    // An outpatient needs no treatment, so this gets past the first rule and lets the stock rule
    // answer. The refused save left the record in insert, so the same request can be corrected and
    // saved again.
    p.PV1.fieldByName("CODIGOINT").setValue(ambulatorio);
    p.PV1.fieldByName("ESTOQUE").setValue(0);
    a.prompter.shown.clear();
    EXPECT_THROW(p.Gravar(), SilentAbort);
    EXPECT_EQ(a.prompter.texts(), QStringList{"Favor informa o Estoque"});
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PV1"), antes);

    p.PV1.fieldByName("ESTOQUE").setValue(1);
    ASSERT_DB(p.Gravar());
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PV1"), antes + 1);
}

// What each locked request refuses: the header's edit and delete and the item's and kit's
// insert, each with the request's own text.
TEST_F(TCad_PVTest, LockedRequestsRefuseEditsAndDeletesWithTheirTexts)
{
    // The printed row of the table needs this parameter; without it a printed request still lets
    // its header be edited.
    parametroEmpresa(QStringLiteral("NaoModificaPedImpresso"), QStringLiteral("S"));
    struct Caso {
        const char *nome;
        NovoPedido pedido;
        QString texto;
    };
    const Caso casos[] = {
        {"dispensed", {.notaSaida = 77}, dispensado},
        {"printed", {.impresso = "S"}, impressoTravado},
        {"authorised by another's", {.ultimo = 2, .autorizador = 2},
         "Pedido já Assinado Digitalmente Impossível Editar. Se necessário realizar outro pedido"},
    };
    TCad_PV &p = abre();
    for (const Caso &k : casos) {
        const qint64 n = criaPedido(k.pedido);
        ASSERT_TRUE(p.MostraPedido(n)) << k.nome;
        const int itens = conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PV2 WHERE NUMERO = :N", {{"N", n}});
        using Passo = std::function<void()>;
        // The item and kit steps call the datasets directly, so the refusal has to come from the
        // datasets' own guards and cannot depend on a button.
        const std::pair<const char *, Passo> passos[] = {
            {"edit", [&p] { p.Alterar(); }},
            {"delete", [&p] { p.Excluir(); }},
            {"new item", [&p] { p.PV2.append(); }},
            {"item edit", [&p] { p.PV2.edit(); }},
            {"item delete", [&p] { p.PV2.remove(); }},
            {"new kit", [&p] { p.PV3.append(); }},
        };
        for (const auto &[nome, passo] : passos) {
            a.prompter.shown.clear();
            EXPECT_THROW(passo(), SilentAbort) << k.nome << ": " << nome;
            // The delete asks its question before it refuses, so the last message is the one
            // compared. If nothing was shown the index is -1 and value() gives an empty string,
            // which is a plain mismatch instead of a crash.
            EXPECT_EQ(a.prompter.texts().value(a.prompter.texts().size() - 1), k.texto) << k.nome << ": " << nome;
            // A refused step must not leave a dataset half open, or the next step would start in
            // insert or edit.
            EXPECT_EQ(p.PV1.state(), Dataset::State::Browse);
            EXPECT_EQ(p.PV2.state(), Dataset::State::Browse);
        }
        EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PV1 WHERE NUMERO = :N", {{"N", n}}), 1) << k.nome;
        EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PV2 WHERE NUMERO = :N", {{"N", n}}), itens) << k.nome;
    }
}

TEST_F(TCad_PVTest, PrintedRequestKeepsItsHeaderOpenUnlessConfiguredButNeverTakesAnItemLine)
{
    TCad_PV &p = abre();
    const qint64 n = criaPedido({.impresso = "S"});
    ASSERT_TRUE(p.MostraPedido(n));
    ASSERT_DB(p.Alterar());
    p.PV1.fieldByName("URGENCIA").setValue("S");
    ASSERT_DB(p.Gravar());
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT URGENCIA FROM PV1 WHERE NUMERO = :N", {{"N", n}}).toString(), "S");

    a.prompter.shown.clear();
    ASSERT_DB(p.PV2.append());
    // The append is accepted because NaoModificaPedImpresso is not set here; the refusal waits for
    // post. With a product filled in, the line is not turned away for lacking one.
    p.PV2.fieldByName("CODIGO").setValue(le(a.dbs.zelva(), "SELECT MIN(NUMERO) FROM PRODUTOS"));
    EXPECT_THROW(p.PV2.post(), SilentAbort);
    EXPECT_EQ(a.prompter.texts(), QStringList{itemTravado});
    // The request takes no line however often it is saved: the refused one is dropped, and the
    // screen shows the lines as stored.
    EXPECT_EQ(p.PV2.state(), Dataset::State::Browse);
    // The 1 is the line that criaPedido gave the request.
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PV2 WHERE NUMERO = :N", {{"N", n}}), 1);
}

TEST_F(TCad_PVTest, AnotherUsersRequestAsksFirstAndThenFollowsAlterarpedido)
{
    // The question names the logged user by APELIDO and the maker by A_NOME, both read from the
    // fatura database and trimmed.
    const QString pergunta = QStringLiteral("Atenção! Esse pedido não foi feito por você ") +
                             le(a.dbs.fatura(), "SELECT APELIDO FROM USUARIOS WHERE CODIGO = 1").toString().trimmed() + u'\r' +
                             QStringLiteral("Esse pedido foi feito pelo usuário ") +
                             le(a.dbs.fatura(), "SELECT A_NOME FROM USUARIOS WHERE CODIGO = 3").toString().trimmed() + u'\r' +
                             QStringLiteral("Deseja Realmente Alterar esse Pedido?");
    const qint64 n = criaPedido({.criador = 3, .ultimo = 3});
    {
        TCad_PV &p = abre();
        ASSERT_TRUE(p.MostraPedido(n));
        a.prompter.answers = {Prompter::mrCancel};
        EXPECT_THROW(p.Alterar(), SilentAbort);
        EXPECT_EQ(a.prompter.texts(), QStringList{pergunta}) << "cancelled: nothing more is said";
        a.prompter.shown.clear();
        a.prompter.answers = {Prompter::mrOk};
        EXPECT_THROW(p.Alterar(), SilentAbort);
        EXPECT_EQ(a.prompter.texts(),
                  (QStringList{pergunta, "Caso deseje incluir novo pedido click no Botão Incluir"}))
            << "alterarpedido defaults to S";
    }
    // The value works against the parameter's name: S, which is also the default, refuses the
    // change even after OK, while N lets it go on.
    parametroEmpresa(QStringLiteral("alterarpedido"), QStringLiteral("N"));
    TCad_PV &p = abre();
    ASSERT_TRUE(p.MostraPedido(n));
    a.prompter.shown.clear();
    a.prompter.answers = {Prompter::mrOk};
    ASSERT_DB(p.Alterar());
    // A_CODIGO1 turns to the logged user as soon as the edit opens, and the save stores it. That
    // stored value is why the next Alterar has nothing to ask, although user 3 made the request.
    EXPECT_EQ(p.PV1.fieldByName("A_CODIGO1").asInteger(), 1);
    ASSERT_DB(p.Gravar());
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT A_CODIGO1 FROM PV1 WHERE NUMERO = :N", {{"N", n}}).toInt(), 1);
    a.prompter.shown.clear();
    ASSERT_DB(p.Alterar()); // the logged user changed it last: no question
    EXPECT_EQ(a.prompter.texts(), QStringList());
}

// The authoriser here is the logged user himself. The insert of an item is still refused, with
// another text than for a request authorised by user 2, while the insert of a kit goes through.
TEST_F(TCad_PVTest, AnAuthorisedRequestTakesNoNewItemEvenFromItsOwnAuthor)
{
    TCad_PV &p = abre();
    ASSERT_TRUE(p.MostraPedido(criaPedido({.autorizador = 1})));
    EXPECT_THROW(p.PV2.append(), SilentAbort);
    EXPECT_EQ(a.prompter.texts(), QStringList{"Pedido já Autorizado, não é permitido Alterar. Se necessário realizar "
                                              "outro pedido"});
    ASSERT_DB(p.PV3.append()); // a kit line only minds the printed lock
    p.PV3.cancel();
}

TEST_F(TCad_PVTest, DeleteAsksThenRemovesTheRequestWithItsLinesAndRefusesADispensedOne)
{
    TCad_PV &p = abre();
    // Made before aberto, so it is the last request left once aberto is deleted.
    const qint64 servido = criaPedido({.notaSaida = 77});
    const qint64 aberto = criaPedido({});
    ASSERT_TRUE(p.MostraPedido(aberto));
    a.prompter.answers = {Prompter::mrCancel};
    ASSERT_DB(p.Excluir());
    EXPECT_EQ(a.prompter.texts(), QStringList{"Deseja apagar o Registro?"});
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PV1 WHERE NUMERO = :N", {{"N", aberto}}), 1);
    // The first call used up the queued answer; with none waiting, the prompter's reply lets the
    // delete go on.
    ASSERT_DB(p.Excluir());
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PV1 WHERE NUMERO = :N", {{"N", aberto}}), 0);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PV2 WHERE NUMERO = :N", {{"N", aberto}}), 0);
    EXPECT_EQ(p.PedidoMostrado(), servido) << "moves to the last request";

    a.prompter.shown.clear();
    EXPECT_THROW(p.Excluir(), SilentAbort);
    EXPECT_EQ(a.prompter.texts(), (QStringList{"Deseja apagar o Registro?", dispensado}));
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PV1 WHERE NUMERO = :N", {{"N", servido}}), 1);
}

TEST_F(TCad_PVTest, CancelWhileInsertingShowsTheNewestRequestWhoeverMadeIt)
{
    TCad_PV &p = abre();
    p.Incluir();
    // Saved by someone else after the insert began, so Cancelar has to look for the newest request
    // at that moment and not return to the one shown before.
    const qint64 deOutro = criaPedido({.criador = 3, .ultimo = 3});
    ASSERT_DB(p.Cancelar());
    EXPECT_EQ(p.PedidoMostrado(), deOutro);
    EXPECT_EQ(p.PV1.state(), Dataset::State::Browse);
}

TEST_F(TCad_PVTest, ItemByParameterAddsTheNamedProductOrNothing)
{
    const qint64 produto = le(a.dbs.zelva(), "SELECT MIN(NUMERO) FROM PRODUTOS").toLongLong();
    parametroEmpresa(QStringLiteral("ProdutoSoro"), QString::number(produto));
    parametroEmpresa(QStringLiteral("ProdutoVazio"), QString());
    TCad_PV &p = abre();
    const qint64 n = criaPedido({});
    ASSERT_TRUE(p.MostraPedido(n));
    // An empty parameter adds nothing and reports no error. The count of 2 below is the request's
    // own line plus the one from ProdutoSoro.
    ASSERT_DB(p.IncluiItemPorParametro(QStringLiteral("ProdutoVazio"), 3));
    ASSERT_DB(p.IncluiItemPorParametro(QStringLiteral("ProdutoSoro"), 3));
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PV2 WHERE NUMERO = :N", {{"N", n}}), 2);
    // The added line carries the quantity asked for and is stamped with the logged user and an IP.
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PV2 WHERE NUMERO = :N AND QUANTIDADE = 3 AND USER1 = 1 AND IP = '10.1.1.9'",
                    {{"N", n}}),
              1);
}

// The other installation: a second pair of database files reached through the external
// connections with the login of config.ini.
class TCad_PVExternoTest : public AmbientePedido {
protected:
    // The login is put into sgbd_extra before the base SetUp runs, so that the environment is
    // built with it. The two parameters come afterwards, because they are written into what the
    // base has prepared; they name the other installation's files.
    void SetUp() override
    {
        a.sgbd_extra = QStringLiteral("usuarioext=%1\nsenhaext=%2").arg(a.dbs.zelva().user(), a.dbs.zelva().password());
        AmbientePedido::SetUp();
        outra.path("zelva");
        outra.path("fatura");
        parametroEmpresa(QStringLiteral("bdpedido"), outra.path("zelva"));
        parametroEmpresa(QStringLiteral("MatMedExterno"), outra.path("fatura"));
    }
    void TearDown() override
    {
        // The external connections are closed here while outra still exists: it is a member and is
        // destroyed after TearDown, together with the databases they point to.
        AmbientePedido::TearDown();
        a.dados->ZelvaExterno().disconnect();
        a.dados->FaturaExterno().disconnect();
    }

    TestDatabases outra{TestDatabases::Content::Demo};
};

TEST_F(TCad_PVExternoTest, RequestsAreWrittenIntoTheOtherInstallationAndNothingLocally)
{
    const int locais = conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PV1");
    const int externos = conta(outra.zelva(), "SELECT COUNT(*) FROM PV1");
    TCad_PV &p = abre(1);
    // The addresses are compared: abre(1) must work on the external transaction object itself, or
    // the save would be committed on the local side.
    EXPECT_EQ(&p.transPedido(), &a.dados->TransZelvaExterno());
    p.Incluir();
    p.PV1.fieldByName("CCUSTO").setValue(8);
    p.PV1.fieldByName("OBSERVACAO").setValue("para a matriz");
    ASSERT_DB(p.Gravar());
    const qint64 n = p.PedidoMostrado();
    ASSERT_DB(p.PV2.append());
    // The product number is read from the local database and then used in a line that is stored in
    // the other one, so both must know it.
    p.PV2.fieldByName("CODIGO").setValue(le(a.dbs.zelva(), "SELECT MIN(NUMERO) FROM PRODUTOS"));
    ASSERT_DB(p.PV2.post());

    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PV1"), locais);
    EXPECT_EQ(conta(outra.zelva(), "SELECT COUNT(*) FROM PV1"), externos + 1);
    EXPECT_EQ(le(outra.zelva(), QStringLiteral("SELECT OBSERVACAO FROM PV1 WHERE NUMERO = %1").arg(n))
                  .toString(),
              "para a matriz");
    // The count is read through outra's own connection, not the one the screen writes with, so a
    // line left uncommitted would not be seen.
    EXPECT_EQ(conta(outra.zelva(), QStringLiteral("SELECT COUNT(*) FROM PV2 WHERE NUMERO = %1").arg(n)), 1)
        << "the line is committed on the other installation";

    // The list shows the requests the screen works on, so a double click opens the one listed.
    p.Filtro.de = QDate::currentDate();
    p.AbreLista();
    ASSERT_TRUE(p.Lista.locate("NUMERO", n));
    EXPECT_EQ(p.Lista.fieldByName("CCUSTO").asInteger(), 8);
}

TEST_F(TCad_PVExternoTest, WithoutTheLoginInConfigIniTheExternalScreenIsRefused)
{
    // A blank user on the external connection makes abre itself throw. Once bdpedido is empty,
    // abre(1) opens on the local transaction although the external user is still blank, so the
    // login matters when another installation is named.
    a.dados->ZelvaExterno().setUser(QString());
    EXPECT_THROW(abre(1), DataError);
    parametroEmpresa(QStringLiteral("bdpedido"), QString());
    EXPECT_EQ(&abre(1).transPedido(), &a.sgbd->TransZelva()) << "no other installation named: this stock";
}
