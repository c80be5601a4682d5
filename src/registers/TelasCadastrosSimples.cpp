/*
 * Fills the menu's screen table in one call: a generic window for each entry of MembrosCadastro,
 * then two listings and a view with factories of their own. Each factory takes the owner widget,
 * and the listings add a callback that shows the finished window. Data objects and their
 * transactions are obtained when a factory runs, not at registration.
 */
#include "registers/TelasCadastrosSimples.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "registers/CadastroSimplesWindow.h"
#include "registers/ListagemCadastroWindow.h"
#include "registers/TListaClasse.h"
#include "registers/TListaCustos.h"
#include "registers/TConsultaDefWindow.h"
#include "ui/MenuPrincipal.h"

void RegistraTelasCadastrosSimples()
{
    for (const MembroCadastro &m : MembrosCadastro()) {
        // The factory outlives this loop, so it captures its own string instead of a reference to
        // m.
        const QString classe = m.classe;
        MenuPrincipal::registraTela(
            classe, {[classe](QWidget *dono) { return new CadastroSimplesWindow(classe, dono); }, {}, {}});
    }
    // The listings the "Listagem" menu opens: every cost centre but 0 and 1; the classes asked.
    const auto mostra = [](QWidget *tela) { static_cast<ListagemCadastroWindow *>(tela)->mostra(); };
    // The cast in mostra is unchecked, so it may be paired only with factories that return a
    // ListagemCadastroWindow, as this one and the next do.
    MenuPrincipal::registraTela(QStringLiteral("TListaCustos"),
                                {[](QWidget *dono) {
                                     return new ListagemCadastroWindow(
                                         std::make_unique<TListaCustos>(ContextoSistema::atual().sgbd->TransZelva()),
                                         [](ListagemCadastro &l) { l.Seleciona(false); }, dono);
                                 },
                                 {},
                                 mostra});
    MenuPrincipal::registraTela(QStringLiteral("TListaClasse"),
                                {[](QWidget *dono) {
                                     return new ListagemCadastroWindow(
                                         std::make_unique<TListaClasse>(ContextoSistema::atual().sgbd->TransZelva()),
                                         [](ListagemCadastro &l) {
                                             // The question comes up when this callback runs, not
                                             // at registration. Answering no does not cancel: it
                                             // calls Seleciona(false).
                                             l.Seleciona(
                                                 Prompter::current().confirm(QStringLiteral("Somente Ativos?")));
                                         },
                                         dono);
                                 },
                                 {},
                                 mostra});
    MenuPrincipal::registraTela(QStringLiteral("TConsultaDef"),
                                {[](QWidget *dono) { return TConsultaDefWindow::cria(dono); }, {}, {}});
}
