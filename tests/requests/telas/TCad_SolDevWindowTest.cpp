// The return-request screen and the return screen's request list offscreen, for their wiring: a
// request keyed and printed through the toolbar, then taken into a note by a double click.

#include "../AmbienteDevolucao.h"

#include "requests/TCad_DevolveWindow.h"
#include "requests/TCad_SolDev.h"
#include "requests/TCad_SolDevWindow.h"
#include "ui/BarraCadastro.h"
#include "ui/DBGrid.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>

namespace {

void espera(int ms = 50)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents();
}

} // namespace

class TCad_SolDevWindowTest : public AmbienteDevolucao {
protected:
    void SetUp() override
    {
        AmbienteDevolucao::SetUp();
        for (const char *p : {"checasaida", "checasaidacc", "ChecarStokDevolucao"})
            a.parametroEmpresa(QLatin1String(p), QStringLiteral("N"));
    }

    void foto(QWidget &w, const char *nome)
    {
        if (const QByteArray pasta = qgetenv("ZELVARO_TELAS_PNG"); !pasta.isEmpty())
            w.grab().save(QDir(QString::fromLocal8Bit(pasta)).filePath(QLatin1String(nome)));
    }
};

TEST_F(TCad_SolDevWindowTest, ARequestKeyedAndPrintedIsTakenIntoANoteFromTheList)
{
    qint64 pedido = 0;
    {
        TCad_SolDevWindow w;
        w.resize(1100, 700);
        w.show();
        espera();
        TCad_SolDev &l = *w.logica();
        int impressoes = 0;
        l.ImprimePedido = [&](qint64, bool) { ++impressoes; };
        auto *barra = w.findChild<BarraCadastro *>();
        ASSERT_NE(barra, nullptr);
        barra->acao(AcoesCadastro::Incluir)->trigger();
        auto *cc = w.findChild<QLineEdit *>(QStringLiteral("w_CCusto"));
        ASSERT_NE(cc, nullptr);
        cc->setText(QStringLiteral("8"));
        emit cc->textEdited(cc->text());
        barra->acao(AcoesCadastro::Salvar)->trigger();
        ASSERT_EQ(l.SOLDEV1.state(), Dataset::State::Browse) << a.prompter.texts().join(u'|').toStdString();
        pedido = l.PedidoMostrado();
        l.IncluiProduto(produto, 2);
        espera();
        foto(w, "soldev.png");
        barra->acao(AcoesCadastro::Imprimir)->trigger();
        EXPECT_EQ(impressoes, 1);
        EXPECT_EQ(le(QStringLiteral("zelva"), QStringLiteral("SELECT IMPRESSO FROM SOLDEV1 WHERE NUMERO = :N"),
                     {{QStringLiteral("N"), pedido}})
                      .toString(),
                  u"S");
    }
    TCad_DevolveWindow w;
    w.resize(1100, 700);
    w.show();
    espera();
    auto *paginas = w.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    ASSERT_NE(paginas, nullptr);
    paginas->setCurrentIndex(1);
    espera();
    auto *lista = w.findChild<DBGrid *>(QStringLiteral("DBGridSolDev"));
    ASSERT_NE(lista, nullptr);
    ASSERT_GT(lista->model()->rowCount(), 0);
    int linha = -1;
    for (int i = 0; i < lista->model()->rowCount(); ++i)
        if (lista->model()->index(i, 0).data().toLongLong() == pedido)
            linha = i;
    ASSERT_GE(linha, 0);
    lista->setCurrentIndex(lista->model()->index(linha, 0));
    espera();
    foto(w, "lista-soldev.png");
    emit lista->doubleClicked(lista->model()->index(linha, 0));
    espera();
    EXPECT_EQ(paginas->currentIndex(), 0);
    const qint64 nota = w.logica()->NotaMostrada();
    ASSERT_GT(nota, 0) << a.prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(le(QStringLiteral("zelva"), QStringLiteral("SELECT PEDIDO FROM DEV1 WHERE NUMERO = :N"), {{QStringLiteral("N"), nota}})
                  .toLongLong(),
              pedido);
    foto(w, "devolucao-importada.png");
}
