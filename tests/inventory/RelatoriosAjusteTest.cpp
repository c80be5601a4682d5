// The adjustment printouts rendered to PDF and read back, and what the screen passes to them:
// the full and count forms with their group counts and divergent-only choice, the count list
// in typing order, the valued divergence report's sums, the manual count list's positions,
// and the refusal of an adjustment without items.

#include "inventory/AmbienteAjuste.h"
#include "report/ReportTestHelpers.h"

#include "base/SilentAbort.h"
#include "inventory/TAjusteEstoqueCmu.h"
#include "inventory/TListaAjuste.h"
#include "report/PdfRenderer.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

class RelatoriosAjusteTest : public AmbienteAjuste {
protected:
    void item(qint64 numero, int produto, const QString &quantidade, const QString &saldo)
    {
        le(a.dbs.zelva(), "INSERT INTO AJUSTEITEM (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, SALDO) "
           "VALUES (0, :N, :P, CAST(:Q AS NUMERIC(18,4)), CAST(:S AS NUMERIC(18,4))) RETURNING SEQUENCIA",
           {{"N", numero}, {"P", produto}, {"Q", quantidade}, {"S", saldo}});
    }
    QString texto(Report *r)
    {
        EXPECT_NE(r, nullptr);
        if (!r)
            return {};
        const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
        EXPECT_TRUE(PdfRenderer::render(r->prepare(), pdf).ok);
        const QByteArray capturas = qgetenv("ZELVARO_CAPTURA");
        if (!capturas.isEmpty())
            QFile::copy(pdf, QString::fromLocal8Bit(capturas) + QStringLiteral("/%1_%2.pdf").arg(r->title.left(12)).arg(++m_pdfs));
        return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    }
    // The number printed after a label on its line.
    static QString apos(const QString &texto, const QString &rotulo)
    {
        const int i = texto.indexOf(rotulo);
        if (i < 0)
            return QStringLiteral("<ausente>");
        const int fim = texto.indexOf(u'\n', i);
        return texto.mid(i + rotulo.size(), fim - i - rotulo.size()).simplified().section(u' ', 0, 0);
    }
    QTemporaryDir dir;
    int m_pdfs = 0;
};

TEST_F(RelatoriosAjusteTest, FullAndCountFormsOfTheListing)
{
    const int divergente = produto({"ALGODAO", 0, 10});
    const int convergente = produto({"BISTURI", 0, 5});
    const int quase = produto({"CATETER", 0, 10});
    const int pouco = produto({"DRENO", 0, 10});
    const qint64 numero = criaAjuste();
    item(numero, divergente, "7", "10");
    item(numero, convergente, "5", "5");
    item(numero, quase, "10", "10.004");
    item(numero, pouco, "10", "10.006");
    TCad_Ajuste &aj = abre();
    ASSERT_EQ(aj.AjusteMostrado(), numero);

    QString t = texto(aj.Imprimir());
    EXPECT_TRUE(t.contains("Ajuste de Produtos"));
    EXPECT_TRUE(t.contains("CLASSE DO AJUSTE"));
    EXPECT_TRUE(t.contains("GRUPO DO AJUSTE"));
    for (const char *nome : {"ALGODAO", "BISTURI", "CATETER", "DRENO"})
        EXPECT_TRUE(t.contains(nome)) << nome;
    EXPECT_TRUE(t.contains("Qtde"));
    EXPECT_FALSE(t.contains(QRegularExpression("Contagem: +___")));
    // -3, 0, -0.004 and -0.006: three negatives, the exact one in neither count.
    EXPECT_EQ(apos(t, "Totais de Itens Positivos:"), "0");
    EXPECT_EQ(apos(t, "Totais de Itens Negativos:"), "3");

    // Divergent only: the item off by 0.004 rounds to nothing at two decimals.
    a.prompter.answers = {Prompter::mrYes};
    t = texto(aj.RelContagem(false));
    EXPECT_TRUE(t.contains("Lista p/ Contagem"));
    // The text reader squeezes the blanks of the counting boxes.
    EXPECT_TRUE(t.contains(QRegularExpression("Contagem: +___________")));
    EXPECT_EQ(t.count(QRegularExpression("\\( +\\)")), 2);
    EXPECT_FALSE(t.contains("Qtde"));
    EXPECT_TRUE(t.contains("ALGODAO"));
    EXPECT_TRUE(t.contains("DRENO"));
    EXPECT_FALSE(t.contains("BISTURI"));
    EXPECT_FALSE(t.contains("CATETER"));
    EXPECT_EQ(apos(t, "Totais de Itens Negativos:"), "2");

    // The next full print lists everything again under its own title.
    t = texto(aj.Imprimir());
    EXPECT_TRUE(t.contains("Ajuste de Produtos"));
    EXPECT_FALSE(t.contains("Lista p/ Contagem"));
    EXPECT_TRUE(t.contains("BISTURI"));

    // The grid's filter reaches "Filtro" and the typing-order count list.
    aj.Itens.FiltraQuantidade(1);
    t = texto(aj.ImprimirFiltro());
    EXPECT_TRUE(t.contains("BISTURI"));
    EXPECT_FALSE(t.contains("ALGODAO"));
    t = texto(aj.RelContagem(true));
    EXPECT_TRUE(t.contains("Lista p/ Contagem"));
    EXPECT_TRUE(t.contains("Embalagem"));
    EXPECT_TRUE(t.contains("BISTURI"));
    EXPECT_FALSE(t.contains("ALGODAO"));
}

