// Two workstations change one register row. A pressed "Alterar" and types; B, on a connection
// of its own, saves the same row meanwhile (stamping who and when, as its screen does). A's
// save is refused naming B's change, the database keeps B's values, A's typing stays on the
// screen, and A saving again applies it over B's.

#include "AmbienteRegistros.h"

#include "base/SilentAbort.h"
#include "data/Database.h"
#include "data/Transaction.h"

namespace {

struct Caso {
    const char *classe;
    const char *campo;
    // What B saves over the row, audit stamp included where the register keeps one.
    const char *gravaB;
    // How A's refusal names B's change.
    const char *recusa;
};

TEST(EdicaoConcorrente, TheLaterSaveOfARowChangedSinceEditingBeganIsRefused)
{
    const Caso casos[] = {
        {"TCad_GrupoFornec", "DESCRICAO",
         "UPDATE GRUPOFORNEC SET DESCRICAO = 'GRAVADO POR B', USER2 = 7, DATA2 = '2026-12-16 10:42:00' "
         "WHERE INDICE = :CHAVE",
         "Registro alterado em outra estação pelo usuário 7 em 16/12/2026 às 10:42 depois de lido nesta tela: "
         "nada foi gravado."},
        {"TTipoProduto", "NOME",
         "UPDATE CLASSES SET NOME = 'GRAVADO POR B', USER2 = 3, DATAUSER2 = '2026-12-15 08:05:00' "
         "WHERE CLASSE = :CHAVE",
         "Registro alterado em outra estação pelo usuário 3 em 15/12/2026 às 08:05 depois de lido nesta tela: "
         "nada foi gravado."},
        // A register without audit columns says what it can.
        {"TCad_Medidas", "NOME", "UPDATE MEDIDAS SET NOME = 'GRAVADO POR B' WHERE UNIDADE = :CHAVE",
         "Registro alterado em outra estação depois de lido nesta tela: nada foi gravado."},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.classe);
        AmbienteRegistros amb;
        auto c = amb.abre(QString::fromUtf8(caso.classe));
        ASSERT_FALSE(c->Tabela.isEmpty());
        const MembroCadastro &m = c->membro();
        const QVariant chave = c->Tabela.fieldByName(m.chave).value();
        const QString campo = QString::fromUtf8(caso.campo);
        auto gravado = [&] {
            return le(amb.a.dbs.zelva(), QStringLiteral("SELECT TRIM(%1) FROM %2 WHERE %3 = :C").arg(campo, m.tabela, m.chave),
                      {{QStringLiteral("C"), chave}})
                .toString();
        };

        c->Acoes.executa(AcoesCadastro::Alterar);
        c->Tabela.fieldByName(campo).setAsString(QStringLiteral("DIGITADO POR A"));

        Database b;
        b.setPath(amb.a.dbs.path(QStringLiteral("zelva")));
        {
            Transaction t(b);
            executa(t, QString::fromUtf8(caso.gravaB), {{QStringLiteral("CHAVE"), chave}});
            t.commit();
        }
        b.disconnect();

        amb.prompter.shown.clear();
        EXPECT_THROW(c->Acoes.executa(AcoesCadastro::Salvar), SilentAbort);
        ASSERT_EQ(amb.prompter.shown.size(), 1u);
        EXPECT_TRUE(amb.prompter.shown.front().text.startsWith(QString::fromUtf8(caso.recusa)))
            << amb.prompter.shown.front().text.toStdString();
        EXPECT_EQ(gravado(), QStringLiteral("GRAVADO POR B"));
        ASSERT_EQ(c->Tabela.state(), Dataset::State::Edit) << "the typing stays";
        EXPECT_EQ(c->Tabela.fieldByName(campo).asString().trimmed(), QStringLiteral("DIGITADO POR A"));

        // Told, A saves again: the typing goes over what B saved.
        c->Acoes.executa(AcoesCadastro::Salvar);
        EXPECT_FALSE(c->Tabela.isEditing());
        EXPECT_EQ(gravado(), QStringLiteral("DIGITADO POR A"));
        // The row A itself just saved is no other workstation's change.
        c->Acoes.executa(AcoesCadastro::Alterar);
        c->Tabela.fieldByName(campo).setAsString(QStringLiteral("DE NOVO POR A"));
        c->Acoes.executa(AcoesCadastro::Salvar);
        EXPECT_EQ(gravado(), QStringLiteral("DE NOVO POR A"));
    }
}

} // namespace

