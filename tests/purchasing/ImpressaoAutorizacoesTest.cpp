// Printing the supply authorisations of a quotation: the signature rule and the delivery and
// payment checks that stop the run, the payment terms asked for and stored as typed, and the
// signature pictures and dates on each printout.

#include "purchasing/AmbientePC.h"

#include "base/SilentAbort.h"
#include "core/IniFile.h"
#include "imagens/ImageStore.h"
#include "purchasing/ImpressaoAutorizacoes.h"
#include "purchasing/TRelPC.h"
#include "support/ScriptedPrompter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

QByteArray jpeg()
{
    QImage i(40, 20, QImage::Format_RGB32);
    i.fill(Qt::darkGreen);
    QByteArray b;
    // The buffer writes through a pointer to b, so the save below fills the array that is
    // returned. b is declared first and so outlives the buffer.
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, "JPG");
    return b;
}

// Fixture that stores orders straight in the database, runs the printing on one quotation and
// keeps what would have been printed. The captured documents pile up over successive runs, so a
// test that runs more than once clears docs before it counts or indexes them.
class ImpressaoAutorizacoesTest : public AmbientePC {
protected:
    // An order of quotation `cotacao` worth `total`, with delivery date and payment terms.
    qint64 ordem(qint64 cotacao, const QString &total, const QVariant &a1 = {}, const QVariant &a2 = {},
                 const QVariant &a3 = {}, const QVariant &pag = QStringLiteral("30 DIAS"))
    {
        PedidoGravado g;
        g.cotacao = cotacao;
        g.total = total;
        const qint64 n = criaPedido(g);
        // The signers, the terms and the delivery date are written after the order exists, because
        // the update needs its number. A default QVariant binds NULL, which leaves that signature
        // empty. The delivery date is set to today for each order, so a test that wants none has
        // to clear it afterwards.
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PC1 SET ASSINATURA1 = :A1, ASSINATURA2 = :A2, ASSINATURA3 = :A3, PAG = :PAG, "
                               "DATAENTR = CURRENT_DATE WHERE NUMERO = :N"),
                {{QStringLiteral("A1"), a1},
                 {QStringLiteral("A2"), a2},
                 {QStringLiteral("A3"), a3},
                 {QStringLiteral("PAG"), pag},
                 {QStringLiteral("N"), n}});
        return n;
    }
    int imprime(qint64 cotacao, bool direto = false)
    {
        // A new object is built for each run, so a change to segundaAssinatura takes effect at the
        // next call, and nothing kept in the object carries over from one run to another.
        ImpressaoAutorizacoes af(*a.dados);
        af.DataSegundaAssinatura = segundaAssinatura;
        // Today is pinned, so the tests can expect the literal text 15/03/2026 whatever day they
        // run.
        af.Hoje = QDate(2026, 3, 15);
        // Takes the place of the real output: each finished document is moved into docs and its
        // direct flag into diretos at the same index. The tests rely on documents arriving in the
        // order in which the orders were created, so docs[1] belongs to the second order.
        af.saida = [this](ReportDocument d, bool dir) {
            docs.push_back(std::move(d));
            diretos.push_back(dir);
        };
        return af.Imprime(cotacao, direto);
    }
    static QStringList textos(const ReportDocument &doc, const QString &elemento)
    {
        // One entry is added per matching item, even when its text is empty. An empty list
        // therefore means that no page has the element, which is what temItem relies on for
        // pictures.
        QStringList out;
        for (const ReportPage &p : doc.pages)
            for (const ReportItem &i : p.items)
                if (i.element == elemento)
                    out << i.text;
        return out;
    }
    static bool temItem(const ReportDocument &doc, const QString &elemento)
    {
        return !textos(doc, elemento).isEmpty()
               || std::any_of(doc.pages.begin(), doc.pages.end(), [&](const ReportPage &p) {
                      return std::any_of(p.items.begin(), p.items.end(),
                                         [&](const ReportItem &i) { return i.element == elemento; });
                  });
    }

    // Tests increment this before use, so the first quotation is 900001. A run covers all orders
    // of its quotation, and a fresh number keeps the orders of earlier cases out of the count.
    qint64 cotacao = 900000;
    bool segundaAssinatura = false;
    std::vector<ReportDocument> docs;
    std::vector<bool> diretos;
};

