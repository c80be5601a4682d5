/*
 * Wires the program's subsystems together at start-up and takes that wiring apart at the end.
 * RegistraTodasAsTelas runs the registration functions and sets the static slots by which one
 * screen class reaches another, then has ConfereGanchos check a chosen set of them.
 * InstalaNaJanelaPrincipal needs a live main window and so comes later, and the two discard
 * functions run on either side of that window's destruction. The lambdas that need the data module
 * read ContextoSistema::atual().dados when called, not when set, so they can be installed before
 * main creates it.
 */
#include "app/RegistroTelas.h"

#include "app/BancoImagensNasTelas.h"
#include "app/ImportacaoCotacaoNoCadastro.h"
#include "app/RotinasBionexo.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "documento/TLeitorMagneticoWindow.h"
#include "documento/TMostraPrescricaoWindow.h"
#include "integrations/TCad_SolManutencaoWindow.h"
#include "integrations/TelasIntegracoes.h"
#include "inventory/TCad_AjusteWindow.h"
#include "inventory/TelasInventario.h"
#include "issuing/TCad_SaidaGradeWindow.h"
#include "issuing/TCad_SaidaWindow.h"
#include "issuing/TelasSaida.h"
#include "labels/TImpEtiquetaWindow.h"
#include "labels/TelasEtiqueta.h"
#include "lookups/ConsultasEstoqueWindow.h"
#include "lookups/ConsultasFaturaWindow.h"
#include "lookups/JanelaConsultaWindow.h"
#include "lookups/TConsultaWindow.h"
#include "lookups/TGenericoWindow.h"
#include "patientcare/TAuditConta.h"
#include "patientcare/TFiltroInterDepDialog.h"
#include "patientcare/TOcupLeitoWindow.h"
#include "patientcare/TSinteseTransfWindow.h"
#include "patientcare/TelasAntibioticos.h"
#include "patientcare/TelasPrescricao.h"
#include "patientcare/TelasRouparia.h"
#include "purchasing/TCad_PCWindow.h"
#include "purchasing/TCad_PedidoWindow.h"
#include "purchasing/TelasCompras.h"
#include "purchasing/TelasRelatoriosCompras.h"
#include "receiving/TCad_EntradaWindow.h"
#include "receiving/TelasEntrada.h"
#include "registers/TCad_PacoteWindow.h"
#include "registers/TCad_Produtos.h"
#include "registers/TResumoProdutoDialog.h"
#include "registers/TelasAvaliacoes.h"
#include "registers/TelasCadastrosSimples.h"
#include "registers/TelasCliFor.h"
#include "registers/TelasPacote.h"
#include "registers/TelasProdutos.h"
#include "requests/TCad_DevolveWindow.h"
#include "requests/TCad_PVWindow.h"
#include "requests/TCad_SolDevWindow.h"
#include "requests/TMostraPedidoWindow.h"
#include "requests/TRelPVWindow.h"
#include "requests/TelasPedido.h"
#include "shell/MenuPrincipalWindow.h"
#include "shell/PerfilUsuarioWindow.h"
#include "shell/TAlteraSenhaWindow.h"
#include "shell/TMostraMensagemCartaWindow.h"
#include "shell/TMudarDadosWindow.h"
#include "shell/TPrincipalWindow.h"
#include "shell/TelasAcesso.h"
#include "shell/TelasEmpresa.h"
#include "shell/TelasUsuarios.h"
#include "stockreports/TBuscaLoteWindow.h"
#include "stockreports/TExportaContabilWindow.h"
#include "stockreports/TFiltroAuditaSaidaDialog.h"
#include "stockreports/TFiltroCentroCustoDialog.h"
#include "stockreports/TFiltroData.h"
#include "stockreports/TFiltroDataAvaliacaoDialog.h"
#include "stockreports/TFiltroDataBalancoCCCDialog.h"
#include "stockreports/TFiltroDataBalancoCCDialog.h"
#include "stockreports/TFiltroDataDialog.h"
#include "stockreports/TFiltroIntervDataDialog.h"
#include "stockreports/TFiltroLivroDialog.h"
#include "stockreports/TelasFaturamentoConsumo.h"
#include "stockreports/TelasGraficosProduto.h"
#include "stockreports/TelasListagensCatalogo.h"
#include "stockreports/TelasListagensEstoque.h"
#include "stockreports/TelasMovimentoEstoque.h"
#include "stockreports/TelasRelacoesCompras.h"
#include "stockreports/TelasRelatoriosEstoque.h"
#include "ui/EscolhaAtendimento.h"
#include "ui/FuncoesTela.h"
#include "ui/LookupProvider.h"
#include "ui/TAjudaOnlineWindow.h"
#include "ui/TFormPadraoWindow.h"
#include "ui/TMostraMapaWindow.h"

