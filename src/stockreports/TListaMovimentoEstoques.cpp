#include "stockreports/TListaMovimentoEstoques.h"

#include "data/Query.h"
#include "report/DataBand.h"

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
    auto antes = titulo.beforePrint;
    titulo.beforePrint = [this, antes](ReportBand &b, bool &imprime) {
        if (antes)
            antes(b, imprime);
        for (const auto &[nome, texto] : {std::pair{"w_Titulo", &w_Titulo}, {"w_DataInicial", &w_DataInicial},
                                          {"w_DataFinal", &w_DataFinal}})
            if (ReportElement *e = b.element(QString::fromUtf8(nome)))
                e->text = *texto;
    };

    ReportBand &cab = columnHeader(10);
    m_mobilia.ColoreComCorRelatorio(cab);
    cab.label(QStringLiteral("Estoques"), {XEstoques, 0.5, Colunas * LarguraEstoque, 4}).bold().alignCenter();
    cab.label(QStringLiteral("Codigo"), {0, 5, 14, 4}).bold().alignRight();
    cab.label(QStringLiteral("Descrição"), {16, 5, 56, 4}).bold();
    DataBand &corpo = detail(&m_linhas, 4);
    ReportBand &linha = corpo.band();
    linha.name = QStringLiteral("Detalhe");
    linha.field(QStringLiteral("NUMERO"), {0, 0, 14, 4}).alignRight();
    linha.field(QStringLiteral("NOME"), {16, 0, 56, 4});
    for (int k = 0; k < Colunas; ++k) {
        const double x = XEstoques + k * LarguraEstoque;
        cab.label(QString(), {x, 5, LarguraEstoque - 0.6, 4})
            .named(QStringLiteral("w_Estoque") + QString::number(k + 1))
            .fontSize(5.5)
            .alignRight();
        linha.field(QStringLiteral("ESTOQUE") + QString::number(k + 1), {x, 0, LarguraEstoque - 0.6, 4}).alignRight();
    }
    cab.label(QStringLiteral("Total"), {XTotal, 5, 18, 4}).bold().alignRight();
    linha.field(QStringLiteral("CONSUMOGERAL"), {XTotal, 0, 18, 4}).alignRight();
    auto cor = cab.beforePrint;
    cab.beforePrint = [this, cor](ReportBand &b, bool &imprime) {
        if (cor)
            cor(b, imprime);
        for (int k = 0; k < Colunas; ++k)
            if (ReportElement *e = b.element(QStringLiteral("w_Estoque") + QString::number(k + 1)))
                e->text = m_titulos.value(k);
    };
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::Verde, {}, MobiliaRelatorio::PrimeiraLinha::Colorida);
    m_mobilia.Rodape(consumo ? QStringLiteral("xListadeTodosConsumos") : QStringLiteral("xListadeTodosEntradas"));

    beforePrint = [this](Report &) {
        m_titulos = TitulosEstoques(Movimento.transaction(), m_tipo);
        if (!Movimento.active())
            Movimento.open();
    };
    afterPrint = [this](Report &) { Movimento.close(); };
}

TListaMovimentoEstoques::~TListaMovimentoEstoques() = default;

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
