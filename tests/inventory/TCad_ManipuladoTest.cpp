// The formula register against copies of the demo databases: the defaults of a formula and of
// an ingredient, the checks of an ingredient line, the active flag, the save that stands on
// the formula written, go to code, cancel, delete and the title sort.

#include "AmbienteManipulacao.h"

#include "base/Recusa.h"
#include "inventory/TCad_Manipulado.h"

namespace {

// The screen is built by abre() and not by a SetUp, so a test can first write the products and
// formulas it wants the screen to find when it opens. campo, item and novaFormula dereference tela
// without a check, so they may be called only after abre().
class TCad_ManipuladoTest : public AmbienteManipulacao {
protected:
    TCad_Manipulado &abre()
    {
        tela = std::make_unique<TCad_Manipulado>(*a.dados);
        tela->Abre();
        return *tela;
    }
    // The screen is built on *a.dados, so it is destroyed before the base class takes its
    // environment down.
    void TearDown() override
    {
        tela.reset();
        AmbienteManipulacao::TearDown();
    }
    Field &campo(const char *nome) { return tela->Manipulado.fieldByName(QLatin1String(nome)); }
    Field &item(const char *nome) { return tela->ProdManipulado.fieldByName(QLatin1String(nome)); }

    // Goes through the Incluir and Salvar actions as a user would, then reads INDICE from the
    // current row. The key returned is right only because the list stands on the saved formula
    // after Salvar. The default argument saves an active formula.
    qint64 novaFormula(const QString &descricao, const QString &ativo = QStringLiteral("Sim"))
    {
        tela->Acoes.executa(AcoesCadastro::Incluir);
        campo("DESCRICAO").setAsString(descricao);
        campo("ATIVO").setAsString(TCad_Manipulado::AtivoDoTexto(ativo));
        tela->Acoes.executa(AcoesCadastro::Salvar);
        return campo("INDICE").value().toLongLong();
    }

    std::unique_ptr<TCad_Manipulado> tela;
};

TEST_F(TCad_ManipuladoTest, NovaFormulaAtivaEIngredienteComUmaUnidadeGravadosParaTodos)
{
    const qint64 prod = produto(QStringLiteral("VASELINA SOLIDA"), 10);
    TCad_Manipulado &t = abre();
    // This insert serves just to look at the defaults. It is cancelled before novaFormula starts
    // an insert of its own.
    t.Acoes.executa(AcoesCadastro::Incluir);
    EXPECT_EQ(campo("ATIVO").asString(), "S");
    EXPECT_EQ(TCad_Manipulado::TextoAtivo(campo("ATIVO").asString()), "Sim");
    t.Acoes.executa(AcoesCadastro::Cancelar);
    const qint64 ativa = novaFormula(QStringLiteral("POMADA DE UREIA"));
    const qint64 inativa = novaFormula(QStringLiteral("CREME INATIVO"), QStringLiteral("Não"));
    // The list stands on the formula just written.
    EXPECT_EQ(campo("INDICE").value().toLongLong(), inativa);
    EXPECT_EQ(campo("ATIVO").asString(), "N");
    // Reads the row with SQL, so the check rests on what was stored and not on what the dataset
    // still holds.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT ATIVO FROM MANIPULADO WHERE INDICE = :I"), {{QStringLiteral("I"), inativa}}).toString(),
              "N");

    // The cursor is on the inactive formula, the last one saved. The new ingredient takes its
    // MANIPULADO from the current formula, so the cursor has to move first.
    ASSERT_TRUE(t.Manipulado.locate(QStringLiteral("INDICE"), ativa));
    t.ProdManipulado.append();
    EXPECT_EQ(item("QTDE").asInteger(), 1);
    EXPECT_EQ(item("MANIPULADO").value().toLongLong(), ativa);
    // The lookup's choice brings the product's name and unit.
    t.EscolheProduto(prod);
    EXPECT_EQ(item("A_NOME").asString(), "VASELINA SOLIDA");
    EXPECT_FALSE(item("EMBALAGEM").asString().isEmpty());
    t.ProdManipulado.post();
    // QTDE = 1 in the condition shows that choosing a product leaves the default quantity alone
    // and that it is stored with the line.
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PRODMANIPULADO WHERE MANIPULADO = :M AND PRODUTO = :P AND QTDE = 1"),
                    {{QStringLiteral("M"), ativa}, {QStringLiteral("P"), prod}}),
              1);
}

