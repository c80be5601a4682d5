/*
 * Turns a dataset's state and the user's rights into what a register screen may do, and does it.
 * The constructor hooks the dataset's events; a command enters through executa, which asks
 * habilitada and then runs the screen's own function or the default dataset step. That step fires
 * the hooks: guards refuse it beforehand for lack of a right, and stamps fill the audit columns
 * afterwards. Saving an edit also passes through the shared ConfereLeitura, whose refusal the
 * default cancel asks about. DireitosDoPrograma stands apart and reads the rights a screen hands
 * to setDireitos.
 */
#include "ui/AcoesCadastro.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/Auditoria.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "core/VerificaAcesso.h"
#include "data/ConfereLeitura.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/Query.h"

#include <QDateTime>

namespace {

struct Descricao {
    const char *nome;
    const char *atalho;
};

// Indexed by Acao, so the rows must follow the enum's order. A row left out would still compile
// and leave null pointers at the end of the table.
constexpr Descricao descricoes[AcoesCadastro::NumeroDeAcoes] = {
    {"NavFirst", "Ctrl+Home"}, {"NavPrior", "Ctrl+Left"},   {"NavNext", "Ctrl+Right"},
    {"NavLast", "Ctrl+End"},   {"AcaoIncluir", "Ctrl+N"},   {"AcaoAlterar", "Ctrl+E"},
    {"AcaoDeletar", ""},       {"AcaoSalvar", "Ctrl+G"},    {"AcaoCancelar", "Esc"},
    {"AcaoImprimir", "Ctrl+I"}, {"BuscaCodigo", "F6"},      {"BuscaNome", "F3"},
    {"Auditoria", "F12"},
};

QString usuarioEmUso()
{
    return ContextoSistema::existe() ? ContextoSistema::atual().UsuarioEmUso : QString();
}

// Gives an empty string for an unnamed column or one the dataset lacks, so mostraAuditoria also
// works on tables that have only some of the audit columns.
QString texto(const Dataset &ds, const QString &coluna)
{
    if (coluna.isEmpty())
        return {};
    const Field *f = ds.findField(coluna);
    return f ? f->asString() : QString();
}

} // namespace

AcoesCadastro::AcoesCadastro(Dataset &ds, QObject *parent) : QObject(parent), m_ds(&ds)
{
    // The array has no initial value of its own, so it is filled before habilitada can read it;
    // every action starts out offered.
    m_visivel.fill(true);
    instalaGanchos();
    connect(&ds, &Dataset::stateChanged, this, &AcoesCadastro::mudou);
    connect(&ds, &Dataset::reset, this, &AcoesCadastro::mudou);
    connect(&ds, &Dataset::currentRowChanged, this, &AcoesCadastro::mudou);
    // Any other user holds no right until setDireitos is called, so until then the guards refuse
    // inserting, editing, deleting and posting.
    if (usuarioEmUso() == u"1")
        m_direitos = Direitos::todos();
}

AcoesCadastro::~AcoesCadastro() = default;

void AcoesCadastro::instalaGanchos()
{
    Dataset &ds = *m_ds;
    ds.beforeInsert.add(this, [this](Dataset &d) { guardaInclusao(d); });
    ds.beforeEdit.add(this, [this](Dataset &d) { guardaAlteracao(d); });
    ds.beforeDelete.add(this, [this](Dataset &d) { guardaExclusao(d); });
    // Two workstations editing one row: the later save is judged on the row as stored now, and
    // refused, naming who changed it and when, while the typing stays on the screen. Only what
    // this save changes counts: its other columns are not written, so whatever else moved them
    // (the other workstation, a line's rule on its header) is kept.
    m_conferencia = std::make_shared<ConfereLeitura>();
    ds.beforePost.add(this, [this, conferencia = m_conferencia](Dataset &d) {
        guardaGravacao(d);
        // A new record has no stored row to be compared with, so only an edit goes on to the
        // check.
        if (d.state() != Dataset::State::Edit)
            return;
        // The column names are handed over at each post, not once here, because the screen fills
        // colunas after the constructor has run.
        conferencia->nomeiaAlteracao(colunas.usuarioModificacao, colunas.dataModificacao);
        conferencia->soAsGravadas({colunas.usuarioModificacao, colunas.dataModificacao, colunas.ipModificacao,
                                   colunas.versaoModificacao});
        conferencia->confere(d);
    });
    // The stamps are written when the insert or edit begins, so the date-time recorded is the
    // start of the typing, not the moment of the save.
    ds.afterInsert.add(this, [this](Dataset &d) { carimbaInclusao(d); });
    ds.afterEdit.add(this, [this](Dataset &d) { carimbaAlteracao(d); });
}

