/*
 * Turns one barcode reading into one line of the note behind DestinoLinhasDocumento, with every
 * lookup run in that note's line transaction. Incluir handles "R" labels first and sends the rest
 * through ProdutoDaLeitura. TextoMudou only decides; the caller does the work.
 */
#include "requests/TCodigoBarrasDev.h"

#include "base/Recusa.h"
#include "data/Query.h"
#include "documento/DestinoLinhasDocumento.h"
#include "documento/LeiturasCodigoBarras.h"


TCodigoBarrasDev::TCodigoBarrasDev(DestinoLinhasDocumento &destino, QObject *parent)
    : QObject(parent), m_destino(destino)
{
}

TCodigoBarrasDev::Mudanca TCodigoBarrasDev::TextoMudou(const QString &texto)
{
    Mudanca m;
    m.texto = texto.trimmed();
    m.inclui = m.texto.size() == 13;
    return m;
}

std::optional<qint64> TCodigoBarrasDev::ProdutoDaLeitura(const QString &leitura)
{
    bool ok = false;
    const qint64 numero = leitura.toLongLong(&ok);
    // Text that is no number, or overflows qint64, skips the number lookup; a number that names no
    // product still falls through to the barcode columns.
    if (ok)
        if (const std::optional<qint64> produto = leituras::ProdutoPorNumero(m_destino.TransacaoLinhas(), numero))
            return produto;
    return leituras::ProdutoPorCodigosBarras(m_destino.TransacaoLinhas(), leitura);
}

void TCodigoBarrasDev::Incluir(const QString &texto)
{
    if (meutipo != u"S")
        return;
    // Trimmed again because the cut at 14 characters can leave a trailing blank.
    const QString leitura = texto.trimmed().left(14).trimmed();
    if (leitura.isEmpty())
        return;
    if (leitura.startsWith(u'R', Qt::CaseInsensitive)) {
        const qint64 sequencia = leituras::Numero(leitura.mid(1));
        const std::optional<leituras::LinhaEntrada> entrada = leituras::LinhaDeEntrada(m_destino.TransacaoLinhas(), sequencia);
        // An unknown label adds nothing and gives no message, unlike an unknown product below.
        if (!entrada)
            return;
        LinhaLida linha;
        linha.produto = entrada->produto;
        linha.lote = entrada->lote;
        linha.validade = entrada->validade;
        linha.codigoBarra = leitura;
        m_destino.IncluiLinhaLida(linha);
        return;
    }
    const std::optional<qint64> produto = ProdutoDaLeitura(leitura);
    if (!produto)
        recusa(Prompter::Kind::Error, QStringLiteral("Produto não Cadastrado!"));
    LinhaLida linha;
    linha.produto = *produto;
    linha.codigoBarra = leitura;
    m_destino.IncluiLinhaLida(linha);
}
