// The purchase order screen in the running program, offscreen: opened from "&Pedido/Tomada de
// Preços", an order saved with formatted notes that come back as they were written, and an order
// completed as a buyer does it and ticked on the list. With ZELVARO_CAPTURA naming a folder, the
// pages are saved there as pictures, to look at under Xvfb.

#include "shell/JanelaPrincipalTeste.h"

#include "core/TDadosAmbiente.h"

#include "base/ControleDeErro.h"
#include "purchasing/TCad_PC.h"
#include "purchasing/TCad_PCWindow.h"
#include "purchasing/TelasCompras.h"
#include "report/Report.h"
#include "report/ReportDocument.h"
#include "rtf/TextoRtf.h"
#include "shell/MenuPrincipalWindow.h"
#include "shell/PerfilUsuarioWindow.h"
#include "shell/TPrincipalWindow.h"
#include "ui/BarraCadastro.h"
#include "ui/DBGrid.h"
#include "ui/TCheckDBGrid.h"
#include "ui/EditorRtf.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string_view>

namespace {

// Runs the main window on test databases and gives the tests the purchase order screen as a user
// would reach it. The constructor registers the screens, shows the window and waits for the user
// to be active, so each test checks pronto before going on. Errors that reach the error translator
// are gathered in erros, while messages to the user are kept by the prompter. The tests act
// through widgets, through the screen's logic object or through both, then compare the datasets
// with what the database holds. Rows a test needs on the first display are inserted before
// abrePedidos.
struct Programa : AmbientePrincipal {
    Programa()
    {
        RegistraTelasCompras();
        janela = criaJanelaPrincipal(*this, QStringLiteral("1"), 1);
        janela->logica().IniciaPerfil = [this] { PerfilUsuarioWindow::inicia(*janela, QString()); };
        criaDados();
        janela->show();
        janela->activateWindow();
        // The wait ends when the user is in use and the first activation is over; if it runs out,
        // pronto stays false and the test stops at its first assertion.
        pronto = espera([&] { return ctx.UsuarioEmUso == u"1" && !ctx.PrimeiraAtivacao; });
        // Messages shown while starting are dropped, because the tests compare the complete list
        // of messages.
        prompter.shown.clear();
        // The exception is thrown again to learn its type. A SilentAbort leaves no entry and other
        // standard exceptions leave their text, so an empty erros means that no such error came
        // through.
        DefineTradutorDeErros([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const SilentAbort &) {
            } catch (const std::exception &x) {
                erros << QString::fromUtf8(x.what());
            }
            return true;
        });
    }
    ~Programa()
    {
        // The translator captures this object, so it is removed before the window and the rest are
        // torn down.
        DefineTradutorDeErros(nullptr);
        janela.reset();
    }

    // Triggers the menu item by its caption and searches the open subwindows for the screen. Gives
    // nullptr both when the item does not exist and when no such screen opened; the caller does
    // not own the result.
    TCad_PCWindow *abrePedidos()
    {
        QAction *item = janela->menu()->acao(QStringLiteral("&Pedido/Tomada de Preços"));
        if (!item)
            return nullptr;
        item->trigger();
        for (QMdiSubWindow *s : janela->areaTelas()->subWindowList())
            if (auto *w = qobject_cast<TCad_PCWindow *>(s->widget()))
                return w;
        return nullptr;
    }

    bool pronto = false;
    QStringList erros;
    std::unique_ptr<TPrincipalWindow> janela;
};

// Does nothing unless the folder is given. The picture is of the whole top-level window that holds
// the widget, not of the widget alone.
void captura(QWidget *w, const QString &nome)
{
    const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA");
    if (!pasta.isEmpty())
        w->window()->grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
}

// Writes to the dataset's current row, so the callers first append a row or put the record in
// insertion.
void poe(Dataset &d, const char *campo, const QVariant &v)
{
    d.fieldByName(QLatin1String(campo)).setValue(v);
}

// Digits and Enter typed on whatever has the keyboard, as the keyboard's keys go.
void digita(const QString &texto)
{
    for (const QChar c : texto) {
        // The focus is looked up before each key because the first digit can open a cell editor,
        // and the digits after it belong to that editor. Just digits work here: the key code is
        // counted from the 0 key.
        QWidget *foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QTest::keyClick(foco, Qt::Key(Qt::Key_0 + c.digitValue()), Qt::NoModifier);
    }
    // Enter goes to whatever holds the focus by then, normally the editor the digits opened, and
    // so completes the cell.
    QWidget *foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    QTest::keyClick(foco, Qt::Key_Return);
}

} // namespace

