// The commitment screen in the running program, offscreen: opened through its entry point on a
// commitment, its pages and signature buttons, and a status moved from the list. With
// ZELVARO_CAPTURA naming a folder, the pages are saved there as pictures.

#include "shell/JanelaPrincipalTeste.h"

#include "core/TDadosAmbiente.h"

#include "base/ControleDeErro.h"
#include "purchasing/TAnaliseOrcamentoWindow.h"
#include "purchasing/TCad_PC.h"
#include "purchasing/TCad_PCWindow.h"
#include "purchasing/TEmpenho.h"
#include "purchasing/TEmpenhoWindow.h"
#include "purchasing/TelasCompras.h"
#include "report/ReportPreviewWindow.h"
#include "shell/MenuPrincipalWindow.h"
#include "support/ConsultaFixa.h"
#include "ui/AssinaturaEletronica.h"
#include "ui/TCheckDBGrid.h"
#include "shell/PerfilUsuarioWindow.h"
#include "shell/TPrincipalWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Programa : AmbientePrincipal {
    // `parametros`: company settings of the installation (EMPRESACONFIG), read at the start.
    explicit Programa(const QList<std::pair<QString, QString>> &parametros = {})
    {
        for (const auto &[nome, valor] : parametros) {
            const QVariantMap p{{QStringLiteral("P"), nome}, {QStringLiteral("V"), valor}};
            executa(dbs.fatura(), QStringLiteral("DELETE FROM EMPRESACONFIG WHERE UPPER(PARAMETRO) = UPPER(:P)"),
                    {{QStringLiteral("P"), nome}});
            executa(dbs.fatura(), QStringLiteral("INSERT INTO EMPRESACONFIG (SISTEMA, PARAMETRO, VALOR) VALUES ('ESTOQUE', :P, :V)"), p);
        }
        RegistraTelasCompras();
        // With the finance and images databases the screen works on.
        janela = criaJanelaPrincipal(*this, QStringLiteral("1"), 1,
                                     {QStringLiteral("fatura"), QStringLiteral("zelva"), QStringLiteral("financeiro"),
                                      QStringLiteral("imagens")});
        janela->logica().IniciaPerfil = [this] { PerfilUsuarioWindow::inicia(*janela, QString()); };
        criaDados();
        janela->show();
        pronto = espera([&] { return ctx.UsuarioEmUso == u"1" && !ctx.PrimeiraAtivacao; }, 60000);
        // The area of child windows in sight, as once the menu has opened a screen.
        janela->logica().setPanelPrincipalVisivel(false);
        prompter.shown.clear();
    }
    ~Programa() { janela.reset(); }
    bool pronto = false;
    std::unique_ptr<TPrincipalWindow> janela;
};

void captura(QWidget *w, const QString &nome)
{
    const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA");
    if (!pasta.isEmpty())
        w->grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
}

// An expense account with a budget of 100,000.00 this year, and an order of 250.00 on it: one
// product line, its cost split on that account and one instalment. The account, the order.
std::pair<qint64, qint64> pedidoNoOrcamento(Programa &p)
{
    const auto zelva = [&](const QString &sql, const QVariantMap &params = {}) {
        Transaction tr(p.dbs.zelva());
        return executa(tr, sql, params);
    };
    const qint64 custos =
        le(p.dbs.financeiro(), QStringLiteral("SELECT MIN(CUSTOS) FROM CUSTOS WHERE TIPOCONTA = 'Despesa' AND LISTAR = 'N'"))
            .toLongLong();
    {
        Transaction tr(p.dbs.financeiro());
        executa(tr, QStringLiteral("INSERT INTO ORCAMENTO (ANO, MES, CUSTOS, DEPTO, ORCAMENTO) VALUES (EXTRACT(YEAR FROM "
                                   "CURRENT_DATE), 0, :C, 1, 100000)"),
                {{QStringLiteral("C"), custos}});
    }
    const qint64 n = zelva(QStringLiteral("INSERT INTO PC1 (NUMERO, TIPO, CLIFOR, DATA, TOTAL, DESCONTO, IMPOSTO, ACRESCIMO, "
                                          "PARCELA, CODIGO, A_CODIGO1, CHECADO) VALUES (0, 'P-Pedido', (SELECT MIN(FORNECEDOR) "
                                          "FROM CADASTRO), CURRENT_DATE, 250, 0, 0, 0, 0, 1, 1, 'N') RETURNING NUMERO"))
                         .toLongLong();
    zelva(QStringLiteral("INSERT INTO PC2 (SEQUENCIA, PEDIDOPC, NUMERO, QUANTIDADE, FATOR, UNITARIO, DESCONTO, IPI) VALUES "
                         "(0, :N, (SELECT MIN(P.NUMERO) FROM PRODUTOS P JOIN MEDIDAS M ON M.UNIDADE = P.COD_EMBALAGEM "
                         "WHERE P.ATIVO = 'S'), 10, 1, 25, 0, 0)"),
          {{QStringLiteral("N"), n}});
    zelva(QStringLiteral("INSERT INTO PC4 (SEQUENCIA, NUMEROCPR, DEPTO, CUSTOS, VALOR, VENCIMENTO) VALUES (0, :N, 1, :C, 250, "
                         "CURRENT_DATE)"),
          {{QStringLiteral("N"), n}, {QStringLiteral("C"), custos}});
    zelva(QStringLiteral("INSERT INTO PC3 (SEQUENCIA, NUMERO, VENCIMENTO, PREVISAO, VALOR) VALUES (0, :N, CURRENT_DATE + 30, "
                         "CURRENT_DATE + 30, 250)"),
          {{QStringLiteral("N"), n}});
    return {custos, n};
}

} // namespace

