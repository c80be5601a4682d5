#include "documento/TCodigoBarras1.h"

#include "base/Recusa.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "documento/DestinoLinhasDocumento.h"
#include "documento/LeiturasCodigoBarras.h"

TCodigoBarras1::TCodigoBarras1(DestinoLinhasDocumento &destino, TDados &dados, QObject *parent)
    : QObject(parent), m_destino(destino), m_dados(dados)
{
}

TCodigoBarras1::~TCodigoBarras1() = default;

TCodigoBarras1::Alvo TCodigoBarras1::localiza(const QString &leitura)
{
    const qint64 sequencia = leituras::Numero(leitura.mid(1));
    const std::optional<leituras::LinhaEntrada> entrada = leituras::LinhaDeEntrada(m_destino.TransacaoLinhas(), sequencia);
    if (!entrada)
        recusa(Prompter::Kind::Information, QStringLiteral("Etiquta não encontrada em entradas(***)"));

    const QString nota = meutipo == u"D" ? QStringLiteral("nota de devolução") : QStringLiteral("nota de saida");
    const std::vector<LinhaDocumento> linhas = m_destino.LinhasPorProduto();
    auto l = linhas.begin();
    while (l != linhas.end() && l->produto != entrada->produto)
        ++l;
    if (l == linhas.end())
        recusa(Prompter::Kind::Information, QStringLiteral("Produto não encontrado na %1 (**)").arg(nota));
    while (l != linhas.end() && !l->lote.isEmpty() && l->produto == entrada->produto)
        ++l;
    // Running off the end means every line of the product already has its lot: none is left to
    // fill, as when another product follows them.
    if (l == linhas.end() || l->produto != entrada->produto)
        recusa(Prompter::Kind::Information, QStringLiteral("Produto não encontrado na %1 (*)").arg(nota));
    return {l->sequencia,     l->quantidade, l->codigoBarra, entrada->lote, entrada->validade,
            (QStringLiteral("R") + leitura.mid(1, 13)).trimmed()};
}

void TCodigoBarras1::Alterar(const QString &texto, int quantidade)
{
    if (texto.trimmed().isEmpty() || (meutipo != u"S" && meutipo != u"D"))
        return;
    const QString leitura = leituras::Normaliza(texto);
    if (!leitura.startsWith(u'R', Qt::CaseInsensitive))
        return;
    const Alvo a = localiza(leitura);
    LinhaLida rotulo;
    rotulo.lote = a.lote;
    rotulo.validade = a.validade;
    rotulo.codigoBarra = a.etiqueta;
    if (meutipo == u"D") {
        m_destino.PreencheLinha(a.sequencia, rotulo);
        return;
    }

    if (!a.codigoBarra.isEmpty() && !a.codigoBarra.startsWith(QStringLiteral("KIT")))
        return;
    const qint64 naLinha = a.quantidade.toInt64();
    if (naLinha < quantidade)
        recusa(Prompter::Kind::Information, QStringLiteral("Impossivel quantidade > saida"));
    if (naLinha > quantidade)
        m_destino.DivideLinha(a.sequencia, Decimal(quantidade), rotulo);
    else
        // Product and quantity stand as they were checked: only the lot is new.
        m_destino.PreencheLinha(a.sequencia, rotulo, false);
}

TCodigoBarras1::Dica TCodigoBarras1::DicaDaLeitura(const QString &texto)
{
    const QString leitura = texto.left(18).trimmed();
    if (leitura.isEmpty())
        return {};
    if (meutipo != u"S")
        return {leituras::DicaKit(m_dados.sgbd().TransFatura(), leitura), std::nullopt};
    if (!leitura.startsWith(u'R', Qt::CaseInsensitive))
        return {leituras::DicaProduto(m_destino.TransacaoLinhas(), leitura), std::nullopt};
    return {{}, int(localiza(leituras::Normaliza(leitura)).quantidade.toInt64())};
}
