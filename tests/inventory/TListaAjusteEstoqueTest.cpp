// The stock-adjustment listing: the period and stock chosen, the users' names, the values at
// the average cost of the adjustment's date, the lot lines, the installation's split total, and
// the product choice.

#include "inventory/AmbienteInventario.h"

#include "core/IniFile.h"
#include "inventory/TFiltroDataAjuste.h"
#include "inventory/TListaAjusteEstoque.h"

#include "base/SilentAbort.h"
#include "data/Decimal.h"
#include "data/FieldType.h"

namespace {

// Prints the stock-adjustment listing through its filter form and checks the totals, the data set
// and the text of the PDF. SetUp() records adjustments inside and just outside March 2024, each
// with a counted quantity and the balance it replaced. The tests then set options on `filtro` and
// call BotaoSaidaClick(), which hands the finished document to `relatorios`. Documents pile up
// there, so a test with several runs reads the last one.
class TListaAjusteEstoqueTest : public AmbienteInventario {
protected:
    void SetUp() override
    {
        AmbienteInventario::SetUp();
        filtro = std::make_unique<TFiltroDataAjuste>(*a.dados);
        filtro->setSaida(&relatorios);
        filtro->FormActivate();
        filtro->w_Data1 = QDate(2024, 3, 1);
        filtro->w_Data2 = QDate(2024, 3, 31);

        dipirona = produto(QStringLiteral("DIPIRONA"));
        gaze = produto(QStringLiteral("GAZE"));
        // Received before the period, a single entry each, so the average cost at the adjustments'
        // dates is plainly 2 for one product and 3 for the other.
        entrada(dipirona, QDate(2024, 2, 1), 10, 2);
        entrada(gaze, QDate(2024, 2, 1), 10, 3);
        const int a1 = ajuste(QDate(2024, 3, 10), 1, 2);
        // Counted 8 against a balance of 10 is a difference of -2, an exit; the 12 against 10
        // below is +2, a return.
        item(a1, dipirona, 8, 10);
        const int i2 = item(a1, gaze, 12, 10);
        // The two lots agree with their item: 5 + 7 make the 12 counted, and 1 + 1 the difference
        // of 2.
        lote(i2, QStringLiteral("LOTE-VELHO"), 5, 1);
        lote(i2, QStringLiteral("LOTE-NOVO"), 7, 1);
        // Dated on the period's last day, created by a user who no longer exists.
        item(ajuste(QDate(2024, 3, 31), 999, 2), dipirona, 10, 10);
        // These two must stay out of the listing, one a day after the period and the other in
        // another stock. Either would add -9 x 2 = -18 to the exits.
        item(ajuste(QDate(2024, 4, 1), 1, 0), dipirona, 1, 10);
        item(ajuste(QDate(2024, 3, 15), 1, 0, 1), dipirona, 1, 10);
    }
    // Members are destroyed in reverse order, so `relatorios` would go before the filter that was
    // given its address. Releasing the filter here avoids that.
    void TearDown() override { filtro.reset(); }

