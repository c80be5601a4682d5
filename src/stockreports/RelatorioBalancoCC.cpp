/*
 * Holds the common base of the cost-centre balance listings: filter parameters, start of a run,
 * reading of rows, cost figures, table layout and text export. DefineFiltro binds the parameters,
 * then iniciaRun reads the settings and opens the query, and leLinhas copies the result into rows
 * with room for calculated columns. figuras works out the amounts of one product, which poeFiguras
 * writes into the row and linhaTexto into the export. The band builders place labels and sums that
 * are read when the bands print.
 */
#include "stockreports/RelatorioBalancoCC.h"

#include "core/FuncoesTexto.h"
#include "core/Parametros.h"
#include "data/Field.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "reportkit/FiltroRelatorio.h"
#include "report/DataBand.h"
#include "report/PrintContext.h"
#include "stockreports/FiltroConsumoCC.h"
#include "stockreports/TextosDaFaixa.h"

#include <algorithm>
#include <stdexcept>

// The 15 captions must keep the order of the values that linhaTexto writes, as the two are linked
// by position alone.
const QString RelatorioBalancoCC::CabecalhoTexto =
    QStringLiteral("Centro de Custo¬Classe¬Grupo¬Código¬Produto¬Medida¬QuantSaida¬CustoUniSaida¬TotalSaida¬"
                   "QuantDevolucao¬CustoDevolucao¬TotalDevolucao¬QuantTotal¬CustoTotal¬Total");

const QStringList RelatorioBalancoCC::CodigosMedicamento{QStringLiteral("72140011"), QStringLiteral("72000001"),
                                                        QStringLiteral("72000002")};
const QStringList RelatorioBalancoCC::CodigosMaterial{QStringLiteral("72140046"), QStringLiteral("72000000"),
                                                     QStringLiteral("72000008"), QStringLiteral("72000009")};

RelatorioBalancoCC::RelatorioBalancoCC(Transaction &TransZelva, TDados *dados, const QString &titulo,
                                       const QString &modo, const QStringList &linhas,
                                       std::span<const char *const> consulta, std::span<const char *const> calculadas)
    : Produtos(TransZelva), w_Titulo(titulo), QRLabel27(modo), Custos(TransZelva), m_mobilia(*this, dados)
{
    Produtos.setObjectName(QStringLiteral("Produtos"));
    Produtos.setReadOnly(true);
    Produtos.selectSql() = linhas;
    // callers may leave the ABC class unset: the procedure takes every class then
    if (Produtos.params().find(QStringLiteral("classeabc")))
        Produtos.setParam(QStringLiteral("classeabc"), QVariant());
    // Both lookups are replaceable members, read again by iniciaRun at each run. Without a data
    // module the company type is empty.
    Parametro = [](const QString &nome) { return LeParametroEmpresa(nome); };
    TipoEmpresa = [dados] { return dados ? FiltroConsumoCC::TipoEmpresaDe(*dados) : QString(); };
    // The query's columns go in first and the calculated ones after them. A row from leLinhas
    // relies on this: its read values fill the leading columns and the nulls behind them wait for
    // the calculated figures.
    for (const auto lista : {consulta, calculadas})
        for (const char *c : lista)
            m_linhas.addColumn(QString::fromLatin1(c));
}

void RelatorioBalancoCC::montaTitulo()
{
    title = w_Titulo.trimmed();
    page.orientation = PageOrientation::Landscape;
    font.pointSize = 6.5;
    ReportBand &titulo = m_mobilia.Titulo(w_Titulo);
    // Placed at the band's present bottom edge; the height is increased afterwards to make room
    // for the line.
    m_mobilia.LinhaIntervalo(titulo, titulo.height, QStringLiteral("Centro de Custo:"), QStringLiteral("x_Classe1"),
                             QStringLiteral("x_Classe2"), 0, 22);
    titulo.height += 5;
    TextosDaFaixa(titulo, {{QStringLiteral("w_Titulo"), &w_Titulo},
                           {QStringLiteral("w_DataInicial"), &w_DataInicial},
                           {QStringLiteral("w_DataFinal"), &w_DataFinal},
                           {QStringLiteral("x_Classe1"), &x_Classe1},
                           {QStringLiteral("x_Classe2"), &x_Classe2}});
}

