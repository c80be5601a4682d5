/*
 * Builds a modal product picker around a TConsultaMatMed2, which holds the queries and the option
 * flags. Check boxes, header clicks, arrows and double clicks are passed to that object, and the
 * grid shows its Query1. escolhe() is the way in for callers: it gets the window from instancia(),
 * sets the start text, runs ShowMatMed() and turns the current row into the answer.
 */
#include "lookups/TConsultaMatMed2Window.h"

#include "ui/DBGrid.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>

TConsultaMatMed2Window::TConsultaMatMed2Window(std::unique_ptr<TConsultaMatMed2> consulta, QWidget *parent)
    : JanelaConsultaDedicada(QStringLiteral("ConsultaMatMed2"), QStringLiteral("&Ok"), QStringLiteral("&Cancela"),
                             *consulta, parent)
{
    // The base was given *consulta while the parameter still owned it. Moving the unique_ptr hands
    // over ownership without moving the object, so that reference stays good.
    m_proprio = std::move(consulta);
    TConsultaMatMed2 &c = *m_consulta;
    setWindowTitle(QStringLiteral("Consulta Produtos"));
    setMaiusculas(true);
    resize(820, 520);
    w_BuscaParcial = caixaNoTopo(QStringLiteral("Busca Parcial"), QStringLiteral("w_BuscaParcial"), c.BuscaParcial);
    w_Genericos =
        caixaNoTopo(QStringLiteral("Somente Genericos"), QStringLiteral("w_Genericos"), c.SomenteGenericos);
    w_MostrarValores =
        caixaNoTopo(QStringLiteral("Mostrar Valores"), QStringLiteral("w_MostrarValores"), c.MostrarValores);
    mostraColunas();
    w_Busca->installEventFilter(this);

    connect(w_BuscaParcial, &QCheckBox::toggled, this, [this](bool on) { m_consulta->BuscaParcial = on; });
    connect(w_Genericos, &QCheckBox::toggled, this, [this](bool on) { m_consulta->SomenteGenericosClick(on); });
    connect(w_MostrarValores, &QCheckBox::toggled, this, [this](bool on) {
        protege([&] { m_consulta->MostrarValoresClick(on); });
        // The price column depends on MostrarValores, so the columns are laid out again after the
        // lookup has handled the click.
        mostraColunas();
    });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int secao) {
        // Same order as the columns in mostraColunas(); change both together. A click on section 2
        // sorts by APRESENTA, and an index outside 0 to 4 is ignored.
        static const char *campos[] = {"A_NOME", "CODIGOMM", "APRESENTA", "A_LABO", "PRECO"};
        if (secao >= 0 && secao < 5)
            protege([&] { m_consulta->DBGrid1TitleClick(QString::fromLatin1(campos[secao])); });
    });
}

void TConsultaMatMed2Window::mostraColunas()
{
    // The dataset is detached while the columns change and attached again afterwards. Index 4
    // below is PRECO, hidden unless MostrarValores is set.
    DBGrid1->setDataset(nullptr);
    DBGrid1->setColumns({QStringLiteral("A_NOME"), QStringLiteral("CODIGOMM"), QStringLiteral("APRESENTA"),
                         QStringLiteral("A_LABO"), QStringLiteral("PRECO")});
    DBGrid1->setDataset(&m_consulta->Query1);
    DBGrid1->setColumnHidden(4, !m_consulta->MostrarValores);
    DBGrid1->setColumnWidth(0, 380);
}

bool TConsultaMatMed2Window::setaNaBusca(bool paraCima)
{
    m_consulta->w_BuscaSeta(paraCima);
    return true;
}

bool TConsultaMatMed2Window::eventFilter(QObject *obj, QEvent *event)
{
    if (obj == w_Busca && event->type() == QEvent::MouseButtonDblClick)
        m_consulta->w_BuscaDblClick();
    return JanelaConsultaDedicada::eventFilter(obj, event);
}

TConsultaMatMed2Window &TConsultaMatMed2Window::instancia(QWidget *dono)
{
    return instanciaSobre(
        dono, [](TConsultaMatMed2 &c) -> Transaction & { return c.Query1.transaction(); },
        [](ContextoSistema &ctx, Transaction &fatura, QWidget *pai) {
            // The factory dereferences ctx.dados, so a null one has to end here as a DataError.
            if (!ctx.dados)
                throw DataError(QStringLiteral("Módulo de dados não iniciado"));
            return new TConsultaMatMed2Window(std::make_unique<TConsultaMatMed2>(fatura, *ctx.dados), pai);
        });
}

std::optional<QVariant> TConsultaMatMed2Window::escolhe(QWidget *parent, const LookupRequest &request)
{
    TConsultaMatMed2 &c = instancia(parent).consulta();
    // Set before ShowMatMed() so that the text is in place when the window opens; a result other
    // than 1 counts as cancelled.
    c.TeclaInicial = request.startText;
    if (c.ShowMatMed() != 1)
        return std::nullopt;
    // OK on an empty list chooses nothing.
    if (!c.Query1.active() || c.Query1.isEmpty())
        return std::nullopt;
    return QVariant(c.CodigoMM());
}
