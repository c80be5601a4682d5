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
#include <QTest>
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

    // A lot of the product this stock issued to the patient, from an exit of another workstation.
    const qint64 atendimento = novoAtendimento();
    saida(produto, 4, atendimento);
    executa(a.dbs.zelva(), QStringLiteral("UPDATE SAIDA2 SET LOTE = 'L2026A', VALIDADE = :V "
                                          "WHERE CODSAIDA = (SELECT MAX(CODSAIDA) FROM SAIDA1)"),
            {{QStringLiteral("V"), QDate::currentDate().addYears(1)}});

    TCad_SolDevWindow w;
    w.resize(1200, 760);
    w.show();
    espera();
    TCad_SolDev &l = *w.logica();
    l.Incluir();
    l.SOLDEV1.fieldByName("CCUSTO").setValue(8);
    l.SOLDEV1.fieldByName("CODIGOINT").setValue(atendimento);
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

namespace {

// The window on screen and active, as the nurse has it: keys and clicks reach its real widgets.
void mostraAtiva(QWidget &w)
{
    w.resize(1200, 760);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// `texto` typed over what the box holds.
void digitaNaCaixa(QLineEdit *caixa, const QString &texto)
{
    QTest::mouseClick(caixa, Qt::LeftButton);
    QTest::keyClick(caixa, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(caixa, texto);
}

// A double click as the window system delivers it: press, release, press, double click, release.
void dobraClique(QWidget *w, QPoint ponto)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, ponto);
    QTest::mousePress(w, Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(w, Qt::LeftButton, {}, ponto);
    QTest::mouseRelease(w, Qt::LeftButton, {}, ponto);
}

void clicaCelula(DBGrid *g, const QModelIndex &i)
{
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
}

} // namespace

// The nurse's way through a new request, in her order: Ctrl+N, the cost centre, "Incluir Item",
// a double click on the new line's code, the code typed, "Gravar Item"; then "Incluir Item"
// twice and a click back in the header. The request is saved as its lines are entered, so the
// line is stored under it; no box asks for a product while none was chosen.
TEST_F(TCad_SolDevWindowTest, ANewRequestTypedByTheNurseStoresItsProduct)
{
    TCad_SolDevWindow w;
    mostraAtiva(w);
    TCad_SolDev &l = *w.logica();
    auto *estado = w.findChild<QLabel *>(QStringLiteral("l_Status"));
    auto *cc = w.findChild<QLineEdit *>(QStringLiteral("w_CCusto"));
    auto *grade = w.findChild<DBGrid *>(QStringLiteral("DBGridProdutos"));
    auto *novoItem = w.findChild<QPushButton *>(QStringLiteral("BotaoNovoItem"));
    auto *gravaItem = w.findChild<QPushButton *>(QStringLiteral("BotaoGravarItem"));
    ASSERT_TRUE(estado && cc && grade && novoItem && gravaItem);

    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(l.SOLDEV1.state(), Dataset::State::Insert);
    digitaNaCaixa(cc, QStringLiteral("8"));
    QTest::mouseClick(novoItem, Qt::LeftButton);
    espera();
    EXPECT_EQ(l.SOLDEV1.state(), Dataset::State::Browse) << a.prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(estado->text(), QStringLiteral("Navegando..."));
    const qint64 pedido = l.PedidoMostrado();
    ASSERT_GT(pedido, 0);
    ASSERT_EQ(l.SOLDEV2.state(), Dataset::State::Insert);
    const QModelIndex codigo = grade->currentIndex();
    ASSERT_EQ(codigo.column(), colunaDe(grade, "CODIGO"));

    dobraClique(grade->viewport(), grade->visualRect(codigo).center() - QPoint(8, 0));
    espera();
    EXPECT_TRUE(a.prompter.texts().isEmpty()) << a.prompter.texts().join(u'|').toStdString();
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "the code's cell is open for typing";
    ASSERT_TRUE(grade->isAncestorOf(editor));
    QTest::keyClicks(editor, QString::number(produto));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::mouseClick(gravaItem, Qt::LeftButton);
    espera();
    EXPECT_TRUE(a.prompter.texts().isEmpty()) << a.prompter.texts().join(u'|').toStdString();
    const QString linhas = QStringLiteral("SELECT COUNT(*) FROM SOLDEV2 WHERE NUMERO = :N AND CODIGO = :P");
    EXPECT_EQ(le(a.dbs.zelva(), linhas, {{QStringLiteral("N"), pedido}, {QStringLiteral("P"), produto}}).toInt(), 1);

    QTest::mouseClick(novoItem, Qt::LeftButton);
    espera();
    QTest::mouseClick(novoItem, Qt::LeftButton);
    espera();
    QTest::mouseClick(cc, Qt::LeftButton);
    espera();
    EXPECT_TRUE(a.prompter.texts().isEmpty()) << a.prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(l.SOLDEV2.state(), Dataset::State::Insert) << "the empty line waits for its product";
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SOLDEV2 WHERE NUMERO = :N"), {{QStringLiteral("N"), pedido}})
                  .toInt(),
              1);
}