#include <QStringList>

#include <stdexcept>

// The hooks by which a screen reaches another subsystem's work. The screens call them without
// asking whether they are set, so a registration that forgets one stops the program here,
// before any user can press its button.
void ConfereGanchos()
{
    // Names are gathered and reported together, so one failed start shows every missing slot
    // rather than the first alone.
    QStringList faltam;
    const auto confere = [&faltam](bool definido, const char *nome) {
        if (!definido)
            faltam << QLatin1String(nome);
    };
    confere(bool(TFiltroData::AbreExportaContabil), "TFiltroData::AbreExportaContabil");
    confere(bool(TAuditConta::ImprimeConsumo), "TAuditConta::ImprimeConsumo");
    confere(bool(TAuditConta::ImprimeResumo), "TAuditConta::ImprimeResumo");
    // These three live in the single RotinasCompras object that InstalaRotinasBionexo fills; the
    // reported names leave that object out.
    confere(bool(TCad_Produtos::RotinasCompras.ExportaXMLProdutosBioNexo), "TCad_Produtos::ExportaXMLProdutosBioNexo");
    confere(bool(TCad_Produtos::RotinasCompras.ExportaExcelProdutosBioNexo), "TCad_Produtos::ExportaExcelProdutosBioNexo");
    confere(bool(TCad_Produtos::RotinasCompras.SincronizaProdutosMatriz), "TCad_Produtos::SincronizaProdutosMatriz");
    confere(bool(TCad_EntradaWindow::imprimePedidoCompra), "TCad_EntradaWindow::imprimePedidoCompra");
    // This slot and the next are filled by InstalaImportacaoCotacao and
    // InstalaCadastroFornecedorNoPedido.
    confere(bool(TCad_PedidoWindow::importaCotacaoExcel), "TCad_PedidoWindow::importaCotacaoExcel");
    confere(bool(TCad_PCWindow::abreCadastroFornecedor), "TCad_PCWindow::abreCadastroFornecedor");
    // The names are joined with spaces. With the first and the entry screen's slots unset, the
    // message ends in "TFiltroData::AbreExportaContabil TCad_EntradaWindow::imprimePedidoCompra".
    if (!faltam.isEmpty())
        throw std::logic_error("hooks left unset at start-up: " + faltam.join(u' ').toStdString());
}

