// The printed exit note reads from the top: the company's header and the title, then the exit's
// own header, its lines and their totals.

#include "AmbienteSaida.h"

#include "core/TSGBD.h"
#include "issuing/TRelSaida.h"
#include "report/ReportDocument.h"

namespace {

class NotaDeSaidaTotais : public AmbienteSaida {
protected:
    // Returns the first match on the first page, with an empty argument matching anything, or
    // nullptr. The pointer belongs to doc, which must outlive its use.
    const ReportItem *item(const ReportDocument &doc, const QString &elemento, const QString &texto = {})
    {
        for (const ReportItem &i : doc.pages.at(0).items)
            if ((elemento.isEmpty() || i.element == elemento) && (texto.isEmpty() || i.text == texto))
                return &i;
        return nullptr;
    }
};

TEST_F(NotaDeSaidaTotais, CabecalhoDaSaidaVemSobOTituloETotaisFecham)
{
    const qint64 cod = criaSaida({});
    Transaction tr(a.dbs.zelva());
    Query q(tr);
    // The line repeats the product and lot of the default exit's own line, which is what lets the
    // condensed note join the two.
    q.setSql(QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, MOVSTOK, LOTE, USER1) "
                            "VALUES (0, :C, :P, 3, '1', 'L1', 1)"));
    q.setParam(QStringLiteral("C"), cod);
    q.setParam(QStringLiteral("P"), produto());
    // A failed insert ends the test at once, since the totals below depend on this line.
    ASSERT_DB(q.exec());
    // Without the commit, the report's transaction would not see the added line.
    tr.commit();

    struct Caso {
        bool condensado;
        QString itens, quantidade;
    };
    // The normal note counts 2 lines and the condensed one 1; both must total 2 + 3 = 5 units.
    for (const Caso &c : {Caso{false, QStringLiteral("2"), QStringLiteral("5")},
                          Caso{true, QStringLiteral("1"), QStringLiteral("5")}}) {
        TRelSaida rel(a.dados->sgbd().TransZelva(), a.dados.get());
        rel.Abre(cod, c.condensado);
        ReportDocument doc;
        ASSERT_DB(doc = rel.prepare());
        const ReportItem *titulo = item(doc, QStringLiteral("w_Titulo"));
        const ReportItem *saida = item(doc, {}, QStringLiteral("Saída nº:"));
        // The pointers are asserted before use because a missing element comes back as nullptr.
        ASSERT_NE(titulo, nullptr);
        ASSERT_NE(saida, nullptr);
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
