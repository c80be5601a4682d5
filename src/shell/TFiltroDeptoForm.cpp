/*
 * Reads the departments into a list and hands the chosen one, or all of them, to the user report.
 * Departamento is a position in that list, not a code, so LeDepartamentos has to run before
 * TelaClick can accept a single department.
 */
#include "shell/TFiltroDeptoForm.h"

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/FuncoesTexto.h"
#include "data/Query.h"

TFiltroDeptoForm::TFiltroDeptoForm(Transaction &tr, QObject *parent) : QObject(parent), Relatorio(tr), m_tr(tr) {}

void TFiltroDeptoForm::LeDepartamentos()
{
    m_departamentos.clear();
    Query q(m_tr);
    q.setSql(QStringLiteral("SELECT DEPTO, NOME\nFROM DEPTO\nWHERE DEPTO >= 0\nORDER BY DEPTO\nASC"));
    for (q.open(); !q.eof(); q.next())
        m_departamentos.push_back(
            {q.value(0), NumeroComZeros(q.value(0).toInt(), 3) + QStringLiteral(" - ") + q.value(1).toString()});
    // A new read can return fewer rows; a position past the new end falls back to none.
    if (Departamento >= int(m_departamentos.size()))
        Departamento = -1;
}

TListaUserDepto &TFiltroDeptoForm::TelaClick()
{
    if (!Todos && (Departamento < 0 || Departamento >= int(m_departamentos.size()))) {
        Prompter::current().warning(QStringLiteral("Escolha um departamento ou marque \"Todos\""));
        throw SilentAbort();
    }
    Relatorio.setDepartamento(Todos, Todos ? 0 : m_departamentos[size_t(Departamento)].chave.toInt());
    return Relatorio;
}
