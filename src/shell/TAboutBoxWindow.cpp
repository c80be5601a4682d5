/*
 * Builds the About box once and refreshes part of it at each showing. The constructor lays out
 * header, identity, tab pages and close button with texts taken from m_logica; showEvent() then
 * calls FormActivate(), which restores the full size, shape and position and fills the connection
 * grid. Closing goes through a timer: Panel5Click() starts it and each tick of recolhe() cuts the
 * height until done() ends the dialog. Clicks on the site and e-mail labels arrive through
 * eventFilter().
 */
#include "shell/TAboutBoxWindow.h"

#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "shell/TPrincipal.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QColor cor(const Cor &c)
{
    return QColor(c.red(), c.green(), c.blue());
}

// Ends in a semicolon so that callers can append more properties to the same style text.
QString fundo(const QColor &c)
{
    return QStringLiteral("background-color: %1;").arg(c.name());
}

QWidget *painel(const QColor &c, QWidget *parent)
{
    auto *p = new QWidget(parent);
    // A plain child QWidget lets its parent show through; without this the palette colour set
    // below would not be painted.
    p->setAutoFillBackground(true);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, c);
    p->setPalette(pal);
    return p;
}

QLabel *rotulo(const QString &nome, const QString &texto, QWidget *parent)
{
    auto *l = new QLabel(texto, parent);
    l->setObjectName(nome);
    return l;
}

const QString Aviso = QStringLiteral(
    "Este programa de computador é protegido pela legislação de direitos autorais. A reprodução ou a "
    "distribuição não autorizada deste programa, ou de qualquer parte dele, sujeita o infrator às penalidades "
    "previstas em lei.");

} // namespace

