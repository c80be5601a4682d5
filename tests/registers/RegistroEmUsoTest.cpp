// A row of a small register that other rows name is not deleted: every member refuses it before
// asking anything, saying how many rows use it, and the row stays; a row nobody names is asked
// about and deleted as before.

#include "AmbienteRegistros.h"

#include "base/SilentAbort.h"
#include "registers/CadastroSimplesWindow.h"
#include "ui/DBGrid.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <set>

namespace {

// Tries to delete rows from the small registers and checks the message, the exception and the
// stored row afterwards. The first scenario is driven by a table of cases: each prepares its data,
// opens the register, finds the row through localiza and attempts the delete twice, by the action
// and straight on the dataset. The helpers take database, table and key from the register's own
// description, so one loop serves them all. The others cover a free row, a repeated payment code
// and the real window worked with the mouse.
struct Caso {
    const char *classe;
    // Makes the row in use where the demo databases have no row naming one.
    QStringList preparo;
    // A variant because the keys differ in type: numbers for most registers, text such as "002" or
    // "A" for others.
    QVariant chave;
    // The full expected text. A %1 in it is filled in while the test runs, with a count taken from
    // the database.
    const char *recusa;
};

// The register's description says which database holds its table; anything other than Principal is
// looked up in the stock database. The reference belongs to amb and lasts as long as it does.
Database &bancoDe(AmbienteRegistros &amb, const MembroCadastro &m)
{
    return m.banco == MembroCadastro::Banco::Principal ? amb.a.dbs.fatura() : amb.a.dbs.zelva();
}

// Registers of the record-at-a-time model are moved by their navigation, which takes the key as
// text. The others search their open table directly.
bool localiza(CadastroSimples &c, const QVariant &chave)
{
    if (c.membro().modelo == MembroCadastro::Modelo::RegistroARegistro)
        return c.Navegacao.localiza(chave.toString());
    return c.Tabela.locate(c.membro().chave, chave);
}

int quantos(AmbienteRegistros &amb, const MembroCadastro &m, const QVariant &chave)
{
    // Table and column names come from the register's description, while the key is bound as a
    // parameter, so numeric and text keys both work without quoting.
    return conta(bancoDe(amb, m), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :C").arg(m.tabela, m.chave),
                 {{QStringLiteral("C"), chave}});
}

TEST(RegistroEmUso, EveryRegisterRefusesARowOthersNameBeforeAsking)
{
    AmbienteRegistros amb;
    // The figures are those of the demo data, after the case's own preparation, so changing that
    // data means changing these texts. They also fix the singular and plural forms, such as "1
    // estoque" and "17 entradas". The laboratory case stores '2' for the key "002", so a use has
    // to be recognised despite the missing zeros.
    const Caso casos[] = {
        {"TTipoProduto", {}, 1, "Impossível excluir: este registro está em uso em 115 produtos e 11 grupos de produtos."},
        {"TCad_Medidas", {}, 4, "Impossível excluir: este registro está em uso em 17 produtos."},
        {"TCad_CCusto", {}, 1,
         "Impossível excluir: este registro está em uso em 17 entradas, 1 pedido de compra e 1 estoque."},
        {"TCad_Grupo1", {}, 1, "Impossível excluir o grupo ANALGÉSICOS E ANTITÉRMICOS ,esta em uso em %1 produtos."},
        {"TCad_Sistemas", {}, 1, "Impossível excluir: este registro está em uso em 1 reação adversa de produto."},
        {"TCad_Substancia", {}, 1, "Impossível excluir: este registro está em uso em 3 produtos."},
        {"TCad_GrupoFornec", {}, 1, "Impossível excluir: este registro está em uso em 3 clientes/fornecedores."},
        {"TFormaPagto", {"UPDATE ENTRA1 SET PAG2 = '01' WHERE NUMERO = (SELECT MIN(NUMERO) FROM ENTRA1)"}, 1,
         "Impossível excluir: este registro está em uso em 1 entrada."},
        {"TCad_Laboratorio", {"UPDATE MATMED SET LABOBRAS = '2' WHERE CODIGOMM IN (SELECT FIRST 2 CODIGOMM FROM MATMED)"},
         "002", "Impossível excluir: este registro está em uso em 2 materiais/medicamentos."},
        {"TMotivoCompra", {}, 1, "Impossível excluir: este registro está em uso em 17 entradas."},
        {"TMotivoDevolucao", {}, 5,
         "Impossível excluir: este registro está em uso em 3 devoluções e 1 solicitação de devolução."},
        {"TCad_CurvaABC", {"UPDATE PRODUTOS SET CLASSEABC = 'A' WHERE NUMERO IN (1, 2)"}, "A",
         "Impossível excluir: este registro está em uso em 2 produtos."},
    };
    // Collects the classes tried, for the check at the end that a newly added register does not go
    // without a case.
    std::set<QString> cobertos;
    for (const Caso &caso : casos) {
        const QString classe = QString::fromUtf8(caso.classe);
        SCOPED_TRACE(caso.classe);
        cobertos.insert(classe);
        const MembroCadastro &m = membroCadastro(classe);
        // Runs before the register opens. One environment serves the whole loop, so what a case
        // changes is still there for the later ones.
        executa(bancoDe(amb, m), caso.preparo);
        auto c = amb.abre(classe);
        ASSERT_TRUE(localiza(*c, caso.chave));
        amb.prompter.shown.clear();
        // Yes is ready for any question, so a register that asked first and deleted would be
        // caught instead of stopping on an unanswered prompt.
        amb.prompter.answers = {Prompter::mrYes, Prompter::mrYes};
        EXPECT_THROW(c->Acoes.executa(AcoesCadastro::Excluir), SilentAbort);
        QString recusa = QString::fromUtf8(caso.recusa);
        // Only the group's text has the placeholder; its count is of products in group 1, the key
        // of that case.
        if (recusa.contains(u"%1")) // the group's count of products
            recusa = recusa.arg(conta(amb.a.dbs.zelva(), "SELECT COUNT(*) FROM PRODUTOS WHERE GRUPO = 1"));
        EXPECT_EQ(amb.prompter.texts(), QStringList{recusa}) << "refused before any question";
        // Counted in the database itself, since the open dataset could still show a row that was
        // already gone.
        EXPECT_EQ(quantos(amb, m, caso.chave), 1);
        // The delete itself checks again: a path that deletes without the action is refused too.
        amb.prompter.shown.clear();
        EXPECT_THROW(c->Tabela.remove(), SilentAbort);
        EXPECT_EQ(quantos(amb, m, caso.chave), 1);
    }
    // Every member whose rows other tables name has its case (the company's service codes are
    // named by no table of these databases).
    for (const MembroCadastro &m : MembrosCadastro())
        if (m.classe != u"TCad_Servicos")
            EXPECT_TRUE(cobertos.count(m.classe)) << m.classe.toStdString() << " has no case";
}

TEST(RegistroEmUso, ARowNobodyNamesIsAskedAboutAndDeleted)
{
    AmbienteRegistros amb;
    executa(amb.a.dbs.zelva(), QStringList{"INSERT INTO MEDIDAS (UNIDADE, NOME, FATOR) VALUES (0, 'SEM USO', 1)"});
    auto c = amb.abre(QStringLiteral("TCad_Medidas"));
    // Found by name because the key was inserted as 0 and given by the database.
    ASSERT_TRUE(c->Tabela.locate("NOME", QStringLiteral("SEM USO")));
    amb.prompter.answers = {Prompter::mrYes};
    c->Acoes.executa(AcoesCadastro::Excluir);
    EXPECT_EQ(amb.prompter.texts(), QStringList{"Deseja apagar o Registro?"});
    EXPECT_EQ(conta(amb.a.dbs.zelva(), "SELECT COUNT(*) FROM MEDIDAS WHERE NOME = 'SEM USO'"), 0);
}

// Two stored rows may not share a payment code: the second is refused by name, and stays typed.
TEST(RegistroEmUso, APaymentCodeAlreadyStoredIsRefused)
{
    AmbienteRegistros amb;
    // Trimmed so that padding in a fixed-length column does not end up between the quotes of the
    // expected message.
    const QString codigo = le(amb.a.dbs.zelva(), "SELECT TRIM(CODIGO) FROM FORMAPAGAMENTO WHERE INDICE = 1").toString();
    auto c = amb.abre(QStringLiteral("TFormaPagto"));
    c->Tabela.append();
    c->Tabela.fieldByName("CODIGO").setAsString(codigo);
    c->Tabela.fieldByName("NOME").setAsString(QStringLiteral("REPETIDA"));
    EXPECT_THROW(c->Tabela.post(), SilentAbort);
    EXPECT_EQ(amb.prompter.texts(), QStringList{QStringLiteral("Código \"%1\" já cadastrado em outro registro.").arg(codigo)});
    // Still inserting, so the user can correct the code without typing the rest again.
    EXPECT_EQ(c->Tabela.state(), Dataset::State::Insert);
    // Its own row keeps its code when saved again.
    c->Tabela.cancel();
    ASSERT_TRUE(c->Tabela.locate("INDICE", 1));
    // The code is untouched here; a check for duplicates that did not leave out the row being
    // saved would find this very row and refuse it.
    c->Tabela.edit();
    c->Tabela.fieldByName("NOME").setAsString(QStringLiteral("RENOMEADA"));
    c->Tabela.post();
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT NOME FROM FORMAPAGAMENTO WHERE INDICE = 1").toString(), "RENOMEADA");
}

// The user's way: the class's row clicked in the grid, then the toolbar's delete button. A
// class products use is refused at once, unasked; one nobody uses is asked about and goes.
TEST(RegistroEmUso, ClassDeletedFromTheToolbarIsRefusedWhileProductsUseIt)
{
    AmbienteRegistros amb;
    executa(amb.a.dbs.zelva(), QStringList{"INSERT INTO CLASSES (CLASSE, NOME) VALUES (0, 'CLASSE SEM USO')"});
    // The class just inserted has the highest number, which is how the test learns the key the
    // database gave it.
    const int livre = conta(amb.a.dbs.zelva(), "SELECT MAX(CLASSE) FROM CLASSES");
    // Both counts are taken from the data beforehand, so the expected message follows the demo
    // database instead of repeating its figures.
    const int produtos = conta(amb.a.dbs.zelva(), "SELECT COUNT(*) FROM PRODUTOS WHERE TIPO = 1");
    const int grupos = conta(amb.a.dbs.zelva(), "SELECT COUNT(*) FROM GRUPO1 WHERE TIPO = 1");
    ASSERT_GT(produtos, 1);
    CadastroSimplesWindow w(QStringLiteral("TTipoProduto"));
    w.resize(1000, 700);
    w.show();
    w.activateWindow();
    // Mouse clicks and focus are dependable only once the window is active, so the test stops here
    // if that does not happen.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    DBGrid *grade = w.grade();
    ASSERT_NE(grade, nullptr);
    QToolButton *excluir = nullptr;
    // The toolbar button is recognised by the object name of its action, which does not depend on
    // its caption or position.
    for (QToolButton *b : w.findChildren<QToolButton *>())
        if (b->defaultAction() && b->defaultAction()->objectName() == u"AcaoDeletar")
            excluir = b;
    ASSERT_NE(excluir, nullptr);
    Dataset &ds = *grade->dataset();
    // Looks the class up in the dataset and uses the same row number in the grid's model, so the
    // two have to be in the same order.
    auto clicaNaClasse = [&](int classe) {
        for (int r = 0; r < ds.rowCount(); ++r)
            if (ds.valueAt(r, ds.fieldByName("CLASSE")).toInt() == classe) {
                // A row outside the visible area has no point that can be clicked, so it is
                // scrolled into view before its rectangle is taken.
                grade->scrollTo(grade->model()->index(r, 0));
                QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                                  grade->visualRect(grade->model()->index(r, 0)).center());
                QApplication::processEvents();
                return;
            }
        // FAIL returns from this lambda only: the test is marked as failed, but its remaining
        // lines still run.
        FAIL() << "class " << classe << " not in the grid";
    };

    clicaNaClasse(1);
    // A yes is waiting here too, so a question asked by mistake would lead to a delete that the
    // count below reveals.
    amb.prompter.answers = {Prompter::mrYes};
    QTest::mouseClick(excluir, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(amb.prompter.texts(),
              QStringList{QStringLiteral("Impossível excluir: este registro está em uso em %1 produtos e %2 grupos de produtos.")
                              .arg(produtos)
                              .arg(grupos)});
    EXPECT_EQ(conta(amb.a.dbs.zelva(), "SELECT COUNT(*) FROM CLASSES WHERE CLASSE = 1"), 1);

    clicaNaClasse(livre);
    // Drops the refusal of the first class, so that the next check sees only the question about
    // the free one.
    amb.prompter.shown.clear();
    amb.prompter.answers = {Prompter::mrYes};
    QTest::mouseClick(excluir, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(amb.prompter.texts(), QStringList{"Deseja apagar o Registro?"});
    EXPECT_EQ(conta(amb.a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CLASSES WHERE CLASSE = %1").arg(livre)), 0);
}

} // namespace
