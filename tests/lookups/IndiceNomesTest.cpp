/*
 * Checks that lookups narrowed by the in-memory name index list the same rows, in the same order,
 * as their SQL statement run over the whole table. A typed text becomes a LIKE value, the index
 * offers the keys that may match, and the lookup adds them to the second line of its SELECT. Each
 * peloSql helper takes that last statement, strips the key list and runs it again for comparison,
 * so it must be called after the search it checks. The same scheme is applied to products,
 * catalogue items and the Brasíndice guide, and further tests cover writes, rollbacks and the
 * index's lifetime.
 */
#include "AmbienteConsulta.h"
#include "AmbienteEstoque.h"

#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "lookups/IndiceNomes.h"
#include "lookups/TConsultaMatMed.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(IndiceNomes, FoldingAndLikeMatchAsFirebirdsUpperLikeDoes)
{
    // Folding gives one byte per character, in upper case and without accents, and leaves "%" and
    // "_" as they are. ß keeps its Latin-1 byte, while a character outside Latin-1, such as α,
    // becomes the byte 1.
    EXPECT_EQ(IndiceNomes::dobra(QStringLiteral("Solução ÁGUA çé ü%_ß")), std::string("SOLUCAO AGUA CE U%_\xdf"));
    EXPECT_EQ(IndiceNomes::dobra(QStringLiteral("α")), std::string("\x01"));

    struct Caso {
        const char *texto;
        const char *padrao;
        bool casa;
    };
    // Pieces between "%" are matched left to right and may not share characters: in "AB" the first
    // AB of "%AB%AB%" uses up the text, while "ABAB" has one for each. Without a closing "%" the
    // pattern must reach the end of the text, so "%500" fails on "500 MG". Blanks are not
    // collapsed.
    const Caso casos[] = {
        {"DIPIRONA 500 MG", "%PIRO%", true},
        {"DIPIRONA 500 MG", "DIPI%", true},
        {"DIPIRONA 500 MG", "%MG", true},
        {"DIPIRONA 500 MG", "%500", false},
        {"DIPIRONA 500 MG", "%DIP%500%", true},
        {"DIPIRONA 500 MG", "%500%DIP%", false},
        {"DIPIRONA 500 MG", "%D_P%", true},
        {"DIPIRONA 500 MG", "D_P%MG", true},
        {"DIPIRONA 500 MG", "DIPIRONA 500 MG", true},
        {"DIPIRONA 500 MG", "DIPIRONA", false},
        {"DIPIRONA 500 MG", "%%", true},
        {"AB", "%AB%AB%", false},
        {"ABAB", "%AB%AB%", true},
        {"ABA", "AB%BA", false}, // the two ends may not overlap
        {"ABBA", "AB%BA", true},
        {"", "%%", true},
        {"", "", true},
        {"A", "", false},
        {"50% ALCOOL", "%50%%", true},
        {"SORO  FISIOL", "%SORO F%", false},
    };
    for (const Caso &c : casos) {
        // These texts and patterns are already in folded form, so the loop tests the matching
        // alone.
        const std::string t(c.texto);
        EXPECT_EQ(IndiceNomes::casa(t.data(), t.size(), c.padrao), c.casa) << c.texto << " LIKE " << c.padrao;
    }
}