TEST_F(ImpressaoAutorizacoesTest, SignaturesNeededFollowTheNetValueAndARefusalStopsTheRunAfterThePrintedOnes)
{
    // Turns the signature rule on. Tests that leave this parameter alone print orders with one
    // signature or none.
    a.parametroEmpresa(QStringLiteral("EXIGIRASSINATURA"), QStringLiteral("S"));
    const QString tres = QStringLiteral("impossível imprimir nota maior que R$ 5.000,00.\rnecessário 3 assinaturas");
    const QString duas = QStringLiteral("impossível imprimir nota\rnecessário no mínimo 2 assinaturas");
    // An empty recusa marks a case that must print. Two signatures suffice at 4999 but not at
    // 4999.01, so the step lies between those values although the message quotes 5.000,00. The
    // third signature on its own is enough on both sides of the step, while the first on its own
    // is refused even at 4999.
    const struct {
        const char *total;
        QVariant a1, a2, a3;
        QString recusa;
    } casos[] = {
        {"4999", 1, 2, {}, {}},
        {"4999.01", 1, 2, {}, tres},
        {"4999.01", 1, 2, 3, {}},
        {"4999.01", {}, {}, 3, {}},
        {"4999", {}, {}, 3, {}},
        {"4999", 1, {}, {}, duas},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(std::string(k.total) + " " + k.recusa.toStdString());
        // A prompter per case, so the messages compared below come from this case alone.
        ScriptedPrompter p;
        const qint64 c = ++cotacao;
        ordem(c, QString::fromLatin1(k.total), k.a1, k.a2, k.a3);
        docs.clear();
        if (k.recusa.isEmpty()) {
            EXPECT_EQ(imprime(c), 1);
            EXPECT_TRUE(p.shown.empty()) << p.texts().join(u'|').toStdString();
        } else {
            // A refusal shows its message once and then throws, before any document of this order
            // reaches the output.
            EXPECT_THROW(imprime(c), SilentAbort);
            EXPECT_EQ(p.texts(), QStringList{k.recusa});
            EXPECT_TRUE(docs.empty());
        }
    }

    // The orders before a refused one are printed; those after it are not.
    ScriptedPrompter p;
    const qint64 c = ++cotacao;
    ordem(c, QStringLiteral("100"), 1, 2);
    // At 6000 two signatures are too few, so the run stops here. The first order has already been
    // output and the third, valid by itself, is never reached: one document, not two.
    ordem(c, QStringLiteral("6000"), 1, 2);
    ordem(c, QStringLiteral("100"), 1, 2);
    docs.clear();
    diretos.clear();
    EXPECT_THROW(imprime(c, true), SilentAbort);
    EXPECT_EQ(docs.size(), 1u);
    // The direct argument given to the run must arrive unchanged with the document.
    EXPECT_EQ(diretos, std::vector<bool>{true});
}

// An authorisation just generated from the quotation has a total of 0 until the purchase-order
// screen totals it: the signatures are checked, and the printout made, at the value of its
// lines; the order's stored total is left for that screen to work out.
TEST_F(ImpressaoAutorizacoesTest, AGeneratedOrderIsCheckedAndPrintedAtTheValueOfItsLines)
{
    a.parametroEmpresa(QStringLiteral("EXIGIRASSINATURA"), QStringLiteral("S"));
    // Reads the stored column, to show that checking and printing leave it at 0.
    const auto total = [this](qint64 n) {
        return le(a.dbs.zelva(), QStringLiteral("SELECT CAST(TOTAL AS DOUBLE PRECISION) FROM PC1 WHERE NUMERO = :N"), {{QStringLiteral("N"), n}})
            .toDouble();
    };
    {
        ScriptedPrompter p;
        const qint64 c = ++cotacao;
        const qint64 n = ordem(c, QStringLiteral("0"), 1, 2);
        // The lines are worth 3 x 2000 = 6000. Two signatures would pass at the stored total of 0,
        // so the refusal below proves that the value of the lines was used.
        criaLinha(n, produto(), QStringLiteral("3"), QStringLiteral("2000"));
        EXPECT_THROW(imprime(c), SilentAbort);
        EXPECT_EQ(p.texts(),
                  QStringList{QStringLiteral("impossível imprimir nota maior que R$ 5.000,00.\rnecessário 3 assinaturas")});
        EXPECT_EQ(total(n), 0.0);
    }
    {
        ScriptedPrompter p;
        const qint64 c = ++cotacao;
        const qint64 n = ordem(c, QStringLiteral("0"), 1, 2);
        // 2 x 50.125 = 100.25, low enough for two signatures and expected on paper as 100,25.
        criaLinha(n, produto(), QStringLiteral("2"), QStringLiteral("50.125"));
        // An order with neither total nor lines stays at 0 and still prints, which makes the count
        // 2.
        const qint64 semLinhas = ordem(c, QStringLiteral("0"), 1, 2);
        docs.clear();
        EXPECT_EQ(imprime(c), 2);
        EXPECT_TRUE(p.shown.empty()) << p.texts().join(u'|').toStdString();
        EXPECT_EQ(total(n), 0.0);
        EXPECT_EQ(total(semLinhas), 0.0);
        ASSERT_EQ(docs.size(), 2u);
        bool mostrado = false;
        // Looks through the whole printout for an item whose trimmed text is exactly the amount,
        // without tying the test to one element.
        for (const ReportPage &pg : docs[0].pages)
            for (const ReportItem &i : pg.items)
                mostrado = mostrado || i.text.trimmed() == u"100,25";
        EXPECT_TRUE(mostrado);
    }
}