TEST(TEmpenhoWindow, AbreNoEmpenhoComPaginasEAssinaturasDoUsuario)
{
    Programa p;
    ASSERT_TRUE(p.pronto);
    qint64 id = 0;
    {
        Transaction tr(p.dbs.financeiro());
        id = executa(tr, QStringLiteral(
                                        "INSERT INTO EMPENHO (EMPENHO_ID, FORNECEDOR, TP_EMPENHO, OBS, ORCAMENTO_ANO, VALOR, "
                                        "DATA, VALIDADE, STATUS, DEPTO_ID, STATUSEMPENHO, CHECADO, USER1) VALUES (0, 1, 1, "
                                        "'Compra de luvas', EXTRACT(YEAR FROM CURRENT_DATE), 100, CURRENT_TIMESTAMP, "
                                        "CURRENT_TIMESTAMP + 30, 1, 1, '0', 'N', 1) RETURNING EMPENHO_ID"))
                 .toLongLong();
        executa(tr, QStringLiteral("INSERT INTO EMPENHO2 (EMPENHO2_ID, EMPENHO_ID, CUSTOS_ID, VALOR) "
                                              "VALUES (0, :E, 6, 100)"),
                           {{QStringLiteral("E"), id}});
    }
    TEmpenhoWindow *w = nullptr;
    ASSERT_TRUE(protege([&] { w = TEmpenhoWindow::abre(p.janela.get(), id); }));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->logica()->EmpenhoMostrado(), id);
    auto *abas = w->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    ASSERT_NE(abas, nullptr);
    ASSERT_EQ(abas->count(), 3);
    EXPECT_EQ(abas->tabText(1), QStringLiteral("Lista de Empenhos"));
    captura(w, QStringLiteral("empenho"));
    abas->setCurrentIndex(1);
    captura(w, QStringLiteral("lista"));
    // User 1 has no AssinarEmpenho: no signature buttons.
    for (int i = 1; i <= 3; ++i) {
        auto *b = w->findChild<QPushButton *>(QStringLiteral("Assina%1").arg(i));
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->isVisibleTo(w));
    }
    protege([&] { w->logica()->EmVerificacao(); });
    EXPECT_EQ(le(p.dbs.financeiro(), QStringLiteral("SELECT STATUSEMPENHO FROM EMPENHO WHERE EMPENHO_ID = :E"),
                              {{QStringLiteral("E"), id}})
                  .toString(),
              QStringLiteral("2"));
    w->close();
}

