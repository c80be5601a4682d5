#include "stockreports/FiltroConsumoCC.h"

#include "stockreports/PedidoProduto.h"

#include "core/TDados.h"
#include "data/Dataset.h"
#include "reportkit/FiltroRelatorio.h"

namespace FiltroConsumoCC {

bool marcada(const FiltroRelatorio &f, const QString &caixa)
{
    const CaixaFiltro *c = f.caixa(caixa);
    return c && c->marcado;
}

void mostra(FiltroRelatorio &f, const QString &caixa, bool visivel)
{
    if (CaixaFiltro *c = f.caixa(caixa))
        c->visivel = visivel;
}

void marca(FiltroRelatorio &f, const QString &caixa, bool marcado)
{
    if (CaixaFiltro *c = f.caixa(caixa))
        c->marcado = marcado;
}

QVariantList Parametros(const FiltroRelatorio &f)
{
    const FaixaFiltro &custo = *f.faixa(FaixaFiltro::Tipo::Custos);
    const FaixaFiltro &classe = *f.faixa(FaixaFiltro::Tipo::Classe);
    return {PedidoProduto::texto(f.w_Data1), PedidoProduto::texto(f.w_Data2), custo.inteiro1(), custo.inteiro2(),
            classe.inteiro1(),               classe.inteiro2(),               f.EstoqueEscolhido()};
}

void DefineParametros(const FiltroRelatorio &f, Dataset &produtos)
{
    const QVariantList valores = Parametros(f);
    const char *nomes[] = {"data1", "data2", "custo1", "custo2", "tipo1", "tipo2", "stok"};
    for (int i = 0; i < 7; ++i)
        produtos.setParam(QString::fromLatin1(nomes[i]), valores.at(i));
    produtos.setParam(QStringLiteral("classeabc"), QVariant());
}

QString Titulo(FiltroRelatorio &f, int estoque)
{
    if (estoque <= 0)
        return QStringLiteral("Relatório de Consumo - Geral");
    Dataset &e = f.dados().Estoque();
    if (!e.active())
        e.open();
    const QString nome = e.locate(QStringLiteral("ESTOQUE"), estoque)
                             ? e.fieldByName("A_NOME").asString().trimmed()
                             : QString();
    return QStringLiteral("Relatório de Consumo - ") + nome;
}

bool UltimaCompra(int estoque, const std::function<QString(const QString &)> &parametroUsuario)
{
    return estoque == 0 && parametroUsuario
           && parametroUsuario(QStringLiteral("UltEntradaCompra")).trimmed().toUpper() == u"S";
}

std::optional<int> Inteiro(const QString &texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

QString TipoEmpresa(TDados &dados)
{
    Dataset &empresas = dados.Empresas();
    if (!empresas.active())
        empresas.open();
    const Field *tipo = empresas.findField("TIPOEMPRESA");
    return tipo ? tipo->asString().trimmed() : QString();
}

} // namespace FiltroConsumoCC
