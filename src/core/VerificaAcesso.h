#pragma once

#include <QString>

#include <functional>
#include <vector>

class Dataset;

// Access control per program. Every screen, report and guarded action has a name (normally
// the caption of the menu item or button that starts it); a user may use it when the rights
// table (ACESSOSC, the central data module's `Acesso`) holds a row for that user and name.
// The first check of a name registers it in the program table (PROGRAMAC, `Programa`) with
// its menu position and kind, so the rights editor can list it.
//
// Both datasets belong to the central data module and stay open for the run; the check
// leaves `Acesso` standing on the user's row so the screen can read INCLUIR, ALTERAR, EXCLUIR
// and IMPRIMIR from it. UI thread only.
//
//   if (!VerificaAcesso(TiraEComercial(botao->text()), 0, 0, 0, "P"))
//       return Mensagem("Acesso negado", 2);
//   const bool podeIncluir = dados.Acesso().fieldByName("INCLUIR").asString() == u"S";

// The datasets and the user a check works on. TabelasAcessoAtuais() gives the running
// program's (ContextoSistema::atual(): `dados->Programa()`, `dados->Acesso()`, `UsuarioEmUso`).
struct TabelasAcesso {
    Dataset &Programa;
    Dataset &Acesso;
    QString UsuarioEmUso;
};
TabelasAcesso TabelasAcessoAtuais();

// Longest program name that PROGRAMAC and ACESSOSC store.
constexpr int TamanhoNomePrograma = 46;

// The name under which a program is stored and compared: outer blanks removed, cut to 46
// characters, outer blanks removed again.
QString NomeProgramaArmazenado(const QString &Programa);

// Registers `Programa` (kind: the first character of `Tipo`, "F" screen, "T" report, "P"
// guarded action) when it is new, and tells whether the logged user may use it; user "1"
// always may. A registration that cannot be posted is cancelled without a message. A
// program whose row has kind "D" also needs the fingerprint of the user (see
// setIdentificacaoDigital); without it the check ends in a SilentAbort.
bool VerificaAcesso(const QString &Programa, int MenuHorizontal, int MenuVertical, int SubMenu, const QString &Tipo);
bool VerificaAcesso(const TabelasAcesso &tabelas, const QString &Programa, int MenuHorizontal, int MenuVertical,
                    int SubMenu, const QString &Tipo);

// One item of the main menu as the program-table rebuild sees it: its caption at this
// moment, its position (SubMenu -1 for a second-level item) and its tag.
struct ItemMapeavel {
    QString Caption;
    int MenuHorizontal = 0;
    int MenuVertical = 0;
    int SubMenu = -1;
    int Tag = 0;
};

// Rebuilds the program table from the main menu: removes every program that is not a guarded
// action ("P"), then registers every second-level item (kind "F") and third-level item (no
// kind) whose caption is not "-" and whose tag is 0, under its caption without any "&" cut to
// 46 characters. An item that cannot be registered is warned about and skipped. Rights rows
// are not touched. Returns "Menu Gerado com Sucesso!" for the caller to show.
QString MapeiaMenu(const std::vector<ItemMapeavel> &Menu);
QString MapeiaMenu(Dataset &Programa, const std::vector<ItemMapeavel> &Menu);

// The text without its last "&"; a text without "&" (or that would become empty) is returned
// unchanged, so "&&" keeps one of the two.
QString TiraEComercial(const QString &Texto);
// The text without any "&".
QString TiraTodosEComercial(const QString &Texto);

// The user code read from the fingerprint reader for programs of kind "D"; empty when nobody
// was identified. Installed by the fingerprint service; an empty function (the default)
// identifies nobody, so such programs stay closed.
using IdentificacaoDigital = std::function<QString()>;
void setIdentificacaoDigital(IdentificacaoDigital identifica);
