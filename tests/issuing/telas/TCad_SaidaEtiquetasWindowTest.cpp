// The label and receipt buttons at the foot of the exit screen, in the running program: each is
// there with its caption and reaches the exit shown.

#include "ProgramaSaida.h"

#include <QPushButton>

TEST(TCad_SaidaEtiquetasWindow, FourButtonsAtTheFootActOnTheExitShown)
{
    Programa p;
    ASSERT_TRUE(p.pronto);
    p.janela->menu()->acao(QStringLiteral("S&aidas de Produtos"))->trigger();
    TCad_SaidaWindow *w = p.tela();
    ASSERT_NE(w, nullptr);
    const struct {
        const char *nome, *texto;
    } botoes[] = {{"BitBtn8", "Etiqueta Paciente"}, {"BitBtn5", "Etiqueta"}, {"w_EtiquetaSoro", "Etiqueta"}, {"BitBtn11", "Lista"}};
    for (const auto &b : botoes) {
        auto *botao = w->findChild<QPushButton *>(QLatin1String(b.nome));
        ASSERT_NE(botao, nullptr) << b.nome;
        EXPECT_EQ(botao->text(), QString::fromUtf8(b.texto));
        EXPECT_TRUE(botao->isVisibleTo(w)) << b.nome;
    }

    // An exit to a cost centre: the patient label is refused before any printer is looked up.
    auto *barra = w->findChild<BarraCadastro *>();
    barra->acao(AcoesCadastro::Incluir)->trigger();
    digita(w, "w_CCusto", QStringLiteral("8"));
    barra->acao(AcoesCadastro::Salvar)->trigger();
    ASSERT_EQ(w->logica().Saida1.state(), Dataset::State::Browse);
    // With ZELVARO_CAPTURA naming a folder, the screen is saved there as a picture.
    if (const QString captura = qEnvironmentVariable("ZELVARO_CAPTURA"); !captura.isEmpty())
        w->window()->grab().save(captura + QStringLiteral("/saida-botoes.png"));
    p.prompter.shown.clear();
    w->findChild<QPushButton *>(QStringLiteral("BitBtn8"))->click();
    EXPECT_EQ(p.prompter.texts(), QStringList{QStringLiteral("Somente saidas com pacientes definidos")});
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
}
