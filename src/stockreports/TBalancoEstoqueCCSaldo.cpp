#include "stockreports/TBalancoEstoqueCCSaldo.h"

#include "core/FuncoesTexto.h"
#include "core/Parametros.h"
#include "data/Field.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "report/PrintContext.h"

#include <QHash>

#include <stdexcept>

namespace {

QString n(const char *nome) { return QString::fromLatin1(nome); }

constexpr const char *const ColunasConsulta[] = {"CCUSTO", "A_NOME", "NOME", "CLASSEABC", "GRUPO", "SUBGRUPO", "CODIGOMM",
                                       "UNITARIO", "PRODUTO", "PSALDOANT", "CODPUBLICO", "SAIDA", "DEVOLUCAO"};
constexpr const char *const ColunasCalculadas[] = {"CMU",           "CMUDEV",   "CMUTOTAL",  "TOTALSAIDA",       "TOTALDEV",
                                         "TOTALCONS",     "CONSQTDE", "SALDOPRODSTOK", "SALDOMAX",     "REPOSICAO",
                                         "TOTALMEDICAMENTO", "TOTALMATERIAL", "NOMEGRUPO", "DESCPRODUTO", "UNIDADE",
                                         "VERMELHO"};

// Billing catalogue codes of medicines; any other code is a material.
const QStringList CodigosMedicamento{n("72140011"), n("72000002")};

// The position of a column of the rows, worked out when the program is compiled.
consteval int C(const char *nome)
{
    const int i = PosicaoColuna(ColunasConsulta, ColunasCalculadas, nome);
    if (i < 0)
        throw "no such column";
    return i;
}

} // namespace

const QStringList TBalancoEstoqueCCSaldo::LinhasPadrao{
    QStringLiteral("select balancoccusto.ccusto, classes.nome, grupo1.a_nome grupo, grupo2.a_nome subgrupo, "
                   "ccusto.a_nome, balancoccusto.codigomm, cast(avg(balancoccusto.unitario) as float) unitario, "
                   "produtos.a_nome produto, produtos.classeabc, produtos.saldoanterior, produtos.saldoanterior1, "
                   "produtos.saldoanterior2, produtos.saldoanterior3, produtos.psaldoant, produtos.codpublico, "
                   "cast(sum(balancoccusto.saida) as float) saida, cast(sum(balancoccusto.devolucao) as float) "
                   "devolucao, produtos.padrao, balancoccusto.venda from balancoccustoSALDOMAXIMO(:data1, :data2, "
                   ":custo1, :custo2, :tipo1, :tipo2, :stok) balancoccusto"),
    QStringLiteral("left join ccusto on ccusto.ccusto = balancoccusto.ccusto"),
    QStringLiteral("inner join produtos on (produtos.numero = balancoccusto.codigomm)"),
    QStringLiteral("inner join classes on (classes.classe = produtos.tipo)"),
    QStringLiteral("INNER join grupo1 on (grupo1.a_grupo = produtos.grupo)"),
    QStringLiteral("left join grupo2 on (grupo1.a_grupo = grupo2.a_vinculo and grupo2.codigoant = produtos.subgrupo)"),
    QString(),
    QStringLiteral("group by balancoccusto.ccusto, classes.nome, grupo1.a_nome, grupo2.a_nome, ccusto.a_nome, "
                   "balancoccusto.codigomm, produtos.a_nome, produtos.classeabc, produtos.saldoanterior, "
                   "produtos.saldoanterior1, produtos.saldoanterior2, produtos.saldoanterior3, produtos.psaldoant, "
                   "produtos.codpublico, produtos.padrao, balancoccusto.venda"),
    QStringLiteral("order by ccusto.a_nome, classes.nome, grupo1.a_nome, grupo2.a_nome, produtos.a_nome"),
};

