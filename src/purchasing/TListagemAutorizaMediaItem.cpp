/*
 * Lists the rows of a database procedure with a price looked up for each one, and can write the
 * same rows to a workbook. Prepara sets the procedure's parameters and has to come before a run;
 * beforePrint then clears the total, works out the month headings and opens the dataset, the row
 * hook adds up the total, and afterPrint starts the export. The print hooks leave the dataset
 * open, and Prepara closes it before setting new parameters.
 */
#include "purchasing/TListagemAutorizaMediaItem.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "data/Field.h"
#include "report/PrintContext.h"
#include "reportkit/FuncoesRelatorio.h"
#include "reportkit/RelatorioTabular.h"

#include <QDir>

TListagemAutorizaMediaItem::TListagemAutorizaMediaItem(Transaction &zelva, TDados *dados)
    : Produtos(zelva), m_preco(zelva), m_fonte(Produtos), m_mobilia(*this, dados)
{
    title = QStringLiteral("Média do consumo nos últimos 3 meses");
    font.pointSize = 8;
    Produtos.setObjectName(QStringLiteral("Produtos"));
    Produtos.setSelectSql(QStringLiteral("select * from autorizaitem(:pedido, :STOK, :DATA1, :DATA2)\n"
                                         "order by produto"));
    Produtos.setReadOnly(true);
    Produtos.addCalculatedField(QStringLiteral("PRECO"), FieldType::Numeric).setDisplayFormat(QStringLiteral("#,##0.00"));
    Produtos.onCalcFields.add([this](Dataset &d) { calcula(d); });
    // The last purchase is the entry of type '1' with the highest sequencia: the descending order
    // puts it first and "first 1" keeps that row alone.
    m_preco.setSql(QStringLiteral("SELECT first 1 entra2.numero, entra2.unitario as preco FROM entra2\n"
                                  "inner join entra1 on (entra2.entrada = entra1.numero)\n"
                                  "where entra1.tipoentrada= '1' and entra2.numero = :codigomm\n"
                                  "order by sequencia desc"));

    m_mobilia.Titulo(title, MobiliaRelatorio::LinhaData::Nenhuma);
    monta();

    beforePrint = [this](Report &) {
        // The object can print more than once, and without this reset the total would start from
        // that of the run before.
        m_acumulado = Decimal();
        const QDate fim = Produtos.params().byName(QStringLiteral("DATA2")).value().toDate();
        m_meses.clear();
        // Counts back from the month of DATA2, so a period ending in June gives April, May and
        // June. addMonths shortens the day where it must, 31 May less one month being 30 April, so
        // no month is skipped. Without a valid DATA2 the three headings are empty.
        for (int i = 2; i >= 0; --i)
            m_meses << (fim.isValid() ? fim.addMonths(-i).toString(QStringLiteral("MM/yyyy")) : QString());
        if (!Produtos.active())
            Produtos.open();
        // A dataset left open by an earlier run or export may stand on another row.
        Produtos.first();
    };
    afterPrint = [this](Report &) {
        if (GerarEmExcel)
            GeraPlanilha();
    };
}

std::pair<QDate, QDate> TListagemAutorizaMediaItem::Periodo(const QDate &hoje)
{
    // Working from the first of the month leaves the current, unfinished month out. For 15 January
    // this is 1 January, and the period runs from 1 October to 31 December of the year before.
    const QDate inicioDoMes(hoje.year(), hoje.month(), 1);
    return {inicioDoMes.addMonths(-3), inicioDoMes.addDays(-1)};
}

void TListagemAutorizaMediaItem::Prepara(qint64 pedido, int estoque, const QDate &hoje)
{
    // beforePrint opens the dataset only when it is closed, so without this the next run would
    // print the rows of the former quotation.
    Produtos.close();
    const auto [data1, data2] = Periodo(hoje);
    Produtos.setParam(QStringLiteral("pedido"), pedido);
    Produtos.setParam(QStringLiteral("STOK"), estoque);
    Produtos.setParam(QStringLiteral("DATA1"), data1);
    Produtos.setParam(QStringLiteral("DATA2"), data2);
}

// Runs for each row whose calculated fields are filled, using one query object again and again; it
// is closed before the new product code is set. A product without a matching entry gets a null
// price, not zero.
void TListagemAutorizaMediaItem::calcula(Dataset &d)
{
    m_preco.close();
    m_preco.setParam(QStringLiteral("codigomm"), d.fieldByName("CODIGOMM").value());
    m_preco.open();
    d.fieldByName("PRECO").setValue(m_preco.eof() ? QVariant() : m_preco.fieldByName("PRECO").value());
    m_preco.close();
}

