// The price request form over the quotation screen's own line list: the purchasing contacts
// from config.ini, the rule under each line, the header heights and the empty form.

#include "AmbienteImpressos.h"

#include "core/IniFile.h"
#include "purchasing/TRelOrcamento.h"

#include <QFile>

namespace {

// A quotation is opened on the real screen and the report borrows that screen's line dataset, so
// printing has to cope with wherever its cursor stands and leave it there. Contacts come from an
// ini file written by each test, with the company e-mail of the set-up as fallback. The printed
// document is then searched by element name and by band type, without going through a PDF except
// in the last test.
class TRelOrcamentoTest : public AmbienteImpressos {
protected:
    void SetUp() override
    {
        AmbienteImpressos::SetUp();
        Transaction tr(a.dbs.fatura());
        executa(tr, QStringLiteral("UPDATE EMPRESAS SET EMAIL = 'contato@hospital.test'"));
        // Closes the company dataset so that the report reads the new e-mail when it opens it
        // again.
        a.dados->Empresas().close();
    }
    // Replaces the ini file with a [main] section holding the given keys. The caller owns the
    // result and must keep it alive as long as the report, which receives a plain pointer.
    std::unique_ptr<IniFile> config(const QString &principal)
    {
        const QString caminho = QDir(a.dbs.folder()).filePath(QStringLiteral("compras.ini"));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(("[main]\n" + principal).toUtf8());
        // Closing writes the buffered text to disk before IniFile reads it.
        f.close();
        return std::make_unique<IniFile>(caminho);
    }
    // The quotation on the screen, its lines as the screen lists them.
    ReportDocument imprime(TRelOrcamento &rel, qint64 cotacao, int linhaAtual = 0)
    {
        TCad_Pedido &tela = abre();
        EXPECT_TRUE(tela.MostraCotacao(cotacao));
        // Zero leaves the cursor where the screen put it.
        if (linhaAtual)
            tela.PedidoItem.setRecNo(linhaAtual);
        // The screen's own dataset is handed over, not a copy, so any movement during printing
        // happens on the screen's list.
        rel.setItens(tela.PedidoItem);
        rel.NumeroCotacao = cotacao;
        ReportDocument doc;
        EXPECT_DB(doc = rel.prepare());
        return doc;
    }
    static QString texto(const ReportPage &p, const QString &elemento)
    {
        for (const ReportItem &i : p.items)
            if (i.element == elemento)
                return i.text;
        // A missing element returns a marker text, so it can't pass for one that is present but
        // blank, such as the fax.
        return QStringLiteral("<sem %1>").arg(elemento);
    }
    // Counts lines in detail bands only, so rules drawn in headers or footers don't change the
    // number. Each item stores the index of its band within its page.
    static int regras(const ReportDocument &doc)
    {
        int n = 0;
        for (const ReportPage &p : doc.pages)
            for (const ReportItem &i : p.items)
                n += i.kind == ReportItem::Kind::Line && p.bands[size_t(i.band)].type == BandType::Detail;
        return n;
    }
};

TEST_F(TRelOrcamentoTest, PurchasingContactsComeFromConfigWithTheCompanyEmailAndNoFaxByDefault)
{
    const qint64 c = criaCotacao();
    linha(c, novoProduto(QStringLiteral("DIPIRONA 500 MG"), classeA, grupo1), QStringLiteral("12"));
    struct Caso {
        const char *ini, *email, *fax;
    };
    // Each key falls back on its own: without an e-mail the company's is used, and without a fax
    // the field is blank. The third case sets only the fax and keeps the company e-mail.
    for (const Caso caso : {Caso{"", "contato@hospital.test", ""},
                            Caso{"emailcompras=compras@hospital.test\nfaxcompras=(51) 3333-4444\n",
                                 "compras@hospital.test", "(51) 3333-4444"},
                            Caso{"faxcompras=3333\n", "contato@hospital.test", "3333"}}) {
        SCOPED_TRACE(caso.ini);
        const auto ini = config(QLatin1String(caso.ini));
        TRelOrcamento rel(a.dados.get(), ini.get());
        const ReportDocument doc = imprime(rel, c);
        ASSERT_EQ(doc.pageCount(), 1);
        EXPECT_EQ(texto(doc.pages[0], QStringLiteral("Email")), QLatin1String(caso.email));
        EXPECT_EQ(texto(doc.pages[0], QStringLiteral("Fax")), QLatin1String(caso.fax));
        EXPECT_EQ(texto(doc.pages[0], QStringLiteral("Cotacao")), QString::number(c));
        const auto l = linhas(doc);
        ASSERT_EQ(l.size(), 1u);
        // The first cell is skipped, and what remains must be just the name and the quantity.
        EXPECT_EQ(l[0].mid(1), (QStringList{QStringLiteral("DIPIRONA 500 MG"), QStringLiteral("12")}))
            << "the number, factor, unit price and subtotal stay blank for the supplier";
    }
}

TEST_F(TRelOrcamentoTest, ARuleUnderEveryLineOnlyWithTheParameterAndTheLaterPagesTakeTheTallerHeader)
{
    const qint64 c = criaCotacao();
    const qint64 p = novoProduto(QStringLiteral("GAZE 7,5 CM"), classeB, grupo3);
    // Fifty lines are enough to spill onto a second page, which the header heights below need.
    for (int i = 0; i < 50; ++i)
        linha(c, p, QString::number(i + 1));
    const auto ini = config({});
    TRelOrcamento rel(a.dados.get(), ini.get());
    for (const char *valor : {"S", "N", ""}) {
        SCOPED_TRACE(valor);
        // The parameter changes between prints of the same report object, so it has to be read
        // again on each prepare. Only "S" draws rules; "N" and empty draw none.
        a.parametroEmpresa(QStringLiteral("imprimelinhaped"), QLatin1String(valor));
        const ReportDocument doc = imprime(rel, c, 7);
        EXPECT_EQ(cot->PedidoItem.recNo(), 7) << "the screen's line list stays on its line";
        ASSERT_GE(doc.pageCount(), 2);
        EXPECT_EQ(linhas(doc).size(), 50u);
        EXPECT_EQ(regras(doc), *valor == 'S' ? 50 : 0);
        // The first page and the later ones have different header heights, so both are checked.
        EXPECT_DOUBLE_EQ(doc.pages[0].bandsOf(BandType::PageHeader).front()->rect.height(), TRelOrcamento::AlturaPrimeiraPagina);
        EXPECT_DOUBLE_EQ(doc.pages[1].bandsOf(BandType::PageHeader).front()->rect.height(), TRelOrcamento::AlturaOutrasPaginas);
    }
}

TEST_F(TRelOrcamentoTest, AQuotationWithoutLinesStillPrintsTheHeaderAndFooter)
{
    const auto ini = config({});
    TRelOrcamento rel(a.dados.get(), ini.get());
    const ReportDocument doc = imprime(rel, criaCotacao());
    // An empty quotation still gives one page here, because the form's header and footer print
    // without any detail line.
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(linhas(doc).empty());
    const QString t = pdf(doc);
    for (const char *esperado : {"Pedido/Orçamento de Compras", "contato@hospital.test", "Sub-Total", "Fax.....:", "RelOrcamento"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
}

} // namespace
