/*
 * Turns a period and an optional range of professionals into the WHERE line of the prescriptions
 * report. Both constructors end in configura, which sets today's period and adds the range that
 * Medicos() relies on. PreparaRelatorio reads the choices, builds the line through the static
 * LinhaFiltro and stores it in a report made once and reused.
 */
#include "stockreports/TFiltroMedPrescritor.h"

#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "stockreports/TListaMedPrescristor.h"

TFiltroMedPrescritor::TFiltroMedPrescritor(TDados &dados, TTabFiltro *tabFiltro, QObject *parent)
    : FiltroRelatorio(dados, nullptr, nullptr, parent)
{
    setTabFiltro(tabFiltro);
    configura();
}

TFiltroMedPrescritor::TFiltroMedPrescritor(QObject *parent) : FiltroRelatorio(parent)
{
    configura();
}

TFiltroMedPrescritor::~TFiltroMedPrescritor() = default;

void TFiltroMedPrescritor::configura()
{
    Caption = QStringLiteral("Profissional x Medicamento Prescrito");
    w_IntervaloChange(int(ItensIntervalo.indexOf(QStringLiteral("Hoje"))));
    // Medicos() dereferences this range without a test, so it has to exist before anything calls
    // that method.
    adicionaFaixa(FaixaFiltro::Tipo::Medicos);
}

// Both ends of the period count in full, because the cast drops the time of day. For 1 to 31 March
// 2026 without a range the line is WHERE CAST(N.DATAHORA AS DATE)>='03/01/2026' and
// CAST(N.DATAHORA AS DATE)<='03/31/2026'.
QString TFiltroMedPrescritor::LinhaFiltro(const QDate &inicio, const QDate &fim, const Faixa &medicos)
{
    const QString formato = QStringLiteral("MM/dd/yyyy");
    QString filtro = QStringLiteral("WHERE CAST(N.DATAHORA AS DATE)>='") + inicio.toString(formato)
                     + QStringLiteral("' and CAST(N.DATAHORA AS DATE)<='") + fim.toString(formato) + u'\'';
    if (medicos)
        filtro += QStringLiteral(" AND (N.A_MEDICOS>=%1 AND N.A_MEDICOS<=%2)").arg(medicos->first).arg(medicos->second);
    return filtro;
}

TListaMedPrescristor &TFiltroMedPrescritor::Relatorio()
{
    if (!m_relatorio)
        m_relatorio = std::make_unique<TListaMedPrescristor>(dados().sgbd().TransFatura(), &dados());
    return *m_relatorio;
}

Report *TFiltroMedPrescritor::PreparaRelatorio(int, OpcoesSaida &)
{
    // the codes come from the range's keys as whole numbers; anything else is refused
    Faixa medicos;
    if (!Medicos().Todos)
        medicos = std::make_pair(InteiroFaixa(Medicos(), true), InteiroFaixa(Medicos(), false));
    TListaMedPrescristor &rel = Relatorio();
    rel.Filtro = LinhaFiltro(w_Data1, w_Data2, medicos);
    rel.Periodo(w_Data1, w_Data2);
    return &rel;
}
