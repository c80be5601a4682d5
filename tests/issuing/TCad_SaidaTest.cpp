// The exit's datasets: what a new header and line get, the key the database gives, two
// workstations storing exits at once, and the type captions.

#include "AmbienteSaida.h"

#include "core/IniFile.h"
#include "core/TSGBD.h"

#include <QDir>

using ::testing::Test;

namespace {

// Reads the field from the dataset's current record, so it shows what the workstation has on
// screen; conta() and le() ask the database with SQL instead.
QVariant valor(Dataset &ds, const char *campo)
{
    return ds.fieldByName(QLatin1String(campo)).value();
}

} // namespace

class TCad_SaidaTest : public AmbienteSaida {};

TEST_F(TCad_SaidaTest, NovaSaidaRecebeOsValoresIniciaisEOUsuarioIni)
{
    const QString ini = QDir(a.dbs.folder()).filePath(QStringLiteral("user.ini"));
    {
        IniFile f(ini);
        f.writeString(QStringLiteral("main"), QStringLiteral("ccusto"), QStringLiteral("14"));
        f.writeString(QStringLiteral("main"), QStringLiteral("unidadenegocio"), QStringLiteral("3"));
    }
    // The ini is filled, its writer closed by the block above, and the context given ownership of
    // a second reader before abre() and append(), so both values are in place when the new header
    // looks for them.
    a.ctx.setIniUsuario(std::make_unique<IniFile>(ini));
    TCad_Saida &s = abre();
    QString digitada;
    // The lambda keeps a reference to the local digitada, so it must not be called once this test
    // body has ended.
    s.DigitaUnidadeNegocio = [&digitada](const QString &u) { digitada = u; };
    const QDateTime servidor(QDate(2026, 3, 9), QTime(14, 25, 31));
    // A fixed server clock lets DATA, HORA and DATA1 be compared exactly instead of within a
    // margin.
    s.RelogioServidor = [servidor] { return servidor; };
    // A leftover date is planted here so that the isEmpty() check at the end proves that append()
    // clears it.
    s.DataGravada = QStringLiteral("01/01/2026");

    // GEN_ID with a step of 0 reads the generator without advancing it, so the number a new exit
    // should show is one more: a generator at 40 gives 41. It is read before append() so that
    // nothing the append does can shift the expectation.
    const qint64 esperado = le(a.dbs.zelva(), QStringLiteral("SELECT GEN_ID(GEN_SAIDA1, 0) FROM RDB$DATABASE"))
                                .toLongLong() + 1;
    s.Saida1.open();
    s.Saida1.append();

    EXPECT_EQ(valor(s.Saida1, "CODSAIDA").toLongLong(), esperado);
    // DATA is checked for its day only and HORA for its time only; DATA1 has to carry the complete
    // server timestamp.
    EXPECT_EQ(valor(s.Saida1, "DATA").toDateTime().date(), servidor.date());
    EXPECT_EQ(valor(s.Saida1, "HORA").toDateTime().time(), servidor.time());
    EXPECT_EQ(valor(s.Saida1, "DATA1").toDateTime(), servidor);
    EXPECT_EQ(valor(s.Saida1, "TIPOSAIDA").toString(), "1");
    EXPECT_EQ(valor(s.Saida1, "STOK").toString(), "1");
    EXPECT_EQ(valor(s.Saida1, "CODIGO").toInt(), 1);
    EXPECT_EQ(valor(s.Saida1, "A_CODIGO1").toInt(), 1);
    EXPECT_EQ(valor(s.Saida1, "TRATAMENTO").toInt(), 0);
    EXPECT_EQ(valor(s.Saida1, "CODIGOINT").toInt(), 0);
    EXPECT_EQ(valor(s.Saida1, "IP").toString(), "10.1.1.7");
    EXPECT_EQ(valor(s.Saida1, "VERSAO").toString(), "Estoque-9.1");
    EXPECT_EQ(valor(s.Saida1, "CCUSTO").toInt(), 14);
    // The business unit does not come back through a field here: the ini text "3" reaches the test
    // through the callback.
    EXPECT_EQ(digitada, "3");
    EXPECT_TRUE(s.DataGravada.isEmpty());
    s.Saida1.cancel();
}

TEST_F(TCad_SaidaTest, ServidorAMeiaNoiteDaAHoraDaEstacao)
{
    TCad_Saida &s = abre();
    // Exactly 00:00:00 stands for a server clock that brings no time of day; the header then takes
    // the hour from the workstation.
    s.RelogioServidor = [] { return QDateTime(QDate(2026, 3, 9), QTime(0, 0, 0)); };
    s.Saida1.open();
    // One second is taken off and both sides are cut to whole seconds, so lost milliseconds do not
    // matter: at 14:25:31.400 the lower bound is 14:25:30, and an HORA of 14:25:31 passes.
    const QTime antes = QTime::currentTime().addSecs(-1);
    s.Saida1.append();
    const QTime hora = valor(s.Saida1, "HORA").toDateTime().time();
    EXPECT_NE(hora, QTime(0, 0, 0));
    EXPECT_GE(hora.msecsSinceStartOfDay() / 1000, antes.msecsSinceStartOfDay() / 1000);
    // Only the hour is replaced; the day is still the server's.
    EXPECT_EQ(valor(s.Saida1, "DATA").toDateTime().date(), QDate(2026, 3, 9));
    s.Saida1.cancel();
}

