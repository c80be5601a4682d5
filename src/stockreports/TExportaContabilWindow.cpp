/*
 * Shows a TExportaContabil on screen and passes the user's actions to it. The logic object holds
 * the rows, the file name and the generated lines; the widgets hold only a copy, which atualiza
 * rewrites from it. A button's action goes through executa, which runs it and then redraws, while
 * typing in the file name writes straight to the logic. RegistraExportaContabil plugs the screen
 * into the filter's hook, and the window, reached through janela, is kept between openings.
 */
#include "stockreports/TExportaContabilWindow.h"

#include "stockreports/TExportaContabil.h"

#include "base/ControleDeErro.h"
#include "core/TSGBD.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A push button inside a QDialog is auto-default unless told otherwise, so Enter in the file name
// box could press it; switching that off leaves the actions to a deliberate press.
QPushButton *botao(QWidget *dono, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, dono);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

// The QPointer turns null by itself once the window is destroyed, so callers can test it instead
// of holding a dangling pointer.
QPointer<TExportaContabilWindow> &janela()
{
    static QPointer<TExportaContabilWindow> j;
    return j;
}

} // namespace

TExportaContabilWindow::TExportaContabilWindow(std::unique_ptr<TExportaContabil> logica, QWidget *parent)
    : QDialog(parent), m_logica(std::move(logica))
{
    setObjectName(QStringLiteral("TExportaContabil"));
    setWindowTitle(QStringLiteral("Inventário"));
    auto *principal = new QVBoxLayout(this);
    auto *abas = new QTabWidget(this);
    abas->setObjectName(QStringLiteral("PageControl1"));
    principal->addWidget(abas);

    auto *gerar = new QWidget(abas);
    auto *v = new QVBoxLayout(gerar);
    m_grade = new QTableWidget(gerar);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setAlternatingRowColors(true);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->addWidget(m_grade);
    auto *linhaArquivo = new QHBoxLayout;
    linhaArquivo->addWidget(new QLabel(QStringLiteral("Arquivo"), gerar));
    m_arquivo = new QLineEdit(gerar);
    m_arquivo->setObjectName(QStringLiteral("w_Arquivo"));
    linhaArquivo->addWidget(m_arquivo, 1);
    QPushButton *escolhe = botao(gerar, "SpeedButton1", QStringLiteral("..."));
    escolhe->setToolTip(QStringLiteral("Selecionar arquivo para Salvar"));
    linhaArquivo->addWidget(escolhe);
    v->addLayout(linhaArquivo);
    abas->addTab(gerar, QStringLiteral("Gerar Arquivo"));

    m_memo = new QPlainTextEdit(abas);
    m_memo->setObjectName(QStringLiteral("MemoArquivo"));
    m_memo->setReadOnly(true);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixa(QStringLiteral("Courier New"));
    fixa.setStyleHint(QFont::Monospace);
    m_memo->setFont(fixa);
    abas->addTab(m_memo, QStringLiteral("Visualizar Arquivo"));

    auto *barra = new QHBoxLayout;
    barra->addStretch();
    QPushButton *lancamentos = botao(this, "BitBtn1", QStringLiteral("Gerar Lançamentos"));
    QPushButton *arquivo = botao(this, "BitBtn2", QStringLiteral("&Gerar Arquivo"));
    barra->addWidget(lancamentos);
    barra->addWidget(arquivo);
    principal->addLayout(barra);

    // textEdited fires for the user's typing only, not for setText, so the redraw in atualiza
    // can't come back here as an edit.
    connect(m_arquivo, &QLineEdit::textEdited, this, [this](const QString &t) { m_logica->w_Arquivo = t; });
    connect(escolhe, &QPushButton::clicked, this, [this] { executa([this] { m_logica->SelecionaArquivoClick(); }); });
    connect(lancamentos, &QPushButton::clicked, this, [this] { executa([this] { m_logica->GerarLancamentosClick(); }); });
    // The jump to the preview page depends on there being lines to show, not on the result of
    // GerarArquivoClick.
    connect(arquivo, &QPushButton::clicked, this, [this, abas] {
        executa([this] { m_logica->GerarArquivoClick(); });
        if (!m_logica->MemoArquivo.isEmpty())
            abas->setCurrentWidget(m_memo);
    });
    resize(900, 560);
    atualiza();
}

// Defined here, where TExportaContabil is a complete type: the unique_ptr can't delete it from the
// header's forward declaration.
TExportaContabilWindow::~TExportaContabilWindow() = default;

void TExportaContabilWindow::executa(const std::function<void()> &acao)
{
    protege(acao);
    atualiza();
}

void TExportaContabilWindow::atualiza()
{
    const auto &grade = m_logica->grade();
    const QStringList titulos{QStringLiteral("C. Custo"), QStringLiteral("Nome"), QStringLiteral("Classe"),
                              QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Saída"),
                              QStringLiteral("Devolução"), QStringLiteral("CMU"), QStringLiteral("CMU Dev."),
                              QStringLiteral("Consumo"), QStringLiteral("CMU Total"), QStringLiteral("Total")};
    m_grade->setColumnCount(int(titulos.size()));
    m_grade->setHorizontalHeaderLabels(titulos);
    // Shrinking the row count deletes the surplus items, so a grid emptied by Prepara shows none
    // of the earlier rows.
    m_grade->setRowCount(int(grade.size()));
    const QLocale local;
    // The conversion to double is for display alone; the logic keeps its Decimal values.
    const auto numero = [&local](Decimal d, int casas) { return local.toString(d.toDouble(), 'f', casas); };
    for (int r = 0; r < int(grade.size()); ++r) {
        const TExportaContabil::Linha &l = grade[size_t(r)];
        const QStringList celulas{QString::number(l.ccusto),          l.ccustoNome,
                                  l.classeNome,                       QString::number(l.codigomm),
                                  l.produto,                          numero(l.saida, 3),
                                  numero(l.devolucao, 3),             numero(l.cmu, 4),
                                  numero(l.cmudev, 4),                numero(l.consQtde, 3),
                                  numero(l.cmuTotal, 4),              numero(l.totalCons, 2)};
        for (int c = 0; c < int(celulas.size()); ++c) {
            auto *item = new QTableWidgetItem(celulas[c]);
            // Columns 0 to 4 run from the cost centre to the product and keep the default
            // alignment; from 5, Saída, on they are quantities and values. A column added before
            // Saída moves this limit.
            if (c >= 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grade->setItem(r, c, item);
        }
    }
    m_grade->resizeColumnsToContents();
    // setText moves the cursor to the end, so the box is left alone when it already holds the same
    // text.
    if (m_arquivo->text() != m_logica->w_Arquivo)
        m_arquivo->setText(m_logica->w_Arquivo);
    const QString memo = m_logica->MemoArquivo.join(u'\n');
    if (m_memo->toPlainText() != memo)
        m_memo->setPlainText(memo);
}

void RegistraExportaContabil()
{
    TFiltroData::AbreExportaContabil = [](const TFiltroData::ParametrosExportaContabil &p) {
        QPointer<TExportaContabilWindow> &j = janela();
        if (!j) {
            j = new TExportaContabilWindow(std::make_unique<TExportaContabil>(), nullptr);
            // the window reads the stock database: it goes with the event loop, before the
            // connections close
            if (QCoreApplication *app = QCoreApplication::instance())
                QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { delete janela().data(); });
        }
        // Prepara empties the grid before atualiza draws it, so the window doesn't open on an
        // earlier period's rows; exec then blocks until it is closed, which hides the window but
        // keeps it for the next call.
        j->logica().Prepara(p);
        j->atualiza();
        j->exec();
    };
}