// Writes three paragraphs with different formats, saves, and then checks them twice: in the text
// stored in the database and in the editor after the order is loaded again.
TEST(TCad_PCWindow, ObservacoesFormatadasVoltamComoForamEscritas)
{
    Programa p;
    ASSERT_TRUE(p.pronto);
    TCad_PCWindow *w = p.abrePedidos();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Pedido/Orçamento de Compras"));
    auto *abas = w->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    ASSERT_NE(abas, nullptr);
    EXPECT_EQ(abas->tabText(1), QStringLiteral("Lista de Pedidos"));

    TCad_PC &c = *w->logica();
    auto *barra = w->findChild<BarraCadastro *>();
    ASSERT_NE(barra, nullptr);
    barra->acao(AcoesCadastro::Incluir)->trigger();
    ASSERT_EQ(c.PC1.state(), Dataset::State::Insert);
    EditorRtf *ed = w->editorObservacao();
    EXPECT_FALSE(ed->isReadOnly());
    // Supplier and type are written straight to the dataset, as this test is about the notes and
    // not about those boxes.
    protege([&] {
        c.PC1.fieldByName("CLIFOR")
            .setValue(le(p.dbs.zelva(), QStringLiteral("SELECT MIN(FORNECEDOR) FROM CADASTRO")));
        c.PC1.fieldByName("TIPO").setValue(QStringLiteral("O-Orçamento"));
    });

    ed->clear();
    ed->alinha(Qt::AlignHCenter);
    ed->alternaNegrito();
    ed->insertPlainText(QStringLiteral("Entrega urgente"));
    // Bold is a toggle, so this second call ends it and keeps it out of the paragraphs that
    // follow.
    ed->alternaNegrito();
    ed->textCursor().insertBlock();
    // A new block takes over the format of the one before it, so the centring has to be undone
    // here.
    ed->alinha(Qt::AlignLeft);
    ed->alternaMarcador();
    ed->insertPlainText(QStringLiteral("Nota em duas vias"));
    // The bullet was switched on once, for the second paragraph; the third must inherit it from
    // the new block, which doc[2].marcador confirms.
    ed->textCursor().insertBlock();
    ed->insertPlainText(QStringLiteral("Boleto com 28 dias"));
    barra->acao(AcoesCadastro::Salvar)->trigger();
    EXPECT_EQ(p.erros, QStringList());
    const qint64 numero = c.PedidoMostrado();
    ASSERT_GT(numero, 0);

    // Read by a query of its own, so that the check is on what was stored and not on what the
    // dataset still holds.
    const QString gravado = le(p.dbs.zelva(), QStringLiteral("SELECT OBSERVACAO FROM PC1 WHERE NUMERO = :N"),
                                            {{QStringLiteral("N"), numero}})
                                .toString();
    EXPECT_TRUE(TextoRtf::ehRtf(gravado)) << gravado.toStdString();
    const TextoRtf::Documento doc = TextoRtf::documento(gravado);
    ASSERT_EQ(doc.size(), 3);
    EXPECT_EQ(doc[0].alinhamento, TextoRtf::Alinhamento::Centro);
    ASSERT_FALSE(doc[0].trechos.isEmpty());
    EXPECT_TRUE(doc[0].trechos[0].negrito);
    EXPECT_FALSE(doc[0].marcador);
    EXPECT_TRUE(doc[1].marcador);
    EXPECT_TRUE(doc[2].marcador);
    EXPECT_EQ(doc[2].texto(), QStringLiteral("Boleto com 28 dias"));

    // Shown again after another order, the editor holds the same formats, read-only while browsing.
    protege([&] { c.Navega(1); });
    ASSERT_TRUE(c.MostraPedido(numero));
    EXPECT_TRUE(ed->isReadOnly());
    // Compared as raw text: loading the stored notes and writing them out again must give the same
    // RTF, character by character.
    EXPECT_EQ(ed->rtf(), gravado);
    QTextCursor cursor(ed->document()->firstBlock());
    // One position into the paragraph, so that the format reported is that of its first letter.
    cursor.movePosition(QTextCursor::Right);
    ed->setTextCursor(cursor);
    EXPECT_TRUE(ed->formato().negrito);
    EXPECT_EQ(ed->formato().alinhamento, Qt::AlignHCenter);
}

