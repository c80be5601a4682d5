/*
 * Runs a USUARIOS record from opening to deletion: the constructor wires the handlers and the
 * other methods do the work. AcoesCadastro calls back for new, delete, cancel and search, while
 * the dataset's own events call the field checks and the steps around a post. setSenha keeps the
 * typed password and raises MudouSenha, which tells UsuarioBeforePost to judge it and
 * UsuarioAfterPost to write it. A refusal made through recusa throws SilentAbort, so the post or
 * delete under way stops there. LocalizaUsuario leads to another record, and each opening of
 * Usuario refreshes the lists of the tab in view.
 */
#include "shell/TCad_Usuario.h"

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/ConsultaCep.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/FuncoesValidacao.h"
#include "core/Generators.h"
#include "core/LeitorDigital.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TEmail.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "data/Query.h"

#include <QDate>
#include <QTime>

namespace {

// Already needed by the constructor's initializer list, so without a connection module the
// DataError leaves the constructor and no half-built register remains.
Transaction &transacaoPrincipal(ContextoSistema &ctx)
{
    if (!ctx.sgbd)
        throw DataError(QStringLiteral("O módulo de conexões não foi criado"));
    return ctx.sgbd->TransFatura();
}

// The statement must name its parameter CODIGO. One row is enough for the answer, so the query is
// opened and eof() is read at once, without fetching further.
bool existe(Transaction &tr, const QString &sql, const QVariant &codigo)
{
    Query q(tr);
    q.setSql(sql);
    q.setParam(QStringLiteral("CODIGO"), codigo);
    q.open();
    return !q.eof();
}

// Does not return: callers rely on the exception and go on below the call as if the check had
// passed.
void recusa(Prompter::Kind tipo, const QString &texto)
{
    Prompter::current().message(tipo, texto);
    throw SilentAbort();
}

} // namespace

