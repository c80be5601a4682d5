/*
 * Moves the shared company row in and out of edit and passes its state changes on as mudou. The
 * row is reached through TDados on each call, and an edit begun by Alterar ends in either
 * Confirmar or NaoConfirmar, which do nothing outside edit.
 */
#include "inventory/TTravaData.h"

#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "data/Dataset.h"

TTravaData::TTravaData(TDados &dados, QObject *parent) : QObject(parent), m_dados(dados)
{
    Dataset &empresa = Empresas();
    if (!empresa.active())
        empresa.open();
    connect(&empresa, &Dataset::stateChanged, this, &TTravaData::mudou);
}

Dataset &TTravaData::Empresas() const
{
    return m_dados.Empresas();
}

bool TTravaData::Editando() const
{
    return Empresas().isEditing();
}

void TTravaData::Alterar()
{
    Dataset &empresa = Empresas();
    if (!empresa.active())
        empresa.open();
    // An edit in progress is kept, and an empty table has no row to edit.
    if (!empresa.isEditing() && !empresa.isEmpty())
        empresa.edit();
}

void TTravaData::Confirmar()
{
    Dataset &empresa = Empresas();
    if (!empresa.isEditing())
        return;
    // The company row commits its own transaction after the post.
    empresa.post();
}

void TTravaData::NaoConfirmar()
{
    Dataset &empresa = Empresas();
    if (empresa.isEditing())
        empresa.cancel();
}

TTravaData::TTravaData(QObject *parent) : TTravaData(*ContextoSistema::atual().dados, parent)
{
}