    // A `user2` of 0 is stored as NULL, an adjustment nobody modified, and a `stok` of 0 means the
    // tests' own stock. The returned number links the items.
    int ajuste(const QDate &data, int user1, int user2, int stok = 0)
    {
        return le(a.dbs.zelva(), QStringLiteral("INSERT INTO AJUSTE (NUMERO, CCUSTO, DATA, HORA, USER1, USER2, STOK, CONCLUIDO) "
                                 "VALUES (0, :C, :D, :D, :U1, :U2, :S, 'N') RETURNING NUMERO"),
                  {{"C", ccusto}, {"D", data.startOfDay()}, {"U1", user1},
                   {"U2", user2 ? QVariant(user2) : QVariant()}, {"S", stok ? stok : Estoque}})
            .toInt();
    }
    // `qtde` is the quantity counted and `saldo` the balance before it. The listing values the
    // difference between them, so equal numbers add nothing.
    int item(int numero, int prod, double qtde, double saldo)
    {
        return le(a.dbs.zelva(), QStringLiteral("INSERT INTO AJUSTEITEM (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, SALDO) "
                                 "VALUES (0, :N, :P, :Q, :S) RETURNING SEQUENCIA"),
                  {{"N", numero}, {"P", prod}, {"Q", qtde}, {"S", saldo}})
            .toInt();
    }
    // The product is taken from the item itself, so a lot cannot disagree with its item. Date and
    // expiry are the same for all lots and cannot decide their order.
    void lote(int sequencia, const QString &nome, int qtde2, int qtde)
    {
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO AJUSTELOTEVAL (INDICE, AJUSTEITEM, CODIGOMM, STOK, DATA, LOTE, VALIDADE, "
                               "QUANTIDADE, QUANTIDADE2) VALUES (0, :I, (SELECT CODIGO FROM AJUSTEITEM WHERE "
                               "SEQUENCIA = :I), :S, '2024-03-10', :L, '2027-01-31', :Q, :Q2)"),
                {{"I", sequencia}, {"S", Estoque}, {"L", nome}, {"Q", qtde}, {"Q2", qtde2}});
    }
    // User names are in the other database, and the listing shows at most 20 characters of them,
    // hence the same cut here.
    QString nome(int usuario)
    {
        Transaction tr(a.dbs.fatura());
        Query q(tr);
        q.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :C"));
        q.setParam(QStringLiteral("C"), usuario);
        return q.singleValue().toString().trimmed().left(20);
    }
    // The counter gives each capture a file name of its own within a test.
    QString texto(const ReportDocument &doc)
    {
        return textoDoPdf(doc, QStringLiteral("ajustes-%1").arg(++m_capturas));
    }

    std::unique_ptr<TFiltroDataAjuste> filtro;
    SaidaGravada relatorios;
    int m_capturas = 0;
    int dipirona = 0, gaze = 0;
};

TEST_F(TListaAjusteEstoqueTest, ValoresUsuariosLotesESomasDaInstalacao)
{
    filtro->CaixaClick(QStringLiteral("cbComValor"), true);
    // The split into returns and exits is printed only if this setting holds the installation's
    // tax number, so it is written before the report runs.
    a.ctx.IniConfig()->writeString(QStringLiteral("main"), QStringLiteral("cnpjdevolucaosaidas"),
                                   QStringLiteral("15473628000181"));
    filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    ASSERT_EQ(relatorios.documentos.size(), 1u);
    TListaAjusteEstoque &rel = *filtro->relatorio();
    // Dipirona -2 at 2,00, gaze +2 at 3,00, the adjustment of 0 adds 0 to the returns.
    EXPECT_EQ(rel.x_Total.toString(), QStringLiteral("2"));
    EXPECT_EQ(rel.x_Devolucao.toString(), QStringLiteral("6"));
    // Exits keep their minus sign, so the total is the plain sum 6 + (-4) = 2.
    EXPECT_EQ(rel.x_Saidas.toString(), QStringLiteral("-4"));

    Dataset &itens = rel.Itens;
    itens.open();
    QStringList usuarios;
    for (itens.first(); !itens.eof(); itens.next())
        usuarios << itens.fieldByName("DESCUSUARIOS").asString();
    itens.close();
    // Two items of the first adjustment and one of the last day. User 999 has no name to show, so
    // the "Add:" part vanishes while the line break before "Mod:" stays.
    EXPECT_EQ(usuarios, (QStringList{QStringLiteral("Add: ") + nome(1) + QStringLiteral("\nMod: ") + nome(2),
                                     QStringLiteral("Add: ") + nome(1) + QStringLiteral("\nMod: ") + nome(2),
                                     QStringLiteral("\nMod: ") + nome(2)}));

    const QString t = texto(relatorios.documentos.front());
    for (const char *s : {"Ajuste de Produtos", "Código do Ajuste:", "UTI DA AUDITORIA", "Vl Unit", "Total", "-4,00",
                          "6,00", "2,000", "Devolução:", "Saidas:", "31/03/2024"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("01/04/2024")));
    // The lot lines under their item, newest first.
    EXPECT_LT(t.indexOf(QStringLiteral("GAZE")), t.indexOf(QStringLiteral("LOTE-NOVO")));
    EXPECT_LT(t.indexOf(QStringLiteral("LOTE-NOVO")), t.indexOf(QStringLiteral("LOTE-VELHO")));
}