// A product picked by the code's "..." button, then its lot by the lot's button: the lots
// offered are those of the stock the request goes back to (2), not of the stock the screen runs
// in (1); for a patient's request, those that stock issued to the patient. The line is stored
// under the request.
TEST_F(TCad_SolDevWindowTest, TheLotButtonOffersTheLotsOfTheStockThatServed)
{
    const QDate validade = QDate::currentDate().addYears(1);
    for (const char *estoque : {"1", "2"}) {
        const qint64 nota = criaNota(NovaNota{.stok = QLatin1String(estoque)}, {4});
        executa(a.dbs.zelva(), QStringLiteral("UPDATE DEV2 SET LOTE = :L, VALIDADE = :V WHERE CODDEV = :N"),
                {{QStringLiteral("N"), nota},
                 {QStringLiteral("L"), QStringLiteral("LOTE-EST") + QLatin1String(estoque)},
                 {QStringLiteral("V"), validade}});
    }
    const qint64 paciente = novoAtendimento();
    for (const char *estoque : {"1", "2"}) {
        saida(produto, 2, paciente);
        executa(a.dbs.zelva(), QStringLiteral("UPDATE SAIDA2 SET LOTE = :L, VALIDADE = :V, MOVSTOK = :S "
                                              "WHERE CODSAIDA = (SELECT MAX(CODSAIDA) FROM SAIDA1)"),
                {{QStringLiteral("L"), QStringLiteral("LOTE-PAC") + QLatin1String(estoque)},
                 {QStringLiteral("V"), validade},
                 {QStringLiteral("S"), QLatin1String(estoque)}});
    }
    ConsultaFixa consulta;
    consulta.escolha = produto;
    consulta.descricoes.insert(QStringLiteral("8"), {{QStringLiteral("CCUSTO"), 8}, {QStringLiteral("A_NOME"), QStringLiteral("ALA")}});

    TCad_SolDevWindow w;
    mostraAtiva(w);
    TCad_SolDev &l = *w.logica();
    auto *cc = w.findChild<QLineEdit *>(QStringLiteral("w_CCusto"));
    auto *estoque = w.findChild<QLineEdit *>(QStringLiteral("w_Estoque"));
    auto *atendimento = w.findChild<QLineEdit *>(QStringLiteral("w_CodigoInt"));
    auto *grade = w.findChild<DBGrid *>(QStringLiteral("DBGridProdutos"));
    auto *novoItem = w.findChild<QPushButton *>(QStringLiteral("BotaoNovoItem"));
    auto *gravaItem = w.findChild<QPushButton *>(QStringLiteral("BotaoGravarItem"));
    ASSERT_TRUE(cc && estoque && atendimento && grade && novoItem && gravaItem);

    const std::pair<qint64, QString> casos[] = {{0, QStringLiteral("LOTE-EST2")}, {paciente, QStringLiteral("LOTE-PAC2")}};
    for (const auto &[doPaciente, esperado] : casos) {
        SCOPED_TRACE(esperado.toStdString());
        // the screen is the active window again once the lot chooser of the last round closed
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
        ASSERT_EQ(l.SOLDEV1.state(), Dataset::State::Insert) << a.prompter.texts().join(u'|').toStdString();
        digitaNaCaixa(cc, QStringLiteral("8"));
        digitaNaCaixa(estoque, QStringLiteral("2"));
        if (doPaciente)
            digitaNaCaixa(atendimento, QString::number(doPaciente));
        QTest::mouseClick(novoItem, Qt::LeftButton);
        espera();
        const qint64 pedido = l.PedidoMostrado();
        ASSERT_GT(pedido, 0) << a.prompter.texts().join(u'|').toStdString();
        ASSERT_EQ(l.SOLDEV1.fieldByName("CODIGOINT").asLargeInt(), doPaciente);
        ASSERT_EQ(l.SOLDEV2.state(), Dataset::State::Insert);
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->buttonRect(grade->currentIndex()).center());
        espera();
        EXPECT_EQ(l.SOLDEV2.fieldByName("CODIGO").asLargeInt(), produto);

        const QModelIndex lote = grade->model()->index(grade->currentIndex().row(), colunaDe(grade, "LOTE"));
        clicaCelula(grade, lote);
        ASSERT_EQ(grade->currentIndex(), lote);
        QStringList oferecidos;
        quandoAbrir<TSelecionaLoteValidadeDialog>([&oferecidos, esperado](TSelecionaLoteValidadeDialog *d) {
            auto *lista = d->findChild<DBGrid *>(QStringLiteral("DBGrid1"));
            for (int i = 0; lista && i < lista->model()->rowCount(); ++i) {
                const QModelIndex celula = lista->model()->index(i, colunaDe(lista, "LOTE"));
                oferecidos << celula.data().toString().trimmed();
                if (oferecidos.last() == esperado)
                    lista->setCurrentIndex(celula);
            }
            d->accept();
        });
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->buttonRect(lote).center());
        espera();
        EXPECT_TRUE(oferecidos.contains(esperado)) << oferecidos.join(u'|').toStdString();
        for (const char *alheio : {"LOTE-EST1", "LOTE-PAC1"})
            EXPECT_FALSE(oferecidos.contains(QLatin1String(alheio))) << oferecidos.join(u'|').toStdString();
        if (doPaciente)
            EXPECT_EQ(oferecidos, QStringList{esperado}) << "only what the patient was given";
        EXPECT_EQ(l.SOLDEV2.fieldByName("LOTE").asString().trimmed(), esperado);

        QTest::mouseClick(gravaItem, Qt::LeftButton);
        espera();
        EXPECT_TRUE(a.prompter.texts().isEmpty()) << a.prompter.texts().join(u'|').toStdString();
        EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT LOTE FROM SOLDEV2 WHERE NUMERO = :N AND CODIGO = :P"),
                     {{QStringLiteral("N"), pedido}, {QStringLiteral("P"), produto}})
                      .toString()
                      .trimmed(),
                  esperado);
    }
}

