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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

struct Programa : AmbientePrincipal {
    Programa()
    {
        // With the finance and images databases the screen works on.
        janela = criaJanelaPrincipal(*this, QStringLiteral("1"), 1,
                                     {QStringLiteral("fatura"), QStringLiteral("zelva"), QStringLiteral("financeiro"),
                                      QStringLiteral("imagens")});
        janela->logica().IniciaPerfil = [this] { PerfilUsuarioWindow::inicia(*janela, QString()); };
        criaDados();
        janela->show();
        pronto = espera([&] { return ctx.UsuarioEmUso == u"1" && !ctx.PrimeiraAtivacao; });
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
    const auto zelva = [&](const QString &sql, const QVariantMap &params = {}) {
        Transaction tr(p.dbs.zelva());
        return executa(tr, sql, params);
    };
    const auto fin = [&](const QString &sql, const QVariantMap &params = {}) {
        Transaction tr(p.dbs.financeiro());
        return executa(tr, sql, params);
    };
    const qint64 custos =
        le(p.dbs.financeiro(), QStringLiteral("SELECT MIN(CUSTOS) FROM CUSTOS WHERE TIPOCONTA = 'Despesa' AND LISTAR = 'N'"))
            .toLongLong();
    fin(QStringLiteral("INSERT INTO ORCAMENTO (ANO, MES, CUSTOS, DEPTO, ORCAMENTO) VALUES (EXTRACT(YEAR FROM CURRENT_DATE), 0, "
                       ":C, 1, 100000)"),
        {{QStringLiteral("C"), custos}});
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
        for (TEmpenhoWindow *t : w->findChildren<TEmpenhoWindow *>())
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
    EXPECT_EQ(linhasMostradas, 1);
    const qint64 empenho = le(p.dbs.financeiro(), QStringLiteral("SELECT EMPENHO_ID FROM EMPENHO WHERE PC1_ID = :N"),
                                           {{QStringLiteral("N"), n}})
                               .toLongLong();
    EXPECT_GT(empenho, 0);
    EXPECT_EQ(notas, QList<qint64>{empenho});
    EXPECT_EQ(telasNaNota, QList<qint64>{empenho});
    QApplication::processEvents();
    EXPECT_TRUE(w->findChildren<TEmpenhoWindow *>().isEmpty()) << "the commitment screen outlives its note";
    EXPECT_TRUE(w->isMaximized());
    AssinaturaEletronica::instala(nullptr);
    w->close();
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
    marca->setChecked(true);
    EXPECT_TRUE(codigo->isEnabled());
    const QColor normal = codigo->palette().color(QPalette::Base);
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
