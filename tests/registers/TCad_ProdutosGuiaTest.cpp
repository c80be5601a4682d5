// The pharmaceutical guide of the product register: adverse reactions and the three lists of
// other products, over the demo databases.

#include "ProdutosAmbiente.h"

#include "base/SilentAbort.h"

namespace {

// Drives the guide lists of TCad_Produtos as a user would: open a product, call GuiaVisivel(true)
// to open the datasets, fill a row and post it. SQL on the zelva database then checks what was
// really stored, and rows changed by direct SQL play the part of other workstations. Refused codes
// are checked twice, as a SilentAbort and as the text left in the prompter. The lists belong to
// the product shown, so AbreProduto comes before any row that must carry a known product.
class TCad_ProdutosGuiaTest : public ProdutosAmbiente {};

// Stored rows rely on each title being paired with its table, crossed names included.
TEST_F(TCad_ProdutosGuiaTest, EachListStoresUnderItsTableAndShowsUnderItsTitle)
{
    const qint64 produto = criaProduto("VANCOMICINA 500 MG");
    const qint64 outro = criaProduto("CEFTAZIDIMA 1 G");
    struct Caso {
        const char *titulo;
        const char *tabela;
    };
    // The order counts: entry i is compared with ListasGuia[i], so a change in the order of either
    // array must be made in both.
    const Caso casos[] = {{"Compatibilidade (medicamentos)", "PRODUTOS_INCOMPATIVEL"},
                          {"Interações Medicamentosas", "PRODUTOS_INTERACAO"},
                          {"Incompatibilidade (Medicamentos)", "PRODUTOS_COMPATIVEL"}};
    TCad_Produtos &t = abre();
    ASSERT_TRUE(t.AbreProduto(produto));
    t.GuiaVisivel(true);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(casos[i].titulo);
        const TCad_Produtos::ListaGuia &l = TCad_Produtos::ListasGuia[i];
        EXPECT_EQ(QString::fromUtf8(l.titulo), QString::fromUtf8(casos[i].titulo));
        EXPECT_EQ(QString::fromLatin1(l.tabela), QString::fromLatin1(casos[i].tabela));
        // Each entry holds a pointer to a dataset member, so the same loop body reaches the
        // dataset of this very register object.
        Dataset &lista = t.*l.lista;
        ASSERT_TRUE(lista.active());
        // The list is empty and nothing has called append, so the choice itself has to begin the
        // row. It also fills A_NOME before the post.
        t.OutroProdutoEscolhido(lista, outro);
        EXPECT_EQ(lista.fieldByName("A_NOME").asString(), "CEFTAZIDIMA 1 G");
        lista.post();
        EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODIGOMM = %2 AND CODIGOMM1 = %3")
                                  .arg(QString::fromLatin1(casos[i].tabela))
                                  .arg(produto)
                                  .arg(outro))
                      .toInt(),
                  1);
    }
    // Shown again, each row is under the title it was typed under and nowhere else.
    t.GuiaVisivel(false);
    // Closing first makes the next opening read the tables again instead of showing rows left in
    // memory.
    EXPECT_FALSE(t.Imcompativel.active());
    t.GuiaVisivel(true);
    for (const TCad_Produtos::ListaGuia &l : TCad_Produtos::ListasGuia)
        EXPECT_EQ((t.*l.lista).recordCount(), 1) << l.titulo;
    // Only the middle list's table loses its row, so the counts must become 1, 0 and 1.
    // GuiaVisivel(true) is called with the guide already shown and still has to reread.
    executa(a.dbs.zelva(), QStringLiteral("DELETE FROM PRODUTOS_INTERACAO WHERE CODIGOMM = %1").arg(produto));
    t.GuiaVisivel(true);
    EXPECT_EQ(t.Imcompativel.recordCount(), 1);
    EXPECT_TRUE(t.Interacoes.isEmpty());
    EXPECT_EQ(t.Compativel.recordCount(), 1);
}

