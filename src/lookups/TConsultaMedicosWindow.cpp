/*
 * Builds the window around a TConsultaMedicos object: filters on top, a grid whose photo, name and
 * phone cells are painted as cards, and signals that hand user actions to the lookup object. The
 * painters pull text from Query1 by row number and ask the lookup for photos and specialties while
 * drawing. The static methods serve callers of the lookup interface: they get the instance from
 * instancia(), show the list and turn the current row into a result.
 */
#include "lookups/TConsultaMedicosWindow.h"

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "lookups/CartaoConsultaDelegate.h"
#include "lookups/TConsultaMedicos.h"
#include "ui/DBGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {

// These are grid column positions. Their order must match the setColumns() list and the widths in
// configuraCartoes(), or painters and widths would land on the wrong columns.
enum Coluna { Foto, Nome, Codigo, Telefone, Grupo, Amb, Eme, Inter };

} // namespace

// Draws a grey figure on a 36 by 48 image. The head is a circle of radius 8 around (18, 17); the
// shoulders are a circle of radius 15 centred on the bottom edge, so just its upper half, from y =
// 33 down, shows.
QImage TConsultaMedicosWindow::imagemPadrao()
{
    QImage imagem(36, 48, QImage::Format_ARGB32);
    imagem.fill(QColor(0xE4, 0xE7, 0xEB));
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9A, 0xA3, 0xAD));
    p.drawEllipse(QPointF(18, 17), 8, 8);
    QPainterPath corpo;
    corpo.addEllipse(QPointF(18, 48), 15, 15);
    p.drawPath(corpo);
    return imagem;
}

// Owning form: the other constructor first builds the window on the object, then m_proprio takes
// it over. Moving the unique_ptr does not move the object, so the references already held by the
// window and its painters stay valid.
TConsultaMedicosWindow::TConsultaMedicosWindow(std::unique_ptr<TConsultaMedicos> consulta, QWidget *parent)
    : TConsultaMedicosWindow(*consulta, parent)
{
    m_proprio = std::move(consulta);
}

// Non-owning form: the connections and card painters keep using consulta, so it must outlive the
// window.
TConsultaMedicosWindow::TConsultaMedicosWindow(TConsultaMedicos &consulta, QWidget *parent)
    : JanelaConsultaDedicada(QStringLiteral("ConsultaMedicos"), QStringLiteral("&Ok"), QStringLiteral("&Fim"), consulta,
                             parent)
{
    setWindowTitle(QStringLiteral(" Profissionais"));
    setMaiusculas(true);
    SpeedButton2 = botaoLimparNoTopo();
    linhaTopo->addWidget(new QLabel(QStringLiteral("Tipo"), PanelTopo));
    TipoProfissional = new QComboBox(PanelTopo);
    TipoProfissional->setObjectName(QStringLiteral("TipoProfissional"));
    // Filled before the signal is connected further down. Adding items to an empty combo box
    // selects the first one, which would otherwise run a search while the window is being built.
    TipoProfissional->addItems(consulta.gruposProfissionais());
    TipoProfissional->setMaxVisibleItems(15);
    linhaTopo->addWidget(TipoProfissional);
    SoAtivos = caixaNoTopo(QStringLiteral("Só Ativo"), QStringLiteral("SoAtivos"), consulta.SoAtivos);
    w_BuscaParcial = caixaNoTopo(QStringLiteral("Busca Parcial"), QStringLiteral("w_BuscaParcial"),
                                 consulta.BuscaParcial);
    resize(980, 560);

    DBGrid1->setColumns({QStringLiteral("PRONTUARIO"), QStringLiteral("A_NOME"), QStringLiteral("A_MEDICOS"),
                         QStringLiteral("TELEFONE1"), QStringLiteral("A_NOMEGRUPO"), QStringLiteral("AMB"),
                         QStringLiteral("EME"), QStringLiteral("INTER")});
    DBGrid1->setDataset(&consulta.Query1);
    // Replaces the longer title "Nome do Grupo" that the lookup object gave this field.
    if (Field *grupo = consulta.Query1.findField("A_NOMEGRUPO"))
        grupo->setDisplayLabel(QStringLiteral("Grupo"));
    configuraCartoes();
    DBGrid1->installEventFilter(this);

    connect(SpeedButton2, &QToolButton::clicked, this, [this] {
        m_consulta->SpeedButton2Click();
        w_Busca->setFocus();
    });
    // Slots that can run SQL directly go through protege(); the two check boxes below just store a
    // flag.
    connect(TipoProfissional, &QComboBox::currentTextChanged, this,
            [this](const QString &g) { protege([&] { m_consulta->TipoProfissionalChange(g); }); });
    // Ticking a box runs no search. The flag counts the next time the condition is built, by
    // typing or by a change of group.
    connect(SoAtivos, &QCheckBox::toggled, this, [this](bool on) { m_consulta->SoAtivos = on; });
    connect(w_BuscaParcial, &QCheckBox::toggled, this, [this](bool on) { m_consulta->BuscaParcial = on; });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this] { protege([&] { m_consulta->DBGrid1TitleClick(); }); });
    // A Qt view has no selection model until it has a model, hence the test and the place after
    // setDataset().
    if (DBGrid1->selectionModel())
        connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
            m_consulta->linhaAlterada(DBGrid1->hasFocus());
            DBGrid1->viewport()->update();
        });
}

