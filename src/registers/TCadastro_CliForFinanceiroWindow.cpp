// The clients and suppliers window's finance and stock pages: "Lançamentos-F10",
// "Entradas de NF" and "a Receber".

#include "registers/TCadastro_CliForWindow.h"

#include "base/ControleDeErro.h"
#include "core/Cor.h"
#include "core/TDados.h"
#include "graficos/GraficoRelatorio.h"
#include "registers/TCadastro_CliFor.h"
#include "report/ReportDocument.h"
#include "ui/CoresTela.h"
#include "ui/DBGrid.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The receivables grid: odd rows in the company's grid colour, their text red for a loss or a
// title not OK; a selected row keeps the system's highlight.
class LinhasReceber : public QStyledItemDelegate {
public:
    // Keeps a reference to the logic object, which therefore has to outlive the grid that owns
    // this delegate.
    LinhasReceber(TCadastro_CliFor &logica, QObject *pai) : QStyledItemDelegate(pai), m_logica(logica) {}
    // The base class fills the option first; setting colours before it would let the model's
    // values overwrite them. The view's row number is passed on as the dataset's row number, so
    // the grid has to show rows in dataset order.
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        const TCadastro_CliFor::CorLinha cor = m_logica.DBGrid7DrawColumnCell(indice.row());
        if (!cor.listrada || (opcao->state & QStyle::State_Selected))
            return;
        opcao->backgroundBrush = corDaGrade();
        // Black is set explicitly because the stripe colour comes from the company's settings and
        // not from the system palette.
        opcao->palette.setColor(QPalette::Text, cor.vermelha ? QColor(Qt::red) : QColor(Qt::black));
    }

private:
    // Looked up for each striped cell painted. When no company colours are available a light grey
    // stands in, so the stripes remain visible.
    static QColor corDaGrade()
    {
        if (const std::optional<CoresTela> cores = coresTela()) {
            const Cor c = cores->dbGrid;
            return QColor(c.red(), c.green(), c.blue());
        }
        return QColor(236, 236, 236);
    }
    TCadastro_CliFor &m_logica;
};

// Builds each grid in these pages the same way: read-only, bound to a dataset it does not own,
// with just the listed columns in the listed order. The parent widget owns the grid.
DBGrid *grade(QWidget *pai, Dataset &ds, const QStringList &colunas, const char *nome)
{
    auto *g = new DBGrid(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setReadOnly(true);
    g->setDataset(&ds);
    g->setColumns(colunas);
    return g;
}

} // namespace

// Builds the titles grid with its detail pages below it. No data is loaded here: the grids show
// what the logic object opens, and the page handler tells it which detail is wanted.
void TCadastro_CliForWindow::montaLancamentos(QWidget *pagina)
{
    TCadastro_CliFor &l = *m_logica;
    auto *v = new QVBoxLayout(pagina);
    auto *divisao = new QSplitter(Qt::Vertical, pagina);
    divisao->addWidget(grade(divisao, l.xCPR1,
                             {"NUMEROCPR", "TIPODOC", "DOCUMENTO", "EMISSAO", "VALOR", "TIPO", "HISTORICO"}, "DBGrid1"));
    m_subPaginas = new QTabWidget(divisao);
    m_subPaginas->setObjectName(QStringLiteral("PageControl2"));
    // Each page carries its own constant as a property, because the tab index is not stable:
    // Cheques Emitidos is tab 2 when the documents page exists and tab 1 when it does not.
    auto sub = [this](QWidget *w, const QString &titulo, int qual) {
        w->setProperty("sub", qual);
        m_subPaginas->addTab(w, titulo);
    };
    sub(grade(m_subPaginas, l.xCPR2,
              {"DOCUMENTO", "VENCIMENTO", "PREVISAO", "A_NOME", "DATABAIXA", "PARCELA", "ACRESCIMOPARCELA",
               "DESCONTOPARCELA", "VALORBAIXA", "CONCILIACAO", "NUMEROMOV", "OBSERVACAO"},
              "DBGrid2"),
        QStringLiteral("Parcelas"), TCadastro_CliFor::SubTitulos);
    // The documents page exists only when a callback has been supplied to fill it. The page itself
    // stays an empty widget, which the callback receives together with the key of the current
    // title, for example "CPR1520".
    if (mostraDocumentos) {
        m_documentosTitulo = new QWidget(m_subPaginas);
        m_documentosTitulo->setObjectName(QStringLiteral("tsDocumentosTitulo"));
        sub(m_documentosTitulo, QStringLiteral("Documentos"), TCadastro_CliFor::SubDocumentos);
        connect(m_logica, &TCadastro_CliFor::mostraDocumentosTitulo, this,
                [this](const QString &chave) { mostraDocumentos(m_documentosTitulo, chave); });
    }
    sub(grade(m_subPaginas, l.Movimen, {"DATA1", "DATA2", "VALOR", "NUMERO", "CHEQUE", "OBS", "TIPO", "CONTA"},
              "DBGrid6"),
        QStringLiteral("Cheques Emitidos"), TCadastro_CliFor::SubCheques);
    m_grafico = GraficoRelatorio::Vista(QStringLiteral("Grafico de Movimentação Financeira"));
    // The view is created without a parent, so it is given one here and is destroyed along with
    // the tabs.
    m_grafico->setParent(m_subPaginas);
    m_grafico->setObjectName(QStringLiteral("Grafico"));
    sub(m_grafico, QStringLiteral("Movimentação Grafica"), TCadastro_CliFor::SubGrafico);
    // Connected once the pages are in. QTabWidget reports a current page as soon as the first tab
    // is added, and an earlier connection would call the logic while the window is still being
    // built.
    connect(m_subPaginas, &QTabWidget::currentChanged, this, [this](int i) {
        const int qual = m_subPaginas->widget(i)->property("sub").toInt();
        ::protege([this, qual] {
            // The logic is told first, so that m_subPagina is already up to date when the chart is
            // drawn.
            m_logica->PageControl2Change(qual);
            if (qual == TCadastro_CliFor::SubGrafico)
                desenhaGrafico();
        });
    });
    // The chart follows the titles when the partner changes while it is shown.
    connect(&l.xCPR1, &Dataset::reset, this, [this] {
        // A hidden chart is left alone, since choosing its tab draws it anew anyway.
        if (m_subPaginas->currentWidget() == m_grafico)
            ::protege([this] { desenhaGrafico(); });
    });
    divisao->addWidget(m_subPaginas);
    v->addWidget(divisao);
}

