#pragma once

#include <QWidget>

#include <functional>

class DBGrid;
class QKeyEvent;
class TCad_Saida;

// The kit grid of the exit screen over the exit's kit lines: the kit picked by F1, a letter or
// a double click in the kit column, the kit's name shown beside it, and the buttons that delete,
// save and look up a kit line. While the direct-barcode box is checked a kit read into the grid
// is saved and a new kit line begins.
class TCad_SaidaKitsGradeWindow : public QWidget {
    Q_OBJECT
public:
    explicit TCad_SaidaKitsGradeWindow(TCad_Saida &logica, QWidget *parent = nullptr);
    DBGrid *grade() const { return m_grade; }
    // Whether the direct-barcode box is checked.
    std::function<bool()> DispensaDireto;

private:
    bool tecla(QKeyEvent *event);
    // The kit lookup: preset with the line's kit and started with `inicio` when `preset`.
    void consultaKit(bool preset, const QString &inicio);
    void saiDaColunaKit(int colunaAnterior, int colunaNova);
    void novaLinha();
    QString colunaAtual() const;
    bool direto() const { return DispensaDireto && DispensaDireto(); }

    TCad_Saida &m_logica;
    DBGrid *m_grade = nullptr;
};
