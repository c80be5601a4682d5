// Balances of an exit's lines. The database's triggers keep PRODSTOK; what is decided here is
// whether a line may leave a stock that refuses negative balances below zero, now or on the
// exit's date, how far a transfer may fill the receiving stock, and how balances are shown.

#include "issuing/ItensSaida.h"

#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "data/Query.h"
#include "documento/SaldoDocumento.h"

#include <algorithm>

namespace {

bool ligado(const ContextoSistema &ctx, const char *nome)
{
    QString v;
    LeParametroEmpresa(ctx, QLatin1String(nome), v);
    return v.trimmed().compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0;
}

Decimal arredonda(Decimal v, int casas)
{
    return v.rounded(std::clamp(casas, 0, Decimal::Scale), Decimal::Rounding::HalfAwayFromZero);
}

const QString negativoSaida = QStringLiteral("Nenhum usuário está autorizado a realizar uma saída\r"
                                             "que deixará o saldo negativo (%1)\rProduto: ");

} // namespace

bool ItensSaida::EstoqueRecusaNegativo() const
{
    return m_ctx.AceitaSaldoNegativo == u"N";
}

bool ItensSaida::ChecaSaldoItem()
{
    Dataset &d = Saida2;
    int casas = SaldoCasaDecimal.trimmed().toInt();
    {
        Query e(d.transaction());
        e.setSql(QStringLiteral("SELECT CASADECIMAL FROM ESTOQUE WHERE ESTOQUE = :ESTOQUE"));
        e.setParam(QStringLiteral("ESTOQUE"), Estoque.toInt());
        const QString c = e.singleValue().toString().trimmed();
        if (!c.isEmpty())
            casas = c.toInt();
    }
    if (d.fieldByName("FRAC").asString().trimmed() == u"S")
        return false;

    const Decimal quantidade = d.fieldByName("QUANTIDADE").asDecimal();
    const qint64 produto = d.fieldByName("CODIGOMM").asLargeInt();
    const QString stok = Saida1.fieldByName("STOK").asString().trimmed();
    // The balance read already counts a stored line's own quantity: a saved line checked again
    // gives back its quantity, an edited one the quantity it had when its edit began.
    const Decimal devolvida = d.state() == Dataset::State::Browse ? quantidade
                              : d.state() == Dataset::State::Edit  ? qtde_antiga
                                                                   : Decimal();
    const QString nome = [&] {
        Query n(d.transaction());
        n.setSql(QStringLiteral("SELECT A_NOME FROM PRODUTOS WHERE NUMERO = :NUMERO"));
        n.setParam(QStringLiteral("NUMERO"), produto);
        return n.singleValue().toString().trimmed();
    }();

    if (EstoqueRecusaNegativo() && ligado(m_ctx, "checaSaldoNoDiaSaida")) {
        const QDate data = Saida1.fieldByName("DATA").asDateTime().date();
        const QString texto = data.toString(QStringLiteral("dd/MM/yyyy"));
        Query p(d.transaction());
        p.setSql(QStringLiteral("Select SALDO2 from produtocmu(:produto,:data1,:data2,:stok)"));
        p.setParam(QStringLiteral("produto"), produto);
        p.setParam(QStringLiteral("data1"), texto);
        p.setParam(QStringLiteral("data2"), texto);
        p.setParam(QStringLiteral("stok"), stok.toInt());
        const Decimal saldo2 = Convert::toDecimal(p.singleValue());
        if (SaldoDocumento::Cobre(saldo2 + devolvida, quantidade, casas))
            return false;
        Prompter::current().warning(negativoSaida.arg(QStringLiteral("6590")) + nome + u'\r'
                                    + QStringLiteral("Saldo na Data de ") + texto + QStringLiteral(" = ")
                                    + arredonda(saldo2, casas).toString());
        return true;
    }

    const Decimal saldo = SaldoDocumento::Saldo(d.transaction(), produto, stok.toInt());
    if (d.state() == Dataset::State::Insert && EstoqueRecusaNegativo()
        && !SaldoDocumento::Cobre(saldo, quantidade, Decimal::Scale)) {
        Prompter::current().warning(negativoSaida.arg(QStringLiteral("6614")) + nome);
        if (ligado(m_ctx, "PreencherSaidaComSaldoDispo") && saldo > Decimal()
            && Prompter::current().confirm(QStringLiteral("Deseja preencher a saída com o saldo disponível no momento?"))) {
            d.fieldByName("QUANTIDADE").setAsDecimal(saldo);
            return false;
        }
        return true;
    }
    // A stored line whose quantity grows past the balance is refused here, before the
    // database's own balance guard turns the save into an engine error; the line keeps the
    // quantity it had.
    if (d.state() == Dataset::State::Edit && EstoqueRecusaNegativo()
        && !SaldoDocumento::Cobre(saldo + devolvida, quantidade, Decimal::Scale)) {
        Prompter::current().warning(QStringLiteral("Não é permitido saldo negativo, alteração do item cancelada."));
        return true;
    }
    return false;
}

