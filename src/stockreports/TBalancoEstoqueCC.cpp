#include "stockreports/TBalancoEstoqueCC.h"

#include "stockreports/PlanilhaBalancoXlsx.h"

#include "base/Prompter.h"
#include "core/FuncoesTexto.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "data/Field.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "report/PrintContext.h"

#include <QHash>

#include <algorithm>
#include <stdexcept>

namespace {

QString n(const char *nome) { return QString::fromLatin1(nome); }

// The columns read from the caller's select; one it leaves out reads empty.
constexpr const char *const ColunasConsulta[] = {"CCUSTO", "A_NOME",   "NOME",     "AGRUPAMENTO", "CLASSEABC", "ORTESEPROTESE",
                                       "GRUPO",  "SUBGRUPO", "CODIGOMM", "UNITARIO",    "PRODUTO",   "PSALDOANT",
                                       "CODPUBLICO", "SAIDA", "DEVOLUCAO", "PADRAO",    "VENDA"};
constexpr const char *const ColunasCalculadas[] = {"CMU",      "CMUDEV",   "CMUTOTAL",  "TOTALSAIDA", "TOTALDEV",
                                         "TOTALCONS", "CONSQTDE", "NOMEGRUPO", "DESCPRODUTO", "UNIDADE",
                                         "VERMELHO"};

const QStringList CodigosMedicamento{n("72140011"), n("72000001"), n("72000002")};
const QStringList CodigosMaterial{n("72140046"), n("72000000"), n("72000008"), n("72000009")};

// The position of a column of the rows, worked out when the program is compiled.
consteval int C(const char *nome)
{
    const int i = PosicaoColuna(ColunasConsulta, ColunasCalculadas, nome);
    if (i < 0)
        throw "no such column";
    return i;
}

QString formata(double v, const char *mascara)
{
    return Field::formatValue(v, FieldType::Float, QString::fromLatin1(mascara));
}

} // namespace

const QStringList TBalancoEstoqueCC::LinhasPadrao{
    QStringLiteral("select balancoccusto.ccusto, classes.nome, classes.agrupamento, produtos.classeABC, "
                   "produtos.ORTESEPROTESE, grupo1.a_nome grupo, grupo2.a_nome subgrupo, ccusto.a_nome, "
                   "balancoccusto.codigomm, cast(avg(balancoccusto.unitario) as float) unitario,  produtos.a_nome "
                   "produto, produtos.psaldoant, produtos.codpublico, cast(sum(balancoccusto.saida) as float) saida, "
                   "cast(sum(balancoccusto.devolucao) as float) devolucao, produtos.padrao, balancoccusto.venda  from "
                   "balancoccusto(:data1, :data2, :custo1, :custo2, :tipo1, :tipo2, :stok, :classeabc)"),
    QStringLiteral("inner join ccusto on (ccusto.ccusto = balancoccusto.ccusto)"),
    QStringLiteral("inner join produtos on (produtos.numero = balancoccusto.codigomm)"),
    QStringLiteral("inner join classes on (classes.classe = produtos.tipo)"),
    QStringLiteral("left join grupo1 on (grupo1.a_grupo = produtos.grupo)"),
    QStringLiteral("left join grupo2 on (grupo1.a_grupo = grupo2.a_vinculo and grupo2.codigoant=produtos.subgrupo)"),
    QString(),
    QStringLiteral("group by balancoccusto.ccusto, ccusto.a_nome, classes.nome, classes.agrupamento, "
                   "produtos.ORTESEPROTESE, grupo1.a_nome, grupo2.a_nome,  balancoccusto.codigomm, produtos.a_nome, "
                   "produtos.classeABC, produtos.psaldoant, produtos.codpublico, produtos.padrao,  balancoccusto.venda"),
    QStringLiteral("order by ccusto.a_nome, classes.nome, grupo1.a_nome, grupo2.a_nome, produtos.a_nome"),
};

