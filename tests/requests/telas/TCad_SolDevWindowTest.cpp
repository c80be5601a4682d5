// The return-request screen and the return screen's request list offscreen, for their wiring: a
// request keyed and printed through the toolbar, then taken into a note by a double click.

#include "../AmbienteDevolucao.h"
#include "support/ConsultaFixa.h"

#include "core/TDados.h"
#include "estoque/TSelecionaLoteValidadeDialog.h"
#include "requests/TCad_DevolveWindow.h"
#include "requests/TCad_SolDev.h"
#include "requests/TCad_SolDevWindow.h"
#include "ui/BarraCadastro.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/EscolhaAtendimento.h"
#include "ui/FuncoesTela.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

void espera(int ms = 50)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents();
}

// Runs `f` on the modal dialog of type T as soon as it shows.
template <class T, class F>
void quandoAbrir(F f)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, f] {
        if (auto *janela = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            f(janela);
        }
    });
    timer->start();
}

int colunaDe(DBGrid *g, const char *campo)
{
    return g->datasetModel()->columnOf(QLatin1String(campo));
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
        if (const QByteArray pasta = qgetenv("ZELVARO_CAPTURA"); !pasta.isEmpty())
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
        EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT IMPRESSO FROM SOLDEV1 WHERE NUMERO = :N"),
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
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT PEDIDO FROM DEV1 WHERE NUMERO = :N"), {{QStringLiteral("N"), nota}})
                  .toLongLong(),
              pedido);
    foto(w, "devolucao-importada.png");
}

// The attendance comes from the attendance picker (its button or F1) or from the bed board, and
// only into a request being written; the reason is picked from the return reasons by name.
TEST_F(TCad_SolDevWindowTest, PickersFillTheAttendanceWhileEditingAndTheReasonIsChosenByName)
{
    const int sobra = le(a.dbs.zelva(), QStringLiteral("INSERT INTO MOTIVODEVOLUCAO (INDICE, NOME) VALUES (0, 'SOBRA DE DOSE') RETURNING INDICE"))
                          .toInt();
    const qint64 pelaConsulta = novoAtendimento();
    const qint64 peloMapa = novoAtendimento();
    ConsultaFixa consulta;
    consulta.escolha = pelaConsulta;
    int mapas = 0;
    DefineEscolhaAtendimento([&](QWidget *) {
        ++mapas;
        return peloMapa;
    });
    struct Desfaz {
        ~Desfaz() { DefineEscolhaAtendimento({}); }
    } desfaz;

    TCad_SolDevWindow w;
    w.resize(1200, 760);
    w.show();
    espera();
    TCad_SolDev &l = *w.logica();
    auto *barra = w.findChild<BarraCadastro *>();
    auto *buscaPaciente = w.findChild<QPushButton *>(QStringLiteral("BotaoBuscaPaciente"));
    auto *buscaMapa = w.findChild<QPushButton *>(QStringLiteral("BotaoBuscaMapa"));
    auto *atendimento = w.findChild<QLineEdit *>(QStringLiteral("w_CodigoInt"));
    auto *motivos = w.findChild<QComboBox *>(QStringLiteral("bd_Motivo"));
    ASSERT_TRUE(barra && buscaPaciente && buscaMapa && atendimento && motivos);
    EXPECT_FALSE(buscaPaciente->isEnabled()) << "nothing to fill while browsing";
    EXPECT_FALSE(buscaMapa->isEnabled());

    barra->acao(AcoesCadastro::Incluir)->trigger();
    l.SOLDEV1.fieldByName("CCUSTO").setValue(8);
    atendimento->setFocus();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(atendimento, &f1);
    ASSERT_EQ(consulta.pedidos.size(), 1u);
    EXPECT_EQ(consulta.pedidos[0].kind, QStringLiteral("Atendimento"));
    EXPECT_EQ(l.SOLDEV1.fieldByName("CODIGOINT").asLargeInt(), pelaConsulta);
    buscaMapa->click();
    EXPECT_EQ(mapas, 1);
    EXPECT_EQ(l.SOLDEV1.fieldByName("CODIGOINT").asLargeInt(), peloMapa);
    EXPECT_EQ(atendimento->text(), QString::number(peloMapa));

    const int i = motivos->findText(QStringLiteral("SOBRA DE DOSE"));
    ASSERT_GT(i, 0) << "the reasons are listed by name after an empty choice";
    motivos->setCurrentIndex(i);
    emit motivos->activated(i);
    barra->acao(AcoesCadastro::Salvar)->trigger();
    ASSERT_EQ(l.SOLDEV1.state(), Dataset::State::Browse) << a.prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT MOTIVO FROM SOLDEV1 WHERE NUMERO = :N"),
                 {{QStringLiteral("N"), l.PedidoMostrado()}})
                  .toInt(),
              sobra);
    EXPECT_EQ(motivos->currentText(), QStringLiteral("SOBRA DE DOSE"));
}

