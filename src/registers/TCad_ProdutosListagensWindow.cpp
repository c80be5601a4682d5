/*
 * Holds three listings of the product register in tabs and lets the register load only the one in
 * view. Both the page's visibility, through mostra(), and a change of tab end in abaMudou(), which
 * tells the register for each listing whether it shows. On the suppliers tab the grid asks
 * escolhe() for a value, and the answer goes back to the register, which writes it.
 */
#include "registers/TCad_ProdutosListagensWindow.h"

#include "base/ControleDeErro.h"
#include "registers/TCad_Produtos.h"
#include "registers/TCad_ProdutosClassificacaoWindow.h"
#include "registers/TCad_ProdutosCustoVendaWindow.h"
#include "registers/TCad_ProdutosGradeWindow.h"
#include "ui/LookupProvider.h"

#include <QTabWidget>
#include <QVBoxLayout>

TCad_ProdutosListagensWindow::TCad_ProdutosListagensWindow(TCad_Produtos &logica, QWidget *parent)
    : QWidget(parent), m_logica(logica)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("PageControl2"));
    auto *fornecedores = new QWidget(m_abas);
    auto *lf = new QVBoxLayout(fornecedores);
    m_grade = new TCad_ProdutosGradeWindow(
        m_logica.Vinculo,
        {QStringLiteral("FORNECEDOR"), QStringLiteral("NOME"), QStringLiteral("MARCA"), QStringLiteral("APR"),
         QStringLiteral("PADRAO"), QStringLiteral("NOMEMEDIDA"), QStringLiteral("REFERENCIA"), QStringLiteral("PRECO"),
         QStringLiteral("DATA"), QStringLiteral("PEDIDO")},
        fornecedores);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setButtonColumns({QStringLiteral("NOMEMEDIDA")});
    // Both columns open the chooser by key, but only NOMEMEDIDA has a button as well.
    m_grade->setEscolha({QStringLiteral("FORNECEDOR"), QStringLiteral("NOMEMEDIDA")},
                        [this](const QString &campo) { escolhe(campo); });
    lf->addWidget(m_grade);
    m_abas->addTab(fornecedores, QStringLiteral("Fornecedores"));
    m_classificacao = new TCad_ProdutosClassificacaoWindow(m_logica, m_abas);
    m_abas->addTab(m_classificacao, QStringLiteral("Listagem para Classificação"));
    m_custoVenda = new TCad_ProdutosCustoVendaWindow(m_logica, m_abas);
    m_abas->addTab(m_custoVenda, QStringLiteral("Listagem para Custo x Venda"));
    layout->addWidget(m_abas);
    // Connected after the tabs are added: QTabWidget already emits currentChanged for the first
    // one, when the other two pages do not exist yet.
    connect(m_abas, &QTabWidget::currentChanged, this, &TCad_ProdutosListagensWindow::abaMudou);
}

void TCad_ProdutosListagensWindow::mostra(bool visivel)
{
    m_visivel = visivel;
    abaMudou();
}

void TCad_ProdutosListagensWindow::abaMudou()
{
    ::protege([this] {
        // A hidden page gives -1, which matches no tab, so all three listings are told they are
        // not visible. The numbers below follow the order of the addTab() calls and must change
        // with it.
        const int aba = m_visivel ? m_abas->currentIndex() : -1;
        m_logica.FornecedoresVisivel(aba == 0);
        m_logica.ClassificacaoVisivel(aba == 1);
        m_logica.CustoVendaVisivel(aba == 2);
        // Applied each time the tab comes into view, so a changed MostraApresentacao takes effect
        // then. The column is found by its field name, so its position may change.
        if (aba == 0)
            m_grade->setColumnHidden(m_grade->coluna(QStringLiteral("APR")), !m_logica.MostraApresentacao);
        m_classificacao->atualiza();
    });
}

void TCad_ProdutosListagensWindow::escolhe(const QString &campo)
{
    if (campo == u"FORNECEDOR") {
        if (auto codigo = LookupProvider::current().choose(this, {QStringLiteral("Fornecedor"), {}, {}, {}, QStringLiteral("FORNECEDOR")}))
            m_logica.FornecedorEscolhido(*codigo);
    } else if (campo == u"NOMEMEDIDA") {
        const Dataset &v = m_logica.Vinculo;
        // The grid shows the unit's name, but the chooser works with its code, so the current
        // value comes from CODMEDIDA. An empty list has no row to read and passes no value.
        const QVariant atual = v.isEmpty() ? QVariant() : v.fieldByName("CODMEDIDA").value();
        if (auto unidade = LookupProvider::current().choose(this, {QStringLiteral("MEDIDAS"), {}, {}, atual, {}}))
            m_logica.MedidaEscolhida(*unidade);
    }
}
