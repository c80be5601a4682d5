/*
 * Produces the balance chart report of one product. Abre checks the input and stores the caption
 * and query parameters, without opening anything. When the report is prepared, beforePrint works
 * out the number of pages, runs the four queries, has leSeries turn their rows into series and
 * passes these to desenhaGrafico; afterPrint closes the queries. Abre has to come first, since the
 * parameters it leaves in the datasets are what beforePrint runs with.
 */
#include "stockreports/TGraficoSal.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "data/Transaction.h"

#include <algorithm>

namespace {

// Shared by the entries, exits and returns queries, which differ only in the TIPO parameter.
const QString SqlTipo = QStringLiteral(
    "select * from INTEGRAESDQUANTTIPO( :STOK, :PRODUTO, :DATAINICIAL, :DATAFINAL, :TIPO );");

void preparaConsulta(Dataset &ds, const char *nome, const QString &sql)
{
    ds.setObjectName(QString::fromLatin1(nome));
    ds.setReadOnly(true);
    ds.setSelectSql(sql);
}

} // namespace

// Uses the data module passed in, or else the one of the current system context if there is one,
// so m_dados may stay null. m_mobilia receives m_dados, which works because the header declares
// m_dados before it.
TGraficoSal::TGraficoSal(Transaction &TransZelva, TDados *dados)
    : CCMU(TransZelva), Entradas(TransZelva), Saidas(TransZelva), Devolucao(TransZelva),
      m_dados(dados ? dados : (ContextoSistema::existe() ? ContextoSistema::atual().dados : nullptr)),
      m_mobilia(*this, m_dados)
{
    preparaConsulta(CCMU, "CCMU", QStringLiteral("select * from INTEGRAESDQUANT( :STOK, :PRODUTO, :DATAINICIAL, :DATAFINAL );"));
    preparaConsulta(Entradas, "Entradas", SqlTipo);
    preparaConsulta(Saidas, "Saidas", SqlTipo);
    preparaConsulta(Devolucao, "Devolucao", SqlTipo);
    // The types of Entradas and Saidas are set only here, while Abre sets that of Devolucao on
    // each call.
    Entradas.setParam(QStringLiteral("TIPO"), QStringLiteral("E"));
    Saidas.setParam(QStringLiteral("TIPO"), QStringLiteral("S"));
    Devolucao.setParam(QStringLiteral("TIPO"), QStringLiteral("D"));

    title = QStringLiteral("Gráfico de Saldos");
    m_mobilia.Titulo(QStringLiteral("Gráfico de Saldos"), MobiliaRelatorio::LinhaData::Nenhuma);

    ReportBand &cab = columnHeader(7);
    m_mobilia.ColoreComCorRelatorio(cab);
    cab.label(QStringLiteral("Produto:"), {0, 1, 18, 5}).bold().fontSize(10).named(QStringLiteral("QRLabel1"));
    cab.label(QString(), {18, 1, 172, 5}).bold().fontSize(10).named(QStringLiteral("w_NomeProduto"));

    // One page per row of the central company dataset.
    m_pagina.addColumn(QStringLiteral("PAGINA"));
    ReportBand &area = detail(&m_pagina, AlturaGrafico).band();
    // The drawing starts 2 below the top of the band and is 196 high out of 200, which leaves a
    // margin of 2 at the bottom too.
    m_grafico = &area.drawing({}, {0, 2, 190, AlturaGrafico - 4}).named(QStringLiteral("Grafico"));

    m_mobilia.Rodape(QStringLiteral("GraficoSal"), MobiliaRelatorio::CorRodape::CorRelatorio);

    beforePrint = [this](Report &) {
        // An installation without a company row still gets its chart once.
        int paginas = 1;
        if (m_dados) {
            Dataset &empresas = m_dados->Empresas();
            if (!empresas.active())
                empresas.open();
            // An empty company dataset counts 0 rows and still gives 1 page; 3 rows give 3 pages.
            paginas = std::max(1, empresas.recordCount());
        }
        // The instance is reused, so without this the pages of the previous output would be
        // printed again.
        m_pagina.clear();
        for (int i = 0; i < paginas; ++i)
            m_pagina.addRow({i + 1});
        for (Dataset *ds : {&CCMU, &Entradas, &Saidas, &Devolucao}) {
            // Closing first makes the open run the query again, with the parameters of the latest
            // Abre.
            ds->close();
            ds->open();
        }
        leSeries();
        // Comes after leSeries because the drawing is built from the series just read. With no
        // callback set, an empty function replaces the drawing of an earlier output.
        m_grafico->drawing = desenhaGrafico ? desenhaGrafico(m_series) : DrawingFunction();
    };
    afterPrint = [this](Report &) {
        for (Dataset *ds : {&CCMU, &Entradas, &Saidas, &Devolucao})
            ds->close();
    };
}

