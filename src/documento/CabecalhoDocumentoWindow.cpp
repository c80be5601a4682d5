/*
 * Turns a table of header entries into a form of captioned, data-bound boxes. For each entry the
 * constructor has criaControle make the editor, frames it with its caption, ties it to the dataset
 * through the FieldBinder and places the frame in the grid. An entry and its cell share one index
 * in m_campos and m_celulas, and the methods that take a field name reach the cell through that
 * index. The button column and the entry helper are free functions that a screen combines with the
 * form itself.
 */
#include "documento/CabecalhoDocumentoWindow.h"

#include "base/ControleDeErro.h"
#include "ui/FieldBinder.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A date box that Tab leaves, as every other box of the header, instead of stepping through
// day, month and year (the digits are typed straight through).
class DataCabecalho : public QDateEdit {
public:
    using QDateEdit::QDateEdit;

protected:
    bool focusNextPrevChild(bool proximo) override { return QWidget::focusNextPrevChild(proximo); }
};

// Sizes come from `caractere`, the average character width in pixels, plus spare characters for
// each kind. With 7 pixels and a `largura` of 10, a date is 16 * 7 = 112 pixels wide, a list at
// least 98 and a text box 84. The result is neither named nor bound yet; the constructor does
// both.
QWidget *criaControle(const CampoCabecalho &c, QWidget *pai, int caractere)
{
    switch (c.tipo) {
    case TipoCampoCabecalho::Data: {
        auto *d = new DataCabecalho(pai);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setMinimumDate(QDate(1900, 1, 1));
        // Qt shows this text in place of the minimum date, so 01/01/1900 appears as a blank box.
        // It has to be a space, since a zero-length text turns the feature off.
        d->setSpecialValueText(QStringLiteral(" "));
        d->setFixedWidth(caractere * (c.largura + 6));
        return d;
    }
    case TipoCampoCabecalho::Lista: {
        auto *l = new QComboBox(pai);
        l->addItems(c.itens);
        l->setMinimumWidth(caractere * (c.largura + 4));
        return l;
    }
    case TipoCampoCabecalho::Memo: {
        auto *m = new QPlainTextEdit(pai);
        // Without this Tab would type a tab character into the memo and stop the walk through the
        // header.
        m->setTabChangesFocus(true);
        m->setMaximumHeight(QFontMetrics(m->font()).lineSpacing() * 3 + 8);
        return m;
    }
    case TipoCampoCabecalho::Valor:
    case TipoCampoCabecalho::Texto: {
        auto *e = new QLineEdit(pai);
        // Captured below as the floor of an amount's width, so a box that grew for a long value
        // shrinks back to it when a short one follows.
        const int largura = caractere * (c.largura + 2);
        e->setFixedWidth(largura);
        if (c.tipo == TipoCampoCabecalho::Valor) {
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A value longer than the box was laid out for widens the box: scrolled, a total of
            // 125.000.302,50 would read 5.000.302,50.
            QObject::connect(e, &QLineEdit::textChanged, e, [e, largura](const QString &texto) {
                QStyleOptionFrame op;
                op.initFrom(e);
                // What the style takes from the box for its frame and margins, measured as the
                // whole width less the contents rectangle; the text's own width does not include
                // it.
                const int bordas = e->width() - e->style()->subElementRect(QStyle::SE_LineEditContents, &op, e).width();
                const int precisa = e->fontMetrics().horizontalAdvance(texto) + bordas + 6;
                // With a floor of 84, a text of 100 pixels and borders of 6 give 100 + 6 + 6 =
                // 112; a text of 40 gives 52, and the box stays at 84.
                e->setFixedWidth(std::max(largura, precisa));
            });
        }
        return e;
    }
    }
    // A new kind needs its own case above, because the constructor uses the returned control at
    // once.
    return nullptr;
}

// Picks the FieldBinder overload by the control's real class. A control of another class is left
// unbound, so a new kind of box needs a branch here too.
void vincula(FieldBinder &v, QWidget *w, const QString &campo)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        v.bind(e, campo);
    else if (auto *d = qobject_cast<QDateEdit *>(w))
        v.bind(d, campo);
    else if (auto *l = qobject_cast<QComboBox *>(w))
        v.bind(l, campo);
    else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        v.bind(m, campo);
}

} // namespace

