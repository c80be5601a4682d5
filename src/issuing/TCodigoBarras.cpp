/*
 * Turns one barcode reading into an entry on the open exit. Incluir() cleans the text and meutipo
 * picks the route: a product line through IncluiLeitura(), or a kit that is looked up before it is
 * added. Dica() splits on the same mode but only asks the lookup functions for a text.
 */
#include "issuing/TCodigoBarras.h"

#include "base/Recusa.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "documento/LeiturasCodigoBarras.h"
#include "issuing/CodigoBarrasSaida.h"

TCodigoBarras::TCodigoBarras(CodigoBarrasSaida &saida, TDados &dados, QObject *parent)
    : QObject(parent), m_saida(saida), m_dados(dados)
{
}

void TCodigoBarras::incluiKit(const QString &leitura)
{
    const qint64 kit = leituras::Numero(leitura);
    // The kit is looked up first, so an unknown number is refused before m_saida is touched.
    if (!leituras::NomeKit(m_dados.sgbd().TransFatura(), kit))
        recusa(Prompter::Kind::Warning, QStringLiteral("Pacote não Cadastrado"));
    m_saida.IncluiKitLido(kit, leitura);
}

void TCodigoBarras::Incluir(const QString &texto, const QString &quantidade)
{
    if (texto.trimmed().isEmpty())
        return;
    const QString leitura = leituras::Normaliza(texto);
    if (leitura.isEmpty())
        return;
    if (meutipo == u"S")
        m_saida.IncluiLeitura(leitura, quantidade);
    else
        incluiKit(leitura);
}

QString TCodigoBarras::Dica(const QString &texto)
{
    if (meutipo != u"S")
        return leituras::DicaKit(m_dados.sgbd().TransFatura(), texto);
    return leituras::DicaProduto(m_saida.TransacaoLinhas(), texto);
}