// Builds an order of two product lines, a service, three instalments and an apportionment through
// the logic object, then goes to the list page and ticks the order there.
TEST(TCad_PCWindow, PedidoCompletoComServicoParcelasRateioEMarcadoNaLista)
{
    Programa p;
    ASSERT_TRUE(p.pronto);
    TCad_PCWindow *w = p.abrePedidos();
    ASSERT_NE(w, nullptr);
    w->window()->resize(1400, 900);
    TCad_PC &c = *w->logica();
    auto *barra = w->findChild<BarraCadastro *>();
    ASSERT_NE(barra, nullptr);
    barra->acao(AcoesCadastro::Incluir)->trigger();
    const QVariant fornecedor = le(p.dbs.zelva(), QStringLiteral("SELECT MIN(FORNECEDOR) FROM CADASTRO"));
    ASSERT_TRUE(protege([&] {
        poe(c.PC1, "CLIFOR", fornecedor);
        poe(c.PC1, "TIPO", QStringLiteral("O-Orçamento"));
    }));
    EditorRtf *ed = w->editorObservacao();
    ed->alternaNegrito();
    ed->insertPlainText(QStringLiteral("Entregar no almoxarifado central"));
    // The header is saved before the lines, because they need the order's number.
    barra->acao(AcoesCadastro::Salvar)->trigger();
    const qint64 numero = c.PedidoMostrado();
    ASSERT_GT(numero, 0);

    ASSERT_TRUE(protege([&] {
        // The lowest and the highest active product with a known unit stand for two products,
        // without fixing numbers of the test data.
        const QVariantList lista = {
            le(p.dbs.zelva(), QStringLiteral("SELECT MIN(P.NUMERO) FROM PRODUTOS P JOIN MEDIDAS M ON "
                                                          "M.UNIDADE = P.COD_EMBALAGEM WHERE P.ATIVO = 'S'")),
            le(p.dbs.zelva(), QStringLiteral("SELECT MAX(P.NUMERO) FROM PRODUTOS P JOIN MEDIDAS M ON "
                                                          "M.UNIDADE = P.COD_EMBALAGEM WHERE P.ATIVO = 'S'"))};
        for (const QVariant &produto : lista) {
            c.PC2.append();
            poe(c.PC2, "NUMERO", produto);
            poe(c.PC2, "QUANTIDADE", 10);
            poe(c.PC2, "UNITARIO", QStringLiteral("12.5"));
            c.PC2.post();
        }
        // The services are opened before the append, as the apportionment is further down.
        c.AbreServicos(true);
        c.PC_SERVICOS.append();
        poe(c.PC_SERVICOS, "DESCRICAO", QStringLiteral("INSTALAÇÃO DOS EQUIPAMENTOS"));
        poe(c.PC_SERVICOS, "UNITARIO", 50);
        c.PC_SERVICOS.post();
        // Run after the lines and the service are posted, so that the instalments below start from
        // the final amounts.
        c.RecalculaTotalBruto();
        for (int i = 1; i <= 3; ++i) {
            c.PC3.append();
            poe(c.PC3, "VENCIMENTO", QDateTime(QDate::currentDate().addDays(30 * i), QTime(0, 0)));
            c.SaiDoVencimento();
            // The first two instalments are 80 each and the last takes what is still uncovered:
            // 300 - 80 - 80 leaves 140, so the three add up to the net.
            poe(c.PC3, "VALOR", i < 3 ? QVariant(80) : c.PC1.fieldByName("DIFERENCA").value());
            c.PC3.post();
        }
        c.AbreRateio(true);
        for (int depto = 1; depto <= 2; ++depto) {
            c.PC4.append();
            poe(c.PC4, "DEPTO", depto);
            poe(c.PC4, "CUSTOS", 1);
            // Two departments at 125 share 250, the value of the products without the service.
            poe(c.PC4, "VALOR", 125);
            c.PC4.post();
        }
    }));
    EXPECT_EQ(p.erros, QStringList());
    // The total counts the products alone, 2 x 10 x 12,50; the service enters the net and not this
    // field.
    EXPECT_EQ(c.PC1.fieldByName("TOTAL").asDecimal().toString(2), QStringLiteral("250.00"));
    // The instalments cover the net, which takes in the service line (250 + 50).
    EXPECT_EQ(c.PC1.fieldByName("PARCELA").asDecimal().toString(2), QStringLiteral("300.00"));
    EXPECT_EQ(c.PC4.recordCount(), 2);
    EXPECT_EQ(c.PC3.recordCount(), 3);
    auto *linhas = w->findChild<QTabWidget *>(QStringLiteral("PageControl2"));
    ASSERT_NE(linhas, nullptr);
    linhas->setCurrentIndex(2);
    auto *parcelas = w->findChild<QAbstractItemView *>(QStringLiteral("GradeParcelas"));
    ASSERT_NE(parcelas, nullptr);
    // The grid may fill after its page is shown, so the row count is waited for and not read at
    // once.
    EXPECT_TRUE(espera([&] { return parcelas->model()->rowCount() == 3; }));
    const char *const paginas[] = {"produtos", "servicos", "parcelas", "rateio"};
    for (int i = 0; i < 4; ++i) {
        linhas->setCurrentIndex(i);
        // The condition never holds, so this simply lets the program run for the whole time given
        // and the page is drawn before its picture.
        espera([] { return false; }, 100);
        captura(w, QStringLiteral("pedido-") + QLatin1String(paginas[i]));
    }

    auto *abas = w->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    abas->setCurrentIndex(1);
    w->findChild<QPushButton *>(QStringLiteral("BtnAtualizar"))->click();
    EXPECT_EQ(p.erros, QStringList());
    // Puts the list's dataset on the order just made; the grid's current row is then set from the
    // dataset, because toggleCurrent acts on the grid's current row.
    ASSERT_TRUE(c.Lista.locate(QStringLiteral("NUMERO"), numero));
    auto *grade = w->findChild<TCheckDBGrid *>(QStringLiteral("GradeLista"));
    ASSERT_NE(grade, nullptr);
    grade->setCurrentIndex(grade->model()->index(c.Lista.currentRow(), 0));
    grade->toggleCurrent();
    // Both columns are joined in one text, trimmed of padding. S is the tick and 1 equals the
    // number of the user running the test.
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT TRIM(CHECADO) || '/' || TRIM(CODIGOANTIGO) FROM PC1 "
                                                            "WHERE NUMERO = :N"),
                              {{QStringLiteral("N"), numero}})
                  .toString(),
              QStringLiteral("S/1"));
    // Just the label's beginning is compared, since the amount depends on the other orders in the
    // list.
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("TotalLista"))->text().left(7), QStringLiteral("Total: "));
    espera([] { return false; }, 100);
    captura(w, QStringLiteral("pedido-lista"));
}

