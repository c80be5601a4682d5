// The inpatient list's search: a window of nine names that slides along the alphabetical list
// as the user types, moves or presses the up arrow.

#include "patientcare/TOcupLeito.h"

namespace {

// Ticks of 75 ms after the last keystroke before a search runs (825 ms).
constexpr int TicksAteBuscar = 10;

} // namespace

void TOcupLeito::escreveBusca(const QString &texto)
{
    w_Busca = texto;
    m_escrevendo = true;
    if (MostraBusca)
        MostraBusca(texto);
    m_escrevendo = false;
}

void TOcupLeito::w_BuscaChange(const QString &texto)
{
    if (m_escrevendo)
        return;
    w_Busca = texto.toUpper();
    if (m_pagina == Internados) {
        m_contador = 0;
        m_pendente = true;
        return;
    }
    if (m_pagina == Ambulatorio || m_pagina == Emergencia) {
        Dataset &d = m_pagina == Ambulatorio ? PacientesAmbulatorio : PacientesEmergencia;
        if (!d.active() || w_Busca.isEmpty())
            return;
        const int n = int(w_Busca.size());
        for (d.first(); !d.eof(); d.next())
            if (d.fieldByName("NOMEPACIENTE").asString().left(n) == w_Busca)
                return;
        d.first();
        return;
    }
    if (w_Busca.trimmed().isEmpty())
        LimparConsultaClick();
}

void TOcupLeito::w_BuscaEnter()
{
    m_contador = TicksAteBuscar;
    m_pendente = !w_Busca.isEmpty();
}

void TOcupLeito::w_BuscaEscape()
{
    if (Fechar)
        Fechar();
}

void TOcupLeito::TimerTick()
{
    ++m_contador;
    if (m_contador > TicksAteBuscar && m_pendente && !w_Busca.isEmpty())
        buscaAgora();
}

void TOcupLeito::filtroNome(const QString &texto)
{
    // The typed name is a parameter: a name such as D'ÁVILA searches like any other.
    if (w_BuscaParcial) {
        m_filtro = QStringLiteral("WHERE P.A_NOME LIKE :BUSCA ");
        m_valorFiltro = u'%' + texto + u'%';
    } else {
        m_filtro = QStringLiteral("WHERE P.A_NOME >= :BUSCA ");
        m_valorFiltro = texto;
    }
}

void TOcupLeito::buscaAgora()
{
    filtroNome(w_Busca);
    abrePacientes();
    m_contador = 0;
    m_pendente = false;
}

void TOcupLeito::LimparConsultaClick()
{
    escreveBusca(QString());
    m_filtro = QStringLiteral(" ");
    m_valorFiltro.clear();
    m_pendente = false;
    if (m_pagina == Internados)
        abrePacientes();
}

void TOcupLeito::DBGridPacientesRowChanged()
{
    if (w_BuscaParcial || !LeitoPac.active() || LeitoPac.isEmpty())
        return;
    const QString nome = LeitoPac.fieldByName("NOMEPACIENTE").asString();
    // Reopening the list on this very name lands on it again: nothing more to search.
    if (nome == w_Busca)
        return;
    escreveBusca(nome);
    m_contador = 0;
    m_pendente = true;
}

void TOcupLeito::DBGridPacientesSetaAcima()
{
    const QString anterior = NomeAnterior(w_Busca);
    if (anterior.isEmpty())
        return;
    escreveBusca(anterior);
    m_contador = 0;
    m_pendente = true;
}

QString TOcupLeito::NomeAnterior(const QString &nome)
{
    Query &q = consulta(m_qTabQ, QStringLiteral("SELECT FIRST 1 P.A_NOME FROM OcupLeito2020(:HOJE, 'S') Oc\n"
                                                "INNER JOIN PACIENTE P ON (P.CODIGOPAC = Oc.CODIGOPAC)\n"
                                                "WHERE P.A_NOME < :NOME\n"
                                                "ORDER BY P.A_NOME DESC"));
    q.setParam(QStringLiteral("HOJE"), QDate::currentDate());
    q.setParam(QStringLiteral("NOME"), nome);
    return q.singleValue().toString();
}

Query &TOcupLeito::consulta(std::unique_ptr<Query> &q, const QString &sql)
{
    if (!q) {
        q = std::make_unique<Query>(m_fatura);
        q->setSql(sql);
    }
    q->close();
    return *q;
}