TEST_F(TCad_ManipuladoTest, LinhaDeIngredienteInvalidaFicaEmEdicaoENadaGrava)
{
    const qint64 prod = produto(QStringLiteral("LANOLINA"), 10);
    TCad_Manipulado &t = abre();
    const qint64 f = novaFormula(QStringLiteral("POMADA"));
    // One refused line: the values to enter and the text the user must see.
    struct Caso {
        QVariant produto, qtde;
        const char *mensagem; // empty: refused by the required-field check
    };
    // An unknown product, a zero and a negative quantity each have their own message. A null
    // product or quantity must only make the post throw, so its text is left empty and not
    // compared.
    const Caso casos[] = {
        {QVariant(999999), QVariant(1), "Produto não cadastrado: 999999"},
        {QVariant(prod), QVariant(0), "A quantidade do produto deve ser maior que zero"},
        {QVariant(prod), QVariant(-3), "A quantidade do produto deve ser maior que zero"},
        {QVariant(), QVariant(1), ""},
        {QVariant(prod), QVariant(), ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem);
        // Cleared on each turn so that texts() holds the messages of this case alone; the
        // comparison is with the whole list.
        p.shown.clear();
        t.ProdManipulado.append();
        item("PRODUTO").setValue(c.produto);
        item("QTDE").setValue(c.qtde);
        EXPECT_ANY_THROW(t.ProdManipulado.post());
        // A refused post keeps the line open for correction. The cancel at the end of the turn
        // drops it, so the next append starts from Browse.
        EXPECT_EQ(t.ProdManipulado.state(), Dataset::State::Insert);
        if (*c.mensagem) {
            EXPECT_EQ(p.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        }
        t.ProdManipulado.cancel();
    }
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PRODMANIPULADO WHERE MANIPULADO = :M"), {{QStringLiteral("M"), f}}), 0);
    // A formula without description is refused the same way.
    t.Acoes.executa(AcoesCadastro::Incluir);
    EXPECT_ANY_THROW(t.Acoes.executa(AcoesCadastro::Salvar));
    EXPECT_EQ(t.Manipulado.state(), Dataset::State::Insert);
}

TEST_F(TCad_ManipuladoTest, CancelarNaGradeCancelaSoALinha)
{
    const qint64 prod = produto(QStringLiteral("GLICERINA"), 10);
    TCad_Manipulado &t = abre();
    novaFormula(QStringLiteral("LOCAO"));
    // Formula and ingredient line are both pending from here. Cancela gets the dataset of the grid
    // and must end that one alone: the line returns to Browse while the formula stays in Edit with
    // its new description. The Cancelar action afterwards brings "LOCAO" back.
    t.Acoes.executa(AcoesCadastro::Alterar);
    campo("DESCRICAO").setAsString(QStringLiteral("LOCAO CREMOSA"));
    t.ProdManipulado.append();
    item("PRODUTO").setValue(prod);
    t.Cancela(&t.ProdManipulado);
    EXPECT_EQ(t.ProdManipulado.state(), Dataset::State::Browse);
    EXPECT_EQ(t.Manipulado.state(), Dataset::State::Edit);
    EXPECT_EQ(campo("DESCRICAO").asString(), "LOCAO CREMOSA");
    t.Acoes.executa(AcoesCadastro::Cancelar);
    EXPECT_EQ(campo("DESCRICAO").asString(), "LOCAO");
}

TEST_F(TCad_ManipuladoTest, IrParaExcluirEOrdenar)
{
    const qint64 prod = produto(QStringLiteral("ÓLEO MINERAL"), 10);
    // Written before the screen opens and with an ingredient, so that the delete further down has
    // a line in PRODMANIPULADO to take along.
    formula(QStringLiteral("B FORMULA"), {{prod, 2}});
    TCad_Manipulado &t = abre();
    const qint64 c = novaFormula(QStringLiteral("C FORMULA"));
    const qint64 a0 = novaFormula(QStringLiteral("A FORMULA"));
    // One answer for each BuscaCodigo call. The first moves from A FORMULA to C FORMULA; the
    // second is a code no formula has, which must leave the cursor on C without showing a message.
    p.inputs = {QString::number(c), QStringLiteral("424242")};
    t.Acoes.executa(AcoesCadastro::BuscaCodigo);
    t.Acoes.executa(AcoesCadastro::BuscaCodigo);
    EXPECT_EQ(campo("INDICE").value().toLongLong(), c);
    EXPECT_TRUE(p.shown.empty());
    EXPECT_EQ(p.asked.at(0).prompt, "Codigo do Produto Manipulado");

    // Walks the whole list and leaves the cursor at its end, so a test that needs a certain
    // formula afterwards has to locate it again.
    auto nomes = [&] {
        QStringList n;
        for (t.Manipulado.first(); !t.Manipulado.eof(); t.Manipulado.next())
            n << campo("DESCRICAO").asString();
        return n;
    };
    // the demo's own formula, the glucose, sorts among them
    const QString glicose = QStringLiteral("GLICOSE 25% SOLUÇÃO ORAL 20 ML");
    // The first call on a column sorts upwards and a second one in a row reverses it. Going to
    // VALOR in between makes DESCRICAO start upwards again, hence "A FORMULA" first at the end.
    t.OrdenaPor(QStringLiteral("DESCRICAO"));
    EXPECT_EQ(nomes(), (QStringList{"A FORMULA", "B FORMULA", "C FORMULA", glicose}));
    t.OrdenaPor(QStringLiteral("DESCRICAO"));
    EXPECT_EQ(nomes(), (QStringList{glicose, "C FORMULA", "B FORMULA", "A FORMULA"}));
    t.OrdenaPor(QStringLiteral("VALOR"));
    t.OrdenaPor(QStringLiteral("DESCRICAO"));
    EXPECT_EQ(nomes().first(), "A FORMULA");

    // Delete asks first; Cancel keeps the formula, OK deletes it with its ingredients.
    ASSERT_TRUE(t.Manipulado.locate(QStringLiteral("DESCRICAO"), QStringLiteral("B FORMULA")));
    // Taken in order: the first Excluir is cancelled and the count stays 1, the second is
    // confirmed and it drops to 0.
    p.answers = {Prompter::mrCancel, Prompter::mrOk};
    t.Acoes.executa(AcoesCadastro::Excluir);
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM MANIPULADO WHERE DESCRICAO = 'B FORMULA'")), 1);
    t.Acoes.executa(AcoesCadastro::Excluir);
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM MANIPULADO WHERE DESCRICAO = 'B FORMULA'")), 0);
    // The product was created by this test and used in B FORMULA alone, so a count of 0 by product
    // means the ingredient line went with its formula.
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PRODMANIPULADO WHERE PRODUTO = :P"), {{QStringLiteral("P"), prod}}), 0);
    EXPECT_EQ(p.texts().count(QStringLiteral("Deseja apagar o Registro?")), 2);
    EXPECT_NE(a0, c);
}

} // namespace
