// The purchase order screen in the running program, offscreen: opened from "&Pedido/Tomada de
// Preços", an order saved with formatted notes that come back as they were written.

#include "shell/JanelaPrincipalTeste.h"

#include "core/TDadosAmbiente.h"

#include "base/ControleDeErro.h"
#include "purchasing/TCad_PC.h"
#include "purchasing/TCad_PCWindow.h"
#include "purchasing/TelasCompras.h"
#include "rtf/TextoRtf.h"
#include "shell/MenuPrincipalWindow.h"
#include "shell/PerfilUsuarioWindow.h"
#include "shell/TPrincipalWindow.h"
#include "ui/BarraCadastro.h"
#include "ui/EditorRtf.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

struct Programa : AmbientePrincipal {
    Programa()
    {
        RegistraTelasCompras();
        janela = criaJanelaPrincipal(*this, QStringLiteral("1"), 1);
        janela->logica().IniciaPerfil = [this] { PerfilUsuarioWindow::inicia(*janela, QString()); };
        criaDados();
        janela->show();
        janela->activateWindow();
        pronto = espera([&] { return ctx.UsuarioEmUso == u"1" && !ctx.PrimeiraAtivacao; });
        prompter.shown.clear();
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
        DefineTradutorDeErros(nullptr);
        janela.reset();
    }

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

} // namespace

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
    protege([&] {
        c.PC1.fieldByName(QStringLiteral("CLIFOR"))
            .setValue(leNoutraConexao(p.dbs.zelva(), QStringLiteral("SELECT MIN(FORNECEDOR) FROM CADASTRO")));
        c.PC1.fieldByName(QStringLiteral("TIPO")).setValue(QStringLiteral("O-Orçamento"));
    });

    ed->clear();
    ed->alinha(Qt::AlignHCenter);
    ed->alternaNegrito();
    ed->insertPlainText(QStringLiteral("Entrega urgente"));
    ed->alternaNegrito();
    ed->textCursor().insertBlock();
    ed->alinha(Qt::AlignLeft);
    ed->alternaMarcador();
    ed->insertPlainText(QStringLiteral("Nota em duas vias"));
    ed->textCursor().insertBlock();
    ed->insertPlainText(QStringLiteral("Boleto com 28 dias"));
    barra->acao(AcoesCadastro::Salvar)->trigger();
    EXPECT_EQ(p.erros, QStringList());
    const qint64 numero = c.PedidoMostrado();
    ASSERT_GT(numero, 0);

    const QString gravado = leNoutraConexao(p.dbs.zelva(), QStringLiteral("SELECT OBSERVACAO FROM PC1 WHERE NUMERO = :N"),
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
    EXPECT_EQ(ed->rtf(), gravado);
    QTextCursor cursor(ed->document()->firstBlock());
    cursor.movePosition(QTextCursor::Right);
    ed->setTextCursor(cursor);
    EXPECT_TRUE(ed->formato().negrito);
    EXPECT_EQ(ed->formato().alinhamento, Qt::AlignHCenter);
}
