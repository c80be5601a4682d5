/*
 * Drives a bounded repair loop and supplies its inputs: a pass limit from the configuration and
 * the list of products to repair. The loop and its callback communicate through
 * cardex.CorrigeSaldo, so a pass has to change that flag once nothing is left to correct. No state
 * is kept here between calls.
 */
#include "stockreports/CorrecaoSaldoNegativo.h"

#include "base/Prompter.h"
#include "core/IniFile.h"
#include "data/Query.h"
#include "stockreports/TRelCardex.h"

int CorrecaoSaldoNegativo::Limite(const IniFile *config)
{
    if (!config)
        return LimitePadrao;
    bool ok = false;
    const int n = config->readString(QStringLiteral("relatorios"), QStringLiteral("limitecorrecaosaldo")).trimmed().toInt(&ok);
    // The test on n also turns down "0" and "-3", which convert without error, so the result is at
    // least 1.
    return ok && n > 0 ? n : LimitePadrao;
}

int CorrecaoSaldoNegativo::Repete(TRelCardex &cardex, const Produto &produto, int limite,
                                  const std::function<void()> &passo)
{
    cardex.CorrigeSaldo = QStringLiteral("S");
    int passadas = 0;
    while (cardex.CorrigeSaldo == u"S") {
        // Tested before the pass, so a repair that succeeds on the last allowed pass ends without
        // a warning. With limite 20, the 20th pass still runs and only a flag still at "S" after
        // it leads here; the return value is 20 in both cases.
        if (passadas >= limite) {
            cardex.CorrigeSaldo = QStringLiteral("N");
            Prompter::current().warning(
                QStringLiteral("O saldo do produto %1 - %2 continua negativo após %3 passagens da correção.\n"
                               "Confira os movimentos do produto (ajustes e transferências não são movidos).")
                    .arg(produto.numero)
                    .arg(produto.nome.trimmed())
                    .arg(limite));
            break;
        }
        ++passadas;
        passo();
    }
    return passadas;
}

std::vector<CorrecaoSaldoNegativo::Produto> CorrecaoSaldoNegativo::ProdutosNegativos(Transaction &TransZelva,
                                                                                     const QDate &data1,
                                                                                     const QDate &data2, int estoque)
{
    Query q(TransZelva);
    // The procedure takes its product from the row of P, so it runs per product; the WHERE then
    // drops products for which it returned no row.
    q.setSql(QStringLiteral(
        "SELECT P.NUMERO, P.A_NOME FROM PRODUTOS P\n"
        "LEFT JOIN Z_SALDO_CUSTO(P.NUMERO, :ESTOQUE, :INICIO, :FIM) R ON (1 = 1)\n"
        "WHERE R.NEGATIVO = 'S' OR R.NEGATIVOANT = 'S'\n"
        "ORDER BY P.NUMERO"));
    q.setParam(QStringLiteral("ESTOQUE"), estoque);
    q.setParam(QStringLiteral("INICIO"), QDateTime(data1, QTime(0, 0)));
    // Midnight after the last day: a period ending on 31 March passes 1 April 00:00, so movements
    // during the 31st come before the bound.
    q.setParam(QStringLiteral("FIM"), QDateTime(data2.addDays(1), QTime(0, 0)));
    std::vector<Produto> produtos;
    for (q.open(); !q.eof(); q.next())
        produtos.push_back({q.field(0).asLargeInt(), q.field(1).asString().trimmed()});
    q.close();
    return produtos;
}