// Members are built in the order the header declares them, not in the order written here. Usuario
// must stay declared before Acoes and Navegacao, which receive it. The seven datasets share the
// main transaction.
TCad_Usuario::TCad_Usuario(ContextoSistema &ctx, QObject *parent)
    : QObject(parent),
      Usuario(transacaoPrincipal(ctx), this),
      AcessoEstoque(transacaoPrincipal(ctx), this),
      AcessoUnidade(transacaoPrincipal(ctx), this),
      LogUsuario(transacaoPrincipal(ctx), this),
      Erros(transacaoPrincipal(ctx), this),
      Parametros(transacaoPrincipal(ctx), this),
      Digitais(transacaoPrincipal(ctx), this),
      Acoes(Usuario, this),
      Navegacao(Usuario),
      m_ctx(ctx)
{
    Usuario.setObjectName(QStringLiteral("Usuario"));
    Usuario.setTable(QStringLiteral("USUARIOS"), QStringLiteral("CODIGO"));
    // Code 0 stands for no user, so a plain open brings no row. The WHERE sits on its own line,
    // index 1 counted from zero, the number given to Navegacao.linhaWhere below; the two must
    // change together.
    Usuario.setSelectSql(QStringLiteral("select * from USUARIOS\nWHERE CODIGO = 0"));
    Usuario.setCommitAfterPost(true);
    Usuario.addField(QStringLiteral("A_CPF")).setRequired(true);
    Usuario.addField(QStringLiteral("APELIDO")).setRequired(true);
    Usuario.addField(QStringLiteral("DEPTO")).setRequired(true);
    Usuario.fieldByName("A_CPF").setDisplayLabel(QStringLiteral("C.P.F."));
    Usuario.fieldByName("APELIDO").setDisplayLabel(QStringLiteral("Apelido"));
    Usuario.fieldByName("DEPTO").setDisplayLabel(QStringLiteral("Departamento"));
    Usuario.addField(QStringLiteral("A_CPF")).onValidate.add(this, [this](Field &f) { CPFValidate(f); });
    Usuario.addField(QStringLiteral("NASCIMENTO")).onValidate.add(this, [this](Field &f) { NascimentoValidate(f); });
    Usuario.addField(QStringLiteral("MEDICO")).onValidate.add(this, [this](Field &f) { MedicoValidate(f); });
    Usuario.addField(QStringLiteral("CEP")).onValidate.add(this, [this](Field &f) { CEPValidate(f); });
    m_cep = new ConsultaCep(Usuario, this);
    EnderecoServicoCEP = ConsultaCep::ServicoConfigurado();
    connect(m_cep, &ConsultaCep::terminada, this, &TCad_Usuario::consultaCepTerminada);
    for (const char *hora : {"HORAINICIO", "HORAFIM", "HORAENTRADA", "HORASAIDA"})
        Usuario.addField(QLatin1String(hora)).setDisplayFormat(QStringLiteral("hh:nn"));
    // The order around a save: the edit clears the password flag, beforePost may still refuse by
    // throwing, and afterPost runs once the row is stored and its key is known.
    Usuario.beforeEdit.add(this, [this](Dataset &ds) { UsuarioBeforeEdit(ds); });
    Usuario.beforePost.add(this, [this](Dataset &ds) { UsuarioBeforePost(ds); });
    Usuario.afterPost.add(this, [this](Dataset &ds) { UsuarioAfterPost(ds); });
    // Another record has arrived, so the lists that depend on the user are stale. Just those of
    // the visible tab are reopened, which spares queries for tabs nobody is looking at.
    Usuario.afterOpen.add(this, [this](Dataset &) {
        if (m_aba == Aba::OutrosDados)
            AbreListasOutrosDados();
        if (m_aba == Aba::Parametros)
            AbreParametros();
        emit mudou();
    });

    Acoes.textos.editando = QStringLiteral("Editando...");
    // The users' listings are printed from the listing tab's own buttons.
    Acoes.setVisivel(AcoesCadastro::Imprimir, false);
    Acoes.cancelar = [this] { UsuarioCancelar(); };
    Acoes.colunas = {QStringLiteral("USER1"), QStringLiteral("USERDATA1"), QStringLiteral("IP1"),
                     QStringLiteral("VERSAO"), QStringLiteral("USER2"), QStringLiteral("USERDATA2"),
                     QStringLiteral("IP2"), QStringLiteral("VERSAO2")};
    Acoes.navegacao = [this](AcoesCadastro::Acao a) { Navegacao.move(a); };
    Acoes.buscaCodigo = [this] { BuscaCodigoExecute(); };
    Acoes.buscaNome = [this] { BuscaNomeExecute(); };
    Acoes.depoisDeIncluir = [this](Dataset &ds) { UsuarioNovo(ds); };
    Acoes.excluirRegistro = [this] { UsuarioExcluir(); };
    Acoes.auditoria = [this] { Acoes.mostraAuditoria(); };
    connect(&Acoes, &AcoesCadastro::mudou, this, &TCad_Usuario::mudou);

    Navegacao.tabela = QStringLiteral("USUARIOS");
    Navegacao.campo = QStringLiteral("CODIGO");
    Navegacao.generator = QStringLiteral("GEN_USUARIO");
    Navegacao.linhaWhere = 1;
    Navegacao.faixaAnterior = Navegacao.faixaUltimo = 3000;

    criaListas();
    // Moving in the listing tab's user list shows that user's errors.
    if (m_ctx.dados) {
        // The tab is tested at each scroll, so moves of this list made while another tab is in
        // front do not query the errors.
        ListaUsuarios().afterScroll.add(this, [this](Dataset &) {
            if (m_aba == Aba::Listagem)
                AbreErros();
        });
    }
}

TCad_Usuario::~TCad_Usuario() = default;

Transaction &TCad_Usuario::transacao() const
{
    return transacaoPrincipal(m_ctx);
}

int TCad_Usuario::usuarioLogado() const
{
    // Without the central data module the code comes from the context's own value; a text that is
    // not a number gives 0.
    return m_ctx.dados ? m_ctx.dados->VendedorCODIGO() : m_ctx.UsuarioEmUso.toInt();
}

