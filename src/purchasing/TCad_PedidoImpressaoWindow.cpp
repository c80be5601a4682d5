// The quotation screen's printing and price-request commands: the map with its boxes, the
// authorisations' print, the price-request menu, the consumption listing and the copy of
// another installation's quotes.

#include "purchasing/TCad_PedidoWindow.h"

#include "base/ControleDeErro.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "purchasing/ImpressaoAutorizacoes.h"
#include "purchasing/ImpressaoMapaCotacao.h"
#include "purchasing/SolicitacaoPrecos.h"
#include "purchasing/TCad_Pedido.h"
#include "purchasing/TListagemAutorizaMediaItem.h"
#include "purchasing/TPacote_SelecionaDialog.h"
#include "purchasing/TRelEspelhoAutoriza.h"
#include "purchasing/TRelOrcamento.h"
#include "purchasing/TRelSolicitaCompra.h"
#include "report/ReportPreviewWindow.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <memory>

namespace {

// Creates the printing controls and connects them in one pass, in ligaImpressao. The print
// commands first save open edits with GravaAntesDeImprimir, then read the number of the quotation
// shown, and only then build a document and send it to preview or printer. Option boxes are read
// at the click, so they need no stored state. The price-request commands share one
// SolicitacaoPrecos object, which is kept alive by the lambdas connected here and asks the window
// for dialogs through callbacks.
QPushButton *botao(QWidget *pai, const QString &texto, const QString &nome)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

QCheckBox *caixa(QWidget *pai, const QString &texto, const QString &nome)
{
    auto *c = new QCheckBox(texto, pai);
    c->setObjectName(nome);
    return c;
}

} // namespace

