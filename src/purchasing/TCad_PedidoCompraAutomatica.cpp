// "Compra Automatica": every line of the quotation without a supplier gets the supplier of its
// lowest active positive quote, read from the same list the quote grid shows.

#include "purchasing/TCad_Pedido.h"

#include "core/TDados.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"

#include <QHash>

#include <optional>

namespace {

// Not a price: a quote at or above it is never chosen.
const Decimal kSentinela(999999);

const QString kSelectTodas = QStringLiteral(
    "SELECT VINCULO.PRODUTO, VINCULO.FORNECEDOR, VINCULO.PRECO, VINCULO.REFERENCIA, VINCULO.ATIVO\n"
    "FROM VINCULO\n"
    " JOIN CADASTRO ON CADASTRO.FORNECEDOR = VINCULO.FORNECEDOR\n"
    " LEFT JOIN MEDIDAS ON MEDIDAS.UNIDADE = VINCULO.CODMEDIDA\n"
    "WHERE COALESCE(NULLIF(TRIM(VINCULO.TIPO), ''), 'P') = :TIPO AND VINCULO.PRODUTO IN (%1)");

struct Escolhida {
    QVariant fornecedor;
    QString referencia;
};

} // namespace

int TCad_Pedido::MelhorCotacao(const QList<Cotacao> &cotacoes)
{
    Decimal melhor = kSentinela;
    int indice = -1;
    for (int i = 0; i < cotacoes.size(); ++i) {
        const Cotacao &c = cotacoes[i];
        if (c.ativo.trimmed() == u"N" || c.preco <= Decimal())
            continue;
        if (c.preco < melhor) {
            melhor = c.preco;
            indice = i;
        }
    }
    return indice;
}

void TCad_Pedido::CompraAutomatica()
{
    if (!Prompter::current().confirm(QStringLiteral("Confirma Compra Automática?")))
        return;
    const bool servicos = AbaServicos;
    Dataset &linhas = servicos ? Servicos : PedidoItem;
    if (!linhas.active())
        return;

    // Every line's quotes at once, each line's in the order its list has.
    Query q(transZelva());
    q.setSql(SelectCotacoes(kSelectTodas.arg(
        servicos ? QStringLiteral("SELECT S.SEQUENCIA FROM SERVICOS_AF S WHERE S.AF = :COTACAO")
                 : QStringLiteral("SELECT I.CODIGOMM FROM PEDIDOITEM I WHERE I.PEDIDO = :COTACAO"))));
    q.setParam(QStringLiteral("TIPO"), servicos ? QStringLiteral("S") : QStringLiteral("P"));
    q.setParam(QStringLiteral("COTACAO"), CotacaoMostrada());
    if (SomenteDessaCotacao)
        q.setParam(QStringLiteral("PEDIDO"), CotacaoMostrada());
    q.open();
    QHash<qint64, QList<Cotacao>> cotacoes;
    QHash<qint64, QList<Escolhida>> fornecedores;
    for (; !q.eof(); q.next()) {
        const qint64 produto = q.field(0).asLargeInt();
        cotacoes[produto].append({q.field(4).asString(), q.field(2).asDecimal(Decimal::MaxScale)});
        fornecedores[produto].append({q.field(1).value(), q.field(3).asString().trimmed()});
    }
    q.close();

    const char *chave = servicos ? "SEQUENCIA" : "CODIGOMM";
    Vinculo.disableControls();
    Vinculo.close();
    // The lines' after-post step (a reread per line) waits for the end, and the lines are one
    // unit: the lines posted are committed together, also those before a line that fails.
    std::optional<LoteAdiado> lote(std::in_place, m_lote);
    UnidadeDeTrabalho unidade(transZelva());
    auto restaura = [&] {
        lote.reset();
        unidade.confirma();
        Vinculo.enableControls();
        if (servicos)
            AbreServicos(true);
        else
            reabreLinhas();
    };
    try {
        for (linhas.first(); !linhas.eof(); linhas.next()) {
            const Field &atual = linhas.fieldByName("FORNECEDOR");
            if (!atual.isNull() && atual.asLargeInt() != 0)
                continue;
            const qint64 produto = linhas.fieldByName(QLatin1String(chave)).asLargeInt();
            const QList<Cotacao> &lista = cotacoes[produto];
            const int i = MelhorCotacao(lista);
            if (i < 0)
                continue;
            const Escolhida &e = fornecedores[produto][i];
            linhas.edit();
            linhas.fieldByName("FORNECEDOR").setValue(e.fornecedor);
            if (servicos) {
                linhas.fieldByName("UNITARIO").setAsDecimal(lista[i].preco);
            } else {
                linhas.fieldByName("VALOR").setAsDecimal(lista[i].preco);
                linhas.fieldByName("MARCA").setValue(e.referencia);
                const Field &autorizada = linhas.fieldByName("QTDEAUTORIZ");
                if (autorizada.asDecimal().rounded(0, Decimal::Rounding::HalfEven).isZero())
                    linhas.fieldByName("QTDEAUTORIZ")
                        .setAsDecimal(linhas.fieldByName("QTDE").asDecimal().rounded(0, Decimal::Rounding::HalfEven));
            }
            linhas.post();
        }
    } catch (...) {
        try {
            restaura();
        } catch (...) {
        }
        throw;
    }
    restaura();
    emit totalMudou();
}