// m_logica is built in the initializer list because the body reads its texts. The labels copy them
// once, so later changes to the context do not reach the labels.
TAboutBoxWindow::TAboutBoxWindow(const TPrincipal &principal, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_logica(principal.contexto(), principal.versao())
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Sobre"));

    const ContextoSistema &ctx = principal.contexto();
    // Without a data module the title colour falls back to the TDados default, so the box can be
    // built before the module exists.
    const QColor corTitulo = cor(ctx.dados ? ctx.dados->CorTitulo : TDados::corPadraoTitulo());
    const QColor secundaria = cor(principal.corsecundaria);
    const QColor primaria = cor(principal.corprincipal);
    const TAboutBox::Textos &t = m_logica.textos();

    auto *raiz = new QVBoxLayout(this);
    // By default a top-level layout imposes its own minimum size on the window, which would stop
    // the roll-up long before the height nears zero.
    raiz->setSizeConstraint(QLayout::SetNoConstraint);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    auto *cabecalho = rotulo(QStringLiteral("PanelTopo"), QStringLiteral("Informações sobre o Sistema"), this);
    cabecalho->setAlignment(Qt::AlignCenter);
    cabecalho->setMinimumHeight(34);
    cabecalho->setStyleSheet(fundo(corTitulo) + QStringLiteral("color: white; font-weight: bold;"));
    raiz->addWidget(cabecalho);

    // Identity: picture and the program's strings.
    auto *identidade = new QHBoxLayout;
    identidade->setContentsMargins(16, 10, 16, 6);
    auto *figura = new QLabel(this);
    figura->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(64, 64));
    identidade->addWidget(figura, 0, Qt::AlignTop);
    auto *textos = new QVBoxLayout;
    auto *produto = rotulo(QStringLiteral("ProductName"), t.ProductName, this);
    QFont fonteProduto = produto->font();
    fonteProduto.setPointSizeF(fonteProduto.pointSizeF() * 1.4);
    fonteProduto.setBold(true);
    produto->setFont(fonteProduto);
    textos->addWidget(produto);
    textos->addWidget(rotulo(QStringLiteral("Versao"), t.Versao, this));
    textos->addWidget(rotulo(QStringLiteral("Copyright"), t.Copyright, this));
    textos->addWidget(rotulo(QStringLiteral("Comentario"), t.Comentario, this));
    identidade->addLayout(textos, 1);
    raiz->addLayout(identidade);

    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("PageControl1"));

    // "Sobre..."
    auto *sobre = painel(secundaria, m_paginas);
    auto *sobreLayout = new QVBoxLayout(sobre);
    sobreLayout->addWidget(rotulo(QStringLiteral("w_Empresa"), t.w_Empresa, sobre));
    auto *telefone = rotulo(QStringLiteral("Telefone"), t.Telefone, sobre);
    telefone->setStyleSheet(QStringLiteral("color: %1;").arg(primaria.name()));
    sobreLayout->addWidget(telefone);
    sobreLayout->addWidget(rotulo(QStringLiteral("Endereco"), t.Endereco, sobre));
    m_webSite = rotulo(QStringLiteral("WebSite"), t.WebSite, sobre);
    m_email = rotulo(QStringLiteral("email"), t.email, sobre);
    // A QLabel has no clicked signal, so both links hand their mouse events to this window's
    // eventFilter().
    for (QLabel *link : {m_webSite, m_email}) {
        link->setCursor(Qt::PointingHandCursor);
        link->setStyleSheet(QStringLiteral("color: #0000c0; text-decoration: underline;"));
        link->installEventFilter(this);
        sobreLayout->addWidget(link);
    }
    auto *aviso = new QPlainTextEdit(Aviso, sobre);
    aviso->setObjectName(QStringLiteral("Memo1"));
    aviso->setReadOnly(true);
    aviso->setStyleSheet(fundo(secundaria));
    sobreLayout->addWidget(aviso, 1);
    m_paginas->addTab(sobre, QStringLiteral("Sobre..."));

    // "Banco de Dados..."
    auto *bancos = painel(corTitulo, m_paginas);
    auto *bancosLayout = new QVBoxLayout(bancos);
    // Seven rows, one for each entry LinhasBancoDeDados() returns; an eighth would need the count
    // raised here, as setItem() does not add rows.
    m_grid = new QTableWidget(7, 3, bancos);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Banco de Dados"), QStringLiteral("Localização"), QStringLiteral("Estado")});
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setColumnWidth(0, 110);
    m_grid->setColumnWidth(1, 190);
    m_grid->setColumnWidth(2, 50);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    bancosLayout->addWidget(m_grid);
    m_paginas->addTab(bancos, QStringLiteral("Banco de Dados..."));

    // "Tabelas"
    auto *tabelas = new QWidget(m_paginas);
    auto *tabelasLayout = new QVBoxLayout(tabelas);
    auto *gridTabelas = new QTableWidget(0, 2, tabelas);
    gridTabelas->setObjectName(QStringLiteral("GridTabelas"));
    gridTabelas->setHorizontalHeaderLabels({QStringLiteral("Tabela"), QStringLiteral("Status")});
    gridTabelas->verticalHeader()->hide();
    gridTabelas->horizontalHeader()->setStretchLastSection(true);
    tabelasLayout->addWidget(gridTabelas);
    m_paginas->addTab(tabelas, QStringLiteral("Tabelas"));

    // "Autor"
    auto *autor = painel(corTitulo, m_paginas);
    auto *autorLayout = new QVBoxLayout(autor);
    auto *autorInterno = painel(secundaria, autor);
    auto *autorTexto = new QVBoxLayout(autorInterno);
    autorTexto->addWidget(new QLabel(ctx.NomeEmpresa, autorInterno));
    autorTexto->addWidget(new QLabel(ctx.sitecoorporativo, autorInterno));
    autorTexto->addStretch(1);
    autorLayout->addWidget(autorInterno);
    m_paginas->addTab(autor, QStringLiteral("Autor"));

    // "Agradecimentos"
    auto *agradecimentos = painel(corTitulo, m_paginas);
    auto *agradecimentosLayout = new QVBoxLayout(agradecimentos);
    auto *obrigado = new QLabel(
        QStringLiteral("Aos hospitais, farmácias e almoxarifados que, com suas sugestões, ajudaram a construir "
                       "este sistema."),
        agradecimentos);
    obrigado->setObjectName(QStringLiteral("LabelAgradecimentos"));
    obrigado->setWordWrap(true);
    obrigado->setAutoFillBackground(true);
    obrigado->setStyleSheet(fundo(secundaria));
    agradecimentosLayout->addWidget(obrigado);
    agradecimentosLayout->addStretch(1);
    m_paginas->addTab(agradecimentos, QStringLiteral("Agradecimentos"));

    raiz->addWidget(m_paginas, 1);

    auto *fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("Panel5"));
    fechar->setFlat(true);
    fechar->setMinimumHeight(30);
    fechar->setCursor(Qt::PointingHandCursor);
    fechar->setStyleSheet(fundo(corTitulo) + QStringLiteral("color: white; font-weight: bold; border: none;"));
    connect(fechar, &QPushButton::clicked, this, &TAboutBoxWindow::Panel5Click);
    raiz->addWidget(fechar);

    m_recolhe = new QTimer(this);
    m_recolhe->setInterval(1);
    connect(m_recolhe, &QTimer::timeout, this, &TAboutBoxWindow::recolhe);

    setMinimumSize(0, 0);
    resize(Largura, Altura);
    // Chosen only at construction: when the window is shown again it opens on the page last
    // selected.
    m_paginas->setCurrentIndex(0);
}