// The print action goes to the preview, or to the printer with "Direto" ticked; "WhatsApp"
// without a gateway key tells the user and sends nothing.
TEST(TCad_PCWindow, ImprimirVaiAPreviaOuImpressoraEWhatsAppSemChaveAvisa)
{
    Programa p;
    ASSERT_TRUE(p.pronto);
    TCad_PCWindow *w = p.abrePedidos();
    ASSERT_NE(w, nullptr);
    w->window()->resize(1400, 900);
    TCad_PC &c = *w->logica();
    const qint64 numero = c.PedidoMostrado();
    ASSERT_GT(numero, 0);
    std::vector<bool> saidas;
    // Takes the place of the preview and the printer: it notes which of the two was asked for and
    // prepares the report to see that it has pages.
    c.mostraRelatorio = [&](Report &r, bool direto) {
        saidas.push_back(direto);
        EXPECT_FALSE(r.prepare().pages.empty());
    };
    auto *barra = w->findChild<BarraCadastro *>();
    ASSERT_NE(barra, nullptr);
    barra->acao(AcoesCadastro::Imprimir)->trigger();
    barra->chkImpressao()->setChecked(true);
    barra->acao(AcoesCadastro::Imprimir)->trigger();
    // The first print, with the box unticked, asks for the preview and the second for the printer.
    // The prompter's messages are added on failure, as a refusal would show there.
    EXPECT_EQ(saidas, (std::vector<bool>{false, true})) << p.prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(c.PedidoMostrado(), numero);

    Transaction tr(p.dbs.zelva());
    // The supplier gets a phone number first, so that a missing one cannot be the reason why
    // nothing is sent.
    executa(tr, QStringLiteral("UPDATE CADASTRO SET NUM0800 = '31977776666' WHERE FORNECEDOR = "
                                          "(SELECT CLIFOR FROM PC1 WHERE NUMERO = :N)"),
                       {{QStringLiteral("N"), numero}});
    p.prompter.shown.clear();
    auto *whats = w->findChild<QPushButton *>(QStringLiteral("BtnWhatsApp"));
    ASSERT_NE(whats, nullptr);
    whats->click();
    // The whole list is compared, so a second message would fail the test too.
    EXPECT_EQ(p.prompter.texts(), QStringList{QStringLiteral("Sem Comunicação com Whatsapp")});
    ASSERT_NE(w->findChild<QPushButton *>(QStringLiteral("BtnEmail")), nullptr);
    captura(w, QStringLiteral("pedido-compra-botoes"));
}

