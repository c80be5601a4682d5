#include "documento/SaldoDocumento.h"

#include "base/Prompter.h"
#include "data/FieldType.h"
#include "data/Query.h"

#include <QDateTime>

#include <algorithm>

bool SaldoDocumento::Cobre(Decimal saldo, Decimal quantidade, int casas)
{
    const int c = std::clamp(casas, 0, Decimal::Scale);
    return saldo.rounded(c, Decimal::Rounding::HalfAwayFromZero) - quantidade.rounded(c, Decimal::Rounding::HalfAwayFromZero) >= Decimal();
}

bool SaldoDocumento::RecusaNegativo(const QVariant &saldoNegativoDoEstoque, const QString &configuracao)
{
    const QString valor = saldoNegativoDoEstoque.isNull() ? configuracao : saldoNegativoDoEstoque.toString();
    return valor.trimmed() == u"N";
}

Decimal SaldoDocumento::Saldo(Transaction &tr, qint64 produto, int estoque)
{
    Query q(tr);
    q.setSql(QStringLiteral("SELECT SALDO FROM PRODSTOK WHERE PRODUTO = :PRODUTO AND STOK = :STOK"));
    q.setParam(QStringLiteral("PRODUTO"), produto);
    q.setParam(QStringLiteral("STOK"), estoque);
    const QVariant saldo = q.singleValue();
    return saldo.isValid() && !saldo.isNull() ? Convert::toDecimal(saldo) : Decimal();
}

Decimal SaldoDocumento::Saldo(Transaction &tr, qint64 produto, int estoque, const QString &lote)
{
    Query q(tr);
    q.setSql(QStringLiteral("SELECT SUM(QTDE) FROM LOTEVALIDADE(:PRODUTO, :STOK) WHERE LOTE = :LOTE"));
    q.setParam(QStringLiteral("PRODUTO"), produto);
    q.setParam(QStringLiteral("STOK"), estoque);
    q.setParam(QStringLiteral("LOTE"), lote.trimmed());
    const QVariant saldo = q.singleValue();
    return saldo.isValid() && !saldo.isNull() ? Convert::toDecimal(saldo) : Decimal();
}
std::vector<SaldoDocumento::SaldoNoEstoque> SaldoDocumento::SaldosPorEstoque(Transaction &tr, qint64 produto)
{
    Query q(tr);
    q.setSql(QStringLiteral("SELECT STOK, SALDO FROM PRODSTOK WHERE PRODUTO = :PRODUTO ORDER BY STOK"));
    q.setParam(QStringLiteral("PRODUTO"), produto);
    std::vector<SaldoNoEstoque> saldos;
    for (q.open(); !q.eof(); q.next()) {
        const QVariant saldo = q.value(1);
        saldos.push_back({Convert::toInt(q.value(0)), saldo.isNull() ? Decimal() : Convert::toDecimal(saldo)});
    }
    return saldos;
}

std::optional<SaldoDocumento::SaldoMaximo> SaldoDocumento::MaximoDoCentroDeCusto(Transaction &tr, qint64 ccusto,
                                                                                 qint64 produto)
{
    Query q(tr);
    q.setSql(QStringLiteral("SELECT E.Estoque, SUM(PS.saldo) SALDO, SUM(PS.maxsaldo) MAXSALDO FROM estoque E\n"
                            "INNER JOIN PRODSTOK PS ON (PS.stok=E.estoque)\n"
                            "WHERE E.ccusto=:ccusto AND PS.produto=:produto\n"
                            "GROUP BY 1"));
    q.setParam(QStringLiteral("ccusto"), ccusto);
    q.setParam(QStringLiteral("produto"), produto);
    q.open();
    if (q.eof())
        return std::nullopt;
    const QVariant maximo = q.value(QStringLiteral("MAXSALDO"));
    if (!maximo.isValid() || maximo.isNull() || !(Convert::toDecimal(maximo) > Decimal()))
        return std::nullopt;
    return SaldoMaximo{Convert::toDecimal(q.value(QStringLiteral("SALDO"))), Convert::toDecimal(maximo)};
}

std::optional<Decimal> SaldoDocumento::SaldoMaximo::Permitida(Decimal quantidade) const
{
    const Decimal livre = espaco();
    if (livre < Decimal() || quantidade <= Decimal() || quantidade <= livre)
        return std::nullopt;
    return livre;
}