// Draws one column per title from the logic's list, already in date order. Titles issued on the
// same day stay separate columns, as nothing is grouped.
void TCadastro_CliForWindow::desenhaGrafico()
{
    QList<GraficoRelatorio::Ponto> pontos;
    // In Qt's date format MM is the month and mm the minutes, unlike the dataset display formats,
    // where the month is written mm.
    for (const TCadastro_CliFor::Barra &b : m_logica->GraficoMovimentacao())
        pontos.append({b.emissao.toString(QStringLiteral("dd/MM/yyyy")), b.valor});
    GraficoRelatorio::Monta(*m_grafico->chart(), GraficoRelatorio::Tipo::Colunas, pontos, QColor(0, 0, 128));
}

// Only binds the grid; the rows come when EntradasShow opens the dataset for the current partner.
void TCadastro_CliForWindow::montaEntradas(QWidget *pagina)
{
    auto *v = new QVBoxLayout(pagina);
    v->addWidget(grade(pagina, m_logica->Entradas,
                       {"NUMERO", "NUMERONF", "DATA", "NOMECCUSTO", "TOTAL", "STOK", "NOMEESTOQUE"}, "DBGrid5"));
}

// Creates the widgets of the receivables page and leaves the labels blank. atualizaReceber writes
// into them afterwards, and the members set here are what it relies on.
void TCadastro_CliForWindow::montaReceber(QWidget *pagina)
{
    TCadastro_CliFor &l = *m_logica;
    auto *v = new QVBoxLayout(pagina);
    m_cabecalhoCliente = new QLabel(pagina);
    m_cabecalhoCliente->setObjectName(QStringLiteral("CabecalhoCliente"));
    // Lets the user pick a phone number or an address out of the header with the mouse.
    m_cabecalhoCliente->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(m_cabecalhoCliente);

    m_gradeReceber = grade(pagina, l.CPRLista,
                           {"TIPODOC2", "NUMEROCPR", "TIPODOC", "EMISSAO", "VENCIMENTO", "DATABAIXA", "PARCELA", "VALOR",
                            "DOCUMENTO", "REFERENCIA", "FORMA", "COMPETENCIA", "PREVISAO"},
                           "DBGrid7");
    // setItemDelegate does not take ownership, so the grid is passed as the parent to have the
    // delegate deleted with it.
    m_gradeReceber->setItemDelegate(new LinhasReceber(l, m_gradeReceber));
    // The stretch of 1 gives the grid all spare height, keeping the footer and the buttons at
    // their natural size.
    v->addWidget(m_gradeReceber, 1);

    auto *rodape = new QGridLayout;
    m_totalTitulos = new QLabel(pagina);
    m_totalTitulos->setObjectName(QStringLiteral("TotalTitulos"));
    m_totalAberto = new QLabel(pagina);
    m_totalAberto->setObjectName(QStringLiteral("TotalAberto"));
    rodape->addWidget(new QLabel(QStringLiteral("Total de Titulos"), pagina), 0, 0);
    rodape->addWidget(m_totalTitulos, 0, 1);
    rodape->addWidget(new QLabel(QStringLiteral("Total em Aberto"), pagina), 1, 0);
    rodape->addWidget(m_totalAberto, 1, 1);
    m_historico = new QPlainTextEdit(pagina);
    m_historico->setObjectName(QStringLiteral("Historico"));
    m_historico->setReadOnly(true);
    m_historico->setMaximumHeight(70);
    // The memo takes the third column across both rows of totals, and the stretch set next lets it
    // use the remaining width.
    rodape->addWidget(m_historico, 0, 2, 2, 1);
    rodape->setColumnStretch(2, 1);
    v->addLayout(rodape);

    auto *botoes = new QHBoxLayout;
    // Creates a button in the row and sends its handler through ::protege, so none of them runs
    // bare. The handler is captured by value because it outlives this function; the button is
    // returned so that a tooltip can be added.
    auto botao = [this, pagina, botoes](const QString &texto, const char *nome, auto handler) {
        auto *b = new QPushButton(texto, pagina);
        b->setObjectName(QString::fromLatin1(nome));
        connect(b, &QPushButton::clicked, this, [handler] { ::protege(handler); });
        botoes->addWidget(b);
        return b;
    };
    // With no partner loaded the text is empty, and it still replaces what the clipboard held. The
    // same goes for the other two copy buttons when there is no current row.
    botao(QStringLiteral("Copiar CNPJ"), "CopiaCNPJ",
          [this] { QApplication::clipboard()->setText(m_logica->CnpjCliente()); });
    botao(QStringLiteral("Copiar Valor"), "SpeedButton20",
          [this] { QApplication::clipboard()->setText(m_logica->ValorTituloAtual()); });
    botao(QStringLiteral("Copiar Histórico"), "SpeedButton23",
          [this] { QApplication::clipboard()->setText(m_logica->HistoricoAtual()); });
    botoes->addStretch(1);
    // The preview gets a function that produces the report, not a finished report, so the
    // partner's code is read when that function runs and not when the page is built.
    botao(QStringLiteral("Imprimir"), "Imprimir",
          [this] { previa([this] { return m_logica->ImprimirClick(m_logica->CodigoAtual()); }); });
    botao(QStringLiteral("Email de Cobrança"), "BitBtn15", [this] { m_logica->BitBtn15Click(); })
        ->setToolTip(QStringLiteral("Enviar Email de Cobrança para titulos atrasados"));
    botao(QStringLiteral("WhatsApp"), "BitBtn18", [this] { m_logica->BitBtn18Click(); })
        ->setToolTip(QStringLiteral("Enviar mensagem Whatapp para Clientes sobre o Cobrança"));
    v->addLayout(botoes);

    // Keeps the memo on the history of the selected row. atualizaReceber also sets it, for the
    // case where the partner changes.
    connect(&l.CPRLista, &Dataset::rowChanged, this, [this] { m_historico->setPlainText(m_logica->HistoricoAtual()); });
}