TEST_F(RelatoriosAjusteTest, DivergenceReportValuesTheCountAtTheAverageCost)
{
    const int divergente = produto({"ALGODAO", 0, 10});
    const int convergente = produto({"BISTURI", 0, 5});
    const int sobra = produto({"CATETER", 0, 10});
    for (int p : {divergente, convergente, sobra})
        le(a.dbs.zelva(), "UPDATE PRODSTOK SET PSALDOANT = 2 WHERE STOK = 1 AND PRODUTO = :P RETURNING PRODUTO", {{"P", p}});
    const qint64 numero = criaAjuste();
    item(numero, divergente, "7", "10");   // -3 x 2 = -6
    item(numero, convergente, "5", "5");   // 0
    item(numero, sobra, "10.02", "10");    // 0.02 x 2 = 0.04: convergent at one decimal
    TCad_Ajuste &aj = abre();
    Report *r = aj.ImpressaoFinal();
    const QString t = texto(r);
    auto *cmu = static_cast<TAjusteEstoqueCmu *>(r);
    ASSERT_NE(cmu, nullptr);
    EXPECT_TRUE(t.contains("Relatório de Divergências da Contagem"));
    EXPECT_TRUE(t.contains(QStringLiteral("Ajuste Nº %1").arg(numero)));
    EXPECT_EQ(cmu->DiferencaMenor, Decimal(-6));
    EXPECT_EQ(cmu->DiferencaMaior, *Decimal::parse(QStringLiteral("0.04")));
    // The unchanged item (5 x 2) and the one off by 0.04 (10 x 2).
    EXPECT_EQ(cmu->Convergentes, Decimal(30));
    EXPECT_EQ(apos(t, "Produtos Contados:"), "3");
    EXPECT_EQ(apos(t, "Diferença:"), "-5,96");
    EXPECT_EQ(apos(t, "Total da diferença menor da Contagem:"), "-6,00");

    // A second print starts its sums afresh.
    texto(r);
    EXPECT_EQ(cmu->DiferencaMenor, Decimal(-6));
}

