// The purchase order screen's signature buttons, commitment button and status pictures, and
// the hooks through which the order's rules reach the signature dialog, the budget analysis
// and the commitment note.

#include "purchasing/TCad_PCWindow.h"

#include "base/ControleDeErro.h"
#include "documento/GradeDocumentoWindow.h"
#include "purchasing/TAnaliseOrcamento.h"
#include "purchasing/TAnaliseOrcamentoWindow.h"
#include "purchasing/TCad_PC.h"
#include "purchasing/TEmpenhoWindow.h"
#include "ui/AssinaturaEletronica.h"
#include "ui/TCheckDBGrid.h"
#include "ui/TelaFilha.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>

// Puts the signature and commitment controls on the order screen and fills the hooks through which
// the order's rules open dialogs, pages and the commitment note. Clicks run the rules inside
// protege, and signals from PC1 and PC4 bring the status pictures and the commitment button up to
// date. The screen and the rules share one analysis object, which Analise() creates. The list grid
// must exist before the signature buttons are built, because the signature model is applied to
// both at once.
QLayout *TCad_PCWindow::montaAssinaturas(QWidget *pai)
{
    TCad_PC &l = *m_logica;
    auto *botoes = new QHBoxLayout;
    const std::pair<TCad_PC::Papel, const char *> papeis[] = {{TCad_PC::Papel::Comprador, "BtnAssinaComprador"},
                                                              {TCad_PC::Papel::Controladoria, "BtnAssinaControladoria"},
                                                              {TCad_PC::Papel::Superintendente, "BtnAssinaSuperintendente"}};
    // The position in the array matters: mostraModeloAssinatura hides index 1, the controllership.
    for (int i = 0; i < 3; ++i) {
        const TCad_PC::Papel papel = papeis[i].first;
        m_assina[i] = new QPushButton(l.TextoAssinatura(papel), pai);
        m_assina[i]->setObjectName(QLatin1String(papeis[i].second));
        connect(m_assina[i], &QPushButton::clicked, this, [this, papel] { protege([this, papel] { m_logica->Assina(papel); }); });
        botoes->addWidget(m_assina[i]);
    }
    auto *retirar = new QPushButton(QStringLiteral("Retirar Assinatura"), pai);
    retirar->setObjectName(QStringLiteral("BtnRetirarAssinatura"));
    connect(retirar, &QPushButton::clicked, this, [this] { protege([this] { m_logica->RetirarAssinatura(); }); });
    botoes->addWidget(retirar);
    botoes->addStretch();
    mostraModeloAssinatura();
    return botoes;
}

// The two-signature model: the superintendent takes the controllership's place. The company
// may change it while the screen stays open, so each activation shows it anew.
void TCad_PCWindow::mostraModeloAssinatura()
{
    const bool duas = m_logica->DuasAssinaturas;
    m_assina[1]->setEnabled(!duas);
    m_assina[1]->setVisible(!duas);
    // The grid may not have its model yet; the column is then left for the next call.
    if (m_lista->model())
        for (int c = 0; c < m_lista->model()->columnCount(); ++c)
            if (m_lista->model()->headerData(c, Qt::Horizontal).toString() == u"2ª ")
                m_lista->setColumnHidden(c, duas);
}

QLayout *TCad_PCWindow::montaEmpenho(QWidget *pai)
{
    auto *linha = new QHBoxLayout;
    m_gerarEmpenho = new QPushButton(QStringLiteral("Gerar Empenho"), pai);
    m_gerarEmpenho->setObjectName(QStringLiteral("BtnGerarEmpenho"));
    // Read once while building, so the profile must be known before this method is called.
    m_gerarEmpenho->setVisible(m_logica->PerfilDeEmpenho);
    connect(m_gerarEmpenho, &QPushButton::clicked, this, [this] {
        // Tab 1 is the order list; from there the list's current order is opened before it is
        // committed.
        protege([this] { m_logica->GerarEmpenho(m_abas->currentIndex() == 1); });
    });
    auto figura = [pai](QStyle::StandardPixmap icone, const QString &nome, const QString &dica) {
        auto *f = new QLabel(pai);
        f->setObjectName(nome);
        f->setPixmap(pai->style()->standardIcon(icone).pixmap(24, 24));
        f->setToolTip(dica);
        // Both pictures start hidden and appear once mostraSituacaoEmpenho finds their state.
        f->hide();
        return f;
    };
    m_empenhado = figura(QStyle::SP_DialogApplyButton, QStringLiteral("ImgEmpenhado"), QStringLiteral("Pedido empenhado"));
    m_devolvido = figura(QStyle::SP_MessageBoxWarning, QStringLiteral("ImgDevolvido"),
                         QStringLiteral("Pedido devolvido pelo financeiro"));
    linha->addWidget(m_gerarEmpenho);
    linha->addWidget(m_empenhado);
    linha->addWidget(m_devolvido);
    linha->addStretch();
    return linha;
}

void TCad_PCWindow::ligaAssinaturas()
{
    TCad_PC &l = *m_logica;
    l.assinaturaPapel = [this](int autor) { return AssinaturaEletronica::pede(this, autor); };
    l.mostraPagina = [this](const QString &pagina) {
        // The pages lie inside the first tab, so that one has to come forward before a page can be
        // seen.
        m_abas->setCurrentIndex(0);
        // The page is matched by its tab's exact text, so these titles must stay the same as those
        // the rules pass, such as "C.deCustos/N.O.".
        for (int i = 0; i < m_abasLinhas->count(); ++i)
            if (m_abasLinhas->tabText(i) == pagina) {
                // The instalments' tab, hidden where orders are committed, still comes forward.
                m_abasLinhas->setTabVisible(i, true);
                m_abasLinhas->setCurrentIndex(i);
                // Any page other than "Parcelas" gets the cost split's grid; a third page would
                // need its own case here.
                GradeDocumentoWindow *grade = pagina == u"Parcelas" ? m_parcelas : m_rateio;
                grade->grade()->setFocus();
            }
    };
    l.mostraAnalise = [this](TAnaliseOrcamento &analise) {
        // The window is built once around the analysis it first receives, which works because
        // Analise() keeps returning the same object.
        if (!m_analise)
            m_analise = new TAnaliseOrcamentoWindow(analise, this);
        return m_analise->analisa();
    };
    l.mostraNotaEmpenho = [this](qint64 empenho) { TEmpenhoWindow::imprimeNota(m_logica->Dados(), this, empenho); };
    l.Analise().reapresentaPedido = [this] {
        // Inside the main window the screen sits in a subwindow, which is what must be brought
        // back; standing alone, it shows itself maximized.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            mostraTelaFilha(sub);
        else
            showMaximized();
    };
    connect(&l.PC1, &Dataset::reset, this, [this] { mostraSituacaoEmpenho(); });
    connect(&l.PC1, &Dataset::currentRowChanged, this, [this] { mostraSituacaoEmpenho(); });
    // The cost split is watched too, because the commitment button depends on its having rows.
    connect(&l.PC4, &Dataset::reset, this, [this] { mostraSituacaoEmpenho(); });
}

void TCad_PCWindow::mostraSituacaoEmpenho()
{
    // The signals can arrive before montaEmpenho has created the pictures.
    if (!m_empenhado)
        return;
    protege([this] {
        m_empenhado->setVisible(m_logica->Empenhado());
        m_devolvido->setVisible(m_logica->DevolvidoPeloFinanceiro());
        // PreEmpenho turns away an order without shares, so the button is enabled only when there
        // is at least one.
        m_gerarEmpenho->setEnabled(m_logica->PC4.active() && !m_logica->PC4.isEmpty());
    });
}
