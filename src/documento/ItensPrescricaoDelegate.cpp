/*
 * Changes how a prescription's item cells are painted, without touching the data. For each cell
 * the style option is filled by the base class, then the row's suspension decides the text colour
 * and the column's field decides whether a picture replaces the letter. Pictures are drawn in code
 * on first use and kept in a cache shared by all the delegates.
 */
#include "documento/ItensPrescricaoDelegate.h"

#include "data/Dataset.h"
#include "ui/DatasetModel.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <map>

namespace {

// Side of the pictures in pixels; the drawing coordinates below are written for this 16 by 16
// square.
constexpr int Lado = 16;

// Accepts OK1 to OK12, in upper case only, so callers convert the name first; "OK", "OKX" and
// "OK13" are refused.
bool colunaDeDose(const QString &campo)
{
    if (!campo.startsWith(u"OK"))
        return false;
    bool ok = false;
    const int n = campo.mid(2).toInt(&ok);
    return ok && n >= 1 && n <= 12;
}

// One picture drawn on a transparent square by `desenha`.
template <class Desenho>
QIcon desenho(Desenho desenha)
{
    QPixmap p(Lado, Lado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    desenha(g);
    // The painter must let go of the pixmap before the icon takes it.
    g.end();
    return QIcon(p);
}

// Draws a stroke from `topo` down to 10 and a dot at 12.8, both centred on x = 8; the round cap is
// what makes the dot round.
void exclamacao(QPainter &g, const QColor &cor, qreal topo)
{
    g.setPen(QPen(cor, 2, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(8, topo), QPointF(8, 10));
    g.drawPoint(QPointF(8, 12.8));
}

QIcon criaFigura(const QString &chave)
{
    if (chave == u"A") // allergy: a red disc with a white exclamation mark
        return desenho([](QPainter &g) {
            g.setPen(Qt::NoPen);
            g.setBrush(QColor(200, 30, 30));
            g.drawEllipse(QRectF(1, 1, 14, 14));
            exclamacao(g, Qt::white, 4);
        });
    if (chave == u"V") // high alert: the yellow warning triangle
        return desenho([](QPainter &g) {
            QPainterPath t;
            t.moveTo(8, 1);
            t.lineTo(15, 15);
            t.lineTo(1, 15);
            t.closeSubpath();
            g.setPen(QPen(QColor(120, 90, 0), 1));
            g.setBrush(QColor(250, 200, 0));
            g.drawPath(t);
            // The stroke starts lower than on the disc because the triangle is narrow near its
            // tip: 4.5 wide at 5.5, but only 3 wide at 4.
            exclamacao(g, Qt::black, 5.5);
        });
    if (chave == u"N") // dose not given: an empty grey ring
        return desenho([](QPainter &g) {
            g.setPen(QPen(QColor(120, 120, 120), 2));
            g.setBrush(Qt::NoBrush);
            g.drawEllipse(QRectF(2, 2, 12, 12));
        });
    if (chave == u"H") // dose at its hour: a blue clock
        return desenho([](QPainter &g) {
            g.setPen(QPen(QColor(30, 80, 180), 1.5));
            g.setBrush(QColor(220, 232, 250));
            g.drawEllipse(QRectF(1.5, 1.5, 13, 13));
            g.setPen(QPen(QColor(30, 80, 180), 1.5, Qt::SolidLine, Qt::RoundCap));
            g.drawLine(QPointF(8, 8), QPointF(8, 4));
            g.drawLine(QPointF(8, 8), QPointF(11, 9.5));
        });
    if (chave == u"S") // dose given: a green tick
        return desenho([](QPainter &g) {
            g.setPen(Qt::NoPen);
            g.setBrush(QColor(40, 150, 60));
            g.drawEllipse(QRectF(1, 1, 14, 14));
            g.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            g.drawPolyline(QPolygonF({QPointF(4.5, 8.5), QPointF(7, 11), QPointF(11.5, 5)}));
        });
    if (chave == u"C") // dose cancelled: a red cross
        return desenho([](QPainter &g) {
            g.setPen(Qt::NoPen);
            g.setBrush(QColor(190, 40, 40));
            g.drawEllipse(QRectF(1, 1, 14, 14));
            g.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
            g.drawLine(QPointF(5, 5), QPointF(11, 11));
            g.drawLine(QPointF(11, 5), QPointF(5, 11));
        });
    return {};
}

} // namespace

ItensPrescricaoDelegate::ItensPrescricaoDelegate(Dataset &itens, QObject *parent) : QStyledItemDelegate(parent), m_itens(itens)
{
}

QIcon ItensPrescricaoDelegate::figura(const QString &campo, const QString &valor)
{
    const QString v = valor.trimmed().toUpper();
    const bool estado = campo.compare(u"ESTADO", Qt::CaseInsensitive) == 0;
    // The size test matters because contains() is also true for an empty text and for runs such as
    // "NH", which would otherwise pass as dose states.
    if (!(estado && (v == u"A" || v == u"V")) && !(colunaDeDose(campo.toUpper()) && QStringLiteral("NHSC").contains(v) && v.size() == 1))
        return {};
    // The letter alone is a sufficient key because ESTADO (A, V) and the dose columns (N, H, S, C)
    // share none. A letter with a different meaning in each column would need the column in the
    // key too.
    static std::map<QString, QIcon> feitas;
    auto it = feitas.find(v);
    if (it == feitas.end())
        it = feitas.emplace(v, criaFigura(v)).first;
    return it->second;
}

// Gives an empty name when the index belongs to a model other than DatasetModel, and the cell then
// keeps its text.
QString ItensPrescricaoDelegate::campoDaColuna(const QModelIndex &index) const
{
    const auto *modelo = qobject_cast<const DatasetModel *>(index.model());
    const Field *f = modelo ? modelo->fieldAt(index.column()) : nullptr;
    return f ? f->fieldName().toUpper() : QString();
}

// The view's row number is used directly as the dataset's row. A missing field or a closed dataset
// reads as empty, so the item is drawn as not suspended.
QString ItensPrescricaoDelegate::valorNaLinha(int linha, const QString &campo) const
{
    const Field *f = m_itens.findField(campo);
    if (!f || !m_itens.active())
        return {};
    return m_itens.valueAt(linha, *f).toString().trimmed();
}

void ItensPrescricaoDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base class goes first because it fills in the text and palette that the steps below read
    // and change.
    QStyledItemDelegate::initStyleOption(option, index);
    if (valorNaLinha(index.row(), QStringLiteral("SUSPENSO")) == u"S") {
        option->palette.setColor(QPalette::Text, Qt::red);
        // Selected cells are written with this colour, so the suspended item stays red under the
        // selection.
        option->palette.setColor(QPalette::HighlightedText, Qt::red);
    }
    const QString campo = campoDaColuna(index);
    if (campo == u"ESTADO" || colunaDeDose(campo)) {
        const QIcon icone = figura(campo, option->text);
        // Cleared only after figura() has read it; a value without a picture therefore leaves the
        // cell blank.
        option->text.clear();
        if (!icone.isNull()) {
            option->icon = icone;
            // The style draws the icon only when this flag is set.
            option->features |= QStyleOptionViewItem::HasDecoration;
            option->decorationSize = QSize(Lado, Lado);
            option->decorationAlignment = Qt::AlignCenter;
            option->displayAlignment = Qt::AlignCenter;
        }
    }
}
