/*
 * Shows the pending kits and lines in a modal dialog and feeds readings to TLeitorCodigoBarras2. A
 * reading enters through the box, by Enter, by the button or by reaching 13 characters, and each
 * way ends in Incluir, which passes it on, clears the box and closes the dialog once nothing is
 * pending. The logic object signals mudou and mostra redraws from its lists, so the window keeps
 * no rows of its own. Confirma is the entry point, because it loads the exit before showing
 * anything.
 */
#include "issuing/TLeitorCodigoBarras2Window.h"

#include "base/ControleDeErro.h"
#include "issuing/TLeitorCodigoBarras2.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QTableWidget *grade(QWidget *dono, const char *nome, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, int(titulos.size()), dono);
    g->setObjectName(QLatin1String(nome));
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The grids take no focus, so a scanner that types like a keyboard keeps writing into the box.
    g->setFocusPolicy(Qt::NoFocus);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    return g;
}

void linha(QTableWidget *g, int r, const QStringList &valores)
{
    // The table owns its items and deletes the one it replaces, so filling the same cell again on
    // each redraw leaks nothing.
    for (int c = 0; c < valores.size(); ++c)
        g->setItem(r, c, new QTableWidgetItem(valores.at(c)));
}

} // namespace

TLeitorCodigoBarras2Window::TLeitorCodigoBarras2Window(DestinoLinhasDocumento &saida, TDados &dados,
                                                       QTableView *gradeSaida, QWidget *parent)
    : QDialog(parent), m_logica(new TLeitorCodigoBarras2(saida, dados, this)), m_gradeSaida(gradeSaida)
{
    setObjectName(QStringLiteral("TLeitorCodigoBarras2"));
    setWindowTitle(QStringLiteral("Leitor de Código de Barras"));
    setModal(true);
    m_legenda = new QLabel(this);
    m_legenda->setObjectName(QStringLiteral("Legenda"));
    QFont f = m_legenda->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    m_legenda->setFont(f);
    m_tituloKits = new QLabel(QStringLiteral("Itens de KITS"), this);
    m_tituloItens = new QLabel(QStringLiteral("Itens Individuais"), this);
    m_kits = grade(this, "GradeKits", {QStringLiteral("Descrição"), QStringLiteral("Quant."), QStringLiteral("Codigo Barras")});
    m_itens = grade(this, "GradeItens",
                    {QStringLiteral("Descrição do Itens"), QStringLiteral("Quant."), QStringLiteral("Codigo Barras")});
    m_caixa = new QLineEdit(this);
    m_caixa->setObjectName(QStringLiteral("w_Codigo"));
    m_caixa->setMaxLength(20);
    // The filter sees Enter before the line edit and the dialog do; see eventFilter.
    m_caixa->installEventFilter(this);
    auto *incluir = new QPushButton(QStringLiteral("&Incluir"), this);
    auto *limpar = new QPushButton(QStringLiteral("&Limpar"), this);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press one
    // of them.
    for (QPushButton *b : {incluir, limpar, fechar})
        b->setAutoDefault(false);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(m_caixa, 1);
    botoes->addWidget(incluir);
    botoes->addWidget(limpar);
    botoes->addWidget(fechar);
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_legenda);
    l->addWidget(m_tituloKits);
    l->addWidget(m_kits);
    l->addWidget(m_tituloItens);
    l->addWidget(m_itens);
    l->addLayout(botoes);
    resize(620, 480);

    connect(incluir, &QPushButton::clicked, this, &TLeitorCodigoBarras2Window::Incluir);
    connect(limpar, &QPushButton::clicked, this, [this] {
        m_caixa->clear();
        m_caixa->setFocus();
    });
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_caixa, &QLineEdit::textChanged, this, &TLeitorCodigoBarras2Window::caixaMudou);
    // Abre emits mudou as well, so the grids are already filled when Confirma shows the dialog.
    connect(m_logica, &TLeitorCodigoBarras2::mudou, this, &TLeitorCodigoBarras2Window::mostra);
}