void TListagemAutorizaMediaItem::monta()
{
    // The columns are drawn for 190 mm and follow the paper the installation prints on.
    const double largura = page.contentRect().width();
    // All positions and widths are multiplied by this factor. The last column ends at 178 + 12 =
    // 190, so on a width of 180 the factor is about 0.947 and it ends at 180.
    const double f = largura / 190.0;
    const auto coluna = [f](const char *titulo, const char *campo, double x, double w, const char *formato) {
        return ColunaTabular{.titulo = QString::fromUtf8(titulo),
                             .campo = QLatin1String(campo),
                             .x = x * f,
                             .largura = w * f,
                             .alinhamento = Qt::AlignRight,
                             .formato = formato ? QLatin1String(formato) : QString()};
    };
    RelatorioTabular t;
    t.colunas = {coluna("Codigo", "CODIGOMM", 0, 12, nullptr),
                 coluna("Descrição", "PRODUTO", 14, 66, nullptr),
                 coluna("Ult. Compra", "PRECO", 81, 17, "#,##0.00"),
                 coluna("Saldo", "SALDO", 99, 15, "#,##0.##"),
                 coluna("", "MES1", 115, 15, "#,##0.##"),
                 coluna("", "MES2", 131, 15, "#,##0.##"),
                 coluna("", "MES3", 147, 14, "#,##0.##"),
                 coluna("Calculado", "COMPRAR", 162, 15, "#,##0.00"),
                 coluna("Comprar", "QTDE", 178, 12, "0")};
    t.colunas[1].alinhamento = Qt::AlignLeft;
    // The months' titles are those of the run's period.
    for (int m = 0; m < 3; ++m) {
        // Indexes 4 to 6 are MES1 to MES3 in the list above, so a column inserted before them must
        // shift this number. Their fixed titles are empty because the period is not known until
        // the run.
        ColunaTabular &mes = t.colunas[size_t(4 + m)];
        mes.funcaoTitulo = [this, m](const PrintContext &) { return m_meses.value(m); };
        mes.nomeTitulo = QStringLiteral("w_Mes%1").arg(m + 1);
    }
    t.faixaTitulos = {.altura = 6, .linhas = {QLineF(0, 0.2, largura, 0.2)}, .espessuraLinhas = 0.3};
    t.yTitulos = 0.8;
    t.fonte = &m_fonte;
    t.alturaLinha = 4.5;
    t.yLinha = 0.3;
    // The total takes the position and width of the COMPRAR column, 162 and 15, and so prints
    // beneath it.
    t.sumario = {.altura = 7,
                 .linhas = {QLineF(0, 0.5, largura, 0.5)},
                 .celulas = {{.funcao = [this](const PrintContext &) { return QVariant::fromValue(m_acumulado); },
                              .rect = Milimetros::r(162 * f, 1.5, 15 * f, 4.5),
                              .alinhamento = Qt::AlignRight,
                              .formato = QStringLiteral("#,##0.00"),
                              .negrito = true,
                              .nome = QStringLiteral("Acumulado")}},
                 .espessuraLinhas = 0.3};
    t.rodape = QStringLiteral("ListagemAutorizaMediaItem");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    ReportBand &linha = t.monta(*this, &m_mobilia).dados->band();
    linha.beforePrint = [this](ReportBand &, bool &) {
        // Each quantity is rounded before it is added, so the total is a sum of two-decimal
        // values: three rows of 0.333 give 0.99, not 1.00. Half-even rounding takes 2.125 to 2.12.
        m_acumulado += Produtos.fieldByName("COMPRAR").asDecimal().rounded(2, Decimal::Rounding::HalfEven);
    };
    m_mobilia.Zebrado(linha);
}

QList<QVariantList> TListagemAutorizaMediaItem::LinhasPlanilha()
{
    QList<QVariantList> linhas{{QStringLiteral("****Solicitação de Cotação de Preço****")},
                               {QString()},
                               {QStringLiteral("Codigo"), QStringLiteral("Produto"), QStringLiteral("UltComp"),
                                QStringLiteral("Saldo"), QStringLiteral("Terceiro_mes"), QStringLiteral("Segundo_mes"),
                                QStringLiteral("Ultimo_mes"), QStringLiteral("Comprar")}};
    const bool aberto = Produtos.active();
    if (!aberto)
        Produtos.open();
    // The walk below moves the dataset's own cursor, so the current row is remembered and restored
    // afterwards. A dataset that was closed is opened for the export and stays open.
    const Dataset::Bookmark volta = Produtos.bookmark();
    Produtos.disableControls();
    // Every value as its plain text, as the sheet's cells are text.
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        QVariantList linha;
        // The order must follow the headings above. The "Comprar" column holds QTDE, the quantity
        // to buy, and the computed COMPRAR is not exported.
        for (const char *campo : {"CODIGOMM", "PRODUTO", "PRECO", "SALDO", "MES1", "MES2", "MES3", "QTDE"})
            linha << Produtos.fieldByName(QLatin1String(campo)).asString();
        linhas << linha;
    }
    if (Produtos.bookmarkValid(volta))
        Produtos.gotoBookmark(volta);
    Produtos.enableControls();
    return linhas;
}

bool TListagemAutorizaMediaItem::GeraPlanilha()
{
    // PastaPlanilha wins when it is filled; otherwise the program's folder is used if a system
    // context exists. For quotation 123 the proposed name is MediaConsumo123.xlsx.
    QString pasta = PastaPlanilha;
    if (pasta.isEmpty() && ContextoSistema::existe())
        pasta = ContextoSistema::atual().pastaPrograma;
    const QString sugestao =
        QDir(pasta).filePath(QStringLiteral("MediaConsumo%1.xlsx").arg(Produtos.params().byName(QStringLiteral("pedido")).value().toString()));
    QString arquivo = Prompter::current().saveFileName(QStringLiteral("Salvar planilha"),
                                                       QStringLiteral("Planilha Excel (*.xlsx)"), sugestao);
    if (arquivo.isEmpty())
        return false;
    // The comparison ignores case, so "lista.XLSX" stays as typed while "lista" becomes
    // "lista.xlsx".
    if (!arquivo.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        arquivo += QStringLiteral(".xlsx");
    return GravaPlanilha(LinhasPlanilha(), arquivo);
}