// Products enough for the page (50 rows) to be cut from many candidates, some inactive and of
// another type, with accents, lower case, blanks and a "%" in their names.
class IndiceNomesConsultaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.cria(QStringLiteral("1"));
        a.zelva("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, CASADECIMAL, RASTROMANUAL, ATIVO) VALUES (1, 'FARMACIA', '0', 'N', 'S')");
        a.zelva("INSERT INTO MEDIDAS (UNIDADE, NOME, FATOR) VALUES (1, 'UN', 1)");
        const char *nomes[] = {"Dipirona ", "DIPIRONA SÓDICA ", "SOLUÇÃO FISIOLÓGICA ", "soro  glicosado ",
                               "ÁLCOOL 70% ", "AMOXICILINA "};
        Transaction &tr = a.ambiente.sgbd->TransZelva();
        Query q(tr);
        q.setSql(QStringLiteral("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, COD_EMBALAGEM, ATIVO) "
                                "VALUES (:NUMERO, :NOME, :TIPO, 1, :ATIVO)"));
        // Names, types and active flags cycle at different lengths, so they mix. For i = 23 the
        // product is number 24, 'AMOXICILINA 3 MG' (23 % 6 = 5, 23 / 6 = 3), type 2 and active.
        // Odd numbers are type 1, even ones type 2.
        for (int i = 0; i < 600; ++i) {
            q.setParam(QStringLiteral("NUMERO"), i + 1);
            q.setParam(QStringLiteral("NOME"), QString::fromUtf8(nomes[i % 6]) + QString::number(i / 6) + QStringLiteral(" MG"));
            q.setParam(QStringLiteral("TIPO"), i % 2 + 1);
            q.setParam(QStringLiteral("ATIVO"), i % 7 == 0 ? QStringLiteral("N") : QStringLiteral("S"));
            q.exec();
        }
        // Makes the products visible to other transactions while `tr` stays usable for the lookup
        // and the tests.
        tr.commitRetaining();
    }

    // The lookup is built on first use, so a test can still change the user's settings before its
    // first search. The replaced exibeModal activates the form and returns at once, which leaves
    // the lookup open for searches without a window.
    TConsultaMatMed &consulta()
    {
        if (!c) {
            c = std::make_unique<TConsultaMatMed>(a.ambiente.sgbd->TransZelva(), a.ambiente.dados.get(), a.ambiente.ctx);
            c->exibeModal = [this] {
                c->FormActivate();
                return 2;
            };
            c->ShowModalParts();
        }
        return *c;
    }

    // Searches as the user does and returns the product numbers in listed order. The loop runs one
    // tick more than TicksAteBuscar, so the search has run when the list is read.
    QList<qlonglong> busca(const QString &texto, bool parcial = true)
    {
        consulta().BuscaParcial = parcial;
        consulta().w_BuscaChange(texto);
        for (int i = 0; i <= TConsultaMatMed::TicksAteBuscar; ++i)
            consulta().Timer1Timer();
        return numeros(consulta().Query1);
    }

    // Reads by row index, so the order of the list is kept in the result and can be compared too.
    static QList<qlonglong> numeros(Dataset &ds)
    {
        QList<qlonglong> n;
        Field &f = ds.fieldByName("NUMERO");
        for (int i = 0; i < ds.recordCount(); ++i)
            n << ds.valueAt(i, f).toLongLong();
        return n;
    }

    // What the lookup's statement lists over the whole table, with no key list.
    QList<qlonglong> peloSql(const QString &valor)
    {
        // The statement of the last search carries its order, filters and page limit, so both
        // sides differ only in the key list. The pattern is anchored at the end of the second
        // line; a start-at search has no list there and stays unchanged. `valor` must be the value
        // the lookup itself bound.
        QStringList linhas = consulta().Query1.selectSql();
        linhas[1].remove(QRegularExpression(QStringLiteral(" AND P\\.NUMERO IN \\([^)]*\\)$")));
        Query q(a.ambiente.sgbd->TransZelva());
        q.setSql(linhas.join(u'\n'));
        q.setParam(QStringLiteral("BUSCA"), valor);
        QList<qlonglong> n;
        for (q.open(); !q.eof(); q.next())
            n << q.fieldByName("NUMERO").asLargeInt();
        return n;
    }

    AmbienteEstoque a;
    // Declared after `a`, so the lookup is destroyed before the transaction and data it was built
    // with.
    std::unique_ptr<TConsultaMatMed> c;
};

