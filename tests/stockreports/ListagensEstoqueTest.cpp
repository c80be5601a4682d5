#include "ConsumoCC.h"
#include "SaidaRegistrada.h"
#include "LinhasPorProduto.h"
#include "support/PlanilhaDoRelatorio.h"

#include "stockreports/TEstatProduto1.h"
#include "stockreports/TFiltroClasse1.h"
#include "stockreports/TFiltroClasse2.h"
#include "stockreports/TListaEstoque2.h"
#include "stockreports/TListagemSaidaDiariaProcedure.h"
#include "stockreports/TRelConsumo.h"
#include "stockreports/TRelProdNegativo.h"

#include "base/SilentAbort.h"
#include "data/Query.h"
#include "report/ReportDocument.h"
#include "report/ReportGroup.h"

#include <map>

namespace {

QString n(const char *t) { return QString::fromUtf8(t); }

// The consumption ledger of February 2026 (ConsumoCC) with what these listings need beside
// it: an exit of the letter type "A" on the period's last day, a transfer out of stock 1, a
// product whose activity flag is blank (SORO, issued without stock), an inactive product
// with a negative balance (LUVA), a product kept only in stock 2 (GAZE, no balance row in
// stock 1) and, for the yearly statistics, a month of returns only (buscopan in March) and a
// return of 2,5 units (dipirona in April).
struct Listagens : ConsumoCC {
    int soro = 0, luva = 0, gaze = 0;
    std::unique_ptr<TFiltroClasse1> f;
    SaidaRegistrada gravada;
    QStringList focos;

    Listagens()
    {
        saida(amoxicilina, {2026, 2, 28}, "7", 1, 0, 0, "A");
        saida(amoxicilina, {2026, 2, 14}, "3", 1, 0, 0, "4");
        soro = produto("SORO FISIOLOGICO", medicamentos);
        zelva(n("UPDATE PRODUTOS SET ATIVO = ' ' WHERE NUMERO = :P"), {{n("P"), soro}});
        saida(soro, {2026, 2, 15}, "6");
        luva = produto("LUVA DE PROCEDIMENTO", materiais);
        saida(luva, {2026, 2, 15}, "2");
        zelva(n("UPDATE PRODUTOS SET ATIVO = 'N' WHERE NUMERO = :P"), {{n("P"), luva}});
        gaze = produto("GAZE ESTERIL", materiais);
        entrada(gaze, {2026, 1, 12}, "10", "1", "1", 2);
        saida(gaze, {2026, 2, 13}, "2", 2, 0, 0, "4");
        devolucao(buscopan, {2026, 3, 2}, "2");
        devolucao(dipirona, {2026, 4, 2}, "2,5");

        f = std::make_unique<TFiltroClasse1>(*ambiente.dados, tabela.get());
        f->setSaida(&gravada);
        QObject::connect(f.get(), &FiltroRelatorio::focoPedido, [this](const QString &c) { focos << c; });
    }

    // The dialog as the menu opens it under `titulo`, over February 2026.
    void abre(const QString &titulo)
    {
        f->Caption = titulo;
        f->FormShow();
        f->FormActivate();
        f->w_Data1 = QDate(2026, 2, 1);
        f->w_Data2 = QDate(2026, 2, 28);
    }
    void marca(const char *caixa, bool marcado) { f->CaixaClick(n(caixa), marcado); }
    FaixaFiltro &classes() const { return *f->faixa(FaixaFiltro::Tipo::Classe); }

    static std::map<int, QStringList> porProduto(const MemoryRowSource &m, const char *chave,
                                                 std::initializer_list<const char *> colunas)
    {
        return LinhasPorProduto(m, chave, colunas);
    }
};

} // namespace

