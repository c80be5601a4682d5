/*
 * Builds the two search pages and ties them to a TBuscaLote, which holds the search input and
 * output. Typing copies each box into the matching w_ string, a button or Return runs the search
 * through executa, and mostra copies panels and memos back. Nothing flows from the logic into the
 * boxes. RegistraTelaBuscaLote gives the main menu a factory for the window.
 */
#include "stockreports/TBuscaLoteWindow.h"

#include "stockreports/TBuscaLote.h"

#include "base/ControleDeErro.h"
#include "ui/MenuPrincipal.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QLabel *painel(QWidget *dono, const QString &nome, const char *cor)
{
    auto *l = new QLabel(QStringLiteral("PRODUTO"), dono);
    l->setObjectName(nome);
    l->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; font-weight: bold; padding: 4px; }")
                         .arg(QString::fromLatin1(cor)));
    return l;
}

QPlainTextEdit *memo(QWidget *dono, const QString &nome)
{
    auto *m = new QPlainTextEdit(dono);
    m->setObjectName(nome);
    m->setReadOnly(true);
    // Wrapping would break the listing's columns just as a proportional font would, so long lines
    // scroll sideways instead.
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return m;
}

} // namespace

// Without a given logica the window creates one as its QObject child, deleted with it. A given one
// is not reparented: it stays with the caller and must outlive the window, which uses the pointer
// unchecked.
TBuscaLoteWindow::TBuscaLoteWindow(QWidget *parent, TBuscaLote *logica)
    : QWidget(parent), m_logica(logica ? logica : new TBuscaLote(this))
{
    setObjectName(QStringLiteral("BuscaLote"));
    setWindowTitle(QStringLiteral("Busca por Lote"));
    auto *abas = new QTabWidget(this);
    auto *v = new QVBoxLayout(this);
    v->addWidget(abas);

    auto *etiqueta = new QWidget(abas);
    auto *g1 = new QGridLayout(etiqueta);
    g1->addWidget(new QLabel(QStringLiteral("Rastreabilidade"), etiqueta), 0, 0);
    m_codigo = new QLineEdit(etiqueta);
    m_codigo->setObjectName(QStringLiteral("w_Rastreabilidade"));
    g1->addWidget(m_codigo, 0, 1);
    auto *buscar1 = new QPushButton(QStringLiteral("Buscar"), etiqueta);
    buscar1->setObjectName(QStringLiteral("BuscarEtiqueta"));
    g1->addWidget(buscar1, 0, 2);
    // The stretch goes to an empty column after the button, so spare width does not pull box and
    // button apart; panel and memo span it too.
    g1->setColumnStretch(3, 1);
    m_painel1 = painel(etiqueta, QStringLiteral("Panel1"), "navy");
    g1->addWidget(m_painel1, 1, 0, 1, 4);
    m_memo1 = memo(etiqueta, QStringLiteral("Memo1"));
    g1->addWidget(m_memo1, 2, 0, 1, 4);
    abas->addTab(etiqueta, QStringLiteral("Busca Por Etiqueta"));

    auto *lote = new QWidget(abas);
    auto *g2 = new QGridLayout(lote);
    g2->addWidget(new QLabel(QStringLiteral("Lote"), lote), 0, 0);
    m_lote = new QLineEdit(lote);
    m_lote->setObjectName(QStringLiteral("w_Lote"));
    g2->addWidget(m_lote, 0, 1);
    g2->addWidget(new QLabel(QStringLiteral("Produto"), lote), 0, 2);
    m_produto = new QLineEdit(lote);
    m_produto->setObjectName(QStringLiteral("w_Produto"));
    g2->addWidget(m_produto, 0, 3);
    auto *buscar2 = new QPushButton(QStringLiteral("Buscar"), lote);
    buscar2->setObjectName(QStringLiteral("BuscarLote"));
    g2->addWidget(buscar2, 0, 4);
    g2->setColumnStretch(5, 1);
    m_painel2 = painel(lote, QStringLiteral("Panel2"), "red");
    g2->addWidget(m_painel2, 1, 0, 1, 6);
    m_memo2 = memo(lote, QStringLiteral("Memo2"));
    g2->addWidget(m_memo2, 2, 0, 1, 6);
    abas->addTab(lote, QStringLiteral("Busca por Lote"));

    // textEdited fires for typing but not for setText, so code that fills a box must also set the
    // w_ string itself.
    connect(m_codigo, &QLineEdit::textEdited, this, [this](const QString &t) { m_logica->w_Rastreabilidade = t; });
    connect(m_lote, &QLineEdit::textEdited, this, [this](const QString &t) { m_logica->w_Lote = t; });
    connect(m_produto, &QLineEdit::textEdited, this, [this](const QString &t) { m_logica->w_Produto = t; });
    connect(buscar1, &QPushButton::clicked, this, [this] { executa([this] { m_logica->BuscarEtiquetaClick(); }); });
    connect(buscar2, &QPushButton::clicked, this, [this] { executa([this] { m_logica->BuscarLoteClick(); }); });
    connect(m_codigo, &QLineEdit::returnPressed, buscar1, &QPushButton::click);
    connect(m_produto, &QLineEdit::returnPressed, buscar2, &QPushButton::click);
    connect(m_logica, &TBuscaLote::alterado, this, &TBuscaLoteWindow::mostra);
}

// Once protege returns, mostra runs even if the search emitted no alterado, so whatever it left in
// the panels and memos reaches the page.
void TBuscaLoteWindow::executa(const std::function<void()> &acao)
{
    protege(acao);
    mostra();
}

// Rewrites both pages whole, whichever search ran; an empty list gives an empty memo.
void TBuscaLoteWindow::mostra()
{
    m_painel1->setText(m_logica->Painel1);
    m_painel2->setText(m_logica->Painel2);
    m_memo1->setPlainText(m_logica->Memo1.join(u'\n'));
    m_memo2->setPlainText(m_logica->Memo2.join(u'\n'));
}

void RegistraTelaBuscaLote()
{
    MenuPrincipal::registraTela(QStringLiteral("TBuscaLote"),
                                {[](QWidget *dono) -> QWidget * { return new TBuscaLoteWindow(dono); }, {}, {}});
}