// 0 means that no user is shown, and callers such as UsuarioExcluir treat it so. The active() and
// isEmpty() tests come first so that the field is not read without a row.
int TCad_Usuario::codigoAtual() const
{
    if (!Usuario.active() || Usuario.isEmpty())
        return 0;
    return Usuario.fieldByName("CODIGO").asInteger();
}

// ---------------------------------------------------------------- opening and rights

void TCad_Usuario::FormCreate()
{
    LeitorBiometrico.clear();
    LeParametroEmpresa(m_ctx, QStringLiteral("LeitorBiométrico"), LeitorBiometrico);
    QString porUnidade;
    LeParametroEmpresa(m_ctx, QStringLiteral("ProducaoPorUnidade"), porUnidade);
    ProducaoPorUnidade = porUnidade == u"S";
    QString leitorDigital;
    LeParametroEmpresa(m_ctx, QStringLiteral("leitordigital"), leitorDigital);
    // A workstation without a reader is not an error; a reader that does not answer is.
    if (leitorDigital == u"S") {
        if (LeitorDigital *leitor = LeitorDigital::atual()) {
            if (!leitor->abre())
                Prompter::current().error(QStringLiteral("Modulo Leitor Biometrico Falhou !"));
            leitor->fecha();
        }
    }
    LocalizaUsuario(QString::number(usuarioLogado()));
    aplicaDireitos();
    m_aba = Aba::Cadastro;
}

void TCad_Usuario::aplicaDireitos()
{
    Acoes.setDireitos(DireitosDoPrograma(Programa()));
}

void TCad_Usuario::FormActivate()
{
    aplicaDireitos();
    Dataset &depto = Departamentos();
    depto.close();
    depto.open();
}

bool TCad_Usuario::LocalizaUsuario(const QString &codigo)
{
    return Navegacao.localiza(codigo);
}

// ---------------------------------------------------------------- password

void TCad_Usuario::setSenha(const QString &texto)
{
    m_senha = texto;
    // Raised without comparing texts: typing the same password again also counts as a change and
    // goes through the rules on saving.
    MudouSenha = true;
    emit mudou();
}

// ---------------------------------------------------------------- record events

void TCad_Usuario::UsuarioNovo(Dataset &ds)
{
    // Raised before anything is typed, so a new user cannot be posted until RegrasSenha has judged
    // the box, even an untouched one.
    MudouSenha = true;
    m_senha.clear();
    const auto poe = [&ds](const char *campo, const QVariant &v) { ds.fieldByName(QLatin1String(campo)).setValue(v); };
    poe("HORAINICIO", QTime(0, 0));
    poe("HORAFIM", QTime(23, 59));
    // Just the expected key; UsuarioAfterPost asks the dataset for the one really stored.
    poe("CODIGO", ProximoValorGenerator(QStringLiteral("GEN_USUARIO"), &ds.database()));
    // The date shown while the new record is being filled in. MudouSenha is set here, so
    // UsuarioBeforePost replaces it with 180 days from the day of saving: a user saved on 1
    // January 2026 expires on 30 June 2026.
    poe("EXPIRA", QDate::currentDate().addDays(1000));
    if (m_ctx.dados) {
        Dataset &empresa = m_ctx.dados->Empresas();
        if (!empresa.active())
            empresa.open();
        // City and state are only suggestions taken from the company row; with no company row they
        // stay unset and the remaining defaults still apply.
        if (!empresa.isEmpty()) {
            poe("CIDADE", empresa.fieldByName("CIDADE").value());
            poe("UF", empresa.fieldByName("UF").value());
        }
    }
    poe("ATIVO", QStringLiteral("S"));
    poe("MAQUINAS", 1);
    poe("HTML", PaginaInicialPadrao());
    emit mostraCadastro();
    emit mudou();
}

void TCad_Usuario::UsuarioBeforeEdit(Dataset &)
{
    // An edit starts with the password untouched, so saving other fields neither checks nor
    // rewrites it. setSenha must therefore come after the edit has begun, or its flag is lost
    // here.
    MudouSenha = false;
}

