#include "SaidaRegistrada.h"

#include "stockreports/RamosAnaliseProdutos.h"
#include "stockreports/RamosInventario.h"
#include "stockreports/RamosRelacaoSaidas.h"
#include "stockreports/TBalancoEstoqueCC.h"
#include "stockreports/TBalancoEstoqueRMA.h"
#include "stockreports/TCurvaABC.h"
#include "stockreports/TFiltroClasse1.h"
#include "stockreports/TFiltroData.h"
#include "stockreports/TFiltroDataBalancoCC.h"
#include "stockreports/TListaEstoque2.h"
#include "stockreports/TRelInventarioProcedure.h"
#include "stockreports/TRelInventarioProcedure2.h"
#include "stockreports/TRelInventarioProcedureSimples.h"
#include "stockreports/TRelacaoSaidas.h"
#include "stockreports/TValorEntraConsumo.h"

#include "core/TDadosAmbiente.h"
#include "core/TTabFiltroZelva.h"
#include "report/TextMeasure.h"

#include <QTemporaryDir>

#include <map>

namespace {

QString n(const char *t) { return QString::fromUtf8(t); }

Decimal dec(const QVariant &v)
{
    return v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>() : Convert::toDecimal(v);
}

// The demo stock database with the running copy on stock 1 and the report filters over it,
// their outputs recorded: the general filter (exit list, stock position, ABC curve), the
// cost-centre balance filter and the balances filter. The period runs from the first day of
// the month of the demo's first movement to its last one (the demo is dated from the day it
// was loaded), so every exit of stock 1 falls in it.
struct Demo {
    AmbienteDados ambiente{TestDatabases::Content::Demo};
    // the program's modules before the reports that take them
    const bool criado = [this] {
        ambiente.cria(QStringLiteral("1"));
        ambiente.dados->w_NumFarmacia = 1;
        return true;
    }();
    QTemporaryDir dir;
    IniFile config{dir.filePath(QStringLiteral("config.ini"))};
    std::unique_ptr<TTabFiltroZelva> tab;
    SaidaRegistrada gravada;
    std::unique_ptr<TFiltroData> geral;
    QDate d1, d2;

    TRelacaoSaidas relacao{ambiente.sgbd->TransZelva(), ambiente.sgbd->TransFatura(), ambiente.dados.get()};
    TValorEntraConsumo valores{ambiente.sgbd->TransZelva(), ambiente.sgbd->TransFatura(), ambiente.dados.get()};
    TRelInventarioProcedure posicao{ambiente.sgbd->TransZelva(), ambiente.dados.get()};
    TRelInventarioProcedure2 resumo{ambiente.sgbd->TransZelva(), ambiente.dados.get()};
    TBalancoEstoqueRMA rma{ambiente.sgbd->TransZelva(), ambiente.dados.get()};
    TRelInventarioProcedureSimples simples{ambiente.sgbd->TransZelva(), ambiente.dados.get()};
    TCurvaABC curva{ambiente.sgbd->TransZelva(), ambiente.dados.get()};

    Demo()
    {
        Query q(ambiente.sgbd->TransZelva());
        q.setSql(n("SELECT MIN(DATA) FROM ENTRA1"));
        q.open();
        const QDate primeira = q.field(0).value().toDate();
        q.close();
        q.setSql(n("SELECT MAX(DATA) FROM SAIDA1"));
        q.open();
        d2 = q.field(0).value().toDate();
        q.close();
        d1 = QDate(primeira.year(), primeira.month(), 1);

        tab = std::make_unique<TTabFiltroZelva>(*ambiente.sgbd);
        geral = std::make_unique<TFiltroData>(*ambiente.dados, tab.get());
        geral->Parametro = [](const QString &) { return QString(); };
        geral->Acesso = [](const QString &, int, int, int, const QString &) { return true; };
        geral->TipoEmpresa = [] { return QStringLiteral("1"); };
        geral->setSaida(&gravada);
        geral->FormCreate();
        relacao.Parametro = [](const QString &) { return QString(); };
        relacao.EstoqueAtual = [] { return 1; };
        for (RelatorioInventario *r : std::initializer_list<RelatorioInventario *>{&posicao, &resumo, &rma, &simples})
            r->Parametro = [](const QString &) { return QString(); };
        RegistraRamosRelacaoSaidas({[this]() -> TRelacaoSaidas & { return relacao; },
                                    [this]() -> TValorEntraConsumo & { return valores; }});
        RegistraRamoInventario({[this]() -> TRelInventarioProcedure2 & { return resumo; },
                                [this]() -> TBalancoEstoqueRMA & { return rma; },
                                [this]() -> TRelInventarioProcedureSimples & { return simples; },
                                [this]() -> TRelInventarioProcedure & { return posicao; },
                                [this]() -> const IniFile * { return &config; }});
        RegistraRamosAnaliseProdutos({[this]() -> TCurvaABC & { return curva; }, {}, {}, {}, {}});
    }
    ~Demo()
    {
        for (const QString &ramo : {TFiltroData::RelacaoSaidas, TFiltroData::EntradaConsumo,
                                    TFiltroData::InventarioEstoque, TFiltroData::CurvaABC})
            TFiltroData::removeRamo(ramo);
    }

