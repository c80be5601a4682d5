/*
 * Draws the cells of the board's inpatient, bed and emergency grids, choosing per cell between an
 * icon, up to three text lines, a photo and the standard item drawing. paint() finds the field
 * behind the column, then asks iconeDaCelula and tresLinhas what that field calls for in the
 * current grid. Both read the row through valor(), by field name, so a cell can show fields that
 * have no column of their own. Icons are painted in code by icone(), whose cached pixmaps also
 * serve the window's legends and bed map.
 */
#include "patientcare/TOcupLeitoDelegate.h"

#include "data/Dataset.h"
#include "patientcare/TOcupLeito.h"
#include "ui/DatasetModel.h"

#include <QApplication>
#include <QHash>
#include <QPainter>

#include <algorithm>

namespace {

// The colour holds for an unselected row; paint() swaps it for the highlighted text colour on a
// selected one.
struct Linha {
    QString texto;
    int tamanho;
    bool negrito;
    QColor cor = Qt::black;
};

// Gives an invalid QVariant when the model is no DatasetModel, has no dataset or lacks the field.
// Callers lean on that: toInt() then gives 0 and isNull() gives true, so a missing field reads
// like a null one.
QVariant valor(const QModelIndex &index, const char *campo)
{
    const auto *m = qobject_cast<const DatasetModel *>(index.model());
    if (!m || !m->dataset())
        return {};
    Dataset &d = *m->dataset();
    const Field *f = d.findField(QString::fromLatin1(campo));
    return f ? d.valueAt(index.row(), *f) : QVariant();
}

QString texto(const QModelIndex &index, const char *campo)
{
    return valor(index, campo).toString().trimmed();
}

QString data(const QModelIndex &index, const char *campo)
{
    const QVariant v = valor(index, campo);
    return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// An empty name matches no case in tresLinhas or iconeDaCelula, so such a column falls through to
// the standard drawing.
QString campoDaColuna(const QModelIndex &index)
{
    const auto *m = qobject_cast<const DatasetModel *>(index.model());
    const Field *f = m ? m->fieldAt(index.column()) : nullptr;
    return f ? f->fieldName() : QString();
}

// Three lines at 0, 16 and 32 pixels from the cell's top.
std::vector<Linha> tresLinhas(const QModelIndex &index, const QString &campo)
{
    if (campo == u"NOMEPACIENTE")
        return {{texto(index, "NOMEPACIENTE") + u' ', 10, false},
                {QStringLiteral("Nascimento:") + data(index, "NASC") + QStringLiteral(" Sexo: ") + texto(index, "SEXO")
                     + QStringLiteral(" Idade: ") + texto(index, "IDADE"),
                 9, false},
                {QStringLiteral("Mãe: ") + texto(index, "MAE"), 8, false}};
    if (campo == u"NOMEALA") {
        const QString andar = texto(index, "ANDAR");
        return {{QStringLiteral("Ala: ") + texto(index, "NOMEALA") + u' ', 9, true},
                {QStringLiteral("Leito: ") + texto(index, "A_NOME") + u' ', 9, false},
                {andar.isEmpty() ? QString() : QStringLiteral("Andar: ") + andar, 8, false}};
    }
    if (campo == u"A_DATAFAT") {
        const QString alta = data(index, "ALTAMEDICA");
        return {{data(index, "A_DATAFAT") + u' ', 10, false},
                {alta.isEmpty() ? QString() : QStringLiteral("Alta Medica em"), 8, false},
                {alta, 8, false}};
    }
    if (campo == u"MEDICO")
        return {{texto(index, "MEDICO") + u' ', 10, true,
                 valor(index, "FROMCONVENIO").toInt() == 13 ? QColor(Qt::darkBlue) : QColor(Qt::black)},
                {texto(index, "CONVENIO"), 9, false},
                {texto(index, "PROCEDIMENTO"), 8, false}};
    return {};
}

// Returns the icone() position for the cell, 0 for an icon column with nothing to show, or -1 for
// a column that is not drawn as an icon. The difference matters in paint(): 0 leaves the cell
// blank, while -1 lets the field's text through.
int iconeDaCelula(TOcupLeitoDelegate::Grade grade, const QModelIndex &index, const QString &campo)
{
    using G = TOcupLeitoDelegate::Grade;
    const int sepse = valor(index, "SEPSE").toInt();
    const double temperatura = valor(index, "TEMPERATURA").toDouble();
    const QString corona = texto(index, "CORONAVIRUS");
    if (campo == u"PRESCRICAO") {
        if (valor(index, "PRESCRICAO").isNull())
            return 0;
        if (grade == G::Emergencia)
            return 8;
        return texto(index, "PRESCRICAOTRAVADA") == u"S" ? 18 : 8;
    }
    if (campo == u"EVOLUCAO")
        return valor(index, "EVOLUCAO").isNull() ? 0 : 18;
    if (campo == u"EXAMES")
        return valor(index, "EXAMES").isNull() ? 0 : 19;
    if (campo == u"CORONAVIRUS") {
        // "C" is tested first, so it wins over the sepsis icon that shares this column in the bed
        // grid.
        if (corona == u"C")
            return 16;
        if (grade == G::Leitos)
            return TOcupLeito::IconeSepse(sepse, temperatura);
        return corona == u"S" ? 17 : 0;
    }
    if (campo == u"SEPSE" && grade == G::Pacientes)
        return TOcupLeito::IconeSepse(sepse, temperatura);
    if (campo == u"ESTADO" && grade == G::Emergencia) {
        bool ok = false;
        // A numeric state is itself the icon position: "5" gives icon 5. Empty or non-numeric text
        // leaves ok false, and the temperature decides: 1 while it is blank, 15 once it is filled.
        const int estado = texto(index, "ESTADO").toInt(&ok);
        if (ok)
            return estado;
        return texto(index, "TEMPERATURA").isEmpty() ? 1 : 15;
    }
    return -1;
}

} // namespace

TOcupLeitoDelegate::TOcupLeitoDelegate(Grade grade, const QColor &CorDBGrid, const QColor &CorSelecao, QObject *parent)
    : GradeZebradaDelegate(CorDBGrid, CorSelecao, parent), m_grade(grade)
{
}

// The first request for a position paints a 32 by 32 pixmap and later ones copy it from the static
// cache. It needs a running QApplication, as QPixmap does, and belongs to the GUI thread because
// the cache has no lock.
QPixmap TOcupLeitoDelegate::icone(int posicao)
{
    static QHash<int, QPixmap> feitos;
    if (const auto it = feitos.constFind(posicao); it != feitos.constEnd())
        return *it;
    struct Desenho {
        QColor cor;
        const char *letra;
    };
    static const QHash<int, Desenho> desenhos = {
        {1, {QColor(120, 120, 120), "?"}},  {5, {QColor(200, 0, 0), "S"}},     {8, {QColor(230, 140, 0), "P"}},
        {15, {QColor(255, 120, 0), "T"}},   {16, {QColor(170, 0, 170), "C"}},  {17, {QColor(240, 200, 0), "C"}},
        {18, {QColor(0, 150, 60), "\u2713"}}, {19, {QColor(0, 90, 200), "E"}},
        // The bed map's pictures: occupied, then the states "1" to "4" and reserved.
        {100, {QColor(200, 0, 0), "O"}},    {101, {QColor(0, 160, 70), "L"}},  {102, {QColor(0, 170, 200), "H"}},
        {103, {QColor(140, 90, 40), "R"}},  {104, {QColor(110, 110, 110), "D"}}, {105, {QColor(230, 170, 0), "B"}},
    };
    // A position without an entry gets a null letter and is drawn as its own number, so position 7
    // shows a disc with "7".
    const Desenho d = desenhos.value(posicao, {QColor(80, 80, 160), nullptr});
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(d.cor);
    g.setPen(Qt::NoPen);
    g.drawEllipse(2, 2, 28, 28);
    g.setPen(Qt::white);
    QFont f = g.font();
    f.setBold(true);
    f.setPixelSize(18);
    g.setFont(f);
    g.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter,
               d.letra ? QString::fromUtf8(d.letra) : QString::number(posicao));
    g.end();
    feitos.insert(posicao, p);
    return p;
}

void TOcupLeitoDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString campo = campoDaColuna(index);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (m_grade == Grade::Leitos && valor(index, "SEPSE").toInt() >= 2
        && !(index.row() % 2 == 0 && (opt.state & QStyle::State_Selected)))
        opt.backgroundBrush = QColor(255, 193, 224);

    const int figura = iconeDaCelula(m_grade, index, campo);
    const std::vector<Linha> linhas = m_grade == Grade::Pacientes ? tresLinhas(index, campo) : std::vector<Linha>{};
    const bool fotoDaLinha = m_grade == Grade::Pacientes && campo == u"FOTO";
    // A figura of 0 does not return here: it goes on, has its text cleared and, with no lines to
    // loop over, ends as a blank cell.
    if (figura < 0 && linhas.empty() && !fotoDaLinha) {
        QStyledItemDelegate::paint(painter, opt, index);
        return;
    }
    // With the text cleared, the style paints background and selection without the raw field value
    // under the picture or lines.
    opt.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    painter->save();
    if (figura > 0) {
        const int lado = std::min(opt.rect.width(), opt.rect.height()) - 4;
        QRect r(0, 0, lado, lado);
        r.moveCenter(opt.rect.center());
        painter->drawPixmap(r, icone(figura));
    } else if (fotoDaLinha) {
        // The hook is called at each painting of the cell, so a slow lookup behind it slows
        // scrolling. An unset hook counts as no photo and gives the placeholder.
        const QByteArray bytes = foto ? foto(valor(index, "CODIGOPAC").toLongLong()) : QByteArray();
        QPixmap p;
        if (bytes.isEmpty())
            p = icone(1);
        // A picture that cannot be decoded is skipped; the rest of the row is drawn.
        if (!bytes.isEmpty() && !p.loadFromData(bytes))
            p = QPixmap();
        if (!p.isNull())
            painter->drawPixmap(opt.rect.adjusted(1, 1, -1, -1), p);
    } else {
        const bool selecionada = opt.state & QStyle::State_Selected;
        for (size_t i = 0; i < linhas.size(); ++i) {
            QFont f = opt.font;
            f.setPointSize(linhas[i].tamanho);
            f.setBold(linhas[i].negrito);
            painter->setFont(f);
            painter->setPen(selecionada ? opt.palette.color(QPalette::HighlightedText) : linhas[i].cor);
            // drawText at a point takes it as the text's baseline, hence the 13: the baselines
            // fall at 13, 29 and 45, inside the 48 pixel row.
            painter->drawText(opt.rect.adjusted(3, int(i) * 16, -2, 0).topLeft() + QPoint(0, 13), linhas[i].texto);
        }
    }
    painter->restore();
}

QSize TOcupLeitoDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize s = GradeZebradaDelegate::sizeHint(option, index);
    // Three lines of 16 pixels; montaInternados fixes the rows at the same 48, so the two have to
    // change together.
    if (m_grade == Grade::Pacientes)
        s.setHeight(48);
    return s;
}
