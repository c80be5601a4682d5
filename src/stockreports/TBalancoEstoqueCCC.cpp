#include "stockreports/TBalancoEstoqueCCC.h"

#include "stockreports/FiltroConsumoCC.h"

#include "core/FuncoesTexto.h"
#include "core/TDados.h"
#include "data/Field.h"
#include "report/PrintContext.h"

namespace {

QString n(const char *nome) { return QString::fromLatin1(nome); }

constexpr const char *const ColunasConsulta[] = {"NOME",       "AGRUPAMENTO", "CLASSEABC", "GRUPO",  "NOMESUBGRUPO",
                                                 "CODIGOMM",   "UNITARIO",    "PRODUTO",   "PSALDOANT", "CODPUBLICO",
                                                 "SAIDA",      "DEVOLUCAO",   "PADRAO",    "VENDA"};
constexpr const char *const ColunasCalculadas[] = {"CMU",      "CMUDEV",    "TOTALSAIDA",       "TOTALDEV",
                                                   "CONSQTDE", "CMUTOTAL",  "TOTALCONS",        "TOTALMEDICAMENTO",
                                                   "TOTALMATERIAL", "SALDO2"};

consteval int C(const char *nome)
{
    const int i = PosicaoColuna(ColunasConsulta, ColunasCalculadas, nome);
    if (i < 0)
        throw "no such column";
    return i;
}

const QStringList CodigosMedicamento{n("72140011"), n("72000001"), n("72000002")};
const QStringList CodigosMaterial{n("72140046"), n("72000000"), n("72000008"), n("72000009")};

QString formata(double v, const char *mascara)
{
    return Field::formatValue(v, FieldType::Float, QString::fromLatin1(mascara));
}

} // namespace

// Sub-groups are keyed by their group (A_VINCULO) and their code within it (CODIGOANT), as
// products store them; joining on A_GRUPO would name another group's sub-group.
const QStringList TBalancoEstoqueCCC::LinhasPadrao{
    QStringLiteral("SELECT C.nome, C.agrupamento, P.classeABC, G1.a_nome as grupo, G2.a_nome as NOMESUBGRUPO, "
                   "B.codigomm, cast(avg(B.unitario) as float) AS unitario,  P.a_nome AS produto,P.psaldoant, "
                   "P.codpublico, cast(sum(B.saida) as float) AS saida, cast(sum(B.devolucao) AS float) devolucao, "
                   "P.padrao, B.venda  FROM  balancoccusto(:data1, :data2, :custo1, :custo2, :tipo1, :tipo2, :stok,  "
                   ":classeabc) B"),
    QString(),
    QStringLiteral("INNER JOIN produtos P ON  (P.numero=B.codigomm)"),
    QStringLiteral("INNER JOIN classes C   ON  (C.classe = P.tipo)"),
    QStringLiteral("LEFT JOIN grupo1 G1    ON  (G1.a_grupo =P.grupo)"),
    QStringLiteral("LEFT JOIN grupo2 G2    ON  (G2.a_vinculo = P.grupo and G2.codigoant = P.SUBGRUPO)"),
    QString(),
    QStringLiteral("GROUP BY C.NOME, C.agrupamento, G1.a_nome, G2.A_NOME, B.codigomm, P.a_nome, P.classeABC, "
                   "P.psaldoant, P.codpublico, P.padrao,  B.venda"),
    QStringLiteral("ORDER BY C.NOME, G1.A_NOME, P.A_NOME"),
};

TBalancoEstoqueCCC::TBalancoEstoqueCCC(Transaction &TransZelva, TDados *dados)
    : RelatorioBalancoCC(TransZelva, dados, QStringLiteral("Relatório de Consumo - Geral"), QStringLiteral("Consumo"),
                         ColunasConsulta, ColunasCalculadas)
{
    Produtos.selectSql() = LinhasPadrao;
    Produtos.setParam(n("classeabc"), QVariant());
    TipoEmpresa = [dados]() { return dados ? FiltroConsumoCC::TipoEmpresa(*dados) : QString(); };
    montaLayout();
}