// After a line is written, and before anything is committed, its stock may not stand below
// zero. The refusal rolls the line's unit of work back (a new line is dropped, an edited one
// keeps the quantity it had), so no other workstation ever sees the balance it would have left.
void ItensSaida::recusaSaldoNegativo(Dataset &d, bool eraNovo)
{
    if (!EstoqueRecusaNegativo() || d.fieldByName("FRAC").asString().trimmed() == u"S")
        return;
    // Taken to the three places the balance is kept in, so a remainder below them is not a
    // negative balance.
    const Decimal saldo = SaldoDocumento::Saldo(d.transaction(), d.fieldByName("CODIGOMM").asLargeInt(),
                                                d.fieldByName("MOVSTOK").asString().trimmed().toInt());
    if (SaldoDocumento::Cobre(saldo, Decimal(), 3))
        return;
    recusa(Prompter::Kind::Warning, eraNovo ? QStringLiteral("Não é permitido saldo negativo, inclusão do item cancelada.")
                                            : QStringLiteral("Não é permitido saldo negativo, alteração do item cancelada."));
}

Decimal ItensSaida::ChecaQuantSaldoMax(qint64 ccusto, qint64 produto, Decimal quantidade)
{
    const auto limite = SaldoDocumento::ChecaSaldoMaximo(Saida2.transaction(), ccusto, produto, quantidade);
    if (!limite.permitida)
        return quantidade;
    Prompter::current().warning(QStringLiteral("Quantidade a ser dispensada está maior que a permitida.\rDispensando: ")
                                + quantidade.toString() + QStringLiteral(" Permitida: ")
                                + limite.permitida->toString());
    return ligado(m_ctx, "DispensarQuantidadeSolicita") ? quantidade : *limite.permitida;
}

bool ItensSaida::TemSaldo(const QString &produto, const QString &estoque, Decimal quantidade)
{
    bool okProduto = false, okEstoque = false;
    const qint64 p = produto.trimmed().toLongLong(&okProduto);
    const int s = estoque.trimmed().toInt(&okEstoque);
    if (!okProduto || !okEstoque)
        return false;
    return SaldoDocumento::Cobre(SaldoDocumento::Saldo(Saida2.transaction(), p, s), quantidade, Decimal::Scale);
}

bool ItensSaida::IncluiSolucao(const QString &parametro, int quantidade)
{
    QString valor;
    LeParametroEmpresa(m_ctx, parametro, valor);
    valor = valor.trimmed();
    if (valor.isEmpty())
        return false;
    if (!TemSaldo(valor, Estoque, Decimal(1))) {
        Prompter::current().information(QStringLiteral("Saida do produto:") + valor + QStringLiteral(" deixará Saldo negativo"));
        return false;
    }
    Saida2.append();
    Saida2.fieldByName("LOTE").setValue(QStringLiteral(" "));
    Saida2.fieldByName("DATA").setValue(Saida1.fieldByName("DATA").value());
    DigitaProduto(valor);
    Saida2.fieldByName("QUANTIDADE").setValue(quantidade);
    Saida2.post();
    return true;
}

QString ItensSaida::FormatoSaldoEstoque(const QVariant &casaDecimal)
{
    const QString c = casaDecimal.isNull() ? QString() : casaDecimal.toString().trimmed();
    if (c.isEmpty() || c == u"2")
        return QStringLiteral("#,##0.00");
    if (c == u"0")
        return QStringLiteral("#,##0");
    if (c == u"1")
        return QStringLiteral("#,##0.0");
    if (c == u"3")
        return QStringLiteral("#,##0.000");
    return QStringLiteral("#,##0.0000");
}
