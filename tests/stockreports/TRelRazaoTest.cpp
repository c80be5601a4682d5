/*
 * Exercises the product ledger report over a small book of entries, exits and returns built afresh
 * for each test. Abre opens one product and AbreFiltro a set chosen by a where clause; prepare
 * then gives the document, and linhas exposes the rows behind it with their running balance. The
 * tests compare rows, page texts and item colours, and trace the balance by hand. Others switch
 * the report into its medication control mode and check that a later plain call is unaffected,
 * that decimal places follow the setting, and that bad input is refused with a message.
 */
#include "LivroMovimentos.h"

#include "stockreports/TRelRazao.h"


#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const QDate Inicio(2026, 3, 1), Fim(2026, 3, 31);

// AMOXICILINA in stock 1: an exit before the period (the opening row carries -3), then an
// entry with invoice 123, a signed exit to the patient, an unsigned exit, a return from the
// patient, an entry of kind "P" and a transfer entry; movements of stock 2 stay out. BUSCOPAN,
// of the same class, has an entry and an exit; DIPIRONA is of another class.
class RelRazaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const int a = l.amoxicilina;
        l.saida(a, {2026, 2, 20}, "3");
        l.entrada(a, {2026, 3, 2}, "10", "2", "1", 1, "123");
        l.saida(a, {2026, 3, 3}, "5", 1, l.cps, l.carla);
        l.saida(a, {2026, 3, 4}, "2");
        l.devolucao(a, {2026, 3, 6}, "1", 1, l.cps);
        l.entrada(a, {2026, 3, 7}, "4", "2", "P");
        l.entrada(a, {2026, 3, 8}, "7", "2", "1", 2);
        l.entrada(l.buscopan, {2026, 3, 9}, "2", "1");
        l.saida(l.buscopan, {2026, 3, 10}, "1");
        l.entrada(l.dipirona, {2026, 3, 9}, "50", "1");
        // The setting is read through this function rather than copied, so a test can change casas
        // between two reports on the same object.
        razao.casaDecimal = [this] { return casas; };
    }

    // Returns the raw value rather than text, so a test can tell an empty cell (an invalid
    // QVariant) from a zero.
    QVariant coluna(int linha, const char *nome) const
    {
        return razao.linhas().at(linha, razao.linhas().indexOf(QString::fromLatin1(nome)));
    }
    QString texto(int linha, const char *nome) const { return coluna(linha, nome).toString(); }
    // The balance is a Decimal inside the QVariant, and its text uses no padding: 7 gives "7".
    QString saldo(int linha) const { return coluna(linha, "SALDOACUM").value<Decimal>().toString(); }

    // Declared before the report, which takes its transactions from here; members are destroyed in
    // reverse order, so the report goes first.
    LivroMovimentos l;
    TRelRazao razao{l.ambiente.sgbd->TransZelva(), l.ambiente.sgbd->TransFatura(), l.ambiente.dados.get()};
    QString casas = QStringLiteral("2");
};