// The company's signature model is read again whenever the screen comes back to the front: the
// controllership's button and list column follow a change made while the screen stayed open.
TEST(TCad_PCWindow, ModeloDeAssinaturaRelidoAoVoltarATela)
{
    Programa p;
    ASSERT_TRUE(p.pronto);
    TCad_PCWindow *w = p.abrePedidos();
    ASSERT_NE(w, nullptr);
    auto *controladoria = w->findChild<QPushButton *>(QStringLiteral("BtnAssinaControladoria"));
    ASSERT_NE(controladoria, nullptr);
    auto *lista = w->findChild<QTableView *>(QStringLiteral("GradeLista"));
    ASSERT_NE(lista, nullptr);
    // Finds the column by its caption, which ends in a space, and gives -1 when there is none.
    const auto colunaSegunda = [lista] {
        for (int c = 0; c < lista->model()->columnCount(); ++c)
            if (lista->model()->headerData(c, Qt::Horizontal).toString() == u"2ª ")
                return c;
        return -1;
    };
    ASSERT_GE(colunaSegunda(), 0);
    // Only N hides the controllership. The sequence goes from N to S and back, which shows that
    // the screen follows changes both ways, and an empty value behaves like S.
    for (const char *modelo : {"N", "S", "N", ""}) {
        SCOPED_TRACE(modelo);
        // The comparison goes through string_view because two char pointers would be compared by
        // address.
        const bool duas = modelo == std::string_view("N");
        // Names and values are in two lists matched by position, so a new setting is appended to
        // both, while an existing one changes its value in place.
        const qsizetype i = p.ctx.VetorConfig.indexOf(QStringLiteral("ModAssPedCompra"));
        if (i < 0) {
            p.ctx.VetorConfig << QStringLiteral("ModAssPedCompra");
            p.ctx.VetorConfigVal << QLatin1String(modelo);
        } else {
            p.ctx.VetorConfigVal[i] = QLatin1String(modelo);
        }
        // The activation is sent directly to the screen, so the test does not depend on a window
        // manager giving it the focus.
        QEvent ativa(QEvent::WindowActivate);
        QApplication::sendEvent(w, &ativa);
        // isHidden tells whether the button itself was hidden, whatever the state of the windows
        // around it.
        EXPECT_EQ(controladoria->isHidden(), duas);
        EXPECT_EQ(controladoria->isEnabled(), !duas);
        EXPECT_EQ(lista->isColumnHidden(colunaSegunda()), duas);
    }
}

