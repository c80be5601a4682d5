/*
 * Base for printed lists of stock entries. Each run begins in the beforePrint hook, which applies
 * the period, empties the rows and the total and has the derived report read its rows anew. Rows
 * gathered in a Grupo reach m_linhas and Total only through fecha, which first writes the group's
 * sub-total into them. The other methods supply header, column and total layouts for the derived
 * report to use.
 */
#include "purchasing/RelacaoEntradas.h"

#include "purchasing/CabecalhoEntradas.h"

#include "data/Query.h"
#include "report/PrintContext.h"

RelacaoEntradas::RelacaoEntradas(Transaction &tr, TDados *dados, const QString &titulo, const QStringList &colunas)
    : m_tr(tr), m_linhas(colunas), m_mobilia(*this, dados)
{
    title = titulo;
    page.paper = PaperSize::A4;
    page.orientation = PageOrientation::Portrait;
    // leLinhas is pure virtual, so it runs from this hook and not in the constructor, where the
    // derived part does not exist yet. Clearing first keeps a second run from adding to the rows
    // and total of the one before.
    beforePrint = [this](Report &) {
        CabecalhoEntradas::Periodo(*this, w_DataInicial, w_DataFinal);
        m_linhas.clear();
        Total = Decimal();
        leLinhas();
    };
}

double RelacaoEntradas::montaCabecalho()
{
    return CabecalhoEntradas::Monta(m_mobilia, pageHeader(), title) - 5;
}

QString RelacaoEntradas::RotuloEstoque(Transaction &tr, int estoque)
{
    Query q(tr);
    q.setSql(QStringLiteral("SELECT ESTOQUE, A_NOME\nFROM ESTOQUE \nWHERE (ATIVO <> 'N') and Estoque =:Estoque\n"
                            "ORDER BY ESTOQUE\nASC"));
    q.setParam(QStringLiteral("Estoque"), estoque);
    q.open();
    const QString nome = q.eof() ? QString() : q.fieldByName("A_NOME").asString().trimmed();
    return QStringLiteral("Estoque: ") + QString::number(estoque) + u' ' + nome;
}

void RelacaoEntradas::linhaEstoque(double y, const QString &nome, std::function<QString()> tipos)
{
    const double largura = page.contentRect().width();
    ReportBand &topo = pageHeader();
    // Both texts are evaluated through lambdas, so m_estoque may still be set after the header is
    // laid out.
    topo.expression([this](const PrintContext &) { return m_estoque; }, Milimetros::r(0, y, 90))
        .named(QStringLiteral("QREstoque"));
    topo.expression([tipos = std::move(tipos)](const PrintContext &) { return tipos(); }, Milimetros::r(90, y, largura - 90))
        .alignRight()
        .named(nome);
}

std::vector<ColunaTabular> RelacaoEntradas::colunasDeValor() const
{
    const double largura = page.contentRect().width();
    // The columns leave a gap of 1: 120 + 18 ends at 138 and 139 + 24 at 163. The last one takes
    // the rest of the width.
    return {
        {.titulo = QStringLiteral("Quant."), .campo = QStringLiteral("QUANTIDADE"), .x = 120, .largura = 18,
         .alinhamento = Qt::AlignRight, .formato = QStringLiteral("#,##0.##"), .nome = QStringLiteral("QUANTIDADE")},
        {.titulo = QStringLiteral("Unitário"), .funcao = CabecalhoEntradas::EmReais(QStringLiteral("UNITARIO")), .x = 139,
         .largura = 24, .alinhamento = Qt::AlignRight, .nome = QStringLiteral("UNITARIO"), .tipo = CellKind::Money},
        {.titulo = QStringLiteral("Valor"), .funcao = CabecalhoEntradas::EmReais(QStringLiteral("VALOR")), .x = 164,
         .largura = largura - 164, .alinhamento = Qt::AlignRight, .nome = QStringLiteral("w_Valor"), .tipo = CellKind::Money},
    };
}

FaixaTabular RelacaoEntradas::totalDoRelatorio(ValueFunction valor) const
{
    const double largura = page.contentRect().width();
    return {7, QStringLiteral("SumarioTotal"), {QLineF(0, 0.5, largura, 0.5)},
            {{.texto = QStringLiteral("Total do Relatório:"), .rect = Milimetros::r(120, 1.5, 38), .negrito = true},
             {.funcao = std::move(valor), .rect = Milimetros::r(158, 1.5, largura - 158), .alinhamento = Qt::AlignRight,
              .negrito = true, .nome = QStringLiteral("w_Total"), .coluna = QStringLiteral("w_Valor"), .tipo = CellKind::Money}}};
}

void RelacaoEntradas::Grupo::adiciona(QVariantList linha, const Decimal &valor)
{
    m_linhas.push_back(std::move(linha));
    m_subTotal += valor;
}

void RelacaoEntradas::Grupo::fecha(const std::function<void(QVariantList &)> &completa)
{
    // Values 10 and 15 give 25 in both rows and add 25 once to Total. Each row must already have
    // an index m_coluna; completa runs after the sub-total is in place and can read it.
    for (QVariantList &l : m_linhas) {
        l[m_coluna] = QVariant::fromValue(m_subTotal);
        if (completa)
            completa(l);
        m_relatorio.m_linhas.addRow(l);
    }
    // Emptying both members makes the same Grupo ready for the next group.
    m_linhas.clear();
    m_relatorio.Total += m_subTotal;
    m_subTotal = Decimal();
}