TBalancoEstoqueCCSaldo::TBalancoEstoqueCCSaldo(Transaction &TransZelva, Transaction &TransFatura, TDados *dados)
    : RelatorioBalancoCC(TransZelva, dados, QStringLiteral("Listagem Resumida de Saída com Saldo Maximo"),
                         QStringLiteral("Saidas"), ColunasConsulta, ColunasCalculadas),
      m_fatura(TransFatura)
{
    Produtos.selectSql() = LinhasPadrao;
    montaLayout();
}

void TBalancoEstoqueCCSaldo::montaLayout()
{
    montaTitulo();

    ReportBand &cab = columnHeader(10);
    m_mobilia.ColoreComCorRelatorio(cab);
    cab.label(QStringLiteral("Codigo"), {0, 5, 14, 4}).bold();
    cab.label(QStringLiteral("Produto"), {14, 5, 100, 4}).bold();
    cab.label(QStringLiteral("Saidas"), {120, 0.5, 54, 4}).bold().alignCenter().named(n("QRLabel27"));
    cab.label(QStringLiteral("Quant."), {120, 5, 16, 4}).bold().alignRight();
    cab.label(QStringLiteral("Unitário"), {136, 5, 17, 4}).bold().alignRight();
    cab.label(QStringLiteral("Total"), {153, 5, 21, 4}).bold().alignRight();
    cab.label(QStringLiteral("Saldo"), {176, 5, 20, 4}).bold().alignRight();
    cab.label(QStringLiteral("Saldo Maximo"), {196, 5, 22, 4}).bold().alignRight();
    cab.label(QStringLiteral("Reposição"), {218, 5, 22, 4}).bold().alignRight();
    cab.label(QStringLiteral("Classe"), {244, 5, 14, 4}).bold().alignCenter();
    cab.beforePrint = [this](ReportBand &b, bool &) { b.element(n("QRLabel27"))->text = QRLabel27; };

    ReportGroup &grupo = detail(&m_linhas, 4).addGroup(n("CLASSEABC"), 5);
    grupo.header().field(n("CLASSEABC"), {0, 0.5, 20, 4}).bold();
    ReportBand &linha = detail().band();
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::Fixa, [this] { return x_Zebra == 1; });
    linha.field(n("CODIGOMM"), {0, 0, 14, 4});
    ReportElement &produto = linha.field(n("PRODUTO"), {14, 0, 104, 4}).named(n("w_Variavel2"));
    linha.field(n("CONSQTDE"), {120, 0, 16, 4}).format(n("#,##0.###")).alignRight();
    linha.field(n("CMUTOTAL"), {136, 0, 17, 4}).format(n("0.000")).alignRight();
    linha.field(n("TOTALCONS"), {153, 0, 21, 4}).format(n("0.00")).alignRight();
    linha.field(n("SALDOPRODSTOK"), {176, 0, 20, 4}).format(n("#,##0.###")).alignRight();
    linha.field(n("SALDOMAX"), {196, 0, 22, 4}).format(n("#,##0.###")).alignRight();
    linha.field(n("REPOSICAO"), {218, 0, 22, 4}).format(n("#,##0.###")).alignRight();
    linha.field(n("CLASSEABC"), {244, 0, 14, 4}).alignCenter();
    auto antesLinha = linha.beforePrint;
    linha.beforePrint = [this, antesLinha, &produto](ReportBand &b, bool &imprime) {
        if (antesLinha)
            antesLinha(b, imprime);
        produto.color = m_linhas.value(n("VERMELHO")).toBool() ? Qt::red : Qt::black;
    };

    // The class total adds what the rows print (the net value), so the classes add up to the
    // grand total and each total agrees with its rows; it once added the gross exits' value.
    ReportBand &subTotal = grupo.footer(5);
    subTotal.label(QStringLiteral("Total"), {100, 0.5, 18, 4}).bold();
    subTotal.sum(n("TOTALCONS"), {153, 0.5, 21, 4}).format(n("0.00")).alignRight().bold().named(n("SubTotal"));

    ReportBand &fim = summary(24);
    fim.line(QLineF(0, 0.5, 264, 0.5));
    fim.label(QStringLiteral("Total Geral:"), {14, 1.5, 60, 4}).bold();
    fim.sum(n("CONSQTDE"), {120, 1.5, 16, 4}).format(n("0.0")).alignRight().bold().named(n("TotalGeralQtde"));
    fim.sum(n("TOTALCONS"), {153, 1.5, 21, 4}).format(n("0.000")).alignRight().bold().named(n("TotalGeral"));
    fim.expression([this](const PrintContext &) -> QVariant { return FraseEstoque(); }, {0, 7, 200, 4})
        .named(n("QRLabel2"));
    fim.label(QStringLiteral("Total de Medicamento:"), {170, 12, 40, 4}).bold();
    fim.sum(n("TOTALMEDICAMENTO"), {210, 12, 30, 4}).format(n("#,##0.000")).alignRight().named(n("TotalMedicamento"));
    fim.label(QStringLiteral("Total de Material:"), {170, 17, 40, 4}).bold();
    fim.sum(n("TOTALMATERIAL"), {210, 17, 30, 4}).format(n("#,##0.000")).alignRight().named(n("TotalMaterial"));
    ReportElement &status = fim.expression([this](const PrintContext &) -> QVariant { return QRMemoStatus.join(u'\n'); },
                                           {0, 12, 165, 4})
                                .wrap()
                                .named(n("QRMemoStatus"));
    status.font.family = n("Courier New");
    m_mobilia.Rodape(QStringLiteral("BalancoEstoqueCCSaldo"), MobiliaRelatorio::CorRodape::CorRelatorio);

    beforePrint = [this](Report &) {
        iniciaSaida();
        preparaLinhas();
    };
}

