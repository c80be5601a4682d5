#include "patientcare/TelasPrescricao.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/TSGBD.h"
#include "patientcare/TFicha_Prescricao.h"
#include "report/DataBand.h"
#include "report/ReportPreviewWindow.h"
#include "report/ReportPrinter.h"
#include "reportkit/RelatoriosPrescricao.h"

#include <memory>

namespace {

std::unique_ptr<TFicha_Prescricao> g_ficha;

bool imprimeFicha(const RelatoriosPrescricao::PedidoPrescricao &p, QWidget *pai)
{
    TFicha_Prescricao &ficha = FichaPrescricao();
    if (!ficha.Abre(p.prescricao))
        return false;
    // The screens print without the exam requests; the band comes back for the next caller.
    ficha.QRBand6().visible = false;
    ficha.SubDetalheExames().enabled = false;
    struct Religa {
        TFicha_Prescricao &f;
        ~Religa()
        {
            f.QRBand6().visible = true;
            f.SubDetalheExames().enabled = true;
        }
    } religa{ficha};
    const ReportDocument doc = ficha.prepare();
    if (!p.imprime) {
        ReportPreviewWindow::preview(doc, pai);
        return true;
    }
    const ExportResult r = ReportPrinter::print(doc);
    if (!r.ok && !r.message.isEmpty())
        Prompter::current().warning(r.message);
    return r.ok;
}

} // namespace

TFicha_Prescricao &FichaPrescricao()
{
    if (!g_ficha) {
        ContextoSistema &ctx = ContextoSistema::atual();
        g_ficha = std::make_unique<TFicha_Prescricao>(ctx.sgbd->TransFatura(), ctx.sgbd->TransZelva(), ctx.dados);
        if (const IniFile *config = ctx.IniConfig()) {
            const auto sim = [config](const char *chave, const char *padrao) {
                return config->readString(QStringLiteral("prescricao"), QString::fromLatin1(chave),
                                          QString::fromLatin1(padrao))
                           .trimmed()
                           .toUpper()
                       == u"S";
            };
            g_ficha->OpcoesMedicacao.unidade = sim("usounidade", "N");
            g_ficha->OpcoesMedicacao.semMarcaNaoPadrao = !sim("marcanaopadrao", "S");
        }
    }
    return *g_ficha;
}

void RegistraFichaPrescricao()
{
    RelatoriosPrescricao::DefineFicha(RelatoriosPrescricao::Ficha::Prescricao, imprimeFicha);
}

void DescartaFichaPrescricao()
{
    RelatoriosPrescricao::DefineFicha(RelatoriosPrescricao::Ficha::Prescricao, {});
    g_ficha.reset();
}