// The purchase order screen signs the ticked order as the buyer, and "Gerar Empenho" shows the
// budget analysis, whose confirmation writes the commitment.
TEST(TEmpenhoWindow, PedidoAssinadoNaListaEEmpenhadoPelaAnalise)
{
    Programa p;
    ASSERT_TRUE(p.pronto);
    const auto [custos, n] = pedidoNoOrcamento(p);
    // The analysis shows every budget row of the order's account in the year (the demo's and
    // the one just added).
    const int linhasDoOrcamento = le(p.dbs.financeiro(), QStringLiteral("SELECT COUNT(*) FROM ORCAMENTO WHERE CUSTOS = :C "
                                                                         "AND ANO = EXTRACT(YEAR FROM CURRENT_DATE)"),
                                     {{QStringLiteral("C"), custos}})
                                      .toInt();
    ASSERT_GT(linhasDoOrcamento, 1);

    AssinaturaEletronica::instala([](QWidget *, int autor) -> std::optional<int> { return autor; });
    p.dados->wPerfilEmpresa = QStringLiteral("PUBLICO");
    TCad_PCWindow *w = nullptr;
    ASSERT_TRUE(protege([&] { w = new TCad_PCWindow(p.janela.get()); }));
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->resize(1400, 900);
    w->show();
    TCad_PC &c = *w->logica();
    c.wOrcamentoAnual = true;
    QList<qint64> notas;
    // The note is shown while the commitment screen is open on the commitment just written.
    QList<qint64> telasNaNota;
    c.mostraNotaEmpenho = [&](qint64 id) {
        notas << id;
        for (TEmpenhoWindow *t : p.janela->findChildren<TEmpenhoWindow *>())
            if (t->isVisible())
                telasNaNota << t->logica()->EmpenhoMostrado();
    };

    auto *abas = w->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    ASSERT_NE(abas, nullptr);
    abas->setCurrentIndex(1);
    w->findChild<QPushButton *>(QStringLiteral("BtnAtualizar"))->click();
    ASSERT_TRUE(c.Lista.locate(QStringLiteral("NUMERO"), n));
    auto *grade = w->findChild<TCheckDBGrid *>(QStringLiteral("GradeLista"));
    grade->setCurrentIndex(grade->model()->index(c.Lista.currentRow(), 0));
    grade->toggleCurrent();
    w->findChild<QPushButton *>(QStringLiteral("BtnAssinaComprador"))->click();
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT ASSINATURA1 FROM PC1 WHERE NUMERO = :N"),
                              {{QStringLiteral("N"), n}})
                  .toInt(),
              1);
    EXPECT_TRUE(p.prompter.shown.empty()) << p.prompter.texts().join(u'|').toStdString();
    captura(w, QStringLiteral("pedido-assinado"));

    int linhasMostradas = -1;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TAnaliseOrcamentoWindow *>(QApplication::activeModalWidget());
        if (!d)
            return;
        linhasMostradas = d->findChild<QTableWidget *>(QStringLiteral("GradeAnalise"))->rowCount();
        captura(d, QStringLiteral("analise-orcamento"));
        d->findChild<QPlainTextEdit *>(QStringLiteral("Historico"))->setPlainText(QStringLiteral("Compra de luvas"));
        d->findChild<QPushButton *>(QStringLiteral("BtnConfirmar"))->click();
    });
    w->findChild<QPushButton *>(QStringLiteral("BtnGerarEmpenho"))->click();
    EXPECT_EQ(linhasMostradas, linhasDoOrcamento);
    const qint64 empenho = le(p.dbs.financeiro(), QStringLiteral("SELECT EMPENHO_ID FROM EMPENHO WHERE PC1_ID = :N"),
                                           {{QStringLiteral("N"), n}})
                               .toLongLong();
    EXPECT_GT(empenho, 0);
    EXPECT_EQ(notas, QList<qint64>{empenho});
    EXPECT_EQ(telasNaNota, QList<qint64>{empenho});
    QApplication::processEvents();
    EXPECT_TRUE(p.janela->findChildren<TEmpenhoWindow *>().isEmpty()) << "the commitment screen outlives its note";
    EXPECT_TRUE(w->isMaximized());
    AssinaturaEletronica::instala(nullptr);
    w->close();
}

