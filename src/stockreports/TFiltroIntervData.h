#pragma once

#include "reportkit/FiltroRelatorio.h"

#include <memory>

class TRelChecagemTransferencia;

// The interval dialog of the pending transfers list (caption "Intervalo entre Datas"): the
// period alone, from today to the same day of the next month at creation, and the outputs
// "&Tela" and "&Impressora". Owns its report once made; the dialog stays open after output.
//
//   TFiltroIntervData f(dados);
//   f.BotaoSaidaClick(FiltroRelatorio::TagTela);
class TFiltroIntervData : public FiltroRelatorio {
    Q_OBJECT
public:
    static inline const QString Titulo = QStringLiteral("Intervalo entre Datas");

    explicit TFiltroIntervData(TDados &dados, QObject *parent = nullptr);
    explicit TFiltroIntervData(QObject *parent = nullptr);
    ~TFiltroIntervData() override;

    TRelChecagemTransferencia &Relatorio();
    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;

private:
    void FormCreate();

    std::unique_ptr<TRelChecagemTransferencia> m_relatorio;
};