TEST_F(IndiceNomesConsultaTest, ListsTheRowsAndOrderOfTheStatementItReplaces)
{
    struct Caso {
        const char *texto;
        bool parcial;
        const char *valor; // what the statement binds
        bool linhas;       // rows expected
    };
    // "dipi" fits 200 products, 170 of them active, far more than one page. The text with outer
    // blanks is trimmed and finds only product 600, 'AMOXICILINA 99 MG'. For "sodica" the folded
    // index does offer candidates, but the statement compares accents and rejects them, so the
    // list is empty although the keys were used.
    const Caso casos[] = {
        {"dipi", true, "%dipi%", true},              // lower case, many candidates: the page is cut
        {"IRONA S", true, "%IRONA S%", true},        // a blank kept
        {"sodica", true, "%sodica%", false},         // the statement does not strip accents
        {"SÓDICA 9", true, "%SÓDICA 9%", true},
        {"solução", true, "%solução%", true},
        {"SORO  G", true, "%SORO  G%", true},
        {"70% 1", true, "%70% 1%", true},            // "%" in the middle
        {"D_P", true, "%D_P%", true},                // "_" matches one character
        {"%fisiol", false, "%fisiol%", true},        // a leading "%" without partial mode
        {"  amoxicilina 99  ", true, "%amoxicilina 99%", true},
        {"XYZ", true, "%XYZ%", false},
        {"DIPIRONA S", false, "DIPIRONA S", true},   // start-at, by the SQL as before
    };
    for (const Caso &k : casos) {
        const QList<qlonglong> lista = busca(QString::fromUtf8(k.texto), k.parcial);
        const QList<qlonglong> esperado = peloSql(QString::fromUtf8(k.valor));
        EXPECT_EQ(lista, esperado) << k.texto;
        // Equal lists could both be empty; this pins down which cases must find something.
        EXPECT_EQ(!lista.isEmpty(), k.linhas) << k.texto;
        // Contains searches read only the keys the name index offers.
        EXPECT_EQ(consulta().Query1.selectSql().at(1).contains(QLatin1String("P.NUMERO IN (")),
                  QString::fromUtf8(k.valor).startsWith(u'%'))
            << k.texto;
    }
    // The empty box's periodic refresh lists from the first name.
    consulta().w_BuscaChange(QString());
    // Puts the tick counter at the refresh threshold, so a single tick triggers the refresh. With
    // an empty box the value is "%%", which every name matches, and the page is filled.
    consulta().ContaTicks = TConsultaMatMed::TicksAteRefrescar;
    consulta().Timer1Timer();
    EXPECT_EQ(numeros(consulta().Query1), peloSql(QStringLiteral("%%")));
    EXPECT_EQ(numeros(consulta().Query1).size(), TConsultaMatMed::LinhasPorBusca);
}

TEST_F(IndiceNomesConsultaTest, AnotherOrderOrOnlyActiveOffListsAsTheStatement)
{
    busca(QStringLiteral("ÁLCOOL"));
    // The click lists again by itself, without a tick, and the chosen order stays for the next
    // search. Ordered by number, the page holds other rows than the first ones by name, so a cut
    // made in name order would show here.
    consulta().TitleClick(TConsultaMatMed::NomeCadastrado, QStringLiteral("NUMERO"), QStringLiteral("Codigo"));
    EXPECT_EQ(numeros(consulta().Query1), peloSql(QStringLiteral("%ÁLCOOL%")));
    const QList<qlonglong> porNumero = busca(QStringLiteral("ÁLCOOL 7"));
    EXPECT_EQ(porNumero, peloSql(QStringLiteral("%ÁLCOOL 7%")));

    // The list is read after a single tick, not after the full wait given to typed text.
    consulta().SomenteAtivosClick(false);
    consulta().Timer1Timer();
    const QList<qlonglong> todos = numeros(consulta().Query1);
    EXPECT_EQ(todos, peloSql(QStringLiteral("%ÁLCOOL 7%")));
    EXPECT_TRUE(todos.contains(5)) << "product 5 is inactive"; // 'ÁLCOOL 70% 0 MG'
}