QString TBalancoEstoqueCCSaldo::FraseEstoque() const
{
    return m_stok == u"0" ? QStringLiteral("Relatório se Refere ao movimentação de Todos os estoques da empresa")
                          : QStringLiteral("Relatório se Refere ao movimentação do  Estoque nº ") + m_stok;
}

double TBalancoEstoqueCCSaldo::ChecaQuantProdStok(int Stok, int produto)
{
    return somaProdStok(Stok, produto, QStringLiteral("SALDO"));
}

double TBalancoEstoqueCCSaldo::ChecaQuantSaldoMax(int Stok, int produto)
{
    return somaProdStok(Stok, produto, QStringLiteral("MAXSALDO"));
}

double TBalancoEstoqueCCSaldo::somaProdStok(int Stok, int produto, const QString &coluna)
{
    Query q(Produtos.transaction());
    // "all stocks" is the sum over every stock, not a stock numbered 0
    q.setSql(QStringLiteral("select SUM(prodstok.saldo) SALDO, SUM(prodstok.maxsaldo) MAXSALDO from estoque "
                            "inner join prodstok on (estoque.estoque = prodstok.stok) "
                            "where (:Stok = 0 or estoque.estoque = :Stok) and prodstok.produto = :produto"));
    q.setParam(QStringLiteral("Stok"), Stok);
    q.setParam(QStringLiteral("produto"), produto);
    q.open();
    return q.eof() ? 0 : q.fieldByName(coluna).asFloat();
}

void TBalancoEstoqueCCSaldo::iniciaSaida()
{
    iniciaRun();
}