// The list's supplier filter: its drop-down names the supplier whose code is typed, and a name
// picked there writes its code, which the filter then uses.
TEST(TCad_PCWindow, FiltroDeFornecedorDaListaComSuaListaPorNome)
{
    Programa p;
    ASSERT_TRUE(p.pronto);
    TCad_PCWindow *w = p.abrePedidos();
    ASSERT_NE(w, nullptr);
    w->findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
    const QList<QCheckBox *> marca = w->findChildren<QCheckBox *>();
    QCheckBox *fornecedor = nullptr;
    // This check box is found by its caption, unlike the code box and the drop-down, which are
    // found by object name.
    for (QCheckBox *c : marca)
        if (c->text() == u"Fornecedor")
            fornecedor = c;
    auto *codigo = w->findChild<QLineEdit *>(QStringLiteral("FornecedorFiltro"));
    auto *lista = w->findChild<QComboBox *>(QStringLiteral("FornecedorLista"));
    ASSERT_TRUE(fornecedor && codigo && lista);
    EXPECT_FALSE(lista->isEnabled());
    fornecedor->setChecked(true);
    ASSERT_TRUE(lista->isEnabled());
    // At least two suppliers are needed for the first and the last entry to be different choices.
    ASSERT_GT(lista->count(), 1);
    const QVariant ultimo = lista->itemData(lista->count() - 1);
    codigo->setText(ultimo.toString());
    EXPECT_EQ(lista->currentIndex(), lista->count() - 1);
    // Emitted by hand because changing the index from code does not send activated, which Qt keeps
    // for a choice made by the user.
    emit lista->activated(0);
    EXPECT_EQ(codigo->text(), lista->itemData(0).toString());
    w->findChild<QPushButton *>(QStringLiteral("BtnAtualizar"))->click();
    // The code reaches the filter through the update button, and it must be the one picked from
    // the list, not the one typed before it.
    EXPECT_EQ(w->logica()->FornecedorFiltro, lista->itemData(0).toLongLong());
    EXPECT_EQ(p.erros, QStringList());
}

// An order of 1 x 0,07 signed by the buyer and the controllership, paid in one instalment: the
// quantity changed to 100000 in the line's cell makes it 7.000,00, which the print must refuse
// without the superintendent's signature. The total and the instalment follow the line at once.
TEST(TCad_PCWindow, QuantidadeDigitadaNaLinhaValeParaAsAssinaturasDaImpressao)
{
    Programa p;
    ASSERT_TRUE(p.pronto);
    const qint64 produto = le(p.dbs.zelva(), QStringLiteral("SELECT MIN(P.NUMERO) FROM PRODUTOS P JOIN MEDIDAS M ON "
                                                            "M.UNIDADE = P.COD_EMBALAGEM WHERE P.ATIVO = 'S'"))
                               .toLongLong();
    // The order is inserted with the first two signatures filled and the third left out, and with
    // key 0, the stored number coming back through RETURNING.
    const qint64 numero =
        le(p.dbs.zelva(), QStringLiteral("INSERT INTO PC1 (NUMERO, TIPO, CLIFOR, DATA, TOTAL, DESCONTO, IMPOSTO, ACRESCIMO, "
                                         "PARCELA, CODIGO, A_CODIGO1, ASSINATURA1, ASSINATURA2, CHECADO) VALUES (0, "
                                         "'P-Pedido', (SELECT MIN(FORNECEDOR) FROM CADASTRO), CURRENT_DATE, 0.07, 0, 0, 0, "
                                         "0, 1, 1, 1, 1, 'N') RETURNING NUMERO"))
            .toLongLong();
    const QVariantMap n{{QStringLiteral("N"), numero}};
    executa(p.dbs.zelva(), QStringLiteral("INSERT INTO PC2 (SEQUENCIA, PEDIDOPC, NUMERO, QUANTIDADE, FATOR, UNITARIO, DESCONTO, "
                                          "IPI) VALUES (0, :N, :P, 1, 1, 0.07, 0, 0)"),
            {{QStringLiteral("N"), numero}, {QStringLiteral("P"), produto}});
    executa(p.dbs.zelva(), QStringLiteral("INSERT INTO PC3 (SEQUENCIA, NUMERO, VENCIMENTO, PREVISAO, VALOR) VALUES (0, :N, "
                                          "CURRENT_DATE + 30, CURRENT_DATE + 30, 0.07)"),
            n);
    // The demand for signatures is switched on before the screen opens, one entry in each of the
    // two parallel lists.
    p.ctx.VetorConfig << QStringLiteral("EXIGIRASSINATURA");
    p.ctx.VetorConfigVal << QStringLiteral("S");

    TCad_PCWindow *w = p.abrePedidos();
    ASSERT_NE(w, nullptr);
    w->window()->resize(1400, 900);
    TCad_PC &c = *w->logica();
    // The screen has to open on the order just inserted, because the clicks below act on whatever
    // order is shown.
    ASSERT_EQ(c.PedidoMostrado(), numero);
    int impressoes = 0;
    c.mostraRelatorio = [&](Report &, bool) { ++impressoes; };
    auto *barra = w->findChild<BarraCadastro *>();
    ASSERT_NE(barra, nullptr);

    // Clicked with the mouse instead of triggered as an action, so that the focus moves as it does
    // for a user.
    QTest::mouseClick(barra->botao(AcoesCadastro::Alterar), Qt::LeftButton);
    ASSERT_EQ(c.PC1.state(), Dataset::State::Edit);
    auto *grade = w->findChild<DBGrid *>(QStringLiteral("GradeItens"));
    ASSERT_NE(grade, nullptr);
    // The column is found by its caption, so the test does not depend on the grid's column order.
    int quantidade = -1;
    for (int i = 0; i < grade->model()->columnCount(); ++i)
        if (grade->model()->headerData(i, Qt::Horizontal).toString() == u"Quant.")
            quantidade = i;
    ASSERT_GE(quantidade, 0);
    const QModelIndex celula = grade->model()->index(0, quantidade);
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(celula).center());
    // The digits go to the focused widget, so typing has to wait until the grid has the focus.
    ASSERT_TRUE(espera([&] { return QApplication::focusWidget() == grade; }));
    ASSERT_EQ(grade->currentIndex(), celula);
    digita(QStringLiteral("100000"));
    EXPECT_EQ(p.erros, QStringList());
    // The Enter typed by digita must already have posted the line; a line still in editing would
    // not be in the database for the next check.
    ASSERT_FALSE(c.PC2.isEditing());
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT CAST(QUANTIDADE AS INTEGER) FROM PC2 WHERE PEDIDOPC = :N"), n).toInt(),
              100000);
    // The header's total and its one instalment are the line's at once.
    EXPECT_EQ(c.PC1.fieldByName("LIQUIDO").asDecimal().toString(2), QStringLiteral("7000.00"));
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT CAST(VALOR AS VARCHAR(20)) FROM PC3 WHERE NUMERO = :N"), n).toString(),
              QStringLiteral("7000.00"));

    p.prompter.shown.clear();
    QTest::mouseClick(barra->botao(AcoesCadastro::Imprimir), Qt::LeftButton);
    // 7.000,00 is above the 5.000,00 limit and just two of the three signatures are there. The
    // carriage return belongs to the message.
    EXPECT_EQ(p.prompter.texts(),
              QStringList{QStringLiteral("impossível imprimir nota maior que R$ 5.000,00.\rnecessário 3 assinaturas")});
    // Shows that the refusal came before any report reached the preview or the printer.
    EXPECT_EQ(impressoes, 0);
}

