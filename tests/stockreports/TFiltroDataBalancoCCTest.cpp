#include "ConsumoCC.h"

#include "stockreports/PlanilhaBalancoCC.h"
#include "stockreports/TBalancoEstoqueCC.h"
#include "stockreports/TFiltroDataBalancoCC.h"

#include "data/DbError.h"
#include "data/FieldType.h"

#include <QDateTime>
#include <QHash>

#include <map>

namespace {

struct PlanilhaGravada : PlanilhaBalancoCC {
    QStringList *celulas;
    explicit PlanilhaGravada(QStringList *c) : celulas(c) {}
    void Celula(int linha, int coluna, const QVariant &valor) override
    {
        *celulas << QStringLiteral("%1,%2=%3").arg(linha).arg(coluna).arg(valor.toString());
    }
    ExportResult Conclui() override { return ExportResult::success(); }
};

// The dialog over the ledger, February 2026, with the shared report, company and user
// parameters from the maps and the outputs recorded.
struct Dialogo : ConsumoCC {
    std::unique_ptr<TBalancoEstoqueCC> rel;
    std::unique_ptr<TFiltroDataBalancoCC> f;
    QHash<QString, QString> parametros, usuario;
    SaidaGravada saida;
    QStringList planilha;
    QStringList focos;

    Dialogo()
    {
        rel = std::make_unique<TBalancoEstoqueCC>(ambiente.sgbd->TransZelva(), ambiente.dados.get());
        rel->TipoEmpresa = [] { return QStringLiteral("1"); };
        rel->NovaPlanilha = [this] { return std::make_unique<PlanilhaGravada>(&planilha); };
        f = std::make_unique<TFiltroDataBalancoCC>(*ambiente.dados, tabela.get());
        f->Parametro = [this](const QString &p) { return parametros.value(p); };
        f->ParametroUsuario = [this](const QString &p) { return usuario.value(p); };
        f->Acesso = [](const QString &, const QString &) { return true; };
        f->TipoEmpresa = [] { return QStringLiteral("4"); };
        f->Balanco = [this]() -> TBalancoEstoqueCC & { return *rel; };
        f->setSaida(&saida);
        QObject::connect(f.get(), &FiltroRelatorio::focoPedido, [this](const QString &c) { focos << c; });
        f->FormShow();
        f->FormActivate();
        f->w_Data1 = QDate(2026, 2, 1);
        f->w_Data2 = QDate(2026, 2, 28);
    }
    void marca(const char *caixa, bool marcado) { f->CaixaClick(QString::fromLatin1(caixa), marcado), f->caixa(QString::fromLatin1(caixa))->marcado = marcado; }

    // The rows of the last output: group key (A_NOME) and product, with exits, returns and value.
    std::map<std::pair<QString, int>, std::tuple<double, double, double>> linhas() const
    {
        std::map<std::pair<QString, int>, std::tuple<double, double, double>> r;
        const MemoryRowSource &m = rel->linhas();
        const auto v = [&](int i, const char *c) { return m.at(i, m.indexOf(QString::fromLatin1(c))); };
        for (int i = 0; i < m.rowCount(); ++i)
            r[{v(i, "A_NOME").toString().trimmed(), v(i, "CODIGOMM").toInt()}] = {
                Convert::toDecimal(v(i, "SAIDA")).toDouble(), Convert::toDecimal(v(i, "DEVOLUCAO")).toDouble(),
                Convert::toDecimal(v(i, "TOTALCONS")).toDouble()};
        return r;
    }
};

} // namespace

