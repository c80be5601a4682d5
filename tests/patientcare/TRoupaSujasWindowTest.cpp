// The laundry control's window offscreen: its grid shows the list's columns under their titles,
// and the filter boxes reach the list.

#include "core/TDadosAmbiente.h"

#include "FigurasDeTeste.h"

#include "patientcare/TRoupaSujas.h"
#include "patientcare/TRoupaSujasWindow.h"
#include "support/ConsultaFixa.h"
#include "ui/DBGrid.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs the laundry window through its real widgets and compares them with the control behind it,
// which logica gives access to. Input goes in through date boxes, clicks and keys, and results are
// read from the grid's model, the control's list, the table or the recorded picker requests. The
// environment, its user and the open access data have to exist before a window is built. Several
// widgets are found by position, so adding or reordering boxes of the same kind changes what the
// tests touch.
TEST(TRoupaSujasWindow, GridTitlesAndFilterReachTheList)
{
    AmbienteDados a(TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva")});
    a.cria();
    a.ctx.UsuarioEmUso = QStringLiteral("1");
    a.dados->Acesso().open();
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("insert into roupasuja (indice, data, ccusto, horario, lavanderia, quantidade, unitario) "
                                "select 0, :D, min(ccusto), :H, (select min(indice) from lavanderia), 3, 6.5 from ccusto"));
        q.setParam(QStringLiteral("D"), QDateTime(QDate(2026, 5, 2), QTime(0, 0)));
        q.setParam(QStringLiteral("H"), QDateTime(QDate(2026, 5, 2), QTime(10, 0)));
        q.exec();
        tr.commit();
    }
    TRoupaSujasWindow w;
    w.resize(1100, 700);
    w.show();
    const QAbstractItemModel *m = w.grade()->model();
    QStringList titulos;
    for (int c = 0; c < m->columnCount(); ++c)
        titulos << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{"Indice", "Data", "CCusto", "Descr. CCusto", "Horário", "Cód. Lav", "Lanvanderia",
                                    "Quantidade Kg", "Unitário", "Total"}));
    // The row of 2 May 2026 is outside the span the window opens with, so only the filter can
    // bring it in.
    EXPECT_EQ(w.logica().Lista.recordCount(), 0);

    // Box 1 is the start of the span and box 2 its end; box 0 is left alone. The size check guards
    // these positions.
    auto datas = w.findChildren<QDateEdit *>();
    ASSERT_EQ(datas.size(), 3);
    datas[1]->setDate(QDate(2026, 5, 1));
    datas[2]->setDate(QDate(2026, 5, 3));
    for (QPushButton *b : w.findChildren<QPushButton *>())
        if (b->text() == u"Filtrar")
            b->click();
    ASSERT_EQ(w.logica().Lista.recordCount(), 1);
    // Column 9, counted from 0, is Total.
    EXPECT_EQ(m->data(m->index(0, 9)).toString().isEmpty(), false);
    // The cost centre's name beside its code is the row's.
    const auto *nome = w.findChildren<QComboBox *>().at(0);
    EXPECT_EQ(nome->currentText(), m->data(m->index(0, 3)).toString());

    // The " Horários " group shows the row's time and takes a choice only while the row is edited.
    const auto radios = w.findChildren<QRadioButton *>();
    ASSERT_EQ(radios.size(), 6);
    const auto marcado = [&] {
        for (const QRadioButton *r : radios)
            if (r->isChecked())
                return r->text();
        return QString();
    };
    EXPECT_EQ(marcado(), QStringLiteral("10:00"));
    EXPECT_FALSE(radios[3]->isEnabled());
    w.logica().Acoes().executa(AcoesCadastro::Alterar);
    ASSERT_TRUE(radios[3]->isEnabled());
    // Radio 3 is the 23:00 choice. The click goes through the widget, so it would do nothing if
    // the group were still disabled.
    QTest::mouseClick(radios[3], Qt::LeftButton);
    EXPECT_EQ(marcado(), QStringLiteral("23:00"));
    w.logica().Acoes().executa(AcoesCadastro::Salvar);
    // Read in a new transaction to prove the chosen time was stored: the day stays 2 May and only
    // 10:00 turns into 23:00.
    Transaction tr(a.dbs.zelva());
    Query q(tr);
    q.setSql(QStringLiteral("select horario from roupasuja"));
    q.exec();
    EXPECT_EQ(q.value(0).toDateTime(), QDateTime(QDate(2026, 5, 2), QTime(23, 0)));
}

TEST(TRoupaSujasWindow, F1AndSpaceOpenTheCostCentrePickerOnlyWhileEditing)
{
    AmbienteDados a(TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva")});
    a.cria();
    a.ctx.UsuarioEmUso = QStringLiteral("1");
    a.dados->Acesso().open();
    ConsultaFixa consulta;
    const int outro = le(a.dbs.zelva(), QStringLiteral("select max(ccusto) from ccusto")).toInt();
    // The picker answers with this code and logs each request in pedidos, so the test sees both
    // what was asked and what came back.
    consulta.escolha = outro;
    TRoupaSujasWindow w;
    w.show();
    auto *ccusto = w.findChild<QLineEdit *>(QStringLiteral("edCCusto"));
    auto *lavanderia = w.findChild<QLineEdit *>(QStringLiteral("edLavanderia"));
    ASSERT_TRUE(ccusto && lavanderia);
    // browsing: the keys do nothing
    QTest::keyClick(ccusto, Qt::Key_F1);
    QTest::keyClick(w.grade(), Qt::Key_Space);
    EXPECT_TRUE(consulta.pedidos.empty());

    w.logica().Acoes().executa(AcoesCadastro::Incluir);
    // F1 is pressed in the laundry box, yet the request is for CCUSTO: the key opens the cost
    // centre picker from there too.
    QTest::keyClick(lavanderia, Qt::Key_F1);
    ASSERT_EQ(consulta.pedidos.size(), 1u);
    EXPECT_EQ(consulta.pedidos.back().kind, QStringLiteral("CCUSTO"));
    EXPECT_EQ(w.logica().Lista.fieldByName("CCUSTO").asInteger(), outro);
    EXPECT_EQ(ccusto->text(), QString::number(outro));
    // Space in the grid; the row's cost centre goes to the picker as where to stand
    QTest::keyClick(w.grade(), Qt::Key_Space);
    ASSERT_EQ(consulta.pedidos.size(), 2u);
    EXPECT_EQ(consulta.pedidos.back().preset.toInt(), outro);
    w.logica().Acoes().executa(AcoesCadastro::Cancelar);
}

// Print1.bmp only switches the pictures on. With Pesquisa.bmp alone the button has none; once
// Print1.bmp exists, a new window shows the green of Pesquisa.bmp, not the red of Print1.bmp.
TEST(TRoupaSujasWindow, TheFilterButtonTakesThePesquisaPictureWhenPrint1IsThere)
{
    AmbienteDados a(TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva")});
    a.cria();
    a.ctx.UsuarioEmUso = QStringLiteral("1");
    a.dados->Acesso().open();
    FigurasDeTeste f;
    a.ctx.pastaPrograma = f.caminho();
    f.figura("Pesquisa.bmp", Qt::green);
    {
        TRoupaSujasWindow w;
        EXPECT_FALSE(FigurasDeTeste::cor(w.findChild<QPushButton *>(QStringLiteral("Filtrar"))).isValid());
    }
    f.figura("Print1.bmp", Qt::red);
    TRoupaSujasWindow w;
    EXPECT_EQ(FigurasDeTeste::cor(w.findChild<QPushButton *>(QStringLiteral("Filtrar"))), QColor(Qt::green));
}

} // namespace
