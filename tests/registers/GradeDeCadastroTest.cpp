// The registers kept in a grid add and delete their rows there with the grid's keys, as a user
// types them: Insert (or Ctrl+Insert, or Down past the last row, Ctrl+End first) begins a row,
// Tab goes from cell to cell, Down saves it; Ctrl+Del deletes a row nobody uses after asking.

#include "AmbienteRegistros.h"

#include "registers/CadastroSimplesWindow.h"
#include "registers/TCad_Grupo1.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"

#include <QApplication>
#include <QAction>
#include <QTest>
#include <QToolButton>

namespace {

void digita(const QString &texto)
{
    for (QChar c : texto) {
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QApplication::processEvents();
    }
}

void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), k, m);
    QApplication::processEvents();
}

struct Grade {
    const char *classe;
    // The grid's dataset and table (the product groups' sub-groups are a grid of their own).
    bool subgrupos;
    const char *tabela;
    // What is typed into the new row, cell after cell, Tab between them.
    QStringList celulas;
    // The new row, found in the table.
    const char *condicao;
};

const Grade grades[] = {
    {"TFormaPagto", false, "FORMAPAGAMENTO", {"09", "PIX"}, "CODIGO = '09' AND NOME = 'PIX'"},
    {"TCad_Laboratorio", false, "LABORA", {"987", "LAB NOVO"}, "LAB_CODI = '987' AND LAB_DESC = 'LAB NOVO'"},
    {"TMotivoCompra", false, "MOTIVOCOMPRA", {"URGENCIA"}, "NOME = 'URGENCIA'"},
    {"TMotivoDevolucao", false, "MOTIVODEVOLUCAO", {"AVARIA"}, "NOME = 'AVARIA'"},
    {"TCad_Grupo1", true, "GRUPO2", {"77", "SUBGRUPO NOVO"}, "CODIGOANT = 77 AND A_NOME = 'SUBGRUPO NOVO'"},
    // The substance's code is the program's (its generator): the new row begins at its name.
    {"TCad_Substancia", false, "SUBSTANCIAS", {"NOVA SUBSTANCIA"}, "SUB_DESC = 'NOVA SUBSTANCIA'"},
    {"TCad_CurvaABC", false, "CLASSEABC", {"D", "5"}, "ABC = 'D'"},
};

class GradeDeCadastro : public ::testing::TestWithParam<Grade> {
protected:
    Database &banco(const Grade &g)
    {
        return membroCadastro(QString::fromUtf8(g.classe)).banco == MembroCadastro::Banco::Principal ? amb.a.dbs.fatura()
                                                                                                     : amb.a.dbs.zelva();
    }
    int novas(const Grade &g)
    {
        return conta(banco(g), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QString::fromUtf8(g.tabela),
                                                                                     QString::fromUtf8(g.condicao)));
    }
    AmbienteRegistros amb;
};

