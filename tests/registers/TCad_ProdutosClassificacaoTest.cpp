// The product register's classification list and its bulk tools, over the demo databases.

#include "ProdutosAmbiente.h"

#include "base/SilentAbort.h"

namespace {

// Exercises the classification page of TCad_Produtos by calling its handlers directly and reading
// the outcome from the list and from the zelva and fatura databases. Each test creates products in
// the test class, calls lista(), moves the cursor where the handler starts from it, and runs the
// handler. Messages pile up in a.prompter.shown, so a test that compares them after earlier
// messages clears the list first. Where a setting is needed, a.principal is filled and a.cria is
// called before the products are created.
class TCad_ProdutosClassificacaoTest : public ProdutosAmbiente {
protected:
    // The list is narrowed to the test class, so its rows are the products the test itself
    // created; unfiltered, it would hold over a hundred demo products as well. The false keeps
    // products with a SUB_CODI in the list.
    TCad_Produtos &lista()
    {
        TCad_Produtos &t = abre();
        t.ClassificacaoVisivel(true);
        t.BitBtn5Click(classeDeTeste(), false);
        return t;
    }
    // Walks to the end of the list and leaves the cursor there, so a check of the current row has
    // to come before this call.
    QStringList nomes(TCad_Produtos &t)
    {
        QStringList l;
        for (t.ListaProdutos.first(); !t.ListaProdutos.eof(); t.ListaProdutos.next())
            l << t.ListaProdutos.fieldByName("A_NOME").asString();
        return l;
    }
    // RDB$RECORD_VERSION is Firebird's pseudo-column with the transaction that wrote the row's
    // current version. It changes even when a later transaction stores the same values, so an
    // equal number before and after shows that no write took place.
    QString versao(qint64 produto)
    {
        return le(a.dbs.zelva(), QStringLiteral("SELECT RDB$RECORD_VERSION FROM PRODUTOS WHERE NUMERO = %1").arg(produto)).toString();
    }
};

TEST_F(TCad_ProdutosClassificacaoTest, GroupSubGroupAndSubstanceChecks)
{
    const qint64 produto = criaProduto("CEFALEXINA 500 MG", classeDeTeste());
    const QVariant antibioticos = le(a.dbs.zelva(), "SELECT A_VINCULO FROM GRUPO2 WHERE A_NOME = 'CEFALOSPORINAS'");
    const QVariant cefalosporinas = le(a.dbs.zelva(), "SELECT A_GRUPO FROM GRUPO2 WHERE A_NOME = 'CEFALOSPORINAS'");
    // A sub-group that exists, but under another group: its refusal below shows that SUBGRUPO is
    // checked against the row's GRUPO and not just for being in GRUPO2.
    const QVariant deOutroGrupo = le(a.dbs.zelva(), QStringLiteral("SELECT FIRST 1 A_GRUPO FROM GRUPO2 WHERE A_VINCULO <> %1")
                                                  .arg(antibioticos.toInt()));
    ASSERT_FALSE(deOutroGrupo.isNull());
    TCad_Produtos &t = lista();
    ASSERT_EQ(t.ListaProdutos.recordCount(), 1);
    Dataset &l = t.ListaProdutos;
    struct Caso {
        const char *campo;
        QVariant valor;
        const char *mensagem;
    };
    // The order matters: all cases act on the same row, and the GRUPO accepted in the second case
    // is what both SUBGRUPO cases are judged against. A null mensagem marks a value that must be
    // taken without a message.
    for (const Caso &c : {Caso{"GRUPO", 99999, "Grupo não Cadastrado"}, Caso{"GRUPO", antibioticos, nullptr},
                          Caso{"SUBGRUPO", deOutroGrupo, "Sub-Grupo não Cadastrado"},
                          Caso{"SUBGRUPO", cefalosporinas, nullptr},
                          Caso{"SUB_CODI", 99999, "Principio Ativo não Cadastrado"}}) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.valor.toString().toStdString());
        a.prompter.shown.clear();
        l.edit();
        if (c.mensagem) {
            EXPECT_THROW(l.fieldByName(c.campo).setValue(c.valor), SilentAbort);
            EXPECT_EQ(a.prompter.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(a.prompter.shown.at(0).kind, Prompter::Kind::Error);
        } else {
            l.fieldByName(c.campo).setValue(c.valor);
            EXPECT_TRUE(a.prompter.shown.empty());
        }
        l.post();
    }
    EXPECT_EQ(l.fieldByName("NOMESUBGRUPO").asString(), "CEFALOSPORINAS");
    // Each change is committed at once: another workstation reads it.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT GRUPO || '|' || SUBGRUPO FROM PRODUTOS WHERE NUMERO = %1").arg(produto)).toString(),
              QStringLiteral("%1|%2").arg(antibioticos.toInt()).arg(cefalosporinas.toInt()));
}