void TConsultaMedicosWindow::configuraCartoes()
{
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->verticalHeader()->setDefaultSectionSize(TConsultaMedicos::AlturaLinha);
    DBGrid1->horizontalHeader()->setFixedHeight(TConsultaMedicos::AlturaLinha);
    // Pixel widths in the order of Coluna. The loop bound of 8 has to follow when a column is
    // added or removed.
    const int larguras[] = {40, 420, 60, 130, 200, 56, 56, 56};
    for (int i = 0; i < 8; ++i)
        DBGrid1->setColumnWidth(i, larguras[i]);

    // The colours are taken from the grid's present delegate before it is replaced; a delegate of
    // another class gives a light grey and the palette's highlight instead.
    auto *z = qobject_cast<GradeZebradaDelegate *>(DBGrid1->itemDelegate());
    auto *cartao = new CartaoConsultaDelegate(z ? z->CorDBGrid() : QColor(0xEC, 0xEC, 0xEC),
                                              z ? z->CorSelecao() : palette().color(QPalette::Highlight), DBGrid1);
    DBGrid1->setItemDelegate(cartao);
    // A view does not own its delegate, so setItemDelegate() leaves the old one alive and it has
    // to be disposed of here. The new one belongs to the grid as its parent.
    if (z)
        z->deleteLater();
    TConsultaMedicos &c = *m_consulta;
    // Red marks an explicit "N"; a null ATIVO keeps the normal colour, just as the list counts it
    // as active.
    cartao->corDoTexto = [&c](int linha) -> std::optional<QColor> {
        if (CartaoConsultaDelegate::textoNaLinha(c.Query1, linha, "ATIVO") == QLatin1String("N"))
            return QColor(Qt::red);
        return std::nullopt;
    };
    cartao->setPintor(Foto, [&c](QPainter &p, const QStyleOptionViewItem &o, int linha) {
        const std::optional<QByteArray> foto = c.foto(linha);
        // Two pixels off each side of the 40 pixel column leave 36, the width of the placeholder,
        // so it is not stretched sideways.
        const QRect area = o.rect.adjusted(2, 0, -2, 0);
        // An empty optional means there is no photo to show. Stored bytes, even empty ones, go to
        // desenhaImagem() instead.
        if (!foto)
            p.drawImage(area, imagemPadrao());
        else
            CartaoConsultaDelegate::desenhaImagem(p, area, *foto);
    });
    cartao->setPintor(Nome, [&c](QPainter &p, const QStyleOptionViewItem &o, int linha) {
        p.setPen(CartaoConsultaDelegate::corDaEscrita(o));
        QFont f = o.font;
        f.setPointSize(10);
        f.setBold(true);
        p.setFont(f);
        const int x = o.rect.left() + 4;
        // drawText() takes y as the baseline. The three lines sit at 13, 29 and 45 pixels, which
        // just fits the 48 pixel row; a larger font or step would run out of the card.
        int y = o.rect.top() + 13;
        p.drawText(x, y, CartaoConsultaDelegate::textoNaLinha(c.Query1, linha, "A_NOME") + u' ');
        f.setPointSize(9);
        f.setBold(false);
        p.setFont(f);
        y += 16;
        p.drawText(x, y,
                   QStringLiteral("CR:") + CartaoConsultaDelegate::textoNaLinha(c.Query1, linha, "A_CREMEB") + u'/'
                       + CartaoConsultaDelegate::textoNaLinha(c.Query1, linha, "UFCREMEB") + QStringLiteral("  CPF:")
                       + CartaoConsultaDelegate::textoNaLinha(c.Query1, linha, "A_CPF"));
        y += 16;
        // The painter may draw a row other than the current one, so the code is read by row
        // number. A null code leaves the line with its caption alone.
        const QVariant codigo = c.Query1.valueAt(linha, c.Query1.fieldByName("A_MEDICOS"));
        p.drawText(x, y, QStringLiteral("Especialidades: ") + (codigo.isNull() ? QString()
                                                                                : c.especialidades(codigo.toLongLong())));
    });
    // The two phones use baselines 13 and 29, level with the first two lines of the name card.
    cartao->setPintor(Telefone, [&c](QPainter &p, const QStyleOptionViewItem &o, int linha) {
        p.setPen(CartaoConsultaDelegate::corDaEscrita(o));
        QFont f = o.font;
        f.setBold(false);
        f.setPointSize(9);
        p.setFont(f);
        p.drawText(
            o.rect.left() + 4, o.rect.top() + 13,
            TConsultaMedicos::formataTelefone(CartaoConsultaDelegate::textoNaLinha(c.Query1, linha, "TELEFONE1")));
        p.drawText(
            o.rect.left() + 4, o.rect.top() + 29,
            TConsultaMedicos::formataTelefone(CartaoConsultaDelegate::textoNaLinha(c.Query1, linha, "TELEFONE3")));
    });
}

