#include "requests/TCodigoBarrasDev.h"

#include "base/Recusa.h"
#include "data/Query.h"
#include "documento/DestinoLinhasDocumento.h"

#include <limits>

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
    // A barcode of 13 digits reads as a number too, one no product key can hold.
    if (ok && numero > 0 && numero <= std::numeric_limits<qint32>::max()) {
        Query q(m_destino.TransacaoLinhas());
        q.setSql(QStringLiteral("SELECT NUMERO FROM PRODUTOS WHERE NUMERO = :NUMERO"));
        q.setParam(QStringLiteral("NUMERO"), numero);
        const QVariant v = q.singleValue();
        if (v.isValid() && !v.isNull())
            return v.toLongLong();
    }
    for (int coluna = 1; coluna <= 5; ++coluna) {
        Query q(m_destino.TransacaoLinhas());
        q.setSql(QStringLiteral("SELECT FIRST 1 NUMERO FROM PRODUTOS WHERE CODIGOBARRA%1 = :CODIGO").arg(coluna));
        q.setParam(QStringLiteral("CODIGO"), leitura);
        const QVariant v = q.singleValue();
        if (v.isValid() && !v.isNull())
            return v.toLongLong();
    }
    return std::nullopt;
}

void TCodigoBarrasDev::Incluir(const QString &texto)
{
    if (meutipo != u"S")
        return;
    const QString leitura = texto.trimmed().left(14).trimmed();
    if (leitura.isEmpty())
        return;
    if (leitura.startsWith(u'R', Qt::CaseInsensitive)) {
        bool ok = false;
        const qint64 sequencia = leitura.mid(1).trimmed().toLongLong(&ok);
        if (!ok)
            recusa(Prompter::Kind::Error, QStringLiteral("'%1' não é um número válido").arg(leitura.mid(1).trimmed()));
        Query q(m_destino.TransacaoLinhas());
        q.setSql(QStringLiteral("SELECT NUMERO, LOTE, VALIDADE FROM ENTRA2 WHERE SEQUENCIA = :SEQUENCIA"));
        q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
        q.open();
        if (q.eof())
            return;
        LinhaLida linha;
        linha.produto = q.field(0).asLargeInt();
        linha.lote = q.field(1).asString().trimmed();
        if (!q.field(2).isNull())
            linha.validade = q.field(2).asDateTime().date();
        linha.codigoBarra = leitura;
        q.close();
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