void RegistraTodasAsTelas()
{
    RegistraTelasCadastrosSimples();
    RegistraTelasInventario();
    RegistraTelasProdutos();
    RegistraTelasAvaliacoes();
    RegistraTelasCliFor();
    RegistraTelasEntrada();
    RegistraTelasEtiqueta();
    // The label window has a separate entry point for each caller: this one for the stock entry,
    // abrePeloPacote for the package screen.
    TCad_EntradaWindow::AbreEtiquetas = &TImpEtiquetaWindow::abrePelaEntrada;
    RegistraTelasPacote();
    TCad_PacoteWindow::AbreEtiqueta = &TImpEtiquetaWindow::abrePeloPacote;
    RegistraTelasEmpresa();
    RegistraTelasAcesso();
    RegistraTelasUsuarios();
    RegistraTelasSaida();
    RegistraTelasPedido();
    RegistraTelasCompras();
    RegistraTelasRelatoriosCompras();
    RegistraTelasIntegracoes();
    TFormPadraoWindow::mostraMapa = &TMostraMapaWindow::MostraNaPagina;
    InstalaBancoImagens();
    InstalaImportacaoCotacao();
    InstalaCadastroFornecedorNoPedido();
    InstalaRotinasBionexo();
    // Code boxes bound to lookups open the generic lookup dialog.
    RegistraConsultasEstoque();
    RegistraConsultasFatura();
    // One static chooser fills the escolheKit slot of six screen classes, two of them further
    // down, so a change to its signature or behaviour reaches them all.
    TCad_SaidaGradeWindow::escolheKit = &TConsultaWindow::escolheKit;
    TCad_PVWindow::escolheKit = &TConsultaWindow::escolheKit;
    TCad_AjusteWindow::escolheKit = &TConsultaWindow::escolheKit;
    TCad_DevolveWindow::escolheKit = &TConsultaWindow::escolheKit;
    // The return note reads the barcode reader through the capture dialog the exit shares.
    TCad_DevolveWindow::mostraCaptura = [](QWidget *, const QString &prompt) {
        // The data module is dereferenced at the moment of the call, so this slot and fechaCaptura
        // can be used only after main has set ctx.dados. The widget argument is not needed, since
        // the dialog is a shared one.
        TLeitorMagneticoWindow::Compartilhado(*ContextoSistema::atual().dados).Mostra(prompt);
    };
    TCad_DevolveWindow::fechaCaptura = [] { TLeitorMagneticoWindow::Compartilhado(*ContextoSistema::atual().dados).Fecha(); };
    TCad_SolDevWindow::escolheKit = &TConsultaWindow::escolheKit;
    TCad_SolManutencaoWindow::escolheKit = &TConsultaWindow::escolheKit;
    TCad_PVWindow::mostraGenericos = [](QWidget *dono, qint64 produto) { TGenericoWindow::mostra(dono, produto); };
    TCad_SolDevWindow::mostraGenericos = [](QWidget *dono, qint64 produto) { TGenericoWindow::mostra(dono, produto); };
    // The order screen passes a third argument that the two slots above leave out, which is why
    // its lambda differs from theirs.
    TCad_PedidoWindow::mostraGenericos = [](QWidget *dono, qint64 produto) {
        TGenericoWindow::mostra(dono, produto, QStringLiteral("ZELVA"));
    };
    // The exit screen shows and prints ward requests through the request screens' viewer and report.
    TCad_SaidaWindow::mostraPedido = [](QWidget *dono, qint64 numero, bool autoriza, bool somenteLeitura, bool botoes) {
        return TMostraPedidoWindow::mostra(*ContextoSistema::atual().dados, dono, numero, autoriza, somenteLeitura,
                                           botoes);
    };
    // The prescription viewer every dispensing screen shares.
    TMostraPrescricaoWindow::Instala();
    // Makes the same call, with the same two closing flags, as TMostraPedidoWindow::imprime below,
    // so a request prints alike from the exit screen and from the viewer it opens. Change the two
    // together.
    TCad_SaidaWindow::imprimePedido = [](QWidget *dono, qint64 numero) {
        TRelPVWindow::imprime(*ContextoSistema::atual().dados, dono, numero, true, false);
    };
    TMostraPedidoWindow::imprime = [](QWidget *dono, qint64 numero) {
        TRelPVWindow::imprime(*ContextoSistema::atual().dados, dono, numero, true, false);
    };
    // Goes through the purchase order screen's own static printing function, so the entry screen
    // needs no open order window to print one.
    TCad_EntradaWindow::imprimePedidoCompra = [](QWidget *dono, qint64 numero) {
        TCad_PCWindow::imprimePedido(*ContextoSistema::atual().dados, dono, numero);
    };
    // The product ledger and stock card the product screens print, one of each for the run.
    RegistraRelatoriosEstoque();
    RegistraTelaFiltroData();
    // The cost-centre balance and consumption filters, and the accounting export they open.
    RegistraTelaFiltroDataBalancoCC();
    RegistraTelaFiltroDataBalancoCCC();
    RegistraTelaFiltroLivro();
    RegistraTelaFiltroIntervData();
    RegistraTelaFiltroAuditaSaida();
    RegistraTelaFiltroDataAvaliacao();
    RegistraTelasMovimentoEstoque();
    RegistraTelasFaturamentoConsumo();
    RegistraTelaFiltroCentroCusto();
    RegistraTelasListagensEstoque();
    RegistraTelasListagensCatalogo();
    RegistraTelasRelacoesCompras();
    PerfilUsuarioWindow::setAvisoPontoPedido(&MostraAvisoPontoPedido);
    RegistraTelaBuscaLote();
    RegistraExportaContabil();
    // The product's consumption chart, last purchases and balance chart, one of each.
    RegistraGraficosProduto();
    // The prescription sheet the prescription tabs and lists print, one for the run.
    RegistraFichaPrescricao();
    RegistraTelasRouparia();
    RegistraTelasAntibioticos();
    // The internment selection and its inpatient reports, one dialog for the run.
    RegistraTelaFiltroInterDep();
    // The bed-occupancy board, one for the run: the stock screens' patient picker.
    DefineEscolhaAtendimento(&TOcupLeitoWindow::escolheAtendimento);
    // Takes a function that fetches the context rather than the context itself, so whichever one
    // is current at the time of use is found.
    TMudarDadosWindow::registra([]() -> ContextoSistema & { return ContextoSistema::atual(); });
    // Must stay after the assignments it checks. They are spread over the calls above, so an
    // earlier check would report slots that are merely not set yet.
    ConfereGanchos();
}