TBalancoEstoqueCC::TBalancoEstoqueCC(Transaction &TransZelva, TDados *dados)
    : RelatorioBalancoCC(TransZelva, dados, QStringLiteral("Relatório de Consumo "), QStringLiteral("Consumo"),
                         ColunasConsulta, ColunasCalculadas),
      m_dados(dados)
{
    Produtos.selectSql() = LinhasPadrao;
    // callers may leave classeabc unset: the procedure takes every class then
    Produtos.setParam(QStringLiteral("classeabc"), QVariant());

    TipoEmpresa = [this]() -> QString {
        if (!m_dados)
            return {};
        Dataset &empresas = m_dados->Empresas();
        if (!empresas.active())
            empresas.open();
        const Field *tipo = empresas.findField("TIPOEMPRESA");
        return tipo ? tipo->asString().trimmed() : QString();
    };
    NovaPlanilha = [] { return std::make_unique<PlanilhaBalancoXlsx>(); };

    montaLayout();
}

void TBalancoEstoqueCC::montaLayout()
{
    montaTitulo();

    // columns: code, product, then three groups of quantity, unit cost and value
    const double xGrupos[] = {100, 150, 200};
    ReportBand &cab = columnHeader(10);
    m_mobilia.ColoreComCorRelatorio(cab);
    cab.label(QStringLiteral("Codigo"), {0, 5, 14, 4}).bold();
    cab.label(QStringLiteral("Produto"), {14, 5, 60, 4}).bold().named(n("QRLabel11"));
    const char *titulos[] = {"Saidas", "Devolução", "Consumo"};
    for (int g = 0; g < 3; ++g) {
        const double x = xGrupos[g];
        cab.label(QString::fromUtf8(titulos[g]), {x, 0.5, 48, 4}).bold().alignCenter().named(g == 2 ? n("QRLabel27")
                                                                                                   : n("QRLabelGrupo%1").arg(g));
        cab.label(QStringLiteral("Quant."), {x, 5, 14, 4}).bold().alignRight().named(n("QRQuant%1").arg(g));
        cab.label(QStringLiteral("Unitário"), {x + 14, 5, 15, 4}).bold().alignRight().named(n("QRUnit%1").arg(g));
        cab.label(QStringLiteral("Total"), {x + 29, 5, 19, 4}).bold().alignRight().named(n("QRTotal%1").arg(g));
    }
    cab.label(QStringLiteral("Classe"), {252, 5, 12, 4}).bold().alignCenter();
    cab.beforePrint = [this](ReportBand &b, bool &) {
        b.element(n("QRLabel27"))->text = QRLabel27;
        b.element(n("QRLabel11"))->text = QRLabel11;
        for (const char *nome : {"QRLabelGrupo0", "QRLabelGrupo1", "QRQuant0", "QRQuant1", "QRUnit0", "QRUnit1",
                                 "QRTotal0", "QRTotal1"})
            b.element(n(nome))->visible = !Simples;
    };

    const auto somas = [&](ReportBand &b, double y, const QString &legenda, const char *nomeLegenda,
                           const char *formato) {
        b.label(legenda, {14, y, 80, 4}).bold().named(n(nomeLegenda));
        const struct {
            const char *campo;
            double x;
            bool simples;
        } colunas[] = {{"SAIDA", xGrupos[0], false},        {"TOTALSAIDA", xGrupos[0] + 29, false},
                       {"DEVOLUCAO", xGrupos[1], false},    {"TOTALDEV", xGrupos[1] + 29, false},
                       {"CONSQTDE", xGrupos[2], true},      {"TOTALCONS", xGrupos[2] + 29, true}};
        for (const auto &c : colunas) {
            const bool quantidade = !QString::fromLatin1(c.campo).startsWith(u'T');
            ReportElement &e = b.sum(n(c.campo), {c.x, y, quantidade ? 14.0 : 19.0, 4})
                                   .format(quantidade ? n("#,##0.0") : n(formato))
                                   .alignRight()
                                   .bold()
                                   .named(n(nomeLegenda) + n(c.campo));
            if (!c.simples) {
                ReportElement *p = &e;
                auto antes = b.beforePrint;
                b.beforePrint = [this, p, antes](ReportBand &banda, bool &imprime) {
                    if (antes)
                        antes(banda, imprime);
                    p->visible = !Simples;
                };
            }
        }
    };

    m_grupo1 = &detail(&m_linhas, 4).addGroup(
        [this](const PrintContext &c) { return c.value(ExpressaoGrupo1); }, 6);
    ReportBand &g1 = m_grupo1->header();
    g1.label(QStringLiteral("Centro de Custo:"), {0, 1, 25, 4}).bold().named(n("QRLabel1"));
    g1.field(n("CCUSTO"), {25, 1, 12, 4}).bold().named(n("QRDBText8"));
    g1.field(n("A_NOME"), {37, 1, 122, 4}).bold().named(n("QRDBText11"));
    g1.label(QStringLiteral("Direto - "), {160, 1, 14, 4}).bold().named(n("QRLabel38"));
    g1.field(n("PADRAO"), {174, 1, 12, 4}).bold().named(n("QRDBText14"));
    g1.beforePrint = [this](ReportBand &b, bool &) {
        b.element(n("QRLabel1"))->text = QRLabel1;
        // grouped by product, the header names the product by its public code and shows
        // whether it is a standard item
        const bool porProduto = ExpressaoGrupo1 == u"PRODUTO";
        b.element(n("QRDBText8"))->field = porProduto ? n("CODPUBLICO") : n("CCUSTO");
        b.element(n("QRDBText11"))->field = porProduto ? n("PRODUTO") : n("A_NOME");
        b.element(n("QRLabel38"))->visible = porProduto;
        b.element(n("QRDBText14"))->visible = porProduto;
    };
    m_grupo2 = &detail().addGroup(n("NOME"), 5);
    m_grupo2->header().label(QStringLiteral("Classe:"), {4, 0.5, 14, 4}).bold();
    m_grupo2->header().field(n("NOME"), {18, 0.5, 150, 4}).bold();
    m_grupo3 = &detail().addGroup(n("NOMEGRUPO"), 5);
    m_grupo3->header().label(QStringLiteral("Grupo:"), {8, 0.5, 14, 4}).bold();
    m_grupo3->header().field(n("NOMEGRUPO"), {22, 0.5, 150, 4}).bold();

    ReportBand &linhaBanda = detail().band();
    m_mobilia.Zebrado(linhaBanda, MobiliaRelatorio::CorZebrado::Fixa, [this] { return x_Zebra == 1; });
    linhaBanda.field(n("CODIGOMM"), {0, 0, 14, 4}).named(n("w_Variavel1"));
    ReportElement &produto = linhaBanda.field(n("PRODUTO"), {14, 0, 86, 4}).named(n("w_Variavel2"));
    ReportElement &unidade = linhaBanda.field(n("UNIDADE"), {170, 0, 25, 4}).named(n("w_Unidade"));
    const struct {
        const char *q, *u, *t;
    } grupos[] = {{"SAIDA", "CMU", "TOTALSAIDA"}, {"DEVOLUCAO", "CMUDEV", "TOTALDEV"}, {"CONSQTDE", "CMUTOTAL", "TOTALCONS"}};
    std::vector<ReportElement *> colunasCompletas;
    for (int g = 0; g < 3; ++g) {
        const double x = xGrupos[g];
        ReportElement *q = &linhaBanda.field(n(grupos[g].q), {x, 0, 14, 4}).format(n("#,##0.###")).alignRight();
        ReportElement *u = &linhaBanda.field(n(grupos[g].u), {x + 14, 0, 15, 4}).format(n("0.000")).alignRight();
        ReportElement *t = &linhaBanda.field(n(grupos[g].t), {x + 29, 0, 19, 4}).format(n("0.00")).alignRight();
        if (g < 2)
            colunasCompletas.insert(colunasCompletas.end(), {q, u, t});
    }
    linhaBanda.field(n("CLASSEABC"), {252, 0, 12, 4}).alignCenter();
    auto antesLinha = linhaBanda.beforePrint;
    linhaBanda.beforePrint = [this, antesLinha, &produto, &unidade, colunasCompletas](ReportBand &b, bool &imprime) {
        if (antesLinha)
            antesLinha(b, imprime);
        if (!Lista) {
            imprime = false;
            return;
        }
        b.element(n("w_Variavel1"))->field = Variavel1;
        produto.field = Simples ? Variavel2 : Variavel3;
        produto.rect.setWidth(Simples ? 156 : 86);
        unidade.visible = Simples;
        for (ReportElement *e : colunasCompletas)
            e->visible = !Simples;
        produto.color = m_linhas.value(n("VERMELHO")).toBool() ? Qt::red : Qt::black;
    };

    // footers: product group, class, first grouping
    ReportBand &rodapeGrupo = m_grupo3->footer(5);
    somas(rodapeGrupo, 0.5, QStringLiteral("Total do Grupo:"), "QRBand4", "0.00");
    auto antesGrupo = rodapeGrupo.beforePrint;
    rodapeGrupo.beforePrint = [this, antesGrupo](ReportBand &b, bool &imprime) {
        if (antesGrupo)
            antesGrupo(b, imprime);
        imprime = m_rodapeGrupo < m_imprime.grupo.size() && m_imprime.grupo[m_rodapeGrupo];
        ++m_rodapeGrupo;
    };
    ReportBand &rodapeClasse = m_grupo2->footer(5);
    somas(rodapeClasse, 0.5, QStringLiteral("Total da Classe:"), "Sumario", "0.00");
    auto antesClasse = rodapeClasse.beforePrint;
    rodapeClasse.beforePrint = [this, antesClasse](ReportBand &b, bool &imprime) {
        if (antesClasse)
            antesClasse(b, imprime);
        imprime = m_rodapeClasse < m_imprime.classe.size() && m_imprime.classe[m_rodapeClasse];
        ++m_rodapeClasse;
    };
    ReportBand &rodapeCusto = m_grupo1->footer(6);
    somas(rodapeCusto, 1, QStringLiteral("Total do C. Custo:"), "QRBand3", "0.00");
    auto antesCusto = rodapeCusto.beforePrint;
    rodapeCusto.beforePrint = [this, antesCusto](ReportBand &b, bool &imprime) {
        if (antesCusto)
            antesCusto(b, imprime);
        b.element(n("QRBand3"))->text = QRLabel14;
    };

    ReportBand &fim = summary(40);
    fim.line(QLineF(0, 0.5, 264, 0.5));
    somas(fim, 1.5, QStringLiteral("Total Geral:"), "SumarioGeral", "0.000");
    fim.expression([this](const PrintContext &) -> QVariant { return FraseEstoque(); }, {0, 7, 264, 4})
        .named(n("QRLabel2"));
    ReportElement &status = fim.expression([this](const PrintContext &) -> QVariant { return QRMemoStatus.join(u'\n'); },
                                           {0, 12, 264, 4})
                                .wrap()
                                .named(n("QRMemoStatus"));
    status.font.family = n("Courier New");
    ReportElement &memo = fim.expression([this](const PrintContext &) -> QVariant { return QRMemo1.join(u'\n'); },
                                         {0, 17, 150, 4})
                              .wrap()
                              .named(n("QRMemo1"));
    memo.font.family = n("Courier New");
    const struct {
        const char *legenda, *nome;
        double *valor;
    } categorias[] = {{"Total de Medicamento:", "QRLabelMedicamento", &x_TotalMedicamento},
                      {"Total de Material:", "QRLabelMaterial", &x_TotalMaterial},
                      {"OPME:", "QRLabelOPME", &x_TotalOrteseProtese},
                      {"Outros:", "QRLabelOutros", &x_Outros}};
    double y = 17;
    for (const auto &c : categorias) {
        fim.label(QString::fromUtf8(c.legenda), {170, y, 40, 4}).bold().named(n(c.nome));
        double *valor = c.valor;
        fim.expression([valor](const PrintContext &) -> QVariant { return formata(*valor, "#,##0.00"); },
                       {210, y, 30, 4})
            .alignRight()
            .named(n(c.nome) + n("Valor"));
        y += 5;
    }
    fim.beforePrint = [this](ReportBand &b, bool &) {
        // a company of type 3 keeps only the OPME caption and the others
        const bool tipo3 = m_tipoEmpresa == u"3";
        for (const char *nome : {"QRLabelMedicamento", "QRLabelMedicamentoValor", "QRLabelMaterial",
                                 "QRLabelMaterialValor", "QRLabelOPMEValor"})
            b.element(n(nome))->visible = !tipo3;
    };
    m_mobilia.Rodape(QStringLiteral("BalancoEstoqueCC"), MobiliaRelatorio::CorRodape::CorRelatorio);

    beforePrint = [this](Report &) { Calcula(); };
}

