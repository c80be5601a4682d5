/*
 * Draws the health-plan list as cards and passes the user's actions to TConsultaConvenio. The
 * constructor binds the grid to Query1 and configuraCartoes() replaces the cell drawing, with
 * painters that read the query row by row. Moving through the rows sends the plan's name back to
 * the search box through the lookup. escolhe() sets the start text, shows the list and turns the
 * accepted row into a value, while descreve() fetches one plan by key without opening the list.
 */
#include "lookups/TConsultaConvenioWindow.h"

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "lookups/CartaoConsultaDelegate.h"
#include "lookups/TConsultaConvenio.h"
#include "ui/DBGrid.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

TConsultaConvenioWindow::TConsultaConvenioWindow(std::unique_ptr<TConsultaConvenio> consulta, QWidget *parent)
    : TConsultaConvenioWindow(*consulta, parent)
{
    // The delegated constructor has already used the object; the move passes on ownership without
    // changing its address.
    m_proprio = std::move(consulta);
}

TConsultaConvenioWindow::TConsultaConvenioWindow(TConsultaConvenio &consulta, QWidget *parent)
    : JanelaConsultaDedicada(QStringLiteral("ConsultaConvenio"), QStringLiteral("&Ok"), QStringLiteral("&Fim"), consulta,
                             parent)
{
    setWindowTitle(QStringLiteral("Consulta de Convênios"));
    // The search compares with Upper(A_NOME), so the box works in upper case.
    setMaiusculas(true);
    SpeedButton2 = botaoLimparNoTopo();
    w_BuscaParcial = caixaNoTopo(QStringLiteral("Busca Parcial"), QStringLiteral("w_BuscaParcial"),
                                 consulta.BuscaParcial);
    w_Ativos = caixaNoTopo(QStringLiteral("Só Ativo"), QStringLiteral("w_Ativos"), consulta.SoAtivo);
    resize(700, 520);

    // The two columns serve as slots for the cards: the painters set in configuraCartoes() draw
    // the logo in the first and the text in the second.
    DBGrid1->setColumns({QStringLiteral("LIBERADO"), QStringLiteral("A_NOME")});
    DBGrid1->setDataset(&consulta.Query1);
    configuraCartoes();
    DBGrid1->installEventFilter(this);

    connect(SpeedButton2, &QToolButton::clicked, this, [this] {
        m_consulta->SpeedButton2Click();
        w_Busca->setFocus();
    });
    // Sets the flag alone, so the mode counts from the next search that runs; w_Ativos below
    // reloads the list at once.
    connect(w_BuscaParcial, &QCheckBox::toggled, this, [this](bool on) { m_consulta->BuscaParcial = on; });
    connect(w_Ativos, &QCheckBox::clicked, this,
            [this](bool on) { protege([&] { m_consulta->w_AtivosClick(on); }); });
    // Asked for after setDataset(), since the selection model belongs to the model the view shows
    // at that moment.
    if (DBGrid1->selectionModel())
        connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
            m_consulta->linhaAlterada(DBGrid1->hasFocus());
            // Repaints the whole view because a card's text colours depend on whether its row is
            // selected.
            DBGrid1->viewport()->update();
        });
}