// Called by main once the window is constructed and before it is shown. The lambdas hold the
// window by reference, so none of them may run after it is destroyed.
void InstalaNaJanelaPrincipal(TPrincipalWindow &principal)
{
    TAlteraSenhaWindow::instala(principal);
    TMostraMensagemCartaWindow::instala(principal);
    // The first argument names the toolbar button; the action opens its window with the main
    // window as owner.
    principal.setAcaoBotao(QStringLiteral("sbResumoProduto"), [&principal] { TResumoProdutoDialog::mostra(&principal); });
    principal.setAcaoBotao(QStringLiteral("Opcao05x"), [&principal] { TOcupLeitoWindow::mostra(&principal); });
    // The manual of the menu and the help buttons of the screens share the one help window.
    auto ajuda = [&principal](const QUrl &endereco) {
        // The help window is placed in the main window's screen area, looked up at each call, so
        // that area must exist whenever help is asked for.
        TAjudaOnlineWindow::Mostra(*principal.areaTelas(), endereco);
        return true;
    };
    // The same closure goes to two places. The menu belongs to the main window, but the opener set
    // here is held outside it and has to be cleared before the window goes.
    setAbridorAjudaOnline(ajuda);
    principal.menu()->AbreEndereco = ajuda;
}

// Runs while the main window still exists. Main reaches it after a failed start as well, when that
// window may never have been made.
void DescartaTelasAntesDaPrincipal()
{
    // Emptied first because the closure refers to the main window; a help request after that
    // window's end would otherwise use a dead reference.
    setAbridorAjudaOnline({});
    TSinteseTransfWindow::descarta();
    TOcupLeitoWindow::descarta();
    // With the picker cleared, no stock screen can call on the bed board again once it has been
    // discarded.
    DefineEscolhaAtendimento({});
}

// Runs between principal.reset() and the reset of the data modules in main, so what is freed here
// goes while the database connections are still up.
void DescartaTelasDepoisDaPrincipal()
{
    DescartaRelatoriosEstoque();
    DescartaGraficosProduto();
    DescartaFichaPrescricao();
    TConsultaWindow::descarta();
    JanelaConsultaWindow::descartaTodas();
    // Only the current pointer is withdrawn, after the lookup windows are gone. The provider
    // itself is a local object of main, which destroys it on leaving.
    LookupProvider::setCurrent(nullptr);
}
