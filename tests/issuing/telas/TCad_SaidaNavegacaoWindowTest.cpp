// The exit screen's list tab and navigation in the running program, offscreen.

#include "ProgramaSaida.h"

#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"

#include <QPushButton>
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
        s.Saida1.fieldByName("CCUSTO").setValue(8);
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
    ASSERT_TRUE(s.Listagem.Lista.active());
    EXPECT_GE(s.Listagem.Lista.recordCount(), 2);
    EXPECT_TRUE(s.Listagem.Lista.locate(QStringLiteral("CODSAIDA"), ultima));
    auto *grade = w->findChild<DBGrid *>(QStringLiteral("DBGridLista"));
    ASSERT_NE(grade, nullptr);
    emit grade->doubleClicked(grade->model()->index(s.Listagem.Lista.currentRow(), 0));
    EXPECT_EQ(paginas->currentIndex(), 0);
    EXPECT_EQ(s.SaidaMostrada(), ultima);
    EXPECT_EQ(p.erros, QStringList());
}

// A patient's exit in the list: the patient's whole name and every title fit their columns, and
// the printed mark is a picture rather than the letter stored.
TEST(TCad_SaidaNavegacaoWindow, ListaMostraNomeETitulosInteiros)
{
    Programa p;
    ASSERT_TRUE(p.pronto);
    p.janela->menu()->acao(QStringLiteral("S&aidas de Produtos"))->trigger();
    TCad_SaidaWindow *w = p.tela();
    ASSERT_NE(w, nullptr);
    TCad_Saida &s = w->logica();
    auto *barra = w->findChild<BarraCadastro *>();
    barra->acao(AcoesCadastro::Incluir)->trigger();
    s.Saida1.fieldByName("CCUSTO").setValue(8);
    barra->acao(AcoesCadastro::Salvar)->trigger();
    const qint64 codsaida = s.SaidaMostrada();
    ASSERT_GT(codsaida, 0);
    // The longest patient name of the demo, on an attendance of its own.
    const QString nome = le(p.dbs.fatura(), QStringLiteral("SELECT FIRST 1 TRIM(P.A_NOME) FROM CPS1 C JOIN PACIENTE P "
                                                                       "ON P.CODIGOPAC = C.CODIGOPAC ORDER BY CHAR_LENGTH(TRIM(P.A_NOME)) DESC"))
                             .toString();
    const qint64 atendimento = le(p.dbs.fatura(), QStringLiteral("SELECT FIRST 1 C.CODIGOCPS FROM CPS1 C JOIN PACIENTE P "
                                                                            "ON P.CODIGOPAC = C.CODIGOPAC WHERE TRIM(P.A_NOME) = '%1'")
                                                                 .arg(nome))
                                   .toLongLong();
    executa(p.dbs.zelva(), QStringLiteral("UPDATE SAIDA1 SET CODIGOINT = %1, IMPRESSO = 'S' WHERE CODSAIDA = %2")
                                            .arg(atendimento)
                                            .arg(codsaida));

    auto *paginas = w->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    paginas->setCurrentIndex(paginas->count() - 1);
    ASSERT_TRUE(s.Listagem.Lista.locate(QStringLiteral("CODSAIDA"), codsaida));
    auto *grade = w->findChild<DBGrid *>(QStringLiteral("DBGridLista"));
    ASSERT_NE(grade, nullptr);
    QAbstractItemModel *m = grade->model();
    const QFontMetrics fm(grade->font());
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString titulo = m->headerData(c, Qt::Horizontal).toString();
        SCOPED_TRACE(titulo.toStdString());
        if (titulo != u"Ok") {
            EXPECT_GE(grade->columnWidth(c), fm.horizontalAdvance(titulo));
        }
    }
    const int colunaNome = grade->datasetModel()->columnOf(QStringLiteral("NOME"));
    ASSERT_GE(colunaNome, 0);
    EXPECT_EQ(m->index(s.Listagem.Lista.currentRow(), colunaNome).data().toString().trimmed(), nome);
    EXPECT_GE(grade->columnWidth(colunaNome), fm.horizontalAdvance(nome));
    EXPECT_LT(grade->columnWidth(grade->datasetModel()->columnOf(QStringLiteral("IMPRESSO"))), 60);

    // An attendance that is not a number is refused, and the count of the list before goes too.
    auto *quantidade = w->findChild<QLabel *>(QStringLiteral("LabelQuantidade"));
    ASSERT_NE(quantidade, nullptr);
    EXPECT_FALSE(quantidade->text().isEmpty());
    auto *atendimentoLista = w->findChild<QLineEdit *>(QStringLiteral("ListaAtendimento"));
    ASSERT_NE(atendimentoLista, nullptr);
    atendimentoLista->setText(QStringLiteral("7'"));
    ASSERT_EQ(p.erros, QStringList());
    w->findChild<QPushButton *>(QStringLiteral("BotaoFiltrar"))->click();
    ASSERT_EQ(p.erros.size(), 1);
    EXPECT_TRUE(p.erros.front().contains(QStringLiteral("não é um valor numérico válido"))) << p.erros.front().toStdString();
    EXPECT_TRUE(quantidade->text().isEmpty());
}
