/*
 * Serves the product history windows and the balance chart from file-level pointers that stay
 * empty until an accessor is first called. RegistraGraficosProduto puts three local functions into
 * the RelatoriosProduto hooks; a call through a hook fetches the shared object, loads it with the
 * requested product and shows it. The two windows run their own loop, while the balance chart goes
 * to a preview or to the printer. DesenhaGraficoSaldos is attached to the balance report as its
 * drawing callback and turns the report's series into a Qt chart. After DescartaGraficosProduto an
 * accessor would build its object again, so none may be called once the connections are gone.
 */
#include "stockreports/TelasGraficosProduto.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "graficos/GraficoRelatorio.h"
#include "report/ReportPreviewWindow.h"
#include "report/ReportPrinter.h"
#include "reportkit/RelatoriosProduto.h"
#include "stockreports/TGraficoConsumoWindow.h"
#include "stockreports/TUltimasComprasWindow.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QValueAxis>

#include <memory>

namespace {

// Each report is declared before the window built over it: statics are destroyed in reverse order,
// so a window still alive at exit goes before its report.
std::unique_ptr<TGraficoConsumo> g_consumo;
std::unique_ptr<TGraficoConsumoWindow> g_consumoJanela;
std::unique_ptr<TUltimasCompras> g_compras;
std::unique_ptr<TUltimasComprasWindow> g_comprasJanela;
std::unique_ptr<TGraficoSal> g_saldos;

void graficoConsumo(const QString &produto, const QString &nome, QWidget *)
{
    // The window is shared between calls, so code and name are overwritten each time, and
    // AtualGrafico must run before exec or the previous product's chart would be shown. The parent
    // argument is unused because the window outlives any caller.
    TGraficoConsumoWindow &j = GraficoConsumoWindow();
    j.w_Codigo->setText(produto);
    j.w_Nome->setText(nome);
    j.AtualGrafico();
    j.exec();
}

void ultimasCompras(const QString &produto, const QString &nome, QWidget *)
{
    TUltimasComprasWindow &j = UltimasComprasWindow();
    j.w_Codigo->setText(produto);
    j.w_Nome->setText(nome);
    j.AtualizaRelatorio();
    j.exec();
}

void graficoSaldos(const RelatoriosProduto::PedidoGraficoSaldos &p, QWidget *pai)
{
    TGraficoSal &rel = GraficoSal();
    // A false result ends the request with neither preview nor print; prepare runs only on a
    // report that opened.
    if (!rel.Abre(p.estoque, p.produto, p.nome, p.data1, p.data2, p.tipoDevolucao))
        return;
    const ReportDocument doc = rel.prepare();
    if (!p.imprime) {
        ReportPreviewWindow::preview(doc, pai);
        return;
    }
    const ExportResult r = ReportPrinter::print(doc);
    // A failed print with no message stays silent, so the user is not shown an empty warning.
    if (!r.ok && !r.message.isEmpty())
        Prompter::current().warning(r.message);
}

// Steps: a balance holds from one day to the next movement.
QLineSeries *degraus(const TGraficoSal::Serie &s, const QDate &fim)
{
    auto *linha = new QLineSeries;
    for (int i = 0; i < s.pontos.size(); ++i) {
        const QDateTime d(s.pontos[i].first, QTime(0, 0));
        // Repeating the previous value at the new date makes the line run flat and then jump. A
        // balance of 10 on day 1 and 4 on day 3 gives (1,10), (3,10), (3,4).
        if (i > 0)
            linha->append(double(d.toMSecsSinceEpoch()), s.pontos[i - 1].second);
        linha->append(double(d.toMSecsSinceEpoch()), s.pontos[i].second);
    }
    // Carries the last value on to the end of the chart: with fim on day 5 the example above ends
    // in (5,4). An empty series stays empty, as last() needs an element.
    if (!s.pontos.isEmpty())
        linha->append(double(QDateTime(fim, QTime(0, 0)).toMSecsSinceEpoch()), s.pontos.last().second);
    return linha;
}

// A movement of a day as a thin spike from zero.
QLineSeries *hastes(const TGraficoSal::Serie &s)
{
    auto *linha = new QLineSeries;
    for (const auto &[dia, quantidade] : s.pontos) {
        // Noon keeps the spike off the midnight where the steps of the same day turn. A quantity
        // of 5 gives (x,0), (x,5), (x,0); the return to zero makes the line to the next day run
        // along the axis instead of sloping.
        const double x = double(QDateTime(dia, QTime(12, 0)).toMSecsSinceEpoch());
        linha->append(x, 0);
        linha->append(x, quantidade);
        linha->append(x, 0);
    }
    return linha;
}

} // namespace