QString RelatorioBalancoCC::parametro(const QString &nome) const
{
    return Parametro ? Parametro(nome).trimmed() : QString();
}

// Clears what the previous run gathered before new rows are read. The stock is taken from the
// query's bound parameter, so the filter has to be applied before this call; the closing phrase
// depends on it.
void RelatorioBalancoCC::iniciaRun()
{
    QRMemoStatus.clear();
    QRMemo1.clear();
    ExibirProdNegativo = parametro(QStringLiteral("ExibirProdNegativoBCC")) == u"S";
    RelCodPublico = parametro(QStringLiteral("RelCodPublico"));
    m_tipoEmpresa = TipoEmpresa ? TipoEmpresa() : QString();
    m_stok = Produtos.params().byName(QStringLiteral("stok")).value().toString().trimmed();
    Texto.Inicia();
    // A caller may already have opened the query, and then its current result is used.
    if (!Produtos.active())
        Produtos.open();
}

// Accepts a real calendar date in day-first form and throws std::invalid_argument otherwise:
// 31/02/2024 is refused, as is an empty text.
QDate RelatorioBalancoCC::dataDe(const QString &texto)
{
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        throw std::invalid_argument(QStringLiteral("'%1' não é uma data válida").arg(texto).toStdString());
    return d;
}

// Expects an open query and reads it from the first row to the end. A column the query does not
// have yields null in its place, so the positions of the others do not shift.
std::vector<QVariantList> RelatorioBalancoCC::leLinhas(std::span<const char *const> colunas, int largura)
{
    std::vector<const Field *> campos;
    for (const char *c : colunas)
        campos.push_back(Produtos.findField(QString::fromLatin1(c)));
    std::vector<QVariantList> linhas;
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        QVariantList v;
        v.reserve(largura);
        for (const Field *f : campos)
            v << (f ? f->value() : QVariant());
        // Pads the row with nulls for the calculated columns: 10 columns read with largura 18
        // leave 8 nulls. A largura below the number of columns read would cut values off.
        v.resize(largura);
        linhas.push_back(std::move(v));
    }
    return linhas;
}

// The join comes from the caller as SQL text and must bring in produtos, which the condition uses.
// It runs one query per call and gives an empty unit when no row matches.
QString RelatorioBalancoCC::unidade(int produto, const QString &juncao)
{
    Query q(Produtos.transaction());
    q.setSql(QStringLiteral("Select Unidade, Nome from medidas ") + juncao
             + QStringLiteral(" where produtos.numero = :codigomm"));
    q.setParam(QStringLiteral("codigomm"), produto);
    q.open();
    return q.eof() ? QString() : q.fieldByName("NOME").asString().trimmed();
}

QString RelatorioBalancoCC::descProduto(const QVariant &codPublico, const QString &produto) const
{
    return RelCodPublico == u"S"
               ? QStringLiteral(" - ") + CompletaDireita(codPublico.toString(), 9) + QStringLiteral(" - ") + produto
               : produto;
}

// Writes the converted quantity back into the row, so the printed cell and the figures calculated
// from it share one value. A null stays null in the row and counts as zero in the result.
Decimal RelatorioBalancoCC::quantidadeExata(QVariantList &linha, int coluna)
{
    if (linha[coluna].isNull())
        return {};
    const Decimal q = Convert::toDecimal(linha[coluna]);
    linha[coluna] = dv(q);
    return q;
}

