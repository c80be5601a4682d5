// The request header: its datasets, the user filter, what a new request gets, the date
// warning, the save that shows a new request again by the key its insert returned, delete,
// navigation, the go-to box and the audit box.

#include "integrations/TCad_SolManutencao.h"

#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/Generators.h"
#include "core/Mensagem.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/FuncoesDocumento.h"
#include "integrations/TFicha_SolManutencao.h"

#include <cstdlib>

namespace {

using Kind = Prompter::Kind;

// The linhas of the request's select: the navigation line and the user filter are rewritten.
constexpr int LinhaNavegacao = 1;
// Counted from zero over the select set in the constructor: 0 is the select, 1 the where, 2 the
// blank line, 3 the order by. The blank line has to stay in that text, since poeFiltroUsuario
// overwrites it in place.
constexpr int LinhaFiltro = 2;

// Hands out a reference, so the datasets built on it need no null test; without the database the
// exception leaves the constructor before any dataset exists.
Transaction &patrimDe(TDados &dados)
{
    Transaction *tr = dados.sgbd().TransPatrim();
    if (!tr)
        throw DataError(QStringLiteral("Banco de dados de Patrimônio não configurado"));
    return *tr;
}

} // namespace

// Bases are built before members, so Documento receives datasets that are not constructed yet and
// its constructor may do no more than keep their addresses.
TCad_SolManutencao::TCad_SolManutencao(TDados &dados, QObject *parent)
    : Documento(Agenda, {&AgendaPatrim}, {QStringLiteral("AGENDA"), QStringLiteral("INDICE"), QStringLiteral("GEN_AGENDA")},
                parent),
      SessaoDocumento(dados), Agenda(patrimDe(dados), this), AgendaPatrim(patrimDe(dados), this),
      Setores(patrimDe(dados), this), Historico(patrimDe(dados), this)
{
    // A line being edited is cancelled alone; a new request cancelled shows the last one.
    // Equipment goes under a saved request.
    politica.cancela = Politica::Cancela::MaisInterno;
    politica.destino = Politica::Destino::UltimoSeNovo;
    politica.gravaCabecalhoNasLinhas = true;
    Agenda.setObjectName(QStringLiteral("Agenda"));
    Agenda.setSelectSql(QStringLiteral("select * from agenda\n"
                                       "where indice = :INDICE_ABERTO\n"
                                       "\n"
                                       "order by agenda.indice"));
    Agenda.setTable(QStringLiteral("AGENDA"), QStringLiteral("INDICE"));
    // A request saved or deleted is committed at once, before it is shown again.
    Agenda.setCommitAfterPost(true);
    // Zero stands for "no request" throughout this class, so the select looks for none until abre
    // binds a real key.
    Agenda.setParam(QStringLiteral("INDICE_ABERTO"), 0);

    Setores.setObjectName(QStringLiteral("Setores"));
    Setores.setReadOnly(true);
    Setores.setSelectSql(QStringLiteral("SELECT SETOR, DESCRICAO FROM SETOR ORDER BY DESCRICAO"));

    instalaCabecalho();
    instalaLinhas();

    Historico.setObjectName(QStringLiteral("Historico"));
    Historico.setReadOnly(true);
    // BETWEEN takes in both end dates. INDICE closes the ordering, so requests with the same date
    // and hour still come out newest key first.
    Historico.setSelectSql(QStringLiteral("SELECT INDICE, DATA, HORA, TIPO, DATAFIM, HORAFIM, STATUS, DESCRICAO, "
                                          "CONCLUSAO FROM AGENDA\n"
                                          "WHERE DATA BETWEEN :INICIO AND :FIM AND USER1 = :USUARIO\n"
                                          "\n"
                                          "ORDER BY DATA DESC, HORA DESC, INDICE DESC"));
    Historico.addField(QStringLiteral("DATA")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    Historico.addField(QStringLiteral("HORA")).setDisplayFormat(QStringLiteral("hh:nn"));
    Historico.addField(QStringLiteral("DATAFIM")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    Historico.addField(QStringLiteral("HORAFIM")).setDisplayFormat(QStringLiteral("hh:nn"));
    // Not a column of the select: it is filled for each row from STATUS, and stays blank for a
    // code that NomeSituacao does not know.
    Historico.addCalculatedField(QStringLiteral("SITUACAO"), FieldType::String, 20);
    Historico.onCalcFields.add(this, [](Dataset &d) {
        d.fieldByName("SITUACAO").setValue(NomeSituacao(d.fieldByName("STATUS").value()));
    });
    const QDate hoje = QDate::currentDate();
    // addMonths falls back to the month's last day when the day does not exist: from 31 May the
    // period starts on 28 or 29 February.
    HistoricoInicio = hoje.addMonths(-3);
    HistoricoFim = hoje;
}

TCad_SolManutencao::~TCad_SolManutencao() = default;

Transaction &TCad_SolManutencao::trPatrim() const
{
    // The four datasets were given this same transaction, so a query run on it sees what the
    // header has written, committed or not.
    return Agenda.transaction();
}

QString TCad_SolManutencao::emailUsuario() const
{
    // USUARIOS is read through the billing transaction, not the one AGENDA lives in. A null
    // address becomes an empty text, which the new-record handler takes as nothing to fill in.
    Query q(transFatura());
    q.setSql(QStringLiteral("SELECT EMAIL FROM USUARIOS WHERE CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), usuario());
    return q.singleValue().toString().trimmed();
}

// ---------------------------------------------------------------- value lists

const QList<TCad_SolManutencao::Opcao> &TCad_SolManutencao::Prioridades()
{
    static const QList<Opcao> l = {{0, QStringLiteral("Baixa")},
                                   {1, QStringLiteral("Normal")},
                                   {2, QStringLiteral("Alta")},
                                   {3, QStringLiteral("Urgente")}};
    return l;
}

const QList<TCad_SolManutencao::Opcao> &TCad_SolManutencao::Avaliacoes()
{
    // The codes here are texts, unlike the integers of the other two lists, and a new request
    // writes AVALIACAO as the text "0" to match.
    static const QList<Opcao> l = {{QStringLiteral("0"), QStringLiteral("Não avaliado")},
                                   {QStringLiteral("1"), QStringLiteral("Ruim")},
                                   {QStringLiteral("2"), QStringLiteral("Regular")},
                                   {QStringLiteral("3"), QStringLiteral("Bom")},
                                   {QStringLiteral("4"), QStringLiteral("Ótimo")},
                                   {QStringLiteral("5"), QStringLiteral("Excelente")}};
    return l;
}

const QList<TCad_SolManutencao::Opcao> &TCad_SolManutencao::Situacoes()
{
    // The codes jump from 4 to 99, so a state must be looked up by its value and never by its
    // position in the list.
    static const QList<Opcao> l = {{0, QStringLiteral("Aberto")},    {1, QStringLiteral("Iniciado")},
                                   {2, QStringLiteral("Análise")},   {3, QStringLiteral("Atrasado")},
                                   {4, QStringLiteral("Suspenso")},  {99, QStringLiteral("Cancelado")},
                                   {100, QStringLiteral("Concluído")}};
    return l;
}

QStringList TCad_SolManutencao::Tipos()
{
    // The order matters: the first entry is the kind a new request starts with.
    return {QStringLiteral("Manutenção Corretiva"), QStringLiteral("Manutenção Preventiva")};
}

QString TCad_SolManutencao::NomeSituacao(const QVariant &status)
{
    // Tested before the conversion because a null integer converts to 0, and a request without a
    // state would then be named "Aberto".
    if (!status.isValid() || status.isNull())
        return {};
    bool ok = false;
    const int s = status.toInt(&ok);
    if (!ok)
        return {};
    // For example 100 gives "Concluído", while 7 matches no entry and falls through to the empty
    // text.
    for (const Opcao &o : Situacoes())
        if (o.valor.toInt() == s)
            return o.texto;
    return {};
}

// ---------------------------------------------------------------- the header's rules

void TCad_SolManutencao::instalaCabecalho()
{
    Agenda.addField(QStringLiteral("DATA")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    Agenda.addField(QStringLiteral("HORA")).setDisplayFormat(QStringLiteral("hh:nn"));
    Agenda.addField(QStringLiteral("DATAFIM")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    Agenda.addField(QStringLiteral("HORAFIM")).setDisplayFormat(QStringLiteral("hh:nn"));
    // The maintenance service's system writes these; the screen only shows them.
    for (const char *campo : {"CONCLUSAO", "STATUS", "RESPONSAVEL"})
        Agenda.addField(QLatin1String(campo));

    Agenda.onNewRecord.add(this, [this](Dataset &d) {
        // One clock reading serves all the date and time fields below, so they agree even when the
        // record is created around midnight.
        const QDateTime t = AgoraAoSegundo();
        // The generator is asked to advance by 0 and the 1 is added here, so the number is not
        // reserved: at 41, two screens may both show 42. That is why afterPost relies on the
        // posted key instead.
        d.fieldByName("INDICE").setValue(AvancaGenerator(trPatrim(), QStringLiteral("GEN_AGENDA"), 0) + 1);
        // Raised only around this assignment to keep DATA's change handler quiet. Left raised, it
        // would silence the warning for dates the user types later.
        m_mostrandoData = true;
        d.fieldByName("DATA").setValue(QDateTime(t.date(), QTime(0, 0)));
        m_mostrandoData = false;
        d.fieldByName("HORA").setValue(HoraDoDia(t.time()));
        d.fieldByName("DATA1").setValue(t);
        d.fieldByName("DATAFIM").setValue(QDateTime(t.date(), QTime(0, 0)));
        // With DATAFIM set to the same day, the request ends by default at the last minute of the
        // day it was created.
        d.fieldByName("HORAFIM").setValue(HoraDoDia(QTime(23, 59)));
        d.fieldByName("PRIORIDADE").setValue(1);
        d.fieldByName("STATUS").setValue(0);
        d.fieldByName("AVALIACAO").setValue(QStringLiteral("0"));
        d.fieldByName("TIPO").setValue(Tipos().first());
        d.fieldByName("USER1").setValue(usuario());
        const QString email = emailUsuario();
        if (!email.isEmpty())
            d.fieldByName("EMAIL").setValue(email.left(60));
        if (const qint64 setor = SetorDaEstacao(); setor > 0)
            d.fieldByName("SETOR").setValue(setor);
    });
    Agenda.afterEdit.add(this, [this](Dataset &d) {
        // Remembers which request is being changed. A value other than 0 is what tells afterPost
        // that the save was an edit and not an insert.
        m_indiceEditado = InteiroDoCampo(d.fieldByName("INDICE"));
        d.fieldByName("USER2").setValue(usuario());
        d.fieldByName("DATA2").setValue(AgoraAoSegundo());
    });
    Agenda.addField(QStringLiteral("DATA")).onChange.add(this, [this](Field &f) {
        // Besides the new record's default, a cleared date and changes made outside editing raise
        // no warning.
        if (m_mostrandoData || f.isNull() || !Agenda.isEditing())
            return;
        if (DataDistante(f.asDateTime().date()))
            Mensagem(QStringLiteral("Atenção! Observe da Data digitada.\rData c/ diferença significante em\r"
                                    "relação a data atual"),
                     2);
    });
    // Other text than the two kinds may be typed; it is cut to the column's size.
    Agenda.addField(QStringLiteral("TIPO")).onValidate.add(this, [](Field &f) {
        // The length test also lets the cut text through, should assigning it validate the field
        // again.
        if (!f.isNull() && f.asString().size() > 30)
            f.setValue(f.asString().left(30));
    });
    // A new request is shown again by the key its insert returned: the time, date and sector it
    // was typed with may be another request saved in the same second.
    Agenda.afterPost.add(this, [this](Dataset &d) {
        const bool novo = m_indiceEditado == 0;
        const qint64 indice = novo ? d.postedValue(QStringLiteral("INDICE")).toLongLong() : m_indiceEditado;
        // Cleared before anything is shown, so that the next insert is not taken for an edit of
        // this request.
        m_indiceEditado = 0;
        // The saved request may fall outside the user filter; the screen then goes to the last one
        // that passes it.
        if (!MostraSolicitacao(indice))
            VaiParaUltimo();
    });
    // Without this, a new request saved after a cancelled edit would be treated as that edit, and
    // the old request would be shown.
    Agenda.afterCancel.add(this, [this](Dataset &) { m_indiceEditado = 0; });
}

bool TCad_SolManutencao::DataDistante(const QDate &data, const QDate &hoje)
{
    // Exactly 5 days is still accepted: against 15 March, 10 March gives no warning and 9 March
    // does. An invalid date never counts as distant.
    return data.isValid() && std::abs(data.daysTo(hoje)) > 5;
}

qint64 TCad_SolManutencao::SetorDaEstacao() const
{
    bool ok = false;
    const qint64 setor = iniMain(true, "setor").toLongLong(&ok);
    // A missing, non-numeric, zero or negative setting gives 0, and the new record then leaves
    // SETOR unfilled.
    return ok && setor > 0 ? setor : 0;
}

QString TCad_SolManutencao::NomeSetor(qint64 setor) const
{
    if (setor <= 0)
        return {};
    Query q(trPatrim());
    q.setSql(QStringLiteral("SELECT DESCRICAO FROM SETOR WHERE SETOR = :SETOR"));
    q.setParam(QStringLiteral("SETOR"), setor);
    return q.singleValue().toString().trimmed();
}

// ---------------------------------------------------------------- the screen

void TCad_SolManutencao::Cria()
{
    // The order counts: Ativa sets rights only on actions that already exist, and it must fix the
    // user filter before VaiParaUltimo makes the first selection.
    Acoes = criaAcoes(Programa);
    Acoes->textos.editando = QStringLiteral("Editando...");
    Acoes->auditoria = [this] { Auditoria(); };
    Setores.open();
    Ativa();
    VaiParaUltimo();
    // abre opens the lines as well; this covers the case where going to the last request left them
    // closed.
    if (!AgendaPatrim.active())
        AgendaPatrim.open();
}

void TCad_SolManutencao::Ativa()
{
    if (Acoes)
        Acoes->setDireitos(DireitosDoPrograma(Programa));
    const bool filtra = LeParametroEmpresa(QStringLiteral("VisualizaManutUsuario")).trimmed() == u"S";
    // Any value but a capital "S" shows everyone's requests. The request on screen is not reopened
    // here; the new filter applies from the next selection.
    m_usuarioFiltrado = filtra ? usuario() : 0;
}

void TCad_SolManutencao::poeFiltroUsuario()
{
    QStringList &sql = Agenda.selectSql();
    // The text continues the where line above it, hence the leading "and". Without a filter the
    // line is emptied, not removed, so the order by keeps its index.
    sql[LinhaFiltro] = m_usuarioFiltrado > 0 ? QStringLiteral(" and agenda.user1 = :USUARIO_FILTRO") : QString();
    if (m_usuarioFiltrado > 0)
        Agenda.setParam(QStringLiteral("USUARIO_FILTRO"), m_usuarioFiltrado);
}

void TCad_SolManutencao::abre(qint64 indice)
{
    Agenda.close();
    // Written again at each opening, because the line may hold another navigation condition by
    // then.
    Agenda.selectSql()[LinhaNavegacao] = QStringLiteral("where indice = :INDICE_ABERTO");
    poeFiltroUsuario();
    Agenda.setParam(QStringLiteral("INDICE_ABERTO"), indice);
    Agenda.open();
    if (!AgendaPatrim.active())
        AgendaPatrim.open();
}

NavegacaoDocumento TCad_SolManutencao::navegacao()
{
    NavegacaoDocumento nav = Documento::navegacao();
    if (m_usuarioFiltrado > 0) {
        // The same restriction as in poeFiltroUsuario, so moving between requests cannot land on
        // one that abre would then filter out.
        nav.filtro = QStringLiteral("USER1 = :USUARIO_FILTRO");
        nav.valores = {{QStringLiteral("USUARIO_FILTRO"), m_usuarioFiltrado}};
    }
    nav.janelaAnterior = 1000;
    nav.avisoInicio = QStringLiteral("Atenção você já esta no Inicio do Arquivo");
    nav.avisoFinal = QStringLiteral("Atenção você Já esta no Final do Arquivo");
    return nav;
}

void TCad_SolManutencao::AbreSolicitacao(qint64 indice)
{
    // Ignored while something is being edited, so choosing a help answer or history row does not
    // replace unsaved data.
    if (indice > 0 && !editando())
        IrPara(indice);
}

void TCad_SolManutencao::antesDeGravar()
{
    // This replaces the hour proposed for a new request, and it also runs when an existing one is
    // changed; DATA keeps what was typed.
    Agenda.fieldByName("HORA").setValue(HoraDoDia(QTime::currentTime()));
}

// ---------------------------------------------------------------- audit

QString TCad_SolManutencao::TextoAuditoria() const
{
    if (SolicitacaoMostrada() == 0)
        return {};
    const bool comAlteracao = InteiroDoCampo(Agenda.fieldByName("USER1")) > 0;
    return TextoAutoria(transFatura(), Agenda, {"USER1", "DATA1", "USER2", "DATA2"}, comAlteracao);
}

void TCad_SolManutencao::Auditoria()
{
    if (Agenda.state() != Dataset::State::Browse || SolicitacaoMostrada() == 0)
        return;
    Mensagem(TextoAuditoria(), 1);
}

// ---------------------------------------------------------------- the printed form

Report *TCad_SolManutencao::Imprimir(const QString &assunto)
{
    const qint64 indice = SolicitacaoMostrada();
    if (indice == 0)
        return nullptr;
    // Built at the first printing and reused. This object keeps ownership, so the caller must not
    // delete the returned report, and the next call prepares that same report anew.
    if (!m_ficha)
        m_ficha = std::make_shared<TFicha_SolManutencao>(trPatrim(), &m_dados);
    m_ficha->Prepara(indice, assunto);
    return m_ficha.get();
}

namespace {

TDados &dadosComPatrimonio()
{
    ContextoSistema &ctx = ContextoSistema::atual();
    // The return below dereferences the data module, so recusa must not come back to this point.
    if (!ctx.dados || !ctx.sgbd || !ctx.sgbd->TransPatrim())
        recusa(Prompter::Kind::Error, QStringLiteral("Banco de dados de Patrimônio não configurado"));
    return *ctx.dados;
}

} // namespace

// The check runs while the argument is evaluated, before the main constructor starts, so a missing
// database is refused with an error message instead of reaching the DataError of patrimDe.
TCad_SolManutencao::TCad_SolManutencao(QObject *parent) : TCad_SolManutencao(dadosComPatrimonio(), parent)
{
}