void TConsultaConvenioWindow::configuraCartoes()
{
    // The height is fixed because the text is drawn at set offsets: the baselines fall 13, 29 and
    // 45 pixels below the top, within the 48 of AlturaLinha.
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->verticalHeader()->setDefaultSectionSize(TConsultaConvenio::AlturaLinha);
    DBGrid1->horizontalHeader()->setFixedHeight(TConsultaConvenio::AlturaTitulo);
    DBGrid1->setColumnWidth(0, 74);
    DBGrid1->setColumnWidth(1, 551);

    // The striped delegate's colours are read before it is replaced; with another kind of delegate
    // the grey and the palette's highlight stand in.
    auto *z = qobject_cast<GradeZebradaDelegate *>(DBGrid1->itemDelegate());
    auto *cartao = new CartaoConsultaDelegate(z ? z->CorDBGrid() : QColor(0xEC, 0xEC, 0xEC),
                                              z ? z->CorSelecao() : palette().color(QPalette::Highlight), DBGrid1);
    DBGrid1->setItemDelegate(cartao);
    // setItemDelegate() does not take ownership or delete the former delegate, so it is disposed
    // of here, after the grid has let go of it.
    if (z)
        z->deleteLater();
    // The painters capture the lookup object itself through this reference, not a local copy, so
    // it must live as long as the grid can paint.
    TConsultaConvenio &c = *m_consulta;
    cartao->setPintor(0, [&c](QPainter &p, const QStyleOptionViewItem &o, int linha) {
        // A cell of 74 by 48 pixels leaves 70 by 40 for the image.
        CartaoConsultaDelegate::desenhaImagem(p, o.rect.adjusted(2, 4, -2, -4), c.logo(linha));
    });
    cartao->setPintor(1, [&c](QPainter &p, const QStyleOptionViewItem &o, int linha) {
        const QString liberado = CartaoConsultaDelegate::textoNaLinha(c.Query1, linha, "LIBERADO");
        const bool selecionada = o.state & QStyle::State_Selected;
        QColor corNome = selecionada ? QColor(Qt::white) : QColor(Qt::black);
        // Blocked and cancelled plans keep red and purple even when selected; the white of a
        // selected row applies to the others.
        if (liberado == QLatin1String("B"))
            corNome = Qt::red;
        else if (liberado == QLatin1String("C"))
            corNome = QColor(0x80, 0x00, 0x80);
        const int x = o.rect.left() + 4;
        int y = o.rect.top() + 13;
        QFont f = o.font;
        f.setPointSize(11);
        f.setBold(true);
        p.setFont(f);
        p.setPen(corNome);
        p.drawText(x, y, CartaoConsultaDelegate::textoNaLinha(c.Query1, linha, "A_NOME"));
        f.setBold(false);
        f.setPointSize(10);
        p.setFont(f);
        p.setPen(CartaoConsultaDelegate::corDaEscrita(o));
        y += 16;
        p.drawText(x, y,
                   QStringLiteral("Codigo:") + CartaoConsultaDelegate::textoNaLinha(c.Query1, linha, "CONVENIO")
                       + QStringLiteral("  / Codigo ANS:")
                       + CartaoConsultaDelegate::textoNaLinha(c.Query1, linha, "ANS"));
        f.setPointSize(9);
        p.setFont(f);
        y += 16;
        p.drawText(x, y, TConsultaConvenio::textoSituacao(liberado));
    });
}

bool TConsultaConvenioWindow::eventFilter(QObject *obj, QEvent *event)
{
    // Runs before the grid handles the key, and the event still goes on to the base, so the lookup
    // sees the row from which the move starts.
    if (obj == DBGrid1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Up)
        protege([&] { m_consulta->DBGrid1KeyUp(); });
    return JanelaConsultaWindow::eventFilter(obj, event);
}

TConsultaConvenioWindow &TConsultaConvenioWindow::instancia(QWidget *dono)
{
    return instanciaSobre(
        dono, [](TConsultaConvenio &c) -> Transaction & { return c.Query1.transaction(); },
        [](ContextoSistema &, Transaction &fatura, QWidget *pai) {
            return new TConsultaConvenioWindow(std::make_unique<TConsultaConvenio>(fatura), pai);
        });
}

bool TConsultaConvenioWindow::atende(const QString &kind)
{
    return kind == QLatin1String("ConsultaConvenio");
}

std::optional<QVariant> TConsultaConvenioWindow::escolhe(QWidget *parent, const LookupRequest &request)
{
    TConsultaConvenio &c = instancia(parent).consulta();
    c.TeclaInicial = request.startText;
    if (c.Show() != 1)
        return std::nullopt;
    // With a key field the value is read from the current row and the list stays open; without
    // one, CodigoConv() reads the code and closes it. A null value or an empty list counts as no
    // choice on both paths.
    if (!request.keyField.isEmpty()) {
        if (!c.Query1.active() || c.Query1.rowCount() == 0)
            return std::nullopt;
        const QVariant v = c.Query1.fieldByName(request.keyField).value();
        return v.isNull() ? std::nullopt : std::optional<QVariant>(v);
    }
    const QVariant codigo = c.CodigoConv();
    return codigo.isValid() ? std::optional<QVariant>(codigo) : std::nullopt;
}

std::optional<QVariantMap> TConsultaConvenioWindow::descreve(const LookupRequest &request, const QVariant &key)
{
    // Borrows just the transaction of the shared lookup; the row is read by a separate query, so
    // the list on show is not disturbed.
    return TConsultaConvenio::Descreve(instancia(nullptr).consulta().Query1.transaction(), request.keyField, key);
}
