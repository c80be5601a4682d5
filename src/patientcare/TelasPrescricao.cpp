/*
 * Connects the prescription sheets, two screens, the audit prints and the chemotherapy window to
 * the hooks through which the rest of the program reaches them. RegistraFichaPrescricao() installs
 * the hooks, and the objects behind them are built at first use and kept in the globals below. A
 * sheet request opens the prescription, prepares the report and ends in emite(), which previews or
 * prints it. DescartaFichaPrescricao() removes the hooks and then frees the objects. Because the
 * sheets are reused, each call has to set again whatever differs between callers.
 */
#include "patientcare/TelasPrescricao.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/TSGBD.h"
#include "patientcare/TAuditContaWindow.h"
#include "patientcare/TFicha_Prescricao.h"
#include "patientcare/TFicha_PrescricaoItens.h"
#include "patientcare/TLista_Cobrado_Dev_CPS.h"
#include "patientcare/TRelAuditoria.h"
#include "patientcare/TPrescricaoMedicaWindow.h"
#include "patientcare/TprescricaoquimioWindow.h"
#include "ui/MenuPrincipal.h"
#include "report/DataBand.h"
#include "report/ReportPreviewWindow.h"
#include "report/ReportPrinter.h"
#include "reportkit/RelatoriosPrescricao.h"

#include <QApplication>
#include <QPointer>

#include <memory>

namespace {

std::unique_ptr<TFicha_Prescricao> g_ficha;
std::unique_ptr<TFicha_PrescricaoItens> g_itens;
// A QPointer, unlike its neighbours, because the window has a parent widget that may delete it
// first.
QPointer<TprescricaoquimioWindow> g_quimio;
std::unique_ptr<TLista_Cobrado_Dev_CPS> g_consumo;
std::unique_ptr<TRelAuditoria> g_resumo;

// "&Imprimir Consumo" of the audit screen.
void imprimeConsumo(TAuditConta &tela)
{
    // The connections come from the first audit screen that prints. The screen itself is passed at
    // each call, so the content follows the current one.
    if (!g_consumo)
        g_consumo = std::make_unique<TLista_Cobrado_Dev_CPS>(tela.zelva(), tela.fatura(), tela.dados());
    g_consumo->Imprime(tela, [](ReportDocument doc) {
        ReportPreviewWindow::preview(std::move(doc), QApplication::activeWindow(), ReportPreviewWindow::Zoom::WholePage);
    });
}

// "Imprimir Resumo" of the audit screen's drain page.
void imprimeResumo(TAuditConta &tela)
{
    if (!g_resumo)
        g_resumo = std::make_unique<TRelAuditoria>(tela.dados());
    // Set on each call, since the report is kept and would otherwise still point to the text of an
    // earlier screen.
    g_resumo->Lista = tela.RichEdit1;
    ReportPreviewWindow::preview(g_resumo->prepare(), QApplication::activeWindow(), ReportPreviewWindow::Zoom::Actual);
}

// Returns true once a preview has been shown, whatever the user does in it. For direct printing it
// returns the printer's result; a failure without a message returns false with no warning.
bool emite(const ReportDocument &doc, bool imprime, QWidget *pai)
{
    if (!imprime) {
        ReportPreviewWindow::preview(doc, pai);
        return true;
    }
    const ExportResult r = ReportPrinter::print(doc);
    if (!r.ok && !r.message.isEmpty())
        Prompter::current().warning(r.message);
    return r.ok;
}

bool imprimeFicha(const RelatoriosPrescricao::PedidoPrescricao &p, QWidget *pai)
{
    TFicha_Prescricao &ficha = FichaPrescricao();
    // Leaves before the exam band is hidden, so a prescription that does not open changes no band
    // on the shared sheet.
    if (!ficha.Abre(p.prescricao))
        return false;
    // An empty signature is passed on as a null image instead of being skipped, so that the kept
    // sheet does not print the signature of the previous request.
    ficha.CarregaAssinatura(p.assinatura.isEmpty() ? QImage() : QImage::fromData(p.assinatura));
    // The screens print without the exam requests; the band comes back for the next caller.
    ficha.QRBand6().visible = false;
    ficha.SubDetalheExames().enabled = false;
    // Restores the bands when the function ends, also if prepare() or the print throws. It stays
    // in scope until emite() has returned.
    struct Religa {
        TFicha_Prescricao &f;
        ~Religa()
        {
            f.QRBand6().visible = true;
            f.SubDetalheExames().enabled = true;
        }
    } religa{ficha};
    return emite(ficha.prepare(), p.imprime, pai);
}

// The item sheet always lists the whole prescription, whatever part the caller names.
bool imprimeItens(const RelatoriosPrescricao::PedidoPrescricao &p, QWidget *pai)
{
    TFicha_PrescricaoItens &itens = FichaPrescricaoItens();
    if (!itens.Abre(p.prescricao))
        return false;
    return emite(itens.prepare(), p.imprime, pai);
}

} // namespace

