/*
 * Holds the period for a length-of-stay list and passes it to the report. PreparaRelatorio copies
 * both dates on each call, so a changed period takes effect at the next launch.
 */
#include "patientcare/TFiltroDataInter.h"

#include "core/TDados.h"
#include "core/TSGBD.h"
#include "patientcare/TListaInternamentoSintese.h"

TFiltroDataInter::TFiltroDataInter(TDados &dados, QObject *parent) : FiltroRelatorio(dados, nullptr, nullptr, parent)
{
    cria();
}

TFiltroDataInter::TFiltroDataInter(QObject *parent) : FiltroRelatorio(parent)
{
    cria();
}

TFiltroDataInter::~TFiltroDataInter() = default;

void TFiltroDataInter::cria()
{
    Caption = QStringLiteral("Selecionar ....");
    w_OutrasVisivel = false;
    const QDate hoje = Hoje();
    w_Data1 = hoje.addDays(-30);
    w_Data2 = hoje;
    w_Intervalo = 0;
}

TListaInternamentoSintese &TFiltroDataInter::ListaInternamentoSintese()
{
    // Made on first request and then reused, so the reference stays valid for as long as this
    // filter lives.
    if (!m_relatorio)
        m_relatorio = std::make_unique<TListaInternamentoSintese>(dados().sgbd().TransFatura(), &dados());
    return *m_relatorio;
}

Report *TFiltroDataInter::PreparaRelatorio(int, OpcoesSaida &)
{
    TListaInternamentoSintese &r = ListaInternamentoSintese();
    r.data1 = w_Data1;
    r.data2 = w_Data2;
    return &r;
}

void TFiltroDataInter::BitBtn1Click()
{
    BotaoSaidaClick(TagTela);
}
