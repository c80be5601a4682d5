/*
 * Puts the accounting lookup on screen and forwards clicks, arrow keys and activation to the
 * TConsultaContabil it works on. A request enters through escolhe(), which writes label, start
 * text and account group into the shared lookup before the choice is run. When a kind is mounted,
 * monta() sets up the grid and mostraEstado() copies the lookup's state into the widgets, the memo
 * last. The state lives in the lookup, so code that changes it has to call mostraEstado() or
 * mostraMemo() afterwards.
 */
#include "lookups/TConsultaContabilWindow.h"

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "lookups/ConsultaPorTipos.h"
#include "lookups/TConsultaContabil.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString prefixo = QStringLiteral("ConsultaContabil:");

} // namespace

TConsultaContabilWindow::TConsultaContabilWindow(std::unique_ptr<TConsultaContabil> consulta, QWidget *parent)
    : TConsultaContabilWindow(*consulta, parent)
{
    // Ownership is taken after the delegated constructor has worked on *consulta; moving the
    // pointer leaves the object where it is, so references taken there stay valid.
    m_proprio = std::move(consulta);
}

TConsultaContabilWindow::TConsultaContabilWindow(TConsultaContabil &consulta, QWidget *parent)
    : JanelaConsultaDedicada(QStringLiteral("ConsultaContabil"), QStringLiteral("&Ok"), QStringLiteral("&Fechar"),
                             consulta, parent)
{
    w_BuscaParcial = new QCheckBox(QStringLiteral("Busca Parcial"), PanelTopo);
    w_BuscaParcial->setObjectName(QStringLiteral("w_BuscaParcial"));
    linhaTopo->addWidget(w_BuscaParcial);

    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    GrupodeContas = new QGroupBox(QStringLiteral(" Grupo de Contas"), this);
    GrupodeContas->setObjectName(QStringLiteral("GrupodeContas"));
    auto *linhaGrupo = new QHBoxLayout(GrupodeContas);
    const QStringList nomes = TConsultaContabil::nomesGrupos();
    // The position in nomesGrupos() is cast straight to Grupo, so names and enum values must keep
    // the same order. The connection uses clicked, which setChecked() does not emit, so
    // mostraEstado() can tick a button without running GrupodeContasClick().
    for (int i = 0; i < nomes.size(); ++i) {
        auto *item = new QRadioButton(nomes.at(i), GrupodeContas);
        itensGrupo << item;
        linhaGrupo->addWidget(item);
        connect(item, &QRadioButton::clicked, this,
                [this, i] { m_consulta->GrupodeContasClick(static_cast<TConsultaContabil::Grupo>(i)); });
    }
    // Index 3 below counts with the group already inserted: a layout A, B, C becomes A, group, B,
    // C and then A, group, B, memo, C.
    layout->insertWidget(1, GrupodeContas);
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setReadOnly(true);
    DBMemo1->setMaximumHeight(70);
    layout->insertWidget(3, DBMemo1);
    resize(760, 520);

    connect(w_BuscaParcial, &QCheckBox::toggled, this, [this](bool on) { m_consulta->BuscaParcial = on; });
    ligaGradeDosTipos([this] { monta(); });
    // A kind mounted before this window existed gave it no notice, so its grid is built here by
    // hand.
    if (m_consulta->tipoMontado())
        monta();
    mostraEstado();
}

void TConsultaContabilWindow::monta()
{
    mostraGradeDoTipo();
    // A Qt view gets a new selection model whenever it is given another model, so the memo is
    // connected after the grid is set up and not once in the constructor.
    if (DBGrid1->selectionModel())
        connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { mostraMemo(); });
    mostraEstado();
}

void TConsultaContabilWindow::mostraEstado()
{
    GrupodeContas->setVisible(m_consulta->grupoVisivel());
    // A group outside the button list leaves the ticked button as it was.
    if (m_consulta->GrupodeContas >= 0 && m_consulta->GrupodeContas < itensGrupo.size())
        itensGrupo.at(m_consulta->GrupodeContas)->setChecked(true);
    PanelTopo->setVisible(m_consulta->buscaVisivel());
    DBMemo1->setVisible(m_consulta->memoVisivel());
    w_BuscaParcial->setChecked(m_consulta->BuscaParcial);
    mostraMemo();
}

void TConsultaContabilWindow::mostraMemo()
{
    // Starts empty, so a textoMemo() that fails inside protege() without assigning leaves no text
    // of the previous row to show.
    QString texto;
    protege([&] { texto = m_consulta->textoMemo(); });
    DBMemo1->setPlainText(texto);
}

void TConsultaContabilWindow::ativa()
{
    m_consulta->FormActivate();
    mostraEstado();
}

bool TConsultaContabilWindow::setaNaBusca(bool cima)
{
    m_consulta->w_BuscaKeyDown(cima);
    mostraMemo();
    return true;
}

TConsultaContabilWindow &TConsultaContabilWindow::instancia(QWidget *dono)
{
    return instanciaSobre(
        dono, [](TConsultaContabil &c) -> Transaction & { return c.transFatura(); },
        [](ContextoSistema &ctx, Transaction &fatura, QWidget *pai) {
            auto consulta =
                std::make_unique<TConsultaContabil>(ctx.sgbd->TransContabil(), fatura, ctx.sgbd->TransPatrim());
            return new TConsultaContabilWindow(std::move(consulta), pai);
        });
}

bool TConsultaContabilWindow::atende(const QString &kind)
{
    // A prefixed kind is looked up among the lookup's own kinds, so "ConsultaContabil:Historico"
    // is tested as "Historico"; without the prefix just the names below are accepted, compared
    // with case.
    if (kind.startsWith(prefixo))
        return TConsultaContabil::tipo(kind.mid(prefixo.size()));
    static const QStringList proprios{QStringLiteral("Resumido"), QStringLiteral("Historico"),
                                      QStringLiteral("CENTROCUSTO"), QStringLiteral("REFERENCIAL")};
    return proprios.contains(kind);
}

std::optional<QVariant> TConsultaContabilWindow::escolhe(QWidget *parent, const LookupRequest &request)
{
    const QString rotulo = RotuloDoPedido(request.kind, prefixo);
    TConsultaContabil &c = instancia(parent).consulta();
    c.Label3 = rotulo;
    c.setTextoBusca(request.startText);
    // indexOf() gives -1 for a filter that names no group, and the lookup then falls back to Tudo.
    const qsizetype grupo = TConsultaContabil::nomesGrupos().indexOf(request.filter);
    c.GrupodeContas = grupo >= 0 ? static_cast<TConsultaContabil::Grupo>(grupo) : TConsultaContabil::Tudo;
    return EscolhaConfirmada(c, TConsultaContabil::metodoDoTipo(rotulo), request.keyField,
                             TConsultaContabil::propriedadeDoTipo(rotulo));
}

std::optional<QVariantMap> TConsultaContabilWindow::descreve(const LookupRequest &request, const QVariant &key)
{
    const QString rotulo = RotuloDoPedido(request.kind, prefixo);
    return instancia(nullptr).consulta().descreve(rotulo, key, request.keyField);
}
