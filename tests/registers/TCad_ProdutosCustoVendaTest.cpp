// The cost versus sale list, its printed listing, the branch-versus-headquarters listing and the
// per-stock synchronisation of the listed products, over the demo databases.

#include "ProdutosAmbiente.h"

#include "registers/TListaProduto2.h"
#include "registers/TRelListaPordutoPadraoSede.h"
#include "report/PdfRenderer.h"
#include "report/ReportDocument.h"
#include "report/ReportTestHelpers.h"

#include <QTemporaryDir>

namespace {

// Checks the cost versus sale list, the listings made from product data and the stock
// synchronisation. Products, sale prices and purchases are first put in place with criaProduto,
// preco, compra and direct updates. A handler or report is then run, and its result is read from
// the dataset, from the report's pages or PDF text, or back from the tables. Where the register is
// used, it is opened after the data is in place.
class TCad_ProdutosCustoVendaTest : public ProdutosAmbiente {
protected:
    // Dated one day back, so the price is already in the past when the list looks for it.
    void preco(qint64 produto, const char *valor)
    {
        executa(a.dbs.fatura(), QStringLiteral("INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (0, %1, CURRENT_DATE - 1, %2)")
                              .arg(produto)
                              .arg(QString::fromLatin1(valor)));
    }
    void compra(qint64 produto, const char *unitario)
    {
        entradaDe(produto, 1, QStringLiteral("10"), QString::fromLatin1(unitario), QStringLiteral("2024-01-10"));
    }
};

TEST(MargemDaListaDeProdutos, OverTheLastPurchase)
{
    struct Caso {
        const char *venda;
        const char *compra;
        const char *margem;
    };
    // The margin is (sale - purchase) / purchase: (12.5 - 10) / 10 gives 25,00%, and (1234.5 -
    // 100) / 100 gives 1.134,50% with its thousands point. A purchase of zero leaves nothing to
    // divide by and yields a zero margin.
    for (const Caso &c : {Caso{"12.5", "10", "25,00%"}, Caso{"9", "10", "-10,00%"}, Caso{"5", "0", "0.00%"},
                          Caso{"1234.5", "100", "1.134,50%"}}) {
        SCOPED_TRACE(c.venda);
        EXPECT_EQ(TListaProduto2::Margem(*Decimal::parse(QString::fromLatin1(c.venda)), *Decimal::parse(QString::fromLatin1(c.compra))),
                  QString::fromUtf8(c.margem));
    }
}

TEST_F(TCad_ProdutosCustoVendaTest, RowsCarryTheBillingNamePriceAndLastPurchase)
{
    const qint64 abaixo = criaProduto("BISTURI N 11", classeDeTeste());
    const qint64 renomeado = criaProduto("BISTURI N 15", classeDeTeste());
    // Renamed in the billing database alone, which is what makes NomeVenda differ from the
    // product's own name further down.
    executa(a.dbs.fatura(), QStringLiteral("UPDATE MATMED SET A_NOME = 'LÂMINA DE BISTURI 15' WHERE CODIGOMM = %1").arg(renomeado));
    preco(abaixo, "1.50");
    compra(abaixo, "2");
    preco(renomeado, "12.5");
    compra(renomeado, "10");
    const qint64 inativo = criaProduto("BISTURI N 20", classeDeTeste());
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET ATIVO = 'N' WHERE NUMERO = %1").arg(inativo));

    TCad_Produtos &t = abre();
    t.CustoVendaVisivel(true);
    EXPECT_GT(t.ListaProd.recordCount(), 100);
    t.BitBtn7Click(classeDeTeste());
    // Three products are in the class, and the inactive one is left out. Ordering by name puts N
    // 11 on the first row and N 15 on the second, which the checks below rely on.
    ASSERT_EQ(t.ListaProd.recordCount(), 2) << "active products of the class, by name";
    Dataset &l = t.ListaProd;
    EXPECT_EQ(l.fieldByName("NUMERO").asLargeInt(), abaixo);
    EXPECT_EQ(l.fieldByName("PrecoVenda").asDecimal().toString(), "1.5");
    EXPECT_EQ(l.fieldByName("ULTCOMPRA").asDecimal().toString(), "2");
    EXPECT_TRUE(TCad_Produtos::VendaAbaixoDaCompra(l, l.currentRow()));
    EXPECT_FALSE(TCad_Produtos::NomeVendaDiferente(l, l.currentRow()));
    l.next();
    EXPECT_EQ(l.fieldByName("NomeVenda").asString().toStdString(), "LÂMINA DE BISTURI 15");
    EXPECT_FALSE(TCad_Produtos::VendaAbaixoDaCompra(l, l.currentRow()));
    EXPECT_TRUE(TCad_Produtos::NomeVendaDiferente(l, l.currentRow()));

    // "Listar" prints the same rows with their margin.
    Transaction fatura(a.sgbd->Fatura());
    TListaProduto2 lista(a.sgbd->TransZelva(), fatura, a.dados.get());
    // Ties the listing to the rows the screen has selected, so it has to come before prepara()
    // builds the document.
    t.PreparaListaProduto2(lista);
    const ReportDocument doc = lista.prepara();
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("lista.pdf"));
    ASSERT_TRUE(PdfRenderer::render(doc, arquivo).ok);
    // The rendered PDF is turned back into text, so the check covers what is printed and not just
    // the document in memory. The margins follow from the prices above: (1.5 - 2) / 2 = -25% and
    // (12.5 - 10) / 10 = 25%.
    const QString texto = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    for (const char *esperado : {"Relação de Produtos", "BISTURI N 11", "-25,00%", "LÂMINA DE BISTURI 15", "25,00%", "Margem"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("BISTURI N 20")));
    EXPECT_FALSE(lista.Consulta.active()) << "closed after the run";

