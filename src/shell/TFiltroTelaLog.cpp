/*
 * Keeps the choices of the login filter (system, period, dates and times) and turns them into the
 * filter of the report. FormActivate rebuilds the systems, IntervaloChange derives dates from a
 * period, and TelaClick combines the current values.
 */
#include "shell/TFiltroTelaLog.h"

#include "core/FuncoesData.h"
#include "data/Query.h"

const QStringList TFiltroTelaLog::Intervalos = TextosIntervalo();

TFiltroTelaLog::TFiltroTelaLog(Transaction &tr, QObject *parent) : QObject(parent), Relatorio(tr), m_tr(tr)
{
    // Before a period is chosen the filter shows today.
    De = Ate = Hoje();
}

void TFiltroTelaLog::FormActivate()
{
    static const QStringList ferramentas = {QStringLiteral("UPDATE"), QStringLiteral("MANUAL"),
                                            QStringLiteral("BACKUP"), QStringLiteral("INSTALADOR"),
                                            QStringLiteral("LANCADOR")};
    QStringList nomes;
    Query q(m_tr);
    q.setSql(QStringLiteral("Select NOME from sistema"));
    for (q.open(); !q.eof(); q.next()) {
        const QString nome = q.value(0).toString();
        // Only the comparison ignores case and outer spaces; the name is kept as the table has it.
        if (!ferramentas.contains(nome.trimmed().toUpper()))
            nomes << nome;
    }
    nomes.sort();
    Sistemas = QStringList{QStringLiteral("Todos")} + nomes;
    Sistema = 0;
}

void TFiltroTelaLog::IntervaloChange(int indice)
{
    Intervalo = indice;
    const QDate hoje = Hoje();
    const QDate de = DataInicialIntervalo(indice, hoje), ate = DataFinalIntervalo(indice, hoje);
    // A period that yields no valid date leaves the present one standing.
    if (de.isValid())
        De = de;
    if (ate.isValid())
        Ate = ate;
}

TListaLogUser &TFiltroTelaLog::TelaClick()
{
    // Position 0 or one out of range gives an empty name, which setFiltro takes as no condition on
    // the system.
    const QString sistema = Sistema > 0 && Sistema < Sistemas.size() ? Sistemas.at(Sistema) : QString();
    // The end time takes its whole minute.
    Relatorio.setFiltro(codUsuario, QDateTime(De, HoraDe),
                        QDateTime(Ate, QTime(HoraAte.hour(), HoraAte.minute(), 59, 999)), sistema);
    return Relatorio;
}