TEST_F(RelRazaoTest, OneProductRowsNamesBalancesAndFooter)
{
    // Abre returns false when it refuses its input, and the rows are only worth reading after it
    // has succeeded.
    ASSERT_TRUE(razao.Abre(QString::number(l.amoxicilina), Inicio, Fim, 1));
    ReportDocument doc;
    ASSERT_DB(doc = razao.prepare());
    // The opening row plus the five movements of March in stock 1; the entry of 7 in stock 2 is
    // left out.
    ASSERT_EQ(razao.linhas().rowCount(), 6);
    // The balance runs -3, then +10 = 7, -5 = 2, -2 = 0, +1 = 1, +4 = 5. The three flags say which
    // quantity column is filled: one for a movement, none for the opening row.
    const struct {
        const char *tipo, *tipomov, *saldo, *nomeTipo, *nota, *paciente, *usuario, *retirou;
        bool entrada, saida, devolucao;
    } esperado[] = {
        {"A", "", "-3", "", "", "", "", "", false, false, false},
        {"E", "1", "7", "Compr", "123", "", "ANA", "", true, false, false},
        {"S", "1", "2", "", "", "JOSE DA SILVA", "BRUNO", "CARLA", false, true, false},
        {"S", "1", "0", "", "", "", "BRUNO", "", false, true, false},
        {"D", "1", "1", "", "", "JOSE DA SILVA", "CARLA", "", false, false, true},
        {"E", "P", "5", "Tr.Pj", "", "", "ANA", "", true, false, false},
    };
    for (int i = 0; i < 6; ++i) {
        const auto &e = esperado[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(texto(i, "TIPO"), QString::fromLatin1(e.tipo));
        // Trimmed so that blanks padding the column don't matter.
        EXPECT_EQ(texto(i, "TIPOMOV").trimmed(), QString::fromLatin1(e.tipomov));
        EXPECT_EQ(saldo(i), QString::fromLatin1(e.saldo));
        EXPECT_EQ(texto(i, "NOMETIPO"), QString::fromLatin1(e.nomeTipo));
        EXPECT_EQ(texto(i, "NUMERONOTA"), QString::fromLatin1(e.nota));
        EXPECT_EQ(texto(i, "PACIENTE"), QString::fromUtf8(e.paciente));
        EXPECT_EQ(texto(i, "NOMEUSUARIO"), QString::fromLatin1(e.usuario));
        EXPECT_EQ(texto(i, "RETIROU"), QString::fromLatin1(e.retirou));
        EXPECT_EQ(coluna(i, "ENTRADA").isValid(), e.entrada);
        EXPECT_EQ(coluna(i, "SAIDA").isValid(), e.saida);
        EXPECT_EQ(coluna(i, "DEVOLUCAO").isValid(), e.devolucao);
    }

    EXPECT_EQ(texto(2, "A_NOME").trimmed(), QStringLiteral("UTI ADULTO"));
    ASSERT_EQ(doc.pageCount(), 1);
    const ReportPage &p = doc.pages.front();
    const QStringList titulo = p.texts(BandType::Title);
    for (const char *t : {"Razão de Produtos Estoque 1", "01/03/2026", "31/03/2026"})
        EXPECT_TRUE(titulo.contains(QString::fromUtf8(t))) << t;
    EXPECT_TRUE(p.texts(BandType::PageFooter).join(u' ').contains(QStringLiteral("RelRazao")));
    const QStringList cabecalho = p.texts(BandType::GroupHeader);
    EXPECT_TRUE(cabecalho.contains(QStringLiteral("%1 - AMOXICILINA 500 MG").arg(l.amoxicilina)));
    EXPECT_TRUE(cabecalho.contains(QStringLiteral("Saida por")));
    // Entries 10 + 4 = 14, exits 5 + 2 = 7, returns 1, closing balance 5. The opening -3 is in
    // none of the totals but does count in the balance: -3 + 14 - 7 + 1 = 5.
    EXPECT_EQ(p.texts(BandType::GroupFooter), (QStringList{"Totais:", "14", "7", "1", "5"}));

    // The opening balance is negative: red; the closing balance is not.
    std::vector<const ReportItem *> saldos;
    // Items are gathered in document order, so index 0 is the opening row and index 5 the last
    // movement.
    for (const ReportItem &i : p.items)
        if (i.element == u"QRExpr2")
            saldos.push_back(&i);
    ASSERT_EQ(saldos.size(), 6u);
    EXPECT_EQ(saldos[0]->text, QStringLiteral("-3"));
    EXPECT_EQ(saldos[0]->color, QColor(Qt::red));
    EXPECT_EQ(saldos[5]->color, QColor(Qt::black));
}

TEST_F(RelRazaoTest, AClassFilterPrintsAPagePerProductWithItsOwnBalance)
{
    // The class range selects AMOXICILINA and BUSCOPAN, which makes two pages; DIPIRONA, with its
    // entry of 50, must not appear.
    razao.AbreFiltro(QStringLiteral("where (tipo between 1 and 1) "), Inicio, Fim, 1,
                     QStringLiteral("Controle de Medicações/Materiais 1"));
    ReportDocument doc;
    ASSERT_DB(doc = razao.prepare());
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_TRUE(doc.pages[1].texts(BandType::GroupHeader).contains(QStringLiteral("%1 - BUSCOPAN COMPOSTO").arg(l.buscopan)));
    EXPECT_FALSE(doc.pages[1].texts(BandType::GroupHeader).join(u' ').contains(QStringLiteral("AMOXICILINA")));
    const MemoryRowSource &r = razao.linhas();
    ASSERT_EQ(r.rowCount(), 9) << "six rows of the first product, three of the second, none of the other class";
    EXPECT_EQ(saldo(5), QStringLiteral("5"));
    EXPECT_EQ(texto(6, "TIPO"), QStringLiteral("A"));
    EXPECT_EQ(saldo(6), QStringLiteral("0")) << "the balance restarts with the second product";
    // BUSCOPAN starts at 0, since it has no movement before the period: +2 = 2, then -1 = 1.
    // Carrying on from the first product's 5 would give 7 and 6.
    EXPECT_EQ(saldo(7), QStringLiteral("2"));
    EXPECT_EQ(saldo(8), QStringLiteral("1"));
    // Entries 2, exits 1, returns 0, balance 1: the totals restart with the product as well.
    EXPECT_EQ(doc.pages[1].texts(BandType::GroupFooter), (QStringList{"Totais:", "2", "1", "0", "1"}));
}

TEST_F(RelRazaoTest, MedicationControlModeThenAPlainCallShowsTheFullLayout)
{
    ReportDocument controle;
    // The mode holds only while the callback runs, so the report has to be both opened and
    // prepared inside it. The document is copied out to be examined afterwards.
    razao.ControleMedicacoes(true, [&] {
        // The 0 in front of the number doesn't change its value: 12 would become 012, which
        // compares equal to 12.
        razao.AbreFiltro(QStringLiteral("where (tipo between 1 and 1)  and ( produtos.numero = 0%1)").arg(l.amoxicilina),
                         Inicio, Fim, 1, QStringLiteral("Controle de Medicações/Materiais 1"));
        controle = razao.prepare();
    });
    // These are the signed exit of 3 March and the return of 6 March. The opening row is gone too,
    // in line with the missing balance column.
    ASSERT_EQ(razao.linhas().rowCount(), 2) << "only the movements with a patient account";
    const QStringList cab = controle.pages.front().texts(BandType::GroupHeader);
    EXPECT_TRUE(cab.contains(QStringLiteral("Nº Nota")));
    EXPECT_FALSE(cab.contains(QStringLiteral("Entrada")));
    EXPECT_FALSE(cab.contains(QStringLiteral("Saldo")));
    for (const ReportItem &i : controle.pages.front().items)
        EXPECT_NE(i.element, QStringLiteral("QRExpr2")) << "no running balance";

    // Entries show their invoice number in the user column.
    ReportDocument comNota;
    // With false the entries remain in the report, which is what lets invoice 123 be looked for.
    razao.ControleMedicacoes(false, [&] {
        razao.AbreFiltro(QStringLiteral("where numero = 0%1").arg(l.amoxicilina), Inicio, Fim, 1, QStringLiteral("C"));
        comNota = razao.prepare();
    });
    const ReportItem *nota = comNota.pages.front().findText(QStringLiteral("123"));
    ASSERT_NE(nota, nullptr);
    EXPECT_EQ(nota->element, QStringLiteral("w_Unitario5"));
    EXPECT_TRUE(nota->alignment & Qt::AlignRight);

    // An output that fails inside the mode leaves the full layout too.
    EXPECT_THROW(razao.ControleMedicacoes(true, [] { throw std::runtime_error("falha"); }), std::runtime_error);

    ASSERT_TRUE(razao.Abre(QString::number(l.amoxicilina), Inicio, Fim, 1));
    // The two filtered calls put their own where clause into the product query; a plain call must
    // find this line back at its default, or it would still be filtered.
    EXPECT_EQ(razao.Produtos.selectSql().at(3), TRelRazao::Linha3Padrao);
    const ReportDocument plain = razao.prepare();
    EXPECT_EQ(razao.linhas().rowCount(), 6);
    const QStringList cabPlain = plain.pages.front().texts(BandType::GroupHeader);
    for (const char *t : {"Usuário", "Entrada", "Saldo"})
        EXPECT_TRUE(cabPlain.contains(QString::fromUtf8(t))) << t;
    EXPECT_TRUE(plain.pages.front().findText(QStringLiteral("BRUNO"))) << "the user column shows the user again";
    // Five texts are the caption and four totals, as in the report that never entered the mode.
    EXPECT_EQ(plain.pages.front().texts(BandType::GroupFooter).size(), 5);
}

TEST_F(RelRazaoTest, QuantitiesFollowTheStocksDecimalPlaces)
{
    const int p = l.produto("SORO FISIOLOGICO", 3);
    l.entrada(p, {2026, 3, 2}, "1.5", "1");
    l.entrada(p, {2026, 3, 3}, "1.25", "1");
    l.entrada(p, {2026, 3, 4}, "2", "1");
    // The same three quantities under four settings. With "2" or "3" trailing zeros are dropped,
    // so 1.5 prints as 1,5. The empty setting keeps one place at most, so 1.25 prints as 1,2. With
    // "9" three places are always shown, so 2 prints as 2,000.
    const struct {
        const char *casas;
        QStringList entradas;
    } casos[] = {
        {"2", {"1,5", "1,25", "2"}},
        {"3", {"1,5", "1,25", "2"}},
        {"", {"1,5", "1,2", "2"}},
        {"9", {"1,500", "1,250", "2,000"}},
    };
    for (const auto &c : casos) {
        casas = QString::fromLatin1(c.casas);
        ASSERT_TRUE(razao.Abre(QString::number(p), Inicio, Fim, 1));
        const ReportDocument doc = razao.prepare();
        QStringList entradas;
        // Blank cells are skipped because the opening row has no entry quantity.
        for (const ReportItem &i : doc.pages.front().items)
            if (i.element == u"w_Entrada" && !i.text.isEmpty())
                entradas << i.text;
        EXPECT_EQ(entradas, c.entradas) << c.casas;
    }
}

TEST_F(RelRazaoTest, BadInputIsRefusedBeforeAnythingIsRead)
{
    // The first two cases fail on the product code, one for a letter and one for being empty. The
    // last has a numeric code, so it gets as far as the dates, which are given in reverse.
    const struct {
        const char *produto;
        QDate d1, d2;
        const char *mensagem;
    } casos[] = {
        {"12a", Inicio, Fim, "Código de produto inválido"},
        {"", Inicio, Fim, "Código de produto inválido"},
        {"1", Fim, Inicio, "A data inicial (31/03/2026) é posterior à data final (01/03/2026)."},
    };
    for (const auto &c : casos) {
        // Cleared for each case, so that the count of one below refers to this refusal alone.
        l.ambiente.prompter.shown.clear();
        EXPECT_FALSE(razao.Abre(QString::fromLatin1(c.produto), c.d1, c.d2, 1));
        ASSERT_EQ(l.ambiente.prompter.shown.size(), 1u);
        EXPECT_TRUE(l.ambiente.prompter.shown.front().text.startsWith(QString::fromUtf8(c.mensagem)))
            << l.ambiente.prompter.shown.front().text.toStdString();
        // The product query was not opened: the refusal comes before the database is read.
        EXPECT_FALSE(razao.Produtos.active());
    }
}

TEST_F(RelRazaoTest, PdfOutput)
{
    ASSERT_TRUE(razao.Abre(QString::number(l.amoxicilina), Inicio, Fim, 1));
    EXPECT_TRUE(geraPdf(razao, l.ambiente.dbs.folder() + QStringLiteral("/razao.pdf")));
}

} // namespace
