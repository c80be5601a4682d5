/*
 * Runs the transfer check report over a period. Construction presets the dates to one month from
 * today, and PreparaRelatorio gives them to the query and to the report's heading fields. The
 * report is made on first use from the databases of the current system context.
 */
#include "stockreports/TFiltroIntervData.h"

#include "stockreports/TRelChecagemTransferencia.h"

#include "core/ContextoSistema.h"
#include "core/TSGBD.h"

#include <stdexcept>

TFiltroIntervData::TFiltroIntervData(TDados &dados, QObject *parent)
    : FiltroRelatorio(dados, nullptr, nullptr, parent)
{
    FormCreate();
}

TFiltroIntervData::TFiltroIntervData(QObject *parent) : FiltroRelatorio(parent)
{
    FormCreate();
}

TFiltroIntervData::~TFiltroIntervData() = default;

void TFiltroIntervData::FormCreate()
{
    Caption = Titulo;
    // Hoje, when set, gives the day in place of the system clock.
    const QDate hoje = Hoje ? Hoje() : QDate::currentDate();
    w_Data1 = hoje;
    // addMonths keeps to the end of a shorter month: 31 January gives 28 February, or 29 in a leap
    // year.
    w_Data2 = hoje.addMonths(1);
}

TRelChecagemTransferencia &TFiltroIntervData::Relatorio()
{
    if (!m_relatorio) {
        ContextoSistema &ctx = ContextoSistema::atual();
        // Thrown before anything is made, so a later call can still create the report.
        if (!ctx.sgbd)
            throw std::logic_error("TFiltroIntervData: no databases");
        m_relatorio = std::make_unique<TRelChecagemTransferencia>(ctx.sgbd->TransZelva(), ctx.sgbd->TransFatura(),
                                                                  &dados());
    }
    return *m_relatorio;
}

Report *TFiltroIntervData::PreparaRelatorio(int Tag, OpcoesSaida &opcoes)
{
    Q_UNUSED(Tag);
    TRelChecagemTransferencia &rel = Relatorio();
    // Closed first, so that the next opening runs with the new dates.
    rel.SaidaTransf.close();
    rel.SaidaTransf.setParam(QStringLiteral("data1"), w_Data1);
    rel.SaidaTransf.setParam(QStringLiteral("data2"), w_Data2);
    rel.w_DataInicial = DataCurta(w_Data1);
    rel.w_DataFinal = DataCurta(w_Data2);
    opcoes.arquivoPdf = QStringLiteral("ChecagemTransferencia");
    return &rel;
}