#include "core/OutraEstacao.h"
#include "ProdutosAmbiente.h"
#include "registers/TCad_ProdutosWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest/QTest>

namespace {

class EdicaoConcorrenteJanelas : public ProdutosAmbiente {};

// Two workstations on a server, each with the product's window open: both press Ctrl+E, B saves
// its name first, then A saves. A is told who changed it and when, the table keeps B's name and
// A's typing stays in the box; B saving again meanwhile is not kept waiting by A's refused
// save; A's second Ctrl+G, told, applies the typing.
TEST_F(EdicaoConcorrenteJanelas, ASaveAfterAnotherWorkstationsSaveOfTheSameProductIsRefused)
{
    const qint64 numero = criaProduto(QStringLiteral("GAZE ESTERIL"));
    OutraEstacao b(a);
    auto abre = [numero] {
        auto w = std::make_unique<TCad_ProdutosWindow>();
        w->resize(1100, 700);
        w->show();
        w->logica().AbreProduto(numero);
        return w;
    };
    auto janelaA = abre();
    auto janelaB = b.vez(abre);
    // Keys typed in a window: it is made the active one first, as the user's click does.
    auto digita = [](TCad_ProdutosWindow &w, const QString &nome) {
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        auto *caixa = w.findChild<QLineEdit *>("w_Nome");
        ASSERT_NE(caixa, nullptr);
        QTest::mouseClick(caixa, Qt::LeftButton);
        if (!w.logica().Produtos.isEditing())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
        QApplication::processEvents();
        if (!nome.isEmpty()) {
            caixa->selectAll();
            QTest::keyClicks(caixa, nome);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
        QApplication::processEvents();
    };
    auto alterar = [](TCad_ProdutosWindow &w) {
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(w.findChild<QLineEdit *>("w_Nome"), Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_TRUE(w.logica().Produtos.isEditing());
    };
    auto gravado = [&] {
        return le(a.dbs.zelva(), QStringLiteral("SELECT TRIM(A_NOME) FROM PRODUTOS WHERE NUMERO = %1").arg(numero)).toString();
    };
    // The question whether the billing name follows the new name is answered "Não" and left out.
    a.prompter.defaultAnswer = Prompter::mrNo;
    auto avisos = [&] {
        QStringList t = a.prompter.texts();
        t.removeAll(QStringLiteral("Gostaria de alterar também o nome para Faturamento?"));
        return t;
    };

    b.vez([&] { alterar(*janelaB); });
    alterar(*janelaA);
    b.vez([&] { digita(*janelaB, QStringLiteral("GAZE DE B")); });
    ASSERT_EQ(avisos(), QStringList());
    ASSERT_EQ(gravado(), QStringLiteral("GAZE DE B"));

    digita(*janelaA, QStringLiteral("GAZE DE A"));
    ASSERT_EQ(avisos().size(), 1);
    EXPECT_TRUE(avisos().front().startsWith(
        QStringLiteral("Registro alterado em outra estação pelo usuário 1 em ")))
        << avisos().front().toStdString();
    EXPECT_TRUE(avisos().front().contains(QStringLiteral("nada foi gravado")));
    EXPECT_EQ(gravado(), QStringLiteral("GAZE DE B"));
    EXPECT_TRUE(janelaA->logica().Produtos.isEditing());
    EXPECT_EQ(janelaA->findChild<QLineEdit *>("w_Nome")->text(), QStringLiteral("GAZE DE A"));

    // A's refused save holds no claim on the row: B saves again at once.
    a.prompter.shown.clear();
    b.vez([&] { digita(*janelaB, QStringLiteral("GAZE DE B 2")); });
    EXPECT_EQ(avisos(), QStringList());
    EXPECT_EQ(gravado(), QStringLiteral("GAZE DE B 2"));

    // A saves again: B's second change is told as well, then A's typing goes over it.
    digita(*janelaA, QString());
    ASSERT_EQ(avisos().size(), 1);
    EXPECT_EQ(gravado(), QStringLiteral("GAZE DE B 2"));
    a.prompter.shown.clear();
    digita(*janelaA, QString());
    EXPECT_EQ(avisos(), QStringList());
    EXPECT_FALSE(janelaA->logica().Produtos.isEditing());
    EXPECT_EQ(gravado(), QStringLiteral("GAZE DE A"));
}

} // namespace
