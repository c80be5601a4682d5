// The password strength meter: its score and label for the kinds of text users type.

#include "shell/RegrasSenha.h"

#include <gtest/gtest.h>

namespace {

TEST(ForcaSenha, ScoreAndLabel)
{
    // A digit, a capital and a symbol are worth 25 each; the length gives 25 from 8 characters and
    // 15 at 6 or 7. So Abcdef1 makes 25 + 25 + 15 = 65, and the ç of çabcdef1 counts as a symbol,
    // making 75.
    const struct {
        const char *senha;
        int pontos;
        const char *rotulo;
    } casos[] = {
        {"", 0, "Fraca"},
        {"abcdefgh", 25, "Fraca"},
        {"abcdefg1", 50, "Regular"},
        {"Abcdef1", 65, "Média"},
        {"Abcdefgh", 50, "Regular"},
        {"Abcdefg1", 75, "Boa"},
        {"Abcdef1!", 100, "Ótima"},
        {"abc1", 25, "Fraca"},
        {"abcdef1", 40, "Regular"},
        {"abcdef", 15, "Fraca"},
        {"çabcdef1", 75, "Boa"},
        {"ABCDEF1!", 100, "Ótima"},
        {"abcdeF1\\", 100, "Ótima"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.senha);
        const ForcaDaSenha f = ForcaSenha(QString::fromUtf8(c.senha));
        EXPECT_EQ(f.pontos, c.pontos);
        EXPECT_EQ(f.rotulo, QString::fromUtf8(c.rotulo));
    }
}

} // namespace
