#include "receiving/TCad_Entrada.h"

#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"

#include <utility>

namespace {

constexpr auto Par = Decimal::Rounding::HalfEven;

Decimal totalSobreBruto(Decimal bruto, Decimal desconto, Decimal ipi)
{
    const Decimal valorDesconto = desconto / Decimal(100) * bruto;
    const Decimal imposto = ipi / Decimal(100) * (bruto - valorDesconto);
    return (bruto - valorDesconto + imposto).rounded(2, Par);
}

} // namespace

Decimal TCad_Entrada::TotalLinha(Decimal unitario, Decimal quantidade, Decimal fator, Decimal desconto, Decimal ipi)
{
    return totalSobreBruto(unitario.rounded(4, Par) * quantidade * fator, desconto, ipi);
}

Decimal TCad_Entrada::TotalLinhaGravada(const QVariant &liquido, Decimal unitario, Decimal quantidade, Decimal fator,
                                        Decimal desconto, Decimal ipi)
{
    // A line counts from the total it carries (the one its grid shows), so a line whose total
    // the database rounded is not counted a cent apart.
    return liquido.isNull() ? TotalLinha(unitario, quantidade, fator, desconto, ipi)
                            : totalSobreBruto(Convert::toDecimal(liquido), desconto, ipi);
}

TCad_Entrada::TotaisAdiados::TotaisAdiados(TCad_Entrada &entrada) : m_entrada(entrada), m_lote(entrada.m_lote)
{
    m_entrada.Linhas.adiaUltimasCompras();
}

TCad_Entrada::TotaisAdiados::~TotaisAdiados()
{
    if (m_lote.ativo())
        m_entrada.Linhas.retomaUltimasCompras(false);
}

void TCad_Entrada::TotaisAdiados::conclui()
{
    // The last purchases and the totals of lines already committed go in together.
    UnidadeDeTrabalho unidade(m_entrada.m_trZelva);
    if (m_lote.ativo())
        m_entrada.Linhas.retomaUltimasCompras(true);
    m_lote.conclui();
    unidade.confirma();
}

void TCad_Entrada::fimDoLote(const QVariant &sequencia)
{
    CalculaTotaisEntrada();
    if (sequencia.isValid() && Entra2.active() && !Entra2.isEditing())
        Entra2.locate(QStringLiteral("SEQUENCIA"), sequencia);
}

void TCad_Entrada::CalculaTotaisEntrada()
{
    if (m_lote.adia())
        return;
    if (!Entra1.active() || Entra1.isEmpty())
        return;
    const qint64 numero = NumeroAtual();
    const QString stok = Entra1.fieldByName("STOK").asString().trimmed();

    // A line of another stock is moved to the header's before anything is summed, so every
    // line counts once and the triggers move its balance with it.
    {
        Query q(m_trZelva);
        q.setSql(QStringLiteral("UPDATE ENTRA2 SET MOVSTOK = :S WHERE ENTRADA = :E AND MOVSTOK IS DISTINCT FROM :S"));
        q.setParam(QStringLiteral("S"), stok);
        q.setParam(QStringLiteral("E"), numero);
        q.exec();
    }

    Decimal soma;
    {
        Query q(m_trZelva);
        q.setSql(QStringLiteral("SELECT UNITARIO, QUANTIDADE, COALESCE(FATOR, 1), COALESCE(DESCONTO, 0), COALESCE(IPI, 0), "
                                "LIQUIDO FROM ENTRA2 WHERE ENTRADA = :E ORDER BY SEQUENCIA"));
        q.setParam(QStringLiteral("E"), numero);
        for (q.open(); !q.eof(); q.next())
            soma = soma
                   + TotalLinhaGravada(q.value(5), Convert::toDecimal(q.value(0)), Convert::toDecimal(q.value(1)),
                                       Convert::toDecimal(q.value(2)), Convert::toDecimal(q.value(3)),
                                       Convert::toDecimal(q.value(4)));
    }
    {
        Query q(m_trZelva);
        q.setSql(QStringLiteral("SELECT LIQUIDO FROM ENTRA_SERVICOS WHERE ENTRADA = :E"));
        q.setParam(QStringLiteral("E"), numero);
        for (q.open(); !q.eof(); q.next())
            soma = soma + Convert::toDecimal(q.value(0)).rounded(2, Par);
    }
    Decimal parcelas;
    {
        Query q(m_trZelva);
        q.setSql(QStringLiteral("SELECT VALOR FROM ENTRA3 WHERE NUMERO = :E"));
        q.setParam(QStringLiteral("E"), numero);
        for (q.open(); !q.eof(); q.next())
            parcelas = parcelas + Convert::toDecimal(q.value(0)).rounded(2, Par);
    }

    // Written by statement, not by posting the header, so a locked entry is kept up to date.
    UnidadeDeTrabalho unidade(m_trZelva);
    bool mudou = false;
    auto grava = [&](const char *coluna, Decimal valor) {
        if (valor.rounded(2, Par)
            == Convert::toDecimal(Entra1.fieldByName(QString::fromLatin1(coluna)).value()).rounded(2, Par))
            return;
        Query q(m_trZelva);
        q.setSql(QStringLiteral("update entra1 set %1 = :V where numero = :E").arg(QString::fromLatin1(coluna)));
        q.setParam(QStringLiteral("V"), QVariant::fromValue(valor));
        q.setParam(QStringLiteral("E"), numero);
        q.exec();
        mudou = true;
    };
    grava("TOTAL", soma);
    grava("PARCELA", parcelas);
    unidade.confirma();
    if (!mudou)
        return;
    if (!Entra1.isEditing()) {
        Entra1.refresh();
        return;
    }
    // A header being typed keeps what the user typed; only the sums are brought into it, so it
    // shows them, proposes them to a new instalment and does not save the old ones back.
    Query q(m_trZelva);
    q.setSql(QStringLiteral("SELECT TOTAL, PARCELA, LIQUIDO, DIFERENCA FROM ENTRA1 WHERE NUMERO = :E"));
    q.setParam(QStringLiteral("E"), numero);
    q.open();
    if (q.eof())
        return;
    for (const char *coluna : {"TOTAL", "PARCELA", "LIQUIDO", "DIFERENCA"}) {
        Field *f = Entra1.findField(QString::fromLatin1(coluna));
        if (!f)
            continue;
        // The net total and the difference are computed by the database and never written: the
        // record only shows them.
        const bool calculado = f->readOnly();
        f->setReadOnly(false);
        f->setValue(q.value(QString::fromLatin1(coluna)));
        f->setReadOnly(calculado);
    }
}
