/*
 * Lays out the budget dialog and moves data between its widgets and the logic object, which keeps
 * the figures and the rules. The constructor builds both tabs, gives the logic the callbacks that
 * open and release the commitment window, and connects the buttons and tab changes. analisa() then
 * runs once per order: it copies the captions, has the logic read the rows, paints the first grid
 * and blocks until the user decides. The captions must already be filled in the logic by then,
 * since they are copied only at that moment.
 */
#include "purchasing/TAnaliseOrcamentoWindow.h"

#include "base/ControleDeErro.h"
#include "purchasing/TAnaliseOrcamento.h"
#include "purchasing/TEmpenhoWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column 2 takes the spare width, so the title list needs at least three entries; in both grids
// that column is the description.
QTableWidget *tabela(const QStringList &titulos, QWidget *pai)
{
    auto *t = new QTableWidget(0, int(titulos.size()), pai);
    t->setHorizontalHeaderLabels(titulos);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    return t;
}

// The table owns the item and deletes the one it replaces, so repainting a grid needs no clearing
// first.
void celula(QTableWidget *t, int linha, int coluna, const QString &texto, bool numero)
{
    auto *item = new QTableWidgetItem(texto);
    if (numero)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setItem(linha, coluna, item);
}

} // namespace

TAnaliseOrcamentoWindow::TAnaliseOrcamentoWindow(TAnaliseOrcamento &logica, QWidget *parent)
    : QDialog(parent), m_logica(logica)
{
    setObjectName(QStringLiteral("TAnaliseOrcamento"));
    setWindowTitle(QStringLiteral("Análise de Orçamento"));
    resize(900, 520);
    m_abas = new QTabWidget(this);

    auto *analise = new QWidget(m_abas);
    auto *la = new QVBoxLayout(analise);
    auto *dados = new QGridLayout;
    m_pedido = new QLabel(analise);
    m_fornecedor = new QLabel(analise);
    m_valor = new QLabel(analise);
    m_exercicio = new QLabel(analise);
    dados->addWidget(m_pedido, 0, 0);
    dados->addWidget(m_exercicio, 0, 1);
    dados->addWidget(m_fornecedor, 1, 0);
    dados->addWidget(m_valor, 1, 1);
    la->addLayout(dados);
    // The titles follow the order in which mostraLinhas() writes its cells; moving one means
    // moving the other.
    m_analise = tabela({QStringLiteral("Cód. Natureza"), QStringLiteral("Conta"), QStringLiteral("Descrição"),
                        QStringLiteral("$ Orçamento"), QStringLiteral("Suplementação"), QStringLiteral("$ Sld. Anterior"),
                        QStringLiteral("$ Valor"), QStringLiteral("$ Sld. Atual")},
                       analise);
    m_analise->setObjectName(QStringLiteral("GradeAnalise"));
    la->addWidget(m_analise, 1);
    la->addWidget(new QLabel(QStringLiteral("Histórico do Empenho"), analise));
    m_historico = new QPlainTextEdit(analise);
    m_historico->setObjectName(QStringLiteral("Historico"));
    m_historico->setMaximumHeight(90);
    la->addWidget(m_historico);
    auto *botoes = new QHBoxLayout;
    auto *negar = new QPushButton(QStringLiteral("Negar Empenho"), analise);
    negar->setObjectName(QStringLiteral("BtnNegar"));
    m_confirmar = new QPushButton(QStringLiteral("Confirmar Empenho"), analise);
    m_confirmar->setObjectName(QStringLiteral("BtnConfirmar"));
    botoes->addStretch();
    botoes->addWidget(negar);
    botoes->addWidget(m_confirmar);
    la->addLayout(botoes);
    m_abas->addTab(analise, QStringLiteral("Análise"));

    auto *ano = new QWidget(m_abas);
    auto *lo = new QVBoxLayout(ano);
    // One column fewer than the analysis grid: there is no supplement here, and mostraLinhas()
    // skips that cell to match.
    m_orcamento = tabela({QStringLiteral("Cód. Natureza"), QStringLiteral("Conta"), QStringLiteral("Descrição"),
                          QStringLiteral("$ Orçamento"), QStringLiteral("$ Anterior"), QStringLiteral("$ Valor"),
                          QStringLiteral("$ Saldo")},
                         ano);
    m_orcamento->setObjectName(QStringLiteral("GradeOrcamento"));
    lo->addWidget(m_orcamento);
    m_abas->addTab(ano, QStringLiteral("Orçamento"));

    auto *l = new QVBoxLayout(this);
    l->addWidget(m_abas);

    // The commitment is written through its own screen, a child window of the main window
    // under this dialog while it is made.
    m_logica.abreTelaEmpenho = [this]() -> TEmpenho & {
        // The guarded pointer becomes null if the window is destroyed elsewhere. The reference
        // handed back belongs to the window, so the logic may use it only while the window lives.
        m_telaEmpenho = TEmpenhoWindow::abre(this);
        return *m_telaEmpenho->logica();
    };
    m_logica.fechaTelaEmpenho = [this] { TEmpenhoWindow::libera(m_telaEmpenho.data()); };

    connect(negar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirmar, &QPushButton::clicked, this, [this] {
        // accept() is reached only after a true result, so a refusal or an error leaves the dialog
        // open with the typed history intact.
        protege([this] {
            m_logica.Historico = m_historico->toPlainText();
            if (m_logica.ConfirmarEmpenho())
                accept();
        });
    });
    connect(m_abas, &QTabWidget::currentChanged, this, [this](int i) {
        // The year's rows are read again on each visit to tab 1, while returning to tab 0 only
        // repaints the rows already held. If the reading fails, the repaint is skipped.
        protege([this, i] {
            if (i == 1)
                m_logica.LeOrcamentoDoAno();
            mostraLinhas(i == 1);
        });
    });
}