// The expected number is only shown: when another workstation stores an exit first, the
// header is read back by the key the database gave, not by the number shown.
TEST_F(TCad_SaidaTest, GravarReabreAChaveQueOBancoDeu)
{
    TCad_Saida &s = abre();
    s.Saida1.open();
    s.Saida1.append();
    const qint64 mostrado = valor(s.Saida1, "CODSAIDA").toLongLong();
    // The cost centre of 15 marks this header, so the checks after post() can tell it from the
    // other workstation's exit.
    s.Saida1.fieldByName("CCUSTO").setValue(15);

    // The other exit is stored while this header is still unsaved, and it has to take precisely
    // the number on show, or the collision under test never happens. With 41 shown, the other exit
    // becomes 41 and this one must come back as 42.
    const qint64 outra = criaSaida({});
    ASSERT_EQ(outra, mostrado);

    s.Saida1.post();
    EXPECT_EQ(s.Saida1.state(), Dataset::State::Browse);
    EXPECT_EQ(valor(s.Saida1, "CODSAIDA").toLongLong(), mostrado + 1);
    EXPECT_EQ(valor(s.Saida1, "CCUSTO").toInt(), 15);
    EXPECT_FALSE(valor(s.Saida1, "HORA").isNull());
    // committed: another workstation sees it
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA = :C AND CCUSTO = 15"), mostrado + 1), 1);
}

TEST_F(TCad_SaidaTest, ItemNovoTemChaveProvisoriaEOsDadosDoCabecalho)
{
    TCad_Saida &s = abre();
    const qint64 prod = produto();
    const double antes = saldo(prod);
    s.Saida1.open();
    s.Saida1.append();
    s.Saida1.fieldByName("CCUSTO").setValue(9);
    // The header is stored before any line is added, since the line copies its final CODSAIDA, its
    // cost centre and its date.
    s.Saida1.post();
    const qint64 cod = valor(s.Saida1, "CODSAIDA").toLongLong();

    s.Saida2.append();
    // A new line carries this placeholder until post(), when the key from the database replaces
    // it. The value does not fit in 32 bits, so the key has to be read as a 64-bit number.
    EXPECT_EQ(valor(s.Saida2, "SEQUENCIA").toLongLong(), Q_INT64_C(9999999999));
    EXPECT_EQ(valor(s.Saida2, "CODSAIDA").toLongLong(), cod);
    EXPECT_EQ(valor(s.Saida2, "MOVSTOK").toString(), "1");
    EXPECT_EQ(valor(s.Saida2, "CCUSTO").toInt(), 9);
    EXPECT_EQ(valor(s.Saida2, "DATA").toDateTime(), valor(s.Saida1, "DATA").toDateTime());
    EXPECT_EQ(s.Saida2.fieldByName("QUANTIDADE").asFloat(), 1.0);
    EXPECT_EQ(valor(s.Saida2, "FATOR").toInt(), 1);
    EXPECT_EQ(valor(s.Saida2, "USER1").toInt(), 1);
    EXPECT_FALSE(valor(s.Saida2, "DATAUSER1").isNull());
    s.Saida2.fieldByName("CODIGOMM").setValue(prod);
    s.Saida2.fieldByName("QUANTIDADE").setValue(3);
    s.Saida2.post();
    EXPECT_NE(valor(s.Saida2, "SEQUENCIA").toLongLong(), Q_INT64_C(9999999999));
    EXPECT_DOUBLE_EQ(saldo(prod), antes - 3);

    // an edit stamps the change and keeps the header's cost centre
    s.Saida2.edit();
    s.Saida2.fieldByName("QUANTIDADE").setValue(4);
    // Changing a stored line from 3 to 4 must move the stock by the difference alone: the balance
    // ends at antes - 4, not at antes - 7.
    s.Saida2.post();
    // All the conditions sit in one WHERE, so a count of 1 means that a single stored row has the
    // change stamp, the untouched cost centre and the new quantity together.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = :C AND USER2 = 1 AND "
                                   "DATAUSER2 IS NOT NULL AND IP1 = '10.1.1.7' AND CCUSTO = 9 AND QUANTIDADE = 4"),
                    cod),
              1);
    EXPECT_DOUBLE_EQ(saldo(prod), antes - 4);

    // and a kit line is stamped on creation
    s.Saida3.append();
    // Only KIT is filled in by hand; the quantity of 1, the user, the date and the version found
    // below come from the dataset.
    s.Saida3.fieldByName("KIT").setValue(1);
    s.Saida3.post();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA3 WHERE CODSAIDA = :C AND QUANTIDADE = 1 AND USER1 = 1 "
                                   "AND DATA1 IS NOT NULL AND VERSAO = 'Estoque-9.1'"),
                    cod),
              1);
}

