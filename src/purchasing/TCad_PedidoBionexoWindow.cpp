// The marketplace commands of the quotation screen: the entries of the price-request menu that
// write the requisition file and read the marketplace's answers, orders and supplier files,
// and the tab that shows an answer file.

#include "purchasing/TCad_PedidoWindow.h"

#include "base/ControleDeErro.h"
#include "purchasing/ArquivoBionexoWindow.h"
#include "purchasing/ImportacaoBionexo.h"
#include "purchasing/RequisicaoBionexo.h"
#include "purchasing/TCad_Pedido.h"

#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Puts the marketplace commands on the price-request button's menu and shows an answer file in a
// tab of its own. The menu is found or built first, then filled with actions that each run through
// protege. The import actions share one ImportacaoBionexo, made at first use, while sending builds
// its own requisition object. An imported answer passes to the tab when BionexoXtr is "N" and the
// tab has been built.
QWidget *TCad_PedidoWindow::montaArquivoBionexo(QTabWidget *abas)
{
    m_arquivoBionexo = new ArquivoBionexoWindow(abas);
    // Compares the page itself, not a fixed index, so tabs may be reordered. The file choice runs
    // at every switch to this tab.
    connect(abas, &QTabWidget::currentChanged, this, [this, abas](int i) {
        if (abas->widget(i) == m_arquivoBionexo)
            protege([this] { m_arquivoBionexo->escolheArquivo(); });
    });
    return m_arquivoBionexo;
}

QMenu *TCad_PedidoWindow::menuSolicitacaoPrecos()
{
    auto *botao = findChild<QPushButton *>(QStringLiteral("BotaoSolicitacaoPrecos"));
    if (!botao) {
        QGroupBox *grupo = nullptr;
        // The box is recognised by its visible title, so changing that text leaves the menu
        // without a button, and ligaBionexo then adds nothing. With several matches the last one
        // is used.
        for (QGroupBox *g : findChildren<QGroupBox *>())
            if (g->title() == u"Autorização de Fornecimento / Solicitação de Preços")
                grupo = g;
        if (!grupo || !grupo->layout())
            return nullptr;
        botao = new QPushButton(QStringLiteral("Solicitação\nde Preços"), grupo);
        botao->setObjectName(QStringLiteral("BotaoSolicitacaoPrecos"));
        grupo->layout()->addWidget(botao);
    }
    // The price requests' own menu, which the button pops up, takes the marketplace entries too.
    if (auto *proprio = botao->findChild<QMenu *>(QStringLiteral("MenuSolicitacaoPrecos"), Qt::FindDirectChildrenOnly))
        return proprio;
    // A menu already set under another name is kept and returned; only a button without one gets a
    // new menu.
    if (!botao->menu()) {
        auto *menu = new QMenu(botao);
        menu->setObjectName(QStringLiteral("MenuSolicitacaoPrecos"));
        botao->setMenu(menu);
    }
    return botao->menu();
}

void TCad_PedidoWindow::ligaBionexo()
{
    QMenu *menu = menuSolicitacaoPrecos();
    if (!menu)
        return;
    auto acao = [this, menu](const QString &texto, const QString &nome, std::function<void()> f) {
        QAction *a = menu->addAction(texto);
        a->setObjectName(nome);
        connect(a, &QAction::triggered, this, [f = std::move(f)] { protege(f); });
        return a;
    };
    TCad_Pedido &l = *m_logica;
    // Captures only this, by value, so the copies held by the actions still work after ligaBionexo
    // has returned.
    auto importacao = [this]() -> ImportacaoBionexo & {
        if (!m_importacao)
            m_importacao = std::make_unique<ImportacaoBionexo>(*m_logica, m_logica->Dados());
        return *m_importacao;
    };
    // Read once, while the actions are created; changing the flag later does not show or hide
    // them.
    const bool oculto = l.FerramentasBionexoOcultas;
    acao(QStringLiteral("Enviar XML"), QStringLiteral("AcaoEnviarXML"), [&l] {
        RequisicaoBionexo(l, l.Dados()).EnviarXML();
    })->setVisible(!oculto);
    acao(QStringLiteral("Importar XML Fornecedor"), QStringLiteral("AcaoImportarXMLFornecedor"),
         [importacao] { importacao().ImportarXMLFornecedor(); })
        ->setVisible(!oculto);
    acao(QStringLiteral("Importar XML bionexo"), QStringLiteral("AcaoImportarXMLBionexo"), [this, importacao] {
        ImportacaoBionexo &imp = importacao();
        imp.ImportarXMLBionexo();
        if (imp.BionexoXtr == u"N" && m_arquivoBionexo)
            m_arquivoBionexo->mostra(imp.Resposta);
    })->setVisible(!oculto);
    // This entry stays visible even when the marketplace tools are hidden.
    acao(QStringLiteral("Importar XML Sintese"), QStringLiteral("AcaoImportarXMLSintese"),
         [importacao] { importacao().ImportarXMLSintese(); });
    acao(QStringLiteral("Importar Fornecedor Bionexo"), QStringLiteral("AcaoImportarFornecedorBionexo"),
         [importacao] { importacao().ImportarFornecedorBionexo(); })
        ->setVisible(!oculto);
}