void TBalancoEstoqueCCC::montaLayout()
{
    montaTitulo();
    title = QStringLiteral("Relatório do QUANDEL - Balanço por Centro de Custo");

    const double xGrupos[] = {95, 145, 195};
    const double xSaldo = 245;
    ReportBand &cab = columnHeader(10);
    m_mobilia.ColoreComCorRelatorio(cab);
    cab.label(QStringLiteral("Produto"), {0, 0.5, 14, 4}).bold();
    cab.label(QStringLiteral("Codigo"), {0, 5, 14, 4}).bold();
    cab.label(QStringLiteral("Descrição"), {14, 5, 60, 4}).bold();
    const char *titulos[] = {"Saidas", "Devolução", "Consumo"};
    for (int g = 0; g < 3; ++g) {
        const double x = xGrupos[g];
        cab.label(QString::fromUtf8(titulos[g]), {x, 0.5, 48, 4}).bold().alignCenter();
        cab.label(QStringLiteral("Quant."), {x, 5, 14, 4}).bold().alignRight();
        cab.label(QStringLiteral("Unitário"), {x + 14, 5, 15, 4}).bold().alignRight();
        cab.label(QStringLiteral("Total"), {x + 29, 5, 19, 4}).bold().alignRight();
    }
    cab.label(QStringLiteral("Saldo"), {xSaldo, 0.5, 14, 4}).bold().alignRight();
    cab.label(QStringLiteral("Quant."), {xSaldo, 5, 14, 4}).bold().alignRight();
    cab.label(QStringLiteral("ABC"), {259, 5, 8, 4}).bold().alignCenter();

    const auto somas = [&](ReportBand &b, double y, const QString &legenda, bool totalSaida) {
        b.label(legenda, {14, y, 70, 4}).bold();
        const struct {
            const char *campo;
            double x;
        } colunas[] = {{"SAIDA", xGrupos[0]},    {"TOTALSAIDA", xGrupos[0] + 29}, {"DEVOLUCAO", xGrupos[1]},
                       {"TOTALDEV", xGrupos[1] + 29}, {"CONSQTDE", xGrupos[2]}, {"TOTALCONS", xGrupos[2] + 29}};
        for (const auto &c : colunas) {
            const bool quantidade = !QString::fromLatin1(c.campo).startsWith(u'T');
            if (!totalSaida && QString::fromLatin1(c.campo) == u"TOTALSAIDA")
                continue;
            b.sum(n(c.campo), {c.x, y, quantidade ? 14.0 : 19.0, 4})
                .format(quantidade ? n("#,##0.###") : n("0.00"))
                .alignRight()
                .bold();
        }
    };

    m_classe = &detail(&m_linhas, 4).addGroup(n("NOME"), 5);
    m_classe->header().label(QStringLiteral("Classe:"), {0, 0.5, 14, 4}).bold();
    m_classe->header().field(n("NOME"), {14, 0.5, 150, 4}).bold();
    m_grupo = &detail().addGroup(n("GRUPO"), 5);
    m_grupo->header().label(QStringLiteral("Grupo:"), {4, 0.5, 14, 4}).bold();
    m_grupo->header().field(n("GRUPO"), {18, 0.5, 150, 4}).bold();
    m_subgrupo = &detail().addGroup(n("NOMESUBGRUPO"), 5);
    m_subgrupo->header().label(QStringLiteral("Sub-Grupo:"), {8, 0.5, 18, 4}).bold();
    m_subgrupo->header().field(n("NOMESUBGRUPO"), {26, 0.5, 150, 4}).bold();

    ReportBand &linha = detail().band();
    // zebra rows always: this report has no option for them
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::Fixa, [] { return true; });
    linha.field(n("CODIGOMM"), {0, 0, 14, 4});
    linha.field(n("PRODUTO"), {14, 0, 80, 4});
    const struct {
        const char *q, *u, *t;
        const char *formatoQ;
    } grupos[] = {{"SAIDA", "CMU", "TOTALSAIDA", "#,##0.###"},
                  {"DEVOLUCAO", "CMUDEV", "TOTALDEV", "#,##0.###"},
                  {"CONSQTDE", "CMUTOTAL", "TOTALCONS", "0.0"}};
    for (int g = 0; g < 3; ++g) {
        const double x = xGrupos[g];
        linha.field(n(grupos[g].q), {x, 0, 14, 4}).format(n(grupos[g].formatoQ)).alignRight();
        linha.field(n(grupos[g].u), {x + 14, 0, 15, 4}).format(n("0.000")).alignRight();
        linha.field(n(grupos[g].t), {x + 29, 0, 19, 4}).format(n("0.00")).alignRight();
    }
    linha.field(n("SALDO2"), {xSaldo, 0, 14, 4}).format(n("0.###")).alignRight();
    linha.field(n("CLASSEABC"), {259, 0, 8, 4}).alignCenter();
    auto antes = linha.beforePrint;
    linha.beforePrint = [this, antes](ReportBand &b, bool &imprime) {
        if (antes)
            antes(b, imprime);
        if (!Lista)
            imprime = false;
    };

    somas(m_grupo->footer(5), 0.5, QStringLiteral("Total do Grupo:"), true);
    somas(m_classe->footer(5), 0.5, QStringLiteral("Total da Classe:"), true);

    ReportBand &fim = summary(40);
    fim.line(QLineF(0, 0.5, 267, 0.5));
    somas(fim, 1.5, QStringLiteral("Total Geral:"), false);
    fim.expression([this](const PrintContext &) -> QVariant { return formata(xTotalGeralSaida, "#,##0.00"); },
                   {xGrupos[0] + 29, 1.5, 19, 4})
        .alignRight()
        .bold()
        .named(n("xTotalGeralSaida"));
    fim.label(QStringLiteral("Total de Medicamento:"), {150, 7, 40, 4}).bold().named(n("LabelMedicamento"));
    fim.sum(n("TOTALMEDICAMENTO"), {190, 7, 30, 4}).format(n("#,##0.000")).alignRight().named(n("SomaMedicamento"));
    fim.label(QStringLiteral("Total de Material:"), {150, 12, 40, 4}).bold().named(n("LabelMaterial"));
    fim.sum(n("TOTALMATERIAL"), {190, 12, 30, 4}).format(n("#,##0.000")).alignRight().named(n("SomaMaterial"));
    fim.expression([this](const PrintContext &) -> QVariant { return FraseEstoque(); }, {0, 7, 145, 4})
        .named(n("QRLabel2"));
    fim.label(QStringLiteral("Os custos dos produtos atribuidos neste relatório, são de ultima compra baseada na data "
                             "final do relatório, logo não deve bater com o inventário, normalmente sempre um pouco a "
                             "mais"),
              {0, 12, 145, 8})
        .wrap()
        .named(n("LabelUltimaCompra"));
    ReportElement &status = fim.expression([this](const PrintContext &) -> QVariant { return QRMemoStatus.join(u'\n'); },
                                           {0, 21, 267, 4})
                                .wrap()
                                .named(n("QRMemoStatus"));
    status.font.family = n("Courier New");
    ReportElement &memo = fim.expression([this](const PrintContext &) -> QVariant { return QRMemo1.join(u'\n'); },
                                         {0, 26, 150, 4})
                              .wrap()
                              .named(n("QRMemo1"));
    memo.font.family = n("Courier New");
    fim.beforePrint = [this](ReportBand &b, bool &) {
        const bool tipo3 = m_tipoEmpresa == u"3";
        for (const char *nome : {"LabelMedicamento", "SomaMedicamento", "LabelMaterial", "SomaMaterial"})
            b.element(n(nome))->visible = !tipo3;
        b.element(n("LabelUltimaCompra"))->visible = PrecoUltimaCompra;
    };
    m_mobilia.Rodape(QStringLiteral("BalancoEstoqueCCC"), MobiliaRelatorio::CorRodape::CorRelatorio);

    beforePrint = [this](Report &) { Calcula(); };
}

