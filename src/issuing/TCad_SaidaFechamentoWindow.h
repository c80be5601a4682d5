#pragma once

#include <QWidget>

#include <memory>

class BarraCadastro;
class QCheckBox;
class TCad_Saida;
class TDados;
class TRelSaida;

// The print action of the exit screen's toolbar closes the exit (TCad_Saida::ActImprimirExecute),
// which prints the note through the report kept here; the toolbar's "Direto p/ Impressora"
// box prints without preview and the "Condensar Itens" box beside it prints one line per
// product, lot and validity.
class TCad_SaidaFechamentoWindow : public QWidget {
    Q_OBJECT
public:
    TCad_SaidaFechamentoWindow(TCad_Saida &logica, TDados &dados, BarraCadastro &barra, QWidget *parent);
    ~TCad_SaidaFechamentoWindow() override;

private:
    void imprimeNota(qint64 codsaida, bool condensado, bool direto);

    TCad_Saida &m_logica;
    TDados &m_dados;
    QCheckBox *m_direto = nullptr;
    QCheckBox *m_condensar = nullptr;
    std::unique_ptr<TRelSaida> m_relatorio;
};
