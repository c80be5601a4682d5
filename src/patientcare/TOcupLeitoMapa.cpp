// The bed map ("Distribuição"): every active ward with its active beds, the state of each and,
// for an occupied bed, who lies in it.

#include "patientcare/TOcupLeito.h"

// Anything but "1" to "4", an empty state included, reads as reserved; the window's legend passes
// "5" to get that name.
QString TOcupLeito::FiguraEstado(const QString &estado)
{
    const QString e = estado.trimmed();
    if (e == u"1")
        return QStringLiteral("Livre");
    if (e == u"2")
        return QStringLiteral("Em Limpeza");
    if (e == u"3")
        return QStringLiteral("Em Reforma");
    if (e == u"4")
        return QStringLiteral("Desativado");
    return QStringLiteral("Reservado");
}

// Reads the wards first, then the beds of each, then the patient of each occupied bed, so the
// number of queries grows with the wards and the occupied beds. Each call reads afresh and returns
// a new map.
std::vector<TOcupLeito::AlaMapa> TOcupLeito::MontaMapa()
{
    std::vector<AlaMapa> mapa;
    Query alas(m_fatura);
    alas.setSql(QStringLiteral("SELECT A_ALA, A_NOME, ATIVO FROM ALAS ORDER BY A_ALA DESC"));
    for (alas.open(); !alas.eof(); alas.next()) {
        // Only an explicit "N" drops a ward; a null or blank ATIVO counts as active. Beds follow
        // the same rule below.
        if (alas.value(2).toString().trimmed() == u"N")
            continue;
        mapa.push_back({alas.value(0).toLongLong(), alas.value(1).toString(), {}});
    }
    alas.close();
    Query leitos(m_fatura);
    leitos.setSql(QStringLiteral("SELECT LEITO, A_NOME, ESTADO, CODIGOINT, A_ATIVO FROM LEITOS WHERE A_GRUPO = :A_ALA "
                                 "ORDER BY A_GRUPO, LEITO"));
    Query &paciente = consulta(m_qPacienteMapa, QStringLiteral("SELECT P.A_NOME, P.NASC, P.SEXO FROM CPS1 C1\n"
                                                               "INNER JOIN PACIENTE P ON (P.CODIGOPAC = C1.CODIGOPAC)\n"
                                                               "WHERE C1.CODIGOCPS = :CODIGOCPS"));
    for (AlaMapa &ala : mapa) {
        // Closed before the next ward's code is set, since the same query is reopened for each
        // ward.
        leitos.close();
        leitos.setParam(QStringLiteral("A_ALA"), ala.ala);
        for (leitos.open(); !leitos.eof(); leitos.next()) {
            if (leitos.value(4).toString().trimmed() == u"N")
                continue;
            LeitoMapa l;
            l.leito = leitos.value(0).toLongLong();
            l.nome = leitos.value(1).toString();
            l.estado = leitos.value(2).toString().trimmed();
            l.atendimento = leitos.value(3).toLongLong();
            l.dica = l.nome;
            // An admission number decides over ESTADO: with CODIGOINT 4501 and ESTADO "1" the bed
            // is shown as occupied. A null CODIGOINT converts to 0 and leaves the state to choose
            // the figure.
            if (l.atendimento != 0) {
                l.figura = QStringLiteral("Ocupado");
                l.dica += QStringLiteral("\rInternamento no.: ") + QString::number(l.atendimento);
                paciente.close();
                paciente.setParam(QStringLiteral("CODIGOCPS"), l.atendimento);
                paciente.open();
                // If no patient is found, the hint ends at the admission number. Its lines are
                // split by carriage returns, which atualizaMapa turns into line feeds for the
                // tooltip.
                if (!paciente.eof()) {
                    l.dica += u'\r' + paciente.value(0).toString();
                    l.dica += QStringLiteral("\rNasc:") + paciente.value(1).toDate().toString(QStringLiteral("dd/MM/yyyy"));
                    l.dica += QStringLiteral("\rSexo:") + paciente.value(2).toString();
                }
                paciente.close();
            } else {
                l.figura = FiguraEstado(l.estado);
            }
            ala.leitos.push_back(std::move(l));
        }
    }
    return mapa;
}