TEST_F(ImpressaoAutorizacoesTest, DeliveryDateAndPaymentTermsAreRequiredWhereTheCompanySaysSo)
{
    a.parametroEmpresa(QStringLiteral("NaoPermiteAFsemPrevisaoOBS"), QStringLiteral("S"));
    // Forty spaces and NULL both count as missing terms. An X after 39 spaces counts as filled in,
    // so the check has to look at the whole text and not just its beginning.
    const struct {
        bool comEntrega;
        QVariant pag;
        QString recusa;
    } casos[] = {
        {false, QStringLiteral("30 DIAS"), QStringLiteral("Data de Previsão Esta Vazia. Atenção!! Necessário preenchimento.")},
        {true, QString(40, u' '), QStringLiteral("Forma de pagamento obrigatória\rAtenção!! Necessário preenchimento.")},
        {true, QVariant(), QStringLiteral("Forma de pagamento obrigatória\rAtenção!! Necessário preenchimento.")},
        {true, QString(39, u' ') + u'X', {}},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.recusa.toStdString());
        ScriptedPrompter p;
        const qint64 c = ++cotacao;
        const qint64 n = ordem(c, QStringLiteral("100"), {}, {}, {}, k.pag);
        // ordem always fills in the delivery date, so the case without one removes it here.
        if (!k.comEntrega)
            executa(a.dbs.zelva(), QStringLiteral("UPDATE PC1 SET DATAENTR = NULL WHERE NUMERO = :N"), {{QStringLiteral("N"), n}});
        if (k.recusa.isEmpty()) {
            EXPECT_EQ(imprime(c), 1);
        } else {
            EXPECT_THROW(imprime(c), SilentAbort);
            EXPECT_EQ(p.texts(), QStringList{k.recusa});
        }
    }
}

TEST_F(ImpressaoAutorizacoesTest, BlankPaymentTermsAreAskedAndStoredAsTypedWhileThePrintoutKeepsWhatItRead)
{
    ScriptedPrompter p;
    // The supplier's name is the caption of the payment question, so it is set to a known text.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE CADASTRO SET NOME = 'DISTRIBUIDORA MINAS' WHERE FORNECEDOR = :F"),
            {{QStringLiteral("F"), fornecedor()}});
    const qint64 c = ++cotacao;
    const qint64 comPag = ordem(c, QStringLiteral("100"));
    const qint64 semPag = ordem(c, QStringLiteral("100"), {}, {}, {}, QString(12, u' '));
    const qint64 cancelado = ordem(c, QStringLiteral("100"), {}, {}, {}, QVariant());
    // The answers are used in order: the first goes to the order with blank terms, the second
    // cancels the question for the order with NULL terms. The apostrophe shows that typed text
    // reaches the database intact.
    p.inputs = {QStringLiteral("D'Avila 30/60"), std::nullopt};
    EXPECT_EQ(imprime(c), 3);
    // Three orders but two questions, since the one that already has terms is not asked about.
    ASSERT_EQ(p.asked.size(), 2u);
    EXPECT_EQ(p.asked[0].caption, QStringLiteral("DISTRIBUIDORA MINAS"));
    EXPECT_EQ(p.asked[0].prompt, QStringLiteral("Cond. Pagamento"));
    auto pag = [this](qint64 n) {
        return le(a.dbs.zelva(), QStringLiteral("SELECT PAG FROM PC1 WHERE NUMERO = :N"), {{QStringLiteral("N"), n}});
    };
    EXPECT_EQ(pag(comPag).toString().trimmed(), QStringLiteral("30 DIAS"));
    EXPECT_EQ(pag(semPag).toString(), QStringLiteral("D'Avila 30/60"));
    EXPECT_TRUE(pag(cancelado).isNull()) << "a cancelled question stores nothing";
    ASSERT_EQ(docs.size(), 3u);
    QString impresso;
    // The texts of the second document are joined so that one search covers the whole printout.
    // The answer was stored during this run, yet the paper shows the terms as read before the
    // question.
    for (const ReportPage &pg : docs[1].pages)
        for (const ReportItem &i : pg.items)
            impresso += i.text + u' ';
    EXPECT_FALSE(impresso.contains(QStringLiteral("D'Avila")));
    // The next run prints what was stored.
    docs.clear();
    // One answer is enough now: the cancelled order is the only one still without terms.
    p.inputs = {std::nullopt};
    imprime(c);
    impresso.clear();
    for (const ReportPage &pg : docs.at(1).pages)
        for (const ReportItem &i : pg.items)
            impresso += i.text + u' ';
    EXPECT_TRUE(impresso.contains(QStringLiteral("D'Avila 30/60")));
}

