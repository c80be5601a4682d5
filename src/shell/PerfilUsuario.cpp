/*
 * Takes a user who has just logged in through numbered steps: identification, stock check, login
 * record, message, menu rights, catalogues and first screen. passo() maps a number to its step,
 * and both drivers, the timed inicia() and the direct executa(), go through it in ascending order
 * and stop at the first failure. The steps share the data module's datasets, whose current
 * Vendedor row is the user, and change the window through m_principal and m_janela. The order
 * matters, since later steps rewrite texts and visibility set by earlier ones.
 */
#include "shell/PerfilUsuario.h"

#include "core/ContextoSistema.h"
#include "core/FuncoesBanco.h"
#include "core/IniFile.h"
#include "core/Mensagem.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "core/VerificaAcesso.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "shell/AtualizaEstrutura.h"
#include "ui/MenuPrincipal.h"
#include "shell/TPrincipal.h"
#include "base/ControleDeErro.h"
#include "base/Prompter.h"

#include <QDateTime>
#include <QTimer>

namespace {

// The catalogues every screen uses, opened once after login, with the text the status bar
// shows meanwhile.
struct Catalogo {
    Dataset &(TDados::*dataset)();
    const char *texto;
};
// The order here is the order of opening; the texts are UTF-8 and are decoded when shown.
const Catalogo Catalogos[] = {
    {&TDados::Classe, "Classificação de Produtos"},
    {&TDados::Custo, "Custos"},
    {&TDados::Pacotes1, "Pacotes"},
    {&TDados::Produtos, "Produtos"},
};

// The items the reduced menu of the installation option leaves out.
const char *const ItensReduzidos[] = {
    "&Sistemas do Corpo Humano",
    "Laboratórios",
    "Substâncias",
    "Manipulação de Fórmula",
    "&Auditoria Médica",
    "Prescrições Médicas",
    "Etiqueta Codigo Barras (não Rastreável)",
    "Compara Custos Mat/Med",
    "Livro de Controlados",
    "Controle de Medicações/Materiais",
    "Resultado Faturamento/Consumo",
    "Consumo por Paciente",
    "Consulta ao BrasIndice",
    "D.E.F.",
    "Solicitações de Produtos Externa",
    "Simpro",
    "Horus",
};
// The separators that would stand alone once those items are gone: before "Auditoria Saída"
// (hidden by the same option), around "Consulta ao BrasIndice" and before "Horus".
const int SeparadoresReduzidos[][3] = {{2, 7, 9}, {3, 10, -1}, {3, 20, -1}};

// Horizontal position of a top-level menu that the last visibility step hides for every profile.
constexpr int MenuControles = 5;

} // namespace

PerfilUsuario::PerfilUsuario(ContextoSistema &ctx, TPrincipal &principal, Janela &janela, QString argumento2,
                             QObject *parent)
    : QObject(parent), m_ctx(ctx), m_principal(principal), m_janela(janela), m_argumento2(std::move(argumento2))
{
}

PerfilUsuario::~PerfilUsuario() = default;

// Throwing here, inside a step, lets passo() report the missing module and end the sequence, so
// the steps need no null test of their own.
TDados &PerfilUsuario::dados() const
{
    if (!m_ctx.dados)
        throw DataError(QStringLiteral("O módulo de dados não foi criado"));
    return *m_ctx.dados;
}

int PerfilUsuario::usuario() const
{
    return dados().VendedorCODIGO();
}

// An empty option means the full menu. Only the option is put in capitals; the company's profile
// is compared as it is held.
bool PerfilUsuario::perfilReduzido() const
{
    return !opcoes.perfil.isEmpty() && dados().wPerfilEmpresa == opcoes.perfil.toUpper();
}

// ---------------------------------------------------------------- sequence

void PerfilUsuario::inicia()
{
    proximoPasso(1);
}