TEST_P(GradeDeCadastro, InsertAddsARowAndCtrlDelDeletesIt)
{
    const Grade &g = GetParam();
    CadastroSimplesWindow w(QString::fromUtf8(g.classe));
    w.resize(900, 600);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *grade = g.subgrupos ? w.findChild<DBGrid *>(QStringLiteral("DBGrid1"), Qt::FindChildrenRecursively) : w.grade();
    if (g.subgrupos)
        for (DBGrid *d : w.findChildren<DBGrid *>())
            if (d->dataset() == &static_cast<TCad_Grupo1 &>(w.logica()).Grupo2)
                grade = d;
    ASSERT_NE(grade, nullptr);
    Dataset &ds = *grade->dataset();
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(grade->model()->index(0, 1)).center());
    QApplication::processEvents();
    ASSERT_TRUE(grade->hasFocus());

    tecla(Qt::Key_Insert);
    ASSERT_EQ(ds.state(), Dataset::State::Insert) << "Insert begins a row";
    for (int i = 0; i < g.celulas.size(); ++i) {
        if (i > 0)
            tecla(Qt::Key_Tab);
        digita(g.celulas[i]);
    }
    tecla(Qt::Key_Down);
    EXPECT_EQ(novas(g), 1) << "Down saved the row typed";
    EXPECT_EQ(ds.state(), Dataset::State::Insert) << "and began the next";
    tecla(Qt::Key_Escape);
    EXPECT_FALSE(ds.isEditing());

    // The row just added, chosen with a click, is nobody's: asked about and deleted.
    const QStringList campos = QString::fromUtf8(g.condicao).split(QStringLiteral(" AND "));
    const QString campo = campos.first().section(u' ', 0, 0);
    const QString valor = campos.first().section(u'=', 1).trimmed().remove(u'\'');
    int linha = -1;
    for (int r = 0; r < ds.rowCount(); ++r)
        if (ds.valueAt(r, ds.fieldByName(campo)).toString().trimmed() == valor)
            linha = r;
    ASSERT_GE(linha, 0);
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                      grade->visualRect(grade->model()->index(linha, grade->datasetModel()->columnCount() - 1)).center());
    QApplication::processEvents();
    amb.prompter.shown.clear();
    amb.prompter.answers = {Prompter::mrYes};
    tecla(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(amb.prompter.shown.size(), 1u) << amb.prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(novas(g), 0) << "Ctrl+Del deleted it";
}

INSTANTIATE_TEST_SUITE_P(Registros, GradeDeCadastro, ::testing::ValuesIn(grades),
                         [](const ::testing::TestParamInfo<Grade> &i) {
                             return std::string(i.param.classe) + (i.param.subgrupos ? "_Subgrupos" : "");
                         });

// Every way of the grid's keys to begin a row: Insert, Ctrl+Insert, Down on the last row, and
// Ctrl+End then Down from the first.
TEST(GradeDeCadastroTeclas, EachKeyOfANewRowBeginsOne)
{
    AmbienteRegistros amb;
    CadastroSimplesWindow w(QStringLiteral("TMotivoDevolucao"));
    w.resize(900, 600);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    DBGrid *grade = w.grade();
    Dataset &ds = *grade->dataset();
    ASSERT_GT(ds.rowCount(), 1);
    const struct {
        const char *nome;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> teclas;
        bool primeira;
    } casos[] = {
        {"Insert", {{Qt::Key_Insert, Qt::NoModifier}}, true},
        {"Ctrl+Insert", {{Qt::Key_Insert, Qt::ControlModifier}}, true},
        {"Down on the last row", {{Qt::Key_Down, Qt::NoModifier}}, false},
        {"Ctrl+End then Down", {{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Down, Qt::NoModifier}}, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const int linhas = ds.rowCount();
        const int alvo = c.primeira ? 0 : linhas - 1;
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(grade->model()->index(alvo, 1)).center());
        QApplication::processEvents();
        for (const auto &[k, m] : c.teclas)
            tecla(k, m);
        EXPECT_EQ(ds.state(), Dataset::State::Insert);
        EXPECT_EQ(ds.rowCount(), linhas + 1);
        tecla(Qt::Key_Escape);
        EXPECT_EQ(ds.rowCount(), linhas);
    }
}

// A reason returns use is refused by Ctrl+Del before the grid asks anything.
TEST(GradeDeCadastroTeclas, CtrlDelOfARowInUseIsRefusedBeforeTheQuestion)
{
    AmbienteRegistros amb;
    CadastroSimplesWindow w(QStringLiteral("TMotivoDevolucao"));
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    DBGrid *grade = w.grade();
    Dataset &ds = *grade->dataset();
    int linha = -1;
    for (int r = 0; r < ds.rowCount(); ++r)
        if (ds.valueAt(r, ds.fieldByName("INDICE")).toInt() == 5)
            linha = r;
    ASSERT_GE(linha, 0);
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(grade->model()->index(linha, 1)).center());
    amb.prompter.answers = {Prompter::mrYes};
    tecla(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(amb.prompter.texts(),
              QStringList{"Impossível excluir: este registro está em uso em 3 devoluções e 1 solicitação de devolução."});
    EXPECT_EQ(conta(amb.a.dbs.zelva(), "SELECT COUNT(*) FROM MOTIVODEVOLUCAO WHERE INDICE = 5"), 1);
}

