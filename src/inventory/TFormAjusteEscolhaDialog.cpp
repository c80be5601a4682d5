/*
 * Shows the class and group lists in two striped read-only grids, with buttons that act on the
 * rows selected in them. The grids are bound to the datasets of the TFormAjusteEscolha made here,
 * so moving in a grid moves the row that Selecionar() and SomenteNegativos() use. The rows
 * themselves are read in showEvent().
 */
#include "inventory/TFormAjusteEscolhaDialog.h"

#include "base/ControleDeErro.h"
#include "inventory/TCad_Ajuste.h"
#include "inventory/TFormAjusteEscolha.h"
#include "ui/DBGrid.h"
#include "ui/FuncoesTela.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// The logic object is created before the grids that need its datasets, and as a child of the
// dialog it is deleted with it.
TFormAjusteEscolhaDialog::TFormAjusteEscolhaDialog(TCad_Ajuste &ajuste, QWidget *parent)
    : QDialog(parent), m_logica(new TFormAjusteEscolha(ajuste, this))
{
    setObjectName(QStringLiteral("TFormAjusteEscolha"));
    setWindowTitle(QStringLiteral("Escolha de Grupos e Sub-Grupos"));
    setModal(true);
    resize(720, 520);
    auto *l = new QVBoxLayout(this);
    auto grade = [this, l](const QString &titulo, Dataset &ds, const QStringList &colunas, const char *nome) {
        auto *caixa = new QGroupBox(titulo, this);
        auto *g = new DBGrid(caixa);
        g->setObjectName(QLatin1String(nome));
        g->setReadOnly(true);
        g->setDataset(&ds);
        g->setColumns(colunas);
        PintaGradeZebrada(*g);
        (new QVBoxLayout(caixa))->addWidget(g);
        // Equal stretch shares the height evenly between the two grids.
        l->addWidget(caixa, 1);
        return g;
    };
    m_classes = grade(QStringLiteral("Classificação"), m_logica->Classes,
                      {QStringLiteral("CLASSE"), QStringLiteral("NOME"), QStringLiteral("AGRUPAMENTO"),
                       QStringLiteral("MOVIMENTO"), QStringLiteral("CODCONTABIL")},
                      "DBGridClasses");
    m_grupos = grade(QStringLiteral("Grupo"), m_logica->Grupos,
                     {QStringLiteral("A_GRUPO"), QStringLiteral("A_NOME"), QStringLiteral("NATOPERACAO")},
                     "DBGridGrupos");
    auto *botoes = new QHBoxLayout;
    auto *selecionar = new QPushButton(QStringLiteral("Selecionar "), this);
    selecionar->setObjectName(QStringLiteral("BotaoSelecionar"));
    auto *negativos = new QPushButton(QStringLiteral("Somente Negativos"), this);
    negativos->setObjectName(QStringLiteral("BotaoNegativos"));
    botoes->addStretch(1);
    botoes->addWidget(selecionar);
    botoes->addWidget(negativos);
    l->addLayout(botoes);
    // Qt does not support exceptions passing through its signal delivery, so each click runs
    // inside ::protege. Neither handler closes the dialog.
    connect(selecionar, &QPushButton::clicked, this, [this] { ::protege([this] { m_logica->Selecionar(); }); });
    connect(negativos, &QPushButton::clicked, this, [this] { ::protege([this] { m_logica->SomenteNegativos(); }); });
}

// The lists are read before the base class handles the event. Restoring a minimised window also
// sends a show event, so they are read again then too.
void TFormAjusteEscolhaDialog::showEvent(QShowEvent *e)
{
    ::protege([this] { m_logica->Ativa(); });
    QDialog::showEvent(e);
}