QString AcoesCadastro::atalho(Acao a)
{
    return QString::fromLatin1(descricoes[a].atalho);
}

QString AcoesCadastro::nome(Acao a)
{
    return QString::fromLatin1(descricoes[a].nome);
}

void AcoesCadastro::setDireitos(const Direitos &d)
{
    // The administrator holds every right whatever the table says.
    m_direitos = usuarioEmUso() == u"1" ? Direitos::todos() : d;
    emit mudou();
}

void AcoesCadastro::setVisivel(Acao a, bool v)
{
    m_visivel[size_t(a)] = v;
    emit mudou();
}

bool AcoesCadastro::habilitada(Acao a) const
{
    if (!m_ds || !visivel(a))
        return false;
    const Dataset::State s = m_ds->state();
    // Inactive counts as navigating so that the first command can reach a dataset not yet open:
    // executa opens it for navigation and include. Actions on an existing record ask for
    // temRegistro as well.
    const bool navegando = s == Dataset::State::Browse || s == Dataset::State::Inactive;
    const bool editando = s == Dataset::State::Edit || s == Dataset::State::Insert;
    const bool temRegistro = m_ds->active() && !m_ds->isEmpty();
    switch (a) {
    case Primeiro:
    case Anterior:
    case Proximo:
    case Ultimo:
        return navegando;
    case Incluir:
        return navegando && m_direitos.PodeIncluir;
    case Alterar:
        return navegando && temRegistro && m_direitos.PodeAlterar;
    case Excluir:
        return navegando && temRegistro && m_direitos.PodeExcluir;
    case Salvar:
    case Cancelar:
        return editando;
    case Imprimir:
        return m_direitos.PodeImprimir;
    // Moving elsewhere would drop the record being edited.
    case BuscaCodigo:
    case BuscaNome:
        return navegando;
    case Auditoria:
        return navegando && temRegistro;
    }
    // Every enumerator returns above; this answers for a value outside the enum.
    return false;
}

QString AcoesCadastro::estado() const
{
    if (m_ds && m_ds->state() == Dataset::State::Insert)
        return textos.incluindo;
    if (m_ds && m_ds->state() == Dataset::State::Edit)
        return textos.editando;
    return textos.navegando;
}

void AcoesCadastro::executa(Acao a)
{
    if (!habilitada(a))
        return;
    // habilitada is false for a null m_ds, so the pointer can be dereferenced from here on.
    Dataset &ds = *m_ds;
    switch (a) {
    case Primeiro:
    case Anterior:
    case Proximo:
    case Ultimo:
        // A plugged navegacao replaces the whole default step, the opening of an inactive dataset
        // included.
        if (navegacao)
            return navegacao(a);
        if (!ds.active())
            ds.open();
        if (a == Primeiro)
            ds.first();
        else if (a == Anterior)
            ds.prior();
        else if (a == Proximo)
            ds.next();
        else
            ds.last();
        return;
    case Incluir:
        if (incluir)
            return incluir();
        if (!ds.active())
            ds.open();
        return ds.append();
    case Alterar:
        return alterar ? alterar() : ds.edit();
    case Excluir:
        return excluirRegistro ? excluirRegistro() : excluir();
    case Salvar:
        return gravar ? gravar() : ds.post();
    case Cancelar: {
        if (cancelar)
            return cancelar();
        // Asked before the cancel, while the refused record is still being edited. Asking also
        // clears the mark, so a later cancel does not read the row again without a new refusal.
        const bool releGravado = esqueceRecusa();
        ds.cancel();
        if (releGravado)
            ds.refresh();
        return;
    }
    case Imprimir:
        if (imprimir)
            imprimir();
        return;
    case BuscaCodigo:
        if (buscaCodigo)
            buscaCodigo();
        return;
    case BuscaNome:
        if (buscaNome)
            buscaNome();
        return;
    case Auditoria:
        return auditoria ? auditoria() : mostraAuditoria();
    }
}