TEST_F(TCad_ProdutosGuiaTest, TheOtherProductMustExistAndBeActive)
{
    const qint64 inativo = criaProduto("FENITOÍNA 50 MG/ML");
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET ATIVO = 'N' WHERE NUMERO = %1").arg(inativo));
    TCad_Produtos &t = abre();
    t.GuiaVisivel(true);
    for (Dataset *lista : {&t.Imcompativel, &t.Interacoes, &t.Compativel}) {
        SCOPED_TRACE(lista->objectName().toStdString());
        // Messages pile up across the three lists, and the checks below compare the whole list of
        // texts.
        a.prompter.shown.clear();
        lista->append();
        // The first refusal leaves the appended row open, so the second code can be tried on it.
        // An inactive product is named in its message; a missing one has no name to give.
        EXPECT_THROW(lista->fieldByName("CODIGOMM1").setValue(inativo), SilentAbort);
        EXPECT_THROW(lista->fieldByName("CODIGOMM1").setValue(999999), SilentAbort);
        EXPECT_EQ(a.prompter.texts(), (QStringList{"Produto FENITOÍNA 50 MG/ML desativado", "Produto não Cadatrado"}));
        EXPECT_EQ(a.prompter.shown.at(0).kind, Prompter::Kind::Error);
        EXPECT_TRUE(lista->fieldByName("CODIGOMM1").isNull());
        lista->cancel();
    }
}

TEST_F(TCad_ProdutosGuiaTest, AReactionOfAnUnknownSystemIsSavedWithAnEmptyDescription)
{
    const qint64 produto = criaProduto("AMIODARONA 200 MG");
    TCad_Produtos &t = abre();
    ASSERT_TRUE(t.AbreProduto(produto));
    t.GuiaVisivel(true);
    EXPECT_EQ(t.TodasReacoes(), QString()) << "a product without reactions shows nothing";

    t.ProdReacoes.append();
    // The key shown is only a forecast: with the generator at 10 the row shows 11 and the
    // generator stays at 10. The insert below takes 11, so the post must end with 12.
    EXPECT_EQ(t.ProdReacoes.fieldByName("INDICE").asLargeInt(), generator("zelva", "GEN_REACOESADVERSAS") + 1);
    EXPECT_EQ(t.ProdReacoes.fieldByName("CODIGOMM").asLargeInt(), produto);
    // Another workstation takes the expected key meanwhile: the database gives this row the next.
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PRODUTOS_REACOESADVERSAS (INDICE, CODIGOMM, SISTEMA) VALUES (0, 1, 1)"));
    // Unlike the other product's code, an unknown system raises no message and is kept; only NOME
    // stays null.
    t.ProdReacoes.fieldByName("SISTEMA").setValue(777);
    EXPECT_TRUE(a.prompter.shown.empty());
    EXPECT_TRUE(t.ProdReacoes.fieldByName("NOME").isNull());
    t.ProdReacoes.fieldByName("TEXTO").setAsString("Bradicardia.");
    t.ProdReacoes.post();
    EXPECT_EQ(t.ProdReacoes.fieldByName("INDICE").asLargeInt(), generator("zelva", "GEN_REACOESADVERSAS"));
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT SISTEMA FROM PRODUTOS_REACOESADVERSAS WHERE CODIGOMM = %1").arg(produto)).toInt(), 777);

    const QVariant cardio = le(a.dbs.zelva(), "SELECT INDICE FROM SISTEMAHUMANO WHERE NOME = 'SISTEMA CARDIOVASCULAR'");
    t.ProdReacoes.append();
    t.ProdReacoes.fieldByName("SISTEMA").setValue(cardio);
    EXPECT_EQ(t.ProdReacoes.fieldByName("NOME").asString(), "SISTEMA CARDIOVASCULAR");
    t.ProdReacoes.fieldByName("TEXTO").setAsString("Hipotensão.");
    t.ProdReacoes.post();
    // The rule has one dash per letter of the name, 22 here. The unnamed system has an empty name
    // line and an empty rule line, which gives the three line breaks before "Bradicardia.".
    EXPECT_EQ(t.TodasReacoes(), QStringLiteral("SISTEMA CARDIOVASCULAR\n----------------------\nHipotensão.\n\n\nBradicardia."))
        << "ordered by system; an unnamed system gives an empty name and rule";
}

} // namespace