// Writes the logic's current state into the page; it reads only what w_ClienteExit has already
// loaded and runs no query.
void TCadastro_CliForWindow::atualizaReceber()
{
    const int i = indiceDaPagina(TCadastro_CliFor::PaginaAReceber);
    // The label is created by montaReceber, so a null pointer means that the page has not been
    // built yet and there is nothing to fill.
    if (i < 0 || !m_cabecalhoCliente)
        return;
    // The tab is hidden, not removed, so the indexes of the other pages do not move. It shows for
    // partners of type Cliente or Ambos.
    m_paginas->setTabVisible(i, m_logica->MostraReceber());
    Dataset &c = m_logica->xCliente;
    // Stays empty when no partner is loaded, which wipes the previous partner's details from the
    // header.
    QString cabecalho;
    if (c.active() && !c.isEmpty()) {
        auto t = [&c](const char *campo) { return c.fieldByName(QLatin1String(campo)).asString().trimmed(); };
        // Two lines: code, name and CNPJ, then address and contacts. The number labelled Whatsapp
        // is taken from the NUM0800 column.
        cabecalho = t("FORNECEDOR") + QStringLiteral(" - ") + t("NOME") + QStringLiteral("   CNPJ: ") + t("CGC")
                    + u'\n' + t("ENDERECO") + QStringLiteral(", ") + t("NUMERO") + QStringLiteral(" - ") + t("BAIRRO")
                    + QStringLiteral(" - ") + t("CIDADE") + QStringLiteral("/") + t("UF") + QStringLiteral("   Tel: ")
                    + t("TELEFONE") + QStringLiteral("   Whatsapp: ") + t("NUM0800") + QStringLiteral("   Email: ")
                    + t("EMAIL");
    }
    m_cabecalhoCliente->setText(cabecalho);
    // The totals arrive as formatted text from TotalizaTitulos, so nothing is calculated or
    // rounded here.
    m_totalTitulos->setText(m_logica->TotalTitulos);
    m_totalAberto->setText(m_logica->TotalAberto);
    m_historico->setPlainText(m_logica->HistoricoAtual());
}