DrawingFunction DesenhaGraficoSaldos(const QList<TGraficoSal::Serie> &series)
{
    auto ponteiro = std::make_shared<QChart>();
    QChart &grafico = *ponteiro;
    grafico.legend()->setAlignment(Qt::AlignBottom);
    QDate inicio, fim;
    // Starting both at zero keeps the zero line in the range even when every value is positive,
    // which the spikes need as their base.
    double minimo = 0, maximo = 0;
    for (const auto &s : series)
        for (const auto &[dia, valor] : s.pontos) {
            if (!inicio.isValid() || dia < inicio)
                inicio = dia;
            if (!fim.isValid() || dia > fim)
                fim = dia;
            minimo = std::min(minimo, valor);
            maximo = std::max(maximo, valor);
        }
    // With no points at all both ends become today, so the date axis still gets valid dates.
    if (!inicio.isValid())
        inicio = fim = QDate::currentDate();

    auto *datas = new QDateTimeAxis;
    datas->setFormat(QStringLiteral("dd/MM/yy"));
    datas->setRange(QDateTime(inicio, QTime(0, 0)), QDateTime(fim, QTime(0, 0)));
    datas->setTickCount(8);
    auto *valores = new QValueAxis;
    // The top gets a tenth of headroom: values from 20 to 50 give 0 to 55. When all values are
    // zero the range becomes 0 to 1, since an axis needs some height.
    valores->setRange(minimo, maximo > minimo ? maximo * 1.1 : minimo + 1);
    valores->setLabelFormat(QStringLiteral("%.0f"));
    // Rounds the range and the ticks to even numbers, so it has to follow setRange.
    valores->applyNiceNumbers();
    grafico.addAxis(datas, Qt::AlignBottom);
    grafico.addAxis(valores, Qt::AlignLeft);

    for (const auto &s : series) {
        QLineSeries *linha = s.forma == TGraficoSal::Serie::Forma::Colunas ? hastes(s) : degraus(s, fim);
        linha->setName(s.nome);
        QPen caneta(s.cor);
        caneta.setWidthF(s.forma == TGraficoSal::Serie::Forma::Colunas ? 3 : 2);
        linha->setPen(caneta);
        // The chart takes ownership of the series here. attachAxis works only once both the series
        // and the axis belong to the same chart, hence the axes were added before the loop and the
        // series before attaching.
        grafico.addSeries(linha);
        linha->attachAxis(datas);
        linha->attachAxis(valores);
    }
    return GraficoRelatorio::Desenho(ponteiro);
}

TGraficoConsumoWindow &GraficoConsumoWindow()
{
    if (!g_consumoJanela) {
        ContextoSistema &ctx = ContextoSistema::atual();
        // The report comes first because the window is constructed over a reference to it.
        g_consumo = std::make_unique<TGraficoConsumo>(ctx.sgbd->TransZelva(), ctx.dados);
        g_consumoJanela = std::make_unique<TGraficoConsumoWindow>(*g_consumo);
    }
    return *g_consumoJanela;
}

TUltimasComprasWindow &UltimasComprasWindow()
{
    if (!g_comprasJanela) {
        ContextoSistema &ctx = ContextoSistema::atual();
        g_compras = std::make_unique<TUltimasCompras>(ctx.sgbd->TransZelva(), ctx.dados);
        // The current stock is read only when the window is created; a blank or non-numeric value
        // gives 0.
        g_comprasJanela =
            std::make_unique<TUltimasComprasWindow>(*g_compras, ctx.EstoqueAtual.trimmed().toInt());
    }
    return *g_comprasJanela;
}

TGraficoSal &GraficoSal()
{
    if (!g_saldos) {
        ContextoSistema &ctx = ContextoSistema::atual();
        g_saldos = std::make_unique<TGraficoSal>(ctx.sgbd->TransZelva(), ctx.dados);
        // Set together with the creation, so no caller can receive the report without its drawing
        // function.
        g_saldos->desenhaGrafico = DesenhaGraficoSaldos;
    }
    return *g_saldos;
}

void RegistraGraficosProduto()
{
    RelatoriosProduto::DefineGraficoConsumo(graficoConsumo);
    RelatoriosProduto::DefineUltimasCompras(ultimasCompras);
    RelatoriosProduto::DefineGraficoSaldos(graficoSaldos);
}

void DescartaGraficosProduto()
{
    // The hooks are emptied before the objects go, so that a late request through them cannot
    // recreate a report or reach one being destroyed.
    RelatoriosProduto::DefineGraficoConsumo({});
    RelatoriosProduto::DefineUltimasCompras({});
    RelatoriosProduto::DefineGraficoSaldos({});
    // Window before report, because the window was built over a reference to it.
    g_consumoJanela.reset();
    g_consumo.reset();
    g_comprasJanela.reset();
    g_compras.reset();
    g_saldos.reset();
}
