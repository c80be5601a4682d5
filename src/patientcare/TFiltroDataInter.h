#pragma once

#include "reportkit/FiltroRelatorio.h"

#include <memory>

class TListaInternamentoSintese;

// "Selecionar ....": the period of the length-of-stay list (from today − 30 days to today at
// first; the presets of "Intervalo" set both dates) and its "&Tela". One instance for the run,
// which owns the report once it has made it. The transfer synthesis screen opens it.
//
//   TFiltroDataInter f(dados);
//   f.w_IntervaloChange(4);                  // last month
//   f.BitBtn1Click();                        // previews the list
class TFiltroDataInter : public FiltroRelatorio {
    Q_OBJECT
public:
    explicit TFiltroDataInter(TDados &dados, QObject *parent = nullptr);
    explicit TFiltroDataInter(QObject *parent = nullptr);
    ~TFiltroDataInter() override;

    // "&Tela": the list of the chosen period, previewed.
    void BitBtn1Click();
    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;

    TListaInternamentoSintese &ListaInternamentoSintese();

private:
    void cria();

    std::unique_ptr<TListaInternamentoSintese> m_relatorio;
};