// The caption in QRLabel27 selects the calculation. In net mode, 10 out and 2 returned at a cost
// of 5 give totals of 50 and 10, a net quantity of 8, a net total of 40 and a unit cost of 5.
RelatorioBalancoCC::Figuras RelatorioBalancoCC::figuras(int produto, Decimal saida, Decimal devolucao,
                                                        const QString &modoLiquido, bool liquidoSemNegativo)
{
    const QString modo = QRLabel27.trimmed();
    const CustosProdutoCC::Custo &c = Custos.De(produto);
    Figuras f;
    f.cmu = c.cmu;
    f.cmudev = c.cmudev;
    f.totalDev = devolucao * f.cmudev;
    f.totalSaida = saida * f.cmu;
    if (modo == modoLiquido) {
        f.consQtde = saida - devolucao;
        f.totalCons = f.totalSaida - f.totalDev;
        // With the switch on, a net value below zero becomes zero: 1 out and 3 returned at 5 give
        // -10, shown as 0. The net quantity itself stays at -2.
        if (liquidoSemNegativo)
            f.totalCons = std::max(Decimal(), f.totalCons);
        // Divides only by a positive quantity, which avoids a division by zero; otherwise the unit
        // cost is zero.
        f.cmuTotal = f.consQtde > Decimal() ? f.totalCons / f.consQtde : Decimal();
    } else {
        // "Saldo" takes balance and final cost from the product's cost record. Another caption
        // keeps the initial quantity and cost, and the total is their product.
        if (modo == u"Saldo") {
            f.consQtde = c.saldo;
            f.cmuTotal = c.custoFinal;
        }
        f.totalCons = f.consQtde * f.cmuTotal;
    }
    // Marks an exit that has a quantity but no unit cost, and only when PrecoVenda is set.
    // montaTabela turns the mark into a red product name.
    f.vermelho = PrecoVenda && saida > Decimal() && f.cmu.isZero();
    // Unit costs are cleared only after the totals have used them, so a row with no exits or no
    // returns does not show a cost beside a zero quantity.
    if (saida.isZero())
        f.cmu = Decimal();
    if (devolucao.isZero())
        f.cmudev = Decimal();
    return f;
}

QString RelatorioBalancoCC::linhaNegativa(const QString &prefixo, const QVariant &codigo, const QString &produto,
                                          const QString &custo, Decimal saida, Decimal devolucao, Decimal consumo,
                                          const QString &legendaConsumo)
{
    return prefixo + CompletaDireita(codigo.toString(), 13) + QStringLiteral(" Desc.= ") + produto.left(30)
           + QStringLiteral(" CC = ") + CompletaDireita(custo.left(15), 15) + QStringLiteral(" QtdSaida = ")
           + ExportaRelatorioTxt::Campo(dv(saida)) + QStringLiteral(" QtdDev. = ") + ExportaRelatorioTxt::Campo(dv(devolucao))
           + legendaConsumo + ExportaRelatorioTxt::Campo(dv(consumo));
}

// Writes by column name, so these eight columns must have been declared to the constructor and the
// row must be as wide as the column list; an unknown name would give index -1.
void RelatorioBalancoCC::poeFiguras(QVariantList &l, const Figuras &f) const
{
    const auto poe = [&](const char *coluna, const QVariant &v) { l[m_linhas.indexOf(QString::fromLatin1(coluna))] = v; };
    poe("CMU", dv(f.cmu));
    poe("CMUDEV", dv(f.cmudev));
    poe("CMUTOTAL", dv(f.cmuTotal));
    poe("TOTALSAIDA", dv(f.totalSaida));
    poe("TOTALDEV", dv(f.totalDev));
    poe("TOTALCONS", dv(f.totalCons));
    poe("CONSQTDE", dv(f.consQtde));
    poe("VERMELHO", f.vermelho);
}

void RelatorioBalancoCC::linhaTexto(const QVariantList &l, const QString &nomeGrupo, const QString &medida,
                                    Decimal saida, Decimal devolucao, const Figuras &f)
{
    // Reads through value(), which yields an empty value for a column that does not exist instead
    // of failing as a direct index would.
    const auto v = [&](const char *coluna) { return l.value(m_linhas.indexOf(QString::fromLatin1(coluna))); };
    Texto.AdicionaLinha(ExportaRelatorioTxt::Linha({v("A_NOME"), v("NOME"), nomeGrupo, v("CODIGOMM"), v("PRODUTO"),
                                                    medida, dv(saida), dv(f.cmu), dv(f.totalSaida), dv(devolucao),
                                                    dv(f.cmudev), dv(f.totalDev), dv(f.consQtde), dv(f.cmuTotal),
                                                    dv(f.totalCons)}));
}

RelatorioTabular RelatorioBalancoCC::tabela(const QString &rodape)
{
    RelatorioTabular t;
    // The titles' band is 10 high with the column titles starting at 5, which leaves the upper
    // half for the group captions that poeGrupo adds.
    t.faixaTitulos = {10};
    t.yTitulos = 5;
    t.fonte = &m_linhas;
    t.alturaLinha = 4;
    t.rodape = rodape;
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    return t;
}

