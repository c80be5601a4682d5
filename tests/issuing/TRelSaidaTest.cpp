// The printed exit note over the demo stock database: the exit's lines as stored or summed per
// product, lot and validity; read from the top, the company's header and the title, then the
// exit's own header, its lines and their totals.

#include "AmbienteSaida.h"

#include "core/TSGBD.h"
#include "issuing/TRelSaida.h"
#include "report/ReportDocument.h"

namespace {

class NotaDeSaida : public AmbienteSaida {
protected:
    // Collects over all pages in print order and gives an empty list when the element is not
    // printed, so size() counts how often it appears and value(0) falls back to an empty string.
    QStringList textos(const ReportDocument &doc, const QString &elemento)
    {
        QStringList r;
        for (const ReportPage &p : doc.pages)
            for (const ReportItem &i : p.items)
                if (i.element == elemento)
                    r << i.text;
        return r;
    }
    // Searches the first page only and returns the first match; an empty elemento or texto matches
    // anything. The pointer leads into doc, so it is good only until doc is assigned again or
    // destroyed. The result is nullptr when nothing matches.
    const ReportItem *item(const ReportDocument &doc, const QString &elemento, const QString &texto = {})
    {
        for (const ReportItem &i : doc.pages.at(0).items)
            if ((elemento.isEmpty() || i.element == elemento) && (texto.isEmpty() || i.text == texto))
                return &i;
        return nullptr;
    }
    // An exit with a second line of the same product and lot: one line of the condensed note.
    qint64 saidaComLoteRepetido()
    {
        // The default exit already brings one line of 2 units; with the 3 added below, the note
        // has 2 lines and 5 units.
        const qint64 cod = criaSaida({});
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, MOVSTOK, LOTE, USER1) "
                                "VALUES (0, :C, :P, 3, '1', 'L1', 1)"));
        q.setParam(QStringLiteral("C"), cod);
        q.setParam(QStringLiteral("P"), produto());
        // The ASSERT form cannot be used in a function that returns a value, so a failed insert is
        // only recorded here and callers check HasFailure() before going on.
        EXPECT_DB(q.exec());
        // The report reads through a transaction of its own, so the new line has to be committed
        // before it can be printed.
        tr.commit();
        return cod;
    }
};

TEST_F(NotaDeSaida, NormalNoteListsEachLineAndTheCondensedOneSumsTheSameLot)
{
    const qint64 cod = saidaComLoteRepetido();
    ASSERT_FALSE(HasFailure());

    TRelSaida rel(a.dados->sgbd().TransZelva(), a.dados.get());
    rel.Abre(cod, false);
    ReportDocument doc;
    ASSERT_DB(doc = rel.prepare());
    // This element is printed once per line, so its count tells the two modes apart: 2 in the
    // normal note, and a single product code in the condensed one.
    EXPECT_EQ(textos(doc, QStringLiteral("QRDBText18")).size(), 2);
    EXPECT_EQ(textos(doc, QStringLiteral("w_TipoImpressao")).value(0), "* Impressão Normal");
    EXPECT_TRUE(doc.pages.at(0).texts().contains(QString::number(cod)));

    // The same report object is opened again in the other mode; Abre() has to come before each
    // prepare().
    rel.Abre(cod, true);
    ASSERT_DB(doc = rel.prepare());
    EXPECT_EQ(textos(doc, QStringLiteral("QRDBText18")), QStringList{QString::number(produto())});
    EXPECT_EQ(textos(doc, QStringLiteral("w_TipoImpressao")).value(0), "* Impressão Condensada");
    EXPECT_TRUE(doc.pages.at(0).texts().contains("5"));
}

TEST_F(NotaDeSaida, CabecalhoDaSaidaVemSobOTituloETotaisFecham)
{
    const qint64 cod = saidaComLoteRepetido();
    ASSERT_FALSE(HasFailure());

    struct Caso {
        bool condensado;
        QString itens, quantidade;
    };
    // Condensing merges the two lines, so the item total drops from 2 to 1, while the quantity
    // stays at 2 + 3 = 5.
    for (const Caso &c : {Caso{false, QStringLiteral("2"), QStringLiteral("5")},
                          Caso{true, QStringLiteral("1"), QStringLiteral("5")}}) {
        TRelSaida rel(a.dados->sgbd().TransZelva(), a.dados.get());
        rel.Abre(cod, c.condensado);
        ReportDocument doc;
        ASSERT_DB(doc = rel.prepare());
        const ReportItem *titulo = item(doc, QStringLiteral("w_Titulo"));
        // The label is looked up by its printed text, with the element name left empty.
        const ReportItem *saida = item(doc, {}, QStringLiteral("Saída nº:"));
        ASSERT_NE(titulo, nullptr);
        ASSERT_NE(saida, nullptr);
        // Positions grow down the page, so a top greater than the title's bottom means that the
        // exit's header starts below the title without overlapping it.
        EXPECT_GT(saida->rect.top(), titulo->rect.bottom()) << "condensado " << c.condensado;
        const ReportItem *itens = item(doc, QStringLiteral("w_TotalItens"));
        const ReportItem *quantidade = item(doc, QStringLiteral("w_QuantidadeTotal"));
        ASSERT_NE(itens, nullptr);
        ASSERT_NE(quantidade, nullptr);
        EXPECT_EQ(itens->text, c.itens) << "condensado " << c.condensado;
        EXPECT_EQ(quantidade->text, c.quantidade) << "condensado " << c.condensado;
    }
}

} // namespace
