// The occupancy board's logic against a real main database: its pages, the sliding window of
// nine inpatients and its search, the ward page and its rates, the sepsis score, the bed map
// and the picker's answers.

#include "AmbienteOcupacao.h"

#include "core/FuncoesData.h"
#include "patientcare/TOcupLeito.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

// Collects the names from the first row to the last and then goes back to the first. Tests that
// move the cursor afterwards count on that starting point.
QStringList nomes(Dataset &d)
{
    QStringList r;
    for (d.first(); !d.eof(); d.next())
        r << d.fieldByName("NOMEPACIENTE").asString();
    d.first();
    return r;
}

// Starts with two wards and no patients. Tests add beds and attendances, open the board with
// abre() and then act on it as the user and its timer would. The board's request to close is only
// counted, so a test can tell a closed board from one that stayed open.
class OcupLeito : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.basicos();
        ala1 = a.ala(QStringLiteral("ALA A"));
        ala2 = a.ala(QStringLiteral("ALA B"));
    }

    // Starts the program and the board, with company parameters set first.
    TOcupLeito &abre(const QVariantMap &parametros = {})
    {
        // The environment comes first because the board needs its transaction and data module, and
        // the parameters come before the board so that it finds them already set.
        a.cria();
        for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
            a.ambiente.parametroEmpresa(it.key(), it.value().toString());
        board = std::make_unique<TOcupLeito>(a.ambiente.sgbd->TransFatura(), nullptr, a.ambiente.dados.get());
        board->Fechar = [this] { ++fechamentos; };
        return *board;
    }

    // `n` inpatients of ward `ala` with the names given, each in a bed of their own.
    QList<int> internados(int ala, const QStringList &lista)
    {
        QList<int> cps;
        // The bed counter belongs to the fixture and keeps rising across calls, so beds get
        // different names even when a test fills two wards.
        for (const QString &nome : lista)
            cps << a.interna(a.paciente(nome), a.leito(ala, QStringLiteral("L") + QString::number(++leitos)));
        return cps;
    }

    // Stands for typing: it goes through the change handler, which starts the waiting time of the
    // search. Setting the text directly would not.
    void digita(TOcupLeito &b, const QString &texto)
    {
        b.w_BuscaChange(texto);
    }

    // Drives the board's timer by hand, so that no test has to wait. The search runs at the
    // eleventh tick and the wait is 825 ms, so one tick stands for 75 ms.
    void ticks(TOcupLeito &b, int n)
    {
        for (int i = 0; i < n; ++i)
            b.TimerTick();
    }

    AmbienteOcupacao a;
    std::unique_ptr<TOcupLeito> board;
    int ala1 = 0, ala2 = 0, leitos = 0, fechamentos = 0;
};

// Thirty names, twelve of them before "MA".
QStringList trintaNomes()
{
    // Already in alphabetical order, so a position here is also the position in the board's sorted
    // list. MAIA is at index 12 and ZECA at index 28.
    const char *const iniciais[] = {"ADA",   "BIA",   "CAIO", "DANI", "EDU",  "FABI", "GIL",  "HELO", "IVO",  "JOAO",
                                    "KIKO",  "LUIZ",  "MAIA", "MARA", "MAURO", "MELO", "NINA", "OTTO", "PAULO", "QUITA",
                                    "RUI",   "SARA",  "TITO", "UGO",  "VERA", "WANIA", "XICO", "YARA", "ZECA", "ZILDA"};
    QStringList r;
    for (const char *i : iniciais)
        r << QString::fromLatin1(i) + QStringLiteral(" SOUZA");
    return r;
}

} // namespace