TEST_F(RelatoriosAjusteTest, ManualCountListNumbersEachClassFromOne)
{
    produto({"ALGODAO", 1, 10});
    produto({"BISTURI", 1, 5});
    const int outra = le(a.dbs.zelva(), "INSERT INTO CLASSES (CLASSE, NOME, ATIVO) VALUES (0, 'OUTRA CLASSE', 'S') RETURNING CLASSE").toInt();
    const int p = produto({"CATETER", 1, 10});
    le(a.dbs.zelva(), "UPDATE PRODUTOS SET TIPO = :T WHERE NUMERO = :P RETURNING NUMERO", {{"T", outra}, {"P", p}});
    const qint64 numero = criaAjuste();
    TCad_Ajuste &aj = abre();
    aj.ClassesFiltro = {QStringLiteral("%1 - CLASSE DO AJUSTE").arg(classe), QStringLiteral("%1 - OUTRA CLASSE").arg(outra)};
    aj.ClassesMarcadas = {true, true};
    const QString t = texto(aj.ContagemManual(numero, aj.MontaCondicaoFiltro(), 1));
    EXPECT_TRUE(t.contains("Listagem p/ Contagem"));
    const QStringList linhas = t.split(u'\n');
    auto ordem = [&linhas](const char *nome) {
        for (const QString &l : linhas)
            if (l.contains(QLatin1String(nome)))
                return l.simplified().section(u' ', 0, 0);
        return QStringLiteral("<ausente>");
    };
    EXPECT_EQ(ordem("ALGODAO"), "1");
    EXPECT_EQ(ordem("BISTURI"), "2");
    EXPECT_EQ(ordem("CATETER"), "1");
}

// A counter prints his sheet before his first count: every item of the adjustment, in both
// forms, with no divergence question; the items another rank counted are on it too. The
// groups' counts of positive and negative adjustments stay off it: with nothing decided yet,
// they would tell him how many items have stock (the manager's sheet keeps them, above).
TEST_F(RelatoriosAjusteTest, ACountersSheetListsEveryItemBeforeHisFirstCount)
{
    const int algodao = produto({"ALGODAO", 0, 10});
    const int bisturi = produto({"BISTURI", 0, 5});
    const qint64 numero = criaAjuste(1, {2, 3, 1});
    item(numero, algodao, "0", "10");
    item(numero, bisturi, "0", "5");
    executa(a.dbs.zelva(), QStringLiteral("UPDATE AJUSTEITEM SET CONT02 = 4 WHERE CODIGO = %1").arg(bisturi));
    TCad_Ajuste &aj = abre(QStringLiteral("2"));
    ASSERT_EQ(aj.OrdemDoUsuario(), 1);
    ASSERT_EQ(aj.Itens.AjusteItem.recordCount(), 2) << "his grid shows every item, as his sheet does";
    a.prompter.shown.clear();
    for (bool ordemDigitacao : {false, true}) {
        const QString t = texto(aj.RelContagem(ordemDigitacao));
        EXPECT_TRUE(t.contains("Lista p/ Contagem")) << ordemDigitacao;
        EXPECT_TRUE(t.contains("ALGODAO")) << ordemDigitacao;
        EXPECT_TRUE(t.contains("BISTURI")) << ordemDigitacao;
        EXPECT_FALSE(t.contains("Totais de Itens")) << ordemDigitacao;
    }
    EXPECT_TRUE(a.prompter.texts().isEmpty()) << a.prompter.texts().join(u'|').toStdString();
}

TEST_F(RelatoriosAjusteTest, AnAdjustmentWithoutItemsPrintsInNoForm)
{
    criaAjuste();
    TCad_Ajuste &aj = abre();
    a.prompter.shown.clear();
    EXPECT_EQ(aj.Imprimir(), nullptr);
    EXPECT_EQ(aj.ImprimirFiltro(), nullptr);
    EXPECT_EQ(aj.RelContagem(false), nullptr);
    EXPECT_EQ(aj.RelContagem(true), nullptr);
    EXPECT_EQ(aj.ImpressaoFinal(), nullptr);
    const QString aviso = QStringLiteral("Ajuste sem nenhum Item de Material/Medicamento\rImpossível Imprimir");
    EXPECT_EQ(a.prompter.texts(), (QStringList{aviso, aviso, aviso, aviso, aviso}));
}

} // namespace
