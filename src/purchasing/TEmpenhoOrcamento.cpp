// The budget-line check of a commitment line: what is left of the year's budget of its
// expense account.

#include "purchasing/TEmpenho.h"

#include "base/Prompter.h"
#include "data/Query.h"

namespace {

// Returns column coluna of the first row as a Decimal. A SUM over no rows still yields one row
// holding NULL, and that becomes zero here, so callers need no null test.
Decimal soma(Transaction &tr, const QString &sql, const QVariantMap &params, int coluna = 0)
{
    Query q(tr);
    q.setSql(sql);
    // Binds just the entries whose name, with its colon, occurs in the SQL, which lets several
    // queries share one map: the ORCAMENTO sum gets ANO and C, while INICIO and FIM are passed
    // over. The test is a plain text search, so a new key must not be the beginning of another
    // parameter's name.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        if (sql.contains(u':' + it.key()))
            q.setParam(it.key(), it.value());
    q.open();
    return q.eof() || q.field(coluna).isNull() ? Decimal() : q.field(coluna).asDecimal();
}

} // namespace

TEmpenho::SaldoOrcamento TEmpenho::SaldoDaConta(qint64 custos, int ano) const
{
    return SaldoDaConta(trFinanceiro(), custos, ano);
}

TEmpenho::SaldoOrcamento TEmpenho::SaldoDaConta(Transaction &tr, qint64 custos, int ano)
{
    // The year is given in two forms, as a number for the budget tables and as a date range for
    // those filtered by date: 2024 becomes 2024-01-01 to 2024-12-31.
    const QVariantMap p{{QStringLiteral("C"), custos},
                        {QStringLiteral("ANO"), ano},
                        {QStringLiteral("INICIO"), QDate(ano, 1, 1)},
                        {QStringLiteral("FIM"), QDate(ano, 12, 31)}};
    SaldoOrcamento s;
    // The account's budget rows of the year are taken together: the balance is the account's.
    s.orcamento = soma(tr, QStringLiteral("SELECT SUM(ORCAMENTO) FROM ORCAMENTO WHERE ANO = :ANO AND CUSTOS = :C"), p);
    // A cut (a negative total) lowers the budget, as it does in the budget analysis.
    s.suplementacao = soma(tr,
                           QStringLiteral("SELECT SUM(L.VALOR) FROM ORCAMENTOLOG L JOIN ORCAMENTO O ON O.INDICE = "
                                          "L.ORCAMENTO_ID WHERE O.ANO = :ANO AND O.CUSTOS = :C "
                                          "AND L.DATA1 BETWEEN :INICIO AND :FIM"),
                           p);
    // Counts lines of commitments in status 1 or 2. A commitment drops out as soon as a CPR1 row
    // carries its EMPENHO_ID, whatever that row's amount; from then on its money can count in
    // aPagar or executado instead.
    s.empenhado = soma(tr,
                       QStringLiteral("SELECT SUM(L.VALOR) FROM EMPENHO2 L JOIN EMPENHO E ON E.EMPENHO_ID = L.EMPENHO_ID "
                                      "WHERE L.CUSTOS_ID = :C AND E.ORCAMENTO_ANO = :ANO AND E.STATUS IN (1, 2) "
                                      "AND NOT EXISTS (SELECT 1 FROM CPR1 T WHERE T.EMPENHO_ID = E.EMPENHO_ID)"),
                       p);
    {
        Query q(tr);
        q.setSql(QStringLiteral("SELECT SUM(C3.VALOR), SUM(C2.PARCELA) FROM CPR1 C1 "
                                "JOIN CPR2 C2 ON C2.NUMEROCPR = C1.NUMEROCPR "
                                "JOIN CPR3 C3 ON C3.INDICECPR2 = C2.NUMERO "
                                "WHERE C1.TIPO = 'P' AND C1.COMPETENCIA BETWEEN :INICIO AND :FIM "
                                "AND C2.DATABAIXA IS NULL AND C3.CUSTOS = :C"));
        for (const char *n : {"C", "INICIO", "FIM"})
            q.setParam(QLatin1String(n), p.value(QLatin1String(n)));
        q.open();
        // SUM skips NULLs and is NULL itself when it found no value, so the PARCELA sum is used
        // just when no joined CPR3 row has a VALOR. A sum of zero is a value and does not fall
        // through. With no rows both are NULL and aPagar keeps its initial value.
        if (!q.eof() && !q.field(0).isNull())
            s.aPagar = q.field(0).asDecimal();
        else if (!q.eof() && !q.field(1).isNull())
            s.aPagar = q.field(1).asDecimal();
    }
    s.executado = soma(tr,
                       QStringLiteral("SELECT SUM(MC.VALOR) FROM MOVCUSTOS MC JOIN MOVIMEN M ON M.NUMERO = MC.NUMERO "
                                      "WHERE M.TIPO = 'S' AND M.TRANSFBANCARIA IS NULL "
                                      "AND M.DATA1 BETWEEN :INICIO AND :FIM AND MC.CUSTOS = :C"),
                       p);
    return s;
}

bool TEmpenho::VerificaSaldoOrcamento(qint64 Custos, int Ano, qint64 Linha, Decimal Valor)
{
    Q_UNUSED(Linha);
    const SaldoOrcamento s = SaldoDaConta(Custos, Ano);
    const Decimal saldo = s.saldo();
    // The test is strict, so a line may use up the balance: with 100.00 left, a line of 100.00
    // passes and gets SLD_ANTERIOR 100.00 and SLD_ATUAL 0.00. On a shortage the two fields keep
    // their earlier values.
    if (saldo < Valor) {
        auto linha = [](const char *rotulo, Decimal v) { return QString::fromUtf8(rotulo) + v.toBrString(2) + u'\r'; };
        Prompter::current().information(QStringLiteral("Saldo no Orçamento indisponível!\r") + linha("Valor Orçamento: ", s.orcamento)
                                        + linha("Valor Suplementação: ", s.suplementacao)
                                        + linha("Valor Empenhado: ", s.empenhado) + linha("a Pagar: ", s.aPagar)
                                        + linha("Executado: ", s.executado) + linha("Saldo: ", saldo));
        return true;
    }
    Empenho2.fieldByName("SLD_ANTERIOR").setAsDecimal(saldo);
    Empenho2.fieldByName("SLD_ATUAL").setAsDecimal(saldo - Valor);
    return true;
}