// The installations that total returns and exits apart are named in config.ini by their tax
// numbers, written with or without punctuation; the others print the total alone.
TEST_F(TListaAjusteEstoqueTest, DevolucaoESaidasSoNasInstalacoesDaConfiguracao)
{
    filtro->CaixaClick(QStringLiteral("cbComValor"), true);
    const struct {
        const char *cnpjs;
        bool separa;
    } casos[] = {
        {"", false},
        {"11222333000144", false},
        {"11.222.333/0001-44, 15.473.628/0001-81", true},
        {"15473628000181", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cnpjs);
        // Written before each run, since every pass expects the listing to follow the value just
        // stored.
        a.ctx.IniConfig()->writeString(QStringLiteral("main"), QStringLiteral("cnpjdevolucaosaidas"),
                                       QString::fromLatin1(c.cnpjs));
        filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
        const QString t = texto(relatorios.documentos.back());
        EXPECT_TRUE(t.contains(QStringLiteral("Total")));
        EXPECT_EQ(t.contains(QStringLiteral("Devolução:")), c.separa);
        EXPECT_EQ(t.contains(QStringLiteral("Saidas:")), c.separa);
    }
}

TEST_F(TListaAjusteEstoqueTest, SemValoresEProdutoEscolhido)
{
    filtro->w_Codigo = QString::number(gaze);
    filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    const QString todos = texto(relatorios.documentos.back());
    EXPECT_TRUE(todos.contains(QStringLiteral("DIPIRONA"))) << "with \"Todos\" ticked the code is ignored";
    for (const char *s : {"Vl Unit", "Total", "Devolução:"})
        EXPECT_FALSE(todos.contains(QString::fromUtf8(s))) << s;

    filtro->CheckBox4Click(false);
    filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    const QString so = texto(relatorios.documentos.back());
    EXPECT_TRUE(so.contains(QStringLiteral("GAZE")));
    EXPECT_FALSE(so.contains(QStringLiteral("DIPIRONA")));

    filtro->w_Codigo = QStringLiteral("1 OR 1=1");
    // The text is refused as a code before any document is handed over, so the count must not
    // move.
    const size_t antes = relatorios.documentos.size();
    EXPECT_THROW(filtro->BotaoSaidaClick(FiltroRelatorio::TagTela), SilentAbort);
    EXPECT_EQ(relatorios.documentos.size(), antes);

    // A period without adjustments prints no pages.
    filtro->CheckBox4Click(true);
    filtro->w_Data1 = filtro->w_Data2 = QDate(2023, 1, 1);
    filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // A document is still delivered for the empty period, but with zero pages.
    EXPECT_EQ(relatorios.documentos.back().pageCount(), 0);
}

// Needs no database, as the function works on its two arguments alone. The first name is cut to 20
// characters, a missing name drops its whole part, and two missing names give an empty string.
TEST(TListaAjusteEstoque, DescUsuarios)
{
    EXPECT_EQ(TListaAjusteEstoque::DescUsuarios(QStringLiteral("MARIA DA SILVA SANTOS OLIVEIRA"), {}),
              QStringLiteral("Add: MARIA DA SILVA SANTO"));
    EXPECT_EQ(TListaAjusteEstoque::DescUsuarios({}, QStringLiteral("JOSE")), QStringLiteral("\nMod: JOSE"));
    EXPECT_EQ(TListaAjusteEstoque::DescUsuarios({}, {}), QString());
}

} // namespace
