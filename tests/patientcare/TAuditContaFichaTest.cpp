/*
 * Checks the expense sheet that TAuditConta builds and the ways it leaves the screen. A shared
 * fixture seeds exits, returns and billed items, loads one attendance and fixes a two-day period;
 * its tests build the sheet in RichEdit1 and compare it with golden text files. A derived fixture
 * adds a temporary folder, a printer port taken from the user's ini file and a replaceable printer
 * type, so that w_ImprimeClick can be followed to a raw file, a report hook or an error. Two
 * further tests call the FichaGastos line functions directly, without the fixture.
 */
#include "AmbienteAuditoria.h"

#include "impressora/Cp1252.h"
#include "patientcare/FichaGastos.h"
#include "patientcare/TAuditConta.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// A file that cannot be opened comes back as one line holding its path, so the comparison fails
// and shows where it was looked for. The final newline would leave an empty last element after the
// split, which is dropped: "a\nb\n" gives two lines and an empty file gives an empty list.
QStringList golden(const char *nome)
{
    QFile f(QDir(QStringLiteral(ZELVARO_ETIQUETAS_LEITO_GOLDEN)).filePath(QString::fromLatin1(nome)));
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("sem arquivo ") + f.fileName()};
    QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

void confere(const QStringList &linhas, const char *nome)
{
    const QStringList esperado = golden(nome);
    EXPECT_EQ(linhas, esperado) << "actual:\n" << linhas.join(u'\n').toStdString();
}

// The pages the screen asked to bring to the front.
struct Abas {
    // The lambda holds this object's address, so the connection must end with the object: the
    // screen outlives the recorder in these tests and could otherwise signal into a dead one.
    explicit Abas(TAuditConta &t)
        : ligacao(QObject::connect(&t, &TAuditConta::mostraAba, &t, [this](TAuditConta::Aba a) { pedidas.push_back(a); }))
    {
    }
    ~Abas() { QObject::disconnect(ligacao); }
    std::vector<TAuditConta::Aba> pedidas;
    QMetaObject::Connection ligacao;
};

class FichaGastosTest : public ::testing::Test {
protected:
    FichaGastosTest() : tela(a.ambiente.sgbd->TransZelva(), a.ambiente.sgbd->TransFatura(), a.ambiente.dados.get())
    {
        a.fatura(QStringLiteral("UPDATE CPS1 SET MEDRESP = :M, A_HORA = '1899-12-30 14:35', A_DATAFAT = '2026-03-01' "
                                "WHERE CODIGOCPS = :C"),
                 {{QStringLiteral("M"), a.medico}, {QStringLiteral("C"), a.cps1}});
        using A = AmbienteAuditoria;
        // Two lots of the same product, a 7-digit product, a product met only among the
        // returns, and another attendance's exit.
        a.saida(a.cps1, a.uti, {{2026, 3, 1}, {9, 0}},
                {{A::Dipirona, 4, "DIP2026A", {2027, 1, 31}}, {A::Seringa, 10, "SER1", {2028, 6, 30}},
                 {A::Morfina, 2, "MORF-LOTE-LONG1", {2026, 12, 31}}});
        a.saida(a.cps1, a.posto, {{2026, 3, 2}, {10, 0}}, {{A::Dipirona, 2, "DIP2026B", {2027, 2, 28}}, {A::Dieta, 1, "D1", {}}});
        // With this return, Dipirona stands at 4 + 2 - 1 = 5 units for the first attendance,
        // spread over two lots.
        a.devolucao(a.cps1, a.uti, {{2026, 3, 2}, {11, 0}}, {{A::Dipirona, 1, "DIP2026A", {2027, 1, 31}}, {A::Soro, 3, "SF9", {2026, 9, 30}}});
        a.saida(a.cps2, a.uti, {{2026, 3, 1}, {15, 0}}, {{A::Luva, 20, "LV1", {}}, {A::Dipirona, 1, "DIP2026A", {2027, 1, 31}}});
        // What the bill charged in the period, for every attendance.
        a.fatura(QStringLiteral("INSERT INTO CPS3 (INDICE, CODIGOCPS, CODIGOMM, DATA, QUANTIDADE, TOTAL) "
                                "VALUES (1, :C, :P, '2026-03-01', 2, 7.50)"),
                 {{QStringLiteral("C"), a.cps2}, {QStringLiteral("P"), A::Dipirona}});
        a.fatura(QStringLiteral("INSERT INTO INTER32 (INTER3NO, CODIGOINT, CODIGOMM, A_DATA, QUANTIDADE, VALOR) "
                                "VALUES (0, :C, :P, '2026-03-02', 4, 3.10)"),
                 {{QStringLiteral("C"), a.cps1}, {QStringLiteral("P"), A::Dipirona}});
        a.fatura(QStringLiteral("INSERT INTO INTER32 (INTER3NO, CODIGOINT, CODIGOMM, A_DATA, QUANTIDADE, VALOR) "
                                "VALUES (0, :C, :P, '2026-03-02', 2, 2500.00)"),
                 {{QStringLiteral("C"), a.cps1}, {QStringLiteral("P"), A::Morfina}});
        // Dated 2 April, outside the period of 1 to 2 March set below; a sheet that counted this
        // charge would be ignoring the period.
        a.fatura(QStringLiteral("INSERT INTO INTER32 (INTER3NO, CODIGOINT, CODIGOMM, A_DATA, QUANTIDADE, VALOR) "
                                "VALUES (0, :C, :P, '2026-04-02', 9, 1.00)"),
                 {{QStringLiteral("C"), a.cps1}, {QStringLiteral("P"), A::Seringa}});
        tela.Edit1 = QString::number(a.cps1);
        // Loading the attendance sets w_Inicio, so the period has to be assigned after this call.
        // The check is an EXPECT because googletest's fatal assertions cannot be used in a
        // constructor.
        EXPECT_TRUE(tela.Edit1Exit());
        tela.w_Inicio = QDate(2026, 3, 1);
        tela.w_Fim = QDate(2026, 3, 2);
        tela.NomeUsuario = [] { return QStringLiteral("MARIA FARMACÊUTICA"); };
    }