    t.BitBtn8Click();
    EXPECT_GT(t.ListaProd.recordCount(), 100);
}

TEST_F(TCad_ProdutosCustoVendaTest, BranchVersusHeadquartersIsReadAtEveryPreview)
{
    const qint64 padrao = criaProduto("SERINGA 5 ML PADRÃO");
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET PADRAO = 'S' WHERE NUMERO = %1").arg(padrao));
    // Leaves SERINGA 5 ML PADRÃO as the single product with PADRAO = 'S', whatever the demo data
    // had marked.
    executa(a.dbs.zelva(), "UPDATE PRODUTOS SET PADRAO = 'N' WHERE PADRAO = 'S' AND A_NOME <> 'SERINGA 5 ML PADRÃO'");
    const qint64 local = criaProduto("SERINGA DESCARTÁVEL 5 ML");
    TRelListaPordutoPadraoSede r(a.sgbd->TransZelva(), a.dados.get());
    // Calls prepara() anew on the same report object each time, so the second list shows whether
    // the data is read again and not kept from the first run.
    auto linhas = [&r] {
        QStringList t;
        const ReportDocument doc = r.prepara();
        for (const ReportPage &p : doc.pages)
            t << p.texts(BandType::Detail);
        return t;
    };
    EXPECT_FALSE(linhas().contains(QStringLiteral("SERINGA DESCARTÁVEL 5 ML")));
    // The link between the two is the standard product's number, stored in the local product's
    // CODPUBLICO. Before it is set, the local product does not appear in the listing.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CODPUBLICO = '%1' WHERE NUMERO = %2").arg(padrao).arg(local));
    const QStringList depois = linhas();
    EXPECT_TRUE(depois.contains(QStringLiteral("SERINGA DESCARTÁVEL 5 ML")));
    EXPECT_TRUE(depois.contains(QStringLiteral("SERINGA 5 ML PADRÃO")));
}

TEST_F(TCad_ProdutosCustoVendaTest, SynchronisingGivesEveryActiveStockARowAndTheMainSubstance)
{
    const qint64 novo = criaProduto("FIO DE SUTURA NYLON 3-0", classeDeTeste());
    const qint64 outro = criaProduto("FIO DE SUTURA NYLON 4-0", classeDeTeste());
    const QVariant paracetamol = le(a.dbs.zelva(), "SELECT SUB_CODIX FROM SUBSTANCIAS WHERE SUB_DESC = 'PARACETAMOL'");
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET SUB_CODI = %1, RESUPRIMENTO = NULL WHERE NUMERO = %2")
                         .arg(paracetamol.toInt())
                         .arg(novo));
    // This product already has its row in stock 2: the run has to log it as existing and not add a
    // second one.
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PRODSTOK (INDICE, STOK, PRODUTO, ATIVO) VALUES (0, 2, %1, 'S')").arg(outro));
    TCad_Produtos &t = abre();
    t.ClassificacaoVisivel(true);
    t.BitBtn5Click(classeDeTeste(), false);
    t.ListaProdutos.first();
    t.SpeedButton13Click();
    const int ativos = le(a.dbs.zelva(), "SELECT COUNT(*) FROM ESTOQUE WHERE (ATIVO IS NULL) OR (ATIVO='S')").toInt();
    for (qint64 p : {novo, outro})
        EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PRODSTOK WHERE PRODUTO = %1").arg(p)).toInt(), ativos);
    // One line for each pair of product and active stock, whether the row was created or was there
    // before: with three active stocks, 2 * 3 = 6.
    EXPECT_EQ(t.LogSincronizacao.size(), 2 * ativos);
    EXPECT_TRUE(t.LogSincronizacao.contains(QStringLiteral("PRODUTO: %1 processado, no estoque 1").arg(novo)))
        << "a product without reorder point gets its rows too";
    EXPECT_TRUE(t.LogSincronizacao.contains(QStringLiteral("PRODUTO: %1 já existe, no estoque 2").arg(outro)));
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT SUB_CODIX FROM PRODUTOSUB WHERE PRODUTO = %1").arg(novo)), paracetamol);
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PRODUTOSUB WHERE PRODUTO = %1").arg(outro)).toInt(), 0);
    t.SpeedButton13Click();
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PRODUTOSUB WHERE PRODUTO = %1").arg(novo)).toInt(), 1)
        << "a second run adds no second substance row";
}

} // namespace
