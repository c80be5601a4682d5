// The request screen's item and kit lines beyond the keys every line grid takes: product and
// kit lookups from F1 or a letter, the public code (F4), kits turned into items (Insert), the
// generic equivalents, the stock top-up, the reorder filter, the balance columns of transfer
// requests and the contents of the kit shown.

#include "requests/TCad_PVWindow.h"

#include "base/ControleDeErro.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "documento/ConteudoKitWindow.h"
#include "documento/GradeDocumentoWindow.h"
#include "requests/TCad_PV.h"
#include "requests/TGeraPedido1Window.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/FuncoesTela.h"
#include "ui/LinhaDaGrade.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Wires the line grids of the request screen to the request logic and decides what their keys do.
// Setup adds the buttons, the title-click ordering and the kit contents panel, then ties the
// balance columns to the header dataset's state. Keys pass through the two key handlers, whose
// result tells the caller whether the key was taken. Lookups write into the current line of PV2 or
// PV3, and a kit chosen for insertion becomes item lines through the logic object. The grids, the
// tab widget and the logic object must exist before setup runs.
bool letra(const QKeyEvent *e)
{
    // Shift is let through, so capitals count as letters; Ctrl and Alt combinations stay free for
    // shortcuts.
    return e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z
           && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

void TCad_PVWindow::instalaLinhas()
{
    TCad_PV &l = *m_logica;
    GradeDocumentoWindow *itens = m_gradeItens;
    itens->botao(QStringLiteral("Lista de Genericos/Similar"), QStringLiteral("BotaoGenericos"), [this] {
        Dataset &pv2 = m_logica->PV2;
        // The generics window is an optional callback, so it is tested before use, and the product
        // code needs a current line to be read from.
        if (!mostraGenericos || !pv2.active() || pv2.isEmpty())
            return;
        mostraGenericos(this, pv2.fieldByName("CODIGO").asLargeInt());
    });
    m_reposicao = itens->botao(QStringLiteral("Incluir itens para reposição do estoque"),
                               QStringLiteral("BotaoReposicao"), [this] {
                                   m_logica->IncluiReposicao();
                                   // The click moved the focus to the button; giving it back lets
                                   // the user go on typing in the lines.
                                   m_gradeItens->grade()->setFocus();
                               });
    itens->botao(QStringLiteral("Gerar Pedido"), QStringLiteral("BotaoGerarPedido"), [this] {
        TGeraPedido1Window::abre(this, *m_logica);
    });
    for (GradeDocumentoWindow *g : {m_gradeItens, m_gradeKits}) {
        const bool item = g == m_gradeItens;
        g->botao(QStringLiteral("Auditória - F12"), item ? QStringLiteral("BotaoAuditoriaItem") : QStringLiteral("BotaoAuditoriaKit"),
                 [this, g] { m_logica->AuditoriaLinha(g->dataset()); });
        // A title click orders the list by that column, descending and ascending in turn.
        connect(g->grade()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, g, item](int coluna) {
            const Field *f = g->grade()->datasetModel()->fieldAt(coluna);
            // A line still being edited blocks the reordering, and a click on a column without a
            // field is ignored.
            if (!f || !g->dataset().active() || g->dataset().isEditing())
                return;
            const QString campo = f->fieldName();
            ::protege([this, item, campo] {
                if (item)
                    m_logica->OrdenaItens(campo);
                else
                    m_logica->OrdenaKits(campo);
            });
        });
    }
    itens->grade()->setButtonColumns({QStringLiteral("CODIGO")});
    // The edit button saves the line at once with the chosen product.
    connect(itens->grade(), &DBGrid::buttonClicked, this, [this](const QString &) {
        ::protege([this] {
            // The lookup alone leaves the line in edit. The post runs only when a product was
            // chosen and the dataset is still editing, since there is nothing to post otherwise.
            if (escolheProduto({}) && m_logica->PV2.isEditing())
                m_logica->PV2.post();
        });
    });

    GradeDocumentoWindow *kits = m_gradeKits;
    kits->grade()->setButtonColumns({QStringLiteral("KIT")});
    connect(kits->grade(), &DBGrid::buttonClicked, this, [this](const QString &) {
        ::protege([this] { escolheKitDaLinha({}); });
    });
    // The contents of the kit shown, only while the kits tab is.
    QGroupBox *conteudo = PainelConteudoKit(
        kits, l.ConteudoKit,
        {QStringLiteral("CODIGO"), QStringLiteral("A_NOME"), QStringLiteral("QUANTIDADE"), QStringLiteral("TOTAL"),
         QStringLiteral("DISPENSAR")},
        QStringLiteral("CTRL+DEL para deletar um linha do KIT"));
    if (auto *v = qobject_cast<QVBoxLayout *>(kits->layout()))
        v->addWidget(conteudo);
    // The signal comes only when the tab changes, so the contents follow later switches and not
    // the tab already shown at setup.
    connect(m_itens, &QTabWidget::currentChanged, this, [this, kits](int) {
        ::protege([this, kits] {
            if (m_itens->currentWidget() == kits)
                m_logica->AbreConteudoKit();
            else
                m_logica->FechaConteudoKit();
        });
    });

    // Both signals are needed: the state changes when the header is edited or saved, while the row
    // changes when another request is shown.
    connect(&l.PV1, &Dataset::stateChanged, this, [this] { mostraColunasSaldo(); });
    connect(&l.PV1, &Dataset::currentRowChanged, this, [this] { mostraColunasSaldo(); });
    mostraColunasSaldo();
}