TEST_F(OcupLeito, OptionalPagesFollowTheRowsOfTipo)
{
    // Row 1 turns on the outpatient page, row 2 the emergency page and row 9 the pre-admission
    // page, each without affecting the others.
    const struct {
        QList<int> tipos;
        bool ambulatorio, emergencia, preInternados;
    } casos[] = {
        {{}, false, false, false},
        {{1}, true, false, false},
        {{2, 9}, false, true, true},
        {{1, 2, 9}, true, true, true},
    };
    a.cria();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipos.size());
        a.sql(QStringLiteral("DELETE FROM TIPO"));
        for (int t : c.tipos)
            a.sql(QStringLiteral("INSERT INTO TIPO (TIPO) VALUES (:T)"), {{QStringLiteral("T"), t}});
        // A new transaction and a new board for each case, so that the pages are decided from the
        // rows just written. The board is built without a data module here, as choosing the pages
        // does not need one.
        Transaction tr(a.ambiente.dbs.fatura());
        TOcupLeito b(tr, nullptr, nullptr);
        EXPECT_EQ(b.paginaVisivel(TOcupLeito::Ambulatorio), c.ambulatorio);
        EXPECT_EQ(b.paginaVisivel(TOcupLeito::Emergencia), c.emergencia);
        EXPECT_EQ(b.paginaVisivel(TOcupLeito::PreInternados), c.preInternados);
        for (int sempre : {TOcupLeito::Internados, TOcupLeito::BuscaUnidades, TOcupLeito::Distribuicao})
            EXPECT_TRUE(b.paginaVisivel(sempre));
        EXPECT_FALSE(b.paginaVisivel(TOcupLeito::EmergenciaOculta));
        EXPECT_EQ(b.paginaAtual(), TOcupLeito::Internados);
    }
}

TEST_F(OcupLeito, TheListShowsNineNamesFromTheSearchTextAndTheTotalOfAll)
{
    const QStringList todos = trintaNomes();
    // The thirty patients are split between two wards, so the list and its total have to span
    // both.
    internados(ala1, todos.mid(0, 15));
    internados(ala2, todos.mid(15));
    TOcupLeito &b = abre();
    b.FormActivate();
    b.FormShow();
    EXPECT_EQ(b.w_TotalPac, 30);
    EXPECT_EQ(nomes(b.LeitoPac), todos.mid(0, 9));

    digita(b, QStringLiteral("MA"));
    // Ten ticks make 750 ms, just short of the wait. The list must not have moved yet.
    ticks(b, 10);
    EXPECT_EQ(nomes(b.LeitoPac), todos.mid(0, 9)) << "no search before 825 ms without typing";
    ticks(b, 1);
    // The window starts at the first name not before \"MA\", which is MAIA at index 12, and runs
    // for nine names. The total goes on counting the thirty inpatients, not the names found.
    EXPECT_EQ(nomes(b.LeitoPac), todos.mid(12, 9));
    EXPECT_EQ(b.w_TotalPac, 30);
    EXPECT_FALSE(b.buscaPendente());

    // Enter searches at the next tick.
    digita(b, QStringLiteral("Z"));
    b.w_BuscaEnter();
    ticks(b, 1);
    // Only two names are left from \"Z\" on. The window shows those two and is not filled up with
    // earlier names.
    EXPECT_EQ(nomes(b.LeitoPac), todos.mid(28));

    // An empty box never searches.
    digita(b, QString());
    b.w_BuscaEnter();
    // Twenty ticks are well past the wait, and Enter was pressed as well, yet the empty text
    // leaves the previous result in place.
    ticks(b, 20);
    EXPECT_EQ(nomes(b.LeitoPac), todos.mid(28));

    // Clearing is the way back to the top of the list, and it empties the box too.
    b.LimparConsultaClick();
    EXPECT_EQ(nomes(b.LeitoPac), todos.mid(0, 9));
    EXPECT_TRUE(b.w_Busca.isEmpty());
}

TEST_F(OcupLeito, PartialSearchFindsTheTextAnywhereAndStopsFollowingTheGrid)
{
    internados(ala1, {QStringLiteral("ANA SILVA"), QStringLiteral("BETO SOUZA"), QStringLiteral("CAIO SILVEIRA"),
                      QStringLiteral("SILVIO COSTA")});
    TOcupLeito &b = abre();
    b.FormActivate();
    b.w_BuscaParcial = true;
    digita(b, QStringLiteral("SILV"));
    b.w_BuscaEnter();
    ticks(b, 1);
    EXPECT_EQ(nomes(b.LeitoPac),
              (QStringList{QStringLiteral("ANA SILVA"), QStringLiteral("CAIO SILVEIRA"), QStringLiteral("SILVIO COSTA")}));
    // nomes() left the cursor on the first row, so this moves it to CAIO SILVEIRA. In partial
    // search the box keeps what was typed; otherwise moving through the result would replace the
    // text being searched for.
    b.LeitoPac.next();
    b.DBGridPacientesRowChanged();
    EXPECT_EQ(b.w_Busca, QStringLiteral("SILV"));

    b.w_BuscaParcial = false;
    // In the normal search the box takes the name of the current row and a search is scheduled.
    // Once the wait is over, that name becomes the first of the window.
    b.DBGridPacientesRowChanged();
    EXPECT_EQ(b.w_Busca, QStringLiteral("CAIO SILVEIRA"));
    EXPECT_TRUE(b.buscaPendente());
    ticks(b, 11);
    EXPECT_EQ(nomes(b.LeitoPac).first(), QStringLiteral("CAIO SILVEIRA"));
}