void AcoesCadastro::excluir()
{
    Dataset &ds = *m_ds;
    if (confereExclusao)
        confereExclusao();
    Prompter &p = Prompter::current();
    if (!p.confirm(textos.confirmaExclusao))
        return;
    QString motivo;
    // A dismissed box counts as an empty reason and meets the same refusal as a blank one below.
    if (!colunaMotivo.isEmpty() && !p.input(QStringLiteral("Informe um motivo para exclusão"),
                                             QStringLiteral("Motivo"), motivo))
        motivo.clear();
    // The reason and the edit stamp reach the stored row only if they are posted before the
    // removal. This path goes through the dataset's own hooks, so it also needs the edit right,
    // and a row changed on another workstation since it was read stops the deletion at the post.
    if (carimbaAntesDeExcluir || !colunaMotivo.isEmpty()) {
        ds.edit();
        if (!colunaMotivo.isEmpty()) {
            ds.fieldByName(colunaMotivo).setAsString(motivo);
            if (motivo.trimmed().isEmpty()) {
                ::recusa(Prompter::Kind::Error, QStringLiteral("É obrigatório informar um motivo para exclusão"));
            }
        }
        ds.post();
    }
    ds.remove();
    if (depoisDeExcluir)
        depoisDeExcluir();
}

bool AcoesCadastro::esqueceRecusa()
{
    // Also false once the dataset has been destroyed, since m_ds is a QPointer and turns null
    // then.
    return m_ds && m_conferencia && m_conferencia->esqueceRecusa(*m_ds);
}

// ---------------------------------------------------------------- dataset events

void AcoesCadastro::recusa()
{
    ::recusa(Prompter::Kind::Error, textos.semPermissao);
}

void AcoesCadastro::guardaInclusao(Dataset &)
{
    if (!m_direitos.PodeIncluir)
        recusa();
}

void AcoesCadastro::guardaAlteracao(Dataset &)
{
    if (!m_direitos.PodeAlterar)
        recusa();
}

void AcoesCadastro::guardaExclusao(Dataset &)
{
    if (!m_direitos.PodeExcluir)
        recusa();
}

void AcoesCadastro::guardaGravacao(Dataset &)
{
    // Either right is enough because a post may end an insert or an edit; the exact right was
    // already asked for when that state began.
    if (!m_direitos.PodeAlterar && !m_direitos.PodeIncluir)
        recusa();
}

void AcoesCadastro::carimba(Dataset &ds, const QString &usuario, const QString &data, const QString &ip,
                            const QString &versao)
{
    // Without a context the named address and version columns are still written, with an empty
    // string, and the user column likewise.
    const bool contexto = ContextoSistema::existe();
    if (!usuario.isEmpty())
        ds.fieldByName(usuario).setValue(usuarioEmUso());
    if (!data.isEmpty())
        ds.fieldByName(data).setAsDateTime(QDateTime::currentDateTime());
    if (!ip.isEmpty())
        ds.fieldByName(ip).setValue(contexto ? ContextoSistema::atual().IPMaquina : QString());
    if (!versao.isEmpty())
        ds.fieldByName(versao).setValue(contexto ? ContextoSistema::atual().VersaoSistema : QString());
}

