/*
 * Builds one landscape report in two variants, which differ in the procedure called, the captions
 * and the stocks that head the columns. The constructor fixes the layout, and the texts that
 * change between runs are filled in by band hooks at print time. A run reads the headings first,
 * then opens Movimento, and closes it at the end, so DATA1 and DATA2 must be set before the layout
 * starts.
 */
#include "stockreports/TListaMovimentoEstoques.h"

#include "data/Query.h"
#include "report/DataBand.h"
#include "reportkit/RelatorioTabular.h"

namespace {

// Column positions on a landscape page (mm).
constexpr double XEstoques = 73, LarguraEstoque = 18.6, XTotal = XEstoques + 10 * LarguraEstoque + 1;

} // namespace

TListaMovimentoEstoques::TListaMovimentoEstoques(Transaction &TransZelva, TDados *dados, Tipo tipo)
    : Movimento(TransZelva), m_tipo(tipo), m_linhas(Movimento), m_mobilia(*this, dados)
{
    const bool consumo = tipo == Tipo::Consumo;
    w_Titulo = consumo ? QStringLiteral(" Lista de Consumo") : QStringLiteral(" Lista de Entradas (Quantidades)");
    Movimento.setObjectName(QStringLiteral("Movimento"));
    Movimento.setReadOnly(true);
    Movimento.selectSql() = {consumo ? QStringLiteral("select * from MOVIMENTOGERAL(:DATA1,:DATA2);")
                                     : QStringLiteral("select * from MOVIMENTOGERAL2(:DATA1,:DATA2);")};

    page.orientation = PageOrientation::Landscape;
    font.pointSize = 7;
    ReportBand &titulo = m_mobilia.Titulo(w_Titulo);
    // The band may already carry a hook, so it is kept and called first. The captions are copied
    // at print time because the caller sets the dates after construction.
    auto antes = titulo.beforePrint;
    titulo.beforePrint = [this, antes](ReportBand &b, bool &imprime) {
        if (antes)
            antes(b, imprime);
        for (const auto &[nome, texto] : {std::pair{"w_Titulo", &w_Titulo}, {"w_DataInicial", &w_DataInicial},
                                          {"w_DataFinal", &w_DataFinal}})
            if (ReportElement *e = b.element(QString::fromUtf8(nome)))
                e->text = *texto;
    };

    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Codigo"), .campo = QStringLiteral("NUMERO"), .x = 0, .largura = 14, .alinhamento = Qt::AlignRight},
                 {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("NOME"), .x = 16, .largura = 56}};
    // each stock's column is titled by its name, read at each run
    for (int k = 0; k < Colunas; ++k)
        t.colunas.push_back({.campo = QStringLiteral("ESTOQUE") + QString::number(k + 1), .x = XEstoques + k * LarguraEstoque,
                             .largura = LarguraEstoque - 0.6, .alinhamento = Qt::AlignRight});
    // The ten stock columns end at 73 + 10 * 18.6 = 259 mm, so the total starts at 260.
    t.colunas.push_back({.titulo = QStringLiteral("Total"), .campo = QStringLiteral("CONSUMOGERAL"), .x = XTotal, .largura = 18,
                         .alinhamento = Qt::AlignRight});
    t.faixaTitulos = {10, {}, {}, {{.texto = QStringLiteral("Estoques"), .rect = Milimetros::r(XEstoques, 0.5, Colunas * LarguraEstoque),
                                    .alinhamento = Qt::AlignHCenter, .negrito = true}}};
    t.yTitulos = 5;
    t.fonte = &m_linhas;
    t.alturaLinha = 4;
    t.nomeLinha = QStringLiteral("Detalhe");
    t.rodape = consumo ? QStringLiteral("xListadeTodosConsumos") : QStringLiteral("xListadeTodosEntradas");
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    ReportBand &cab = *bandas.titulos;
    // These labels are found again by name in the hook below, so the two must change together.
    for (int k = 0; k < Colunas; ++k)
        cab.label(QString(), {XEstoques + k * LarguraEstoque, 5, LarguraEstoque - 0.6, 4})
            .named(QStringLiteral("w_Estoque") + QString::number(k + 1))
            .fontSize(5.5)
            .alignRight()
            .titleOf(QStringLiteral("ESTOQUE") + QString::number(k + 1));
    auto cor = cab.beforePrint;
    cab.beforePrint = [this, cor](ReportBand &b, bool &imprime) {
        if (cor)
            cor(b, imprime);
        for (int k = 0; k < Colunas; ++k)
            if (ReportElement *e = b.element(QStringLiteral("w_Estoque") + QString::number(k + 1)))
                e->text = m_titulos.value(k);
    };
    m_mobilia.Zebrado(bandas.dados->band(), MobiliaRelatorio::CorZebrado::Verde, {}, MobiliaRelatorio::PrimeiraLinha::Colorida);

    // A dataset the caller has already opened is used as it stands; closing it after the run makes
    // the next one query again.
    beforePrint = [this](Report &) {
        m_titulos = TitulosEstoques(Movimento.transaction(), m_tipo);
        if (!Movimento.active())
            Movimento.open();
    };
    afterPrint = [this](Report &) { Movimento.close(); };
}

TListaMovimentoEstoques::~TListaMovimentoEstoques() = default;

// For Consumo, a stock whose PACIENTE is not "S" takes no column: if that is stock 2 of 1, 2 and
// 3, stock 3 heads the second column. Stocks beyond the tenth are left out.
QStringList TListaMovimentoEstoques::TitulosEstoques(Transaction &tr, Tipo tipo)
{
    QStringList titulos;
    Query q(tr);
    q.setSql(QStringLiteral("select ESTOQUE, A_NOME, PACIENTE from ESTOQUE order by ESTOQUE"));
    for (q.open(); !q.eof() && titulos.size() < Colunas; q.next())
        if (tipo == Tipo::Entradas || q.fieldByName("PACIENTE").asString().trimmed() == u"S")
            titulos << q.fieldByName("A_NOME").asString().left(LarguraNome);
    q.close();
    while (titulos.size() < Colunas)
        titulos << QString();
    return titulos;
}
