/*
 * Lays out a stock ledger report once and fills it for one product and period at a time. The
 * constructor defines the bands over the Razao dataset; prepara() opens that dataset through the
 * lookup, works out the running balances into m_saldos and then renders. The balance column is not
 * a dataset field: it takes its value from m_saldos by row position, so that list must follow the
 * dataset's row order.
 */
#include "lookups/TConsultaMatMedRazao.h"

#include "data/Transaction.h"
#include "report/PrintContext.h"

TConsultaMatMedRazao::TConsultaMatMedRazao(Transaction &TransZelva, TDados *dados)
    : Razao(TransZelva), m_linhas(Razao), m_mobilia(m_relatorio, dados)
{
    Razao.setReadOnly(true);
    m_mobilia.Titulo(QStringLiteral("Razão de Produtos Estoque"));
    ReportBand &cabecalho = m_relatorio.columnHeader(11);
    m_mobilia.ColoreComCorRelatorio(cabecalho);
    // Left empty here; prepara() writes the product's number and name through this pointer.
    m_produto = &cabecalho.label(QString(), {0, 0.5, 190, 4.5});
    m_produto->bold();
    // Positions and widths are repeated by the detail fields below, so a heading and its field
    // must be changed together. Quantidade runs from 131 to 152, leaving a gap of 1 before
    // Unitário at 153; the last column ends at 190, the width of the product label.
    const struct {
        const char *titulo;
        double x, largura;
        bool direita;
    } colunas[] = {{"Data", 0, 20, false},      {"Hora", 21, 12, false},     {"Tipo", 34, 10, false},
                   {"Mov.", 45, 10, false},     {"Documento", 56, 22, true}, {"C.Custo", 79, 18, true},
                   {"Atend.", 98, 18, true},    {"Usuário", 117, 13, true},  {"Quantidade", 131, 21, true},
                   {"Unitário", 153, 18, true}, {"Saldo", 172, 18, true}};
    for (const auto &c : colunas) {
        ReportElement &e = cabecalho.label(QString::fromUtf8(c.titulo), {c.x, 6, c.largura, 4.5});
        e.bold();
        if (c.direita)
            e.alignRight();
    }
    ReportBand &linha = m_relatorio.detail(&m_linhas, 4.5).band();
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::CorRelatorio1);
    linha.field(QStringLiteral("DATA"), {0, 0, 20, 4.5}).format(QStringLiteral("dd/mm/yyyy"));
    linha.field(QStringLiteral("HORA"), {21, 0, 12, 4.5}).format(QStringLiteral("hh:nn"));
    linha.field(QStringLiteral("TIPO"), {34, 0, 10, 4.5});
    linha.field(QStringLiteral("TIPOMOV"), {45, 0, 10, 4.5});
    linha.field(QStringLiteral("INDICE"), {56, 0, 22, 4.5}).alignRight();
    linha.field(QStringLiteral("CCUSTO"), {79, 0, 18, 4.5}).alignRight();
    linha.field(QStringLiteral("CPS"), {98, 0, 18, 4.5}).alignRight();
    linha.field(QStringLiteral("USUARIO"), {117, 0, 13, 4.5}).alignRight();
    linha.field(QStringLiteral("QUANTIDADE"), {131, 0, 21, 4.5}).format(QStringLiteral("#,##0.####")).alignRight();
    linha.field(QStringLiteral("UNITARIO"), {153, 0, 18, 4.5}).format(QStringLiteral("#,##0.0000")).alignRight();
    linha
        .expression(
            [this](const PrintContext &ctx) -> QVariant {
                // Row numbers start at 1 and m_saldos at 0, so printed row 1 takes entry 0. A row
                // without an entry prints a blank balance.
                const int i = ctx.rowNumber() - 1;
                return i >= 0 && i < int(m_saldos.size()) ? QVariant::fromValue(m_saldos[size_t(i)]) : QVariant();
            },
            {172, 0, 18, 4.5})
        .format(QStringLiteral("#,##0.####"))
        .alignRight();
    m_mobilia.Rodape(QStringLiteral("RazaoProdutos"));
}

ReportDocument TConsultaMatMedRazao::prepara(TConsultaMatMed &consulta, const TConsultaMatMed::Razao &razao)
{
    consulta.abreRazao(Razao, razao);
    m_relatorio.title = razao.titulo;
    // The title and date elements are found by name and skipped when the report has none with that
    // name.
    if (ReportElement *t = m_relatorio.element(QStringLiteral("w_Titulo")))
        t->text = razao.titulo;
    if (ReportElement *d = m_relatorio.element(QStringLiteral("w_DataInicial")))
        d->text = razao.data1;
    if (ReportElement *d = m_relatorio.element(QStringLiteral("w_DataFinal")))
        d->text = razao.data2;
    m_produto->text = QStringLiteral("Produto: %1 - %2").arg(razao.produto).arg(razao.nome);
    // The object is used for several reports, so balances of the previous one must go first.
    m_saldos.clear();
    Decimal saldo;
    for (Razao.first(); !Razao.eof(); Razao.next()) {
        const QString tipo = Razao.fieldByName(QStringLiteral("TIPO")).asString();
        const Decimal q = Razao.fieldByName(QStringLiteral("QUANTIDADE")).asDecimal();
        // Only TIPO S is subtracted; other rows are added with the sign they carry. Quantities of
        // 100, then 30 with TIPO S, then 5 give balances of 100, 70 and 75.
        saldo += tipo == u"S" ? -q : q;
        m_saldos.push_back(saldo);
    }
    // The loop above ran to the end. Rendering must start at the first row again to stay in step
    // with m_saldos, and the dataset must stay open until prepare() has returned.
    Razao.first();
    ReportDocument doc = m_relatorio.prepare();
    Razao.close();
    return doc;
}
