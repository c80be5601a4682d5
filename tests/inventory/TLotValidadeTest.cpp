// The lot and expiry adjustments against copies of the demo databases: new rows, the product
// check, commits of posts and deletions, the filter and the lot picker's answer.

#include "core/TDadosAmbiente.h"
#include "inventory/TLotValidade.h"

#include "base/SilentAbort.h"

#include <gtest/gtest.h>

namespace {

// Edits lot adjustments through the AjusteLote data set and checks with separate queries what
// reached the database. SetUp() fixes the user and machine address, activates the form and picks a
// product that is active. Tests then append, edit, filter or remove rows through `lote`, reading
// the current row with campo(). Because posts and removals are expected to commit by themselves,
// outra() looks at the table directly and not at the data set.
class TLotValidadeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.cria(QStringLiteral("2"));
        // The user and the address end up in the rows: the tests later look for 1 in USER2 and for
        // this address in IP.
        a.ctx.UsuarioEmUso = QStringLiteral("1");
        a.ctx.IPMaquina = QStringLiteral("10.1.1.9");
        lote = std::make_unique<TLotValidade>(*a.dados);
        lote->Ativa();
        ativo = outra(QStringLiteral("SELECT MIN(NUMERO) FROM PRODUTOS WHERE ATIVO = 'S'")).toInt();
    }

    // Asks the database itself, so a row that is only pending in AjusteLote does not pass for a
    // saved one.
    QVariant outra(const QString &sql) { return le(a.dbs.zelva(), sql); }
    // Refers to the data set's current row, so what it reads changes after an append, a locate or
    // a filter.
    Field &campo(const char *nome) { return lote->AjusteLote.fieldByName(QLatin1String(nome)); }

    // A new row of `produto`, `quantidade` units of lot `numero`, saved.
    void grava(int produto, const QString &numero, int quantidade)
    {
        lote->AjusteLote.append();
        // Setting the product runs the product check at once, so an unknown or inactive `produto`
        // throws here, before post().
        campo("CODIGOMM").setAsInteger(produto);
        campo("LOTE").setAsString(numero);
        campo("QUANTIDADE").setAsInteger(quantidade);
        lote->AjusteLote.post();
    }

    // Declared before `lote` and so destroyed after it, which the form needs because it was built
    // on a.dados.
    AmbienteDados a{TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva")}};
    std::unique_ptr<TLotValidade> lote;
    int ativo = 0;
};

TEST_F(TLotValidadeTest, LinhaNovaGravadaEVistaPorOutraConexao)
{
    // GEN_ID with a step of 0 reads the generator without advancing it, so the next number is this
    // one plus 1.
    const int esperado = outra(QStringLiteral("SELECT GEN_ID(GEN_AJUSTELOTEVAL, 0) FROM RDB$DATABASE")).toInt() + 1;
    lote->AjusteLote.append();
    EXPECT_EQ(campo("INDICE").asInteger(), esperado);
    EXPECT_EQ(campo("DATA").asDate(), QDate::currentDate());
    EXPECT_EQ(campo("STOK").asInteger(), 2);
    // Cancelled, so this row never reaches the table and the counts below see just the two saved
    // next.
    lote->AjusteLote.cancel();

    grava(ativo, QStringLiteral("L-01"), 5);
    grava(ativo, QStringLiteral("L-02"), -3);
    // After post() the data set still stands on the row just saved, which is also the one remove()
    // takes further down.
    EXPECT_EQ(campo("LOTE").asString(), "L-02");
    EXPECT_FALSE(campo("A_NOME").asString().isEmpty());
    EXPECT_EQ(outra(QStringLiteral("SELECT COUNT(DISTINCT INDICE) FROM AJUSTELOTEVAL WHERE STOK = 2")).toInt(), 2);
    // Negative quantities are accepted and keep their sign: 5 + (-3) = 2.
    EXPECT_EQ(outra(QStringLiteral("SELECT SUM(QUANTIDADE) FROM AJUSTELOTEVAL WHERE STOK = 2")).toInt(), 2);
    EXPECT_EQ(outra(QStringLiteral("SELECT IP FROM AJUSTELOTEVAL WHERE LOTE = 'L-01'")).toString(), "10.1.1.9");

    // Removal takes effect in the database at once, with no post() after it.
    lote->AjusteLote.remove();
    EXPECT_EQ(outra(QStringLiteral("SELECT COUNT(*) FROM AJUSTELOTEVAL WHERE LOTE = 'L-02'")).toInt(), 0);
}

