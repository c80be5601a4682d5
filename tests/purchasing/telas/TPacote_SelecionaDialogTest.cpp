// The check-list selector's window offscreen: the supplier list with its tick column, OK and
// "Fechar", and the buttons that tick everything. With ZELVARO_CAPTURA naming a folder it is
// saved there as a picture.

#include "core/TDadosAmbiente.h"

#include "purchasing/TPacote_Seleciona.h"
#include "purchasing/TPacote_SelecionaDialog.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Works the selector as a user would, through its buttons and its list model, and reads the chosen
// codes from Lista_PK in the logic object. The first dialog stays alive after OK, so it is
// accepted three times with different ticks: none, one row, then all rows. A second dialog covers
// leaving through "Fechar".
struct Ambiente {
    Ambiente() : a(TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva")})
    {
        a.cria(QStringLiteral("1"));
        a.ctx.UsuarioEmUso = QStringLiteral("1");
    }
    AmbienteDados a;
};

QPushButton *botao(QWidget &w, const char *nome)
{
    // Gives null when no button has that object name; the callers click the result directly, so
    // the names must match those in the window.
    return w.findChild<QPushButton *>(QLatin1String(nome));
}

TEST(TPacote_SelecionaDialog, OkHandsBackTheTickedSuppliersAndFecharCancels)
{
    Ambiente amb;
    {
        TPacote_SelecionaDialog d(*amb.a.dados);
        d.logica().Tipo_Pesquisa = 1;
        d.show();
        QApplication::processEvents();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Check os seus itens . . . "));
        QAbstractItemModel *m = d.lista()->model();
        // Row 1, the second one, is ticked below, so at least two suppliers are needed.
        ASSERT_GT(m->rowCount(), 1);
        EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Selecione"));
        EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
        if (const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA"); !pasta.isEmpty())
            d.grab().save(QDir(pasta).filePath(QStringLiteral("TPacote_Seleciona.png")));

        // Nothing ticked: OK all the same, with no code.
        botao(d, "OK")->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_TRUE(d.logica().Lista_PK.isEmpty());

        ASSERT_TRUE(m->setData(m->index(1, 0), Qt::Checked, Qt::CheckStateRole));
        EXPECT_EQ(m->data(m->index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        botao(d, "OK")->click();
        // Model row 1 and Linhas[1] are the same supplier. The list holds exactly the current
        // ticks.
        EXPECT_EQ(d.logica().Lista_PK, QStringList{d.logica().Linhas[1].codigo});

        botao(d, "SelecionarTodos")->click();
        botao(d, "OK")->click();
        // The size equals the row count and not one more, so the code from the previous OK is
        // replaced rather than added to.
        EXPECT_EQ(d.logica().Lista_PK.size(), m->rowCount());
        botao(d, "DesmarcarTodos")->click();
        EXPECT_EQ(m->data(m->index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    }
    {
        TPacote_SelecionaDialog d(*amb.a.dados);
        d.show();
        QApplication::processEvents();
        botao(d, "Fechar")->click();
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
}

} // namespace
