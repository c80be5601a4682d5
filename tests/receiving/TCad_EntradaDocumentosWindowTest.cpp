// The entry screen's page "Documentos": the keys it hands to the image bank.

#include "PaginasEntradaAmbiente.h"

#include "receiving/ChavesDocumentosEntrada.h"
#include "receiving/TCad_EntradaDocumentosWindow.h"
#include "receiving/TCad_EntradaWindow.h"

#include <QTabWidget>

namespace {

// Tests which image-bank keys a stock entry gives and how the entry window's page follows the open
// entry. The key function is called directly first, then the window is driven with the hooks
// mostra and fecha replaced by lambdas that record the keys, the filter line and the closings. The
// hooks belong to the class, not to one window, so they are set before the window is built and
// cleared after each test.
class DocumentosEntradaTest : public PaginasEntradaAmbiente {
protected:
    void TearDown() override
    {
        w.reset();
        TCad_EntradaDocumentosWindow::mostra = nullptr;
        TCad_EntradaDocumentosWindow::fecha = nullptr;
        PaginasEntradaAmbiente::TearDown();
    }
    // A purchase order; the trigger numbers it.
    qint64 pedido(const QVariant &cotacao)
    {
        // Committed in a transaction of its own, so the order is visible to the transactions the
        // tests and the window use. A null cotacao stores an order without a quotation.
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("INSERT INTO PC1 (NUMERO, COTACAO) VALUES (0, :C) RETURNING NUMERO"));
        q.setParam(QStringLiteral("C"), cotacao);
        const qint64 n = q.singleValue().toLongLong();
        tr.commit();
        return n;
    }
    std::unique_ptr<TCad_EntradaWindow> w;
};

} // namespace

TEST_F(DocumentosEntradaTest, ChavesDaEntradaDoPedidoEDaCotacao)
{
    const qint64 comCotacao = pedido(900);
    const qint64 semCotacao = pedido(QVariant());
    Transaction tr(a.dbs.zelva());
    const QString p1 = QString::number(comCotacao), p2 = QString::number(semCotacao),
                  p3 = QString::number(semCotacao + 50);
    // Entry 5 gives EST1 followed by 5. An order that does not exist keeps its number in the key,
    // but its quotation falls back to 0. Without any order the second key is the bare PC1.
    const struct {
        QVariant pedido;
        QStringList chaves;
    } casos[] = {
        {comCotacao, {"EST15", "PC1" + p1, "CONTACAO900"}},
        {semCotacao, {"EST15", "PC1" + p2, "CONTACAO0"}},
        {semCotacao + 50, {"EST15", "PC1" + p3, "CONTACAO0"}},
        {QVariant(), {"EST15", "PC1", "CONTACAO0"}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ChavesDocumentosEntrada(tr, 5, c.pedido), c.chaves) << c.pedido.toString().toStdString();
}

TEST_F(DocumentosEntradaTest, PaginaSoExisteComOBancoDeImagensEAbreAsTresChaves)
{
    // Neither hook is set yet, so this window must leave the page out of the tabs.
    w = std::make_unique<TCad_EntradaWindow>();
    EXPECT_EQ(w->findChild<QTabWidget *>("PageControl1")->indexOf(w->findChild<QWidget *>("tsDocumentos")), -1);
    w.reset();

    std::vector<QStringList> abertas;
    QString linha;
    int fechadas = 0;
    TCad_EntradaDocumentosWindow::mostra = [&](QWidget *, const QStringList &chaves, const QString &l) {
        abertas.push_back(chaves);
        linha = l;
    };
    TCad_EntradaDocumentosWindow::fecha = [&](QWidget *) { ++fechadas; };
    const qint64 numeroPedido = pedido(900);
    const qint64 primeira = entrada();
    const qint64 segunda = entrada();
    executa(a.dbs.zelva(), QStringLiteral("UPDATE ENTRA1 SET PEDIDO = %1 WHERE NUMERO = %2").arg(numeroPedido).arg(primeira));

    w = std::make_unique<TCad_EntradaWindow>();
    w->show();
    ASSERT_TRUE(w->logica()->AbreEntrada(primeira));
    auto *paginas = w->findChild<QTabWidget *>("PageControl1");
    ASSERT_EQ(paginas->tabText(1), "Documentos");
    paginas->setCurrentIndex(1);
    ASSERT_EQ(abertas.size(), 1u);
    EXPECT_EQ(abertas.back(), (QStringList{QStringLiteral("EST1%1").arg(primeira), QStringLiteral("PC1%1").arg(numeroPedido), "CONTACAO900"}));
    EXPECT_EQ(linha, "where tipo = :tipo or tipo = :tipo1 or tipo = :tipo2");

    // Moving to another entry while the page is shown follows it: new documents never land on
    // the entry left behind.
    ASSERT_TRUE(w->logica()->AbreEntrada(segunda));
    // Only the last call counts, since the move may open the page more than once.
    ASSERT_GE(abertas.size(), 2u);
    EXPECT_EQ(abertas.back().first(), QStringLiteral("EST1%1").arg(segunda));

    paginas->setCurrentIndex(0);
    EXPECT_EQ(fechadas, 1);
}
