/*
 * Fills static callback slots on the screens' classes with small functions that open or close an
 * image frame on the page the caller hands over. Apart from the company screen's slots, they ask
 * TBancoImagens::naPagina for the page's frame, then call abre with a list of keys or fecha. The
 * screen supplies the keys, so nothing here knows which record is showing. Since the slots are
 * static, one call of InstalaBancoImagens serves every window of those classes.
 */
#include "app/BancoImagensNasTelas.h"

#include "imagens/ImageStore.h"
#include "imagens/TBancoIMGeral.h"
#include "imagens/TBancoImagens.h"
#include "integrations/TCad_SolManutencaoWindow.h"
#include "patientcare/TPrescricaoMedicaWindow.h"
#include "purchasing/TCad_PCWindow.h"
#include "purchasing/TCad_PedidoWindow.h"
#include "purchasing/TEmpenhoWindow.h"
#include "receiving/TCad_EntradaDocumentosWindow.h"
#include "registers/TCadastro_CliForWindow.h"
#include "shell/TCad_UsuarioWindow.h"
#include "shell/TEmpresaWindow.h"
#include "shell/TMostraMensagemCartaWindow.h"
#include "shell/TMudarDadosWindow.h"
#include "ui/TFormPadraoWindow.h"

namespace {

// Shared by the two message screens, whose single slot both opens and closes: an empty key leaves
// the frame disabled and closed, any other is passed on as a one-item list.
void mostraAnexos(QWidget *pagina, const QString &chave)
{
    TBancoImagens *f = TBancoImagens::naPagina(pagina);
    // Set on both paths, so a frame disabled by an empty key is enabled again when a real key
    // follows.
    f->setEnabled(!chave.isEmpty());
    if (chave.isEmpty())
        f->fecha();
    else
        f->abre({chave});
}

} // namespace

void InstalaBancoImagens()
{
    TMudarDadosWindow::mostraAnexos = &mostraAnexos;
    TMostraMensagemCartaWindow::mostraAnexos = &mostraAnexos;
    // The company screen receives the frame itself instead of going through naPagina, and later
    // hands it to abreFrameImagens as a plain QWidget.
    TEmpresaWindow::criaFrameImagens = [](QWidget *dono) {
        auto *f = new TBancoImagens(dono);
        f->setColunas({QStringLiteral("DATA"), QStringLiteral("NOME"), QStringLiteral("VENCIMENTO"),
                       QStringLiteral("CODIGO")});
        return f;
    };
    TEmpresaWindow::criaFrameArquivo = [](QWidget *dono) { return new TBancoIMGeral(dono); };
    TEmpresaWindow::abreFrameImagens = [](QWidget *frame, const QString &tipo) {
        // The cast checks what the caller passed: null or a widget of another class is ignored.
        if (auto *f = qobject_cast<TBancoImagens *>(frame))
            f->abre({tipo});
    };
    TFormPadraoWindow::mostraImagens = [](QWidget *pagina, const QString &chave) {
        TBancoImagens::naPagina(pagina)->abre({chave});
    };
    TCad_UsuarioWindow::mostraDocumentos = [](QWidget *pagina, const QString &chave) {
        TBancoImagens::naPagina(pagina)->abre({chave});
    };
    TCad_EntradaDocumentosWindow::mostra = [](QWidget *pagina, const QStringList &chaves, const QString &linha) {
        TBancoImagens::naPagina(pagina)->abre(chaves, linha);
    };
    TCad_EntradaDocumentosWindow::fecha = [](QWidget *pagina) { TBancoImagens::naPagina(pagina)->fecha(); };
    TCadastro_CliForWindow::mostraDocumentos = [](QWidget *pagina, const QString &chave) {
        TBancoImagens *f = TBancoImagens::naPagina(pagina);
        // Of the slots set here, only this one also moves the keyboard focus to the frame.
        f->setFocus();
        f->abre({chave});
    };
    TCadastro_CliForWindow::fechaDocumentos = [](QWidget *pagina) { TBancoImagens::naPagina(pagina)->fecha(); };
    TPrescricaoMedicaWindow::mostraImagens = [](QWidget *pagina, const QString &chave) {
        TBancoImagens::naPagina(pagina)->abre({chave});
    };
    TPrescricaoMedicaWindow::fechaImagens = [](QWidget *pagina) { TBancoImagens::naPagina(pagina)->fecha(); };
    TCad_PedidoWindow::mostraDocumentos = [](QWidget *pagina, const QString &tipo) {
        TBancoImagens::naPagina(pagina)->abre({tipo});
    };
    TCad_PedidoWindow::fechaDocumentos = [](QWidget *pagina) { TBancoImagens::naPagina(pagina)->fecha(); };
    TCad_PCWindow::mostraDocumentos = [](QWidget *pagina, const QStringList &tipos) {
        // The line is derived from the number of keys, not their values: with three types,
        // linhaDasChaves receives 3.
        TBancoImagens::naPagina(pagina)->abre(tipos, ImageStore::linhaDasChaves(int(tipos.size())));
    };
    TCad_PCWindow::fechaDocumentos = [](QWidget *pagina) { TBancoImagens::naPagina(pagina)->fecha(); };
    TEmpenhoWindow::mostraDocumentos = [](QWidget *pagina, const QStringList &tipos) {
        TBancoImagens::naPagina(pagina)->abre(tipos, ImageStore::linhaDasChaves(int(tipos.size())));
    };
    TEmpenhoWindow::fechaDocumentos = [](QWidget *pagina) { TBancoImagens::naPagina(pagina)->fecha(); };
    TCad_SolManutencaoWindow::mostraImagens = [](QWidget *pagina, const QStringList &chaves) {
        TBancoImagens::naPagina(pagina)->abre(chaves, ImageStore::linhaDasChaves(int(chaves.size())));
    };
}
