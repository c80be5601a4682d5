#include "stockreports/TListaMedPrescristor.h"

#include "data/Query.h"
#include "report/PrintContext.h"

const QStringList TListaMedPrescristor::Query1{
    QStringLiteral("SELECT M.A_NOME AS PROFISSIONAL, N2.MEDICAMENT, N2.POSOLOGIA, SUM(N2.QUANTIDADE) AS QUANTIDADE"),
    QStringLiteral("FROM NOTAMED2 N2"),
    QStringLiteral("INNER JOIN NOTAMED N ON (N.A_NOTAMED=N2.A_NOTAMED)"),
    QStringLiteral("INNER JOIN MEDICOS M ON (M.A_MEDICOS=N.A_MEDICOS)"),
    QString(),
    QStringLiteral("GROUP BY M.A_NOME, N2.MEDICAMENT, N2.POSOLOGIA"),
    QStringLiteral("ORDER BY 1, 2, 3"),
};

TListaMedPrescristor::TListaMedPrescristor(Transaction &tr, TDados *dados)
    : m_tr(tr), m_linhas({QStringLiteral("PROFISSIONAL"), QStringLiteral("MEDICAMENT"), QStringLiteral("POSOLOGIA"), QStringLiteral("QUANTIDADE")}), m_mobilia(*this, dados)
{
    page.paper = PaperSize::A4;
    page.orientation = PageOrientation::Portrait;
    const double largura = page.contentRect().width();

    m_mobilia.Titulo(QStringLiteral("Medicações Prescritas"));

    ReportBand &cab = columnHeader(5.5);
    m_mobilia.ColoreComCorRelatorio(cab);
    cab.label(QStringLiteral("Produto"), {0, 0.7, 110, 4}).bold();
    cab.label(QStringLiteral("Posologia"), {112, 0.7, 50, 4}).bold();
    cab.label(QStringLiteral("Quant."), {163, 0.7, largura - 163, 4}).bold().alignRight();

    DataBand &dados_ = detail(&m_linhas, 4.5);
    ReportGroup &profissional = dados_.addGroup(QStringLiteral("PROFISSIONAL"), 6);
    profissional.name = QStringLiteral("GrupoProfissional");
    profissional.header().field(QStringLiteral("PROFISSIONAL"), {0, 1, largura, 4.5}).bold().named(QStringLiteral("w_Profissional"));

    ReportBand &linha = dados_.band();
    linha.name = QStringLiteral("Detalhe");
    linha.field(QStringLiteral("MEDICAMENT"), {0, 0.3, 110, 4});
    linha.field(QStringLiteral("POSOLOGIA"), {112, 0.3, 50, 4});
    linha.field(QStringLiteral("QUANTIDADE"), {163, 0.3, largura - 163, 4}).format(QStringLiteral("#,##0")).alignRight();

    m_mobilia.Rodape(QStringLiteral("ListaMedPrescristor"), MobiliaRelatorio::CorRodape::CorRelatorio);

    beforePrint = [this](Report &) { leLinhas(); };
    afterPrint = [this](Report &) { m_linhas.clear(); };
}

void TListaMedPrescristor::Periodo(const QDate &inicio, const QDate &fim)
{
    m_mobilia.TituloPeriodo(QStringLiteral("Medicações Prescritas"), inicio, fim);
    title = MobiliaRelatorio::TituloPadrao;
}

int TListaMedPrescristor::Multiplicador(const QString &posologia)
{
    static const std::pair<const char *, int> doses[] = {
        {"2/2 hs", 12}, {"3/3 hs", 8}, {"4/4 hs", 6}, {"8/8 hs", 3}, {"12/12 hs", 2}};
    for (const auto &[texto, vezes] : doses)
        if (posologia == QLatin1String(texto))
            return vezes;
    return 1;
}

void TListaMedPrescristor::leLinhas()
{
    m_linhas.clear();
    QStringList sql = Query1;
    sql[4] = Filtro;
    Query q(m_tr);
    q.setSql(sql.join(u'\n'));
    for (q.open(); !q.eof(); q.next()) {
        const QString posologia = q.field(2).asString();
        const qint64 quantidade = q.field(3).asLargeInt() * Multiplicador(posologia);
        m_linhas.addRow({q.field(0).asString().trimmed(), q.field(1).asString().trimmed(), posologia.trimmed(),
                         QVariant::fromValue(Decimal(std::int64_t(quantidade)))});
    }
    q.close();
}
