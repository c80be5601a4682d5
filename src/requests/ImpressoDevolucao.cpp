/*
 * Places the shared pieces of two printed documents on their bands, in millimetres. Most values
 * are handed over as functions, but the barcode takes a fixed text, so NumeroNoCodigoDeBarras has
 * to run after Cabecalho and again before a print of another number.
 */
#include "requests/ImpressoDevolucao.h"

#include "report/Report.h"
#include "report/ReportBand.h"
#include "reportkit/MobiliaRelatorio.h"

namespace ImpressoDevolucao {

QString Data(const QDate &d, const char *formato)
{
    return d.isValid() ? d.toString(QLatin1String(formato)) : QString();
}

void Cabecalho(MobiliaRelatorio &mobilia, ReportBand &topo, const QString &titulo, ValueFunction numero,
               ValueFunction estoque)
{
    const double largura = mobilia.relatorio().page.contentRect().width();
    const double alto = mobilia.BlocoEmpresa(topo, titulo);
    // Measured back from the right edge: the number's value ends at largura - 61, leaving 6 mm
    // before the barcode.
    topo.label(QStringLiteral("Nº"), {largura - 95, alto + 1, 8, 5}).bold();
    topo.expression(std::move(numero), {largura - 86, alto + 1, 25, 5}).bold().named(QStringLiteral("w_Numero"));
    topo.label(QStringLiteral("Estoque:"), {0, alto + 1, 18, 5}).bold();
    topo.expression(std::move(estoque), {19, alto + 1, 90, 5}).named(QStringLiteral("w_Estoque"));
    topo.barcode(BarcodeType::Code128A, QString(), {largura - 55, alto, 55, 10}).named(QStringLiteral("w_Barra"));
    // The barcode is 10 mm tall, which leaves 2 mm below it.
    topo.height = alto + 12;
}

void NumeroNoCodigoDeBarras(Report &relatorio, qint64 numero)
{
    if (ReportElement *b = relatorio.element(QStringLiteral("w_Barra")))
        b->text = QString::number(numero);
}

void DadosPrincipais(ReportBand &banda, double largura, const std::vector<std::pair<QString, ValueFunction>> &linhas,
                     double passo)
{
    banda.label(QStringLiteral("Dados Principais do Pedido"), {0, 1, 80, 5}).bold();
    // Line n, counted from 0, sits at 7 + n * passo: with a step of 5 the third is at 17. The
    // band's height isn't set here, so the caller must make it tall enough.
    double y = 7;
    for (const auto &[rotulo, valor] : linhas) {
        banda.label(rotulo, {0, y, 42, 4});
        banda.expression(valor, {43, y, largura - 43, 4});
        y += passo;
    }
}

void Assinaturas(Report &relatorio, const QString &solicitante, ValueFunction observacao)
{
    const double largura = relatorio.page.contentRect().width();
    ReportBand &fim = relatorio.summary(40);
    fim.label(QStringLiteral("Observação:"), {0, 2, 25, 4}).bold();
    if (observacao)
        fim.expression(std::move(observacao), {26, 2, largura - 26, 12});
    fim.line(QLineF(0, 30, 45, 30));
    fim.label(QStringLiteral("Data     /     /"), {0, 31, 45, 4});
    fim.line(QLineF(60, 30, 120, 30));
    fim.label(solicitante, {60, 31, 60, 4});
    fim.line(QLineF(135, 30, largura, 30));
    fim.label(QStringLiteral("Zelvaro/Farmácia"), {135, 31, largura - 135, 4});
}

} // namespace ImpressoDevolucao