void AcoesCadastro::carimbaInclusao(Dataset &ds)
{
    carimba(ds, colunas.usuarioCriacao, colunas.dataCriacao, colunas.ipCriacao, colunas.versaoCriacao);
    // Runs after the stamps, so the screen's function finds them filled in and may replace them.
    if (depoisDeIncluir)
        depoisDeIncluir(ds);
}

void AcoesCadastro::carimbaAlteracao(Dataset &ds)
{
    carimba(ds, colunas.usuarioModificacao, colunas.dataModificacao, colunas.ipModificacao,
            colunas.versaoModificacao);
}

void AcoesCadastro::mostraAuditoria()
{
    // This method is public, so it cannot count on habilitada having found the dataset present and
    // open.
    if (!m_ds || !m_ds->active())
        return;
    const Dataset &ds = *m_ds;
    MostraAuditoria(texto(ds, colunas.usuarioCriacao), texto(ds, colunas.usuarioModificacao),
                    texto(ds, colunas.dataCriacao), texto(ds, colunas.dataModificacao),
                    texto(ds, colunas.ipCriacao), texto(ds, colunas.versaoCriacao),
                    texto(ds, colunas.ipModificacao), texto(ds, colunas.versaoModificacao));
}

// ---------------------------------------------------------------- rights

AcoesCadastro::Direitos DireitosDoPrograma(const QString &Programa)
{
    const QString usuario = usuarioEmUso();
    if (usuario == u"1")
        return AcoesCadastro::Direitos::todos();
    AcoesCadastro::Direitos d;
    // With nowhere to read the flags from, the answer is no rights at all, whereas
    // PermiteAbrirTela lets the screen open in the same situation.
    if (!ContextoSistema::existe() || !ContextoSistema::atual().dados)
        return d;
    TDados &dados = *ContextoSistema::atual().dados;
    const QString nome = NomeProgramaArmazenado(Programa);
    // One reader serves both sources: flag maps a column name to its text, whether from the
    // in-memory row or the query. Only an exact "S" grants a right, so an empty flag or any other
    // letter denies it.
    auto le = [&d](const std::function<QString(const char *)> &flag) {
        d.PodeIncluir = flag("INCLUIR") == u"S";
        d.PodeAlterar = flag("ALTERAR") == u"S";
        d.PodeExcluir = flag("EXCLUIR") == u"S";
        d.PodeImprimir = flag("IMPRIMIR") == u"S";
    };
    Dataset &acesso = dados.Acesso();
    // Both user and program must match, because the table's cursor may stand on any row; the
    // emptiness tests come first so that no field is read without a record.
    if (acesso.active() && !acesso.isEmpty() && acesso.fieldByName("OPERADOR").asString() == usuario
        && acesso.fieldByName("PROGRAMA").asString().trimmed() == nome) {
        le([&acesso](const char *c) { return acesso.fieldByName(QString::fromLatin1(c)).asString(); });
        return d;
    }
    // The in-memory table may not stand on the user's row (a right granted elsewhere after it
    // was read): the flags come from that row in the database, never from another one.
    Query q(dados.sgbd().TransFatura());
    q.setSql(QStringLiteral("SELECT INCLUIR, ALTERAR, EXCLUIR, IMPRIMIR FROM ACESSOSC "
                            "WHERE OPERADOR = :OPERADOR AND TRIM(PROGRAMA) = :PROGRAMA"));
    // The user code is compared as a number here and as text in the check above; toInt gives 0 for
    // an empty or non-numeric code.
    q.setParam(QStringLiteral("OPERADOR"), usuario.toInt());
    q.setParam(QStringLiteral("PROGRAMA"), nome);
    q.open();
    // Only the first row counts, and with none d keeps its all-false defaults.
    if (!q.eof())
        le([&q](const char *c) { return q.fieldByName(QString::fromLatin1(c)).asString(); });
    q.close();
    return d;
}
