#include "issuing/TCodigoBarras.h"

#include "base/Recusa.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "documento/LeiturasCodigoBarras.h"
#include "issuing/CodigoBarrasSaida.h"

namespace {

// Readings shorter than this are product numbers; longer ones are barcodes.
constexpr int TamanhoCodigoBarras = 10;

} // namespace

TCodigoBarras::TCodigoBarras(CodigoBarrasSaida &saida, TDados &dados, QObject *parent)
    : QObject(parent), m_saida(saida), m_dados(dados)
{
}

void TCodigoBarras::incluiProduto(qint64 codigo, const QString &leitura)
{
    Transaction &tr = m_saida.TransacaoLinhas();
    if (leitura.trimmed().size() < TamanhoCodigoBarras) {
        LinhaLida linha;
        if (const std::optional<qint64> produto = leituras::ProdutoPorNumero(tr, codigo)) {
            linha.produto = *produto;
            if (const auto lote = leituras::LoteUnico(tr, *produto, m_saida.Estoque.toInt())) {
                linha.lote = lote->first;
                linha.validade = lote->second;
            }
        } else {
            // No such product: the line is offered as it is, for the exit's own check to refuse.
            linha.codigoBarra = leitura.trimmed();
        }
        m_saida.IncluiLinhaLida(linha);
        return;
    }
    const std::optional<qint64> produto = leituras::ProdutoPorCodigosBarras(tr, QString::number(codigo));
    if (!produto)
        recusa(Prompter::Kind::Error, QStringLiteral("Produto não Cadastrado!"));
    LinhaLida linha;
    linha.produto = *produto;
    linha.codigoBarra = leitura.trimmed();
    m_saida.IncluiLinhaLida(linha);
}

void TCodigoBarras::incluiItem(const QString &leitura, const QString &quantidade)
{
    Transaction &tr = m_saida.TransacaoLinhas();
    if (leitura.startsWith(u'R', Qt::CaseInsensitive)) {
        const qint64 sequencia = leituras::Numero(leitura.mid(1));
        const std::optional<leituras::LinhaEntrada> entrada = leituras::LinhaDeEntrada(tr, sequencia);
        if (!entrada)
            recusa(Prompter::Kind::Information, QStringLiteral("Etiqueta de Rastreabilidade não encontrada"));
        Query q(tr);
        q.setSql(QStringLiteral("SELECT COALESCE(SUM(QUANTIDADE), 0) FROM SAIDA2 WHERE CODIGOBARRA = :CODIGO"));
        q.setParam(QStringLiteral("CODIGO"), leitura);
        const qint64 saido = Convert::toDecimal(q.singleValue()).toInt64();
        const qint64 resto = entrada->quantidade.toInt64() - saido;
        if (resto > 0) {
            LinhaLida linha;
            linha.produto = entrada->produto;
            linha.lote = entrada->lote;
            linha.validade = entrada->validade;
            linha.codigoBarra = leitura;
            linha.quantidade = Decimal(std::int64_t(leituras::Numero(quantidade)));
            m_saida.IncluiLinhaLida(linha);
        } else {
            incluiProduto(entrada->produto, leitura);
        }
        return;
    }
    if (leitura.size() < TamanhoCodigoBarras) {
        incluiProduto(leituras::Numero(leitura), leitura);
        return;
    }
    const std::optional<qint64> produto = leituras::ProdutoPorCodigosBarras(tr, leitura);
    if (!produto)
        recusa(Prompter::Kind::Error, QStringLiteral("Produto não Cadastrado!"));
    LinhaLida linha;
    linha.produto = *produto;
    linha.codigoBarra = leitura;
    m_saida.IncluiLinhaLida(linha);
}

void TCodigoBarras::incluiKit(const QString &leitura)
{
    const qint64 kit = leituras::Numero(leitura);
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
        incluiItem(leitura, quantidade);
    else
        incluiKit(leitura);
}

QString TCodigoBarras::Dica(const QString &texto)
{
    if (meutipo != u"S")
        return leituras::DicaKit(m_dados.sgbd().TransFatura(), texto);
    return leituras::DicaProduto(m_saida.TransacaoLinhas(), texto);
}
