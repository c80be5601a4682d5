// A purchase order commits its service lines as well as its products: its net total, as the
// database computes it for the header, adds them, and every rule that judges the order (the
// screen's net, the instalment that covers it, the list, the signatures the print needs) goes by
// that net. "Total Bruto" stays the products' sum. An order of services alone is an order like
// any other.

#include "purchasing/AmbientePC.h"

#include "base/SilentAbort.h"
#include "report/Report.h"
#include "report/ReportDocument.h"
#include "support/ScriptedPrompter.h"

#include <QRegularExpression>

class ServicosPC : public AmbientePC {
protected:
    void servico(qint64 pedido, const QString &quantidade, const QString &unitario)
    {
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PC_SERVICOS (SEQUENCIA, PEDIDOPC, DESCRICAO, QUANTIDADE, UNITARIO, DESCONTO) "
                                              "VALUES (0, :P, 'Manutencao preventiva autoclave', %1, %2, 0)")
                                   .arg(quantidade, unitario),
                {{QStringLiteral("P"), pedido}});
    }
    QString pc1(qint64 n, const char *coluna)
    {
        return le(a.dbs.zelva(), QStringLiteral("SELECT CAST(CAST(%1 AS NUMERIC(18,2)) AS VARCHAR(20)) FROM PC1 WHERE NUMERO = :N").arg(QLatin1String(coluna)),
                  {{QStringLiteral("N"), n}})
            .toString();
    }
    QString parcelas(qint64 n)
    {
        return le(a.dbs.zelva(), QStringLiteral("SELECT CAST(CAST(SUM(VALOR) AS NUMERIC(18,2)) AS VARCHAR(20)) FROM PC3 WHERE NUMERO = :N"),
                  {{QStringLiteral("N"), n}})
            .toString();
    }
    void assina(qint64 n, QVariant a1, QVariant a2, QVariant a3)
    {
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PC1 SET ASSINATURA1 = :A, ASSINATURA2 = :B, ASSINATURA3 = :C WHERE NUMERO = :N"),
                {{"A", a1}, {"B", a2}, {"C", a3}, {"N", n}});
    }
};

TEST_F(ServicosPC, NetTotalInstalmentAndSignaturesCountTheServiceLines)
{
    a.parametroEmpresa(QStringLiteral("EXIGIRASSINATURA"), QStringLiteral("S"));
    const qint64 n = criaPedido({.total = QStringLiteral("5600")});
    criaLinha(n, produto(), QStringLiteral("1"), QStringLiteral("5600"));
    servico(n, QStringLiteral("1"), QStringLiteral("850"));
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PC3 (SEQUENCIA, NUMERO, PREVISAO, VENCIMENTO, VALOR) "
                                          "VALUES (0, :N, CURRENT_DATE, CURRENT_DATE, 6450)"),
            {{QStringLiteral("N"), n}});
    // Header values as stored: the gross total is the products', the net adds the services.
    EXPECT_EQ(pc1(n, "TOTAL"), QStringLiteral("5600.00"));
    EXPECT_EQ(pc1(n, "LIQUIDO"), QStringLiteral("6450.00"));

    ScriptedPrompter p;
    TCad_PC &c = abre();
    ASSERT_TRUE(c.MostraPedido(n));
    EXPECT_EQ(c.LiquidoMostrado(), Decimal(6450));
    EXPECT_EQ(c.TotalBruto(), Decimal(5600));
    // Typing a discount shows the net the database will store.
    c.PC1.edit();
    c.PC1.fieldByName("DESCONTO").setValue(100);
    EXPECT_EQ(c.LiquidoMostrado(), Decimal(6350));
    c.PC1.cancel();

    // The list shows the net the order commits.
    c.AtualizaLista();
    ASSERT_TRUE(c.Lista.locate(QStringLiteral("NUMERO"), n));
    EXPECT_EQ(c.Lista.fieldByName("LIQUIDO").asDecimal(), Decimal(6450));

    // Two signatures do not print an order of 6.450,00 (its products alone are 5.600,00).
    assina(n, 1, 2, {});
    ASSERT_TRUE(c.MostraPedido(n));
    EXPECT_THROW(c.ExigeAssinaturas(), SilentAbort);
    EXPECT_TRUE(p.texts().join(u'|').contains(QStringLiteral("necessário 3 assinaturas"))) << p.texts().join(u'|').toStdString();
    assina(n, {}, {}, {});

    // A service line added on the screen: the one instalment that covered the net follows it.
    ASSERT_TRUE(c.MostraPedido(n));
    if (!c.PC_SERVICOS.active())
        c.PC_SERVICOS.open();
    c.PC_SERVICOS.append();
    c.PC_SERVICOS.fieldByName("DESCRICAO").setValue(QStringLiteral("Calibração"));
    c.PC_SERVICOS.fieldByName("QUANTIDADE").setValue(2);
    c.PC_SERVICOS.fieldByName("UNITARIO").setValue(25);
    c.PC_SERVICOS.post();
    EXPECT_EQ(pc1(n, "LIQUIDO"), QStringLiteral("6500.00"));
    EXPECT_EQ(parcelas(n), QStringLiteral("6500.00"));
    EXPECT_EQ(pc1(n, "DIFERENCA"), QStringLiteral("0.00"));
    EXPECT_EQ(pc1(n, "TOTAL"), QStringLiteral("5600.00"));
}

