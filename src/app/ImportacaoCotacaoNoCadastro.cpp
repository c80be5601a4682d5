/*
 * Both installers set a static slot on a purchasing screen that brings up the clients and
 * suppliers window and drives it through logica(). A null from cadastro ends either action
 * quietly. The quotation path goes on to choose a supplier, open it and import into it, while the
 * order path shows the register and leaves it a way back.
 */
#include "app/ImportacaoCotacaoNoCadastro.h"

#include "base/Prompter.h"
#include "purchasing/TCad_PCWindow.h"
#include "purchasing/TCad_PedidoWindow.h"
#include "registers/TCadastro_CliFor.h"
#include "registers/TCadastro_CliForWindow.h"
#include "shell/TPrincipalWindow.h"
#include "ui/AcoesCadastro.h"
#include "ui/BarraCadastro.h"
#include "ui/LookupProvider.h"
#include "ui/MenuPrincipal.h"
#include "ui/TelaFilha.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QToolButton>

namespace {

// The register's window among the main window's children, created and shown when none is open.
TCadastro_CliForWindow *cadastro(QWidget *dono)
{
    // window() climbs to the top-level widget, so a null dono or one outside the main window gives
    // null here.
    auto *principal = qobject_cast<TPrincipalWindow *>(dono ? dono->window() : nullptr);
    if (!principal)
        return nullptr;
    for (QMdiSubWindow *f : principal->filhas())
        if (auto *w = qobject_cast<TCadastro_CliForWindow *>(f->widget()))
            return w;
    const MenuPrincipal::Fabrica *fabrica = MenuPrincipal::fabrica(QStringLiteral("TCadastro_CliFor"));
    if (!fabrica)
        return nullptr;
    auto *w = qobject_cast<TCadastro_CliForWindow *>(fabrica->cria(principal));
    if (w)
        principal->mostraTela(w);
    return w;
}

} // namespace

void InstalaImportacaoCotacao()
{
    TCad_PedidoWindow::importaCotacaoExcel = [](QWidget *dono, qint64 numero) {
        TCadastro_CliForWindow *w = cadastro(dono);
        if (!w)
            return;
        const auto escolhido =
            LookupProvider::current().choose(w, LookupRequest{QStringLiteral("Fornecedor"), {}, {}, {}, QStringLiteral("FORNECEDOR")});
        if (!escolhido)
            return;
        // The choice may be a whole row, as a map, or the bare code; both end as a code.
        const QVariant codigo =
            escolhido->typeId() == QMetaType::QVariantMap ? escolhido->toMap().value(QStringLiteral("FORNECEDOR")) : *escolhido;
        // ImportaCotacao receives only the quotation number, so the supplier must already be open
        // in the register.
        if (!w->logica().AbreFornecedor(codigo)) {
            Prompter::current().warning(QStringLiteral("Fornecedor não encontrado!"));
            return;
        }
        w->logica().ImportaCotacao(int(numero));
    };
}

void InstalaCadastroFornecedorNoPedido()
{
    TCad_PCWindow::abreCadastroFornecedor = [](QWidget *dono) {
        TCadastro_CliForWindow *w = cadastro(dono);
        if (!w)
            return;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            mostraTelaFilha(sub);
        // The QPointer turns null when the order window is destroyed, so a later return does
        // nothing.
        w->logica().w_Voltar = [pedido = QPointer<QWidget>(dono)] {
            if (!pedido)
                return;
            if (auto *sub = qobject_cast<QMdiSubWindow *>(pedido->parentWidget()))
                mostraTelaFilha(sub);
            pedido->activateWindow();
        };
        if (auto *barra = w->findChild<BarraCadastro *>())
            if (QToolButton *incluir = barra->botao(AcoesCadastro::Incluir))
                incluir->setFocus();
    };
}