TEST_F(ImpressaoAutorizacoesTest, SignaturePicturesAndTheDateUnderThemFollowTheSigners)
{
    ScriptedPrompter p;
    Transaction &img = *a.sgbd->TransImagens();
    // The pictures are stored under USUARIO1 to USUARIO3, matching the signer numbers 1, 2 and 3
    // that ordem writes into the signature columns.
    for (int u : {1, 2, 3})
        ImageStore::anexa(img, QStringLiteral("USUARIO%1").arg(u), QStringLiteral("ASSINATURA"), QStringLiteral("JPG"), jpeg());
    a.parametroEmpresa(QStringLiteral("CONTROLADORIA"), QStringLiteral("S"));

    const qint64 c = ++cotacao;
    ordem(c, QStringLiteral("100"), 1);
    ordem(c, QStringLiteral("100"), 1, 2, 3);
    const qint64 empenhada = ordem(c, QStringLiteral("100"));
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PC1 SET EMPENHO = '77' WHERE NUMERO = :N"), {{QStringLiteral("N"), empenhada}});
    EXPECT_EQ(imprime(c), 3);
    ASSERT_EQ(docs.size(), 3u);
    EXPECT_TRUE(temItem(docs[0], QStringLiteral("imgEmitente")));
    EXPECT_FALSE(temItem(docs[0], QStringLiteral("imgControladoria")));
    EXPECT_FALSE(temItem(docs[0], QStringLiteral("imgPresidente")));
    // With the first signature alone the order is not dated. The comparison also holds when the
    // element is absent or empty.
    EXPECT_NE(textos(docs[0], QStringLiteral("Separador1")), QStringList{QStringLiteral("15/03/2026")});
    for (const char *e : {"imgEmitente", "imgControladoria", "imgPresidente"})
        EXPECT_TRUE(temItem(docs[1], QLatin1String(e))) << e;
    EXPECT_EQ(textos(docs[1], QStringLiteral("Separador1")), QStringList{QStringLiteral("15/03/2026")});
    // Under commitment nothing is signed, and the installation does not sign such orders on paper.
    EXPECT_FALSE(temItem(docs[2], QStringLiteral("imgPresidente")));

    // Where it does, the commitment alone dates the order (no picture: no signer).
    QTemporaryDir pasta;
    const QString ini = QDir(pasta.path()).filePath(QStringLiteral("config.ini"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[main]\nassinaturaPC=1\n");
    // Closing flushes the text to disk before IniFile is given the path.
    f.close();
    a.ctx.setIniConfig(std::make_unique<IniFile>(ini));
    // Without this, docs[2] would still be the undated document of the first run.
    docs.clear();
    imprime(c);
    ASSERT_EQ(docs.size(), 3u);
    EXPECT_EQ(textos(docs[2], QStringLiteral("Separador1")), QStringList{QStringLiteral("15/03/2026")});
}

TEST_F(ImpressaoAutorizacoesTest, SecondSignatureDateOptionDatesEachOrderByItsSecondSignatureOrToday)
{
    ScriptedPrompter p;
    const qint64 c = ++cotacao;
    const qint64 assinada = ordem(c, QStringLiteral("100"), 1, 2);
    // The time of day is stored as well, but the printout is expected to show just the date,
    // 10/02/2026.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PC1 SET DATAASS2 = '2026-02-10 09:30:00' WHERE NUMERO = :N"),
            {{QStringLiteral("N"), assinada}});
    // This order has no second signature and no date for one, so it falls back to the pinned
    // today. With the option off, an order signed just by the first signer is not dated at all.
    ordem(c, QStringLiteral("100"), 1);
    segundaAssinatura = true;
    EXPECT_EQ(imprime(c), 2);
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(textos(docs[0], QStringLiteral("Separador1")), QStringList{QStringLiteral("10/02/2026")});
    EXPECT_EQ(textos(docs[1], QStringLiteral("Separador1")), QStringList{QStringLiteral("15/03/2026")});
}

} // namespace
