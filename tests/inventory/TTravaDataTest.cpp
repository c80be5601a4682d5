// The lock dates: confirmed on the shared company row, cleared, discarded; and an exit screen
// opened before a lock refuses an exit dated before it.

#include "issuing/AmbienteSaida.h"
#include "inventory/TTravaData.h"

#include "base/SilentAbort.h"

namespace {

// Edits are made through the screen objects, while the result is read from the company table
// itself.
class TTravaDataTest : public AmbienteSaida {
protected:
    QVariant travaNoBanco(const char *campo)
    {
        // The query goes past the screen's dataset, so an edit still pending there does not count
        // as saved. The column name is pasted into the SQL and has to be a real column.
        return le(a.dbs.fatura(), QStringLiteral("SELECT FIRST 1 %1 FROM EMPRESAS").arg(QLatin1String(campo)));
    }
};

TEST_F(TTravaDataTest, ConfirmarGravaLimparTiraENaoConfirmarDescarta)
{
    TTravaData trava(*a.dados);
    Dataset &empresa = trava.Empresas();
    const QDate dia(2026, 3, 10);
    // The fields are written only between Alterar and Confirmar or NaoConfirmar.
    trava.Alterar();
    ASSERT_TRUE(trava.Editando());
    for (const QString &c : TTravaData::Campos)
        empresa.fieldByName(c).setAsDateTime(dia.startOfDay());
    trava.Confirmar();
    EXPECT_FALSE(trava.Editando());
    for (const char *c : {"DATASTOKENTRADA", "DATASTOKSAIDA", "DATASTOKDEVOLUCAO"})
        EXPECT_EQ(travaNoBanco(c).toDateTime().date(), dia) << c;

    trava.Alterar();
    // One date is cleared and another moved to 11 March, so the discard has to undo both kinds of
    // change and leave 10 March in each.
    empresa.fieldByName("DATASTOKSAIDA").clear();
    empresa.fieldByName("DATASTOKENTRADA").setAsDateTime(dia.addDays(1).startOfDay());
    trava.NaoConfirmar();
    EXPECT_EQ(travaNoBanco("DATASTOKSAIDA").toDateTime().date(), dia);
    EXPECT_EQ(travaNoBanco("DATASTOKENTRADA").toDateTime().date(), dia);

    trava.Alterar();
    // A cleared date has to reach the table as NULL, not leave the old lock in place.
    empresa.fieldByName("DATASTOKSAIDA").clear();
    trava.Confirmar();
    EXPECT_TRUE(travaNoBanco("DATASTOKSAIDA").isNull());
}

TEST_F(TTravaDataTest, SaidaAbertaAntesDaTravaRecusaDataAnterior)
{
    TCad_Saida &s = abre();
    s.Saida1.open();
    s.Saida1.append();
    const QDate ontem = QDate::currentDate().addDays(-1);
    // Yesterday is entered while the new lock does not exist yet.
    s.Saida1.fieldByName("DATA").setAsDate(ontem);

    TTravaData trava(*a.dados);
    trava.Alterar();
    trava.Empresas().fieldByName("DATASTOKSAIDA").setAsDateTime(QDate::currentDate().startOfDay());
    trava.Confirmar();

    a.prompter.shown.clear();
    // The lock is now today, so the day before yesterday is refused although this screen was
    // opened earlier: the limit in force at the moment of the change counts.
    EXPECT_THROW(s.Saida1.fieldByName("DATA").setAsDate(ontem.addDays(-1)), SilentAbort);
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_TRUE(a.prompter.shown.at(0).text.startsWith(QStringLiteral("A Data mínima definida no Cadastro de Empresas")));
    // The refusal leaves the earlier value in the field, even though yesterday is itself before
    // the new lock.
    EXPECT_EQ(s.Saida1.fieldByName("DATA").asDate(), ontem);
    s.Saida1.cancel();
}

} // namespace

#include "inventory/TTravaDataDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Alterar, 31/02/2026 typed into a lock date and left: refused. The dialog's cancel button
// ("NaoConfirmar") then discards it at once, with no second refusal, and the dates stay.
TEST_F(TTravaDataTest, CancelAfterARefusedDateDiscardsIt)
{
    TTravaDataDialog d;
    d.show();
    d.activateWindow();
    // The refusal comes from leaving the field, which needs real keyboard focus and so an active
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    const QVariant antes = travaNoBanco("DATASTOKENTRADA");
    QPushButton *alterar = nullptr, *cancelar = nullptr;
    for (auto *b : d.findChildren<QPushButton *>()) {
        if (b->text() == u"Alterar")
            alterar = b;
        else if (b->text() == u"NaoConfirmar")
            cancelar = b;
    }
    ASSERT_TRUE(alterar && cancelar);
    QTest::mouseClick(alterar, Qt::LeftButton);
    auto *entrada = d.findChild<QLineEdit *>(QStringLiteral("DATASTOKENTRADA"));
    ASSERT_NE(entrada, nullptr);
    QTest::mouseClick(entrada, Qt::LeftButton);
    // Selecting everything first makes the typed text replace the date shown instead of being
    // added to it.
    QTest::keyClick(entrada, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(entrada, QStringLiteral("31/02/2026"));
    QTest::keyClick(entrada, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(a.prompter.texts(), QStringList{"'31/02/2026' não é um valor de data e hora válido"});
    // Emptied here so that a message found after the cancel could only be a second refusal.
    a.prompter.shown.clear();
    QTest::mouseClick(cancelar, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(a.prompter.shown.empty()) << a.prompter.texts().join(u'|').toStdString();
    // The cancel button being disabled is taken as the sign that editing has ended.
    EXPECT_FALSE(d.findChild<QPushButton *>() && cancelar->isEnabled()) << "still editing";
    EXPECT_EQ(travaNoBanco("DATASTOKENTRADA"), antes);
}

} // namespace