void TBalancoEstoqueCC::Calcula()
{
    iniciaSaida();
    preparaLinhas();
}

QString TBalancoEstoqueCC::FraseEstoque() const
{
    return QRLabel2
           + (m_stok == u"0" ? QStringLiteral(" Relatório se Refere ao movimentação de Todos os estoques da empresa")
                             : QStringLiteral(" Relatório se Refere ao movimentação do Estoque nº ") + m_stok);
}

void TBalancoEstoqueCC::iniciaSaida()
{
    iniciaRun();
    QRMemo1.clear();
    ErroPlanilha.clear();
    CCustosVendaSaida = parametro(QStringLiteral("CCustosVendaSaida"));
    m_tipoEmpresa = TipoEmpresa ? TipoEmpresa() : QString();
    linha = 4;
    x_TotalMedicamento = x_TotalMaterial = x_TotalOrteseProtese = x_Outros = 0;
    y_TotalMedicamento = y_TotalMaterial = y_TotalOrteseProtese = y_Outros = 0;
    m_ultimoTotalGrupo = 0;
    m_rodapeGrupo = m_rodapeClasse = 0;
    m_imprime = {};

    // the class header and footer only when the range holds more than one class
    const QVariant tipo1 = Produtos.params().byName(QStringLiteral("tipo1")).value();
    const QVariant tipo2 = Produtos.params().byName(QStringLiteral("tipo2")).value();
    const bool variasClasses = tipo1.toString() != tipo2.toString();
    m_grupo1->enabled = QRGroup1;
    m_grupo1->forceNewPage = Grupo1NovaPagina;
    m_grupo1->footer().visible = QRBand3;
    m_grupo2->enabled = variasClasses;
    m_grupo2->header().visible = QRGroup2Visivel;
    m_grupo2->footer().visible = variasClasses;
    m_grupo3->enabled = QRGroup3;
    m_grupo3->header().visible = QRGroup3Visivel;
    m_grupo3->footer().visible = QRBand4;
}

