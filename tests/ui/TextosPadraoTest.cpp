/*
 * Checks the table of standard texts, the data layer's own copies of two of them, and how a number
 * passed to Mensagem picks the kind of box. The table is global state that TraduzMensagensVCL()
 * fills, so a test that reads it through texto() installs it first, and the one that changes an
 * entry installs it again before it ends. portugues() is read without that step.
 */
#include "ProdutosFixture.h"

#include "core/Mensagem.h"
#include "core/TextosPadrao.h"
#include "data/DbError.h"
#include "support/ScriptedPrompter.h"

namespace {

TEST(TextosPadrao, TraduzMensagensVCLInstallsThePortugueseTexts)
{
    TraduzMensagensVCL();
    const std::pair<TextoPadrao, const char *> expected[] = {
        {TextoPadrao::CaptionInformacao, "Informação"},
        {TextoPadrao::CaptionAtencao, "Atenção"},
        {TextoPadrao::CaptionErro, "Erro"},
        {TextoPadrao::CaptionConfirme, "Confirme"},
        {TextoPadrao::BotaoSim, "&Sim"},
        {TextoPadrao::BotaoNao, "&Não"},
        {TextoPadrao::BotaoOk, "&Ok"},
        {TextoPadrao::BotaoCancelar, "&Cancelar"},
        {TextoPadrao::BotaoAjuda, "&Ajuda"},
        {TextoPadrao::CaptionAjuda, "&Ajuda"},
        {TextoPadrao::BotaoAbortar, "&Abortar"},
        {TextoPadrao::BotaoRepetir, "&Repetir"},
        {TextoPadrao::BotaoIgnorar, "&Ignorar"},
        {TextoPadrao::BotaoTudo, "&Tudo"},
        {TextoPadrao::BotaoNaoParaTudo, "N&ão para Tudo"},
        {TextoPadrao::BotaoSimParaTudo, "Sim para &Tudo"},
        {TextoPadrao::BotaoFechar, "&Fechar"},
        {TextoPadrao::CampoObrigatorio, "Campo '%s' deve possuir um valor"},
        {TextoPadrao::RegistroNaoEncontrado, "Registro não encontrado"},
    };
    // Ties the list to the enum: an entry added to the table fails here until it gets a row above.
    ASSERT_EQ(std::size(expected), size_t(TextosPadrao::Quantidade));
    for (const auto &[entrada, texto] : expected)
        EXPECT_EQ(TextosPadrao::texto(entrada), QString::fromUtf8(texto)) << texto;
}

TEST(TextosPadrao, TrocaResourceStringReplacesOneEntryOnly)
{
    TraduzMensagensVCL();
    TrocaResourceString(TextoPadrao::BotaoSim, "&Yes, please");
    EXPECT_EQ(TextosPadrao::texto(TextoPadrao::BotaoSim), "&Yes, please");
    EXPECT_EQ(TextosPadrao::texto(TextoPadrao::BotaoNao), QString::fromUtf8("&Não"));
    // Installing again must overwrite the replaced entry; it also leaves the Portuguese text in
    // place for tests that run later in the same process.
    TraduzMensagensVCL();
    EXPECT_EQ(TextosPadrao::texto(TextoPadrao::BotaoSim), "&Sim");
}

// The data layer writes its two standard messages itself; they must read as the table does.
class TextosDaCamadaDeDados : public ProdutosFixture {};

TEST_F(TextosDaCamadaDeDados, MatchTheTable)
{
    auto ds = produtos();
    ds->addField("A_NOME").setRequired(true);
    ds->fieldByName("A_NOME").setDisplayLabel("Nome do Produto");
    ds->open();
    ds->append();
    try {
        // The appended record leaves A_NOME empty, so post() has to throw; FAIL() is reached only
        // if it doesn't.
        ds->post();
        FAIL() << "post without the required field";
    } catch (const DataError &e) {
        EXPECT_EQ(e.message(),
                  TextosPadrao::portugues(TextoPadrao::CampoObrigatorio).replace("%s", "Nome do Produto"));
    }
    // Drops the refused record first, so the bookmark taken next marks a stored row, the one
    // remove() then deletes.
    ds->cancel();
    Dataset::Bookmark gone = ds->bookmark();
    ds->remove();
    try {
        ds->gotoBookmark(gone);
        FAIL() << "bookmark of a deleted record";
    } catch (const DataError &e) {
        EXPECT_EQ(e.message(), TextosPadrao::portugues(TextoPadrao::RegistroNaoEncontrado));
    }
}

TEST(Mensagem, TipoChoosesTheBoxKindWithOneOkButton)
{
    // Only 1 and 2 have a kind of their own; 0, 3 and -1 show that other numbers fall back to the
    // error box.
    const std::pair<int, Prompter::Kind> cases[] = {
        {1, Prompter::Kind::Information}, {2, Prompter::Kind::Warning}, {0, Prompter::Kind::Error},
        {3, Prompter::Kind::Error},       {-1, Prompter::Kind::Error},
    };
    for (const auto &[tipo, kind] : cases) {
        // Mensagem is given no prompter, so creating p is what makes it receive the box. A new one
        // each round keeps shown down to that round's single message.
        ScriptedPrompter p;
        Mensagem("Produto sem estoque", tipo);
        ASSERT_EQ(p.shown.size(), 1u) << tipo;
        EXPECT_EQ(p.shown[0].kind, kind) << tipo;
        EXPECT_EQ(p.shown[0].buttons, Prompter::Ok) << tipo;
        EXPECT_EQ(p.shown[0].text, "Produto sem estoque");
    }
}

} // namespace