// Brings the balance columns and the top-up button in line with the header. It can run before the
// grid or the button exists, hence the null checks.
void TCad_PVWindow::mostraColunasSaldo()
{
    if (!m_logica || !m_gradeItens)
        return;
    DBGrid *g = m_gradeItens->grade();
    const bool visiveis = m_logica->ColunasSaldoVisiveis();
    for (const char *campo : {"SALDOLIBERADO", "SALDOPRODSTOK", "SALDOMAX"}) {
        // Without a model the index stays at -1 and the column is skipped.
        const int c = g->datasetModel() ? g->datasetModel()->columnOf(QLatin1String(campo)) : -1;
        if (c >= 0)
            g->setColumnHidden(c, !visiveis);
    }
    // The button needs a header that is open, not empty, in browse state and with TIPOSOLPROD "4";
    // starting to edit that header turns it off until the edit ends.
    if (m_reposicao)
        m_reposicao->setEnabled(m_logica->ReposicaoHabilitada());
}

// Returns whether a product was chosen, which the edit button uses to decide on saving. The key
// handler ignores the result, so a product picked by key is not posted here.
bool TCad_PVWindow::escolheProduto(const QString &inicio)
{
    // A request kept on the other installation names products of that installation's catalogue.
    const bool externo = m_logica->PedidoExterno();
    return escolheNaLinha(this, m_logica->PV2, QStringLiteral("CODIGO"),
                          externo ? QStringLiteral("ProdutosExterno") : QStringLiteral("Produtos"), inicio);
}

void TCad_PVWindow::escolheKitDaLinha(const QString &inicio)
{
    escolheNaLinha(this, m_logica->PV3, QStringLiteral("KIT"), QStringLiteral("ConsultaKits"), inicio);
}

void TCad_PVWindow::incluiKit()
{
    if (!escolheKit)
        return;
    const auto escolha = escolheKit(this);
    if (!escolha)
        return;
    // Each round adds every product of the kit: a kit of 3 products taken 2 times makes 6 calls to
    // IncluiItem. A count that KitQuantidadeValida refuses adds nothing.
    const auto [kit, vezes] = *escolha;
    m_logica->IncluiItensKit(int(kit), vezes);
    m_logica->PV2.refresh();
}

bool TCad_PVWindow::teclaItens(QKeyEvent *e)
{
    Dataset &pv2 = m_logica->PV2;
    const int k = e->key();
    if (k == Qt::Key_F12) {
        ::protege([this, &pv2] { m_logica->AuditoriaLinha(pv2); });
        return true;
    }
    if (k == Qt::Key_Insert && !(e->modifiers() & Qt::ControlModifier)) {
        // With a line in edit, or the dataset closed, Insert is not taken and the handler returns
        // false.
        if (pv2.active() && !pv2.isEditing())
            ::protege([this] { incluiKit(); });
        return pv2.active() && !pv2.isEditing();
    }
    if (k == Qt::Key_F4) {
        ::protege([this, &pv2] {
            QString codigo;
            if (!Prompter::current().input(QStringLiteral("Cód Público"), QStringLiteral("Código"), codigo)
                || codigo.trimmed().isEmpty() || !pv2.active())
                return;
            // A product of 0 means the public code was not found, and the line is then left
            // untouched.
            if (const qint64 produto = m_logica->ProdutoPorCodPublico(codigo.trimmed())) {
                // The line must be in edit before its field can be set; it is not posted here.
                editaLinhaAtual(pv2);
                pv2.fieldByName("CODIGO").setValue(produto);
            }
        });
        return true;
    }
    if (k != Qt::Key_F1 && !letra(e))
        return false;
    // Letters typed into the quantity are the editor's.
    const QModelIndex atual = m_gradeItens->grade()->currentIndex();
    const Field *f = m_gradeItens->grade()->datasetModel()->fieldAt(atual.column());
    // F1 opens the product lookup from any column, but a letter does so only on CODIGO or when no
    // field is current.
    if (letra(e) && f && f->fieldName() != u"CODIGO")
        return false;
    // The typed letter becomes the start of the search, so the keystroke is not lost; F1 starts
    // with an empty text.
    const QString inicio = letra(e) ? e->text() : QString();
    ::protege([this, inicio] { escolheProduto(inicio); });
    return true;
}

bool TCad_PVWindow::teclaKits(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F12) {
        ::protege([this] { m_logica->AuditoriaLinha(m_logica->PV3); });
        return true;
    }
    if (e->key() != Qt::Key_F1 && !letra(e))
        return false;
    const QModelIndex atual = m_gradeKits->grade()->currentIndex();
    const Field *f = m_gradeKits->grade()->datasetModel()->fieldAt(atual.column());
    // Unlike the items grid, F1 here also needs the KIT column to be current.
    if (!f || f->fieldName() != u"KIT")
        return false;
    const QString inicio = letra(e) ? e->text() : QString();
    ::protege([this, inicio] { escolheKitDaLinha(inicio); });
    return true;
}