// The map box goes into painel and the other controls into grupo. grupo must already be installed
// on a widget, since its parentWidget becomes the owner of the new controls.
void TCad_PedidoWindow::ligaImpressao(QBoxLayout *grupo, QBoxLayout *painel)
{
    // The lambdas below capture this by reference, which binds to the TDados object itself, so
    // that object must live as long as the window's connections.
    TDados &dados = m_logica->Dados();
    QWidget *dono = grupo->parentWidget();

    // ---- the map and its e-mail
    auto *mapa = new QGroupBox(QStringLiteral("Mapa de Cotação"), this);
    mapa->setObjectName(QStringLiteral("GrupoMapa"));
    auto *lm = new QGridLayout(mapa);
    auto *imprimeMapa = botao(mapa, QStringLiteral("Mapa de\nCotação"), QStringLiteral("BotaoMapa"));
    auto *email = botao(mapa, QStringLiteral("Enviar Cotação por e-mail"), QStringLiteral("BotaoEmailCotacao"));
    auto *mapaDireto = caixa(mapa, QStringLiteral("Direto p/ Impressora"), QStringLiteral("CheckMapaDireto"));
    auto *semEstoques = caixa(mapa, QStringLiteral("Imprimir sem Estoques"), QStringLiteral("CheckSemEstoques"));
    auto *nomeCompleto = caixa(mapa, QStringLiteral("Exibir Nome Completo"), QStringLiteral("CheckNomeCompleto"));
    lm->addWidget(imprimeMapa, 0, 0, 3, 1);
    lm->addWidget(mapaDireto, 0, 1);
    lm->addWidget(semEstoques, 1, 1);
    lm->addWidget(nomeCompleto, 2, 1);
    lm->addWidget(email, 3, 0, 1, 2);
    painel->addWidget(mapa);

    // ---- the authorisations and the price requests
    auto *afs = new QWidget(dono);
    auto *la = new QHBoxLayout(afs);
    la->setContentsMargins(0, 0, 0, 0);
    auto *imprimeAFs = botao(afs, QStringLiteral("Imprimir\nPedidos (A.F)"), QStringLiteral("BotaoImprimirAF"));
    auto *afDireto = caixa(afs, QStringLiteral("Direto p/ Impressora"), QStringLiteral("CheckAFDireto"));
    la->addWidget(imprimeAFs);
    la->addWidget(afDireto);
    grupo->addWidget(afs);

    auto *precos = new QWidget(dono);
    auto *lp = new QHBoxLayout(precos);
    lp->setContentsMargins(0, 0, 0, 0);
    auto *solicitacao = botao(precos, QStringLiteral("Solicitação\nde Preços"), QStringLiteral("BotaoSolicitacaoPrecos"));
    auto *semFornecedor = caixa(precos, QStringLiteral("Sem fornecedor"), QStringLiteral("CheckSemFornecedor"));
    lp->addWidget(solicitacao);
    lp->addWidget(semFornecedor);
    grupo->addWidget(precos);

    auto *consumo = new QWidget(dono);
    auto *lc = new QHBoxLayout(consumo);
    lc->setContentsMargins(0, 0, 0, 0);
    auto *media = botao(consumo, QStringLiteral("Imprimir Média\ndo Consumo"), QStringLiteral("BotaoMediaConsumo"));
    media->setToolTip(QStringLiteral("Imprimir Média do Consumo dos últimos 3 meses."));
    auto *emExcel = caixa(consumo, QStringLiteral("Gerar em Excel"), QStringLiteral("CheckBox6"));
    emExcel->setToolTip(QStringLiteral("Gerar em Excel"));
    lc->addWidget(media);
    lc->addWidget(emExcel);
    grupo->addWidget(consumo);
    auto *sincroniza = botao(dono, QStringLiteral("Sincronizar Processos"), QStringLiteral("BotaoSincronizar"));
    grupo->addWidget(sincroniza);

    // Ownership is shared by the lambdas that capture sp by value, so the object lives until the
    // last of them is destroyed. m_precos is a plain pointer for use elsewhere in the window and
    // must not be deleted.
    auto sp = std::make_shared<SolicitacaoPrecos>(*m_logica, dados);
    m_precos = sp.get();
    sp->escolheFornecedores = [this] { return TPacote_SelecionaDialog::escolhe(m_logica->Dados(), this, 1); };
    sp->importaCotacaoNoCadastro = [this](qint64 cotacao) { importaCotacaoExcel(this, cotacao); };
    // This callback is stored inside the object itself, so it captures the raw pointer: holding sp
    // here would make a cycle that is never freed.
    sp->semFornecedorMudou = [semFornecedor, s = sp.get()] { semFornecedor->setChecked(s->SemFornecedorMapa); };
    // Box and flag follow each other in both directions. This does not loop, because setChecked
    // emits toggled only when the state really changes.
    connect(semFornecedor, &QCheckBox::toggled, this, [s = sp.get()](bool on) { s->SemFornecedorMapa = on; });

    // Copies the pointers to the boxes, not their states, so each call gives the options as they
    // stand at that moment. semFornecedor is the box beside the price requests, which therefore
    // also affects the map.
    auto opcoesMapa = [=] {
        ImpressaoMapaCotacao::Opcoes o;
        o.direto = mapaDireto->isChecked();
        o.semEstoques = semEstoques->isChecked();
        o.semFornecedor = semFornecedor->isChecked();
        o.nomeCompleto = nomeCompleto->isChecked();
        return o;
    };
    connect(imprimeMapa, &QPushButton::clicked, this, [this, &dados, opcoesMapa] {
        protege([&] {
            // The save comes before the number is read and before printing; if a post is refused,
            // the exception skips the rest. A number of 0 means no quotation is shown, and nothing
            // is printed.
            m_logica->GravaAntesDeImprimir();
            const qint64 numero = m_logica->CotacaoMostrada();
            if (numero == 0)
                return;
            ImpressaoMapaCotacao impressao(dados.sgbd().TransZelva(), dados.sgbd().TransImagens(), &dados);
            // Must be set before Imprime, which hands its documents to it. The document is moved
            // on, and direto chooses between printer and preview.
            impressao.saida = [this](ReportDocument doc, bool direto) {
                ReportPreviewWindow::previewOrPrint(std::move(doc), direto, window());
            };
            impressao.Imprime(numero, opcoesMapa());
        });
    });
    // Capturing sp by value also helps to keep the shared object alive. Edits are saved first, so
    // the request is made from what the screen shows.
    connect(email, &QPushButton::clicked, this,
            [this, sp, semEstoques] {
                protege([&] {
                    m_logica->GravaAntesDeImprimir();
                    sp->EnviarCotacaoEmail(semEstoques->isChecked());
                });
            });

    connect(imprimeAFs, &QPushButton::clicked, this, [this, &dados, afDireto] {
        protege([&] {
            m_logica->GravaAntesDeImprimir();
            const qint64 numero = m_logica->CotacaoMostrada();
            if (numero == 0)
                return;
            ImpressaoAutorizacoes impressao(dados);
            // Copied from the logic object on every click, because the print object is new each
            // time and keeps nothing from the run before.
            impressao.DataSegundaAssinatura = m_logica->DataSegundaAssinatura;
            impressao.saida = [this](ReportDocument doc, bool direto) {
                ReportPreviewWindow::previewOrPrint(std::move(doc), direto, window());
            };
            impressao.Imprime(numero, afDireto->isChecked());
        });
    });

    // The menu is a child of its button and is built once, then shown again at each click.
    auto *menu = new QMenu(solicitacao);
    menu->setObjectName(QStringLiteral("MenuSolicitacaoPrecos"));
    // Adds an entry whose action runs only after open edits have been saved. New entries made
    // through it need not call GravaAntesDeImprimir or protege themselves; when saving is refused,
    // acao is not run.
    auto entrada = [this, menu](const QString &texto, std::function<void()> acao) {
        QAction *a = menu->addAction(texto);
        connect(a, &QAction::triggered, this, [this, acao = std::move(acao)] {
            protege([&] {
                m_logica->GravaAntesDeImprimir();
                acao();
            });
        });
    };
    entrada(QStringLiteral("Orçamento"), [this] {
        if (m_logica->CotacaoMostrada())
            ReportPreviewWindow::preview(m_logica->Orcamento().prepare(), this);
    });
    entrada(QStringLiteral("Espelho do Autoriza"), [this] {
        if (m_logica->CotacaoMostrada())
            ReportPreviewWindow::preview(m_logica->EspelhoDoAutoriza()->prepare(), this);
    });
    entrada(QStringLiteral("Solicitação de Compra"), [this] {
        if (m_logica->CotacaoMostrada())
            ReportPreviewWindow::preview(m_logica->SolicitacaoDeCompra().prepare(), this);
    });
    menu->addSeparator();
    entrada(QStringLiteral("Orçamento via Tomada de Preço"), [sp] { sp->OrcamentoViaTomadaDePreco(); });
    // An empty path means there is no file to report, so the status bar stays as it was. The
    // message also needs the top-level window to be a QMainWindow; in another kind of window the
    // sheet is still made but not announced.
    entrada(QStringLiteral("Orçamento via Excel"), [this, sp] {
        const QString arquivo = sp->OrcamentoViaExcel();
        auto *principal = qobject_cast<QMainWindow *>(window());
        if (!arquivo.isEmpty() && principal)
            principal->statusBar()->showMessage(QStringLiteral("Planilha gravada em ") + QDir::toNativeSeparators(arquivo));
    });
    entrada(QStringLiteral("Importar Cotação por Excel"), [sp] { sp->ImportarCotacaoExcel(); });
    // The point (0, height) is the button's lower left corner, so the menu drops down from it.
    // popup returns at once, and the chosen entry arrives later through its triggered signal.
    connect(solicitacao, &QPushButton::clicked, this,
            [solicitacao, menu] { menu->popup(solicitacao->mapToGlobal(QPoint(0, solicitacao->height()))); });

    connect(media, &QPushButton::clicked, this, [this, emExcel] {
        protege([this, emExcel] {
            m_logica->GravaAntesDeImprimir();
            if (!m_logica->CotacaoMostrada())
                return;
            // The listing is returned by reference and belongs to the logic object. The Excel
            // choice is therefore set at every click, before prepare, so that an earlier choice
            // does not linger.
            TListagemAutorizaMediaItem &lista = m_logica->MediaDoConsumo();
            lista.GerarEmExcel = emExcel->isChecked();
            ReportPreviewWindow::preview(lista.prepare(), this);
        });
    });
    connect(sincroniza, &QPushButton::clicked, this, [sp] { protege([&] { sp->SincronizarProcessos(); }); });
}