// Which groups each report shows, whatever the caption shown before.
TEST(TFiltroClasse1, VisibilidadePorTitulo)
{
    struct Caso {
        QString titulo;
        bool datas, tipoPro, agrupar, semAjuste, estoque, todosEstoques, tipoSaida, saldo0;
        QString item0;
    };
    const Caso casos[] = {
        {TFiltroClasse1::TituloSaldos, false, true, true, false, false, false, false, true, QString()},
        {TFiltroClasse1::TituloSaidaDiaria, true, true, false, true, true, false, true, false, n("Todas")},
        {TFiltroClasse1::TituloConsumo, true, false, false, false, true, true, true, false,
         n("Todas (menos transferência)")},
        {TFiltroClasse1::TituloSaldos, false, true, true, false, false, false, false, true, QString()},
    };
    Listagens l;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.titulo.toStdString());
        l.abre(c.titulo);
        EXPECT_EQ(l.f->w_DatasVisivel, c.datas);
        EXPECT_EQ(l.f->w_TipoProVisivel, c.tipoPro);
        EXPECT_EQ(l.f->caixa(n("CheckBox1"))->visivel, c.agrupar);
        EXPECT_EQ(l.f->caixa(n("cbAjuste"))->visivel, c.semAjuste);
        EXPECT_EQ(l.f->GrupoUnidadeEstoqueVisivel, c.estoque);
        EXPECT_EQ(l.f->w_TodosEstoquesVisivel, c.todosEstoques);
        EXPECT_EQ(l.f->w_TipodeSaidaVisivel, c.tipoSaida);
        EXPECT_EQ(l.f->caixa(n("w_saldo0"))->visivel, c.saldo0);
        if (c.tipoSaida) {
            EXPECT_EQ(l.f->w_TipodeSaidaItens.at(0), c.item0);
        }
    }
}

// A range narrowed before a preview is still narrowed when the preview closes and the dialog
// is active again; so is the stock. Unticking "Todos os Estoques" picks stock 1.
TEST(TFiltroClasse1, AtivacaoNaoDesfazFaixaNemEstoque)
{
    Listagens l;
    l.ambiente.dados->w_NumFarmacia = 2;
    l.abre(TFiltroClasse1::TituloConsumo);
    EXPECT_EQ(l.f->w_Estoque.toInt(), 2);
    EXPECT_EQ(l.classes().chaveInicial().toInt(), l.medicamentos);
    EXPECT_EQ(l.classes().chaveFinal().toInt(), l.materiais);
    l.classes().SaiCodigo2(QString::number(l.medicamentos));
    l.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    l.f->FormActivate();
    EXPECT_EQ(l.classes().chaveFinal().toInt(), l.medicamentos);
    EXPECT_EQ(l.classes().codigo2, QString::number(l.medicamentos));
    EXPECT_EQ(l.f->w_Estoque.toInt(), 2);

    l.f->w_TodosEstoquesClick(true);
    EXPECT_EQ(l.f->w_Estoque.toInt(), 0);
    EXPECT_FALSE(l.f->w_EstoqueVisivel);
    l.f->w_TodosEstoquesClick(false);
    EXPECT_EQ(l.f->w_Estoque.toInt(), 1);
    EXPECT_TRUE(l.f->w_EstoqueVisivel);
}

// A class code with letters never reaches a query: each report is refused with a message,
// the focus goes to the code and nothing is output.
TEST(TFiltroClasse1, CodigoDeClasseComLetrasRecusado)
{
    for (const QString &titulo : {TFiltroClasse1::TituloSaldos, TFiltroClasse1::TituloSaidaDiaria,
                                  TFiltroClasse1::TituloConsumo}) {
        SCOPED_TRACE(titulo.toStdString());
        Listagens l;
        l.abre(titulo);
        l.classes().SaiCodigo1(n("1 or 1=1"));
        l.ambiente.prompter.shown.clear();
        EXPECT_THROW(l.f->BotaoSaidaClick(FiltroRelatorio::TagTela), SilentAbort);
        EXPECT_TRUE(l.gravada.chamadas.isEmpty());
        EXPECT_EQ(l.ambiente.prompter.texts().size(), 1);
        EXPECT_EQ(l.focos, QStringList{n("edClasse1")});
    }
}

// Both buttons produce the report; only "&Impressora" prints it. A caption of none of the
// three reports produces nothing.
TEST(TFiltroClasse1, TelaEImpressora)
{
    Listagens l;
    l.abre(TFiltroClasse1::TituloSaldos);
    l.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    l.f->BotaoSaidaClick(FiltroRelatorio::TagImpressora);
    EXPECT_EQ(l.gravada.chamadas, (QStringList{n("tela"), n("impressora")}));
    l.f->Caption = n("Relatório...");
    l.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(l.gravada.chamadas.size(), 2);
}

