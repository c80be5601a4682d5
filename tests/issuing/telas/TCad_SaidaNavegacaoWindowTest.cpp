// The exit screen's list tab and navigation in the running program, offscreen.

#include "ProgramaSaida.h"

#include "ui/DBGrid.h"

#include <QTabWidget>

// The list tab lists the stock's exits of the chosen days; a double click shows the exit on the
// first tab; the navigation buttons move between exits.
TEST(TCad_SaidaNavegacaoWindow, ListaENavegacao)
{
    Programa p;
    ASSERT_TRUE(p.pronto);
    p.janela->menu()->acao(QStringLiteral("S&aidas de Produtos"))->trigger();
    TCad_SaidaWindow *w = p.tela();
    ASSERT_NE(w, nullptr);
    TCad_Saida &s = w->logica();
    auto *barra = w->findChild<BarraCadastro *>();
    ASSERT_NE(barra, nullptr);
    for (int i = 0; i < 2; ++i) {
        barra->acao(AcoesCadastro::Incluir)->trigger();
        s.Saida1.fieldByName(QStringLiteral("CCUSTO")).setValue(8);
        barra->acao(AcoesCadastro::Salvar)->trigger();
    }
    const qint64 ultima = s.SaidaMostrada();
    barra->acao(AcoesCadastro::Anterior)->trigger();
    const qint64 anterior = s.SaidaMostrada();
    EXPECT_LT(anterior, ultima);
    EXPECT_GT(anterior, 0);

    auto *paginas = w->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    ASSERT_NE(paginas, nullptr);
    paginas->setCurrentIndex(paginas->count() - 1);
    EXPECT_EQ(paginas->tabText(paginas->currentIndex()), QStringLiteral("Lista Ultimas Saidas"));
    ASSERT_TRUE(s.Lista.active());
    EXPECT_GE(s.Lista.recordCount(), 2);
    EXPECT_TRUE(s.Lista.locate(QStringLiteral("CODSAIDA"), ultima));
    auto *grade = w->findChild<DBGrid *>(QStringLiteral("DBGridLista"));
    ASSERT_NE(grade, nullptr);
    emit grade->doubleClicked(grade->model()->index(s.Lista.currentRow(), 0));
    EXPECT_EQ(paginas->currentIndex(), 0);
    EXPECT_EQ(s.SaidaMostrada(), ultima);
    EXPECT_EQ(p.erros, QStringList());
}