// Adds three adjoining columns under one centred caption. With x 100 and widths 15, 15 and 20, the
// caption spans 50 from 100 and the unit cost starts at 115. Call it before montaTabela, which
// builds the bands from this description.
void RelatorioBalancoCC::poeGrupo(RelatorioTabular &t, const GrupoColunas &g)
{
    const double largura = g.larguraQuantidade + g.larguraUnitario + g.larguraTotal;
    t.faixaTitulos.celulas.push_back({.texto = g.legenda,
                                      .rect = Milimetros::r(g.x, 0.5, largura),
                                      .alinhamento = Qt::AlignHCenter,
                                      .negrito = true,
                                      .nome = g.nomeLegenda});
    t.colunas.push_back({.titulo = QStringLiteral("Quant."),
                         .campo = QString::fromLatin1(g.quantidade),
                         .x = g.x,
                         .largura = g.larguraQuantidade,
                         .alinhamento = Qt::AlignRight,
                         .formato = g.formatoQuantidade,});
    t.colunas.push_back({.titulo = QStringLiteral("Unitário"),
                         .campo = QString::fromLatin1(g.unitario),
                         .x = g.x + g.larguraQuantidade,
                         .largura = g.larguraUnitario,
                         .alinhamento = Qt::AlignRight,
                         .formato = QStringLiteral("0.000"),});
    t.colunas.push_back({.titulo = QStringLiteral("Total"),
                         .campo = QString::fromLatin1(g.total),
                         .x = g.xTotal(),
                         .largura = g.larguraTotal,
                         .alinhamento = Qt::AlignRight,
                         .formato = QStringLiteral("0.00"),});
}

RelatorioTabular::Bandas RelatorioBalancoCC::montaTabela(const RelatorioTabular &t, std::function<bool()> zebra)
{
    RelatorioTabular::Bandas b = t.monta(*this, &m_mobilia);
    ReportBand &linha = b.dados->band();
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::Fixa, std::move(zebra));
    // Colouring is installed only if the row has that element and the listing declares the
    // VERMELHO column, so listings without either still work.
    if (ReportElement *produto = linha.element(QStringLiteral("w_Variavel2")); produto && m_linhas.indexOf(QStringLiteral("VERMELHO")) >= 0)
        encadeia(linha, [this, produto](ReportBand &, bool &) {
            // Sets black as well as red because the same element prints row after row, and a red
            // left from one row would colour the next.
            produto->color = m_linhas.value(QStringLiteral("VERMELHO")).toBool() ? Qt::red : Qt::black;
        });
    return b;
}

// Returns the sum elements in pairs, quantity then total, in the order of the groups: two groups
// give four entries, with the second group's total last. With a name given, each sum is called by
// that name followed by its field.
std::vector<ReportElement *> RelatorioBalancoCC::somas(ReportBand &b, double y, const QString &legenda,
                                                       double larguraLegenda, std::span<const GrupoColunas> grupos,
                                                       const QString &formatoQuantidade, const QString &formatoValor,
                                                       const QString &nome)
{
    ReportElement &rotulo = b.label(legenda, Milimetros::r(14, y, larguraLegenda)).bold();
    if (!nome.isEmpty())
        rotulo.named(nome);
    std::vector<ReportElement *> r;
    for (const GrupoColunas &g : grupos)
        for (const auto &[campo, x, largura, formato] :
             {std::tuple{g.quantidade, g.x, g.larguraQuantidade, formatoQuantidade},
              std::tuple{g.total, g.xTotal(), g.larguraTotal, formatoValor}}) {
            ReportElement &e =
                b.sum(QString::fromLatin1(campo), Milimetros::r(x, y, largura)).format(formato).alignRight().bold();
            if (!nome.isEmpty())
                e.named(nome + QString::fromLatin1(campo));
            r.push_back(&e);
        }
    return r;
}

// Uses an expression instead of fixed text, because the stock number is known only once iniciaRun
// has read it.
void RelatorioBalancoCC::poeFrase(ReportBand &b, const QRectF &caixa)
{
    b.expression([this](const PrintContext &) -> QVariant { return FraseEstoque(); }, caixa)
        .named(QStringLiteral("QRLabel2"));
}