// Redraws everything from the logic object. The barcode column is passed empty, since the pending
// structures carry no barcode. The blue title marks the list that the next reading serves.
void TLeitorCodigoBarras2Window::mostra()
{
    const auto &kits = m_logica->Kits();
    m_kits->setRowCount(int(kits.size()));
    for (int r = 0; r < int(kits.size()); ++r)
        linha(m_kits, r, {kits[size_t(r)].descricao, kits[size_t(r)].quantidade.toString(), QString()});
    const auto &itens = m_logica->Linhas();
    m_itens->setRowCount(int(itens.size()));
    for (int r = 0; r < int(itens.size()); ++r)
        linha(m_itens, r, {itens[size_t(r)].nome, itens[size_t(r)].quantidade.toString(), QString()});
    m_legenda->setText(m_logica->Legenda());
    const bool kitsPrimeiro = m_logica->ServeKits();
    m_tituloKits->setStyleSheet(kitsPrimeiro ? QStringLiteral("color: blue") : QStringLiteral("color: black"));
    m_tituloItens->setStyleSheet(kitsPrimeiro ? QStringLiteral("color: black") : QStringLiteral("color: blue"));
}

// Gives up when protege returns false or the exit has nothing pending, so the caller goes on
// without a dialog. Otherwise exec blocks until the dialog closes, whether or not everything was
// confirmed.
void TLeitorCodigoBarras2Window::Confirma(qint64 codsaida)
{
    if (!::protege([&] { m_logica->Abre(codsaida); }) || !m_logica->Pendente())
        return;
    m_caixa->clear();
    m_caixa->setFocus();
    exec();
}

void TLeitorCodigoBarras2Window::caixaMudou(const QString &texto)
{
    // setText and clear emit textChanged before they return; m_ajustando stops that nested call
    // from handling the same text twice.
    if (m_ajustando)
        return;
    const QString t = texto.trimmed();
    if (t != texto) {
        m_ajustando = true;
        m_caixa->setText(t);
        m_ajustando = false;
    }
    // The length is tested after trimming and must be exactly 13. A shorter code such as "P12", or
    // a pasted one of 14 characters, waits for Enter or the button.
    if (t.size() == 13)
        Incluir();
    else if (!m_logica->Pendente() && isVisible())
        accept();
}

// The box is cleared whether the reading was accepted or refused, ready for the next scan. The
// guard around clear keeps caixaMudou from closing the dialog in the middle of this method.
void TLeitorCodigoBarras2Window::Incluir()
{
    const QString leitura = m_caixa->text();
    ::protege([&] { m_logica->Incluir(leitura); });
    m_ajustando = true;
    m_caixa->clear();
    m_ajustando = false;
    m_caixa->setFocus();
    mostra();
    // Incluir is public and may run while the dialog is not showing; accept is meant for a visible
    // one only.
    if (!m_logica->Pendente() && isVisible())
        accept();
}

void TLeitorCodigoBarras2Window::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A column the grid already hid stays its own business when the dialog hides.
    if (m_gradeSaida && !m_gradeSaida->isColumnHidden(0)) {
        m_gradeSaida->setColumnHidden(0, true);
        // Remembers that this dialog did the hiding, so hideEvent brings back only a column that
        // it hid itself.
        m_escondeuColuna = true;
    }
}

// m_gradeSaida is a QPointer and turns null if the grid is destroyed first. Resetting the flag
// lets the next showing decide afresh.
void TLeitorCodigoBarras2Window::hideEvent(QHideEvent *e)
{
    if (m_gradeSaida && m_escondeuColuna)
        m_gradeSaida->setColumnHidden(0, false);
    m_escondeuColuna = false;
    QDialog::hideEvent(e);
}

// Returning true consumes the key, so Enter runs the reading once and does not reach the dialog's
// default handling. Return is the main key, Enter the one on the keypad.
bool TLeitorCodigoBarras2Window::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_caixa && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            Incluir();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