TEST_F(IndiceNomesConsultaTest, ARowWrittenOnAnotherConnectionIsFoundOnTheNextSearch)
{
    // This search makes the lookup use its index before anything is written elsewhere, so the
    // later hits depend on the index noticing the changes.
    EXPECT_TRUE(busca(QStringLiteral("NIMESULIDA")).isEmpty());

    Database outra(QStringLiteral("outra"));
    outra.setPath(a.ambiente.dbs.path(QStringLiteral("zelva")));
    {
        Transaction tr(outra);
        Query q(tr);
        q.setSql(QStringLiteral("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, COD_EMBALAGEM) VALUES (9001, 'Nimesulida 100 MG', 1, 1)"));
        q.exec();
        // Product 2 was 'DIPIRONA SÓDICA 0 MG'. After the commit it must be found by the new name
        // and no longer by the old one.
        q.setSql(QStringLiteral("UPDATE PRODUTOS SET A_NOME = 'CETOPROFENO 100 MG' WHERE NUMERO = 2"));
        q.exec();
        // Not yet committed: not listed, and still found once it is.
        EXPECT_TRUE(busca(QStringLiteral("nimesul")).isEmpty());
        // From here on the changes are visible to the lookup's connection.
        tr.commit();
    }
    EXPECT_EQ(busca(QStringLiteral("nimesul")), QList<qlonglong>{9001});
    EXPECT_EQ(busca(QStringLiteral("CETOPRO")), QList<qlonglong>{2});
    EXPECT_FALSE(busca(QStringLiteral("DIPIRONA SÓDICA 0 ")).contains(2));
    {
        Transaction tr(outra);
        Query q(tr);
        // A deleted product must leave the list as well, not only new and renamed ones enter it.
        q.setSql(QStringLiteral("DELETE FROM PRODUTOS WHERE NUMERO = 9001"));
        q.exec();
        tr.commit();
    }
    EXPECT_TRUE(busca(QStringLiteral("nimesul")).isEmpty());
    outra.disconnect();
}

TEST_F(IndiceNomesConsultaTest, ARenameTheLookupsOwnTransactionRollsBackLeavesTheOldNameFound)
{
    // Searches by the old name first, so the index is in use before the rename. Product 24 is
    // 'AMOXICILINA 3 MG'.
    busca(QStringLiteral("amoxicilina 3 mg"));
    Transaction &tr = a.ambiente.sgbd->TransZelva();
    Query q(tr);
    q.setSql(QStringLiteral("UPDATE PRODUTOS SET A_NOME = 'AZITROMICINA 500 MG' WHERE NUMERO = 24"));
    q.exec();
    // The rename is not committed, but the lookup shares this transaction and must see it. The
    // second, identical search checks that the answer holds when nothing was written in between.
    EXPECT_EQ(busca(QStringLiteral("AZITRO")), QList<qlonglong>{24});
    EXPECT_EQ(busca(QStringLiteral("AZITRO")), QList<qlonglong>{24});
    // Undoes the rename and keeps the transaction open. The index must drop the name it picked up
    // from the uncommitted row and find the old one again.
    tr.rollbackRetaining();
    EXPECT_TRUE(busca(QStringLiteral("AZITRO")).isEmpty());
    EXPECT_EQ(busca(QStringLiteral("amoxicilina 3 mg")), QList<qlonglong>{24});
}

TEST_F(IndiceNomesConsultaTest, ProductsOfATypeTheUserMayNotSeeStayHidden)
{
    // Written before the first search, which is what creates the lookup.
    a.userIni(QStringLiteral("[main]\ntipo=1\n"));
    const QList<qlonglong> lista = busca(QStringLiteral("IRONA"));
    EXPECT_EQ(lista, peloSql(QStringLiteral("%IRONA%")));
    EXPECT_FALSE(lista.isEmpty());
    // The set-up gives type 1 to odd product numbers, so n - 1 must be even.
    for (qlonglong n : lista)
        EXPECT_EQ((n - 1) % 2, 0) << n << " is of type 2";
}

