#include "lookups/PecasConsultaEstoqueWindow.h"

#include "core/TDados.h"
#include "data/Dataset.h"
#include "ui/CoresTela.h"
#include "ui/DBGrid.h"
#include "ui/FuncoesTela.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

namespace {

class Maiusculas : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

namespace ConsultasEstoque {

QWidget *topo(QWidget *pai, QLineEdit *&busca, bool maiusculas)
{
    auto *topo = new QWidget(pai);
    topo->setObjectName(QStringLiteral("PanelTopo"));
    topo->setAutoFillBackground(true);
    QPalette paleta = topo->palette();
    paleta.setColor(QPalette::Window, paraQColor(coresTela() ? coresTela()->titulo : TDados::corPadraoTitulo()));
    paleta.setColor(QPalette::WindowText, Qt::white);
    topo->setPalette(paleta);
    auto *linha = new QHBoxLayout(topo);
    linha->addWidget(new QLabel(QStringLiteral("Procurar por"), topo));
    busca = new QLineEdit(topo);
    busca->setObjectName(QStringLiteral("w_Busca"));
    if (maiusculas)
        busca->setValidator(new Maiusculas(busca));
    linha->addWidget(busca, 1);
    return topo;
}

DBGrid *grade(QWidget *pai, const QString &nome)
{
    auto *g = new DBGrid(pai);
    g->setObjectName(nome);
    g->setReadOnly(true);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    const QColor titulo = paraQColor(coresTela() ? coresTela()->dbGridTit : TDados::corPadraoDBGridTit());
    g->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; }").arg(titulo.name()));
    PintaGradeZebrada(*g);
    return g;
}

QString legendaTela(const QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (!w->windowTitle().isEmpty())
            return w->windowTitle();
    return {};
}

std::optional<QVariant> campoEscolhido(Dataset &ds, const QString &campo)
{
    if (!ds.active() || ds.isEmpty())
        return std::nullopt;
    const QVariant v = ds.fieldByName(campo).value();
    return v.isNull() ? std::nullopt : std::optional<QVariant>(v);
}

} // namespace ConsultasEstoque