// A printed request shown, the user keys a new line and saves it: refused; OK, then Ctrl+N
// (a new request) must not let the refused line in on the way.
TEST_F(TCad_SolDevWindowTest, APrintedRequestTakesNoLineAfterTheRefusalNorOnCtrlN)
{
    const qint64 pedido = le(a.dbs.zelva(), QStringLiteral("INSERT INTO SOLDEV1 (NUMERO, CCUSTO, DATA, CODIGO, A_CODIGO1, ESTOQUE, "
                                                           "IMPRESSO) VALUES (0, 8, CURRENT_DATE, 1, 1, 1, 'S') RETURNING NUMERO"))
                              .toLongLong();
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SOLDEV2 (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE) VALUES (0, :N, :P, 1)"),
            {{QStringLiteral("N"), pedido}, {QStringLiteral("P"), produto}});
    auto linhas = [&] {
        return conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SOLDEV2 WHERE NUMERO = :N"), {{QStringLiteral("N"), pedido}});
    };
    TCad_SolDevWindow w;
    w.resize(1100, 700);
    w.show();
    QApplication::setActiveWindow(&w);
    espera();
    TCad_SolDev &l = *w.logica();
    ASSERT_TRUE(l.Mostra(pedido));
    espera();
    auto *incluir = w.findChild<QPushButton *>(QStringLiteral("BotaoNovoItem"));
    auto *gravar = w.findChild<QPushButton *>(QStringLiteral("BotaoGravarItem"));
    ASSERT_NE(incluir, nullptr);
    ASSERT_NE(gravar, nullptr);

    QTest::mouseClick(incluir, Qt::LeftButton);
    espera();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), QString::number(produto));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    espera();
    a.prompter.shown.clear();
    QTest::mouseClick(gravar, Qt::LeftButton);
    espera();
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Não é possivel fazer edição com a solicitação travada.")});
    EXPECT_EQ(linhas(), 1);

    QWidget *foco = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
    QTest::keyClick(foco, Qt::Key_N, Qt::ControlModifier);
    espera();
    EXPECT_EQ(linhas(), 1) << a.prompter.texts().join(u'|').toStdString();
    if (l.SOLDEV1.isEditing())
        l.Cancelar();
    EXPECT_EQ(linhas(), 1) << a.prompter.texts().join(u'|').toStdString();
}