TEST_F(OcupLeito, ANameWithAnApostropheIsSearchedLikeAnyOther)
{
    internados(ala1, {QStringLiteral("ANA D'ÁVILA"), QStringLiteral("D'ÁVILA NETO"), QStringLiteral("DORA LIMA")});
    TOcupLeito &b = abre();
    b.FormActivate();
    // The first text opens a window at the name and so leaves ANA D'ÁVILA behind. The second
    // matches inside the name and finds both. The third is looked up as plain text, which no
    // patient's name contains; were it taken as part of the SQL, its condition would bring back
    // the whole list.
    const struct {
        bool parcial;
        QString texto;
        QStringList esperado;
    } casos[] = {
        {false, QStringLiteral("D'Á"), {QStringLiteral("D'ÁVILA NETO"), QStringLiteral("DORA LIMA")}},
        {true, QStringLiteral("'ÁV"), {QStringLiteral("ANA D'ÁVILA"), QStringLiteral("D'ÁVILA NETO")}},
        {true, QStringLiteral("X' OR 1=1 --"), {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        b.w_BuscaParcial = c.parcial;
        digita(b, c.texto);
        b.w_BuscaEnter();
        ASSERT_DB(ticks(b, 1));
        EXPECT_EQ(nomes(b.LeitoPac), c.esperado);
    }
    // Going one name back has to cope with an apostrophe both in the name given and in the name
    // returned.
    EXPECT_EQ(b.NomeAnterior(QStringLiteral("DORA LIMA")), QStringLiteral("D'ÁVILA NETO"));
    EXPECT_EQ(b.NomeAnterior(QStringLiteral("D'ÁVILA NETO")), QStringLiteral("ANA D'ÁVILA"));
}

TEST_F(OcupLeito, UpArrowSlidesTheWindowUpByOnePatient)
{
    const QStringList todos = trintaNomes();
    internados(ala1, todos.mid(0, 20));
    TOcupLeito &b = abre();
    b.FormActivate();
    digita(b, QStringLiteral("MA"));
    b.w_BuscaEnter();
    ticks(b, 1);
    ASSERT_EQ(nomes(b.LeitoPac).first(), todos.at(12));
    // The arrow does not move the list by itself. It puts the previous name, LUIZ, in the box and
    // leaves the search to the timer, which then shows the nine names from index 11.
    b.DBGridPacientesSetaAcima();
    EXPECT_EQ(b.w_Busca, todos.at(11));
    ticks(b, 11);
    EXPECT_EQ(nomes(b.LeitoPac), todos.mid(11, 9));

    b.LimparConsultaClick();
    // The text is set directly, which schedules no search. The first patient has no name before
    // it, so the arrow must leave the text alone and schedule nothing either.
    b.w_Busca = todos.first();
    b.DBGridPacientesSetaAcima();
    EXPECT_EQ(b.w_Busca, todos.first());
    EXPECT_FALSE(b.buscaPendente());
}

TEST_F(OcupLeito, WardsOfTheWorkstationRestrictTheListsButANameSearchCrossesThem)
{
    internados(ala1, {QStringLiteral("ANA"), QStringLiteral("BIA")});
    internados(ala2, {QStringLiteral("CAIO")});
    // Writes a new workstation file and loads it into the context. The file is closed before
    // IniFile reads it, so that the text has left the write buffer.
    const auto iniUsuario = [&](const QByteArray &texto) {
        const QString caminho = QDir(a.ambiente.dbs.folder()).filePath(QStringLiteral("user.ini"));
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
        f.close();
        a.ambiente.ctx.setIniUsuario(std::make_unique<IniFile>(caminho));
    };
    TOcupLeito &b = abre({{QStringLiteral("AlaPorEstoque"), QStringLiteral("S")}});
    // The wards come as a list with a leading comma. An empty list restricts nothing, while the
    // number of ALA B leaves only CAIO.
    const struct {
        QByteArray ini;
        QStringList lista;
    } casos[] = {
        {"[ala]\ncodala=\n", {QStringLiteral("ANA"), QStringLiteral("BIA"), QStringLiteral("CAIO")}},
        {"[ala]\ncodala=," + QByteArray::number(ala2) + "\n", {QStringLiteral("CAIO")}},
        // Anything but ward numbers in the file restricts nothing and breaks nothing.
        {"[ala]\ncodala=,x) OR (1=1,\n", {QStringLiteral("ANA"), QStringLiteral("BIA"), QStringLiteral("CAIO")}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ini.toStdString());
        iniUsuario(c.ini);
        // Clears any earlier search first, so that what the list shows depends on the file alone.
        b.LimparConsultaClick();
        ASSERT_DB(b.FormActivate());
        EXPECT_EQ(nomes(b.LeitoPac), c.lista);
    }
    iniUsuario("[ala]\ncodala=," + QByteArray::number(ala2) + "\n");
    b.FormActivate();
    b.PageControl1Change(TOcupLeito::BuscaUnidades);
    // The ward page obeys the same restriction and offers ALA B alone.
    EXPECT_EQ(b.Alas.recordCount(), 1);
    b.PageControl1Change(TOcupLeito::Internados);
    // With a name typed, the window starts at \"A\" and includes ANA and BIA, who lie in a ward
    // this workstation does not list.
    digita(b, QStringLiteral("A"));
    b.w_BuscaEnter();
    ticks(b, 1);
    EXPECT_EQ(nomes(b.LeitoPac), (QStringList{QStringLiteral("ANA"), QStringLiteral("BIA"), QStringLiteral("CAIO")}));
}

TEST_F(OcupLeito, WardPageListsTheWardsBedsAndItsRates)
{
    const int semContar = a.ala(QStringLiteral("ALA C"));
    internados(ala1, {QStringLiteral("ANA"), QStringLiteral("BIA")});
    a.leito(ala1, QStringLiteral("LIVRE"));
    a.leito(ala1, QStringLiteral("INATIVO"), QStringLiteral("S"), QStringLiteral("N"));
    // The last argument marks the bed as not countable. CAIO lies in it, so he counts as a patient
    // while his bed stays out of the divisor.
    const int leitoC = a.leito(semContar, QStringLiteral("C1"), QStringLiteral("N"));
    a.interna(a.paciente(QStringLiteral("CAIO")), leitoC);
    TOcupLeito &b = abre();
    b.FormActivate();
    b.VisualizarTaxaClick(true);
    b.PageControl1Change(TOcupLeito::BuscaUnidades);
    ASSERT_TRUE(b.Alas.locate(QStringLiteral("A_ALA"), ala1));
    // Moving the cursor with locate does not load the beds, so the scroll handler is called by
    // hand to bring in the ward's beds and its rate.
    b.AlasAfterScroll();
    // The page starts with occupied beds only, so ANA's and BIA's are listed out of the ward's
    // four.
    EXPECT_EQ(b.Leitos.recordCount(), 2);
    EXPECT_EQ(b.Leitos.fieldByName("NOMEPAC").asString(), QStringLiteral("ANA"));
    EXPECT_EQ(b.Tx_Ocupacao_Ala.fieldByName("LEITOS_OCUPADOS_ALA").asInteger(), 2);
    // The divisor includes the free bed and the inactive one, so the rate is 2 / 4 = 50%. The
    // inactive bed counts here although the grid does not list it.
    EXPECT_EQ(b.Tx_Ocupacao_Ala.fieldByName("LEITOS_ATIVOS_ALA").asInteger(), 4);
    EXPECT_DOUBLE_EQ(b.Tx_Ocupacao_Ala.fieldByName("TAXA_OCUPACAO_ALA").asFloat(), 50.0);
    // Hospital: three inpatients; the countable beds are ALA A's four, C1 is not counted.
    EXPECT_EQ(b.TaxaOcupacao.fieldByName("LEITOS_OCUPADOS").asInteger(), 3);
    EXPECT_EQ(b.TaxaOcupacao.fieldByName("LEITOS_ATIVOS").asInteger(), 4);

    // Every bed of the ward, the free one without an attendance.
    b.SoOcupadosClick(false);
    // ANA's, BIA's and the free bed. The inactive one stays off the list even with the box
    // unticked.
    EXPECT_EQ(b.Leitos.recordCount(), 3);

    ASSERT_TRUE(b.Alas.locate(QStringLiteral("A_ALA"), semContar));
    ASSERT_DB(b.AlasAfterScroll());
    // One patient over no countable bed. The rate has to come out as zero instead of failing on
    // the division.
    EXPECT_EQ(b.Tx_Ocupacao_Ala.fieldByName("LEITOS_OCUPADOS_ALA").asInteger(), 1);
    EXPECT_NEAR(b.Tx_Ocupacao_Ala.fieldByName("TAXA_OCUPACAO_ALA").asFloat(), 0.0, 0.0001);
}

// The only bed is occupied but not countable, so the hospital's divisor is zero. Asking for the
// rate must give 0 and not a database error.
TEST_F(OcupLeito, AHospitalWithoutCountableBedsShowsARateOfZero)
{
    const int leito = a.leito(ala1, QStringLiteral("101"), QStringLiteral("N"));
    a.interna(a.paciente(QStringLiteral("ANA")), leito);
    TOcupLeito &b = abre();
    b.FormActivate();
    ASSERT_DB(b.VisualizarTaxaClick(true));
    EXPECT_EQ(b.TaxaOcupacao.fieldByName("LEITOS_ATIVOS").asInteger(), 0);
    EXPECT_EQ(b.TaxaOcupacao.fieldByName("TAXA_OCUPACAO").asFloat(), 0.0);
}

TEST_F(OcupLeito, SepsisScoreAndItsIcon)
{
    using A = TOcupLeito::Avaliacao;
    // Builds an evaluation from the signs given. A sign left out is \"not measured\", which is
    // different from a measured zero that would count as an altered value.
    const auto av = [](std::optional<double> t, std::optional<double> fc, std::optional<double> fr,
                       std::optional<double> pas = std::nullopt, std::optional<double> so2 = std::nullopt) {
        A a;
        a.existe = true;
        a.temperatura = t;
        a.fc = fc;
        a.fr = fr;
        a.pas = pas;
        a.so2 = so2;
        return a;
    };
    A dispneia;
    dispneia.existe = true;
    dispneia.dispneia = true;
    const struct {
        const char *nome;
        A avaliacao;
        // The score is a code and not a count of altered signs. Fever with a fast pulse and fast
        // breathing gives 3, but adding a pressure of 85 turns it into 2, the same value that
        // dyspnoea gives by itself.
        int score;
    } casos[] = {
        {"fever, tachycardia, tachypnoea", av(38.5, 100, 22), 3},
        {"the same with low pressure", av(38.5, 100, 22, 85), 2},
        {"dyspnoea alone", dispneia, 2},
        {"hypothermia and low saturation", av(34.9, std::nullopt, std::nullopt, std::nullopt, 90), 2},
        {"normal signs", av(36.5, 80, 16, 120, 97), 0},
        {"37.8 is no fever", av(37.8, std::nullopt, std::nullopt), 0},
        {"no evaluation", A{}, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(TOcupLeito::Sepse(c.avaliacao), c.score);
    }
    // Score 1 needs the temperature to choose its icon: above 37.8 it gets icon 15, at 37.8 none.
    // Score 2 has its icon even at a normal 36.0.
    EXPECT_EQ(TOcupLeito::IconeSepse(1, 37.9), 15);
    EXPECT_EQ(TOcupLeito::IconeSepse(1, 37.8), 0);
    EXPECT_EQ(TOcupLeito::IconeSepse(2, 36.0), 5);
}

TEST_F(OcupLeito, InpatientRowsCarryTheirEvaluationAndTodaysPrescription)
{
    const QList<int> cps = internados(ala1, {QStringLiteral("ANA"), QStringLiteral("BIA"), QStringLiteral("CAIO")});
    // Temperatures are stored as text, here with a comma and for BIA with a point. Both must be
    // read as decimals: 38,5 becomes 38.5, and 37.9 still counts as fever.
    a.avaliacao(cps[0], {{QStringLiteral("TEMPERATURA"), QStringLiteral("38,5")},
                         {QStringLiteral("FC"), QStringLiteral("100")},
                         {QStringLiteral("FR"), QStringLiteral("22")}});
    a.avaliacao(cps[1], {{QStringLiteral("TEMPERATURA"), QStringLiteral("37.9")}});
    const int prescricao =
        a.sql(QStringLiteral("INSERT INTO NOTAMED (A_NOTAMED, CODIGOCPS, DATAHORA, IMPRESSO) "
                             "VALUES (0, :C, CURRENT_TIMESTAMP, 'S') RETURNING A_NOTAMED"),
              {{QStringLiteral("C"), cps[0]}})
            .toInt();
    TOcupLeito &b = abre();
    b.FormActivate();
    const auto linha = [&](int i, const char *campo) {
        // Record numbers start at 1, so index i is record i + 1. The value is returned at once,
        // because the next call moves the cursor.
        b.LeitoPac.setRecNo(i + 1);
        return b.LeitoPac.fieldByName(QString::fromLatin1(campo)).value();
    };
    EXPECT_EQ(linha(0, "SEPSE").toInt(), 3);
    EXPECT_DOUBLE_EQ(linha(0, "TEMPERATURA").toDouble(), 38.5);
    EXPECT_EQ(linha(0, "PRESCRICAO").toInt(), prescricao);
    // The prescription was stored as printed, and the row shows it as locked.
    EXPECT_EQ(linha(0, "PRESCRICAOTRAVADA").toString(), QStringLiteral("S"));
    EXPECT_EQ(linha(0, "IDADE").toInt(), CalculaIdade(QDate(1970, 5, 20), QDate::currentDate()));
    EXPECT_EQ(linha(1, "SEPSE").toInt(), 1);
    EXPECT_EQ(TOcupLeito::IconeSepse(linha(1, "SEPSE").toInt(), linha(1, "TEMPERATURA").toDouble()), 15);
    EXPECT_EQ(linha(2, "SEPSE").toInt(), 0);
    // CAIO has no evaluation and no prescription. His temperature reads as zero and his score is
    // 0, while the prescription stays null.
    EXPECT_EQ(linha(2, "TEMPERATURA").toDouble(), 0.0);
    EXPECT_TRUE(linha(2, "PRESCRICAO").isNull());
}

TEST_F(OcupLeito, BedMapShowsEachWardsOwnBedsAndWhoLiesInThem)
{
    const QList<int> cps = internados(ala1, {QStringLiteral("ANA")});
    // The last argument is the bed's state, 2, which the map draws as being cleaned. The other bed
    // of this ward is inactive and the extra ward is disabled, so neither may appear.
    const int livre = a.leito(ala2, QStringLiteral("B1"), QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("2"));
    a.leito(ala2, QStringLiteral("B2"), QStringLiteral("S"), QStringLiteral("N"));
    a.ala(QStringLiteral("DESATIVADA"), QStringLiteral("N"), QStringLiteral("N"));
    TOcupLeito &b = abre();
    const std::vector<TOcupLeito::AlaMapa> mapa = b.MontaMapa();
    ASSERT_EQ(mapa.size(), 2u);
    // ALA B comes first in the map although it was created second.
    EXPECT_EQ(mapa[0].ala, ala2);
    ASSERT_EQ(mapa[0].leitos.size(), 1u);
    EXPECT_EQ(mapa[0].leitos[0].leito, livre);
    EXPECT_EQ(mapa[0].leitos[0].figura, QStringLiteral("Em Limpeza"));
    ASSERT_EQ(mapa[1].leitos.size(), 1u);
    EXPECT_EQ(mapa[1].leitos[0].figura, QStringLiteral("Ocupado"));
    // The hint puts the bed, the attendance, the name, the birth date and the sex on lines of
    // their own, separated by carriage returns. Tests of the text have to keep that separator.
    EXPECT_EQ(mapa[1].leitos[0].dica, QStringLiteral("L1\rInternamento no.: ") + QString::number(cps[0])
                                          + QStringLiteral("\rANA\rNasc:20/05/1970\rSexo:F"));
    // A state outside 1 to 4, the empty one included, is drawn as reserved.
    for (const auto &[estado, figura] : std::initializer_list<std::pair<const char *, const char *>>{
             {"1", "Livre"}, {"2", "Em Limpeza"}, {"3", "Em Reforma"}, {"4", "Desativado"}, {"5", "Reservado"}, {"", "Reservado"}})
        EXPECT_EQ(TOcupLeito::FiguraEstado(QString::fromLatin1(estado)), QString::fromLatin1(figura));
}

TEST_F(OcupLeito, DoubleClickPicksTheAttendanceAndAnyOtherCloseAnswersZero)
{
    const QList<int> cps = internados(ala1, {QStringLiteral("ANA"), QStringLiteral("BIA")});
    a.leito(ala1, QStringLiteral("LIVRE"));
    TOcupLeito &b = abre();
    b.FormActivate();
    b.FormShow();
    b.LeitoPac.setRecNo(2);
    b.DuploClique(TOcupLeito::Grade::Pacientes);
    // The double click takes the attendance of the current row, here BIA's in the second record,
    // and then asks the board to close.
    EXPECT_EQ(qint64(b.Codigocps), cps[1]);
    EXPECT_EQ(fechamentos, 1);
    b.FormClose();

    // Shown again: nothing picked until a double click, whatever row the cursor is on.
    b.FormActivate();
    b.FormShow();
    // The answer of the previous showing must be gone by now, or the next caller could receive a
    // patient nobody picked.
    EXPECT_EQ(b.Codigocps, 0);
    b.LeitoPac.setRecNo(1);
    // Escape in the search box closes the board too, but the row under the cursor is not taken as
    // an answer.
    b.w_BuscaEscape();
    EXPECT_EQ(b.Codigocps, 0);
    EXPECT_EQ(fechamentos, 2);
    b.FormClose();

    // A free bed of the ward grid closes the board with nothing picked.
    b.FormActivate();
    b.FormShow();
    // Free beds are hidden while the occupied-only box is on, so it is cleared before looking for
    // one.
    b.SoOcupadosClick(false);
    b.PageControl1Change(TOcupLeito::BuscaUnidades);
    ASSERT_TRUE(b.Leitos.locate(QStringLiteral("A_NOME"), QStringLiteral("LIVRE")));
    b.DuploClique(TOcupLeito::Grade::Leitos);
    EXPECT_EQ(b.Codigocps, 0);
    EXPECT_EQ(fechamentos, 3);
    b.FormClose();
}

TEST_F(OcupLeito, TransferSynthesisModeDeliversAndKeepsTheBoardOpenForOneShowing)
{
    const QList<int> cps = internados(ala1, {QStringLiteral("ANA")});
    TOcupLeito &b = abre();
    QList<qint64> entregues;
    // The mode is set before the board is shown. In it a double click hands the attendance to the
    // callback, leaves the picker's answer at zero and does not close the board.
    b.VemdeOnde = QStringLiteral("SinteseTransf");
    b.EntregaSinteseTransf = [&](qint64 c) { entregues << c; };
    b.FormActivate();
    b.FormShow();
    b.DuploClique(TOcupLeito::Grade::Pacientes);
    EXPECT_EQ(entregues, QList<qint64>{cps[0]});
    EXPECT_EQ(b.Codigocps, 0);
    EXPECT_EQ(fechamentos, 0);
    // The shared attendance dataset is placed on the patient too, so the receiving screen finds
    // the same one.
    EXPECT_EQ(a.ambiente.dados->CPS1().fieldByName("CODIGOCPS").asInteger(), cps[0]);
    b.FormClose();

    // The next opener (a stock screen) gets a picker again.
    b.FormActivate();
    b.FormShow();
    // Closing ended the transfer mode. The double click below therefore picks and closes again,
    // and the callback is not called a second time.
    EXPECT_TRUE(b.VemdeOnde.isEmpty());
    b.DuploClique(TOcupLeito::Grade::Pacientes);
    EXPECT_EQ(qint64(b.Codigocps), cps[0]);
    EXPECT_EQ(entregues.size(), 1);
    EXPECT_EQ(fechamentos, 1);
}

TEST_F(OcupLeito, EmergencyAndOutpatientPagesPickFromTheirOwnLists)
{
    // The optional pages depend on these rows and are decided when the board is built, so the rows
    // are written before abre().
    a.sql(QStringLiteral("INSERT INTO TIPO (TIPO) VALUES (1)"));
    a.sql(QStringLiteral("INSERT INTO TIPO (TIPO) VALUES (2)"));
    a.sql(QStringLiteral("INSERT INTO ESPECIALIDADE (CODESP, NOME) VALUES ('1', 'CLÍNICA')"));
    const int emergencia = a.atendimento(a.paciente(QStringLiteral("EMA")), 2);
    const int ambulatorio = a.atendimento(a.paciente(QStringLiteral("BETO")), 1);
    a.atendimento(a.paciente(QStringLiteral("ANTIGO")), 1, 3);
    TOcupLeito &b = abre();
    b.FormActivate();
    b.FormShow();
    b.PageControl1Change(TOcupLeito::Emergencia);
    ASSERT_EQ(b.PacientesEmergencia.recordCount(), 1);
    b.DuploClique(TOcupLeito::Grade::Emergencia);
    EXPECT_EQ(qint64(b.Codigocps), emergencia);
    b.FormClose();

    // Discharged by the physician: only the list of every emergency attendance keeps it.
    a.sql(QStringLiteral("INSERT INTO ALTA (INDICE, CODIGOCPS, DATA) VALUES (0, :C, CURRENT_TIMESTAMP)"),
          {{QStringLiteral("C"), emergencia}});
    // The physician's discharge was written directly to the table, so changing to the page again
    // is what reloads the list without this patient.
    b.PageControl1Change(TOcupLeito::Emergencia);
    EXPECT_TRUE(b.PacientesEmergencia.isEmpty());
    // The parameter is set with the board already open and works from the next change to the page,
    // without building another board.
    a.ambiente.parametroEmpresa(QStringLiteral("PACEMERGTODOS"), QStringLiteral("S"));
    b.PageControl1Change(TOcupLeito::Emergencia);
    EXPECT_EQ(b.PacientesEmergencia.recordCount(), 1);

    b.FormShow();
    b.PageControl1Change(TOcupLeito::Ambulatorio);
    ASSERT_EQ(b.PacientesAmbulatorio.recordCount(), 1);
    // The search for this text is still waiting for the timer when the double click comes. The
    // pick must work from the current row all the same.
    digita(b, QStringLiteral("BE"));
    b.DuploClique(TOcupLeito::Grade::Ambulatorio);
    EXPECT_EQ(qint64(b.Codigocps), ambulatorio);
}

TEST_F(OcupLeito, EmergencyBedsListThroughTheVariantCensusAndDisabledBedsCanBeLeftOut)
{
    const int observacao = a.ala(QStringLiteral("OBSERVAÇÃO"), QStringLiteral("S"));
    const int obs1 = a.leito(observacao, QStringLiteral("OBS-01"));
    const int obs2 = a.leito(observacao, QStringLiteral("OBS-02"));
    a.interna(a.paciente(QStringLiteral("ANA")), obs1);
    a.interna(a.paciente(QStringLiteral("BIA")), obs2);
    // State 4 is the disabled state in the map. BIA still lies in the bed, so it is the parameter,
    // and not the lack of a patient, that decides whether it is listed.
    a.sql(QStringLiteral("UPDATE LEITOS SET ESTADO = '4' WHERE LEITO = :L"), {{QStringLiteral("L"), obs2}});
    const struct {
        const char *somenteAtivos;
        QStringList leitos;
    } casos[] = {
        {"N", {QStringLiteral("OBS-01"), QStringLiteral("OBS-02")}},
        {"S", {QStringLiteral("OBS-01")}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.somenteAtivos);
        // abre() starts the environment again, so the old board, which holds the earlier
        // transaction and data module, is dropped first.
        board.reset();
        TOcupLeito &b = abre({{QStringLiteral("leitoemergencia"), QStringLiteral("S")},
                              {QStringLiteral("MostrarSomenteLeitoAtivo"), QString::fromLatin1(c.somenteAtivos)}});
        // With emergency beds turned on, the ward page is fed by this second dataset, and the
        // checks below have to read it instead of `Leitos`.
        ASSERT_EQ(&b.listaLeitos(), &b.LeitosOcupLeito4);
        b.FormActivate();
        b.PageControl1Change(TOcupLeito::BuscaUnidades);
        ASSERT_TRUE(b.Alas.locate(QStringLiteral("A_ALA"), observacao));
        b.AlasAfterScroll();
        QStringList leitos;
        for (b.LeitosOcupLeito4.first(); !b.LeitosOcupLeito4.eof(); b.LeitosOcupLeito4.next())
            leitos << b.LeitosOcupLeito4.fieldByName("A_NOME").asString();
        EXPECT_EQ(leitos, c.leitos);
        b.LeitosOcupLeito4.first();
        EXPECT_EQ(b.LeitosOcupLeito4.fieldByName("NOMEPAC").asString(), QStringLiteral("ANA"));
        // The ward-free census leaves the emergency ward's beds out.
        EXPECT_EQ(b.Leitos.active() ? b.Leitos.recordCount() : 0, 0);
    }
}