    // The general filter under `titulo` over the period, output to the screen.
    void imprime(const QString &titulo)
    {
        geral->Caption = titulo;
        geral->FormShow();
        geral->FormActivate();
        geral->w_Data1 = d1;
        geral->w_Data2 = d2;
        geral->BotaoSaidaClick(FiltroRelatorio::TagTela);
    }

    // The text element `elemento` printed last in the last document, read back as a number.
    Decimal impresso(const char *elemento) const
    {
        const QStringList t = gravada.de(elemento);
        return t.isEmpty() ? Decimal(-1) : Decimal::parse(t.last()).value_or(Decimal(-1));
    }
    // `texto` after the product's ABC class and "- ", when it has one.
    QString comClasse(int produto, const QString &texto)
    {
        Query q(ambiente.sgbd->TransZelva());
        q.setSql(n("SELECT CLASSEABC FROM PRODUTOS WHERE NUMERO = :P"));
        q.setParam(n("P"), produto);
        q.open();
        const QVariant abc = q.field(0).value();
        return abc.isNull() ? texto : abc.toString() + n("- ") + texto;
    }
    // The number printed beside the caption `rotulo` (in the same band, to its right).
    Decimal aoLado(const QString &rotulo) const
    {
        for (const ReportPage &p : gravada.doc.pages)
            for (const ReportItem &r : p.items) {
                if (r.kind != ReportItem::Kind::Text || r.text != rotulo)
                    continue;
                const ReportItem *valor = nullptr;
                for (const ReportItem &i : p.items)
                    if (&i != &r && i.band == r.band && i.kind == ReportItem::Kind::Text && i.rect.left() > r.rect.left()
                        && (!valor || i.rect.left() < valor->rect.left()))
                        valor = &i;
                if (valor)
                    return Decimal::parse(valor->text).value_or(Decimal(-1));
            }
        return Decimal(-1);
    }
};

} // namespace