TEST_F(TLotValidadeTest, ProdutoDesconhecidoOuDesativadoERecusado)
{
    // Turns the product chosen in SetUp() into an inactive one, so the second case has a code that
    // exists but is refused.
    a.dbs.zelva().executeImmediate(QStringLiteral("UPDATE PRODUTOS SET ATIVO = 'N' WHERE NUMERO = %1").arg(ativo));
    const QString nome = outra(QStringLiteral("SELECT A_NOME FROM PRODUTOS WHERE NUMERO = %1").arg(ativo)).toString();
    const std::pair<int, QString> casos[] = {
        {999999, QStringLiteral("Produto não Cadastrado!\rCodigo:999999")},
        {ativo, QStringLiteral("Produto: %1 - %2 encontra-se desativado.\rDúvidas, entre em contato com o setor\rdo Estoque")
                    .arg(ativo)
                    .arg(nome)},
    };
    for (const auto &[codigo, texto] : casos) {
        lote->AjusteLote.append();
        a.prompter.shown.clear();
        // The refusal comes while the field is being set, not at the save, and leaves the field
        // empty.
        EXPECT_THROW(campo("CODIGOMM").setAsInteger(codigo), SilentAbort);
        EXPECT_EQ(a.prompter.texts(), QStringList{texto});
        EXPECT_TRUE(campo("CODIGOMM").isNull());
        campo("QUANTIDADE").setAsInteger(1);
        // With no product the row cannot be saved, even though the quantity is filled in.
        EXPECT_ANY_THROW(lote->AjusteLote.post());
        // Leaves insert mode, so the next pass can append a row of its own.
        lote->AjusteLote.cancel();
    }
    EXPECT_EQ(outra(QStringLiteral("SELECT COUNT(*) FROM AJUSTELOTEVAL")).toInt(), 0);
}

TEST_F(TLotValidadeTest, FiltroPorDataEProduto)
{
    const int outro = outra(QStringLiteral("SELECT MAX(NUMERO) FROM PRODUTOS WHERE ATIVO = 'S'")).toInt();
    grava(ativo, QStringLiteral("HOJE"), 1);
    grava(outro, QStringLiteral("OUTRO"), 1);
    lote->AjusteLote.append();
    campo("CODIGOMM").setAsInteger(ativo);
    // Forty days back falls outside the 30-day preset used below, so the date filter has a row to
    // drop.
    campo("DATA").setAsDate(QDate::currentDate().addDays(-40));
    campo("QUANTIDADE").setAsInteger(1);
    lote->AjusteLote.post();
    ASSERT_EQ(lote->AjusteLote.recordCount(), 3);

    lote->Intervalo(5); // the last 30 days
    lote->Filtrar();
    EXPECT_EQ(lote->AjusteLote.recordCount(), 2);

    // The product narrows the list on top of the dates still in force, from the two recent rows to
    // one.
    lote->Todos = false;
    lote->Codigo = QString::number(outro);
    lote->Filtrar();
    ASSERT_EQ(lote->AjusteLote.recordCount(), 1);
    EXPECT_EQ(campo("LOTE").asString(), "OUTRO");

    // Neither an empty code nor a code that is not a number changes the list; the latter says why.
    for (const QString &codigo : {QString(), QStringLiteral("1 OR 1=1")}) {
        lote->Codigo = codigo;
        a.prompter.shown.clear();
        // The code that is not a number may abort the call. The exception is swallowed because the
        // checks that follow look at the list and at the number of messages.
        try {
            lote->Filtrar();
        } catch (const SilentAbort &) {
        }
        EXPECT_EQ(lote->AjusteLote.recordCount(), 1) << codigo.toStdString();
        EXPECT_EQ(a.prompter.shown.size(), codigo.isEmpty() ? 0u : 1u);
    }
    // Activation keeps the filter.
    lote->Ativa();
    // The filter that survives is the last one applied, although Codigo still holds the refused
    // text.
    EXPECT_EQ(lote->AjusteLote.recordCount(), 1);
}