// The sub-group's code is the database's: typed over as a user would, it stays as stored.
TEST(GradeDeCadastroTeclas, TheSubGroupCodeCannotBeTyped)
{
    AmbienteRegistros amb;
    const int grupo = conta(amb.a.dbs.zelva(), "SELECT MIN(A_VINCULO) FROM GRUPO2");
    ASSERT_GT(grupo, 0);
    CadastroSimplesWindow w(QStringLiteral("TCad_Grupo1"));
    w.resize(900, 600);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto &grupos = static_cast<TCad_Grupo1 &>(w.logica());
    ASSERT_TRUE(grupos.IrParaCodigo(QString::number(grupo)));
    QApplication::processEvents();
    ASSERT_FALSE(grupos.Grupo2.isEmpty());
    DBGrid *grade = nullptr;
    for (DBGrid *d : w.findChildren<DBGrid *>())
        if (d->dataset() == &grupos.Grupo2)
            grade = d;
    ASSERT_NE(grade, nullptr);
    const int codigo = grupos.Grupo2.fieldByName("A_GRUPO").asInteger();
    const QModelIndex celula = grade->model()->index(0, grade->datasetModel()->columnOf("A_GRUPO"));
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(celula).center());
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(celula).center());
    QApplication::processEvents();
    digita(QStringLiteral("99"));
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Return);
    EXPECT_FALSE(grupos.Grupo2.isEditing());
    EXPECT_EQ(conta(amb.a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM GRUPO2 WHERE A_GRUPO = %1").arg(codigo)), 1);
    EXPECT_EQ(conta(amb.a.dbs.zelva(), "SELECT COUNT(*) FROM GRUPO2 WHERE A_GRUPO = 99"), 0);
}

} // namespace

namespace {

// Substâncias: "Incluir" on the toolbar, the name typed at once, "Confirmar": the keys reach the
// new row's name cell and the row is stored with the name typed, not empty.
TEST(GradeDeCadastroTeclas, ANewRowBegunByTheToolbarTakesTheNameTyped)
{
    AmbienteRegistros amb;
    CadastroSimplesWindow w(QStringLiteral("TCad_Substancia"));
    w.resize(900, 600);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto botao = [&](const char *texto) -> QToolButton * {
        for (auto *b : w.findChildren<QToolButton *>())
            if (b->defaultAction() && b->defaultAction()->text().remove(u'&') == QLatin1String(texto))
                return b;
        return nullptr;
    };
    ASSERT_TRUE(botao("Incluir") && botao("Confirmar"));
    QTest::mouseClick(botao("Incluir"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(w.grade()->dataset()->state(), Dataset::State::Insert);
    digita(QStringLiteral("NOVA SUBSTANCIA"));
    QTest::mouseClick(botao("Confirmar"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(amb.prompter.shown.empty()) << amb.prompter.texts().join(u'|').toStdString();
    Database &banco = membroCadastro(QStringLiteral("TCad_Substancia")).banco == MembroCadastro::Banco::Principal
                          ? amb.a.dbs.fatura()
                          : amb.a.dbs.zelva();
    EXPECT_EQ(conta(banco, "SELECT COUNT(*) FROM SUBSTANCIAS WHERE SUB_DESC = 'NOVA SUBSTANCIA'"), 1);
    EXPECT_EQ(conta(banco, "SELECT COUNT(*) FROM SUBSTANCIAS WHERE SUB_DESC IS NULL OR TRIM(SUB_DESC) = ''"), 0);
}

} // namespace