SaldoDocumento::LimiteDoMaximo SaldoDocumento::ChecaSaldoMaximo(Transaction &tr, qint64 ccusto, qint64 produto,
                                                                Decimal quantidade)
{
    LimiteDoMaximo limite;
    limite.saldos = MaximoDoCentroDeCusto(tr, ccusto, produto);
    if (limite.saldos)
        limite.permitida = limite.saldos->Permitida(quantidade);
    return limite;
}

std::vector<SaldoDocumento::Falta> SaldoDocumento::FaltasParaMaximo(Transaction &tr, int estoque)
{
    // The balance is the movement's sum taken to whole units, as the replenishment counts it.
    Query q(tr);
    q.setSql(QStringLiteral("SELECT PRODUTO, CAST( (SALDOANTERIOR+ENTRADA+DEVOLUCAO-SAIDA) AS INTEGER) AS KSALDO, "
                            "QTDSOLMAX, MAXSALDO FROM prodstok\n"
                            "WHERE STOK=:STOK AND (MAXSALDO>0) AND (ATIVO='S')\n"
                            "ORDER BY PRODUTO"));
    q.setParam(QStringLiteral("STOK"), estoque);
    std::vector<Falta> faltas;
    for (q.open(); !q.eof(); q.next()) {
        const Decimal saldo = q.field(1).asDecimal(), maximo = q.field(3).asDecimal();
        if (maximo > saldo)
            faltas.push_back({q.field(0).asLargeInt(), maximo - saldo});
    }
    return faltas;
}

Decimal SaldoDocumento::ConsumoDoPaciente(Transaction &tr, qint64 atendimento, qint64 produto, int tratamento,
                                          const QDate &admissao)
{
    Query q(tr);
    q.setSql(QStringLiteral("SELECT * FROM CHECASAIDA2(:prontuario, :produto, :tratamento, :data)"));
    q.setParam(QStringLiteral("prontuario"), atendimento);
    q.setParam(QStringLiteral("produto"), produto);
    q.setParam(QStringLiteral("tratamento"), tratamento);
    q.setParam(QStringLiteral("data"), admissao.isValid() ? QVariant(QDateTime(admissao, QTime(0, 0))) : QVariant());
    return Convert::toDecimal(q.singleValue());
}

Decimal SaldoDocumento::ConsumoDoCentroDeCusto(Transaction &tr, qint64 ccusto, qint64 produto, int estoque)
{
    Query q(tr);
    q.setSql(QStringLiteral("SELECT * FROM CHECASAIDA(:prontuario, :produto, :ccusto, :tratamento, :data, :stok)"));
    q.setParam(QStringLiteral("prontuario"), 0);
    q.setParam(QStringLiteral("produto"), produto);
    q.setParam(QStringLiteral("ccusto"), ccusto);
    q.setParam(QStringLiteral("tratamento"), 0);
    // Seven days back: a ward returns what it received lately, not what it consumed long ago.
    q.setParam(QStringLiteral("data"), QDateTime(QDate::currentDate().addDays(-7), QTime(0, 0)));
    q.setParam(QStringLiteral("stok"), estoque);
    return Convert::toDecimal(q.singleValue());
}

Decimal SaldoDocumento::ConsumoDoCentroDeCustoAte(Transaction &tr, qint64 ccusto, qint64 produto, int estoque,
                                                  const QDate &ate)
{
    // CHECASAIDA counts from a date on: everything, less what came after the note's day.
    Query q(tr);
    q.setSql(QStringLiteral("SELECT TUDO.QTDE - DEPOIS.QTDE\n"
                            "FROM CHECASAIDA(0, :produto, :ccusto, 0, NULL, :stok) TUDO\n"
                            "CROSS JOIN CHECASAIDA(0, :produto, :ccusto, 0, :depois, :stok) DEPOIS"));
    q.setParam(QStringLiteral("produto"), produto);
    q.setParam(QStringLiteral("ccusto"), ccusto);
    q.setParam(QStringLiteral("stok"), estoque);
    q.setParam(QStringLiteral("depois"), QDateTime(ate.addDays(1), QTime(0, 0)));
    return Convert::toDecimal(q.singleValue());
}

bool SaldoDocumento::QuantidadeDeKitsValida(int quantidade)
{
    if (quantidade >= 1 && quantidade <= 255)
        return true;
    Prompter::current().warning(QStringLiteral("A quantidade de kits deve estar entre 1 e 255."));
    return false;
}