TEST_F(TCad_ProdutosClassificacaoTest, UpperCaseFromTheCurrentRowLeavesCleanNamesAlone)
{
    const qint64 antes = criaProduto("água destilada 10 ml", classeDeTeste());
    const qint64 meio = criaProduto("solução de glicose 5%", classeDeTeste());
    const qint64 limpo = criaProduto("PAPEL GRAU CIRURGICO", classeDeTeste());
    const qint64 cedilha = criaProduto("  Açúcar em pó Ñ  ", classeDeTeste());
    TCad_Produtos &t = lista();
    // The run has to start in the middle: the first product has lower case and accents too, and
    // must stay as it is because it lies before the cursor.
    ASSERT_TRUE(t.ListaProdutos.locate("NUMERO", meio));
    const QString versaoLimpo = versao(limpo);
    t.BitBtn10Click();
    EXPECT_EQ(t.ListaProdutos.fieldByName("NUMERO").asLargeInt(), meio) << "back on the row it started from";
    // The conversion upper-cases, drops accents and cedilla and trims the outer blanks: "  Açúcar
    // em pó Ñ  " becomes "ACUCAR EM PO N".
    EXPECT_EQ(nomes(t), (QStringList{"água destilada 10 ml", "SOLUCAO DE GLICOSE 5%", "PAPEL GRAU CIRURGICO", "ACUCAR EM PO N"}));
    EXPECT_EQ(versao(limpo), versaoLimpo) << "a clean name is not written";
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT A_NOME FROM PRODUTOS WHERE NUMERO = %1").arg(cedilha)).toString(), "ACUCAR EM PO N");
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT A_NOME FROM PRODUTOS WHERE NUMERO = %1").arg(antes)).toString(),
              "água destilada 10 ml");
}

TEST_F(TCad_ProdutosClassificacaoTest, FilterAndTitleOrder)
{
    criaProduto("BETA", classeDeTeste());
    criaProduto("ALFA", classeDeTeste());
    const qint64 semAtivo = criaProduto("GAMA", classeDeTeste());
    TCad_Produtos &t = lista();
    EXPECT_EQ(nomes(t), (QStringList{"BETA", "ALFA", "GAMA"})) << "number order";
    t.DBGrid5TitleClick("A_NOME");
    EXPECT_EQ(nomes(t), (QStringList{"ALFA", "BETA", "GAMA"}));
    // A repeated click on the same title reverses the order, and a third one brings it back to
    // ascending.
    t.DBGrid5TitleClick("A_NOME");
    EXPECT_EQ(nomes(t), (QStringList{"GAMA", "BETA", "ALFA"}));
    t.DBGrid5TitleClick("A_NOME");
    EXPECT_EQ(nomes(t).first(), "ALFA");
    // Every product of the class but GAMA gets a SUB_CODI, which leaves GAMA as the sole match
    // when the second argument of BitBtn5Click is true.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET SUB_CODI = 1 WHERE NUMERO <> %1 AND TIPO = %2").arg(semAtivo).arg(classeDeTeste()));
    t.BitBtn5Click(classeDeTeste(), true);
    EXPECT_EQ(nomes(t), QStringList{"GAMA"});
    t.BitBtn6Click();
    EXPECT_GT(t.ListaProdutos.recordCount(), 100) << "every product";
}

TEST_F(TCad_ProdutosClassificacaoTest, LastPurchasePriceGoesToTheBillingMirror)
{
    const qint64 comprado = criaProduto("EQUIPO MACROGOTAS", classeDeTeste());
    const qint64 semCompra = criaProduto("EQUIPO MICROGOTAS", classeDeTeste());
    auto entrada = [&](const char *tipo, const char *data, const char *unitario) {
        entradaDe(comprado, 1, QStringLiteral("10"), QString::fromLatin1(unitario), QString::fromLatin1(data), QString::fromLatin1(tipo));
    };
    entrada("1", "2024-01-10", "3.10");
    entrada("1", "2024-02-10", "2.345");
    entrada("2", "2024-03-10", "9.99");
    // Start values other than zero show that the run writes zeros for a product without purchases
    // instead of skipping it.
    executa(a.dbs.fatura(), QStringLiteral("UPDATE MATMED SET ULTPRECO = 7, CMU = 7 WHERE CODIGOMM = %1").arg(semCompra));
    TCad_Produtos &t = lista();
    t.ListaProdutos.first();
    t.SpeedButton15Click();
    EXPECT_EQ(a.prompter.texts(), QStringList{"Final do Calculo"});
    auto espelho = [this](qint64 p) {
        return le(a.dbs.fatura(), QStringLiteral("SELECT CAST(ULTPRECO AS VARCHAR(20)) || '|' || CAST(CMU AS VARCHAR(20)) FROM MATMED "
                                           "WHERE CODIGOMM = %1")
                                .arg(p))
            .toString();
    };
    // The type 2 entry is the newest but does not count as the last purchase: the 2.345 of
    // February is taken, and half to even gives 2.34. It does enter the average. All quantities
    // are 10, so that is (3.10 + 2.345 + 9.99) / 3 = 5.145, which rounds to 5.14.
    EXPECT_EQ(espelho(comprado), "2.3400|5.1400") << "the newest purchase, rounded half to even; the average cost";
    EXPECT_EQ(espelho(semCompra), "0.0000|0.0000");
}

} // namespace

