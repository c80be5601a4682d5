/*
 * Connects the stock lookups to the rest of the program. Each kind name is registered with
 * TConsultaWindow::Provedor as a route, a pair of functions: one lets the user choose a record,
 * the other describes a key already known. The report filter's product code gets its own hook to
 * the product dialog, and the dialogs are discarded when the application is about to quit.
 */
#include "lookups/ConsultasEstoqueWindow.h"

#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/TDados.h"
#include "lookups/PecasConsultaEstoqueWindow.h"
#include "lookups/SessaoConsultas.h"
#include "lookups/TConsultaAPacWindow.h"
#include "lookups/TConsultaForWindow.h"
#include "lookups/TConsultaKitsWindow.h"
#include "lookups/TConsultaMatMedCCWindow.h"
#include "lookups/TConsultaMatMedWindow.h"
#include "lookups/TConsultaWindow.h"
#include "lookups/TConsultaZelva.h"
#include "lookups/TConsultaZelvaWindow.h"
#include "lookups/TGenericoWindow.h"
#include "reportkit/FiltroRelatorioDialog.h"

#include <QCoreApplication>

namespace {

// Products open the cost-centre list where the installation asks for it.
bool produtosPorCentroDeCusto()
{
    // Without a session there is no configuration to read, so the ordinary product list is used.
    if (!HaSessaoConsultas())
        return false;
    IniFile *ini = SessaoConsultas().IniConfig();
    // A missing configuration also means the ordinary list. Surrounding spaces are ignored but
    // case counts: " CCUSTO " matches and "ccusto" does not.
    return ini && ini->readString(QStringLiteral("main"), QStringLiteral("tipof1estoque")).trimmed() == u"CCUSTO";
}

} // namespace

// Call this once the application object exists; without one the clean-up at quit is not connected,
// though the routes are still registered.
void RegistraConsultasEstoque()
{
    // The dialogs read the run's databases: they go when the event loop ends, before the
    // data modules and connections.
    if (QCoreApplication *app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] {
            TConsultaMatMedWindow::descarta();
            TConsultaMatMedCCWindow::descarta();
            TGenericoWindow::descarta();
            TConsultaZelvaWindow::descarta();
            TConsultaForWindow::descarta();
            TConsultaAPacWindow::descarta();
            TConsultaKitsWindow::descarta();
        });
    // F1 in a report filter's product code: the product lookup with its partial search
    FiltroRelatorioDialog::setConsultaProduto([](QWidget *dono) -> std::optional<int> {
        // The initial key, caption and partial search are set again on each request, so the dialog
        // does not depend on what an earlier use left in them.
        TConsultaMatMed &c = TConsultaMatMedWindow::instancia(dono).consulta();
        c.TeclaInicial.clear();
        c.LabelTopo = ConsultasEstoque::legendaTela(dono);
        c.BuscaParcial = true;
        // Any result other than 1 counts as no choice, and the filter receives no code.
        if (c.ShowModalParts() != 1)
            return std::nullopt;
        const std::optional<qlonglong> codigo = c.CodigoMM();
        // The lookup's code is 64-bit but the filter takes an int, so product codes are expected
        // to fit in one. A confirmed dialog without a code also gives nothing.
        return codigo ? std::optional<int>(int(*codigo)) : std::nullopt;
    });
    using Rota = TConsultaWindow::Provedor::Rota;
    // "Produtos" follows the installation's choice; "ProdutosCC" is always the cost-centre list.
    for (const QString &k : {QStringLiteral("Produtos"), QStringLiteral("PRODUTOS")})
        TConsultaWindow::Provedor::registraRota(
            k, Rota{[](QWidget *p, const LookupRequest &r) {
                        // The setting is read at each request, not at registration, so the choice
                        // of list follows the configuration of the session then open. Descriptions
                        // use the same function for both lists.
                        return produtosPorCentroDeCusto() ? TConsultaMatMedCCWindow::escolhe(p, r)
                                                          : TConsultaMatMedWindow::escolhe(p, r);
                    },
                    &TConsultaMatMedWindow::descreve});
    // The request screen's external mode: the other installation's catalogue.
    TConsultaWindow::Provedor::registraRota(
        QStringLiteral("ProdutosExterno"),
        Rota{[](QWidget *p, const LookupRequest &r) {
                 return produtosPorCentroDeCusto() ? TConsultaMatMedCCWindow::escolhe(p, r)
                                                   : TConsultaMatMedWindow::escolheExterno(p, r);
             },
             [](const LookupRequest &, const QVariant &chave) {
                 // Only the key matters here; the request is ignored. The session and its `dados`
                 // must exist by the time a description is asked for.
                 return TConsultaMatMed::Descreve(SessaoConsultas().dados->TransZelvaExterno(), chave);
             }});
    // Both spellings lead to the same route, and the configuration is not consulted.
    for (const QString &k : {QStringLiteral("ProdutosCC"), QStringLiteral("PRODUTOSCC")})
        TConsultaWindow::Provedor::registraRota(k,
                                                Rota{&TConsultaMatMedCCWindow::escolhe, &TConsultaMatMedWindow::descreve});
    // Only the choosing differs from the ordinary products; a key is described in the same way.
    TConsultaWindow::Provedor::registraRota(QStringLiteral("ProdutosLote"),
                                            Rota{&TConsultaMatMedWindow::escolheComLote, &TConsultaMatMedWindow::descreve});
    // One route per entry of tipos(), under its bare label, so an entry added there is registered
    // without a change here. The same two functions serve them all.
    for (const TipoConsultaZelva &t : TConsultaZelva::tipos())
        TConsultaWindow::Provedor::registraRota(t.rotulo,
                                                Rota{&TConsultaZelvaWindow::escolhe, &TConsultaZelvaWindow::descreve});
    for (const QString &k : {QStringLiteral("Fornecedor"), QStringLiteral("Fornecedor - Cliente")})
        TConsultaWindow::Provedor::registraRota(k, Rota{&TConsultaForWindow::escolhe, &TConsultaForWindow::descreve});
    TConsultaWindow::Provedor::registraRota(QStringLiteral("Atendimento"),
                                            Rota{&TConsultaAPacWindow::escolhe, &TConsultaAPacWindow::descreve});
    TConsultaWindow::Provedor::registraRota(QStringLiteral("ConsultaKits"),
                                            Rota{&TConsultaKitsWindow::escolhe, &TConsultaKitsWindow::descreve});
}
