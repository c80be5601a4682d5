/*
 * Paints grid cells either as plain striped text or through a painter registered for the column.
 * Both ways take their colours from initStyleOption, which puts the row's own text colour into the
 * palette, so a painter can get it back with corDaEscrita. Exceptions from the row colour and
 * painter callbacks are reported here and do not reach the view that is painting.
 */
#include "lookups/CartaoConsultaDelegate.h"

#include "base/ControleDeErro.h"
#include "data/Dataset.h"

#include <QImage>
#include <QPainter>

CartaoConsultaDelegate::CartaoConsultaDelegate(const QColor &corDBGrid, const QColor &corSelecao, QObject *parent)
    : GradeZebradaDelegate(corDBGrid, corSelecao, parent)
{
}

void CartaoConsultaDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base fills the option first, so the row's colour set below is not overwritten by it.
    GradeZebradaDelegate::initStyleOption(option, index);
    std::optional<QColor> cor;
    if (corDoTexto) {
        try {
            cor = corDoTexto(index.row());
        } catch (...) {
            ControleDeErroException(std::current_exception());
        }
    }
    if (cor) {
        // Both roles are set because corDaEscrita picks one by the selection state; with only Text
        // set, a selected row would lose its colour.
        option->palette.setColor(QPalette::Text, *cor);
        option->palette.setColor(QPalette::HighlightedText, *cor);
    }
}

QColor CartaoConsultaDelegate::corDaEscrita(const QStyleOptionViewItem &option)
{
    return option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
}

QString CartaoConsultaDelegate::textoNaLinha(Dataset &ds, int linha, QAnyStringView campo)
{
    const Field *f = ds.findField(campo);
    return f ? ds.valueAt(linha, *f).toString() : QString();
}

bool CartaoConsultaDelegate::desenhaImagem(QPainter &p, const QRect &area, const QByteArray &dados)
{
    if (dados.isEmpty())
        return false;
    const QImage imagem = QImage::fromData(dados);
    if (imagem.isNull())
        return false;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(area, imagem);
    p.restore();
    return true;
}

void CartaoConsultaDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const auto it = m_pintores.constFind(index.column());
    if (it == m_pintores.cend()) {
        GradeZebradaDelegate::paint(painter, option, index);
        return;
    }
    // The option received is const and lacks this cell's data, so a copy is completed for the
    // painter.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    painter->save();
    if (opt.state & QStyle::State_Selected)
        painter->fillRect(opt.rect, opt.palette.brush(QPalette::Highlight));
    else
        painter->fillRect(opt.rect, opt.backgroundBrush);
    painter->setClipRect(opt.rect);
    try {
        (*it)(*painter, opt, index.row());
    } catch (...) {
        ControleDeErroException(std::current_exception());
    }
    // Reached after a painter throws too, so its pen, clip or transform does not leak into the
    // next cell.
    painter->restore();
}
