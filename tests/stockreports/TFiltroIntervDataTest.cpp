#include "ConsumoCC.h"

#include "stockreports/TFiltroIntervData.h"
#include "stockreports/TRelChecagemTransferencia.h"

#include "report/ReportDocument.h"

namespace {

QString n(const char *t) { return QString::fromUtf8(t); }

// March 2026: stock 1 sends two transfers to stock 2 (cost centre of the stock), one already
// received there, one pending; stock 2 sends one that is pending, by a user the main database
// does not know; an ordinary exit of stock 1 is no transfer.
struct Transferencias : LivroMovimentos {
    int recebida = 0, pendente1 = 0, pendente2 = 0, comum = 0, entradaRecebida = 0;
    std::unique_ptr<TFiltroIntervData> f;
    SaidaGravada gravada;

    Transferencias()
    {
        zelva(n("UPDATE ESTOQUE SET CCUSTO = :C WHERE ESTOQUE = 2"), {{n("C"), cc}});
        entrada(amoxicilina, {2026, 2, 1}, "100", "1", "1", 1);
        entrada(amoxicilina, {2026, 2, 1}, "100", "1", "1", 2);
        recebida = saida(amoxicilina, {2026, 3, 3}, "5", 1, 0, 0, "4");
        entradaRecebida = entrada(amoxicilina, {2026, 3, 3}, "5", "1", "3", 2);
        recebe(entradaRecebida, recebida);
        pendente1 = saida(amoxicilina, {2026, 3, 4}, "7", 1, 0, 0, "4");
        pendente2 = saida(amoxicilina, {2026, 3, 5}, "2", 2, 0, 0, "4", 999);
        comum = saida(amoxicilina, {2026, 3, 6}, "1", 1);
        zelva(n("UPDATE SAIDA1 SET OBSERVACAO = 'URGENTE' WHERE CODSAIDA = :C"), {{n("C"), pendente1}});

        f = std::make_unique<TFiltroIntervData>(*ambiente.dados);
        f->setSaida(&gravada);
        f->w_Data1 = QDate(2026, 3, 1);
        f->w_Data2 = QDate(2026, 3, 31);
    }
    void recebe(int entrada, int saida)
    {
        zelva(n("UPDATE ENTRA1 SET EMPENHO = :V WHERE NUMERO = :E"),
              {{n("V"), QStringLiteral("TR%1").arg(saida)}, {n("E"), entrada}});
    }
    // Exit code, stock, user and destination of each listed row.
    std::vector<QStringList> linhas() const
    {
        std::vector<QStringList> r;
        const MemoryRowSource &m = f->Relatorio().linhas();
        const auto v = [&](int i, const char *c) { return m.at(i, m.indexOf(n(c))).toString().trimmed(); };
        for (int i = 0; i < m.rowCount(); ++i)
            r.push_back({QString::number(m.at(i, m.indexOf(n("CODSAIDA"))).toInt()), v(i, "STOK"), v(i, "Ususario_Nome"),
                         v(i, "ESTOQUEDESTINO")});
        return r;
    }
};

QString s(int v) { return QString::number(v); }

} // namespace

TEST(TFiltroIntervData, PendentesPorEstoqueAteSeremRecebidas)
{
    Transferencias t;
    EXPECT_EQ(t.f->Caption, n("Intervalo entre Datas"));
    t.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    ASSERT_EQ(t.gravada.chamadas, QStringList{n("tela")});
    // the received transfer and the ordinary exit are not listed; the unknown user is empty
    EXPECT_EQ(t.linhas(), (std::vector<QStringList>{{s(t.pendente1), n("1"), n("BRUNO"), n("2 - ALMOXARIFADO")},
                                                    {s(t.pendente2), n("2"), QString(), n("2 - ALMOXARIFADO")}}));
    for (const char *texto : {"Transferências Pendentes", "Estoque:", "FARMACIA", "ALMOXARIFADO", "URGENTE",
                              "01/03/2026", "31/03/2026", "Cód. Saída", "Estoque Destino"})
        EXPECT_TRUE(t.gravada.textos.contains(n(texto))) << texto;

    // each issuing stock on its own page
    const ReportDocument doc = t.f->Relatorio().prepare();
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_TRUE(doc.pages[0].texts().contains(n("FARMACIA")));
    EXPECT_FALSE(doc.pages[0].texts().contains(n("ALMOXARIFADO")));
    EXPECT_TRUE(doc.pages[1].texts().contains(n("ALMOXARIFADO")));
    EXPECT_FALSE(doc.pages[1].texts().contains(n("FARMACIA")));

    // once stock 2 takes the first one in, the next output leaves it out
    t.recebe(t.entrada(t.amoxicilina, {2026, 3, 7}, "7", "1", "3", 2), t.pendente1);
    t.f->BotaoSaidaClick(FiltroRelatorio::TagImpressora);
    EXPECT_EQ(t.gravada.chamadas.last(), n("impressora"));
    EXPECT_EQ(t.linhas(), (std::vector<QStringList>{{s(t.pendente2), n("2"), QString(), n("2 - ALMOXARIFADO")}}));

    // a period without pending transfers prints nothing
    t.f->w_Data1 = QDate(2026, 4, 1);
    t.f->w_Data2 = QDate(2026, 4, 30);
    t.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_TRUE(t.linhas().empty());
    EXPECT_TRUE(t.gravada.textos.isEmpty());
}

TEST(TFiltroIntervData, PeriodoInicialDeUmMes)
{
    Transferencias t;
    TFiltroIntervData f(*t.ambiente.dados);
    EXPECT_EQ(f.w_Data2, f.w_Data1.addMonths(1));
    EXPECT_EQ(f.w_Data1, QDate::currentDate());
}
