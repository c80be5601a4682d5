/*
 * Recolours the text of exit-grid lines that TAuditConta::AgrupamentoDestacado picks by their
 * AGRUPAMENTO value, after the base delegate has filled in the striped style.
 */
#include "patientcare/TAuditContaDelegate.h"

#include "data/Dataset.h"
#include "patientcare/TAuditConta.h"
#include "ui/DatasetModel.h"

void TAuditContaDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    GradeZebradaDelegate::initStyleOption(option, index);
    const auto *m = qobject_cast<const DatasetModel *>(index.model());
    if (!m || !m->dataset())
        return;
    Dataset &d = *m->dataset();
    const Field *f = d.findField("AGRUPAMENTO");
    if (!f || !TAuditConta::AgrupamentoDestacado(d.valueAt(index.row(), *f).toString()))
        return;
    const bool selecionada = option->state & QStyle::State_Selected;
    const bool soSelecionada = selecionada && !(option->state & QStyle::State_HasFocus);
    const QColor cor = !selecionada ? QColor(Qt::blue) : (soSelecionada ? QColor(Qt::yellow) : QColor(Qt::blue));
    // Both roles are set because a style draws selected text with HighlightedText and the rest
    // with Text; changing one alone would lose the colour in the other state.
    option->palette.setColor(QPalette::Text, cor);
    option->palette.setColor(QPalette::HighlightedText, cor);
}
