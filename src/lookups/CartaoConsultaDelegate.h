#pragma once

#include "ui/FuncoesTela.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QColor>
#include <QHash>

#include <functional>
#include <optional>

class Dataset;
class QPainter;

// Striped rows whose cells may be drawn as cards: a column given a painter is filled with the
// row's stripe or selection colour and then drawn by it (several lines of text, a picture);
// the other columns are drawn as text. A row may have a text colour of its own (inactive
// records in red), which holds in every state.
//
//   auto *cartao = new CartaoConsultaDelegate(corDBGrid, corSelecao, grade);
//   cartao->setPintor(0, [](QPainter &p, const QStyleOptionViewItem &o, int linha) { ... });
//   cartao->corDoTexto = [](int linha) -> std::optional<QColor> { ... };
class CartaoConsultaDelegate : public GradeZebradaDelegate {
    Q_OBJECT
public:
    using Pintor = std::function<void(QPainter &, const QStyleOptionViewItem &, int linha)>;

    CartaoConsultaDelegate(const QColor &corDBGrid, const QColor &corSelecao, QObject *parent = nullptr);

    void setPintor(int coluna, Pintor pintor) { m_pintores.insert(coluna, std::move(pintor)); }
    std::function<std::optional<QColor>(int linha)> corDoTexto;

    // The colour of the text of a cell drawn in `option` (its own row colour applied).
    static QColor corDaEscrita(const QStyleOptionViewItem &option);
    // Stretches a stored picture over `area`; false when the bytes are no picture.
    static bool desenhaImagem(QPainter &p, const QRect &area, const QByteArray &dados);
    // What a card writes of `campo` in the fetched row `linha`; empty when the list has no
    // such column.
    static QString textoNaLinha(Dataset &ds, int linha, QAnyStringView campo);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QHash<int, Pintor> m_pintores;
};
