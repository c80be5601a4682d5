// Balance-integrity checks: the product's ledger is replayed over the window a change of date,
// quantity or a deletion touches, and the change is refused when the running balance would
// fall below zero somewhere in it.

#include "core/TDados.h"

#include "data/Query.h"
#include "base/Prompter.h"

namespace {

QString saldoTexto(Decimal saldo)
{
    return saldo.rounded(0, Decimal::Rounding::HalfAwayFromZero).toBrString(0);
}

QString dataTexto(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// The first row is the balance at the start of the window. The procedure gives that row for
// any existing product; a product without one (no ledger at all) starts from 0.
std::vector<TDados::LinhaCardex> TDados::leCardex(int codigomm, const QString &inicio, const QString &fim)
{
    Query q(transacaoDe(Banco::Zelva));
    q.setSql(QStringLiteral("SELECT CARDEX.DATA, CARDEX.QUANTIDADE, CARDEX.TIPO, CARDEX.INDICE\n"
                            "FROM CARDEX ( :PRODUTO, :INICIO, :FIM, :ESTOQUE )\n"
                            "WHERE CARDEX.DATA IS NOT NULL\n"
                            "ORDER BY cardex.DATA ASC, Cardex.HORA, Cardex.TIPO ASC, cardex.INDICE ASC"));
    q.setParam(QStringLiteral("PRODUTO"), QStringLiteral("WHERE NUMERO = %1").arg(codigomm));
    q.setParam(QStringLiteral("INICIO"), inicio);
    q.setParam(QStringLiteral("FIM"), fim);
    q.setParam(QStringLiteral("ESTOQUE"), w_NumFarmacia);
    std::vector<LinhaCardex> linhas;
    for (q.open(); !q.eof(); q.next()) {
        const Field &quantidade = q.field(1);
        const QString tipo = q.field(2).asString();
        linhas.push_back({q.field(0).asDate(), quantidade.isNull() ? Decimal() : quantidade.asDecimal(), tipo == u"S",
                          tipo == u"E" && !q.field(3).isNull() ? q.field(3).asLargeInt() : 0});
    }
    q.close();
    if (linhas.empty())
        linhas.push_back({QDate(), Decimal(), false});
    return linhas;
}

namespace {

void aplica(Decimal &saldo, const TDados::LinhaCardex &l)
{
    if (l.saida)
        saldo -= l.quantidade;
    else
        saldo += l.quantidade;
}

} // namespace

bool TDados::CalcSaldoIntegro(int codigomm, const QString &dataantiga, const QDate &datanova, const QString &Tipo)
{
    const QString nova = dataTexto(datanova);
    const auto linhas = Tipo == u"1" ? leCardex(codigomm, dataantiga, nova) : leCardex(codigomm, nova, dataantiga);
    Decimal saldo = linhas.front().quantidade;
    bool pendente = true;
    Decimal quantidadePendente;
    bool recusado = false;
    // The first movement is held back and added where the window reaches the new date: it is
    // the document being moved.
    if (linhas.size() > 1) {
        quantidadePendente = linhas[1].quantidade;
        if (saldo < Decimal())
            recusado = true;
    }
    for (size_t i = 2; i < linhas.size(); ++i) {
        const LinhaCardex &l = linhas[i];
        if (pendente && l.data == datanova) {
            saldo += quantidadePendente;
            pendente = false;
        }
        aplica(saldo, l);
        if (saldo < Decimal()) {
            Prompter::current().error(QStringLiteral("Produto: %1 - Saldo: %2").arg(codigomm).arg(saldoTexto(saldo)));
            recusado = true;
        }
    }
    return !recusado;
}

bool TDados::DCalcSaldoIntegro(int codigomm, const QString &dataantiga, const QDate &datanova, const QString &Tipo,
                               Decimal xQuant, qint64 entrada)
{
    const QString nova = dataTexto(datanova);
    const auto linhas = Tipo == u"1" ? leCardex(codigomm, dataantiga, nova) : leCardex(codigomm, nova, dataantiga);
    Decimal saldo = linhas.front().quantidade;
    bool recusado = false;
    // The window's first movement is not necessarily the entry: an exit or another entry of the
    // same day may come before it. The deleted quantity leaves the balance after the entry's
    // last row of the product; an entry the ledger does not hold changes nothing in it.
    for (size_t i = 1; i < linhas.size(); ++i) {
        aplica(saldo, linhas[i]);
        const bool fimDaEntrada =
            entrada != 0 && linhas[i].entrada == entrada && (i + 1 == linhas.size() || linhas[i + 1].entrada != entrada);
        if (fimDaEntrada)
            saldo -= xQuant;
        if (saldo < Decimal()) {
            Prompter::current().error(QStringLiteral("Produto: %1 - Saldo: %2").arg(codigomm).arg(saldoTexto(saldo)));
            recusado = true;
        }
    }
    return !recusado;
}

bool TDados::SCalcSaldoIntegro(int codigomm, const QString &dataantiga, const QDate &datanova, const QString &Tipo,
                               Decimal pquant_antiga, Decimal pquant_nova, const QString &xNome)
{
    const auto linhas = leCardex(codigomm, dataantiga, dataTexto(datanova) + QStringLiteral(" 23:59:59"));
    Decimal saldo = linhas.front().quantidade;
    if (Tipo == u"1")
        saldo = saldo - pquant_antiga + pquant_nova;
    else
        saldo = saldo + pquant_antiga - pquant_nova;
    bool recusado = false;
    for (size_t i = 1; i < linhas.size(); ++i) {
        aplica(saldo, linhas[i]);
        if (saldo < Decimal())
            recusado = true;
    }
    if (recusado)
        Prompter::current().error(QStringLiteral("Produto: %1-%2, não pode ficar com Saldo de %3")
                                      .arg(codigomm)
                                      .arg(xNome, saldoTexto(saldo)));
    return !recusado;
}
