#pragma once

#include "ui/FuncoesTela.h"

#include <QPixmap>

#include <functional>

// Cell drawing of the occupancy board's grids over the striped grid: the inpatient grid's
// three-line cells, the clinical icons of the inpatient, bed and emergency grids, the pink rows
// of the beds with a sepsis alert and the patient's photo.
class TOcupLeitoDelegate : public GradeZebradaDelegate {
    Q_OBJECT
public:
    enum class Grade { Pacientes, Leitos, Emergencia };

    TOcupLeitoDelegate(Grade grade, const QColor &CorDBGrid, const QColor &CorSelecao, QObject *parent = nullptr);

    // The photo of a patient code for the "FOTO" column; empty bytes draw the placeholder.
    std::function<QByteArray(qint64)> foto;

    // The board's icon at `posicao` of its icon list (1, 5, 8, 15..19 and the state codes).
    static QPixmap icone(int posicao);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    Grade m_grade;
};