// One period and one stock through the four figures a user compares. The exit list and the
// stock position cost each product's exits at the period's average exit cost, the cost-centre
// balance at that cost rounded to 3 decimals, and the stock position also reconciles each
// product's exits to its closing valuation. With costs carried at six decimals the exit list
// and the stock position agree product by product to the cent wherever the balance stayed
// positive; what is left between the figures is each report's own rule:
// - the cost-centre balance rounds the unit cost to 3 decimals (up to half a tenth of a cent
//   per unit issued);
// - the stock position puts into the exits of a product whose balance went negative (an exit
//   before the first entry left the stock at no cost) what its closing valuation lacks;
// - the exit lines' own CUSTO is the sale price an installation may stamp on them (or 0), not
//   a cost: no report values exits by it, so its sum is no report's figure.
TEST(TotaisDeSaida, CadaRelatorioCustaAsSaidasPelaSuaRegra)
{
    Demo d;

    // the exit list: each item at the average exit cost of its product
    d.imprime(TFiltroData::RelacaoSaidas);
    const Decimal relacao = d.aoLado(n("Total:"));
    std::map<int, Decimal> cmu, porProduto;
    {
        const MemoryRowSource &m = d.relacao.itens();
        for (int i = 0; i < m.rowCount(); ++i) {
            const int p = m.at(i, m.indexOf(n("CODIGOMM"))).toInt();
            cmu[p] = dec(m.at(i, m.indexOf(n("CMU"))));
            porProduto[p] += dec(m.at(i, m.indexOf(n("TOTALPRODUTO"))));
        }
    }
    ASSERT_GT(porProduto.size(), 100u);

    // the stock position: its rows' exits, and what the reconciliation moved on each
    d.imprime(TFiltroData::InventarioEstoque);
    const Decimal posicao = d.impresso("QRExpr13");
    Decimal reconciliadoNegativos, quantidadeSaida;
    int produtosConferidos = 0;
    {
        const MemoryRowSource &m = d.posicao.linhas();
        const auto v = [&](int i, const char *c) { return m.at(i, m.indexOf(n(c))); };
        for (int i = 0; i < m.rowCount(); ++i) {
            const int p = v(i, "CODIGOMM").toInt();
            const Decimal saida = dec(v(i, "SAIDA"));
            if (saida.isZero())
                continue;
            quantidadeSaida += saida;
            const Decimal impressa = dec(v(i, "SAIDATOTAL"));
            const Decimal calculada = (saida * dec(v(i, "CUSTOSCALC"))).rounded(2, Decimal::Rounding::HalfEven);
            ASSERT_TRUE(porProduto.count(p)) << p;
            // both reports cost the product's exits alike
            EXPECT_EQ(calculada, porProduto[p].rounded(2, Decimal::Rounding::HalfEven)) << "produto " << p;
            if (!v(i, "STATUSPRODUTOS").toString().isEmpty()) {
                reconciliadoNegativos += impressa - calculada;
                continue;
            }
            // a balance that stayed positive closes on its flow: only the cents of rounding move
            EXPECT_LE((impressa - calculada).abs(), Decimal::parse(u"0.03").value()) << "produto " << p;
            ++produtosConferidos;
        }
    }
    EXPECT_GT(produtosConferidos, 100);
    EXPECT_GT(reconciliadoNegativos, Decimal(100));

    // the cost-centre balance of every exit type, the same stock, its unit costs to 3 decimals
    std::unique_ptr<TBalancoEstoqueCC> balanco =
        std::make_unique<TBalancoEstoqueCC>(d.ambiente.sgbd->TransZelva(), d.ambiente.dados.get());
    balanco->TipoEmpresa = [] { return QStringLiteral("1"); };
    TFiltroDataBalancoCC filtroCC(*d.ambiente.dados, d.tab.get());
    filtroCC.Parametro = [](const QString &) { return QString(); };
    filtroCC.ParametroUsuario = [](const QString &) { return QString(); };
    filtroCC.Acesso = [](const QString &, const QString &) { return true; };
    filtroCC.TipoEmpresa = [] { return QStringLiteral("1"); };
    filtroCC.Balanco = [&]() -> TBalancoEstoqueCC & { return *balanco; };
    filtroCC.setSaida(&d.gravada);
    filtroCC.FormShow();
    filtroCC.FormActivate();
    filtroCC.w_Data1 = d.d1;
    filtroCC.w_Data2 = d.d2;
    filtroCC.ComboBox1 = 0;
    filtroCC.w_TodosEstoques = false;
    filtroCC.w_TodosEstoquesClick(false);
    filtroCC.w_Estoque = 1;
    filtroCC.CaixaClick(n("cbAtivo"), false);
    filtroCC.caixa(n("cbAtivo"))->marcado = false;
    filtroCC.BotaoSaidaClick(FiltroRelatorio::TagTela);
    const Decimal balancoCC = d.impresso("SumarioGeralTOTALSAIDA");
    Decimal balancoEsperado;
    {
        const MemoryRowSource &m = balanco->linhas();
        for (int i = 0; i < m.rowCount(); ++i) {
            const int p = m.at(i, m.indexOf(n("CODIGOMM"))).toInt();
            balancoEsperado += dec(m.at(i, m.indexOf(n("SAIDA")))) * cmu[p].rounded(3, Decimal::Rounding::HalfEven);
        }
    }

    // the exit lines' own CUSTO, summed over the same exits
    Query q(d.ambiente.sgbd->TransZelva());
    q.setSql(n("SELECT SUM(S2.QUANTIDADE * S2.CUSTO) FROM SAIDA1 S1 JOIN SAIDA2 S2 ON S2.CODSAIDA = S1.CODSAIDA "
               "WHERE S1.DATA >= :D1 AND S1.DATA < :D2 AND S1.STOK = '1'"));
    q.setParam(n("D1"), d.d1.startOfDay());
    q.setParam(n("D2"), d.d2.addDays(1).startOfDay());
    q.open();
    const Decimal linhas = q.field(0).asDecimal();
    q.close();

    const Decimal centavo = Decimal::parse(u"0.01").value();
    const struct {
        const char *relatorio;
        Decimal total, esperado, tolerancia;
    } tabela[] = {
        // every item at its product's average exit cost: the sum of the products' exit values
        {"Relação de Saidas", relacao, [&] {
             Decimal s;
             for (const auto &[p, v] : porProduto)
                 s += v;
             return s.rounded(2, Decimal::Rounding::HalfEven);
         }(), Decimal()},
        // the same exits at costs rounded to 3 decimals
        {"Balanço por C. de Custo", balancoCC, balancoEsperado.rounded(3, Decimal::Rounding::HalfEven), Decimal()},
        // the exit list's figure plus what the reconciliation put into the products left
        // negative; each row rounds to the cent, and those cents nearly cancel out
        {"Posição do Estoque", posicao, relacao + reconciliadoNegativos, centavo * Decimal(5)},
    };
    for (const auto &l : tabela)
        EXPECT_LE((l.total - l.esperado).abs(), l.tolerancia)
            << l.relatorio << ": " << l.total.toString().toStdString() << " / " << l.esperado.toString().toStdString();
    // the balance's 3-decimal costs keep it within half a tenth of a cent per unit of the list
    EXPECT_LE((balancoCC - relacao).abs(), quantidadeSaida * Decimal::parse(u"0.0005").value());
    // the exit lines' CUSTO is not a cost any report uses
    EXPECT_NE(linhas.rounded(2, Decimal::Rounding::HalfEven), relacao);
}

