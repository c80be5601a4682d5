/*
 * Shows a product and its equivalents in one modal dialog that is kept and reused between
 * showings. mostra stores the product number in the TGenerico object and calls its ShowModal,
 * which comes back here through exibeModal and runs exec. The show event then opens the queries
 * and fills the header, and each change of row in the list refreshes the leaflet tab. done closes
 * the queries again, so they are open only while the dialog is up.
 */
#include "lookups/TGenericoWindow.h"

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "lookups/PecasConsultaEstoqueWindow.h"
#include "core/TDados.h"
#include "lookups/SessaoConsultas.h"
#include "lookups/TGenerico.h"
#include "ui/CoresTela.h"
#include "ui/DBGrid.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The QPointer turns null by itself when the parent window destroys the dialog, so instancia can
// tell that it has to build a new one.
QPointer<TGenericoWindow> &global()
{
    static QPointer<TGenericoWindow> janela;
    return janela;
}

QPixmap imagem(const QVariant &bytes)
{
    // A null value, or bytes that are no readable image, leave this pixmap null, and the labels
    // then show nothing.
    QPixmap p;
    if (!bytes.isNull())
        p.loadFromData(bytes.toByteArray());
    return p;
}

} // namespace

TGenericoWindow::TGenericoWindow(std::unique_ptr<TGenerico> generico, QWidget *parent)
    : QDialog(parent), m_generico(std::move(generico))
{
    setObjectName(QStringLiteral("Generico"));
    setWindowTitle(QStringLiteral("Genericos"));
    auto *layout = new QVBoxLayout(this);
    auto *cabecalho = new QHBoxLayout;
    auto *campos = new QFormLayout;
    auto *produto = new QHBoxLayout;
    NUMERO = new QLineEdit(this);
    A_NOME = new QLineEdit(this);
    SUB_DESC = new QLineEdit(this);
    MARCA = new QLineEdit(this);
    for (QLineEdit *e : {NUMERO, A_NOME, SUB_DESC, MARCA})
        e->setReadOnly(true);
    NUMERO->setMaximumWidth(80);
    produto->addWidget(NUMERO);
    produto->addWidget(A_NOME, 1);
    campos->addRow(QStringLiteral("Produtos"), produto);
    campos->addRow(QStringLiteral("Grupo"), SUB_DESC);
    campos->addRow(QStringLiteral("Marca"), MARCA);
    cabecalho->addLayout(campos, 1);
    Imagem = new QLabel(this);
    Imagem->setFixedSize(120, 90);
    Imagem->setScaledContents(true);
    cabecalho->addWidget(Imagem);
    layout->addLayout(cabecalho);

    PageControl1 = new QTabWidget(this);
    DBGrid1 = ConsultasEstoque::grade(PageControl1, QStringLiteral("DBGrid1"));
    PageControl1->addTab(DBGrid1, QStringLiteral("Listagem"));
    auto *bula = new QWidget;
    auto *lb = new QVBoxLayout(bula);
    TituloBula = new QLabel(bula);
    TituloBula->setAutoFillBackground(true);
    QPalette pal = TituloBula->palette();
    // Without configured screen colours the title bar takes the default of TDados.
    const Cor cor = coresTela() ? coresTela()->titulo : TDados::corPadraoTitulo();
    pal.setColor(QPalette::Window, QColor(cor.red(), cor.green(), cor.blue()));
    pal.setColor(QPalette::WindowText, Qt::white);
    TituloBula->setPalette(pal);
    OBSERVACAO = new QTextEdit(bula);
    OBSERVACAO->setReadOnly(true);
    lb->addWidget(TituloBula);
    lb->addWidget(OBSERVACAO, 1);
    PageControl1->addTab(bula, QStringLiteral("Bula"));
    Foto = new QLabel;
    Foto->setAlignment(Qt::AlignCenter);
    PageControl1->addTab(Foto, QStringLiteral("Foto"));
    layout->addWidget(PageControl1, 1);
    resize(760, 480);

    DBGrid1->setColumns({QStringLiteral("NUMERO"), QStringLiteral("A_NOME"), QStringLiteral("PRECOULTCOMPRA")});
    DBGrid1->setDataset(&m_generico->ListaGenerico);
    // Moving through the list changes the title and text of the leaflet tab; the header and photo
    // stay with the product asked for.
    connect(&m_generico->ListaGenerico, &Dataset::currentRowChanged, this, [this] { mostraLinha(); });
    // Lets TGenerico open the dialog without knowing about widgets: its ShowModal returns what
    // exec returns.
    m_generico->exibeModal = [this] { return exec(); };
}