// The product list's buttons open the lot chooser of the line's product and the generics of its
// substance; a title orders the list; the kit list picks its kit by F1 and shows the kit's
// contents under it; F12 shows who wrote the request. Titles take the company's colours.
TEST_F(TCad_SolDevWindowTest, TheListsOpenTheirPickersOrderByTitleAndShowTheKitContents)
{
    const qint64 k = kit(2);
    ConsultaFixa consulta;
    qint64 genericosDe = 0;
    TCad_SolDevWindow::mostraGenericos = [&](QWidget *, qint64 p) { genericosDe = p; };
    struct Desfaz {
        ~Desfaz() { TCad_SolDevWindow::mostraGenericos = nullptr; }
    } desfaz;

    // A lot of the product in this stock, from a return note of another workstation.
    const qint64 nota = criaNota(NovaNota{}, {4});
    executa(a.dbs.zelva(), QStringLiteral("UPDATE DEV2 SET LOTE = 'L2026A', VALIDADE = :V WHERE CODDEV = :N"),
            {{QStringLiteral("N"), nota}, {QStringLiteral("V"), QDate::currentDate().addYears(1)}});

    TCad_SolDevWindow w;
    w.resize(1200, 760);
    w.show();
    espera();
    TCad_SolDev &l = *w.logica();
    l.Incluir();
    l.SOLDEV1.fieldByName("CCUSTO").setValue(8);
    l.SOLDEV1.fieldByName("CODIGOINT").setValue(novoAtendimento());
    l.Gravar();
    l.IncluiProduto(produto, 1);
    l.IncluiProduto(outroProduto, 3);
    espera();

    auto *produtos = w.findChild<DBGrid *>(QStringLiteral("DBGridProdutos"));
    auto *kits = w.findChild<DBGrid *>(QStringLiteral("DBGridKits"));
    ASSERT_TRUE(produtos && kits);
    l.SOLDEV2.first();
    QString oferecido;
    quandoAbrir<TSelecionaLoteValidadeDialog>([this, &oferecido](TSelecionaLoteValidadeDialog *d) {
        if (auto *topo = d->findChild<QLabel *>(QStringLiteral("PanelTopo")))
            oferecido = topo->text();
        foto(*d, "soldev-lote.png");
        d->accept();
    });
    emit produtos->buttonClicked(QStringLiteral("LOTE"));
    EXPECT_EQ(oferecido, l.SOLDEV2.fieldByName("A_NOME").asString().trimmed());
    EXPECT_EQ(l.SOLDEV2.fieldByName("LOTE").asString().trimmed(), QStringLiteral("L2026A"));
    EXPECT_EQ(l.SOLDEV2.fieldByName("VALIDADE").asDateTime().date(), QDate::currentDate().addYears(1));
    l.SOLDEV2.post();

    auto *genericos = w.findChild<QPushButton *>(QStringLiteral("BotaoGenericos"));
    ASSERT_NE(genericos, nullptr);
    EXPECT_EQ(genericos->text(), QStringLiteral("Lista de Genericos/Similar"));
    genericos->click();
    EXPECT_EQ(genericosDe, produto);

    emit produtos->horizontalHeader()->sectionClicked(colunaDe(produtos, "QUANTIDADE"));
    l.SOLDEV2.first();
    EXPECT_EQ(l.SOLDEV2.fieldByName("CODIGO").asLargeInt(), outroProduto) << "largest quantity first";

    const QString titulo = paraQColor(a.dados->CorDBGridTit).name();
    EXPECT_TRUE(produtos->horizontalHeader()->styleSheet().contains(titulo)) << produtos->horizontalHeader()->styleSheet().toStdString();
    auto *topo = w.findChild<QWidget *>(QStringLiteral("PanelTopo"));
    ASSERT_NE(topo, nullptr);
    EXPECT_EQ(topo->palette().color(QPalette::Window), paraQColor(a.dados->CorTitulo));

    auto *abas = w.findChild<QTabWidget *>(QStringLiteral("PageControlItens"));
    ASSERT_NE(abas, nullptr);
    abas->setCurrentIndex(1);
    espera();
    kits->setFocus();
    l.SOLDEV3.append();
    consulta.escolha = k;
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(kits, &f1);
    ASSERT_EQ(consulta.pedidos.size(), 1u);
    EXPECT_EQ(consulta.pedidos[0].kind, QStringLiteral("ConsultaKits"));
    EXPECT_EQ(l.SOLDEV3.fieldByName("KIT").asLargeInt(), k);
    l.SOLDEV3.post();
    espera();
    auto *conteudo = w.findChild<DBGrid *>(QStringLiteral("DBGridConteudoKit"));
    ASSERT_NE(conteudo, nullptr);
    EXPECT_EQ(conteudo->model()->rowCount(), 2) << "the kit's two items";
    foto(w, "soldev-kit.png");

    abas->setCurrentIndex(0);
    espera();
    EXPECT_FALSE(l.ConteudoKit.active());
    w.findChild<QPushButton *>(QStringLiteral("BotaoAuditoria"))->click();
    ASSERT_FALSE(a.prompter.shown.empty());
    EXPECT_TRUE(a.prompter.shown.back().text.startsWith(QStringLiteral("Responsável pela inclusão:")))
        << a.prompter.shown.back().text.toStdString();
}
