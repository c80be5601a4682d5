// The lot and expiry window offscreen, typed into as a user types: keys go to whichever widget
// has the keyboard, and the database is read back from another connection.

#include "core/TDadosAmbiente.h"
#include "inventory/TLotValidade.h"
#include "inventory/TLotValidadeWindow.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

class TLotValidadeWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.cria(QStringLiteral("2"));
        a.ctx.UsuarioEmUso = QStringLiteral("1");
        ativo = outra(QStringLiteral("SELECT MIN(NUMERO) FROM PRODUTOS WHERE ATIVO = 'S'")).toInt();
        janela = std::make_unique<TLotValidadeWindow>();
        janela->resize(1000, 500);
        janela->show();
        janela->activateWindow();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        janela.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QVariant outra(const QString &sql) { return le(a.dbs.zelva(), sql); }
    DBGrid &grade() { return *janela->Grade(); }
    QModelIndex celula(const char *campo)
    {
        return grade().datasetModel()->index(grade().currentIndex().row(), grade().datasetModel()->columnOf(campo));
    }

    // One key pressed and released where the keyboard is, as the platform delivers it.
    void tecla(int key, const QString &texto = {})
    {
        QWidget *alvo = QApplication::focusWidget();
        ASSERT_NE(alvo, nullptr);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, texto);
        QApplication::sendEvent(alvo, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, texto);
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : alvo, &release);
        QApplication::processEvents();
    }
    void digita(const QString &texto)
    {
        for (QChar c : texto)
            tecla(c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode(), QString(c));
    }

    AmbienteDados a{TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva")}};
    std::unique_ptr<TLotValidadeWindow> janela;
    int ativo = 0;
};

// A new row typed cell by cell from Insert to Enter lands whole in the database.
TEST_F(TLotValidadeWindowTest, LinhaNovaDigitadaNaGradeEGravada)
{
    grade().setFocus();
    tecla(Qt::Key_Insert);
    ASSERT_TRUE(janela->logica()->AjusteLote.isEditing());
    grade().setCurrentIndex(celula("CODIGOMM"));
    digita(QString::number(ativo));
    tecla(Qt::Key_Tab);
    grade().setCurrentIndex(celula("LOTE"));
    digita(QStringLiteral("L77"));
    tecla(Qt::Key_Tab);
    grade().setCurrentIndex(celula("QUANTIDADE"));
    digita(QStringLiteral("5"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(outra(QStringLiteral("SELECT LOTE || '/' || QUANTIDADE FROM AJUSTELOTEVAL WHERE CODIGOMM = %1").arg(ativo))
                  .toString(),
              "L77/5");
}

// Lots corrected one row after another from the keyboard: each save reads the list again, and
// the next row's typing still goes to the lot column, not to the read-only first column.
TEST_F(TLotValidadeWindowTest, LotesCorrigidosEmSequenciaPeloTeclado)
{
    auto &ds = janela->logica()->AjusteLote;
    for (const char *lote : {"A", "B"}) {
        ds.append();
        ds.fieldByName("CODIGOMM").setAsInteger(ativo);
        ds.fieldByName("LOTE").setAsString(QLatin1String(lote));
        ds.fieldByName("QUANTIDADE").setAsInteger(1);
        ds.post();
    }
    ds.first();
    grade().setFocus();
    grade().setCurrentIndex(celula("LOTE"));
    digita(QStringLiteral("NOVO1"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(grade().currentIndex().column(), grade().datasetModel()->columnOf(QStringLiteral("LOTE")));
    tecla(Qt::Key_Down);
    digita(QStringLiteral("NOVO2"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(outra(QStringLiteral("SELECT LIST(LOTE, ',') FROM (SELECT LOTE FROM AJUSTELOTEVAL ORDER BY LOTE)")).toString(),
              "NOVO1,NOVO2");
}

} // namespace