// The two salines that differ only past the 25th character (100 ml and 1000 ml) print whole
// and apart in the three listings that print product names in a narrow column: no line of a
// name runs past its column, and the lines make up the whole description.
TEST(TotaisDeSaida, NomesLongosSaemInteiros)
{
    Demo d;
    const QString cem = n("SORO FISIOLÓGICO 0,9% 100 ML SISTEMA FECHADO");
    const QString mil = n("SORO FISIOLÓGICO 0,9% 1000 ML SISTEMA FECHADO");

    TFiltroClasse1 saldos(*d.ambiente.dados, d.tab.get());
    saldos.setSaida(&d.gravada);

    const struct {
        const char *relatorio;
        std::function<void()> imprime;
        QString esperado100, esperado1000;
    } casos[] = {
        {"Listagem de Saldos",
         [&] {
             saldos.Caption = TFiltroClasse1::TituloSaldos;
             saldos.FormShow();
             saldos.FormActivate();
             saldos.BotaoSaidaClick(FiltroRelatorio::TagTela);
         },
         cem + n(" (000116)"), mil + n(" (000119)")},
        {"Curva A-B-C", [&] { d.imprime(TFiltroData::CurvaABC); }, cem, mil},
        // the stock position prints the first 40 characters of the name, after its ABC class
        {"Posição do Estoque", [&] { d.imprime(TFiltroData::InventarioEstoque); }, d.comClasse(116, cem.left(40)),
         d.comClasse(119, mil.left(40))},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.relatorio);
        c.imprime();
        QStringList achados;
        for (const ReportPage &p : d.gravada.doc.pages)
            for (const ReportItem &i : p.items) {
                if (i.kind != ReportItem::Kind::Text || !QString(i.text).replace(u'\n', u' ').contains(n("SORO FISIOLÓGICO 0,9% 1")))
                    continue;
                for (const QString &linha : i.text.split(u'\n'))
                    EXPECT_LE(TextMeasure::width(linha, i.font), i.rect.width() + 0.01) << linha.toStdString();
                achados << QString(i.text).replace(u'\n', u' ');
            }
        EXPECT_TRUE(achados.contains(c.esperado100)) << achados.join(u'|').toStdString();
        EXPECT_TRUE(achados.contains(c.esperado1000)) << achados.join(u'|').toStdString();
    }
}