    // Must stay declared before tela, which is constructed from the transactions and data held
    // here and has to be destroyed first.
    AmbienteAuditoria a;
    TAuditConta tela;
};

TEST_F(FichaGastosTest, OneAttendanceSheet)
{
    tela.MontaFichaGastos();
    QStringList l = tela.RichEdit1;
    // The attendance number depends on the database's generator.
    ASSERT_TRUE(l.size() > 2);
    // Works on a copy of the sheet; the size check above keeps index 2 valid.
    l[2].replace(QRegularExpression(QStringLiteral(":\\d+ ")), QStringLiteral(":<cps> "));
    confere(l, "ficha-gastos-conta.txt");
}

TEST_F(FichaGastosTest, AllAccountsSheetComparesCostWithTheBill)
{
    tela.w_TodasContas = true;
    tela.MontaFichaGastos();
    confere(tela.RichEdit1, "ficha-gastos-todas.txt");
}

// The result is (billed - cost) / cost in percent, right-aligned in four characters. Cost 10
// billed at 15 gives 50, and billed at 0 gives -100. A zero cost has no percentage and yields four
// blanks. Cost 3 billed at 1000 gives 33233.33, shown without decimals as five digits: the width
// is a minimum and nothing is cut.
TEST(FichaGastosLinhas, ProfitPercentage)
{
    struct Caso {
        Decimal custo, faturado;
        const char *esperado;
    };
    const Caso casos[] = {
        {Decimal(0), Decimal(15), "    "},
        {Decimal(10), Decimal(15), "  50"},
        {Decimal(10), Decimal(0), "-100"},
        {Decimal(3), Decimal(1000), "33233"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(FichaGastos::PercentualLucro(c.custo, c.faturado), QString::fromLatin1(c.esperado));
}

TEST(FichaGastosLinhas, NumbersWiderThanTheirColumnsPushTheLineRight)
{
    FichaGastos::Produto p;
    p.numero = QStringLiteral("1234567");
    p.nome = QStringLiteral("SERINGA");
    p.classe = 5;
    p.saida = Decimal(123456);
    EXPECT_TRUE(FichaGastos::LinhaUmaConta(p).startsWith(QStringLiteral("1234567 - SERINGA")));
    // From offset 47 the six digits come first, then a 0 right-aligned over six characters and a
    // blank, 13 in all. The product number differs between the two layouts: the one-account line
    // keeps all seven digits, the all-accounts line shows the first six.
    EXPECT_EQ(FichaGastos::LinhaUmaConta(p).mid(47, 13), QStringLiteral("123456     0 "));
    EXPECT_TRUE(FichaGastos::LinhaTodasContas(p).startsWith(QStringLiteral("123456 - SERINGA")));
}

class SaidaFichaTest : public FichaGastosTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        // Reads tipo at the time of the call, so a test can change the printer type between prints
        // without installing the hook again.
        tela.TipoImpressora = [this] { return tipo; };
    }

    // Call it before printing. The file is closed before IniFile is given its path, so the port is
    // already on disk. A failed ASSERT here leaves just this helper, and the test goes on.
    void portaEm(const QString &caminho)
    {
        const QString ini = pasta.filePath(QStringLiteral("user.ini"));
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[impressao]\nportprint=%1\n").arg(caminho).toUtf8());
        f.close();
        a.ambiente.ctx.setIniUsuario(std::make_unique<IniFile>(ini));
    }

    QTemporaryDir pasta;
    QString tipo = QStringLiteral("dos");
};

