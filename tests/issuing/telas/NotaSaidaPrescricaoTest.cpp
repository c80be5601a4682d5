// The delivery note of an exit converted from a prescription: the part number kept in the
// exit's request column is no ward request's, so the note prints the exit's own lines and names
// the prescription even when a ward request of that number asks other products.

#include "issuing/AmbientePrescricaoSaida.h"

#include "core/TDados.h"
#include "core/TSGBD.h"
#include "issuing/TRelSaida.h"
#include "report/ReportDocument.h"

namespace {

class NotaSaidaPrescricao : public PrescricaoSaida {
protected:
    static QStringList textos(const ReportDocument &doc, const QString &elemento)
    {
        QStringList r;
        for (const ReportPage &p : doc.pages)
            for (const ReportItem &i : p.items)
                if (i.element == elemento)
                    r << i.text;
        return r;
    }
};

TEST_F(NotaSaidaPrescricao, TheConvertedExitsNotePrintsItsOwnLinesAndNamesThePrescription)
{
    // Ward request 1 asks p2, which the prescription does not: part 1 must not be read as it.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE OR INSERT INTO PV1 (NUMERO, CCUSTO, DATA, CODIGO, A_CODIGO1) "
                                          "VALUES (1, 8, CURRENT_TIMESTAMP, 1, 2) MATCHING (NUMERO)"));
    ASSERT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PV1 WHERE NUMERO = 1"), {}).toInt(), 1);
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PV2 (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE) VALUES (0, 1, :P, 7)"),
            {{QStringLiteral("P"), p2}});
    const int k = kit({{p1, 2}});
    const qint64 n = prescricao(atendimento(1));
    linha(n, {.kit = k, .quantidade = 1, .posologia = QStringLiteral("8/8 h")});
    TCad_Saida &s = tela();
    s.Config.DISPENSAQUANTTOTAL = QStringLiteral("S");
    const qint64 cod = converte(s, n);
    ASSERT_NE(cod, 0);
    ASSERT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT PEDIDO FROM SAIDA1 WHERE CODSAIDA = :C"), {{QStringLiteral("C"), cod}}).toInt(), 1);

    for (bool condensado : {false, true}) {
        TRelSaida rel(a.dados->sgbd().TransZelva(), a.dados.get());
        rel.Abre(cod, condensado);
        ReportDocument doc;
        EXPECT_DB(doc = rel.prepare());
        EXPECT_EQ(textos(doc, QStringLiteral("QRDBText18")), QStringList{QString::number(p1)}) << condensado;
        EXPECT_EQ(textos(doc, QStringLiteral("w_Quantidade")), QStringList{QStringLiteral("6")}) << condensado;
        // Requested: two per kit, three times a day, as prescribed.
        EXPECT_EQ(textos(doc, QStringLiteral("w_pedido")), QStringList{QStringLiteral("6")}) << condensado;
        EXPECT_EQ(textos(doc, QStringLiteral("w_RotuloPedido")), QStringList{QStringLiteral("Presc.:%1/1").arg(n)});
        EXPECT_EQ(textos(doc, QStringLiteral("w_Pendentes")).join(QString()), QString());
        const QString obs = textos(doc, QStringLiteral("w_OBS")).join(u'\n');
        EXPECT_FALSE(obs.contains(nomeProduto(p2))) << obs.toStdString();
    }
}

} // namespace