TEST_F(IndiceNomesConsultaTest, TheIndexIsSharedWhileHeldAndKeptOnlyForItsIdleTime)
{
    Transaction &tr = a.ambiente.sgbd->TransZelva();
    // Two holders of the same index get the same object, and it counts them in `usuarios`.
    UsoIndiceNomes um, outro;
    IndiceNomes *i = um.obtem(tr, IndiceNomes::Produtos());
    EXPECT_EQ(outro.obtem(tr, IndiceNomes::Produtos()), i);
    // Asking for candidates is what loads the names. "%%" matches them all, and the count of 600
    // includes inactive products and both types.
    ASSERT_TRUE(i->candidatas(tr, QStringLiteral("%%")));
    EXPECT_EQ(i->linhas(), 600);
    um.solta();
    outro.solta();
    // With no holder left the index is idle but not yet freed, so `i` may still be read here.
    EXPECT_EQ(i->usuarios, 0);
    // Moves the release time back by the whole idle period instead of waiting for it.
    i->soltoEm -= IndiceNomes::TempoOcioso;
    // The next lookup to open finds the idle one freed and loads afresh.
    UsoIndiceNomes depois;
    IndiceNomes *novo = depois.obtem(tr, IndiceNomes::Produtos());
    // A new index has no rows until candidates are asked of it. The row count is checked rather
    // than the address, because a new object may be given the old one's place. `i` must not be
    // used any more.
    EXPECT_EQ(novo->linhas(), 0);
}

// The generic lookup's catalogue list (the first 18 rows): enough items for the page to be cut,
// some inactive, names with accents and lower case.
TEST(IndiceNomesCatalogo, ContainsSearchesListTheRowsAndOrderOfTheStatement)
{
    AmbienteConsulta a;
    TConsulta &c = *a.consulta;
    Transaction &tr = a.ambiente.sgbd->TransFatura();
    {
        Query q(tr);
        q.setSql(QStringLiteral("INSERT INTO MATMED (CODIGOMM, A_NOME, APRESENTA, A_LABO, A_ATIVO) "
                                "VALUES (:CODIGO, :NOME, 'UN', 'LAB', :ATIVO)"));
        const char *nomes[] = {"CEFTRIAXONA ", "Ceftriaxona sódica ", "SOLUÇÃO CEFTRIAXONA ", "AMPOLA DE CEFALOTINA "};
        // Codes run from 50000 to 50239 and every fifth item is inactive. Code 50001 is
        // 'Ceftriaxona sódica 0 G' and active, so the rename further down can be listed.
        for (int i = 0; i < 240; ++i) {
            q.setParam(QStringLiteral("CODIGO"), 50000 + i);
            q.setParam(QStringLiteral("NOME"), QString::fromUtf8(nomes[i % 4]) + QString::number(i / 4) + QStringLiteral(" G"));
            q.setParam(QStringLiteral("ATIVO"), i % 5 == 0 ? QStringLiteral("N") : QStringLiteral("S"));
            q.exec();
        }
        tr.commitRetaining();
    }
    // Runs the grid's last statement without its key list, so it is valid only after the search
    // being compared.
    const auto peloSql = [&](const QString &valor) {
        QStringList linhas = c.grade()->selectSql();
        linhas[1].remove(QRegularExpression(QStringLiteral(" AND CODIGOMM IN \\([^)]*\\)$")));
        Query q(tr);
        q.setSql(linhas.join(u'\n'));
        q.setParam(QStringLiteral("BUSCA"), valor);
        QStringList n;
        for (q.open(); !q.eof(); q.next())
            n << q.fieldByName("CODIGOMM").asString();
        return n;
    };
    struct Caso {
        const char *texto;
        bool parcial;
        const char *valor;
    };
    // Unlike the product lookup, this one turns the first blank into "%": "cef 5" finds
    // 'CEFTRIAXONA 51 G', where the 5 does not follow CEF directly.
    const Caso casos[] = {
        {"ceftri", true, "%ceftri%"},          // the page cut from many candidates
        {"%ÓDICA 1", false, "%ÓDICA 1%"},
        {"odica", true, "%odica%"},            // the statement keeps the accents: none
        {"cef 5", true, "%cef%5%"},            // the first blank becomes "%"
        {"SOLUÇÃO C", true, "%SOLUÇÃO%C%"},
        {"CEFT", false, "CEFT"},               // start-at, by the SQL
    };
    // Only stored here; it runs while the lookup is shown by the Show call at the end of the test.
    a.usuario = [&] {
        for (const Caso &k : casos) {
            a.busca(QString::fromUtf8(k.texto), k.parcial);
            EXPECT_EQ(a.coluna(QStringLiteral("CODIGOMM")), peloSql(QString::fromUtf8(k.valor))) << k.texto;
            // The key list must be there exactly when the bound value starts with "%".
            EXPECT_EQ(c.grade()->selectSql().at(1).contains(QLatin1String("CODIGOMM IN (")),
                      QString::fromUtf8(k.valor).startsWith(u'%'))
                << k.texto;
        }
        // A renamed item is found on the next search.
        Query q(tr);
        q.setSql(QStringLiteral("UPDATE MATMED SET A_NOME = 'OXACILINA 1 G' WHERE CODIGOMM = 50001"));
        q.exec();
        tr.commitRetaining();
        a.busca(QStringLiteral("XACILI"), true);
        EXPECT_EQ(a.coluna(QStringLiteral("CODIGOMM")), QStringList{QStringLiteral("50001")});
        return 2;
    };
    c.Label3 = QStringLiteral("MatMed");
    ASSERT_DB(c.Show(QStringLiteral("ShowMatMed")));
}

