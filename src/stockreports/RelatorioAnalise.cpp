/*
 * Assembles the parts shared by the analysis reports: title band, main query with its row columns,
 * striped table and run handlers. The builders are called once while a report is set up, and the
 * handlers they install do the work at each print. These handlers hold pointers and references to
 * the report's fields, dataset and text export, so those must live as long as the report.
 */
#include "stockreports/RelatorioAnalise.h"

#include "reportkit/ExportaRelatorioTxt.h"
#include "reportkit/MobiliaRelatorio.h"

#include "data/Dataset.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "report/DataBand.h"
#include "report/ReportBand.h"

#include <vector>

// Builds the labels by name and fills them only when the band prints, so captions changed after
// construction still appear. The pointers in campos must therefore stay valid.
ReportBand &RelatorioAnalise::Titulo(MobiliaRelatorio &mobilia, const QString &titulo,
                                     std::initializer_list<const QString *> campos, bool custos,
                                     const QString *titulo2)
{
    ReportBand &banda = mobilia.Titulo(titulo);
    std::vector<std::pair<QString, const QString *>> ligacoes;
    // The second title and the cost-centre line are each placed at the band's current height,
    // which then grows by 5 so that the next line falls below.
    if (titulo2) {
        banda.label(QString(), {0, banda.height, 120, 4}).named(QStringLiteral("w_titulo2")).bold();
        banda.height += 5;
        ligacoes.emplace_back(QStringLiteral("w_titulo2"), titulo2);
    }
    if (custos) {
        mobilia.LinhaIntervalo(banda, banda.height, QStringLiteral("Centro de Custo:"), QStringLiteral("x_Classe1"),
                               QStringLiteral("x_Classe2"), 0, 22);
        banda.height += 5;
    }
    static const char *const Nomes[] = {"w_Titulo", "w_DataInicial", "w_DataFinal", "x_Classe1", "x_Classe2"};
    int i = 0;
    // Fields are matched to names by position, so campos must follow the order of Nomes and hold
    // at most five entries.
    for (const QString *c : campos)
        ligacoes.emplace_back(QString::fromLatin1(Nomes[i++]), c);
    // Keeps the handler the band already had and runs it first; assigning directly would lose it.
    auto antes = banda.beforePrint;
    banda.beforePrint = [antes, ligacoes](ReportBand &b, bool &imprime) {
        if (antes)
            antes(b, imprime);
        for (const auto &[nome, texto] : ligacoes)
            if (ReportElement *e = b.element(nome))
                e->text = *texto;
    };
    return banda;
}

void RelatorioAnalise::Consulta(Dataset &ds, const QString &nome, const QStringList &sql, MemoryRowSource &linhas,
                                std::initializer_list<const char *> colunas)
{
    for (const char *c : colunas)
        linhas.addColumn(QString::fromLatin1(c));
    ds.setObjectName(nome);
    ds.setReadOnly(true);
    ds.selectSql() = sql;
}

ReportBand &RelatorioAnalise::Tabela(Report &relatorio, MobiliaRelatorio &mobilia, std::vector<ColunaTabular> colunas,
                                     MemoryRowSource &linhas, const QString &rodape, std::function<bool()> zebra)
{
    RelatorioTabular t;
    t.colunas = std::move(colunas);
    t.fonte = &linhas;
    return Tabela(relatorio, mobilia, std::move(t), rodape, std::move(zebra));
}

// Sets row height, band name and footer over whatever the caller put in tabela. Striping comes
// after monta because the rows' band does not exist before it.
ReportBand &RelatorioAnalise::Tabela(Report &relatorio, MobiliaRelatorio &mobilia, RelatorioTabular tabela,
                                     const QString &rodape, std::function<bool()> zebra)
{
    tabela.alturaLinha = 4;
    tabela.nomeLinha = QStringLiteral("Lista");
    tabela.rodape = rodape;
    tabela.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    ReportBand &linha = tabela.monta(relatorio, &mobilia).dados->band();
    mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::Fixa, std::move(zebra));
    return linha;
}

ColunaTabular RelatorioAnalise::Numero(const QString &titulo, const QString &campo, double x, double largura,
                                       const QString &formato)
{
    // a figure, even where a report works it out as its printed text ("0,7", "25,00")
    return {.titulo = titulo, .campo = campo, .x = x, .largura = largura, .alinhamento = Qt::AlignRight, .formato = formato,
            .tipo = CellKind::Number};
}

// A given column wins: the fixed text is then dropped and the cell shows the field.
CelulaTabular RelatorioAnalise::Negrito(const QString &texto, const QRectF &caixa, const QString &campo)
{
    return {.texto = campo.isEmpty() ? texto : QString(), .campo = campo, .rect = caixa, .negrito = true};
}

// The steps depend on their order: the export is restarted before prepara can add lines to it, and
// the query is open before prepara reads it. A query the caller has already opened is used as it
// stands.
void RelatorioAnalise::Execucao(Report &relatorio, Dataset &ds, ExportaRelatorioTxt &texto, std::function<void()> prepara)
{
    relatorio.beforePrint = [&ds, &texto, prepara = std::move(prepara)](Report &) {
        texto.Inicia();
        if (!ds.active())
            ds.open();
        prepara();
    };
    relatorio.afterPrint = [&ds](Report &) { ds.close(); };
}
