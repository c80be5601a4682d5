// The exit's item grid in the running program, offscreen: lines typed through the grid's keys
// on a cost centre's exit move the stock, and a line deleted gives its quantity back.

#include "ProgramaSaida.h"

#include "issuing/TCad_SaidaGradeWindow.h"
#include "lookups/ConsultasEstoqueWindow.h"
#include "lookups/TConsultaMatMed.h"
#include "lookups/TConsultaMatMedWindow.h"
#include "lookups/TConsultaWindow.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

// Picks `produto` in the product lookup once it shows, searching by its name; the search box's
// text as the dialog opened is kept.
void escolheProduto(qint64 produto, const QString &nome, QString &buscaInicial)
{
    QTimer::singleShot(0, [produto, nome, &buscaInicial] {
        auto *j = qobject_cast<TConsultaMatMedWindow *>(QApplication::activeModalWidget());
        ASSERT_NE(j, nullptr);
        buscaInicial = j->w_Busca->text();
        j->w_Busca->setText(nome);
        for (int i = 0; i <= TConsultaMatMed::TicksAteBuscar; ++i)
            j->consulta().Timer1Timer();
        ASSERT_TRUE(j->consulta().Query1.locate(QStringLiteral("NUMERO"), produto));
        j->BitBtn1->click();
    });
}

void aperta(QWidget *w, int k, Qt::KeyboardModifiers m = Qt::NoModifier, const QString &texto = {})
{
    QKeyEvent ev(QEvent::KeyPress, k, m, texto);
    QApplication::sendEvent(w, &ev);
}

// Moves the grid's cursor to `campo` of the current line.
void vaiPara(DBGrid *g, const char *campo)
{
    const int c = g->datasetModel()->columnOf(QLatin1String(campo));
    ASSERT_GE(c, 0) << campo;
    g->setCurrentIndex(g->datasetModel()->index(std::max(g->currentIndex().row(), 0), c));
}

void digitaQuantidade(DBGrid *g, double q)
{
    vaiPara(g, "QUANTIDADE");
    ASSERT_TRUE(g->model()->setData(g->currentIndex(), q, Qt::EditRole));
}

} // namespace