bool TGraficoSal::Abre(int estoque, const QString &produto, const QString &nome, const QDate &data1,
                       const QDate &data2, const QString &tipoDevolucao)
{
    bool ok = false;
    // The conversion is only a test and its number is dropped; the query gets the trimmed text. "
    // 12 " passes as "12", while "12a" or an empty code is refused.
    produto.trimmed().toInt(&ok);
    if (!ok) {
        Prompter::current().warning(QStringLiteral("O código do produto \"%1\" não é um número.").arg(produto.trimmed()));
        return false;
    }
    // Equal dates pass and give a period of one day. A missing or invalid date is refused by this
    // same branch.
    if (!data1.isValid() || !data2.isValid() || data1 > data2) {
        Prompter::current().warning(QStringLiteral("A data inicial (%1) é posterior à data final (%2).")
                                        .arg(data1.toString(QStringLiteral("dd/MM/yyyy")),
                                             data2.toString(QStringLiteral("dd/MM/yyyy"))));
        return false;
    }
    // Nothing is changed until both checks have passed, so a refused call keeps the caption and
    // parameters of the previous one.
    element(QStringLiteral("w_NomeProduto"))->text = nome;
    for (Dataset *ds : {&CCMU, &Entradas, &Saidas, &Devolucao}) {
        ds->close();
        ds->setParam(QStringLiteral("STOK"), QString::number(estoque));
        ds->setParam(QStringLiteral("PRODUTO"), produto.trimmed());
        // leSeries parses DATAFINAL back from this text, so the date format has to be the same in
        // both places.
        ds->setParam(QStringLiteral("DATAINICIAL"), data1.toString(QStringLiteral("dd/MM/yyyy")));
        ds->setParam(QStringLiteral("DATAFINAL"), data2.toString(QStringLiteral("dd/MM/yyyy")));
    }
    // Set on every call, so an "S" from one call does not carry over to the next, which falls back
    // to "D" by default.
    Devolucao.setParam(QStringLiteral("TIPO"), tipoDevolucao);
    return true;
}

// Rebuilds m_series from the open datasets: two step lines from CCMU, then one column series for
// each kind of movement.
void TGraficoSal::leSeries()
{
    Serie saldo{QStringLiteral("Saldo"), QColor(0, 0, 192), Serie::Forma::Degraus, {}};
    Serie resuprimento{QStringLiteral("Ressuprimento"), QColor(220, 0, 0), Serie::Forma::Degraus, {}};
    for (CCMU.first(); !CCMU.eof(); CCMU.next()) {
        const QDate d = CCMU.fieldByName("DATA").asDate();
        saldo.pontos.append({d, CCMU.fieldByName("SALDO").asDecimal().toDouble()});
        resuprimento.pontos.append({d, double(CCMU.fieldByName("RESUPRIMENTO").asInteger())});
    }
    // The last balance holds to the end of the period, so the chart spans all of it.
    const QDate fim = QDate::fromString(CCMU.paramByName(QStringLiteral("DATAFINAL")).value().toString().trimmed(),
                                        QStringLiteral("dd/MM/yyyy"));
    // With a last row on 20 March and a period ending on 31 March, a point on 31 March repeats the
    // last values. A row on the final day adds nothing, and an empty result is skipped because
    // last() needs an element. Both lists grow together, so testing saldo covers resuprimento.
    if (fim.isValid() && !saldo.pontos.isEmpty() && saldo.pontos.last().first < fim) {
        saldo.pontos.append({fim, saldo.pontos.last().second});
        resuprimento.pontos.append({fim, resuprimento.pontos.last().second});
    }
    // The assignment discards the series of the previous output before the loop below appends the
    // other three.
    m_series = {saldo, resuprimento};
    const struct {
        Dataset *ds;
        const char *nome;
        QColor cor;
    } tipos[] = {{&Entradas, "Entradas", QColor(0, 150, 0)},
                 {&Saidas, "Saídas", QColor(230, 120, 0)},
                 {&Devolucao, "Devoluções", QColor(128, 0, 160)}};
    // The order of this table is the order in which the movement series follow the two lines.
    for (const auto &t : tipos) {
        Serie s{QString::fromUtf8(t.nome), t.cor, Serie::Forma::Colunas, {}};
        for (t.ds->first(); !t.ds->eof(); t.ds->next())
            s.pontos.append({t.ds->fieldByName("DATA").asDate(),
                             t.ds->fieldByName("QUANTIDADE").asDecimal().toDouble()});
        m_series.append(s);
    }
}