// Typing into a number box of an order shown on screen begins its edit: the keys that follow
// stay in that box, not in the supplier box the window offers on "Alterar".
TEST(TCad_PCWindow, NumeroDigitadoNoCabecalhoMostradoFicaNaCaixaQueComecouAEdicao)
{
    Programa p;
    ASSERT_TRUE(p.pronto);
    TCad_PCWindow *w = p.abrePedidos();
    ASSERT_NE(w, nullptr);
    TCad_PC &c = *w->logica();
    ASSERT_EQ(c.PC1.state(), Dataset::State::Browse);
    ASSERT_FALSE(c.PC1.isEmpty());
    // Remembered to show at the end that none of the typed keys landed in the supplier box.
    const QVariant fornecedor = c.PC1.fieldByName("CLIFOR").value();
    auto *frete = w->findChild<QLineEdit *>(QStringLiteral("VALORFRETE"));
    ASSERT_NE(frete, nullptr);
    // Qt reports a focused widget only while its window is active, so the window is activated
    // before the click.
    w->window()->activateWindow();
    QTest::mouseClick(frete, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), frete);
    // Selects what the box holds, so that the typed number replaces it.
    QTest::keyClick(frete, Qt::Key_A, Qt::ControlModifier);
    for (const QChar ch : QStringLiteral("1.180")) {
        // Each key goes to the widget focused at that moment, so if starting the edit moved the
        // focus, the remaining keys would follow it and the test would fail.
        QWidget *foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QTest::keyClick(foco, ch.toLatin1());
    }
    EXPECT_EQ(QApplication::focusWidget(), frete);
    // Leaving the box with Tab hands the text to the field. The point is a thousands separator, so
    // 1.180 becomes 1180 and not 1,18.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(c.PC1.state(), Dataset::State::Edit);
    EXPECT_EQ(c.PC1.fieldByName("VALORFRETE").asDecimal(), Decimal(1180));
    EXPECT_EQ(c.PC1.fieldByName("CLIFOR").value(), fornecedor);
    EXPECT_EQ(p.erros, QStringList());
    EXPECT_EQ(p.prompter.texts(), QStringList());
    // Drops the open edit, so that the window does not close with a record in editing.
    protege([&] { c.PC1.cancel(); });
}

