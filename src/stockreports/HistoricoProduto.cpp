/*
 * Keeps the product, year and stock choices as the user entered them and turns them into
 * parameters for a yearly consumption query. CarregaEstoques must run before the stock positions
 * mean anything, since FaixaEstoque translates them through the loaded list. produtoEAno checks
 * the typed text and abreConsumo then runs the query with the numbers. abreConsumo does no
 * checking itself, so callers validate first.
 */
#include "stockreports/HistoricoProduto.h"

#include "base/Prompter.h"
#include "core/TDados.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QDate>

HistoricoProduto::HistoricoProduto(Transaction &TransZelva, TDados *dados)
    : Consumo(TransZelva), m_trZelva(TransZelva), m_dados(dados)
{
    w_Ano = QString::number(QDate::currentDate().year());
    Consumo.setObjectName(QStringLiteral("Consumo"));
    Consumo.setReadOnly(true);
    Consumo.setSelectSql(QStringLiteral("select * from SAIDASANO1(  :W_PRODUTO, :W_ANO, :W_STOK1, :W_STOK2, "
                                        ":W_TIPOSAIDA, :W_CCUSTO1, :W_CCUSTO2 );"));
}

void HistoricoProduto::CarregaEstoques()
{
    Estoques.clear();
    // With a central data module the shared dataset is walked in its own order, and it ends up
    // past its last row; without one a separate query reads the stocks by number.
    if (m_dados) {
        Dataset &e = m_dados->Estoque();
        if (!e.active())
            e.open();
        // The shared dataset may stand on any row, so the walk has to start by going back to the
        // first.
        e.first();
        while (!e.eof()) {
            Estoques.append({e.fieldByName("ESTOQUE").asInteger(),
                             e.fieldByName("A_NOME").asString().trimmed()});
            e.next();
        }
    } else {
        Query q(m_trZelva);
        q.setSql(QStringLiteral("select ESTOQUE, A_NOME from ESTOQUE order by ESTOQUE"));
        for (q.open(); !q.eof(); q.next())
            Estoques.append({q.field(0).asInteger(), q.field(1).asString().trimmed()});
    }
    w_Estoque1 = 0;
    // An empty list leaves both positions at 0, which FaixaEstoque turns into stock number 0.
    w_Estoque2 = Estoques.isEmpty() ? 0 : int(Estoques.size()) - 1;
}

void HistoricoProduto::PosicionaEstoque(int numero)
{
    for (int i = 0; i < Estoques.size(); ++i)
        if (Estoques[i].numero == numero) {
            w_Estoque1 = w_Estoque2 = i;
            return;
        }
}

std::pair<int, int> HistoricoProduto::FaixaEstoque() const
{
    // A position outside the list, such as the -1 of a combo box with nothing selected, becomes 0.
    // With stocks 1, 3 and 7, positions 0 and 2 give {1, 7}.
    const auto numero = [this](int posicao) {
        return posicao >= 0 && posicao < Estoques.size() ? Estoques[posicao].numero : 0;
    };
    return {numero(w_Estoque1), numero(w_Estoque2)};
}

std::optional<int> HistoricoProduto::produtoValido() const
{
    // toInt also fails on empty text, so a blank code is refused with the same message.
    bool ok = false;
    const int produto = w_Codigo.trimmed().toInt(&ok);
    if (!ok) {
        Prompter::current().warning(QStringLiteral("O código do produto \"%1\" não é um número.").arg(w_Codigo.trimmed()));
        return std::nullopt;
    }
    return produto;
}

std::optional<std::pair<int, int>> HistoricoProduto::produtoEAno() const
{
    // The product is checked first and ends the call when refused, so the user sees one message at
    // a time. Both year limits are allowed: 2000 and 2030 pass, 1999 does not.
    const auto produto = produtoValido();
    if (!produto)
        return std::nullopt;
    bool ok = false;
    const int ano = w_Ano.trimmed().toInt(&ok);
    if (!ok || ano < AnoMinimo || ano > AnoMaximo) {
        Prompter::current().warning(
            QStringLiteral("Informe um ano entre %1 e %2.").arg(AnoMinimo).arg(AnoMaximo));
        return std::nullopt;
    }
    return std::pair(*produto, ano);
}

void HistoricoProduto::abreConsumo(int produto, int ano)
{
    const auto [stok1, stok2] = FaixaEstoque();
    // Closed before the parameters change, so the open below runs the query again for the new
    // product and year rather than keeping the previous rows.
    Consumo.close();
    Consumo.setParam(QStringLiteral("W_PRODUTO"), produto);
    Consumo.setParam(QStringLiteral("W_ANO"), ano);
    Consumo.setParam(QStringLiteral("W_STOK1"), stok1);
    Consumo.setParam(QStringLiteral("W_STOK2"), stok2);
    // Null means no particular exit type is asked for.
    Consumo.setParam(QStringLiteral("W_TIPOSAIDA"), QVariant());
    Consumo.setParam(QStringLiteral("W_CCUSTO1"), 1);
    Consumo.setParam(QStringLiteral("W_CCUSTO2"), 999);
    Consumo.open();
}