TGenericoWindow::~TGenericoWindow()
{
    // The callback captures this window, so it is cleared before the window goes away.
    m_generico->exibeModal = nullptr;
}

void TGenericoWindow::mostraLinha()
{
    Dataset &l = m_generico->ListaGenerico;
    // The row may be missing because the list is closed or the substance has no active product;
    // title and leaflet are then cleared instead of keeping the previous text.
    const bool linha = l.active() && !l.isEmpty();
    TituloBula->setText(QStringLiteral("Produto ") + (linha ? l.fieldByName("A_NOME").asString() : QString()));
    OBSERVACAO->setPlainText(linha ? l.fieldByName("OBSERVACAO").asString() : QString());
}

void TGenericoWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The queries have to be opened before the lines below read MatMed and the list's fields.
    protege([this] { m_generico->FormActivate(); });
    Dataset &m = m_generico->MatMed;
    // If the product was not found or the query is not open, every header field and both pictures
    // are blanked, so nothing of an earlier product remains in the reused window.
    const bool tem = m.active() && !m.isEmpty();
    auto valor = [&](const char *campo) { return tem ? m.fieldByName(campo).asString() : QString(); };
    NUMERO->setText(valor("NUMERO"));
    A_NOME->setText(valor("A_NOME"));
    SUB_DESC->setText(valor("SUB_DESC"));
    MARCA->setText(valor("MARCA"));
    const QPixmap p = tem ? imagem(m.fieldByName("FOTO").value()) : QPixmap();
    Imagem->setPixmap(p);
    Foto->setPixmap(p);
    if (Field *f = m_generico->ListaGenerico.findField("PRECOULTCOMPRA")) {
        f->setDisplayLabel(QStringLiteral("Ult. Compra"));
        f->setDisplayFormat(QStringLiteral("#,##0.00"));
    }
    if (Field *f = m_generico->ListaGenerico.findField("NUMERO"))
        f->setDisplayLabel(QStringLiteral("Codigo"));
    if (Field *f = m_generico->ListaGenerico.findField("A_NOME"))
        f->setDisplayLabel(QStringLiteral("Descrição"));
    // Index 2 is PRECOULTCOMPRA, the third name given to setColumns; a change in the column order
    // must be followed here. It is set at each showing because Tipo may have changed since the
    // last one.
    DBGrid1->setColumnHidden(2, !m_generico->ultCompraVisivel());
    mostraLinha();
}

void TGenericoWindow::done(int resultado)
{
    // accept, reject and the close button all end in done, so the queries are closed however the
    // user leaves.
    m_generico->FormClose();
    QDialog::done(resultado);
}

TGenericoWindow &TGenericoWindow::instancia(QWidget *dono)
{
    QPointer<TGenericoWindow> &janela = global();
    ContextoSistema &ctx = SessaoConsultas();
    if (!ctx.sgbd)
        throw DataError(QStringLiteral("Conexões não configuradas"));
    // The datasets are bound to the transaction they were built with. If the session now has
    // another one, the old window is dropped and rebuilt on the current transaction.
    if (janela && &janela->generico().MatMed.transaction() != &ctx.sgbd->TransZelva()) {
        delete janela.data();
        janela = nullptr;
    }
    // The owner counts only when the window is created; later calls reuse it under its first
    // parent.
    if (!janela)
        janela = new TGenericoWindow(std::make_unique<TGenerico>(ctx.sgbd->TransZelva()),
                                     dono ? dono->window() : QApplication::activeWindow());
    return *janela;
}

void TGenericoWindow::descarta()
{
    delete global().data();
    global() = nullptr;
}

void TGenericoWindow::mostra(QWidget *parent, qlonglong numero, const QString &tipo)
{
    TGenericoWindow &j = instancia(parent);
    // An empty tipo leaves the stored one alone: after one call with "ZELVA", a call without it
    // still shows the price.
    if (!tipo.isEmpty())
        j.generico().Tipo = tipo;
    j.generico().MatMed.setParam(QStringLiteral("W_NUMERO"), QString::number(numero));
    j.generico().ShowModal();
}