// An order line of R$ 150.000 (8.000 at 18,75) typed into the order's line is saved
// with the header's total and instalment: the line's computed value holds it.
TEST(TCad_PCWindow, LinhaDeCentoECinquentaMilReaisDigitadaEGravada)
{
    Programa p;
    ASSERT_TRUE(p.pronto);
    const qint64 produto = le(p.dbs.zelva(), QStringLiteral("SELECT MIN(P.NUMERO) FROM PRODUTOS P JOIN MEDIDAS M ON "
                                                            "M.UNIDADE = P.COD_EMBALAGEM WHERE P.ATIVO = 'S'"))
                               .toLongLong();
    const qint64 numero =
        le(p.dbs.zelva(), QStringLiteral("INSERT INTO PC1 (NUMERO, TIPO, CLIFOR, DATA, TOTAL, DESCONTO, IMPOSTO, ACRESCIMO, "
                                         "PARCELA, CODIGO, A_CODIGO1, CHECADO) VALUES (0, 'P-Pedido', "
                                         "(SELECT MIN(FORNECEDOR) FROM CADASTRO), CURRENT_DATE, 18.75, 0, 0, 0, 0, 1, 1, "
                                         "'N') RETURNING NUMERO"))
            .toLongLong();
    const QVariantMap n{{QStringLiteral("N"), numero}};
    executa(p.dbs.zelva(), QStringLiteral("INSERT INTO PC2 (SEQUENCIA, PEDIDOPC, NUMERO, QUANTIDADE, FATOR, UNITARIO, DESCONTO, "
                                          "IPI) VALUES (0, :N, :P, 1, 1, 18.75, 0, 0)"),
            {{QStringLiteral("N"), numero}, {QStringLiteral("P"), produto}});
    executa(p.dbs.zelva(), QStringLiteral("INSERT INTO PC3 (SEQUENCIA, NUMERO, VENCIMENTO, PREVISAO, VALOR) VALUES (0, :N, "
                                          "CURRENT_DATE + 30, CURRENT_DATE + 30, 18.75)"),
            n);

    TCad_PCWindow *w = p.abrePedidos();
    ASSERT_NE(w, nullptr);
    w->window()->resize(1400, 900);
    TCad_PC &c = *w->logica();
    ASSERT_EQ(c.PedidoMostrado(), numero);
    auto *barra = w->findChild<BarraCadastro *>();
    ASSERT_NE(barra, nullptr);
    QTest::mouseClick(barra->botao(AcoesCadastro::Alterar), Qt::LeftButton);
    ASSERT_EQ(c.PC1.state(), Dataset::State::Edit);
    auto *grade = w->findChild<DBGrid *>(QStringLiteral("GradeItens"));
    ASSERT_NE(grade, nullptr);
    int quantidade = -1;
    for (int i = 0; i < grade->model()->columnCount(); ++i)
        if (grade->model()->headerData(i, Qt::Horizontal).toString() == u"Quant.")
            quantidade = i;
    ASSERT_GE(quantidade, 0);
    const QModelIndex celula = grade->model()->index(0, quantidade);
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(celula).center());
    ASSERT_TRUE(espera([&] { return QApplication::focusWidget() == grade; }));
    digita(QStringLiteral("8000"));
    EXPECT_EQ(p.erros, QStringList());
    // No message may appear either: a refused value could show as a question to the user and not
    // as an error.
    EXPECT_EQ(p.prompter.texts(), QStringList());
    ASSERT_FALSE(c.PC2.isEditing());
    // The line keeps four decimals and the instalment two, hence the different texts for the same
    // 8000 x 18,75 = 150000.
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT CAST(LIQUIDO AS VARCHAR(24)) FROM PC2 WHERE PEDIDOPC = :N"), n).toString(),
              QStringLiteral("150000.0000"));
    EXPECT_EQ(c.PC1.fieldByName("LIQUIDO").asDecimal().toString(2), QStringLiteral("150000.00"));
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT CAST(VALOR AS VARCHAR(20)) FROM PC3 WHERE NUMERO = :N"), n).toString(),
              QStringLiteral("150000.00"));
}