TFicha_Prescricao &FichaPrescricao()
{
    if (!g_ficha) {
        ContextoSistema &ctx = ContextoSistema::atual();
        g_ficha = std::make_unique<TFicha_Prescricao>(ctx.sgbd->TransFatura(), ctx.sgbd->TransZelva(), ctx.dados);
        // The options are read once, when the sheet is created. A later change to the
        // configuration takes effect only after DescartaFichaPrescricao() has dropped the sheet.
        // With no configuration file the sheet keeps its own defaults.
        if (const IniFile *config = ctx.IniConfig()) {
            // Case and outer spaces are ignored, so " s " counts as yes; anything other than S
            // counts as no.
            const auto sim = [config](const char *chave, const char *padrao) {
                return config->readString(QStringLiteral("prescricao"), QString::fromLatin1(chave),
                                          QString::fromLatin1(padrao))
                           .trimmed()
                           .toUpper()
                       == u"S";
            };
            g_ficha->OpcoesMedicacao.unidade = sim("usounidade", "N");
            // The key is stated positively and the option negatively, hence the negation. A
            // missing key reads as "S", so semMarcaNaoPadrao is false; "N" makes it true.
            g_ficha->OpcoesMedicacao.semMarcaNaoPadrao = !sim("marcanaopadrao", "S");
        }
    }
    return *g_ficha;
}

TFicha_PrescricaoItens &FichaPrescricaoItens()
{
    if (!g_itens) {
        ContextoSistema &ctx = ContextoSistema::atual();
        g_itens = std::make_unique<TFicha_PrescricaoItens>(ctx.sgbd->TransFatura(), ctx.dados);
    }
    return *g_itens;
}

// Must run before other code asks for these sheets or screens. Only functions are stored here; no
// sheet or window is created yet.
void RegistraFichaPrescricao()
{
    RelatoriosPrescricao::DefineFicha(RelatoriosPrescricao::Ficha::Prescricao, imprimeFicha);
    RelatoriosPrescricao::DefineFicha(RelatoriosPrescricao::Ficha::Itens, imprimeItens);
    MenuPrincipal::registraTela(QStringLiteral("TPrescricaoMedica"),
                                {[](QWidget *dono) { return new TPrescricaoMedicaWindow(dono); }, {}, {}});
    MenuPrincipal::registraTela(QStringLiteral("TAuditConta"),
                                {[](QWidget *dono) { return new TAuditContaWindow(dono); }, {}, {}});
    TAuditConta::ImprimeConsumo = imprimeConsumo;
    TAuditConta::ImprimeResumo = imprimeResumo;
    // One window for the run, owned by the screen that first opens it.
    RelatoriosPrescricao::DefineQuimioterapia([](QWidget *pai) {
        // Built again if the screen that owned the earlier window has been destroyed. While it
        // exists, later callers get the same window and their own pai is not used.
        if (!g_quimio)
            g_quimio = new TprescricaoquimioWindow(pai);
        g_quimio->exec();
    });
}

// Undoes RegistraFichaPrescricao(). The hooks go first, so that no request can come through them
// and build a sheet again while the objects are being freed.
void DescartaFichaPrescricao()
{
    RelatoriosPrescricao::DefineFicha(RelatoriosPrescricao::Ficha::Prescricao, {});
    RelatoriosPrescricao::DefineFicha(RelatoriosPrescricao::Ficha::Itens, {});
    MenuPrincipal::removeTela(QStringLiteral("TPrescricaoMedica"));
    MenuPrincipal::removeTela(QStringLiteral("TAuditConta"));
    RelatoriosPrescricao::DefineQuimioterapia({});
    TAuditConta::ImprimeConsumo = {};
    TAuditConta::ImprimeResumo = {};
    g_consumo.reset();
    g_resumo.reset();
    // Null if the owner has already deleted the window, and then this does nothing.
    delete g_quimio;
    g_ficha.reset();
    g_itens.reset();
}