TEST_F(ServicosPC, AnOrderOfServicesAloneIsListedSignedAndPrinted)
{
    a.parametroEmpresa(QStringLiteral("EXIGIRASSINATURA"), QStringLiteral("S"));
    const qint64 n = criaPedido({.total = QStringLiteral("0")});
    servico(n, QStringLiteral("2"), QStringLiteral("300"));
    EXPECT_EQ(pc1(n, "LIQUIDO"), QStringLiteral("600.00"));

    ScriptedPrompter p;
    TCad_PC &c = abre();
    c.AtualizaLista();
    ASSERT_TRUE(c.Lista.locate(QStringLiteral("NUMERO"), n)) << "the service order is listed";
    EXPECT_EQ(c.Lista.fieldByName("LIQUIDO").asDecimal(), Decimal(600));

    // Signed by the buyer through the list, as any order.
    c.assinaturaPapel = [](int) -> std::optional<int> { return 1; };
    c.AlternaMarca();
    ASSERT_TRUE(c.Lista.locate(QStringLiteral("NUMERO"), n));
    c.Assina(TCad_PC::Papel::Comprador);
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT ASSINATURA1 FROM PC1 WHERE NUMERO = :N"), {{QStringLiteral("N"), n}}).toInt(), 1);

    // The third signature too, as any order may need it.
    c.AtualizaLista();
    ASSERT_TRUE(c.Lista.locate(QStringLiteral("NUMERO"), n));
    c.AlternaMarca();
    ASSERT_TRUE(c.Lista.locate(QStringLiteral("NUMERO"), n));
    c.Assina(TCad_PC::Papel::Superintendente);
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT ASSINATURA3 FROM PC1 WHERE NUMERO = :N"), {{QStringLiteral("N"), n}}).toInt(), 1)
        << p.texts().join(u'|').toStdString();

    // Signed, it prints, its service line and its net on the printout.
    ASSERT_TRUE(c.MostraPedido(n));
    EXPECT_NO_THROW(c.ExigeAssinaturas());
    QStringList impresso;
    c.mostraRelatorio = [&impresso](Report &rel, bool) {
        const ReportDocument doc = rel.prepare();
        for (const ReportPage &pg : doc.pages)
            for (const ReportItem &i : pg.items)
                impresso << i.element + u'=' + i.text;
    };
    EXPECT_NO_THROW(c.ImprimePedido()) << p.texts().join(u'|').toStdString();
    const QStringList liquido = impresso.filter(QRegularExpression(QStringLiteral("^PC1_LIQUIDO=")));
    ASSERT_EQ(liquido.size(), 1) << impresso.join(u'\n').toStdString();
    EXPECT_TRUE(liquido.first().contains(QStringLiteral("600"))) << liquido.first().toStdString();
    EXPECT_TRUE(impresso.join(u'\n').contains(QStringLiteral("Manutencao preventiva autoclave")));
}

// With the services' tab shown, an order opened from the list shows its own service lines at
// once, without the tabs being switched.
TEST_F(ServicosPC, TheServicesTabFollowsTheOrderOpenedFromTheList)
{
    const qint64 um = criaPedido({.total = QStringLiteral("0")});
    servico(um, QStringLiteral("1"), QStringLiteral("850"));
    const qint64 outro = criaPedido({.total = QStringLiteral("0")});
    servico(outro, QStringLiteral("2"), QStringLiteral("300"));
    servico(outro, QStringLiteral("1"), QStringLiteral("40"));

    ScriptedPrompter p;
    TCad_PC &c = abre();
    ASSERT_TRUE(c.MostraPedido(um));
    c.AbreServicos(true);
    ASSERT_EQ(c.PC_SERVICOS.recordCount(), 1);
    c.AtualizaLista();
    ASSERT_TRUE(c.Lista.locate(QStringLiteral("NUMERO"), outro));
    c.AbreDaLista();
    ASSERT_TRUE(c.PC_SERVICOS.active());
    EXPECT_EQ(c.PC_SERVICOS.recordCount(), 2);
    EXPECT_EQ(c.PC_SERVICOS.fieldByName("PEDIDOPC").asLargeInt(), outro);
}