void TBalancoEstoqueCC::preparaLinhas()
{
    m_linhas.clear();
    const QDate data1 = dataDe(w_DataInicial);
    const QDate data2 = dataDe(w_DataFinal);
    const int stok = Produtos.params().byName(QStringLiteral("stok")).value().toInt();
    const QString modo = QRLabel27.trimmed();
    const bool saldo = modo == u"Saldo";
    Custos.Inicia({data1, data2, CustoGeral ? 0 : stok, PrecoUltimaCompra, Inflacao, true, saldo});

    // the product's unit, when the unit column is asked for
    QHash<int, QString> unidades;
    const auto medida = [&](int produto) -> QString {
        if (!cbUnidade)
            return {};
        const auto it = unidades.constFind(produto);
        return it != unidades.constEnd()
                   ? *it
                   : unidades[produto] = unidade(produto, QStringLiteral("inner join produtos on "
                                                                         "(produtos.cod_embalagem=medidas.unidade)"));
    };

    const int largura = int(std::size(ColunasConsulta) + std::size(ColunasCalculadas));
    std::vector<QVariantList> linhas = leLinhas(ColunasConsulta, largura);
    if (linhas.empty())
        return;

    const auto texto = [](const QVariant &v) { return v.toString().trimmed(); };

    // the export's header, whatever the switch; a run without rows writes nothing
    Texto.AdicionaLinha(Texto.Ativo() ? CabecalhoTexto
                                      : QStringLiteral("Comp;Centro de Custo;Cód. Item;Descrição;Classe;Sub-Classe;Quantidade;"
                                             "Valor Total"));

    std::unique_ptr<PlanilhaBalancoCC> planilha;
    if (TipoExcel && NovaPlanilha) {
        planilha = NovaPlanilha();
        planilha->Celula(1, 1, QStringLiteral("**** Balanço Centro de Custo Resumido ****"));
        planilha->Celula(2, 1, QStringLiteral("Data:") + w_DataInicial + QStringLiteral(" até ") + w_DataFinal);
        planilha->Celula(3, 1, QString());
        const char *cabecalho[] = {"Codigo", "Descrição", "Valor", "Medicamento", "Material", "OPME", "Outros"};
        for (int c = 0; c < 7; ++c)
            planilha->Celula(4, c + 1, QString::fromUtf8(cabecalho[c]));
    }

    // groups as the layout breaks them: an outer change closes the inner groups too
    QStringList gruposResumo;
    std::vector<double> totaisResumo;
    double totalGrupo = 0, totalClasse = 0, totalCusto = 0;
    // the keys as the layout compares them, untrimmed
    const int colunaGrupo1 = PosicaoColuna(ColunasConsulta, ColunasCalculadas, ExpressaoGrupo1.toStdString());
    const auto chaves = [&](const QVariantList &l) {
        std::vector<QVariant> k;
        if (QRGroup1)
            k.push_back(l.value(colunaGrupo1));
        if (m_grupo2->enabled)
            k.push_back(l.value(C("NOME")));
        if (QRGroup3)
            k.push_back(l.value(C("NOMEGRUPO")));
        return k;
    };
    const int nivelGrupo3 = QRGroup3 ? int(QRGroup1) + int(m_grupo2->enabled) : -1;
    const int nivelClasse = m_grupo2->enabled ? int(QRGroup1) : -1;
    const int nivelCusto = QRGroup1 ? 0 : -1;
    const auto fechaGrupos = [&](int nivel, double ultimoTotalCons) {
        // inner footers first, as they print
        if (nivelGrupo3 >= nivel && nivelGrupo3 >= 0) {
            m_ultimoTotalGrupo = totalGrupo;
            m_imprime.grupo.push_back(totalGrupo != ultimoTotalCons && !SoProduto && !AgruparSubGrupo);
            totalGrupo = 0;
        }
        if (nivelClasse >= nivel && nivelClasse >= 0) {
            m_imprime.classe.push_back(totalClasse != m_ultimoTotalGrupo && !SoProduto && !cbAgruparGrupo);
            totalClasse = 0;
        }
        if (nivelCusto >= nivel && nivelCusto >= 0) {
            if (planilha) {
                planilha->Celula(linha, 3, RoundTo(totalCusto, 2));
                planilha->Celula(linha, 4, RoundTo(y_TotalMedicamento, 2));
                planilha->Celula(linha, 5, RoundTo(y_TotalMaterial, 2));
                planilha->Celula(linha, 6, RoundTo(y_TotalOrteseProtese, 2));
                planilha->Celula(linha, 7, RoundTo(y_Outros, 2));
            }
            totalCusto = 0;
        }
    };

    std::vector<QVariant> anteriores;
    double ultimoTotalCons = 0;
    const QString mesAno = data2.toString(QStringLiteral("MMyyyy"));
    for (QVariantList &l : linhas) {
        const int produto = l[C("CODIGOMM")].toInt();
        const double saida = l[C("SAIDA")].toDouble();
        const double devolucao = l[C("DEVOLUCAO")].toDouble();
        const Figuras f = figuras(produto, saida, devolucao, QStringLiteral("Consumo"), false);
        const double cmu = f.cmu, cmudev = f.cmudev, consQtde = f.consQtde, cmuTotal = f.cmuTotal;
        const double totalSaida = f.totalSaida, totalDev = f.totalDev, totalCons = f.totalCons;
        const QString grupo = texto(l[C("GRUPO")]);
        const QString nomeGrupo = l[C("GRUPO")].toString() + QLatin1Char(' ') + l[C("SUBGRUPO")].toString();
        const QString nomeProduto = l[C("PRODUTO")].toString();
        const QString desc = descProduto(l[C("CODPUBLICO")], nomeProduto);
        l[C("NOMEGRUPO")] = nomeGrupo;
        l[C("CMU")] = cmu;
        l[C("CMUDEV")] = cmudev;
        l[C("CMUTOTAL")] = cmuTotal;
        l[C("TOTALSAIDA")] = totalSaida;
        l[C("TOTALDEV")] = totalDev;
        l[C("TOTALCONS")] = totalCons;
        l[C("CONSQTDE")] = consQtde;
        // the simple layout may show the returns or the exits in the third group; the totals
        // by group and category stay those of the consumption
        if (Simples && ColunaConsumo == u"Devolução") {
            l[C("CONSQTDE")] = devolucao;
            l[C("CMUTOTAL")] = cmudev;
            l[C("TOTALCONS")] = totalDev;
        } else if (Simples && ColunaConsumo == u"Saida") {
            l[C("CONSQTDE")] = saida;
            l[C("CMUTOTAL")] = cmu;
            l[C("TOTALCONS")] = totalSaida;
        }
        l[C("DESCPRODUTO")] = desc;
        l[C("UNIDADE")] = medida(produto);
        l[C("VERMELHO")] = f.vermelho;

        const std::vector<QVariant> k = chaves(l);
        int quebra = -1;
        if (!anteriores.empty())
            for (size_t i = 0; i < k.size(); ++i)
                if (k[i] != anteriores[i]) {
                    quebra = int(i);
                    break;
                }
        if (quebra >= 0)
            fechaGrupos(quebra, ultimoTotalCons);
        if (planilha && QRGroup1 && (anteriores.empty() || quebra == 0)) {
            ++linha;
            planilha->Celula(linha, 1, texto(l[C("CCUSTO")]));
            planilha->Celula(linha, 2, texto(l[C("A_NOME")]));
            y_TotalMedicamento = y_TotalMaterial = y_TotalOrteseProtese = y_Outros = 0;
        }
        anteriores = k;

        // the summary by product group: its first row's value to cents, then plain sums
        if (const qsizetype i = gruposResumo.indexOf(grupo); i < 0) {
            gruposResumo << grupo;
            totaisResumo.push_back(RoundTo(totalCons, 2));
        } else {
            totaisResumo[size_t(i)] += totalCons;
        }
        if (Lista) {
            if (Texto.Ativo())
                Texto.AdicionaLinha(ExportaRelatorioTxt::Linha({l[C("A_NOME")], l[C("NOME")], nomeGrupo,
                                                                l[C("CODIGOMM")], nomeProduto, l[C("UNIDADE")], saida,
                                                                cmu, totalSaida, devolucao, cmudev, totalDev, consQtde,
                                                                cmuTotal, totalCons},
                                                               true));
            else
                Texto.AdicionaLinha(QStringList{mesAno, l[C("A_NOME")].toString(), l[C("CODIGOMM")].toString(),
                                                nomeProduto, l[C("GRUPO")].toString(), l[C("SUBGRUPO")].toString(),
                                                ExportaRelatorioTxt::Campo(consQtde), formata(totalCons, "#,##0.00")}
                                        .join(u';'));
        }
        if (ExibirProdNegativo && (saida < 0 || devolucao < 0 || consQtde < 0)) {
            QRMemoStatus << linhaNegativa(QStringLiteral("CódProd="), l[C("CODIGOMM")], nomeProduto,
                                          l[C("A_NOME")].toString(), saida, devolucao, consQtde,
                                          QStringLiteral(" QtdConsumo="));
            QRMemoStatus << QString();
        }
        const QString agrupamento = texto(l[C("AGRUPAMENTO")]);
        double *x = &x_Outros, *y = &y_Outros;
        if (texto(l[C("ORTESEPROTESE")]) == u"S")
            x = &x_TotalOrteseProtese, y = &y_TotalOrteseProtese;
        else if (CodigosMedicamento.contains(agrupamento))
            x = &x_TotalMedicamento, y = &y_TotalMedicamento;
        else if (CodigosMaterial.contains(agrupamento))
            x = &x_TotalMaterial, y = &y_TotalMaterial;
        *x += totalCons;
        *y += totalCons;

        totalGrupo += totalCons;
        totalClasse += totalCons;
        totalCusto += totalCons;
        ultimoTotalCons = totalCons;
        m_linhas.addRow(l);
    }
    fechaGrupos(0, ultimoTotalCons);

    QRMemo1 << CompletaDireita(QStringLiteral("Grupo de Produtos"), 60) + CompletaEsquerda(QStringLiteral("Total do Grupo"), 20)
            << Replica(QStringLiteral("="), 80);
    for (qsizetype i = 0; i < gruposResumo.size(); ++i)
        if (totaisResumo[size_t(i)] != 0)
            QRMemo1 << CompletaDireita(gruposResumo[i], 60) + CompletaEsquerda(formata(totaisResumo[size_t(i)], "#,##0.000"), 20);

    // a sheet that could not be written is told; the preview still shows
    if (planilha)
        if (const ExportResult r = planilha->Conclui(); !r) {
            ErroPlanilha = r.message;
            Prompter::current().error(r.message);
        }
}