TEST_F(SaidaFichaTest, RawPrinterGetsTheSheetByteForByte)
{
    const QString arquivo = pasta.filePath(QStringLiteral("lpt1.prn"));
    portaEm(arquivo);
    tela.CheckBox1 = true;
    Abas abas(tela);
    tela.w_ImprimeClick();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The issue line carries the moment of printing: take it from what was written.
    const QRegularExpression emissao(QStringLiteral("Emissao:(\\d\\d/\\d\\d/\\d{4}) - (\\d\\d:\\d\\d)"));
    const auto m = emissao.match(QString::fromLatin1(bytes));
    ASSERT_TRUE(m.hasMatch());
    const QDateTime quando(QDate::fromString(m.captured(1), QStringLiteral("dd/MM/yyyy")),
                           QTime::fromString(m.captured(2), QStringLiteral("HH:mm")));
    // The expected stream is a fixed opening, the sheet encoded line by line in Cp1252, the issue
    // line and a fixed ending. The issue line puts 35 blanks before the user's name, which is cut
    // to 15 characters: MARIA FARMACÊUTICA becomes MARIA FARMACÊUT.
    QByteArray esperado = QByteArray("\x1b\x12\r\n", 4) + Cp1252::linhas(tela.RichEdit1)
        + Cp1252::linha(QStringLiteral("Emissao:") + m.captured(1) + QStringLiteral(" - ") + m.captured(2) + QString(35, u' ')
                        + QStringLiteral("MARIA FARMACÊUT"))
        + QByteArray("\x1b\x12\r\n\r\n", 6);
    EXPECT_EQ(bytes, esperado);
    EXPECT_EQ(bytes, tela.BytesImpressoraTexto(quando));
    // In Cp1252 the é is the single byte E9; UTF-8 would have written two.
    EXPECT_TRUE(bytes.contains("Periodo...........:01/03/2026 at\xe9 02/03/2026\r\n"));
    ASSERT_EQ(abas.pedidas.size(), 1);
    EXPECT_EQ(abas.pedidas.at(0), TAuditConta::Aba::Drenar);
}

TEST_F(SaidaFichaTest, APortThatCannotBeOpenedIsToldAndTheRunStops)
{
    // The folder nao-existe is not created, so opening the port fails. The sheet is already in
    // RichEdit1 by then and stays there, while the request to change page is not reached.
    const QString arquivo = pasta.filePath(QStringLiteral("nao-existe/lpt1.prn"));
    portaEm(arquivo);
    tela.CheckBox1 = true;
    Abas abas(tela);
    a.ambiente.prompter.shown.clear();
    EXPECT_THROW(tela.w_ImprimeClick(), SilentAbort);
    ASSERT_EQ(a.ambiente.prompter.shown.size(), 1u);
    EXPECT_EQ(a.ambiente.prompter.shown.at(0).kind, Prompter::Kind::Error);
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_FALSE(tela.RichEdit1.isEmpty());
    EXPECT_EQ(abas.pedidas.size(), 0);
}

// With the box clear, "dos" produces neither a raw file nor a report, while "DOS" goes to the
// report: the type is compared with its case. The report hook receives the state of the box as its
// second argument, and the page change is requested once even when nothing is printed.
TEST_F(SaidaFichaTest, OutputFollowsThePrinterTypeAndTheDirectBox)
{
    const QString arquivo = pasta.filePath(QStringLiteral("lpt1.prn"));
    portaEm(arquivo);
    QStringList recebidas;
    // Empty means the hook was not called, which a plain bool could not tell from a call with
    // false.
    std::optional<bool> direto;
    tela.ImprimeRelatorio = [&](const QStringList &l, bool d) {
        recebidas = l;
        direto = d;
    };
    struct Caso {
        const char *tipo;
        bool caixa;
        bool relatorio;
    };
    Abas abas(tela);
    for (const Caso c : {Caso{"dos", false, false}, Caso{"DOS", false, true}, Caso{"", true, true}, Caso{"windows", false, true}}) {
        SCOPED_TRACE(c.tipo);
        tipo = QString::fromLatin1(c.tipo);
        tela.CheckBox1 = c.caixa;
        recebidas.clear();
        direto.reset();
        abas.pedidas.clear();
        tela.w_ImprimeClick();
        EXPECT_FALSE(QFile::exists(arquivo));
        EXPECT_EQ(direto.has_value(), c.relatorio);
        if (c.relatorio) {
            EXPECT_EQ(recebidas, tela.RichEdit1);
            EXPECT_EQ(*direto, c.caixa);
        }
        EXPECT_EQ(abas.pedidas.size(), 1);
    }
}

} // namespace