// Each option's condition, in the order they join the filter line.
TEST(TFiltroDataBalancoCC, CondicoesDaLinhaDeFiltro)
{
    Dialogo d;
    const struct Caso {
        const char *nome;
        std::function<void(Dialogo &)> escolhe;
        const char *linha;
    } casos[] = {
        {"preset", [](Dialogo &) {}, "where ( TIPOSAIDA <> '9' ) and ((produtos.ativo='S') or (produtos.ativo is null))"},
        {"ccih", [](Dialogo &x) { x.f->ComboBox1 = 0, x.marca("cbAtivo", false), x.marca("cbCCIH", true); },
         "where (produtos.ccih='S')"},
        {"cps", [](Dialogo &x) { x.f->ComboBox1 = 0, x.marca("cbAtivo", false), x.marca("Cb_ConsumoCPS", true); },
         "where codigocps>0"},
        {"curva abc",
         [](Dialogo &x) { x.parametros[QStringLiteral("BalancoCCustoCurvaABC")] = QStringLiteral("S"), x.marca("cbAtivo", false); },
         "where (balancoccusto.tiposaida <> '9') and (NOT (balancoccusto.saida > 0 and balancoccusto.tiposaida in "
         "('2','4','5','8','A','B','C','D','E')))"},
        {"tipo", [](Dialogo &x) { x.f->ComboBox1 = 5, x.marca("cbAtivo", false); }, "where balancoccusto.tiposaida = '4'"},
        {"produto e flags",
         [](Dialogo &x) {
             x.f->ComboBox1 = 0, x.marca("cbAtivo", false);
             x.f->CheckBox4Click(false), x.f->w_Codigo = QStringLiteral(" 12 ");
             x.marca("cbControlado", true), x.marca("cbAltavigilancia", true), x.marca("cbantibiotico", true);
         },
         "where balancoccusto.codigomm=12 and (produtos.controlado='S') and (produtos.ALTAVIGILANCIA='S') and "
         "(produtos.antibiotico='S')"},
        {"grupo e sub-grupo",
         [](Dialogo &x) {
             x.f->ComboBox1 = 0, x.marca("cbAtivo", false);
             FaixaFiltro &g = *x.f->faixa(FaixaFiltro::Tipo::Grupo);
             g.TodosClick(false), g.SaiCodigo1(QStringLiteral("2")), g.SaiCodigo2(QStringLiteral("7"));
             x.f->CheckBox6Click(false), x.f->ed2subgrupo1 = QStringLiteral("3");
         },
         "where (produtos.grupo between 2 and 7) and (produtos.subgrupo =3)"},
        {"simples devolucao",
         [](Dialogo &x) { x.f->ComboBox1 = 0, x.marca("cbAtivo", false), x.marca("cbModeloSimple", true), x.f->cbTipoCosumo = 1; },
         "where balancoCCusto.devolucao <> 0"},
        {"nenhuma", [](Dialogo &x) { x.f->ComboBox1 = 0, x.marca("cbAtivo", false); }, ""},
    };
    for (const Caso &c : casos) {
        Dialogo x;
        c.escolhe(x);
        const std::optional<QString> linha = x.f->LinhaFiltro();
        ASSERT_TRUE(linha.has_value()) << c.nome;
        EXPECT_EQ(*linha, QString::fromUtf8(c.linha)) << c.nome;
    }
}