void TCad_Usuario::UsuarioBeforePost(Dataset &ds)
{
    // Taken before the post, because afterwards the dataset is no longer in its insert state and a
    // new row could not be told from a changed one.
    xestado = ds.state() == Dataset::State::Insert ? QStringLiteral("0") : QStringLiteral("1");
    if (!MudouSenha)
        return;
    // The stored password goes along so that the rules can weigh the new one against it. A refusal
    // throws before the row or the new expiry date is written.
    const QString falha = RegrasSenha(m_senha, ds.fieldByName("SENHA").asString());
    if (!falha.isEmpty())
        recusa(Prompter::Kind::Warning, falha);
    ds.fieldByName("EXPIRA").setValue(QDate::currentDate().addDays(180));
}

void TCad_Usuario::UsuarioAfterPost(Dataset &ds)
{
    // The key the database gave this row: another workstation may have added users meanwhile,
    // so neither the expected key nor the newest user is this one.
    const QString codigo = ds.postedValue(QStringLiteral("CODIGO")).toString();
    // A statement apart from the record's post, run on the same database. Outer blanks of the box
    // are not stored. It comes before LocalizaUsuario, so the user is located again with the
    // password already written.
    if (MudouSenha && m_ctx.dados) {
        m_ctx.dados->ExecutaSQL(QStringLiteral("UPDATE USUARIOS SET SENHA = :SENHA WHERE CODIGO = :CODIGO"),
                                {{QStringLiteral("SENHA"), m_senha.trimmed()}, {QStringLiteral("CODIGO"), codigo}},
                                &ds.database());
    }
    LocalizaUsuario(codigo);
}

void TCad_Usuario::UsuarioAntesDeExcluir()
{
    // The first check that matches decides the message. User 1 is tested last, so if he has
    // patient records he is refused for those and not for his number.
    const QVariant codigo = codigoAtual();
    Transaction &tr = transacao();
    const QString impossivel = QStringLiteral("\nFavor desativar o usuário. Impossível excluir.");
    if (existe(tr, QStringLiteral("SELECT first 1 codigopac FROM paciente WHERE codigo = :CODIGO"), codigo))
        recusa(Prompter::Kind::Warning, QStringLiteral("Existe ficha de paciente feita pelo Usuário.") + impossivel);
    if (existe(tr, QStringLiteral("Select first 1 * from cps2 where user1 = :CODIGO"), codigo))
        recusa(Prompter::Kind::Error,
               QStringLiteral("Existem lançamentos feito pelo usuário em contas de amb/emerg.") + impossivel);
    if (existe(tr, QStringLiteral("Select first 1 * from inter3 where user1 = :CODIGO"), codigo))
        recusa(Prompter::Kind::Error,
               QStringLiteral("Existe lançamento feito pelo usuário em contas de internamento.") + impossivel);
    if (codigo.toInt() == 1)
        recusa(Prompter::Kind::Warning, QStringLiteral("Não é permitido a Exclusão do Usuário nº 1"));
}

void TCad_Usuario::UsuarioExcluir()
{
    if (codigoAtual() == 0)
        return;
    // The refusals come before the question, so nobody confirms a delete that would then be
    // denied.
    UsuarioAntesDeExcluir();
    if (!Prompter::current().confirm(QStringLiteral("Excluir Registro?")))
        return;
    Usuario.remove();
    // The row on screen is gone, so the register moves to the last user.
    Navegacao.move(AcoesCadastro::Ultimo);
}

void TCad_Usuario::UsuarioCancelar()
{
    if (Prompter::current().confirm(QStringLiteral("Deseja Cancelar Atualização?")))
        Usuario.cancel();
}

// ---------------------------------------------------------------- field checks

