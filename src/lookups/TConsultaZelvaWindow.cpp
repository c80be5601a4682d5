/*
 * Puts a search box, grid and two buttons around a TConsultaZelva and turns a lookup request into
 * a chosen key. escolhe loads the request into the shared dialog's lookup and calls Show; the
 * lookup's montando and montado signals make the window detach and rebuild its grid around the
 * change of query. A result of 1, from Ok or a double click, means the current row was chosen.
 */
#include "lookups/TConsultaZelvaWindow.h"

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "data/DbError.h"
#include "lookups/PecasConsultaEstoqueWindow.h"
#include "lookups/SessaoConsultas.h"
#include "lookups/TConsultaZelva.h"
#include "ui/DBGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TConsultaZelvaWindow::TConsultaZelvaWindow(std::unique_ptr<TConsultaZelva> consulta, QWidget *parent)
    : JanelaConsultaEstoque(std::move(consulta), parent)
{
    setObjectName(QStringLiteral("ConsultaZelva"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ConsultasEstoque::topo(this, w_Busca, false));
    DBGrid1 = ConsultasEstoque::grade(this, QStringLiteral("DBGrid1"));
    layout->addWidget(DBGrid1, 1);
    auto *base = new QHBoxLayout;
    botoes(base, BitBtn1, BitBtn2, QStringLiteral("&Ok"), QStringLiteral("&Cancela"));
    layout->addLayout(base);
    resize(560, 460);

    ligaBusca(w_Busca);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(1); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { done(1); });
    // A section number is an index into colunas() because monta gives the grid its columns in that
    // same order. The range check also covers a kind that was not built, whose column list is
    // empty.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int secao) {
        if (secao < 0 || secao >= m_consulta->colunas().size())
            return;
        const QString campo = m_consulta->colunas().at(secao).campo;
        protege([&] { m_consulta->DBGrid1TitleClick(campo); });
    });
    // The grid lets go of the dataset before Show closes the query and replaces its SQL, and takes
    // it back once the new kind is in place.
    connect(m_consulta.get(), &TConsultaZelva::montando, this, [this] { DBGrid1->setDataset(nullptr); });
    connect(m_consulta.get(), &TConsultaZelva::montado, this, [this] { monta(); });
}

// Columns are set while no dataset is attached; the widths come last because they are measured
// from the contents shown.
void TConsultaZelvaWindow::monta()
{
    setWindowTitle(m_consulta->titulo());
    QStringList campos;
    for (const ColunaConsulta &c : m_consulta->colunas())
        campos << c.campo;
    DBGrid1->setDataset(nullptr);
    DBGrid1->setColumns(campos);
    DBGrid1->setDataset(&m_consulta->Query1);
    for (int i = 0; i < campos.size(); ++i)
        DBGrid1->resizeColumnToContents(i);
}

TConsultaZelvaWindow &TConsultaZelvaWindow::instancia(QWidget *dono)
{
    return instanciaSobre(&TSGBD::TransZelva, dono, [](ContextoSistema &ctx, QWidget *pai) {
        return new TConsultaZelvaWindow(std::make_unique<TConsultaZelva>(ctx.sgbd->TransZelva(), ctx.dados), pai);
    });
}

// An unknown kind throws before the dialog is touched. Label3 and the start text must be set
// before Show, which picks the kind by label.
std::optional<QVariant> TConsultaZelvaWindow::escolhe(QWidget *parent, const LookupRequest &pedido)
{
    const TipoConsultaZelva *t = TConsultaZelva::tipo(pedido.kind);
    if (!t)
        throw DataError(QStringLiteral("Tipo de consulta desconhecido: %1").arg(pedido.kind));
    TConsultaZelva &c = instancia(parent).consulta();
    c.Label3 = pedido.kind;
    c.texto = pedido.startText;
    // The dialog is shared between requests, so a group left by an earlier one is cleared here.
    // With no filter, the sub-groups then follow the data module's current group.
    c.Grupo = QVariant();
    // The filter's meaning depends on the kind: a stock number here, falling back to the session's
    // current stock, and a group code for Grupo1. Other kinds ignore it.
    if (pedido.kind == u"LocalizaProd")
        c.NumEstoque = pedido.filter.isEmpty() ? SessaoConsultas().EstoqueAtual : pedido.filter;
    else if (pedido.kind == u"Grupo1" && !pedido.filter.isEmpty())
        c.Grupo = pedido.filter;
    const int r = c.Show(t->metodo.isEmpty() ? QStringLiteral("ShowModalParts") : t->metodo);
    if (r != 1)
        return std::nullopt;
    // A named key field replaces the kind's own result column; without one, a row whose code is
    // not numeric counts as no choice.
    if (!pedido.keyField.isEmpty())
        return ConsultasEstoque::campoEscolhido(c.Query1, pedido.keyField);
    const auto codigo = c.le(t->propriedade);
    return codigo ? std::optional<QVariant>(*codigo) : std::nullopt;
}

// Reads the description through the shared dialog's lookup without showing the dialog.
std::optional<QVariantMap> TConsultaZelvaWindow::descreve(const LookupRequest &pedido, const QVariant &chave)
{
    return instancia(nullptr).consulta().descreve(pedido.kind, chave);
}
