/*
 * Lists prescribed medicines per prescriber, with quantities multiplied by how often the dose is
 * taken. Before each print leLinhas puts Filtro into a copy of Query1, runs it and fills m_linhas;
 * after printing the rows are dropped. Filtro therefore has to be set before printing starts.
 */
#include "stockreports/TListaMedPrescristor.h"

#include "data/Query.h"
#include "report/PrintContext.h"
#include "reportkit/RelatorioTabular.h"

// Counting from 0, entry 4 is the blank one that leLinhas replaces with Filtro, so it has to stay
// between the joins and GROUP BY. ORDER BY 1 sorts by prescriber, which keeps each prescriber's
// rows under one heading.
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
    // Read after paper and orientation are set, since the last column and the group heading take
    // their width from it.
    const double largura = page.contentRect().width();

    m_mobilia.Titulo(QStringLiteral("Medicações Prescritas"));

    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Produto"), .campo = QStringLiteral("MEDICAMENT"), .x = 0, .largura = 110},
                 {.titulo = QStringLiteral("Posologia"), .campo = QStringLiteral("POSOLOGIA"), .x = 112, .largura = 50},
                 {.titulo = QStringLiteral("Quant."), .campo = QStringLiteral("QUANTIDADE"), .x = 163, .largura = largura - 163,
                  .alinhamento = Qt::AlignRight, .formato = QStringLiteral("#,##0")}};
    t.faixaTitulos = {5.5};
    t.yTitulos = 0.7;
    t.fonte = &m_linhas;
    t.alturaLinha = 4.5;
    t.yLinha = 0.3;
    t.nomeLinha = QStringLiteral("Detalhe");
    t.grupos = {{.campo = QStringLiteral("PROFISSIONAL"),
                 .nome = QStringLiteral("GrupoProfissional"),
                 .cabecalho = {6, {}, {}, {{.campo = QStringLiteral("PROFISSIONAL"), .rect = Milimetros::r(0, 1, largura, 4.5),
                                            .negrito = true, .nome = QStringLiteral("w_Profissional")}}}}};
    t.rodape = QStringLiteral("ListaMedPrescristor");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    t.monta(*this, &m_mobilia);

    beforePrint = [this](Report &) { leLinhas(); };
    afterPrint = [this](Report &) { m_linhas.clear(); };
}

// The title is assigned last, so TituloPadrao stands whatever TituloPeriodo leaves there.
void TListaMedPrescristor::Periodo(const QDate &inicio, const QDate &fim)
{
    m_mobilia.TituloPeriodo(QStringLiteral("Medicações Prescritas"), inicio, fim);
    title = MobiliaRelatorio::TituloPadrao;
}

// Gives the doses in 24 hours: "8/8 hs" means 24 / 8 = 3. The text has to match exactly, and one
// outside the table counts as 1, which leaves the quantity as summed.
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
    // Only the local copy is changed, so the shared Query1 keeps its blank entry for the next run.
    sql[4] = Filtro;
    Query q(m_tr);
    q.setSql(sql.join(u'\n'));
    for (q.open(); !q.eof(); q.next()) {
        const QString posologia = q.field(2).asString();
        // A summed quantity of 5 at "8/8 hs" becomes 15.
        const qint64 quantidade = q.field(3).asLargeInt() * Multiplicador(posologia);
        m_linhas.addRow({q.field(0).asString().trimmed(), q.field(1).asString().trimmed(), posologia.trimmed(),
                         QVariant::fromValue(Decimal(std::int64_t(quantidade)))});
    }
    q.close();
}
