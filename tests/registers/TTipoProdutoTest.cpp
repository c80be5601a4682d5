// The product classes register: the defaults and stamps of a new class, its audit box, the
// listing with and without inactive classes and the deactivation of a class's products in one
// stock, whose stock number is a value and never part of the statement.

#include "AmbienteRegistros.h"

#include "registers/TTipoProduto.h"
#include "report/ReportDocument.h"

namespace {

TEST(Classes, NewClassTakesItsDefaultsStampsAndTwoLineAuditBox)
{
    AmbienteRegistros amb;
    auto c = amb.abre<TTipoProduto>(QStringLiteral("TTipoProduto"));
    // A step of 0 reads the generator without moving it, so adding 1 foretells the number the new
    // class will get. It has to be read before the insertion takes that number.
    const int esperado = le(amb.a.dbs.zelva(), "SELECT GEN_ID(GEN_CLASSE, 0) + 1 FROM RDB$DATABASE").toInt();
    c->Acoes.executa(AcoesCadastro::Incluir);
    EXPECT_EQ(c->Tabela.fieldByName("CLASSE").asInteger(), esperado);
    EXPECT_EQ(c->Tabela.fieldByName("INDICE").asInteger(), 100);
    EXPECT_EQ(c->Tabela.fieldByName("ATIVO").asString(), "S");
    c->Tabela.fieldByName("NOME").setAsString(QStringLiteral("ÓRTESES"));
    // valorDoItem turns the text shown in the list into the code that is stored, here "72000008";
    // itemDoValor below goes the other way.
    c->Tabela.fieldByName("AGRUPAMENTO").setValue(AgrupamentosFaturamento().valorDoItem("72000008 Ortese/Protese"));
    c->Tabela.fieldByName("BIONEXO_COD").setValue(CategoriasBionexo().valorDoItem("1300 - Serviços"));
    c->Acoes.executa(AcoesCadastro::Salvar);
    const QString onde = QStringLiteral(" FROM CLASSES WHERE CLASSE = %1").arg(esperado);
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT AGRUPAMENTO" + onde).toString().trimmed(), "72000008");
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT BIONEXO_COD" + onde).toString(), "1300");
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT IP" + onde).toString(), "10.1.2.3");
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT VERSAO" + onde).toString(), "Estoque-2.3.4");
    EXPECT_EQ(AgrupamentosFaturamento().itemDoValor(c->Tabela.fieldByName("AGRUPAMENTO").value()),
              "72000008 Ortese/Protese");

    c->Acoes.executa(AcoesCadastro::Auditoria);
    ASSERT_EQ(amb.prompter.shown.size(), 1u);
    // The box parts its lines with carriage returns: two lines for a class just created, four once
    // it has also been altered.
    EXPECT_EQ(amb.prompter.shown[0].text.split(u'\r').size(), 2);
    // No field changes between the two actions, yet saving still stamps USER2.
    c->Acoes.executa(AcoesCadastro::Alterar);
    c->Acoes.executa(AcoesCadastro::Salvar);
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT USER2" + onde).toInt(), 1);
    c->Acoes.executa(AcoesCadastro::Auditoria);
    EXPECT_EQ(amb.prompter.shown.back().text.split(u'\r').size(), 4);
}

TEST(Classes, ListingAsksForActiveOnlyEachTime)
{
    AmbienteRegistros amb;
    // One class is marked inactive and another has no flag at all, so exactly one may drop out of
    // the active listing.
    executa(amb.a.dbs.zelva(), QStringList{"UPDATE CLASSES SET ATIVO = 'N' WHERE CLASSE = 2", "UPDATE CLASSES SET ATIVO = NULL WHERE CLASSE = 3"});
    auto c = amb.abre<TTipoProduto>(QStringLiteral("TTipoProduto"));
    const int total = le(amb.a.dbs.zelva(), "SELECT COUNT(*) FROM CLASSES").toInt();
    // Counts the detail bands over all pages, one for each class printed.
    const auto linhas = [](const ReportDocument &d) {
        int n = 0;
        for (const ReportPage &p : d.pages)
            for (const BandInstance &b : p.bands)
                n += b.type == BandType::Detail;
        return n;
    };
    // The answer is queued afresh before each printing, since the question is asked every time.
    amb.prompter.answers = {Prompter::mrYes};
    EXPECT_EQ(linhas(c->Imprime()), total - 1) << "a class without the flag counts as active";
    amb.prompter.answers = {Prompter::mrNo};
    EXPECT_EQ(linhas(c->Imprime()), total);
    EXPECT_EQ(amb.prompter.texts(), (QStringList{"Somente Ativos?", "Somente Ativos?"}));
}

TEST(Classes, DeactivationTouchesOnlyTheClassInTheTypedStock)
{
    AmbienteRegistros amb;
    // Taking the class from a product makes sure that it has products to deactivate.
    const int classe = le(amb.a.dbs.zelva(), "SELECT MIN(TIPO) FROM PRODUTOS").toInt();
    const QString daClasse =
        QStringLiteral(" FROM PRODSTOK WHERE PRODUTO IN (SELECT NUMERO FROM PRODUTOS WHERE TIPO = %1)").arg(classe);
    // With every row active at the start, whatever is found inactive later was switched off by the
    // screen.
    executa(amb.a.dbs.zelva(), QStringList{"UPDATE PRODSTOK SET ATIVO = 'S'"});
    const int linhasEstoque1 = le(amb.a.dbs.zelva(), "SELECT COUNT(*)" + daClasse + " AND STOK = 1").toInt();
    ASSERT_GT(linhasEstoque1, 0);
    const int todas = le(amb.a.dbs.zelva(), "SELECT COUNT(*) FROM PRODSTOK").toInt();

    auto c = amb.abre<TTipoProduto>(QStringLiteral("TTipoProduto"));
    ASSERT_TRUE(c->Tabela.locate("CLASSE", classe));
    const QString concluido = QStringLiteral("Processo concluído para este estoque.");
    // The inputs that are missing or empty change no row, yet still end with the completion
    // message. Only the text that is no stock number gets a message of its own.
    const struct {
        int resposta;
        std::optional<QString> estoque;
        int inativas;
        QString ultima;
    } casos[] = {
        {Prompter::mrNo, QStringLiteral("1"), 0, QString()},
        {Prompter::mrYes, std::nullopt, 0, concluido},
        {Prompter::mrYes, QString(), 0, concluido},
        {Prompter::mrYes, QStringLiteral("1 or 1=1"), 0,
         QStringLiteral("'1 or 1=1' não é um número de estoque válido")},
        {Prompter::mrYes, QStringLiteral("1"), linhasEstoque1, concluido},
    };
    // Nothing resets the rows between cases and the count covers the whole table, so the case that
    // does deactivate must stay last.
    for (const auto &caso : casos) {
        amb.prompter.shown.clear();
        amb.prompter.answers = {caso.resposta};
        amb.prompter.inputs = {caso.estoque};
        c->DesativaParaEstoque();
        EXPECT_EQ(conta(amb.a.dbs.zelva(), "SELECT COUNT(*) FROM PRODSTOK WHERE ATIVO = 'N'"),
                  caso.inativas)
            << caso.estoque.value_or("-").toStdString();
        // An empty ultima stands for the refused question: the last message must then read the
        // same as the first, with no result shown after it.
        EXPECT_EQ(amb.prompter.shown.back().text,
                  caso.ultima.isEmpty() ? amb.prompter.shown.front().text : caso.ultima);
    }
    EXPECT_TRUE(amb.prompter.shown.front().text.startsWith(
        "Atenção. Essa ação serve para desativar os itens na grade de estoques: \r"));
    // The products' stock rows are only flagged, so their number must not change.
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT COUNT(*) FROM PRODSTOK").toInt(), todas);
}

} // namespace