void TAboutBoxWindow::FormActivate()
{
    // Esc during a roll-up hides the dialog with the timer still running; left on, it would shrink
    // the window just shown.
    m_recolhe->stop();
    // The same window is kept and shown again, and the roll-up left its height near zero.
    resize(Largura, Altura);
    // While it rolls up the window's own height cuts it; the shape is the full-size one.
    QPainterPath contorno;
    // The mask is the full 548 by 491 outline with a corner radius of 60; pixels outside it are
    // neither drawn nor clickable.
    contorno.addRoundedRect(QRectF(0, 0, Largura, Altura), 60, 60);
    setMask(QRegion(contorno.toFillPolygon().toPolygon()));
    if (QWidget *dono = parentWidget()) {
        // Lines up the two centres: at full size rect().center() is (273, 245), so with the
        // owner's centre at (800, 450) the top-left corner goes to (527, 205). This needs the
        // resize() above to come first.
        move(dono->window()->geometry().center() - rect().center());
    } else if (QScreen *tela = screen()) {
        move(tela->availableGeometry().center() - rect().center());
    }
    const QList<TAboutBox::LinhaBanco> linhas = m_logica.LinhasBancoDeDados();
    for (int i = 0; i < linhas.size(); ++i) {
        const TAboutBox::LinhaBanco &l = linhas.at(i);
        const QString celulas[] = {l.banco, l.localizacao, l.estado};
        // setItem() hands the item to the table, which deletes the one it replaces, so repeated
        // showings do not pile up items.
        for (int c = 0; c < 3; ++c)
            m_grid->setItem(i, c, new QTableWidgetItem(celulas[c]));
    }
}

void TAboutBoxWindow::showEvent(QShowEvent *event)
{
    // Qt delivers this event just before the window appears, so size, mask and position are
    // already set when the user sees it.
    FormActivate();
    QDialog::showEvent(event);
}


void TAboutBoxWindow::Panel5Click()
{
    // Returns at once; the window closes later, from recolhe(). A second click during the roll-up
    // merely restarts the interval.
    m_recolhe->start();
}

void TAboutBoxWindow::recolhe()
{
    // From 491 the height goes to 481, 471 and so on, reaching 1 after 49 ticks; the next step
    // would give -9, so the fiftieth tick closes instead.
    const int altura = height() - 10;
    if (altura > 0) {
        resize(width(), altura);
        return;
    }
    m_recolhe->stop();
    // done() hides the dialog and ends a running exec(); the window object remains for the next
    // showing.
    done(QDialog::Accepted);
}

bool TAboutBoxWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_webSite) {
            // fromUserInput() accepts an address typed without a scheme and adds one; the e-mail
            // address below already carries "mailto:".
            QDesktopServices::openUrl(QUrl::fromUserInput(m_webSite->text()));
            return true;
        }
        if (watched == m_email) {
            QDesktopServices::openUrl(QUrl(m_logica.enderecoEmail()));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
