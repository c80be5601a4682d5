// The printed exit note over the demo stock database: the exit's lines as stored or summed per
// product, lot and validity.

#include "AmbienteSaida.h"

#include "core/TSGBD.h"
#include "issuing/TRelSaida.h"
#include "report/ReportDocument.h"

namespace {

class NotaDeSaida : public AmbienteSaida {
protected:
    QStringList textos(const ReportDocument &doc, const QString &elemento)
    {
        QStringList r;
        for (const ReportPage &p : doc.pages)
            for (const ReportItem &i : p.items)
                if (i.element == elemento)
                    r << i.text;
        return r;
    }
};

TEST_F(NotaDeSaida, NormalNoteListsEachLineAndTheCondensedOneSumsTheSameLot)
{
    const qint64 cod = criaSaida({});
    // A second line of the same product and lot: one line of the condensed note.
    Transaction tr(a.dbs.zelva());
    Query q(tr);
    q.setSql(QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, MOVSTOK, LOTE, USER1) "
                            "VALUES (0, :C, :P, 3, '1', 'L1', 1)"));
    q.setParam(QStringLiteral("C"), cod);
    q.setParam(QStringLiteral("P"), produto());
    ASSERT_DB(q.exec());
    tr.commit();

    TRelSaida rel(a.dados->sgbd().TransZelva(), a.dados.get());
    rel.Abre(cod, false);
    ReportDocument doc;
    ASSERT_DB(doc = rel.prepare());
    EXPECT_EQ(textos(doc, QStringLiteral("QRDBText18")).size(), 2);
    EXPECT_EQ(textos(doc, QStringLiteral("w_TipoImpressao")).value(0), "* Impressão Normal");
    EXPECT_TRUE(doc.pages.at(0).texts().contains(QString::number(cod)));

    rel.Abre(cod, true);
    ASSERT_DB(doc = rel.prepare());
    EXPECT_EQ(textos(doc, QStringLiteral("QRDBText18")), QStringList{QString::number(produto())});
    EXPECT_EQ(textos(doc, QStringLiteral("w_TipoImpressao")).value(0), "* Impressão Condensada");
    EXPECT_TRUE(doc.pages.at(0).texts().contains("5"));
}

} // namespace