TEST_F(TLotValidadeTest, LoteEscolhidoSemValidadeMudaSoOLote)
{
    grava(ativo, QStringLiteral("ANTIGO"), 1);
    const QDate validade(2030, 5, 31);
    // The row needs an expiry of its own first, or the test could not tell a kept date from an
    // empty one.
    lote->AjusteLote.edit();
    campo("VALIDADE").setAsDateTime(validade.startOfDay());
    lote->AjusteLote.post();

    // A null date means the chosen lot has no expiry, so the row keeps its own. The call puts the
    // row into edit mode by itself but does not save it.
    lote->EscolheLote(QStringLiteral("NOVO"), QDate());
    EXPECT_EQ(lote->AjusteLote.state(), Dataset::State::Edit);
    EXPECT_EQ(campo("LOTE").asString(), "NOVO");
    EXPECT_EQ(campo("VALIDADE").asDate(), validade);
    // The reverse case: an empty lot name leaves the lot alone and just the date changes.
    lote->EscolheLote(QString(), QDate(2031, 1, 1));
    EXPECT_EQ(campo("LOTE").asString(), "NOVO");
    EXPECT_EQ(campo("VALIDADE").asDate(), QDate(2031, 1, 1));
    lote->AjusteLote.post();
    // Saving a change to an existing row records the user in use as the one who modified it.
    EXPECT_EQ(outra(QStringLiteral("SELECT USER2 FROM AJUSTELOTEVAL WHERE LOTE = 'NOVO'")).toInt(), 1);
}

TEST_F(TLotValidadeTest, CorrecaoDeLinhaDoAjusteGuardaSeuVinculo)
{
    Database &z = a.dbs.zelva();
    // The adjustment, its item and the lot row are inserted straight into the database. Each child
    // finds its parent with MAX, which works because the parent was the last one inserted.
    z.executeImmediate(QStringLiteral("INSERT INTO AJUSTE (NUMERO, CCUSTO, DATA, USER1) VALUES (0, 1, CURRENT_TIMESTAMP, 1)"));
    z.executeImmediate(QStringLiteral("INSERT INTO AJUSTEITEM (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE) "
                                      "SELECT 0, MAX(NUMERO), %1, 3 FROM AJUSTE")
                           .arg(ativo));
    z.executeImmediate(QStringLiteral("INSERT INTO AJUSTELOTEVAL (INDICE, AJUSTEITEM, CODIGOMM, STOK, DATA, LOTE, QUANTIDADE, "
                                      "QUANTIDADE2) SELECT 0, MAX(SEQUENCIA), %1, 2, CURRENT_TIMESTAMP, 'DO AJUSTE', 3, 7 "
                                      "FROM AJUSTEITEM")
                           .arg(ativo));
    const int item = outra(QStringLiteral("SELECT MAX(SEQUENCIA) FROM AJUSTEITEM")).toInt();
    // The rows were added behind the data set's back, so the form is activated again to bring them
    // in.
    lote->Ativa();
    // The edit below acts on the current row, so the test stops here if the lot is not found.
    ASSERT_TRUE(lote->AjusteLote.locate(QStringLiteral("LOTE"), QStringLiteral("DO AJUSTE")));
    EXPECT_EQ(campo("AJUSTEITEM").asInteger(), item);
    EXPECT_TRUE(campo("AJUSTEITEM").readOnly());
    lote->AjusteLote.edit();
    campo("QUANTIDADE").setAsInteger(4);
    lote->AjusteLote.post();
    EXPECT_EQ(outra(QStringLiteral("SELECT QUANTIDADE FROM AJUSTELOTEVAL WHERE LOTE = 'DO AJUSTE'")).toInt(), 4);
    EXPECT_EQ(outra(QStringLiteral("SELECT AJUSTEITEM FROM AJUSTELOTEVAL WHERE LOTE = 'DO AJUSTE'")).toInt(), item);
    // Only QUANTIDADE was edited, from 3 to 4. The link to the item and the 7 in QUANTIDADE2 have
    // to come through the save unchanged.
    EXPECT_EQ(outra(QStringLiteral("SELECT QUANTIDADE2 FROM AJUSTELOTEVAL WHERE LOTE = 'DO AJUSTE'")).toInt(), 7);
}

} // namespace