namespace {

TEST_F(TCad_ProdutosClassificacaoTest, PickedSubGroupIsKeptByItsKeyAndTheDrugSearchAddress)
{
    criaProduto("cefazolina sódica 1 g", classeDeTeste());
    const QVariant antibioticos = le(a.dbs.zelva(), "SELECT A_VINCULO FROM GRUPO2 WHERE A_NOME = 'PENICILINAS'");
    const QVariant penicilinas = le(a.dbs.zelva(), "SELECT A_GRUPO FROM GRUPO2 WHERE A_NOME = 'PENICILINAS'");
    TCad_Produtos &t = lista();
    t.ClassificacaoEscolhida("GRUPO", antibioticos);
    t.ListaProdutos.post();
    // The value handed over is a code, and the field keeps the A_GRUPO of the row it names.
    t.ClassificacaoEscolhida("SUBGRUPO", 302);
    EXPECT_EQ(t.ListaProdutos.fieldByName("SUBGRUPO").value(), penicilinas) << "the integration code 302 names PENICILINAS";
    EXPECT_EQ(t.ListaProdutos.fieldByName("NOMESUBGRUPO").asString(), "PENICILINAS");
    t.ListaProdutos.post();
    EXPECT_THROW(t.ClassificacaoEscolhida("SUBGRUPO", 999), SilentAbort);

    // No site is assumed: without one configured the search says so and opens nothing.
    a.prompter.shown.clear();
    EXPECT_THROW(t.EnderecoBusca(true), SilentAbort);
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_TRUE(a.prompter.shown.at(0).text.contains("sitemedicamentos"));
}

TEST_F(TCad_ProdutosClassificacaoTest, DrugSearchAddressOnTheConfiguredSite)
{
    a.principal = QStringLiteral("sitemedicamentos=https://medicamentos.exemplo.org.br/guia");
    a.cria(QStringLiteral("1"));
    criaProduto("cefazolina sódica 1 g", classeDeTeste());
    TCad_Produtos &t = lista();
    // Of the name "cefazolina sódica 1 g" just the first word is used, as a query term with true
    // and as a path part with false.
    EXPECT_EQ(t.EnderecoBusca(true).toString(), "https://medicamentos.exemplo.org.br/guia/busca?termo=cefazolina");
    EXPECT_EQ(t.EnderecoBusca(false).toString(), "https://medicamentos.exemplo.org.br/guia/cefazolina/pa");
}

} // namespace

namespace {

TEST_F(TCad_ProdutosClassificacaoTest, BalancesRecalculatedFromTheCurrentRowWithTheConfiguredPause)
{
    a.principal = QStringLiteral("pausacalculosaldos=5");
    a.cria(QStringLiteral("1"));
    const qint64 primeiro = criaProduto("COMPRESSA CIRÚRGICA", classeDeTeste());
    const qint64 segundo = criaProduto("COMPRESSA DE GAZE", classeDeTeste());
    TCad_Produtos &t = lista();
    EXPECT_EQ(t.PausaCalculo, 5);
    std::vector<int> pausas;
    // Replaces the wait by a recorder, so the test does not sleep and can count the pauses. The
    // vector is captured by reference and has to outlive the run.
    t.Espera = [&pausas](int ms) { pausas.push_back(ms); };
    ASSERT_TRUE(t.ListaProdutos.locate("NUMERO", segundo));
    t.BitBtn4Click();
    EXPECT_EQ(pausas, std::vector<int>{5}) << "one product from the current row";
    EXPECT_EQ(a.prompter.texts(), QStringList{"Termino de Calculos"});
    const int ativos = le(a.dbs.zelva(), "SELECT COUNT(*) FROM ESTOQUE WHERE (ATIVO IS NULL) OR (ATIVO='S')").toInt();
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PRODSTOK WHERE PRODUTO = %1").arg(segundo)).toInt(), ativos);
    // The first product lies before the cursor, so the run creates no stock rows for it.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PRODSTOK WHERE PRODUTO = %1").arg(primeiro)).toInt(), 0);
}

} // namespace