// Another workstation prints the request shown; the user keys a new line, or a new quantity on
// a stored one, and saves: refused; OK and Esc: the screen browses the lines as stored. Deleting
// a stored line then deletes that line, and the grid shows the one left, as stored.
TEST_F(TCad_SolDevWindowTest, ALineRefusedOnARequestPrintedElsewhereLeavesTheStoredLinesShown)
{
    const qint64 outro =
        le(a.dbs.zelva(), QStringLiteral("SELECT MIN(NUMERO) FROM PRODUTOS WHERE ATIVO = 'S' AND NUMERO > :P"),
           {{QStringLiteral("P"), produto}})
            .toLongLong();
    ASSERT_GT(outro, produto);
    for (const bool nova : {true, false}) {
        SCOPED_TRACE(nova ? "linha nova" : "quantidade alterada");
        const qint64 pedido =
            le(a.dbs.zelva(), QStringLiteral("INSERT INTO SOLDEV1 (NUMERO, CCUSTO, DATA, CODIGO, A_CODIGO1, ESTOQUE) "
                                             "VALUES (0, 8, CURRENT_DATE, 1, 1, 1) RETURNING NUMERO"))
                .toLongLong();
        for (const auto &[p, q] : {std::pair{produto, 2}, std::pair{outro, 4}})
            executa(a.dbs.zelva(),
                    QStringLiteral("INSERT INTO SOLDEV2 (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE) VALUES (0, :N, :P, :Q)"),
                    {{QStringLiteral("N"), pedido}, {QStringLiteral("P"), p}, {QStringLiteral("Q"), q}});
        auto gravadas = [&] {
            return le(a.dbs.zelva(), QStringLiteral("SELECT LIST(CODIGO || '=' || CAST(QUANTIDADE AS INTEGER)) FROM "
                                                    "(SELECT CODIGO, QUANTIDADE FROM SOLDEV2 WHERE NUMERO = :N ORDER BY CODIGO)"),
                      {{QStringLiteral("N"), pedido}})
                .toString();
        };
        TCad_SolDevWindow w;
        w.resize(1100, 700);
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        TCad_SolDev &l = *w.logica();
        ASSERT_TRUE(l.Mostra(pedido));
        espera();
        auto *itens = w.findChild<DBGrid *>(QStringLiteral("DBGridProdutos"));
        ASSERT_NE(itens, nullptr);
        auto mostradas = [&] {
            QStringList r;
            for (int i = 0; i < itens->model()->rowCount(); ++i)
                r << itens->model()->index(i, colunaDe(itens, "CODIGO")).data().toString().trimmed() + u'='
                         + QString::number(itens->model()->index(i, colunaDe(itens, "QUANTIDADE")).data().toString()
                                               .replace(u',', u'.').toDouble());
            r.sort();
            return r.join(u',');
        };
        const QString antes = gravadas();
        executa(a.dbs.zelva(), QStringLiteral("UPDATE SOLDEV1 SET IMPRESSO = 'S' WHERE NUMERO = :N"),
                {{QStringLiteral("N"), pedido}});

        if (nova) {
            QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("BotaoNovoItem")), Qt::LeftButton);
            espera();
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            QTest::keyClicks(QApplication::focusWidget(), QString::number(produto));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            espera();
        } else {
            const QModelIndex quantidade = itens->model()->index(0, colunaDe(itens, "QUANTIDADE"));
            clicaCelula(itens, quantidade);
            espera();
            QTest::keyClick(itens, Qt::Key_F2);
            espera();
            QWidget *foco = QApplication::focusWidget();
            ASSERT_NE(foco, nullptr);
            QTest::keyClick(foco, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(foco, QStringLiteral("3"));
            QTest::keyClick(foco, Qt::Key_Tab);
            espera();
        }
        a.prompter.shown.clear();
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("BotaoGravarItem")), Qt::LeftButton);
        espera();
        EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Não é possivel fazer edição com a solicitação travada.")});
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : itens, Qt::Key_Escape);
        espera();

        EXPECT_EQ(gravadas(), antes);
        EXPECT_EQ(l.SOLDEV2.state(), Dataset::State::Browse);
        EXPECT_EQ(mostradas(), antes);
        EXPECT_EQ(w.findChild<BarraCadastro *>()->Estado()->text(), QStringLiteral("Navegando..."));

        // A printed request's lines may still go: the one the user clicks goes, the other stays
        // shown as stored.
        clicaCelula(itens, itens->model()->index(0, colunaDe(itens, "CODIGO")));
        espera();
        const qint64 apagado = l.SOLDEV2.fieldByName("CODIGO").asLargeInt();
        a.prompter.shown.clear();
        a.prompter.answers = {Prompter::mrYes};
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("BotaoExcluirItem")), Qt::LeftButton);
        espera();
        const QString resta = apagado == produto ? QStringLiteral("%1=4").arg(outro) : QStringLiteral("%1=2").arg(produto);
        EXPECT_EQ(gravadas(), resta) << a.prompter.texts().join(u'|').toStdString();
        EXPECT_EQ(mostradas(), resta);
        EXPECT_EQ(l.SOLDEV2.state(), Dataset::State::Browse);
    }
}