TEST_F(TCad_SaidaTest, EdicaoDoCabecalhoCarimbaAAlteracaoELembraAData)
{
    NovaSaida ontem;
    ontem.diasAtras = 1;
    const qint64 cod = criaSaida(ontem);
    TCad_Saida &s = abre();
    s.AbreSaida(cod);
    s.Saida1.edit();
    // Entering edit remembers the date the exit was stored with, as dd/MM/yyyy text. The exit is
    // dated yesterday so that this cannot be confused with today's date.
    EXPECT_EQ(s.DataGravada, QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
    // The change stamps are already in the record before post(); the count at the end confirms
    // that DATA2 is also stored.
    EXPECT_FALSE(valor(s.Saida1, "DATA2").isNull());
    EXPECT_EQ(valor(s.Saida1, "IP1").toString(), "10.1.1.7");
    EXPECT_EQ(valor(s.Saida1, "VERSAO1").toString(), "Estoque-9.1");
    s.Saida1.post();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA = :C AND DATA2 IS NOT NULL"), cod), 1);
}

// Two workstations with connections of their own show the same expected number and store
// two distinct exits.
TEST_F(TCad_SaidaTest, DuasEstacoesGravamSaidasDistintas)
{
    // A second TSGBD over the same folder gives the other workstation its own connection, while
    // the context is shared. Declaration order matters: s2 is destroyed first, then dados2, then
    // sgbd2, so none outlives what it was built on.
    TSGBD sgbd2(a.dbs.folder());
    TDados dados2(sgbd2, a.ctx);
    TCad_Saida &s1 = abre();
    TCad_Saida s2(dados2);

    s1.Saida1.open();
    s2.Saida1.open();
    s1.Saida1.append();
    // Both headers are appended before either is posted; that is why the two show the same number.
    s2.Saida1.append();
    EXPECT_EQ(valor(s1.Saida1, "CODSAIDA"), valor(s2.Saida1, "CODSAIDA"));
    s1.Saida1.fieldByName("CCUSTO").setValue(11);
    s2.Saida1.fieldByName("CCUSTO").setValue(12);
    s1.Saida1.post();
    s2.Saida1.post();

    const qint64 c1 = valor(s1.Saida1, "CODSAIDA").toLongLong();
    const qint64 c2 = valor(s2.Saida1, "CODSAIDA").toLongLong();
    // Only the difference between the keys is required, not which number each exit gets. The cost
    // centres 11 and 12 then prove that each workstation reads back its own row.
    EXPECT_NE(c1, c2);
    EXPECT_EQ(valor(s1.Saida1, "CCUSTO").toInt(), 11);
    EXPECT_EQ(valor(s2.Saida1, "CCUSTO").toInt(), 12);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA = :C AND CCUSTO = 11"), c1), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA = :C AND CCUSTO = 12"), c2), 1);
}

TEST(TiposSaida, ListaELegendas)
{
    const auto &tipos = TCad_Saida::TiposSaida();
    // The size is asserted first because front(), back() and at() below need the entries to exist.
    ASSERT_EQ(tipos.size(), 22u);
    EXPECT_EQ(tipos.front().entrada, "1-Saida");
    EXPECT_EQ(tipos.back().entrada, "K-KIT");
    for (const auto &t : tipos)
        EXPECT_EQ(t.entrada.left(1), t.codigo);

    // K is in the list but has no caption, so it answers with an empty text just like the unknown
    // Z and the empty code.
    const std::pair<QString, QString> casos[] = {
        {"1", "1-Saida"},
        {"0", "0-Por Perda de Validade"},
        {"4", "4-Transferência"},
        {"D", "D-Dev. para Fornecedor"},
        {"U", "U-Não conformidade de Mat/Med"},
        {"K", ""},
        {"Z", ""},
        {"", ""},
    };
    for (const auto &[codigo, legenda] : casos)
        EXPECT_EQ(TCad_Saida::LegendaTipoSaida(codigo), legenda) << codigo.toStdString();
    // The list entries and the captions are separate texts and may differ: entry 13 ends in a
    // space that the caption for D lacks, and entry 9 writes "perda" where the caption for 0 has
    // "Perda".
    EXPECT_EQ(tipos.at(13).entrada, "D-Dev. para Fornecedor ");
    EXPECT_EQ(tipos.at(9).entrada, "0-Por perda de Validade");

    for (const char *c : {"2", "3", "7", "C", "D", "P"})
        EXPECT_TRUE(TCad_Saida::TipoComParceiro(QLatin1String(c))) << c;
    for (const char *c : {"1", "4", "9", "A", "K"})
        EXPECT_FALSE(TCad_Saida::TipoComParceiro(QLatin1String(c))) << c;
}
