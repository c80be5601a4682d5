#pragma once

#include <QWidget>

#include <memory>

class QCheckBox;
class QPushButton;
class TCad_Saida;
class TRelSaida;

// The print button of the exit screen with its two check boxes: pressing it closes the exit
// (TCad_Saida::ActImprimirExecute), which prints the note through the report kept here.
class TCad_SaidaFechamentoWindow : public QWidget {
    Q_OBJECT
public:
    TCad_SaidaFechamentoWindow(TCad_Saida &logica, QWidget *parent);
    ~TCad_SaidaFechamentoWindow() override;

private:
    void imprimeNota(qint64 codsaida, bool condensado, bool direto);

    TCad_Saida &m_logica;
    QPushButton *m_imprimir = nullptr;
    QCheckBox *m_direto = nullptr;
    QCheckBox *m_condensar = nullptr;
    std::unique_ptr<TRelSaida> m_relatorio;
};