TEST(TCad_SaidaGradeWindow, LinhasDigitadasNaGradeMovemOEstoqueEVoltamAoExcluir)
{
    Programa p;
    ASSERT_TRUE(p.pronto);
    // The program's lookups, as main() installs them.
    struct Consultas {
        Consultas()
        {
            LookupProvider::setCurrent(&provedor);
            RegistraConsultasEstoque();
        }
        ~Consultas() { LookupProvider::setCurrent(nullptr); }
        TConsultaWindow::Provedor provedor;
    } consultas;
    // Lines without lot and expiry: a stock without manual lot choice.
    executa(p.dbs.zelva(), QStringLiteral("UPDATE ESTOQUE SET RASTROMANUAL = 'N' WHERE ESTOQUE = 2"));
    p.janela->menu()->acao(QStringLiteral("S&aidas de Produtos"))->trigger();
    TCad_SaidaWindow *w = p.tela();
    ASSERT_NE(w, nullptr);
    TCad_Saida &s = w->logica();
    auto *barra = w->findChild<BarraCadastro *>();
    barra->acao(AcoesCadastro::Incluir)->trigger();
    digita(w, "w_CCusto", QStringLiteral("8"));
    barra->acao(AcoesCadastro::Salvar)->trigger();
    ASSERT_EQ(s.Saida1.state(), Dataset::State::Browse) << p.prompter.texts().join(u'\n').toStdString();
    const qint64 codsaida = s.Saida1.fieldByName("CODSAIDA").asLargeInt();

    // Two products of this stock with a balance of 50.
    const QString produtos = QStringLiteral("SELECT FIRST 2 PS.PRODUTO FROM PRODSTOK PS JOIN PRODUTOS P ON P.NUMERO = PS.PRODUTO "
                                            "WHERE PS.STOK = 2 ORDER BY PS.PRODUTO");
    const qint64 primeiro = le(p.dbs.zelva(), produtos).toLongLong();
    const qint64 segundo = le(p.dbs.zelva(), produtos + QStringLiteral(" DESC")).toLongLong();
    ASSERT_GT(primeiro, 0);
    ASSERT_NE(primeiro, segundo);
    executa(p.dbs.zelva(), QStringLiteral("UPDATE PRODSTOK SET SALDOANTERIOR = 50 - (ENTRADA - SAIDA + DEVOLUCAO) "
                                                      "WHERE STOK = 2 AND PRODUTO IN (%1, %2)").arg(primeiro).arg(segundo));
    executa(p.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CODPUBLICO = 'PUB-77' WHERE NUMERO = %1").arg(segundo));
    auto saldo = [&](qint64 prod) {
        return le(p.dbs.zelva(), QStringLiteral("SELECT CAST(SALDO AS DOUBLE PRECISION) FROM PRODSTOK WHERE STOK = 2 AND PRODUTO = %1").arg(prod))
            .toDouble();
    };
    auto linhas = [&] {
        return le(p.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = %1").arg(codsaida)).toInt();
    };
    ASSERT_EQ(saldo(primeiro), 50);
    ASSERT_EQ(linhas(), 0);

    auto *itens = w->findChild<TCad_SaidaGradeWindow *>();
    ASSERT_NE(itens, nullptr);
    DBGrid *g = itens->grade();
    g->setFocus();
    auto *novo = itens->findChild<QPushButton *>(QStringLiteral("BotaoNovoItem"));

    // A new line, a letter in the product column opens the product lookup, the quantity, Enter.
    const QString nome =
        le(p.dbs.zelva(), QStringLiteral("SELECT TRIM(A_NOME) FROM PRODUTOS WHERE NUMERO = %1").arg(primeiro)).toString();
    novo->click();
    ASSERT_EQ(s.Saida2.state(), Dataset::State::Insert);
    vaiPara(g, "CODIGOMM");
    QString buscaInicial;
    escolheProduto(primeiro, nome, buscaInicial);
    aperta(g, Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
    EXPECT_EQ(buscaInicial.toLower(), QStringLiteral("d"));
    EXPECT_EQ(s.Saida2.fieldByName("CODIGOMM").asLargeInt(), primeiro);
    EXPECT_EQ(s.Saida2.fieldByName("A_NOME").asString().trimmed(), nome);
    digitaQuantidade(g, 3);
    aperta(g, Qt::Key_Return);
    EXPECT_EQ(p.prompter.texts(), QStringList());
    ASSERT_EQ(s.Saida2.state(), Dataset::State::Browse);
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(saldo(primeiro), 47);

    // The second line by its public code (F4).
    novo->click();
    p.prompter.inputs = {QStringLiteral("PUB-77")};
    aperta(g, Qt::Key_F4);
    EXPECT_EQ(s.Saida2.fieldByName("CODIGOMM").asLargeInt(), segundo);
    digitaQuantidade(g, 5);
    aperta(g, Qt::Key_Return);
    EXPECT_EQ(p.prompter.texts(), QStringList());
    EXPECT_EQ(linhas(), 2);
    EXPECT_EQ(saldo(segundo), 45);

    ASSERT_NE(w->findChild<QLabel *>(QStringLiteral("LabelCusto")), nullptr);
    itens->calculaCusto();
    w->resize(1100, 700);
    espera([] { return false; }, 50);
    if (const QByteArray arquivo = qgetenv("ZELVARO_CAPTURA_GRADE"); !arquivo.isEmpty())
        w->grab().save(QString::fromLocal8Bit(arquivo));

    // Ctrl+Del asks, and No keeps the line.
    ASSERT_TRUE(s.Saida2.locate(QStringLiteral("CODIGOMM"), primeiro));
    p.prompter.answers = {Prompter::mrNo};
    aperta(g, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(p.prompter.texts(), QStringList{QStringLiteral("Excluir o item?")});
    EXPECT_EQ(linhas(), 2);
    p.prompter.answers = {Prompter::mrYes};
    aperta(g, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(saldo(primeiro), 50);
    EXPECT_EQ(saldo(segundo), 45);
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
    TConsultaMatMedWindow::descarta();
}

