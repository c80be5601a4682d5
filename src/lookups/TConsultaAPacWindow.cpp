/*
 * Puts the attendance lookup on screen and adapts it to callers that want a chosen key or the row
 * behind a key. The search box and both grids work on the logic object's datasets, and a double
 * click it accepts closes the window with 1. Choosing goes through the window, while describing a
 * key queries the database directly.
 */
#include "lookups/TConsultaAPacWindow.h"

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "lookups/PecasConsultaEstoqueWindow.h"
#include "lookups/SessaoConsultas.h"
#include "lookups/TConsultaAPac.h"
#include "ui/DBGrid.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

TConsultaAPacWindow::TConsultaAPacWindow(std::unique_ptr<TConsultaAPac> consulta, QWidget *parent)
    : JanelaConsultaEstoque(std::move(consulta), parent)
{
    setObjectName(QStringLiteral("ConsultaAPac"));
    setWindowTitle(QStringLiteral("Selecione um Paciente"));
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ConsultasEstoque::topo(this, SearchEd, true));
    SearchEd->setObjectName(QStringLiteral("SearchEd"));
    DBGrid1 = ConsultasEstoque::grade(this, QStringLiteral("DBGrid1"));
    DBGrid2 = ConsultasEstoque::grade(this, QStringLiteral("DBGrid2"));
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(DBGrid2, 1);
    resize(900, 560);

    DBGrid1->setColumns({QStringLiteral("A_NOME"), QStringLiteral("CODIGOPAC"), QStringLiteral("NASC"),
                         QStringLiteral("IDENTIDADE")});
    DBGrid1->setDataset(&m_consulta->Query1);
    // This order must match larguras below, which is applied by position; a column added here
    // needs a width there and a higher loop limit.
    DBGrid2->setColumns({QStringLiteral("CODIGOCPS"), QStringLiteral("A_DATAFAT"), QStringLiteral("A_HORA"),
                         QStringLiteral("DESCRICAO"), QStringLiteral("TIPOATEND"), QStringLiteral("TIPOATEND1"),
                         QStringLiteral("A_NOME"), QStringLiteral("MATRICULA"), QStringLiteral("PRINCIPAL"),
                         QStringLiteral("A_CID"), QStringLiteral("CODIGOANTIGO")});
    DBGrid2->setDataset(&m_consulta->Consulta);
    // The widths were laid out for a font of five-pixel characters; they keep their proportions
    // in the font shown here.
    const int larguras[] = {49, 51, 38, 60, 59, 30, 139, 108, 71, 35, 59};
    const int caractere = DBGrid2->fontMetrics().averageCharWidth();
    // Widths grow with the font but never shrink below the table: with 7-pixel characters 49
    // becomes 49 * 7 / 5 = 68, while with 4-pixel ones the result, 39, gives way to 49.
    for (int i = 0; i < 11; ++i)
        DBGrid2->setColumnWidth(i, std::max(larguras[i], larguras[i] * caractere / 5));

    ligaBusca(SearchEd);
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_consulta->DBGrid2DblClick())
            done(1);
    });
}

bool TConsultaAPacWindow::enterNaBusca()
{
    // Runs no query itself: it moves the count to the search threshold and leaves the rest to the
    // next timer tick.
    m_consulta->teclaEnter();
    return true;
}

TConsultaAPacWindow &TConsultaAPacWindow::instancia(QWidget *dono)
{
    return instanciaSobre(&TSGBD::TransFatura, dono, [](ContextoSistema &ctx, QWidget *pai) {
        return new TConsultaAPacWindow(std::make_unique<TConsultaAPac>(ctx.sgbd->TransFatura()), pai);
    });
}

std::optional<QVariant> TConsultaAPacWindow::escolhe(QWidget *parent, const LookupRequest &)
{
    TConsultaAPac &c = instancia(parent).consulta();
    // Cleared before showing, because a "1" left by an earlier choice would pass for a new one.
    c.Resultado = QStringLiteral("0");
    c.ShowModal();
    // The decision rests on Resultado and not on the modal result, so closing the window without
    // an accepted double click yields no value.
    if (c.Resultado == u"0")
        return std::nullopt;
    return QVariant(qlonglong(c.CodigoCPSno()));
}

std::optional<QVariantMap> TConsultaAPacWindow::descreve(const LookupRequest &, const QVariant &chave)
{
    return TConsultaAPac::Descreve(SessaoConsultas().sgbd->TransFatura(), chave);
}