void TBalancoEstoqueCCSaldo::preparaLinhas()
{
    m_linhas.clear();
    const QDate data1 = dataDe(w_DataInicial);
    const QDate data2 = dataDe(w_DataFinal);
    const int stok = m_stok.toInt();
    const QString modo = QRLabel27.trimmed();
    const bool saldo = modo == u"Saldo";
    Custos.Inicia({data1, data2, CustoGeral ? 0 : stok, false, 1.0, false, saldo});

    std::vector<QVariantList> linhas =
        leLinhas(ColunasConsulta, int(std::size(ColunasConsulta) + std::size(ColunasCalculadas)));
    if (linhas.empty())
        return;
    if (Texto.Ativo())
        Texto.AdicionaLinha(CabecalhoTexto);

    // One statement for the run: each row only binds its product.
    Query matmed(m_fatura);
    matmed.setSql(QStringLiteral("SELECT codigomm, a_nome, a_codamb FROM MATMED WHERE CODIGOMM = :CODIGOMM ORDER BY CODIGOMM"));
    for (QVariantList &l : linhas) {
        const int produto = l[C("CODIGOMM")].toInt();
        const double saida = l[C("SAIDA")].toDouble();
        const double devolucao = l[C("DEVOLUCAO")].toDouble();
        const Figuras f = figuras(produto, saida, devolucao, QStringLiteral("Saida"), true);
        const double cmu = f.cmu, cmudev = f.cmudev, consQtde = f.consQtde, cmuTotal = f.cmuTotal;
        const double totalSaida = f.totalSaida, totalDev = f.totalDev, totalCons = f.totalCons;
        const QString nomeProduto = l[C("PRODUTO")].toString();
        const QString medida =
            cbUnidade ? unidade(produto, QStringLiteral("left join produtos on (produtos.cod_embalagem = medidas.unidade)"))
                      : QString();
        const double saldoAgora = ChecaQuantProdStok(stok, produto);
        const double saldoMax = ChecaQuantSaldoMax(stok, produto);
        double medicamento = 0, material = 0;
        matmed.close();
        matmed.setParam(QStringLiteral("CODIGOMM"), produto);
        matmed.open();
        if (!matmed.eof())
            (CodigosMedicamento.contains(matmed.fieldByName("A_CODAMB").asString().trimmed()) ? medicamento
                                                                                                                  : material) =
                totalCons;
        const QString nomeGrupo = l[C("GRUPO")].toString() + QLatin1Char(' ') + l[C("SUBGRUPO")].toString();
        l[C("CMU")] = cmu;
        l[C("CMUDEV")] = cmudev;
        l[C("CMUTOTAL")] = cmuTotal;
        l[C("TOTALSAIDA")] = totalSaida;
        l[C("TOTALDEV")] = totalDev;
        l[C("TOTALCONS")] = totalCons;
        l[C("CONSQTDE")] = consQtde;
        l[C("SALDOPRODSTOK")] = saldoAgora;
        l[C("SALDOMAX")] = saldoMax;
        l[C("REPOSICAO")] = std::max(0.0, saldoMax - saldoAgora);
        l[C("TOTALMEDICAMENTO")] = medicamento;
        l[C("TOTALMATERIAL")] = material;
        l[C("NOMEGRUPO")] = nomeGrupo;
        l[C("DESCPRODUTO")] = descProduto(l[C("CODPUBLICO")], nomeProduto);
        l[C("UNIDADE")] = medida;
        l[C("VERMELHO")] = f.vermelho;

        if (Texto.Ativo())
            Texto.AdicionaLinha(ExportaRelatorioTxt::Linha({l[C("A_NOME")], l[C("NOME")], nomeGrupo, l[C("CODIGOMM")],
                                                            nomeProduto, medida, saida, cmu, totalSaida, devolucao,
                                                            cmudev, totalDev, consQtde, cmuTotal, totalCons},
                                                           true));
        if (ExibirProdNegativo && (saida < 0 || devolucao < 0 || consQtde < 0))
            QRMemoStatus << linhaNegativa(QStringLiteral("CódProd= "), l[C("CODIGOMM")], nomeProduto,
                                          l[C("A_NOME")].toString(), saida, devolucao, consQtde,
                                          QStringLiteral(" QtdConsumo = "));
        m_linhas.addRow(l);
    }
}