// The list is captured by reference and joined at printing time, so lines added during the run
// appear. It must outlive the band, which rules out a temporary. The fixed-width font keeps padded
// columns aligned.
void RelatorioBalancoCC::poeMemo(ReportBand &b, const QStringList &linhas, const QRectF &caixa, const QString &nome)
{
    ReportElement &memo =
        b.expression([&linhas](const PrintContext &) -> QVariant { return linhas.join(u'\n'); }, caixa).wrap().named(nome);
    memo.font.family = QStringLiteral("Courier New");
}

// Adds a step behind the band's existing handler instead of replacing it. Both receive the same
// print flag, so the later step has the last word.
void RelatorioBalancoCC::encadeia(ReportBand &b, std::function<void(ReportBand &, bool &)> depois)
{
    auto antes = b.beforePrint;
    b.beforePrint = [antes, depois](ReportBand &banda, bool &imprime) {
        if (antes)
            antes(banda, imprime);
        depois(banda, imprime);
    };
}

QString RelatorioBalancoCC::FraseEstoque() const { return fraseMovimento(QRLabel2); }

// The stock is compared as text, and "0" stands for all stocks.
QString RelatorioBalancoCC::fraseMovimento(const QString &legenda) const
{
    return legenda
           + (m_stok == u"0" ? QStringLiteral(" Relatório se Refere ao movimentação de Todos os estoques da empresa")
                             : QStringLiteral(" Relatório se Refere ao movimentação do Estoque nº ") + m_stok);
}

// The two lists run in parallel, so totais needs at least as many entries as grupos. Widths of 60
// and 20 match the rule of 80 signs. Groups with a zero total are left out, while negative totals
// are listed.
QStringList RelatorioBalancoCC::ResumoGrupos(const QStringList &grupos, const std::vector<Decimal> &totais,
                                             const char *formato)
{
    QStringList r{CompletaDireita(QStringLiteral("Grupo de Produtos"), 60) + CompletaEsquerda(QStringLiteral("Total do Grupo"), 20),
                  Replica(QStringLiteral("="), 80)};
    for (qsizetype i = 0; i < grupos.size(); ++i)
        if (!totais[size_t(i)].isZero())
            r << CompletaDireita(grupos[i], 60) + CompletaEsquerda(formata(totais[size_t(i)], formato), 20);
    return r;
}

QString RelatorioBalancoCC::formata(Decimal valor, const char *mascara)
{
    return Field::formatValue(dv(valor), FieldType::Numeric, QString::fromLatin1(mascara));
}

// The order of this list is a contract with DefineFiltro, which pairs it with parameter names by
// position. Both ranges are dereferenced, so the filter must offer cost centre and class.
QVariantList RelatorioBalancoCC::ParametrosFiltro(const FiltroRelatorio &f)
{
    const FaixaFiltro &custo = *f.faixa(FaixaFiltro::Tipo::Custos);
    const FaixaFiltro &classe = *f.faixa(FaixaFiltro::Tipo::Classe);
    return {FiltroRelatorio::DataCurta(f.w_Data1), FiltroRelatorio::DataCurta(f.w_Data2), custo.inteiro1(),
            custo.inteiro2(), classe.inteiro1(), classe.inteiro2(), f.EstoqueEscolhido()};
}

void RelatorioBalancoCC::DefineFiltro(const FiltroRelatorio &f)
{
    const QVariantList valores = ParametrosFiltro(f);
    const char *nomes[] = {"data1", "data2", "custo1", "custo2", "tipo1", "tipo2", "stok"};
    // Binds the seven values in list order, from data1 to stok. The captions below reuse the first
    // four, so the printed period and range are the ones the query receives.
    for (int i = 0; i < 7; ++i)
        Produtos.setParam(QString::fromLatin1(nomes[i]), valores.at(i));
    // A filter without this box leaves the switch off, and the assignment also clears a value set
    // by an earlier run.
    const CaixaFiltro *custoGeral = f.caixa(QStringLiteral("cbCustoGeral"));
    CustoGeral = custoGeral && custoGeral->marcado;
    w_DataInicial = valores.at(0).toString();
    w_DataFinal = valores.at(1).toString();
    x_Classe1 = valores.at(2).toString();
    x_Classe2 = valores.at(3).toString();
}