// The generic lookup's Brasíndice kind searches item and presentation joined: its contains
// searches list the rows and order of its statement over the whole guide, and a new edition
// loaded on another workstation is listed as the statement lists it, the old one no longer
// held.
TEST(IndiceNomesCatalogo, BrasindiceContainsSearchesListTheRowsAndOrderOfTheStatement)
{
    AmbienteConsulta a;
    TConsulta &c = *a.consulta;
    Transaction &tr = a.ambiente.sgbd->TransFatura();
    {
        Query q(tr);
        q.setSql(QStringLiteral("INSERT INTO BRASINDICE (ITEM, APRESENTACAO, LABORATORIO) VALUES (:ITEM, :APR, :LAB)"));
        const char *itens[] = {"HEPARINA SÓDICA ", "Heparina sódica ", "HEPARINA SULFATO ", "ENOXAPARINA "};
        const char *apresentacoes[] = {"FRASCO ", "AMPOLA ", "SERINGA "};
        // Item and presentation are joined without a separator. For i = 48 the row reads 'HEPARINA
        // SÓDICA 12FRASCO 48' (48 / 4 = 12, 48 % 3 = 0), the one that "12FRASCO" finds; i = 51
        // would fit too, but has no presentation.
        for (int i = 0; i < 240; ++i) {
            q.setParam(QStringLiteral("ITEM"), QString::fromUtf8(itens[i % 4]) + QString::number(i / 4));
            // Now and then no presentation: the joined text is NULL and no search finds the row.
            q.setParam(QStringLiteral("APR"), i % 17 == 0 ? QVariant()
                                                          : QVariant(QString::fromUtf8(apresentacoes[i % 3]) + QString::number(i)));
            // 7 and 240 have no common factor, so each row gets a laboratory of its own, in an
            // order unlike that of the names: i = 35 gets 'LAB 005'.
            q.setParam(QStringLiteral("LAB"), QStringLiteral("LAB %1").arg((i * 7) % 240, 3, 10, QLatin1Char('0')));
            q.exec();
        }
        tr.commitRetaining();
    }
    const auto peloSql = [&](const QString &valor) {
        QStringList linhas = c.grade()->selectSql();
        linhas[1].remove(QRegularExpression(QStringLiteral(" AND ID IN \\([^)]*\\)$")));
        Query q(tr);
        q.setSql(linhas.join(u'\n'));
        // The value is bound by name to the same statement, and ITEM comes back as the joined
        // text.
        q.setParam(QStringLiteral("BUSCA"), valor);
        QStringList n;
        for (q.open(); !q.eof(); q.next())
            n << q.fieldByName("ITEM").asString();
        return n;
    };
    // The leading blank keeps a column whose name merely ends in ID from counting as the key.
    const auto pelasChaves = [&] { return c.grade()->selectSql().at(1).contains(QLatin1String(" ID IN (")); };
    struct Caso {
        const char *texto;
        bool parcial;
        const char *valor;
        bool linhas;
    };
    const Caso casos[] = {
        {"heparina", true, "%heparina%", true},        // the page cut from many candidates
        {"%SÓDICA 1", false, "%SÓDICA 1%", true},
        {"sódica 3", true, "%sódica%3%", true},        // lower case and accents, in either case
        {"hep 2", true, "%hep%2%", true},              // the first blank becomes "%"
        {"12FRASCO", true, "%12FRASCO%", true},        // across item and presentation
        {"%SERINGA 10", false, "%SERINGA 10%", true},  // the presentation alone
        {"ENOXAPARINA 0", true, "%ENOXAPARINA%0%", true}, // rows without presentation among them
    };
    a.usuario = [&] {
        for (const Caso &k : casos) {
            SCOPED_TRACE(k.texto);
            a.busca(QString::fromUtf8(k.texto), k.parcial);
            const QStringList lista = a.coluna(QStringLiteral("ITEM"));
            EXPECT_EQ(lista, peloSql(QString::fromUtf8(k.valor)));
            EXPECT_EQ(!lista.isEmpty(), k.linhas);
            EXPECT_LE(lista.size(), 18);
            EXPECT_TRUE(pelasChaves());
        }
        // A start-at search is the statement's alone.
        a.busca(QStringLiteral("HEPA"));
        EXPECT_FALSE(pelasChaves());

        // A new edition replaces the guide on another workstation.
        Database outra(QStringLiteral("outra"));
        outra.setPath(a.ambiente.dbs.path(QStringLiteral("fatura")));
        // Each call is one transaction, so the deletion and the new rows of an edition become
        // visible together.
        const auto escreve = [&](const QStringList &sql) {
            Transaction trOutra(outra);
            for (const QString &s : sql)
                outra.executeImmediate(s, trOutra);
            trOutra.commit();
        };
        escreve({QStringLiteral("DELETE FROM BRASINDICE"),
                 QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 1500) DO BEGIN "
                                "INSERT INTO BRASINDICE (ITEM, APRESENTACAO, LABORATORIO) VALUES (IIF(MOD(:I, 3) = 0, "
                                "'HEPARINA SULFATO ', 'HEPARINA SÓDICA ') || LPAD(:I, 4, '0'), ' AMPOLA', 'LAB ' || "
                                "LPAD(MOD(:I * 7, 1500), 4, '0')); I = I + 1; END END")});
        for (const char *texto : {"heparina", "sódica 1", "sulfato 0"}) {
            SCOPED_TRACE(texto);
            a.busca(QString::fromUtf8(texto), true);
            // Builds the value the lookup binds: "sódica 1" becomes "%sódica%1%". Replacing every
            // blank is the same as replacing the first, as these texts have one at most.
            QString valor = u'%' + QString::fromUtf8(texto) + u'%';
            valor.replace(u' ', u'%');
            const QStringList lista = a.coluna(QStringLiteral("ITEM"));
            EXPECT_EQ(lista, peloSql(valor));
            EXPECT_EQ(lista.size(), 18);
            EXPECT_TRUE(pelasChaves());
        }
        // Exactly the new edition's rows: none of the old 240 remain in the index.
        EXPECT_EQ(IndiceNomes::de(tr, IndiceNomes::Brasindice())->linhas(), 1500);
        // One row written afterwards is found on the next search.
        escreve({QStringLiteral("INSERT INTO BRASINDICE (ITEM, APRESENTACAO) VALUES ('DALTEPARINA', ' SERINGA')")});
        outra.disconnect();
        a.busca(QStringLiteral("ALTEPAR"), true);
        EXPECT_EQ(a.coluna(QStringLiteral("ITEM")), QStringList{QStringLiteral("DALTEPARINA SERINGA")});

        // In another order every candidate goes to the statement.
        c.DBGrid1TitleClick(QStringLiteral("LABORATORIO"));
        a.busca(QStringLiteral("sulfato 1"), true);
        EXPECT_TRUE(pelasChaves());
        const QStringList porLaboratorio = a.coluna(QStringLiteral("ITEM"));
        EXPECT_EQ(porLaboratorio, peloSql(QStringLiteral("%sulfato%1%")));
        EXPECT_EQ(porLaboratorio.size(), 18);
        return 2;
    };
    // Set before Show, since the label tells the generic lookup which kind of list to work on.
    c.Label3 = QStringLiteral("Brasindice");
    ASSERT_DB(c.Show(QStringLiteral("ShowBras")));
}

} // namespace