// The buttons are children of `pai`, but `coluna` is created without a parent: the caller has to
// add it to a layout of its own.
BotoesCabecalho CriaBotoesCabecalho(QWidget *pai, QObject *dono, std::function<void()> irPara,
                                    std::function<void()> auditoria)
{
    BotoesCabecalho b;
    b.coluna = new QVBoxLayout;
    b.irPara = new QPushButton(QStringLiteral("Busca por Codigo - F6"), pai);
    b.irPara->setObjectName(QStringLiteral("BotaoIrPara"));
    b.auditoria = new QPushButton(QStringLiteral("Auditória - F12"), pai);
    b.auditoria->setObjectName(QStringLiteral("BotaoAuditoria"));
    b.ajuda = new QPushButton(QStringLiteral("Ajuda"), pai);
    b.ajuda->setObjectName(QStringLiteral("BotaoAjuda"));
    for (QPushButton *botao : {b.irPara, b.auditoria, b.ajuda})
        b.coluna->addWidget(botao);
    QObject::connect(b.irPara, &QPushButton::clicked, dono, [irPara = std::move(irPara)] { ::protege(irPara); });
    QObject::connect(b.auditoria, &QPushButton::clicked, dono,
                     [auditoria = std::move(auditoria)] { ::protege(auditoria); });
    return b;
}

CampoCabecalho CaixaCabecalho(const char *rotulo, const char *campo, int largura, int linha, int coluna,
                              TipoCampoCabecalho tipo)
{
    CampoCabecalho c;
    c.rotulo = QString::fromUtf8(rotulo);
    c.campo = QLatin1String(campo);
    c.largura = largura;
    c.linha = linha;
    c.coluna = coluna;
    c.tipo = tipo;
    return c;
}

// The loop reads m_campos, not `campos`, which has already been moved from. The binder is a child
// of the form and goes with it.
CabecalhoDocumentoWindow::CabecalhoDocumentoWindow(Dataset &ds, std::vector<CampoCabecalho> campos, int teclaConsulta,
                                                   QWidget *parent)
    : QWidget(parent), m_campos(std::move(campos)), m_vinculo(new FieldBinder(ds, this))
{
    m_grade = new QGridLayout(this);
    m_grade->setContentsMargins(0, 0, 0, 0);
    const int caractere = QFontMetrics(font()).averageCharWidth();
    QWidget *anterior = nullptr;
    for (const CampoCabecalho &c : m_campos) {
        Celula cel;
        cel.moldura = new QWidget(this);
        auto *celula = new QVBoxLayout(cel.moldura);
        celula->setContentsMargins(0, 0, 0, 0);
        celula->setSpacing(1);
        auto *rotulo = new QLabel(c.rotulo, cel.moldura);
        celula->addWidget(rotulo);
        auto *linha = new QHBoxLayout;
        QWidget *controle = criaControle(c, cel.moldura, caractere);
        // The object name may differ from the field, but caixa(), controle() and the other
        // accessors still search by `campo`.
        controle->setObjectName(c.nome.isEmpty() ? c.campo : c.nome);
        rotulo->setBuddy(controle);
        linha->addWidget(controle, c.tipo == TipoCampoCabecalho::Memo || c.tipo == TipoCampoCabecalho::Lista ? 1 : 0);
        cel.controle = controle;
        cel.linha = linha;
        // Read-only before it is bound: the binder keeps it so in every state of the record.
        if (auto *e = qobject_cast<QLineEdit *>(controle); e && c.somenteLeitura)
            e->setReadOnly(true);
        // `vincula` counts only for boxes without a lookup; a lookup box is bound by bindLookup
        // whatever it says.
        if (c.consulta.isEmpty()) {
            if (c.vincula)
                vincula(*m_vinculo, controle, c.campo);
        } else {
            // A lookup entry must be of kind Texto or Valor, the two that criaControle builds as a
            // QLineEdit; the cast relies on it.
            auto *caixa = static_cast<QLineEdit *>(controle);
            auto *botao = new QToolButton(cel.moldura);
            botao->setText(QStringLiteral("..."));
            botao->setObjectName(QStringLiteral("Botao") + c.campo);
            // Keeps the button out of the Tab order, and a click on it leaves the focus where it
            // was.
            botao->setFocusPolicy(Qt::NoFocus);
            linha->addWidget(botao);
            LookupBinding l;
            l.kind = c.consulta;
            l.keyField = c.campo;
            l.lookupKey = c.chaveConsulta;
            l.tecla = teclaConsulta;
            if (!c.naoEncontrado.isEmpty())
                l.mensagemDesconhecido = c.naoEncontrado;
            if (!c.mostrado.isEmpty()) {
                cel.mostrado = new QLabel(cel.moldura);
                cel.mostrado->setObjectName(QStringLiteral("Mostra") + c.campo);
                // The name keeps its room, whole for a name of forty characters, so no box
                // moves as a name comes.
                cel.mostrado->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                cel.mostrado->setMinimumWidth(caractere * 42);
                linha->addWidget(cel.mostrado, 1);
                l.shown.append({c.mostrado, cel.mostrado});
            }
            // Comes last because the binding must already hold its message and its shown label.
            m_vinculo->bindLookup(caixa, l, botao);
        }
        if (c.somenteLeitura) {
            if (auto *e = qobject_cast<QLineEdit *>(controle))
                e->setReadOnly(true);
            // Tab passes over the box, while a click still enters it, so its text can be selected
            // and copied.
            controle->setFocusPolicy(Qt::ClickFocus);
        } else {
            // Links each editable box to the previous editable one. With A, B read-only and C, the
            // only link made is A to C, since B never becomes `anterior`.
            if (anterior)
                QWidget::setTabOrder(anterior, controle);
            anterior = controle;
        }
        // A box without a name beside it stays under its caption, however wide its column.
        if (!cel.mostrado && c.tipo != TipoCampoCabecalho::Memo && c.tipo != TipoCampoCabecalho::Lista)
            linha->addStretch(1);
        celula->addLayout(linha);
        m_grade->addWidget(cel.moldura, c.linha, c.coluna, 1, c.colunas);
        // Exactly one cell is added per entry, in table order; indice() depends on this to serve
        // both vectors.
        m_celulas.push_back(cel);
    }
    // columnCount() is one past the last column used, so with columns 0 to 2 filled, column 3
    // takes the spare width and the boxes stay together on the left.
    m_grade->setColumnStretch(m_grade->columnCount(), 1);
}