// Where purchases are committed against the year's budget, the buyer asks the order screen (a
// child window of the main window) for its commitment: "Gerar Empenho", the history typed into
// the budget analysis, "Confirmar Empenho". The commitment is written through the commitment
// screen, which shows maximised as a child window of the main window before the note's preview
// comes up and is gone once the preview is closed; the order screen is then in front again,
// maximised.
TEST(TEmpenhoWindow, GeracaoMostraATelaDeEmpenhoNaJanelaPrincipalAteANota)
{
    Programa p({{QStringLiteral("PerfilEmpresa"), QStringLiteral("PUBLICO")}, {QStringLiteral("OrcamentoAnual"), QStringLiteral("S")}});
    ASSERT_TRUE(p.pronto);
    const auto [custos, n] = pedidoNoOrcamento(p);
    QMdiArea *area = p.janela->areaTelas();
    QAction *item = p.janela->menu()->acao(QStringLiteral("&Pedido/Tomada de Preços"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    QMdiSubWindow *subPedido = area->activeSubWindow();
    auto *pedido = subPedido ? qobject_cast<TCad_PCWindow *>(subPedido->widget()) : nullptr;
    ASSERT_NE(pedido, nullptr);
    TCad_PC &c = *pedido->logica();
    ASSERT_TRUE(c.PerfilDeEmpenho);
    ASSERT_TRUE(c.wOrcamentoAnual);
    ASSERT_TRUE(protege([&] { c.MostraPedido(n); }));
    auto *gerar = pedido->findChild<QPushButton *>(QStringLiteral("BtnGerarEmpenho"));
    ASSERT_TRUE(gerar && gerar->isVisible() && gerar->isEnabled());

    // What the user sees, in the order it comes: the commitment screen and where it stands, each
    // preview and the commitment screens shown behind it. The analysis is answered as the user
    // does, and each preview is closed.
    struct Olhos : QObject {
        QMdiArea *area = nullptr;
        QStringList vistos;
        QList<qint64> telasNaNota;
        bool respondida = false;
        QString onde(TEmpenhoWindow *t) const
        {
            auto *sub = qobject_cast<QMdiSubWindow *>(t->parentWidget());
            if (!sub || sub->mdiArea() != area)
                return QStringLiteral("janela solta");
            return sub->isMaximized() ? QStringLiteral("filha maximizada") : QStringLiteral("filha");
        }
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() != QEvent::Show)
                return false;
            if (qobject_cast<TEmpenhoWindow *>(o)) {
                if (vistos.value(vistos.size() - 1) != u"tela de empenho")
                    vistos << QStringLiteral("tela de empenho");
            } else if (auto *previa = qobject_cast<ReportPreviewWindow *>(o)) {
                QStringList atras;
                for (QWidget *w : QApplication::allWidgets())
                    if (auto *t = qobject_cast<TEmpenhoWindow *>(w); t && t->isVisible()) {
                        atras << onde(t);
                        telasNaNota << t->logica()->EmpenhoMostrado();
                    }
                vistos << QStringLiteral("prévia [%1]").arg(atras.join(u','));
                QTimer::singleShot(0, previa, &QDialog::reject);
            } else if (auto *analise = qobject_cast<TAnaliseOrcamentoWindow *>(o); analise && !respondida) {
                respondida = true;
                QTimer::singleShot(0, analise, [analise] {
                    auto *historico = analise->findChild<QPlainTextEdit *>(QStringLiteral("Historico"));
                    QTest::mouseClick(historico->viewport(), Qt::LeftButton);
                    QTest::keyClicks(historico, QStringLiteral("Compra de luvas"));
                    QTest::mouseClick(analise->findChild<QPushButton *>(QStringLiteral("BtnConfirmar")), Qt::LeftButton);
                });
            }
            return false;
        }
    } olhos;
    olhos.area = area;
    qApp->installEventFilter(&olhos);
    QTest::mouseClick(gerar, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    qApp->removeEventFilter(&olhos);

    ASSERT_TRUE(olhos.respondida);
    const qint64 empenho =
        le(p.dbs.financeiro(), QStringLiteral("SELECT EMPENHO_ID FROM EMPENHO WHERE PC1_ID = :N"), {{QStringLiteral("N"), n}})
            .toLongLong();
    ASSERT_GT(empenho, 0) << p.prompter.texts().join(u'|').toStdString();
    ASSERT_GE(olhos.vistos.size(), 2) << olhos.vistos.join(u'|').toStdString();
    EXPECT_EQ(olhos.vistos.mid(0, 2).join(u'|').toStdString(), "tela de empenho|prévia [filha maximizada]")
        << olhos.vistos.join(u'|').toStdString();
    EXPECT_EQ(olhos.telasNaNota, QList<qint64>{empenho}) << "the note is previewed over the commitment just written";
    // The line went through the screen's lines: the budget-line check left its balances.
    EXPECT_EQ(le(p.dbs.financeiro(), QStringLiteral("SELECT COUNT(*) FROM EMPENHO2 WHERE EMPENHO_ID = :E AND CUSTOS_ID = :C "
                                                    "AND VALOR = 250 AND SLD_ANTERIOR - SLD_ATUAL = 250"),
                 {{QStringLiteral("E"), empenho}, {QStringLiteral("C"), custos}})
                  .toInt(),
              1);

    // Freed with its frame; the order screen is the one in front, maximised.
    EXPECT_TRUE(p.janela->findChildren<TEmpenhoWindow *>().isEmpty());
    for (QMdiSubWindow *sub : area->subWindowList())
        EXPECT_NE(sub->widget(), nullptr) << "an empty frame is left behind";
    EXPECT_EQ(area->activeSubWindow(), subPedido);
    EXPECT_TRUE(subPedido->isMaximized());
}

// The list's supplier and cost-centre filters: a tick opens the code box and its lookup, the
// box shows its own colour while it has the focus, and the list keeps the chosen supplier's
// commitments; the header's supplier and cost centre and the lines' nature open their lookups.
TEST(TEmpenhoWindow, FiltrosEConsultasDeFornecedorCentroDeCustosENatureza)
{
    Programa p;
    ASSERT_TRUE(p.pronto);
    const auto fin = [&](const QString &sql, const QVariantMap &params = {}) {
        Transaction tr(p.dbs.financeiro());
        return executa(tr, sql, params);
    };
    const QList<qint64> fornecedores = {
        le(p.dbs.zelva(), QStringLiteral("SELECT MIN(FORNECEDOR) FROM CADASTRO")).toLongLong(),
        le(p.dbs.zelva(), QStringLiteral("SELECT MAX(FORNECEDOR) FROM CADASTRO")).toLongLong()};
    QList<qint64> ids;
    for (const qint64 f : fornecedores)
        ids << fin(QStringLiteral("INSERT INTO EMPENHO (EMPENHO_ID, FORNECEDOR, TP_EMPENHO, OBS, ORCAMENTO_ANO, VALOR, DATA, "
                                  "VALIDADE, STATUS, DEPTO_ID, STATUSEMPENHO, CHECADO, USER1) VALUES (0, :F, 1, 'H', "
                                  "EXTRACT(YEAR FROM CURRENT_DATE), 100, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP + 30, 1, 1, "
                                  "'0', 'N', 1) RETURNING EMPENHO_ID"),
                   {{QStringLiteral("F"), f}})
                   .toLongLong();
    ConsultaFixa consulta;
    TEmpenhoWindow *w = nullptr;
    ASSERT_TRUE(protege([&] { w = TEmpenhoWindow::abre(p.janela.get(), ids[0]); }));
    auto *abas = w->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    abas->setCurrentIndex(1);
    auto *marca = w->findChild<QCheckBox *>(QStringLiteral("FiltraFornecedor"));
    auto *codigo = w->findChild<QLineEdit *>(QStringLiteral("FiltroFornecedor"));
    auto *botao = w->findChild<QPushButton *>(QStringLiteral("ConsultaFornecedor"));
    ASSERT_TRUE(marca && codigo && botao);
    ASSERT_TRUE(w->findChild<QCheckBox *>(QStringLiteral("FiltraDepto")));
    EXPECT_FALSE(codigo->isEnabled());
    // Read before the tick, which hands the box the focus.
    const QColor normal = codigo->palette().color(QPalette::Active, QPalette::Base);
    marca->setChecked(true);
    EXPECT_TRUE(codigo->isEnabled());
    QFocusEvent entra(QEvent::FocusIn);
    QApplication::sendEvent(codigo, &entra);
    EXPECT_EQ(codigo->palette().color(QPalette::Base), QColor(0xFF, 0xEA, 0xEA));
    QFocusEvent sai(QEvent::FocusOut);
    QApplication::sendEvent(codigo, &sai);
    EXPECT_EQ(codigo->palette().color(QPalette::Base), normal);

    consulta.escolha = QVariantMap{{QStringLiteral("FORNECEDOR"), fornecedores[1]}};
    botao->click();
    ASSERT_EQ(consulta.pedidos.size(), 1u);
    EXPECT_EQ(consulta.pedidos[0].kind, QStringLiteral("Fornecedor"));
    EXPECT_EQ(codigo->text(), QString::number(fornecedores[1]));
    w->findChild<QPushButton *>(QStringLiteral("Atualizar"))->click();
    TEmpenho &e = *w->logica();
    EXPECT_TRUE(e.Empenho.locate(QStringLiteral("EMPENHO_ID"), ids[1]));
    EXPECT_FALSE(e.Empenho.locate(QStringLiteral("EMPENHO_ID"), ids[0]));
    captura(w, QStringLiteral("empenho-filtros"));

    // The lines' nature comes from the finance lookup.
    abas->setCurrentIndex(0);
    ASSERT_TRUE(e.MostraEmpenho(ids[1]));
    const qint64 natureza = le(p.dbs.financeiro(), QStringLiteral("SELECT MIN(CUSTOS) FROM CUSTOS WHERE "
                                                                              "TIPOCONTA = 'Despesa' AND LISTAR = 'N'"))
                                .toLongLong();
    consulta.escolha = QVariantMap{{QStringLiteral("CUSTOS"), natureza}};
    w->findChild<QPushButton *>(QStringLiteral("ConsultaNatureza"))->click();
    ASSERT_EQ(consulta.pedidos.size(), 2u);
    EXPECT_EQ(consulta.pedidos[1].kind, QStringLiteral("CUSTOS"));
    EXPECT_EQ(e.Empenho2.fieldByName("CUSTOS_ID").asLargeInt(), natureza);
    e.Cancelar();
    w->close();
}