void PerfilUsuario::proximoPasso(int numero)
{
    // A zero timer returns to the event loop between steps, so the window can repaint. With this
    // object as context, a pending step is dropped if the object is destroyed first.
    QTimer::singleShot(0, this, [this, numero] {
        if (passo(numero) && numero < QuantidadePassos) {
            proximoPasso(numero + 1);
            return;
        }
        // Reached after the last step and also after one that stopped the sequence, so on this
        // path terminou() does not mean success. The object then deletes itself, so it must live
        // on the heap.
        emit terminou();
        deleteLater();
    });
}

// Runs the steps without returning to the event loop. Unlike the timed path, it emits terminou()
// only when all succeeded, and leaves the object alive.
bool PerfilUsuario::executa()
{
    for (int n = 1; n <= QuantidadePassos; ++n) {
        if (!passo(n))
            return false;
    }
    emit terminou();
    return true;
}

bool PerfilUsuario::passo(int numero)
{
    // Exceptions end here because a timer callback must not let them escape into the event loop.
    // The error is reported and false stops the steps that follow.
    try {
        switch (numero) {
        case 1: identificaUsuario(); break;
        // Comes before the login record, so a user barred from the stock leaves no entry in the
        // log.
        case 2: return verificaEstoque();
        case 3: GuardaLoginUser(usuario()); break;
        case 4: mensagemUnica(); break;
        case 5:
            if (dados().Vendedor().fieldByName("INFORME2").asString() == u"S")
                m_janela.LembreteAniversariantes();
            break;
        case 6: habilitaMenu(); break;
        case 7: opcaoAuditoriaSaida(); break;
        case 8: opcaoConsumoPaciente(); break;
        case 9: avisoPontoPedido(); break;
        case 10: setCaption(QStringLiteral("&Autoriza"), QStringLiteral("Processo de Compras (Autoriza)")); break;
        case 11: abreCatalogos(); break;
        // Must follow the catalogues, which use the same text for their progress; this replaces
        // the last one, "Produtos".
        case 12: m_principal.setArquivos(QStringLiteral("Estoque nº ") + m_ctx.EstoqueAtual); break;
        case 13:
            if (m_ctx.sgbd)
                AtualizaEstrutura(m_ctx.sgbd->Zelva(), m_argumento2);
            break;
        case 14: m_ctx.PrimeiraAtivacao = false; break;
        case 15: escondeItensReduzidos(); break;
        case 16: telaInicial(); break;
        case 17: setCaption(QStringLiteral("&Kits"), QStringLiteral("Kits / Pacotes")); break;
        default: return false;
        }
    } catch (...) {
        ControleDeErroException(std::current_exception());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- steps

void PerfilUsuario::identificaUsuario()
{
    TDados &d = dados();
    Dataset &vendedor = d.Vendedor();
    const QString codigo = QString::number(vendedor.fieldByName("CODIGO").asInteger());
    m_ctx.UsuarioEmUso = codigo;
    Dataset &empresas = d.Empresas();
    if (!empresas.active())
        empresas.open();
    // The company name goes in front of the text the label already has, which is kept.
    m_principal.setLabelCopyRight(empresas.fieldByName("RAZAOSOCIAL").asString() + QStringLiteral(" - ")
                                  + m_principal.tela().LabelCopyRight);
    m_principal.setUsuario(codigo, vendedor.fieldByName("A_NOME").asString());
}

bool PerfilUsuario::verificaEstoque()
{
    Query q(TransacaoPrincipal());
    q.setSql(QStringLiteral("SELECT ESTOQUE FROM ACESSOESTOQUE\nWHERE USUARIO=:USUARIO AND ESTOQUE=:ESTOQUE"));
    q.setParam(QStringLiteral("USUARIO"), usuario());
    q.setParam(QStringLiteral("ESTOQUE"), m_ctx.EstoqueAtual.toInt());
    q.open();
    const bool barrado = !q.eof();
    q.close();
    // A row in ACESSOESTOQUE bars the user instead of admitting him: with stock "3" in use, user 7
    // is stopped by a row (7, 3) and passes without one. User 1 passes either way.
    if (!barrado || usuario() == 1)
        return true;
    Prompter::current().error(QStringLiteral("Usuário sem Acesso a este estoque"));
    m_ctx.pedirEncerramento();
    return false;
}

void PerfilUsuario::GuardaLoginUser(int User)
{
    Dataset &log = dados().LogEntrada();
    // A failure to log only warns, and the login goes on. The dataset is fetched outside this
    // block, so a missing data module still stops the sequence.
    try {
        log.close();
        log.open();
        log.append();
        log.fieldByName("USUARIO").setAsInteger(User);
        log.fieldByName("SISTEMA").setAsString(m_ctx.SistemaAtual);
        log.fieldByName("ENTRADA").setAsDateTime(QDateTime::currentDateTime());
        log.fieldByName("IP").setAsString(m_ctx.IPMaquina);
        log.fieldByName("VERSAO").setAsString(m_ctx.VersaoSistema);
        log.post();
        // The key kept is the one the insert got back from the database (the commit rule has
        // reopened the dataset since): the generator's next value may have gone to another
        // workstation's login meanwhile, and the exit stamps this key.
        m_ctx.xxLogUsuario = Convert::toInt64(log.postedValue(QStringLiteral("INDICE")));
        log.close();
    } catch (...) {
        // Leaves no half-filled row pending in the shared dataset when the failure came between
        // append and post.
        if (log.isEditing())
            log.cancel();
        Prompter::current().warning(QStringLiteral("Erro ao guardar os dados sobre o login do usuário"));
    }
}

void PerfilUsuario::mensagemUnica()
{
    Dataset &vendedor = dados().Vendedor();
    Field &observacao = vendedor.fieldByName("OBSERVACAO");
    const QString texto = observacao.asString();
    if (texto.isEmpty())
        return;
    // Shown before it is cleared, so an error while showing it keeps the text for the next login;
    // once cleared and posted, it does not appear again.
    Mensagem(QStringLiteral("Mensagem ao Usuário\r\r") + texto, 1);
    vendedor.edit();
    observacao.setAsString(QString());
    vendedor.post();
}

// A rights row whose menu position does not exist is reported and kept: the position may
// belong to another version or installation of the menu, and the right is still granted there.
void PerfilUsuario::habilitaMenu()
{
    const int codigo = usuario();
    // User 1 is the administrator: all items are enabled without reading the rights tables.
    if (codigo == 1) {
        m_janela.habilitaTudo();
        return;
    }
    TDados &d = dados();
    Dataset &acesso = d.Acesso();
    Dataset &programa = d.Programa();
    if (!acesso.active())
        acesso.open();
    if (!programa.active())
        programa.open();
    // Moves to the user's first row; with none, the menu stays as it started.
    if (!acesso.locate(QStringLiteral("OPERADOR"), codigo))
        return;
    const Field &operador = acesso.fieldByName("OPERADOR");
    // Stops at the first row of another operator, so the rows of one user must stand together in
    // the dataset's order. The field reference follows the current row after next().
    for (; !acesso.eof() && operador.asInteger() == codigo; acesso.next()) {
        const QString nome = acesso.fieldByName("PROGRAMA").asString();
        if (!programa.locate(QStringLiteral("PROGRAMA"), nome))
            continue;
        if (programa.fieldByName("RELATORIO").asString() == u"P")
            continue;
        const int horizontal = programa.fieldByName("MENUHORIZONTAL").asInteger();
        const int vertical = programa.fieldByName("MENUVERTICAL").asInteger();
        const int submenu = programa.fieldByName("SUBMENU").asInteger();
        // Any negative submenu counts as none: (2, 3, -7) is enabled as (2, 3, -1). A negative
        // horizontal or vertical position is reported without asking the window.
        const bool existe =
            horizontal >= 0 && vertical >= 0 && m_janela.habilitaItem(horizontal, vertical, submenu < 0 ? -1 : submenu);
        if (!existe) {
            Mensagem(QStringLiteral("O acesso a: '") + nome + QStringLiteral("' está com problema.") + u'\r'
                         + QStringLiteral(" Entre em contato com o administrador do sistema"),
                     3);
        }
    }
}

void PerfilUsuario::opcaoAuditoriaSaida()
{
    // Sets the visibility both ways, so the item is also shown again when the profile is not the
    // reduced one.
    setVisivel(QStringLiteral("Auditoria Saída"), !perfilReduzido());
}

void PerfilUsuario::opcaoConsumoPaciente()
{
    if (opcoes.cnpj.isEmpty())
        return;
    Dataset &empresas = dados().Empresas();
    if (!empresas.active())
        empresas.open();
    // Only the database value is trimmed; the option must match it character for character,
    // punctuation included.
    if (empresas.fieldByName("CNPJ").asString().trimmed() == opcoes.cnpj)
        setCaption(QStringLiteral("&Auditoria Médica"), QStringLiteral("Consumo do Paciente"));
}

void PerfilUsuario::avisoPontoPedido()
{
    // The access check runs before the profile is looked at, so it is made for the reduced profile
    // too.
    const bool permitido = VerificaAcesso(QStringLiteral("Relatório de Ponto de Pedido"), 2, 3, -1, QStringLiteral("T"));
    if (permitido && !perfilReduzido())
        m_janela.AvisoPontoPedido();
}

void PerfilUsuario::abreCatalogos()
{
    TDados &d = dados();
    for (const Catalogo &c : Catalogos) {
        Dataset &ds = (d.*c.dataset)();
        if (ds.active())
            continue;
        // The text is set and the window shown before open(), which holds the thread until the
        // catalogue is ready. Catalogues already open are skipped without a text.
        m_principal.setArquivos(QString::fromUtf8(c.texto));
        m_janela.mostraPrincipal();
        ds.open();
    }
}

void PerfilUsuario::escondeItensReduzidos()
{
    if (perfilReduzido()) {
        for (const char *caption : ItensReduzidos)
            setVisivel(QString::fromUtf8(caption), false);
        // Separators are reached by position, not caption, so moving rows of the menu table means
        // revising these numbers.
        for (const auto &s : SeparadoresReduzidos)
            m_janela.setItemVisivel(s[0], s[1], s[2], false);
    }
    m_janela.setItemVisivel(MenuControles, -1, -1, false);
}

// Only digits and capital letters are keys of their own; any other character stands for a key
// that no menu shortcut uses.
void PerfilUsuario::telaInicial()
{
    // Without user settings the text is empty and no screen opens. Only the first character
    // counts: "F12" presses Ctrl+F, while "f" does nothing.
    const IniFile *ini = m_ctx.IniUsuario();
    const QString tela = ini ? ini->readString(QStringLiteral("main"), QStringLiteral("tela")) : QString();
    if (tela.isEmpty())
        return;
    const QChar tecla = tela.at(0);
    const bool propria = (tecla >= u'0' && tecla <= u'9') || (tecla >= u'A' && tecla <= u'Z');
    if (propria)
        m_janela.pressionaCtrl(tecla);
}

void PerfilUsuario::setCaption(const QString &captionTabela, const QString &caption)
{
    // The search uses the table's caption, not the one shown, so "&Auditoria Médica" is still
    // found for hiding after it was renamed. An unknown caption changes nothing.
    if (const MenuPrincipal::Item *i = MenuPrincipal::itemPorCaption(captionTabela))
        m_janela.setCaptionItem(i->horizontal, i->vertical, i->submenu, caption);
}

void PerfilUsuario::setVisivel(const QString &captionTabela, bool visivel)
{
    if (const MenuPrincipal::Item *i = MenuPrincipal::itemPorCaption(captionTabela))
        m_janela.setItemVisivel(i->horizontal, i->vertical, i->submenu, visivel);
}