void TCad_Usuario::CPFValidate(Field &f)
{
    const QString cpf = f.asString();
    // An empty number passes here; that the field must be filled is a separate rule, set by
    // setRequired in the constructor.
    if (cpf.isEmpty())
        return;
    // Counts characters, not digits: a number typed with two points and a dash has 14 and is
    // refused here, before the check digits are looked at.
    if (cpf.size() != 11)
        recusa(Prompter::Kind::Warning, QStringLiteral("AtençãoDeve-se Digitar CPF Valido\nsem ., / ou - "));
    bool valido = false;
    try {
        valido = ValidaCPF(cpf);
    } catch (const DataError &) {
        // A DataError from ValidaCPF counts as an invalid number, so the user gets the same
        // message as for wrong check digits.
        valido = false;
    }
    if (!valido)
        recusa(Prompter::Kind::Warning, QStringLiteral("Número de C.P.F. Invalido."));
}

bool TCad_Usuario::CPFSaida(const QString &texto)
{
    // Unlike CPFValidate, this takes the raw text of the box, ignores outer blanks and hands the
    // verdict back to the caller instead of calling recusa. An empty box may be left.
    if (texto.trimmed().isEmpty())
        return true;
    bool valido = false;
    try {
        valido = ValidaCPF(texto.trimmed());
    } catch (const DataError &) {
        valido = false;
    }
    if (!valido)
        Prompter::current().error(QStringLiteral("C.P.F. Invalido"));
    return valido;
}

void TCad_Usuario::NascimentoValidate(Field &f)
{
    const QDate nascimento = f.asDate();
    if (!nascimento.isValid())
        return;
    // The user must be at least 361 days old. On 1 March 2026 a birth on 1 March 2025 gives 24
    // February 2026 and passes; one on 10 March 2025 gives 5 March 2026 and is refused. Future
    // dates fail the same way.
    if (!(nascimento.addDays(360) < QDate::currentDate()))
        recusa(Prompter::Kind::Warning, QStringLiteral("Data de Nascimento Invalidada"));
}

void TCad_Usuario::MedicoValidate(Field &f)
{
    // The professional is optional, so an empty box passes without a query.
    if (f.isNull() || f.asString().trimmed().isEmpty())
        return;
    if (!existe(transacao(), QStringLiteral("SELECT first 1 A_MEDICOS FROM MEDICOS WHERE A_MEDICOS = :CODIGO"),
                f.asInteger()))
        recusa(Prompter::Kind::Warning, QStringLiteral("Profissional não Cadastrado"));
}

// ---------------------------------------------------------------- go to code, search

void TCad_Usuario::BuscaCodigoExecute()
{
    QString texto;
    if (!Prompter::current().input(QStringLiteral("Ir Para"), QStringLiteral("Codigo..."), texto))
        return;
    bool ok = false;
    // Special characters are taken out before the conversion. What is still not a positive whole
    // number ends the search silently, with the shown record untouched.
    const int codigo = TiraCaracteresEspeciais(texto.trimmed()).trimmed().toInt(&ok);
    if (!ok || codigo <= 0)
        return;
    // Remembered before the search, because a failed one has already left the record that was
    // shown; the code is then used to go back to it.
    const QString anterior = QString::number(codigoAtual());
    if (!LocalizaUsuario(QString::number(codigo))) {
        Prompter::current().warning(QStringLiteral("Registro não Encontrado!"));
        LocalizaUsuario(anterior);
    }
}

void TCad_Usuario::BuscaNomeExecute()
{
    if (!escolhe)
        return;
    const std::optional<QVariant> chave = escolhe(QStringLiteral("Usuário"));
    // Both an absent and a null key leave the shown user as he is.
    if (chave && !chave->isNull())
        LocalizaUsuario(chave->toString());
}

void TCad_Usuario::MedicoBusca()
{
    if (!escolhe)
        return;
    const std::optional<QVariant> chave = escolhe(QStringLiteral("Medicos"));
    if (!chave || chave->isNull())
        return;
    // An edit is started only when none is under way, because its beginning runs
    // UsuarioBeforeEdit, which would drop the mark of a password already typed.
    if (!Usuario.isEditing())
        Usuario.edit();
    Usuario.fieldByName("MEDICO").setValue(*chave);
}
