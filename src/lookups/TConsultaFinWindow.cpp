/*
 * Shows the finance lookup in a window and serves lookup requests through a shared dialog. atende
 * tells whether a kind belongs here; escolhe writes the kind and filter into the lookup and asks
 * for a choice, while descreve only reads a row by its key. Check boxes, arrow keys and activation
 * are passed on to TConsultaFin, which holds the search state.
 */
#include "lookups/TConsultaFinWindow.h"

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "lookups/ConsultaPorTipos.h"
#include "lookups/TConsultaFin.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/FuncoesTela.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>

namespace {

const QString prefixo = QStringLiteral("ConsultaFin:");

// The stripes of the lookups, the heading natures in bold.
class NaturezasDelegate : public GradeZebradaDelegate {
public:
    NaturezasDelegate(TConsultaFin &consulta, const QColor &corDBGrid, const QColor &corSelecao, QObject *parent)
        : GradeZebradaDelegate(corDBGrid, corSelecao, parent), m_consulta(consulta)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call comes first because it fills the option. Writing false as well keeps a
        // font that arrived bold from marking an ordinary row.
        GradeZebradaDelegate::initStyleOption(option, index);
        if (m_consulta.linhaEmNegrito(index.row()))
            option->font.setBold(true);
        else
            option->font.setBold(false);
    }

private:
    TConsultaFin &m_consulta;
};

} // namespace

TConsultaFinWindow::TConsultaFinWindow(std::unique_ptr<TConsultaFin> consulta, QWidget *parent)
    : TConsultaFinWindow(*consulta, parent)
{
    // Moving the pointer does not move the lookup itself, so references taken by the delegated
    // constructor stay valid.
    m_proprio = std::move(consulta);
}

TConsultaFinWindow::TConsultaFinWindow(TConsultaFin &consulta, QWidget *parent)
    : JanelaConsultaDedicada(QStringLiteral("ConsultaFin"), QStringLiteral("&Selecionar"), QStringLiteral("&Cancela"),
                             consulta, parent)
{
    w_BuscaParcial = caixaNoTopo(QStringLiteral("Busca Parcial"), QStringLiteral("w_BuscaParcial"),
                                 consulta.BuscaParcial);
    w_Ativo = caixaNoTopo(QStringLiteral("Só Ativo"), QStringLiteral("w_Ativo"), consulta.SoAtivo);
    resize(900, 480);

    // setItemDelegate does not delete the delegate it replaces, so the old one is released here,
    // after its colours have been read.
    if (auto *z = qobject_cast<GradeZebradaDelegate *>(DBGrid1->itemDelegate())) {
        DBGrid1->setItemDelegate(new NaturezasDelegate(consulta, z->CorDBGrid(), z->CorSelecao(), DBGrid1));
        z->deleteLater();
    }

    connect(w_BuscaParcial, &QCheckBox::toggled, this, [this](bool on) { m_consulta->BuscaParcial = on; });
    connect(w_Ativo, &QCheckBox::toggled, this, [this](bool on) { m_consulta->SoAtivo = on; });
    ligaGradeDosTipos([this] { monta(); });
    // A kind built before this window existed is laid out now instead of waiting for the next
    // build.
    if (m_consulta->tipoMontado())
        monta();
}

void TConsultaFinWindow::monta()
{
    mostraGradeDoTipo();
    setMaiusculas(m_consulta->maiusculas());
}

void TConsultaFinWindow::ativa()
{
    setMaiusculas(m_consulta->maiusculas());
    m_consulta->FormActivate();
}

bool TConsultaFinWindow::setaNaBusca(bool cima)
{
    m_consulta->w_BuscaKeyDown(cima);
    return true;
}

TConsultaFinWindow &TConsultaFinWindow::instancia(QWidget *dono)
{
    return instanciaSobre(
        dono, [](TConsultaFin &c) -> Transaction & { return c.transFatura(); },
        [](ContextoSistema &ctx, Transaction &fatura, QWidget *pai) {
            return new TConsultaFinWindow(std::make_unique<TConsultaFin>(ctx.sgbd->TransFinanceiro(), fatura), pai);
        });
}

// With the prefix a finance kind is accepted even when the generic lookup has the same name:
// "ConsultaFin:CUSTOS" is looked up as "CUSTOS". Without it only kinds the generic lookup lacks
// are taken.
bool TConsultaFinWindow::atende(const QString &kind)
{
    if (kind.startsWith(prefixo))
        return TConsultaFin::tipo(kind.mid(prefixo.size()));
    return TConsultaFin::tipo(kind) && !TiposConsulta::tipo(kind);
}

std::optional<QVariant> TConsultaFinWindow::escolhe(QWidget *parent, const LookupRequest &request)
{
    const QString rotulo = RotuloDoPedido(request.kind, prefixo);
    TConsultaFin &c = instancia(parent).consulta();
    // Label3 must be set before the show operation, which builds the kind it names. Assigning the
    // filter on each request also replaces an earlier restriction.
    c.Label3 = rotulo;
    c.wTipoContaContabil = request.filter;
    return EscolhaConfirmada(c, TConsultaFin::metodoDoTipo(rotulo), request.keyField,
                             TConsultaFin::propriedadeDoTipo(rotulo));
}

std::optional<QVariantMap> TConsultaFinWindow::descreve(const LookupRequest &request, const QVariant &key)
{
    const QString rotulo = RotuloDoPedido(request.kind, prefixo);
    return instancia(nullptr).consulta().descreve(rotulo, key, request.keyField);
}