CabecalhoDocumentoWindow::~CabecalhoDocumentoWindow() = default;

// Compares names exactly, case included, and gives the first match when a field appears twice, or
// -1 when it is absent. Callers test for that before indexing m_celulas.
int CabecalhoDocumentoWindow::indice(const QString &campo) const
{
    for (size_t i = 0; i < m_campos.size(); ++i)
        if (m_campos[i].campo == campo)
            return int(i);
    return -1;
}

QWidget *CabecalhoDocumentoWindow::controle(const QString &campo) const
{
    const int i = indice(campo);
    return i < 0 ? nullptr : m_celulas[size_t(i)].controle;
}

void CabecalhoDocumentoWindow::poeAoLado(const QString &campo, QWidget *w)
{
    const int i = indice(campo);
    if (i < 0)
        return;
    const Celula &cel = m_celulas.at(std::size_t(i));
    // As a child of the frame, `w` is hidden and shown along with the box by mostraCampo().
    w->setParent(cel.moldura);
    // The place is counted from the box itself, so on a lookup `w` lands before the "..." button,
    // and a second widget added later lands before the first. An unknown field leaves `w`
    // untouched.
    cel.linha->insertWidget(cel.linha->indexOf(cel.controle) + 1, w);
}

QLineEdit *CabecalhoDocumentoWindow::caixa(const QString &campo) const
{
    return controle<QLineEdit>(campo);
}

QLabel *CabecalhoDocumentoWindow::mostrado(const QString &campo) const
{
    const int i = indice(campo);
    return i < 0 ? nullptr : m_celulas[size_t(i)].mostrado;
}

// Works on the frame, which holds everything in the cell; an unknown field is ignored.
void CabecalhoDocumentoWindow::mostraCampo(const QString &campo, bool visivel)
{
    const int i = indice(campo);
    if (i >= 0)
        m_celulas[size_t(i)].moldura->setVisible(visivel);
}