// The filter sees the Up key before the grid does and does not consume it, so the name lookup runs
// first and the event then goes on to the base class.
bool TConsultaMedicosWindow::eventFilter(QObject *obj, QEvent *event)
{
    if (obj == DBGrid1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Up)
        protege([&] { m_consulta->DBGrid1KeyUp(); });
    return JanelaConsultaWindow::eventFilter(obj, event);
}

// The first function tells which transaction a lookup runs on; the second builds a lookup and the
// window that owns it. TransImagens() is handed on as a pointer because the lookup accepts having
// no images database.
TConsultaMedicosWindow &TConsultaMedicosWindow::instancia(QWidget *dono)
{
    return instanciaSobre(
        dono, [](TConsultaMedicos &c) -> Transaction & { return c.Query1.transaction(); },
        [](ContextoSistema &ctx, Transaction &fatura, QWidget *pai) {
            auto consulta = std::make_unique<TConsultaMedicos>(fatura, ctx.sgbd->TransImagens());
            return new TConsultaMedicosWindow(std::move(consulta), pai);
        });
}

bool TConsultaMedicosWindow::atende(const QString &kind)
{
    return kind == QLatin1String("ConsultaMedicos");
}

// Any result but 1 counts as no choice. With a keyField the current row's value in that column is
// returned in its own type, and a null value also counts as no choice. Without one, the code text
// is converted, so "123" comes back as the number 123.
std::optional<QVariant> TConsultaMedicosWindow::escolhe(QWidget *parent, const LookupRequest &request)
{
    TConsultaMedicos &c = instancia(parent).consulta();
    if (c.Show() != 1)
        return std::nullopt;
    if (!request.keyField.isEmpty()) {
        if (!c.Query1.active() || c.Query1.rowCount() == 0)
            return std::nullopt;
        const QVariant v = c.Query1.fieldByName(request.keyField).value();
        return v.isNull() ? std::nullopt : std::optional<QVariant>(v);
    }
    const QVariant codigo = c.A_MEDICOS();
    if (!codigo.isValid())
        return std::nullopt;
    return codigo.toLongLong();
}

std::optional<QVariantMap> TConsultaMedicosWindow::descreve(const LookupRequest &request, const QVariant &key)
{
    // Uses the transaction of the instance's own list, so the description is read in the same
    // transaction as the rows shown there.
    return TConsultaMedicos::Descreve(instancia(nullptr).consulta().Query1.transaction(), request.keyField, key);
}