QString TBalancoEstoqueCCC::FraseEstoque() const
{
    return QRLabel2
           + (m_stok == u"0" ? QStringLiteral(" Relatório se Refere ao movimentação de Todos os estoques da empresa")
                             : QStringLiteral(" Relatório se Refere ao movimentação do Estoque nº ") + m_stok);
}

void TBalancoEstoqueCCC::Calcula()
{
    iniciaRun();
    m_tipoEmpresa = TipoEmpresa ? TipoEmpresa() : QString();
    ListaGrupo.clear();
    ListaTotalGrupo.clear();
    QRMemo1.clear();
    xTotalGeralSaida = 0;
    TotalMedicamento = TotalMaterial = 0;
    m_linhas.clear();

    m_classe->header().visible = ExibeClasse;
    m_classe->footerBand()->visible = ExibeClasse;
    m_grupo->header().visible = ExibirGrupos;
    m_grupo->footerBand()->visible = ExibirGrupos;
    m_subgrupo->enabled = ExibeSubGrupo;

    const QDate data1 = dataDe(w_DataInicial);
    const QDate data2 = dataDe(w_DataFinal);
    const int stok = m_stok.toInt();
    Custos.Inicia({data1, data2, CustoGeral ? 0 : stok, PrecoUltimaCompra, 1.0, true, true});

    const int largura = int(std::size(ColunasConsulta) + std::size(ColunasCalculadas));
    std::vector<QVariantList> linhas = leLinhas(ColunasConsulta, largura);
    std::vector<double> totaisGrupo;
    QVariant classeAnterior;
    double saidaClasse = 0;
    bool primeira = true;
    for (QVariantList &l : linhas) {
        const int produto = l[C("CODIGOMM")].toInt();
        const double saida = l[C("SAIDA")].toDouble();
        const double devolucao = l[C("DEVOLUCAO")].toDouble();
        const CustosProdutoCC::Custo &c = Custos.De(produto);
        const double totalDev = RoundTo(devolucao * c.cmudev, 3);
        const double totalSaida = RoundTo(saida * c.cmu, 3);
        const double consQtde = saida - devolucao;
        const double totalCons = totalSaida - totalDev;
        l[C("CMU")] = saida == 0 ? 0.0 : c.cmu;
        l[C("CMUDEV")] = devolucao == 0 ? 0.0 : c.cmudev;
        l[C("TOTALSAIDA")] = totalSaida;
        l[C("TOTALDEV")] = totalDev;
        l[C("CONSQTDE")] = consQtde;
        l[C("TOTALCONS")] = totalCons;
        l[C("CMUTOTAL")] = consQtde > 0 ? totalCons / consQtde : 0.0;
        const QString agrupamento = l[C("AGRUPAMENTO")].toString().trimmed();
        l[C("TOTALMEDICAMENTO")] = CodigosMedicamento.contains(agrupamento) ? totalCons : 0.0;
        l[C("TOTALMATERIAL")] = CodigosMaterial.contains(agrupamento) ? totalCons : 0.0;
        l[C("SALDO2")] = c.saldo;
        TotalMedicamento += l[C("TOTALMEDICAMENTO")].toDouble();
        TotalMaterial += l[C("TOTALMATERIAL")].toDouble();

        // each class footer adds its exit value, to 3 decimals, to the grand total
        if (!primeira && l[C("NOME")] != classeAnterior) {
            xTotalGeralSaida += RoundTo(saidaClasse, 3);
            saidaClasse = 0;
        }
        primeira = false;
        classeAnterior = l[C("NOME")];
        saidaClasse += totalSaida;

        const QString grupo = l[C("GRUPO")].toString();
        if (const qsizetype i = ListaGrupo.indexOf(grupo); i >= 0) {
            totaisGrupo[size_t(i)] += totalCons;
        } else {
            ListaGrupo << grupo;
            totaisGrupo.push_back(RoundTo(totalCons, 2));
        }

        if (saida < 0 || devolucao < 0 || consQtde < 0) {
            QRMemoStatus << QStringLiteral("CódProd=") + CompletaDireita(l[C("CODIGOMM")].toString(), 13)
                                + QStringLiteral(" Desc.= ") + l[C("PRODUTO")].toString().left(30)
                                + QStringLiteral(" QtdSaida = ") + ExportaRelatorioTxt::Campo(saida)
                                + QStringLiteral(" QtdDev. = ") + ExportaRelatorioTxt::Campo(devolucao)
                                + QStringLiteral(" QtdConsumo=") + ExportaRelatorioTxt::Campo(consQtde)
                         << QString();
        }
        m_linhas.addRow(l);
    }
    if (!primeira)
        xTotalGeralSaida += RoundTo(saidaClasse, 3);

    for (double t : totaisGrupo)
        ListaTotalGrupo << formata(t, "0.00");
    QRMemo1 << CompletaDireita(QStringLiteral("Grupo de Produtos"), 60) + CompletaEsquerda(QStringLiteral("Total do Grupo"), 20)
            << Replica(QStringLiteral("="), 80);
    for (qsizetype i = 0; i < ListaGrupo.size(); ++i)
        if (totaisGrupo[size_t(i)] != 0)
            QRMemo1 << CompletaDireita(ListaGrupo[i], 60) + CompletaEsquerda(formata(totaisGrupo[size_t(i)], "#,##0.00"), 20);
}