TEST(TListaEstoque2, Descricao)
{
    const struct {
        const char *nome, *codigo, *marca, *esperado;
    } casos[] = {
        {" DIPIRONA ", "", "", "DIPIRONA"},
        {"DIPIRONA", "7891", "", "DIPIRONA (7891)"},
        {"DIPIRONA", "XXXX12", "", "DIPIRONA"},
        {"DIPIRONA", ".12", "", "DIPIRONA"},
        {"DIPIRONA ", "", " EMS ", "DIPIRONA, EMS"},
        {"DIPIRONA", "7891", "EMS", "DIPIRONA (7891), EMS"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TListaEstoque2::Descricao(n(c.nome), n(c.codigo), n(c.marca)), n(c.esperado)) << c.nome << c.codigo;
}

// The balance listing of stock 1: "Saldo > 0" takes the positive balances, unticked the
// balances below 1; a product kept only in another stock is in neither; the situation
// filters by the activity flag.
TEST(TListaEstoque2, SaldosDoEstoque)
{
    Listagens l;
    l.abre(TFiltroClasse1::TituloSaldos);
    const auto lista = [&] {
        l.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
        return Listagens::porProduto(l.f->ListaEstoque2().linhas(), "NUMERO",
                                     {"ANTERIOR", "ENTRADAS", "SAIDAS", "DEVOL", "SALDO"});
    };
    l.f->w_TipoPro = 0;
    std::map<int, QStringList> positivos = lista();
    EXPECT_EQ(positivos, (std::map<int, QStringList>{
                             {l.amoxicilina, {n("0"), n("100"), n("25"), n("1"), n("76")}},
                             {l.buscopan, {n("0"), n("50"), n("2"), n("5"), n("53")}},
                             {l.dipirona, {n("0"), n("40"), n("4"), n("2,5"), n("38,5")}},
                         }));
    // sub-groups are found by their code within the product's group, not by their key
    const auto grupos = Listagens::porProduto(l.f->ListaEstoque2().linhas(), "NUMERO", {"NOMEGRUPO", "NOMESUBGRUPO"});
    EXPECT_EQ(grupos.at(l.amoxicilina), (QStringList{n("ANTIBIOTICOS"), n("PENICILINAS")}));
    EXPECT_EQ(grupos.at(l.buscopan), (QStringList{n("ANALGESICOS"), n("GOTAS")}));
    l.marca("w_saldo0", false);
    EXPECT_EQ(lista().size(), 2u);
    EXPECT_TRUE(lista().count(l.soro));
    EXPECT_TRUE(lista().count(l.luva));
    l.f->w_TipoPro = 1;
    EXPECT_EQ(lista().size(), 0u);
    l.f->w_TipoPro = 2;
    EXPECT_EQ(lista().size(), 2u);
    // grouping the items leaves out the group headers only
    l.marca("CheckBox1", true);
    lista();
    EXPECT_FALSE(l.f->ListaEstoque2().QRGroup2->enabled);
}

// The spreadsheet of the listing: the figures go in as numbers a sheet can sum, the product
// number as a number, the description (with a public code that begins with zeros) as text.
TEST(TListaEstoque2, PlanilhaComAsQuantidadesComoNumeros)
{
    Listagens l;
    l.zelva(n("UPDATE PRODUTOS SET CODPUBLICO = '0078910' WHERE NUMERO = :P"), {{n("P"), l.dipirona}});
    l.abre(TFiltroClasse1::TituloSaldos);
    l.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    const XlsxReader::Sheet s = PlanilhaDoRelatorio(l.gravada.doc);
    ASSERT_TRUE(s.ok) << s.message.toStdString();
    // Conta, Descrição, Anterior, Entradas, Saidas, Devol., Saldo
    const int r = LinhaDaPlanilha(s, 1, QString::number(l.dipirona));
    ASSERT_GT(r, 0);
    EXPECT_TRUE(s.isNumber(r, 1));
    EXPECT_TRUE(s.cell(r, 2).contains(n("(0078910)"))) << s.cell(r, 2).toStdString();
    EXPECT_FALSE(s.isNumber(r, 2));
    const struct {
        int coluna;
        const char *valor;
    } figuras[] = {{3, "0"}, {4, "40"}, {5, "4"}, {6, "2.5"}, {7, "38.5"}};
    for (const auto &f : figuras) {
        SCOPED_TRACE(f.coluna);
        EXPECT_TRUE(s.isNumber(r, f.coluna)) << s.cell(r, f.coluna).toStdString();
        EXPECT_EQ(s.cell(r, f.coluna), n(f.valor));
    }
    // The printed listing is as it was.
    EXPECT_TRUE(l.gravada.textos.contains(n("38,5")));
    const int titulos = LinhaDaPlanilha(s, 2, n("Descrição"));
    ASSERT_GT(titulos, 0);
    EXPECT_FALSE(s.isNumber(titulos, 7));
}

// Products Irregulares: the negative balances of this stock, active products only.
TEST(TRelProdNegativo, NegativosAtivosDoEstoque)
{
    Listagens l;
    l.zelva(n("UPDATE PRODUTOS SET ATIVO = 'S' WHERE NUMERO = :P"), {{n("P"), l.soro}});
    TRelProdNegativo r(l.ambiente.sgbd->TransZelva(), l.ambiente.dados.get());
    r.Prepara(1);
    const ReportDocument doc = r.prepare();
    QStringList textos;
    for (const ReportPage &p : doc.pages)
        textos << p.texts();
    EXPECT_TRUE(textos.contains(n("SORO FISIOLOGICO")));
    EXPECT_FALSE(textos.contains(n("LUVA DE PROCEDIMENTO")));
    EXPECT_FALSE(textos.contains(n("AMOXICILINA 500 MG")));
    r.Prepara(2);
    const ReportDocument doc2 = r.prepare();
    QStringList textos2;
    for (const ReportPage &p : doc2.pages)
        textos2 << p.texts();
    EXPECT_FALSE(textos2.contains(n("SORO FISIOLOGICO")));
}

TEST(TRelConsumo, MesesParaMedia)
{
    const struct {
        QDate d1, d2;
        int meses;
    } casos[] = {
        {{2026, 1, 1}, {2026, 1, 31}, 1},
        {{2026, 1, 1}, {2026, 3, 1}, 2},
        {{2026, 1, 1}, {2026, 3, 31}, 3},
        {{2026, 3, 31}, {2026, 1, 1}, 3},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TRelConsumo::Meses(c.d1, c.d2), c.meses) << c.d1.toString().toStdString();
}

// Exits of letter types are counted like any other; the exit on the period's last day is in
// the period; a net of 0 leaves the product out; returns above exits give a negative net.
TEST(TRelConsumo, ConsumoPorTipoDeSaida)
{
    Listagens l;
    l.abre(TFiltroClasse1::TituloConsumo);
    l.f->w_Estoque = 1;
    const auto relacao = [&](int tipo) {
        l.f->w_TipodeSaida = tipo;
        l.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
        return Listagens::porProduto(l.f->RelConsumo().linhas(), "NUMERO", {"SAIDA", "DEVOLUCAO", "LIQUIDO"});
    };
    using M = std::map<int, QStringList>;
    EXPECT_EQ(relacao(TFiltroClasse1::Todas), (M{{l.amoxicilina, {n("22"), n("1"), n("21")}},
                                                  {l.buscopan, {n("2"), n("3"), n("-1")}},
                                                  {l.dipirona, {n("4"), QString(), n("4")}},
                                                  {l.soro, {n("6"), QString(), n("6")}},
                                                  {l.luva, {n("2"), QString(), n("2")}}}));
    EXPECT_EQ(relacao(TFiltroClasse1::Transferencia), (M{{l.amoxicilina, {n("3"), QString(), n("3")}}}));
    EXPECT_EQ(relacao(TFiltroClasse1::Perda), M{});
    // every stock: the patient exit of stock 2; GAZE's transfer is not a consumption
    l.f->w_TodosEstoquesClick(true);
    EXPECT_EQ(relacao(TFiltroClasse1::Todas).at(l.amoxicilina), (QStringList{n("26"), n("1"), n("25")}));
    EXPECT_EQ(relacao(TFiltroClasse1::ParaPaciente), (M{{l.amoxicilina, {n("4"), QString(), n("4")}}}));
    EXPECT_EQ(relacao(TFiltroClasse1::Transferencia),
              (M{{l.amoxicilina, {n("3"), QString(), n("3")}}, {l.gaze, {n("2"), QString(), n("2")}}}));

    // the last purchase is this stock's; the average divides the exits by the months
    const MemoryRowSource &m = l.f->RelConsumo().linhas();
    for (int i = 0; i < m.rowCount(); ++i)
        if (m.at(i, m.indexOf(n("NUMERO"))).toInt() == l.gaze) {
            EXPECT_TRUE(m.at(i, m.indexOf(n("DATAULTCOMPRA"))).toString().isEmpty());
        }
    relacao(TFiltroClasse1::Todas);
    const std::map<int, QStringList> r = Listagens::porProduto(m, "NUMERO", {"DATAULTCOMPRA", "MENSAL"});
    EXPECT_EQ(r.at(l.amoxicilina), (QStringList{n("10/01/26"), n("26,00")}));
}

// "Data Compra" and "Ult. Compra" are one purchase's: the newest purchase into the stock
// reported (this copy's stock when every stock is), not a later transfer, and not a date of one
// stock beside the price of another's purchase.
TEST(TRelConsumo, DataEPrecoDaMesmaCompra)
{
    Listagens l;
    l.entrada(l.amoxicilina, {2026, 2, 20}, "10", "0.25", "1", 2);
    l.entrada(l.amoxicilina, {2026, 2, 21}, "5", "0.30", "3", 2);
    l.zelva(n("UPDATE PRODUTOS SET ULTCOMPRA = 0.25 WHERE NUMERO = :P"), {{n("P"), l.amoxicilina}});
    l.saida(l.amoxicilina, {2026, 2, 22}, "1", 2);
    l.abre(TFiltroClasse1::TituloConsumo);
    l.f->w_TipodeSaida = TFiltroClasse1::Todas;
    const auto compra = [&](int estoque) {
        Query q(l.ambiente.sgbd->TransZelva());
        q.setSql(n("SELECT FIRST 1 E1.DATA, E2.UNITARIO FROM ENTRA1 E1 JOIN ENTRA2 E2 ON E2.ENTRADA = E1.NUMERO "
                   "WHERE E2.NUMERO = :P AND E1.STOK = :S AND E1.TIPOENTRADA = '1' ORDER BY E1.DATA DESC"));
        q.setParam(n("P"), l.amoxicilina);
        q.setParam(n("S"), QString::number(estoque));
        q.open();
        return QStringList{q.field(0).asDate().toString(n("dd/MM/yy")), q.field(1).asDecimal().toString()};
    };
    const auto relatorio = [&] {
        l.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
        const MemoryRowSource &m = l.f->RelConsumo().linhas();
        for (int i = 0; i < m.rowCount(); ++i)
            if (m.at(i, m.indexOf(n("NUMERO"))).toInt() == l.amoxicilina)
                return QStringList{m.at(i, m.indexOf(n("DATAULTCOMPRA"))).toString(),
                                   Convert::toDecimal(m.at(i, m.indexOf(n("ULTCOMPRA")))).toString()};
        return QStringList{};
    };
    l.f->w_Estoque = 2;
    EXPECT_EQ(relatorio(), (QStringList{n("20/02/26"), n("0.25")}));
    EXPECT_EQ(relatorio(), compra(2));
    l.f->w_Estoque = 1;
    EXPECT_EQ(relatorio(), (QStringList{n("10/01/26"), n("2")}));
    EXPECT_EQ(relatorio(), compra(1));
    l.f->w_TodosEstoquesClick(true);
    EXPECT_EQ(relatorio(), compra(1));
}

// A class range filters the products; the exit and return conditions of every item run
// against the letter types without failing the rows that follow.
TEST(TRelConsumo, FaixaDeClasse)
{
    Listagens l;
    l.abre(TFiltroClasse1::TituloConsumo);
    l.f->w_Estoque = 1;
    l.f->w_TipodeSaida = TFiltroClasse1::Todas;
    l.classes().SaiCodigo1(QString::number(l.materiais));
    l.classes().SaiCodigo2(QString::number(l.materiais));
    l.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    const auto r = Listagens::porProduto(l.f->RelConsumo().linhas(), "NUMERO", {"LIQUIDO"});
    EXPECT_EQ(r, (std::map<int, QStringList>{{l.dipirona, {n("4")}}, {l.luva, {n("2")}}}));
}

// The daily listing reads BALANCOCCUSTOCOMTR for transfers, BALANCOCCUSTO otherwise, with
// the balance at the period's end; one class prints no class header.
TEST(TListagemSaidaDiariaProcedure, TransferenciaENormais)
{
    Listagens l;
    l.abre(TFiltroClasse1::TituloSaidaDiaria);
    l.f->w_Estoque = 1;
    l.f->w_TipoPro = 0;
    const auto lista = [&](int tipo) {
        l.f->w_TipodeSaida = tipo;
        l.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
        return Listagens::porProduto(l.f->SaidaDiaria().linhas(), "CODIGOMM",
                                     {"SAIDA", "DEVOLUCAO", "CONSQTDE", "SALDOATUAL"});
    };
    using M = std::map<int, QStringList>;
    EXPECT_EQ(lista(TFiltroClasse1::Transferencia), (M{{l.amoxicilina, {n("3,0"), n("0,0"), n("3,0"), n("76,00")}}}));
    EXPECT_TRUE(l.f->SaidaDiaria().Produtos.selectSql().at(0).contains(n("balancoccustoCOMTR(")));
    const M normais = lista(TFiltroClasse1::SaidasNormais);
    EXPECT_FALSE(l.f->SaidaDiaria().Produtos.selectSql().at(0).contains(n("COMTR")));
    EXPECT_EQ(normais.at(l.amoxicilina), (QStringList{n("15,0"), n("1,0"), n("14,0"), n("76,00")}));
    EXPECT_EQ(normais.at(l.buscopan), (QStringList{n("2,0"), n("3,0"), n("-1,0"), n("51,00")}));
    EXPECT_TRUE(l.f->SaidaDiaria().QRGroup2->enabled);
    // "Sem Ajuste" leaves out the adjustment exit of type 9
    EXPECT_EQ(lista(TFiltroClasse1::Todas).at(l.dipirona).at(0), n("4,0"));
    l.marca("cbAjuste", true);
    EXPECT_EQ(lista(TFiltroClasse1::Todas).at(l.dipirona).at(0), n("3,0"));
    l.classes().SaiCodigo2(QString::number(l.medicamentos));
    lista(TFiltroClasse1::Todas);
    EXPECT_FALSE(l.f->SaidaDiaria().QRGroup2->enabled);
}

// ---------------------------------------------------------------- yearly statistics

namespace {

struct Estatistica : Listagens {
    std::unique_ptr<TFiltroClasse2> f2;
    SaidaRegistrada gravada2;

    Estatistica()
    {
        f2 = std::make_unique<TFiltroClasse2>(*ambiente.dados, tabela.get());
        f2->setSaida(&gravada2);
        f2->Hoje = [] { return QDate(2026, 3, 15); };
        f2->FormShow();
        f2->FormActivate();
    }
    std::map<int, QStringList> linhas(std::initializer_list<const char *> colunas)
    {
        f2->BotaoSaidaClick(FiltroRelatorio::TagTela);
        std::map<int, QStringList> r;
        const MemoryRowSource &m = f2->Relatorio().linhas();
        for (int i = 0; i < m.rowCount(); ++i) {
            QStringList l;
            for (const char *c : colunas)
                l << m.at(i, m.indexOf(n(c))).toString();
            r[m.at(i, m.indexOf(n("CODIGO"))).toInt()] = l;
        }
        return r;
    }
};

} // namespace

TEST(TEstatProduto1, MediaPeloMesCorrente)
{
    const struct {
        int ano;
        QDate hoje;
        bool valor;
        const char *media;
    } casos[] = {
        {2026, {2026, 3, 15}, false, "32"},
        {2025, {2026, 3, 15}, false, "8"},
        {2027, {2026, 3, 15}, false, "8"},
        {2026, {2026, 12, 1}, false, "8"},
        {2026, {2026, 3, 15}, true, "8"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TEstatProduto1::Media(Decimal(96), c.ano, c.hoje, c.valor).toString(), n(c.media)) << c.ano;
}

TEST(TEstatProduto1, DevolucaoSaiDoMesEDoTotalIgualmente)
{
    TEstatProduto1::Meses meses{};
    Decimal total;
    TEstatProduto1::Acumula(meses, total, 4, Decimal(5));
    TEstatProduto1::Acumula(meses, total, 4, -Decimal::parse(u"2,5").value());
    TEstatProduto1::Acumula(meses, total, 13, Decimal(1));
    EXPECT_EQ(meses[3].toString(), n("2.5"));
    EXPECT_EQ(meses[11].toString(), n("1"));
    Decimal soma;
    for (const Decimal &m : meses)
        soma += m;
    EXPECT_EQ(soma, total);
}

// 2026 in quantity: months net of returns (a month of returns only is negative), the total,
// the balance now and the average over the current month (March); a product whose flag is
// blank is listed under "Todos os Produtos".
TEST(TEstatProduto1, QuantidadeNoAnoCorrenteENoPassado)
{
    Estatistica e;
    e.f2->w_TipoPro = 0;
    const auto r = e.linhas({"M2", "M3", "M4", "TOTAL", "SALDO", "MED"});
    EXPECT_EQ(r.at(e.amoxicilina), (QStringList{n("28"), n("0"), n("0"), n("28"), n("92"), n("9")}));
    EXPECT_EQ(r.at(e.buscopan), (QStringList{n("-1"), n("-2"), n("0"), n("-3"), n("53"), n("-1")}));
    EXPECT_EQ(r.at(e.dipirona), (QStringList{n("4"), n("0"), n("-3"), n("1,5"), n("38,5"), n("1")}));
    EXPECT_TRUE(r.count(e.soro));
    // the group's footer sums the printed months
    const auto &totais = e.f2->Relatorio().totais();
    int itens = 0;
    for (const auto &[chave, t] : totais)
        itens += t.itens;
    EXPECT_EQ(itens, int(r.size()));

    e.f2->w_TipoPro = 1;
    EXPECT_FALSE(e.linhas({"TOTAL"}).count(e.soro));
    e.f2->w_TipoPro = 0;
    e.f2->w_Ano = n("2025");
    EXPECT_TRUE(e.linhas({"TOTAL"}).empty());
    e.f2->CheckBox3 = false;
    const auto passado = e.linhas({"TOTAL", "MED"});
    EXPECT_EQ(passado.at(e.amoxicilina), (QStringList{n("0"), n("0")}));
}

// In value, each month is its quantity times the last purchase price.
TEST(TEstatProduto1, EmValor)
{
    Estatistica e;
    e.zelva(n("UPDATE PRODUTOS SET PRECOULTCOMPRA = 2 WHERE NUMERO = :P"), {{n("P"), e.amoxicilina}});
    e.f2->CheckBox2 = true;
    const auto r = e.linhas({"M2", "TOTAL", "MED"});
    EXPECT_EQ(r.at(e.amoxicilina), (QStringList{n("56"), n("56"), n("5")}));
    EXPECT_EQ(e.f2->Relatorio().x_Ano, n("2026"));
}

TEST(TFiltroClasse2, ClasseOuAnoInvalidoRecusado)
{
    Estatistica e;
    e.f2->faixa(FaixaFiltro::Tipo::Classe)->SaiCodigo1(n("1)--"));
    EXPECT_THROW(e.f2->BotaoSaidaClick(FiltroRelatorio::TagTela), SilentAbort);
    e.f2->FormActivate();
    e.f2->w_Ano = n("20x6");
    EXPECT_THROW(e.f2->BotaoSaidaClick(FiltroRelatorio::TagTela), SilentAbort);
    EXPECT_TRUE(e.gravada2.chamadas.isEmpty());
}