// A code that is not a whole number never reaches the query: the dialog refuses it, puts the
// focus on it and outputs nothing.
TEST(TFiltroDataBalancoCC, CodigoQueNaoEhNumeroInteiroEhRecusado)
{
    const struct {
        const char *produto, *subgrupo, *mensagem, *foco;
    } casos[] = {
        {"12a", nullptr, "Favor selecionar um produto", "w_Codigo"},
        {"1 or 1=1", nullptr, "Favor selecionar um produto", "w_Codigo"},
        {"  ", nullptr, "Favor selecionar um produto", "w_Codigo"},
        {nullptr, "2)--", "Favor selecionar um sub-grupo de produto", "ed2subgrupo1"},
    };
    for (const auto &c : casos) {
        Dialogo d;
        if (c.produto)
            d.f->CheckBox4Click(false), d.f->w_Codigo = QString::fromLatin1(c.produto);
        if (c.subgrupo)
            d.f->CheckBox6Click(false), d.f->ed2subgrupo1 = QString::fromLatin1(c.subgrupo);
        d.ambiente.prompter.shown.clear();
        d.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
        EXPECT_TRUE(d.saida.chamadas.isEmpty());
        EXPECT_FALSE(d.rel->Produtos.active());
        EXPECT_EQ(d.ambiente.prompter.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(d.focos, QStringList{QString::fromLatin1(c.foco)});
        // "&Arquivo" refuses it the same way
        bool aberta = false;
        TFiltroData::AbreExportaContabil = [&](const TFiltroData::ParametrosExportaContabil &) { aberta = true; };
        d.f->BitBtn1Click();
        TFiltroData::AbreExportaContabil = {};
        EXPECT_FALSE(aberta);
    }
}

TEST(TFiltroDataBalancoCC, LinhasDeCadaModo)
{
    Dialogo d;
    const QString uti = QStringLiteral("UTI ADULTO"), cir = QStringLiteral("CENTRO CIRURGICO"),
                  ped = QStringLiteral("PEDIATRIA");
    using L = std::tuple<double, double, double>;

    // by cost centre: the adjustment (type 9) is no consumption
    d.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(d.saida.chamadas, QStringList{"tela"});
    EXPECT_EQ(d.rel->w_Titulo, QStringLiteral("Relatório de Consumo - Geral"));
    auto r = d.linhas();
    EXPECT_EQ(r.size(), 5u);
    EXPECT_EQ(r.at({uti, d.amoxicilina}), L(10, 1, 18));
    EXPECT_EQ(r.at({cir, d.amoxicilina}), L(5, 0, 10));
    EXPECT_EQ(r.at({ped, d.amoxicilina}), L(4, 0, 8));
    EXPECT_EQ(r.at({uti, d.buscopan}), L(2, 3, -3));
    EXPECT_EQ(r.at({cir, d.dipirona}), L(3, 0, 4.5));
    EXPECT_TRUE(d.saida.textos.contains(QStringLiteral("Total do C. Custo:")));

    // by business unit, right after: the units' names head the groups
    d.marca("cbUN", true);
    d.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    r = d.linhas();
    EXPECT_EQ(r.at({QStringLiteral("HOSPITAL"), d.amoxicilina}), L(15, 1, 28));
    EXPECT_EQ(r.at({QStringLiteral("AMBULATORIO"), d.amoxicilina}), L(4, 0, 8));
    EXPECT_TRUE(d.saida.textos.contains(QStringLiteral("Unidade Negócio:")));
    d.marca("cbUN", false);

    // per product: one line per product and cost centre, grouped by product; the group line
    // names the product by its public code and shows its standard flag
    EXPECT_FALSE(d.saida.textos.contains(QStringLiteral("Direto - ")));
    d.zelva(QStringLiteral("UPDATE PRODUTOS SET CODPUBLICO = 'AMX500', PADRAO = 'S' WHERE NUMERO = :P"),
            {{QStringLiteral("P"), d.amoxicilina}});
    d.marca("cbRMA", true);
    d.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_TRUE(d.saida.de("QRDBText8").contains(QStringLiteral("AMX500")));
    EXPECT_TRUE(d.saida.de("QRDBText11").contains(QStringLiteral("AMOXICILINA 500 MG")));
    EXPECT_EQ(d.saida.de("QRDBText14").count(QStringLiteral("S")), 1) << "only amoxicillin is standard";
    EXPECT_EQ(d.saida.de("QRLabel38").size(), d.saida.de("QRDBText11").size()) << "\"Direto - \" on every product";
    EXPECT_EQ(d.rel->Produtos.selectSql()[8],
              QStringLiteral("order by produtos.a_nome, ccusto.a_nome, classes.nome, grupo1.a_nome, grupo2.a_nome"));
    EXPECT_EQ(d.linhas().size(), 5u);
    EXPECT_TRUE(d.saida.textos.contains(QStringLiteral("Total do Produto:")));
    EXPECT_TRUE(d.saida.textos.contains(QStringLiteral("C. de Custo")));
    d.marca("cbRMA", false);

    // summary: no cost centres, one line per product
    d.f->w_ResumoClick(true);
    d.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    r = d.linhas();
    EXPECT_EQ(r.size(), 3u);
    EXPECT_EQ(r.at({QString(), d.amoxicilina}), L(19, 1, 36));
    EXPECT_FALSE(d.saida.textos.contains(QStringLiteral("Total do C. Custo:")));
    d.f->w_ResumoClick(false);

    // one stock: its name in the title, its movement only
    d.f->w_TodosEstoquesClick(false);
    d.f->GrupoUnidadeEstoqueVisivel = true;
    d.f->w_Estoque = 2;
    d.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(d.rel->w_Titulo, QStringLiteral("Relatório de Consumo - ALMOXARIFADO"));
    EXPECT_EQ(d.linhas().size(), 1u);
    EXPECT_EQ(d.rel->FraseEstoque(), QStringLiteral(" Relatório se Refere ao movimentação do Estoque nº 2"));
}

// Every output sets what it shows: a "Simples" output of the returns leaves nothing behind
// for the next full one, and a single stock is never valued at the last purchase price an
// all-stocks output chose.
TEST(TFiltroDataBalancoCC, CadaSaidaDefineTodasAsColunas)
{
    Dialogo d;
    // The pages are compared across outputs: their footer's clock must not move in between.
    d.rel->setPrintTime(QDateTime(QDate(2026, 3, 2), QTime(10, 30)));
    d.parametros[QStringLiteral("SimplesBalCCusto")] = QStringLiteral("S");
    d.f->FormShow();
    const QString uti = QStringLiteral("UTI ADULTO");
    using L = std::tuple<double, double, double>;
    d.marca("cbAgruparGrupo", true);
    d.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    const auto completa = d.linhas();
    const QStringList textosCompletos = d.saida.textos;

    d.marca("cbModeloSimple", true);
    d.f->cbTipoCosumo = 1;
    d.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(d.rel->QRLabel27, QStringLiteral("Devolução"));
    // the return lines alone, their value in the third group
    EXPECT_EQ(d.linhas().size(), 2u);
    EXPECT_EQ(d.linhas().at({uti, d.buscopan}), L(0, 3, 9));

    d.marca("cbModeloSimple", false);
    d.marca("cbAgruparGrupo", true);
    d.marca("AgruparSubGrupo", true);
    d.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(d.linhas(), completa);
    EXPECT_EQ(d.rel->QRLabel27, QStringLiteral("Consumo"));
    EXPECT_EQ(d.saida.textos, textosCompletos);

    // all stocks at the last purchase price, then one stock at its average costs
    d.usuario[QStringLiteral("UltEntradaCompra")] = QStringLiteral("S");
    d.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_TRUE(d.rel->PrecoUltimaCompra);
    d.f->w_TodosEstoquesClick(false);
    d.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_FALSE(d.rel->PrecoUltimaCompra);

    // ordering by name with one of the two groupings still sets the ordering
    d.parametros[QStringLiteral("OrdenarProdutosPorNome")] = QStringLiteral("S");
    d.marca("cbAgruparGrupo", false);
    d.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(d.rel->Produtos.selectSql()[8],
              QStringLiteral("order by ccusto.a_nome, grupo1.a_nome, grupo2.a_nome, produtos.a_nome asc"));
}

TEST(TFiltroDataBalancoCC, OpcoesDoDialogoExcelEArquivoContabil)
{
    Dialogo d;
    // "Todos os Estoques?" hides and unticks "Custo Geral"; "Resumo" and "Total por Saída" exclude each other
    d.f->w_TodosEstoquesClick(false);
    EXPECT_TRUE(d.f->caixa(QStringLiteral("cbCustoGeral"))->visivel);
    d.marca("cbCustoGeral", true);
    d.f->w_TodosEstoquesClick(true);
    EXPECT_FALSE(d.f->caixa(QStringLiteral("cbCustoGeral"))->visivel);
    EXPECT_FALSE(d.f->marcada(QStringLiteral("cbCustoGeral")));
    d.marca("cbTotalporSaida", true);
    d.f->w_ResumoClick(true);
    EXPECT_FALSE(d.f->marcada(QStringLiteral("cbTotalporSaida")));
    EXPECT_FALSE(d.f->w_ZebraHabilitado());
    d.marca("cbTotalporSaida", true);
    EXPECT_FALSE(d.f->w_Resumo);
    EXPECT_EQ(d.f->ComboBox1Itens.size(), 23);
    EXPECT_EQ(d.f->ComboBox1Itens.at(d.f->ComboBox1), QStringLiteral("Todos Consumos"));

    // Excel: the preview with the report's own workbook; "&Tela" writes none
    d.f->BotaoSaidaClick(FiltroRelatorio::TagExcel);
    EXPECT_EQ(d.saida.chamadas, QStringList{"tela"});
    EXPECT_TRUE(d.planilha.contains(QStringLiteral("1,1=**** Balanço Centro de Custo Resumido ****")));
    d.planilha.clear();
    d.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_TRUE(d.planilha.isEmpty());

    // the inflation index of the installations that use it, typed as every box takes a
    // number; cancelling keeps 1; a text that is no number is refused and nothing is shown
    d.f->ComInflacao = [] { return true; };
    const struct {
        std::optional<QString> digitado;
        double inflacao;
        const char *recusa;
    } indices[] = {
        {QStringLiteral("1,5"), 1.5, nullptr},
        {QStringLiteral("1.180"), 1180, nullptr},
        {QStringLiteral("1.180,25"), 1180.25, nullptr},
        {std::nullopt, 1.0, nullptr},
        {QStringLiteral("abc"), 0, "'abc' não é um valor numérico válido"},
        {QStringLiteral("1.5"), 0, "'1.5' não é um valor numérico válido"},
    };
    for (const auto &i : indices) {
        SCOPED_TRACE(i.digitado.value_or(QStringLiteral("cancelled")).toStdString());
        d.rel->Inflacao = -1;
        d.saida.chamadas.clear();
        d.ambiente.prompter.inputs.push_back(i.digitado);
        try {
            d.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
            EXPECT_EQ(i.recusa, nullptr) << "taken";
            EXPECT_DOUBLE_EQ(d.rel->Inflacao, i.inflacao);
        } catch (const DataError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(i.recusa ? i.recusa : ""));
            EXPECT_EQ(d.saida.chamadas, QStringList()) << "the report shown with an index that is no number";
        }
    }

    // "&Arquivo": the reduced filter and the same parameters
    std::optional<TFiltroData::ParametrosExportaContabil> recebido;
    TFiltroData::AbreExportaContabil = [&](const TFiltroData::ParametrosExportaContabil &p) { recebido = p; };
    d.marca("cbCCIH", true);
    d.marca("cbantibiotico", true);
    d.f->BitBtn1Click();
    TFiltroData::AbreExportaContabil = {};
    ASSERT_TRUE(recebido.has_value());
    EXPECT_EQ(recebido->linha6, QStringLiteral(" where (TIPOSAIDA<>'9') and ((ativo = 'S') or (ativo is null)) and "
                                               "(antibiotico = 'S')"));
    EXPECT_EQ(recebido->parametros.at(0), QVariant(QStringLiteral("01/02/2026")));
    EXPECT_EQ(recebido->parametros.at(1), QVariant(QStringLiteral("28/02/2026")));
    EXPECT_EQ(recebido->parametros.at(6), QVariant(0));
}