void TAnaliseOrcamentoWindow::mostraLinhas(bool doAno)
{
    QTableWidget *t = doAno ? m_orcamento : m_analise;
    const QList<TAnaliseOrcamento::Linha> &linhas = doAno ? m_logica.Orcamento : m_logica.Analise;
    t->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        const TAnaliseOrcamento::Linha &r = linhas[i];
        // A running column index absorbs the optional supplement cell: the previous balance lands
        // in column 5 of the analysis and in column 4 of the year's grid.
        int c = 0;
        celula(t, i, c++, QString::number(r.custos), true);
        celula(t, i, c++, r.contas, false);
        celula(t, i, c++, r.nome, false);
        celula(t, i, c++, r.orcamento.toBrString(2), true);
        if (!doAno)
            celula(t, i, c++, r.suplementacao.toBrString(2), true);
        celula(t, i, c++, r.anterior.toBrString(2), true);
        celula(t, i, c++, r.valor.toBrString(2), true);
        celula(t, i, c++, r.saldo.toBrString(2), true);
    }
    // Confirming depends on the order's own rows, so painting the year's grid leaves the button as
    // it was.
    if (!doAno)
        m_confirmar->setEnabled(m_logica.PodeConfirmar);
}

bool TAnaliseOrcamentoWindow::analisa()
{
    m_pedido->setText(m_logica.CaptionPedido);
    m_fornecedor->setText(m_logica.CaptionFornecedor);
    m_valor->setText(m_logica.CaptionValor);
    m_exercicio->setText(m_logica.CaptionExercicio);
    // The dialog is reused, so it may still be on the second tab with the last order's history.
    // Changing the tab here can repaint old rows, which the mostraLinhas() call below replaces.
    m_abas->setCurrentIndex(0);
    m_historico->clear();
    // After a failed reading the dialog still opens, but with the confirm button disabled.
    if (!protege([this] { m_logica.FormActivate(); }))
        m_logica.PodeConfirmar = false;
    mostraLinhas(false);
    return exec() == QDialog::Accepted;
}
