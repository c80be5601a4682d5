// The return request's three datasets, its settings, what a new request gets, the header's
// rules and guards, the toolbar steps and the moves between requests.

#include "requests/TCad_SolDev.h"
#include "requests/ConfiguracaoPedido.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "documento/CongelaDatasets.h"
#include "documento/FuncoesDocumento.h"
#include "documento/NavegacaoDocumento.h"
#include "documento/UnidadeDeTrabalho.h"

namespace {

using Kind = Prompter::Kind;

// A line's "Saldo" is the product's balance in the stock the request goes to, not the product's
// figure of another stock.
const QString SaldoDoEstoqueDaSolicitacao = QStringLiteral(
    "LEFT JOIN SOLDEV1 ON SOLDEV1.NUMERO = SOLDEV2.NUMERO\n"
    "LEFT JOIN PRODSTOK PS ON PS.PRODUTO = SOLDEV2.CODIGO AND PS.STOK = SOLDEV1.ESTOQUE\n");

} // namespace

// The two base classes are built before the datasets, so Documento receives references to objects
// that do not exist yet and its constructor can only keep them. The request and its lines run on
// TransZelva, while ConteudoKit reads through TransFatura. The body must finish setting up the
// datasets before instalaCabecalho and instalaItens hook their rules onto them.
TCad_SolDev::TCad_SolDev(TDados &dados, QObject *parent)
    : Documento(SOLDEV1, {&SOLDEV2, &SOLDEV3},
                {QStringLiteral("SOLDEV1"), QStringLiteral("NUMERO"), QStringLiteral("GEN_SOLDEV1")}, parent),
      SessaoDocumento(dados), SOLDEV1(dados.sgbd().TransZelva(), this), SOLDEV2(dados.sgbd().TransZelva(), this),
      SOLDEV3(dados.sgbd().TransZelva(), this), ConteudoKit(dados.sgbd().TransFatura(), SOLDEV3, this)
{
    // Lines belong to a stored request: entering them saves the header first.
    politica.gravaCabecalhoNasLinhas = true;
    Estoque = m_ctx.EstoqueAtual.trimmed();
    LeConfiguracao();

    SOLDEV1.setObjectName(QStringLiteral("SOLDEV1"));
    SOLDEV1.setSelectSql(QStringLiteral("SELECT * FROM SOLDEV1\nWHERE NUMERO = :NUMERO_ABERTO"));
    SOLDEV1.setTable(QStringLiteral("SOLDEV1"), QStringLiteral("NUMERO"));
    // With parameter 0 the header starts on no particular request; abre later supplies the real
    // number through this same parameter name.
    SOLDEV1.setParam(QStringLiteral("NUMERO_ABERTO"), 0);

    SOLDEV2.setObjectName(QStringLiteral("SOLDEV2"));
    // Name, control flags, balance and unit come from left joins, so a line stays visible even
    // when its product, unit or stock row is absent; those columns are then null.
    SOLDEV2.setSelectSql(QStringLiteral(
        "SELECT SOLDEV2.*, PRODUTOS.A_NOME, PRODUTOS.CONTROLADO, PRODUTOS.ANTIBIOTICO, PS.SALDO,\n"
        "MEDIDAS.NOME AS NOMEMEDIDA\n"
        "FROM SOLDEV2\n"
        "LEFT JOIN PRODUTOS ON PRODUTOS.NUMERO = SOLDEV2.CODIGO\n"
        "LEFT JOIN MEDIDAS ON PRODUTOS.COD_EMBALAGEM = MEDIDAS.UNIDADE\n")
        + SaldoDoEstoqueDaSolicitacao + QStringLiteral(
        "WHERE SOLDEV2.NUMERO = :NUMERO\n"
        "ORDER BY SOLDEV2.SEQUENCIA"));
    SOLDEV2.setTable(QStringLiteral("SOLDEV2"), QStringLiteral("SEQUENCIA"));
    // Reads again the joined columns of one line, found by its SEQUENCIA. The column names must
    // match those of the main select, or a changed product would keep showing the old name and
    // balance.
    SOLDEV2.setRefreshSql(QStringLiteral(
        "SELECT PRODUTOS.A_NOME, PRODUTOS.CONTROLADO, PRODUTOS.ANTIBIOTICO, PS.SALDO, MEDIDAS.NOME AS NOMEMEDIDA\n"
        "FROM SOLDEV2\n"
        "LEFT JOIN PRODUTOS ON PRODUTOS.NUMERO = SOLDEV2.CODIGO\n"
        "LEFT JOIN MEDIDAS ON PRODUTOS.COD_EMBALAGEM = MEDIDAS.UNIDADE\n")
        + SaldoDoEstoqueDaSolicitacao + QStringLiteral("WHERE SOLDEV2.SEQUENCIA = :SEQUENCIA"));
    // The :NUMERO in the select is fed from the header's NUMERO, so the lines follow whichever
    // request is open.
    SOLDEV2.setMaster(&SOLDEV1);
    // Each line is committed as soon as it is posted, without waiting for a later save of the
    // header.
    SOLDEV2.setCommitAfterPost(true);

    SOLDEV3.setObjectName(QStringLiteral("SOLDEV3"));
    SOLDEV3.setSelectSql(QStringLiteral("SELECT * FROM SOLDEV3\nWHERE NUMERO = :NUMERO\nORDER BY SEQUENCIA"));
    SOLDEV3.setTable(QStringLiteral("SOLDEV3"), QStringLiteral("SEQUENCIA"));
    SOLDEV3.setMaster(&SOLDEV1);
    SOLDEV3.setCommitAfterPost(true);

    instalaCabecalho();
    instalaItens();
}

TCad_SolDev::~TCad_SolDev() = default;

// Reads the settings into members once, at construction, so the rules below compare strings in
// memory. A setting changed later is not seen until this runs again, apart from checasaida, which
// Ativa reads anew.
void TCad_SolDev::LeConfiguracao()
{
    // Values are trimmed because the rules compare them exactly, for example with "S"; a trailing
    // blank would turn the setting off.
    auto le = [](const char *nome) { return LeParametroEmpresa(QLatin1String(nome)).trimmed(); };
    xchecasaida = le("checasaida");
    xchecasaidacc = le("checasaidacc");
    xERDC = le("ERDC");
    xERDC2 = le("ERDC2");
    LoteVal = le("Lote/ValidadeObrigControlado");
    ChecarStokDevolucao = le("ChecarStokDevolucao");
    SaidaComTratamento = le("SaidaComTratamento");
    AtendimentoVisivel = AtendimentoVisivelNaEstacao(m_ctx);
    TipoEmpresa = TipoEmpresaAtual(m_dados);
}

void TCad_SolDev::Ativa()
{
    xchecasaida = LeParametroEmpresa(QStringLiteral("checasaida")).trimmed();
}

// The order matters: AtualizaTratamentos takes the attendance and treatment from the header that
// abreDocumento has just loaded.
void TCad_SolDev::abre(qint64 numero)
{
    abreDocumento(QStringLiteral("NUMERO_ABERTO"), numero);
    AtualizaTratamentos();
}

// ---------------------------------------------------------------- new rows, header rules

void TCad_SolDev::instalaCabecalho()
{
    for (const char *campo : {"CCUSTO", "DATA", "CODIGO", "A_CODIGO1"})
        SOLDEV1.addField(QLatin1String(campo)).setRequired(true);
    SOLDEV1.addField(QStringLiteral("DATA")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    SOLDEV1.addField(QStringLiteral("HORA")).setDisplayFormat(QStringLiteral("hh:nn"));
    SOLDEV1.onNewRecord.add(this, [this](Dataset &d) {
        // One reading of the clock serves DATA, HORA and DATA1, so a request started just before
        // midnight cannot get the date of one day and the time of the next.
        const QDateTime t = AgoraAoSegundo();
        // Only an expected number: the database may give another when the row is saved, which is
        // why depoisGravarCabecalho reopens by the posted key.
        d.fieldByName("NUMERO").setValue(NumeroEsperado());
        // Zero means not yet dispensed; guardaCabecalho refuses to change or delete a request once
        // this is anything else.
        d.fieldByName("NOTADEVOLUCAO").setValue(0);
        d.fieldByName("DATA").setValue(QDateTime(t.date(), QTime(0, 0)));
        d.fieldByName("HORA").setValue(HoraDoDia(t.time()));
        // CODIGO keeps who created the request, while A_CODIGO1 starts equal and moves to whoever
        // edits it later.
        d.fieldByName("CODIGO").setValue(usuario());
        d.fieldByName("A_CODIGO1").setValue(usuario());
        d.fieldByName("DATA1").setValue(t);
        // The stock is settled in steps, the last one winning. With ChecarStokDevolucao at "S" it
        // starts from the session's stock, otherwise from the station's ini value or "1". A user's
        // own estoquepadrao then replaces it: ini "1" and user "7" give 7.
        QString estoque = ChecarStokDevolucao == u"S" ? Estoque : iniMain(true, "estoque", QStringLiteral("1"));
        QString ccusto = iniMain(true, "ccusto");
        // "NADA" is the default returned when the user has no such parameter, so both it and an
        // empty text leave the station's value in place.
        const QString ccParam = LeParametroUsuario(QStringLiteral("centroDeCusto"), QStringLiteral("NADA")).trimmed();
        const QString estParam = LeParametroUsuario(QStringLiteral("estoquepadrao"), QStringLiteral("NADA")).trimmed();
        if (!ccParam.isEmpty() && ccParam != u"NADA")
            ccusto = ccParam;
        if (!estParam.isEmpty() && estParam != u"NADA")
            estoque = estParam;
        d.fieldByName("ESTOQUE").setValue(estoque.toInt());
        // Only a positive whole number is accepted. Otherwise CCUSTO stays null and, being a
        // required field, has to be filled in by the user.
        if (bool ok = false; ccusto.toInt(&ok), ok && ccusto.toInt() > 0) {
            d.fieldByName("CCUSTO").setValue(ccusto.toInt());
        }
        d.fieldByName("TIPODEVPROD").setValue(QStringLiteral("1"));
    });
    // Runs after guardaCabecalho has compared the previous A_CODIGO1 with the current user;
    // stamping it any earlier would make that comparison always match.
    SOLDEV1.afterEdit.add(this, [this](Dataset &d) {
        d.fieldByName("A_CODIGO1").setValue(usuario());
        d.fieldByName("DATA2").setValue(AgoraAoSegundo());
    });
    SOLDEV1.beforeEdit.add(this, [this](Dataset &) { guardaCabecalho(); });
    SOLDEV1.beforeDelete.add(this, [this](Dataset &) { guardaCabecalho(); });
    SOLDEV1.addField(QStringLiteral("CCUSTO")).onValidate.add(this, [this](Field &f) { validaCCusto(f); });
    SOLDEV1.addField(QStringLiteral("CODIGOINT")).onValidate.add(this, [this](Field &f) { validaAtendimento(f); });
    SOLDEV1.addField(QStringLiteral("DATA")).onValidate.add(this, [this](Field &f) { validaData(f); });
    SOLDEV1.beforePost.add(this, [this](Dataset &d) { antesGravarCabecalho(d); });
    SOLDEV1.afterPost.add(this, [this](Dataset &d) { depoisGravarCabecalho(d); });
    // Each save or delete of the header is one unit of work.
    UnidadeDeTrabalho::porGravacao(SOLDEV1);
}

// An empty cost centre passes here, since the required flag deals with it. One that is typed must
// exist and must not be marked "N"; any other ATIVO value, null included, is accepted.
void TCad_SolDev::validaCCusto(Field &f)
{
    if (f.isNull())
        return;
    Query q(transZelva());
    q.setSql(QStringLiteral("SELECT ATIVO FROM CCUSTO WHERE CCUSTO = :C"));
    q.setParam(QStringLiteral("C"), f.asLargeInt());
    q.open();
    if (q.eof())
        recusa(Kind::Warning, QStringLiteral("Centro de custo não encontrado"));
    if (Convert::toString(q.value(0)).trimmed() == u"N")
        recusa(Kind::Warning, QStringLiteral("Centro de custo desativado"));
}

// The left join keeps an attendance whose patient row is missing, so encontrado speaks for the
// attendance alone. A null admission or discharge becomes an invalid QDate, which callers must
// test with isValid before comparing.
TCad_SolDev::Atendimento TCad_SolDev::LeAtendimento(qint64 atendimento)
{
    Atendimento a;
    Query q(transFatura());
    q.setSql(QStringLiteral("SELECT P.A_NOME, C.A_DATAFAT, C.DATASAIDA FROM CPS1 C\n"
                            "LEFT JOIN PACIENTE P ON P.CODIGOPAC = C.CODIGOPAC WHERE C.CODIGOCPS = :A"));
    q.setParam(QStringLiteral("A"), atendimento);
    q.open();
    if (q.eof())
        return a;
    a.encontrado = true;
    a.paciente = Convert::toString(q.value(0)).trimmed();
    a.admissao = q.value(1).toDateTime().date();
    a.alta = q.value(2).toDateTime().date();
    return a;
}

void TCad_SolDev::validaAtendimento(Field &f)
{
    const qint64 atendimento = f.isNull() ? 0 : f.asLargeInt();
    if (atendimento == 0)
        return;
    // Lines already entered fix the attendance, as they were given for that one; they must be
    // removed before it can change.
    if ((SOLDEV2.active() && !SOLDEV2.isEmpty()) || (SOLDEV3.active() && !SOLDEV3.isEmpty()))
        recusa(Kind::Warning, QStringLiteral("Não é possivel Modificar Prontuário com itens lançados na Devolução "));
    const Atendimento a = LeAtendimento(atendimento);
    if (!a.encontrado)
        recusa(Kind::Warning, QStringLiteral("Prontuário não Encontrado"));
    if (a.alta.isValid()) {
        bool ok = false;
        // Without a numeric aceitadevolucaodias in the ini, a discharged patient is refused
        // outright. With a number, discharge may lie that many days back: with 3 on the 10th, a
        // discharge on the 7th passes and one on the 6th is refused.
        const int dias = iniMain(false, "aceitadevolucaodias").toInt(&ok);
        if (!ok)
            recusa(Kind::Warning, QStringLiteral("Paciente se Encontra de Alta!"));
        if (a.alta < QDate::currentDate().addDays(-dias))
            recusa(Kind::Warning, QStringLiteral("Paciente se Encontra de Alta a mais de ") + QString::number(dias)
                                      + QStringLiteral(" dias"));
    }
    // Offers only treatments still open, those with no end date, because this attendance is being
    // chosen now.
    Tratamentos.clear();
    Query t(transFatura());
    t.setSql(QStringLiteral("SELECT I.TRATAMENTO, T.NOME FROM INTER2 I LEFT JOIN TRATAMENTO T ON T.TRATAMENTO = I.TRATAMENTO\n"
                            "WHERE I.CODIGOINT = :A AND I.A_DATAFIM IS NULL ORDER BY I.TRATAMENTO"));
    t.setParam(QStringLiteral("A"), atendimento);
    for (t.open(); !t.eof(); t.next())
        Tratamentos.append({Convert::toInt(t.value(0)), Convert::toString(t.value(1)).trimmed()});
    // With lancatratamento at "1", a sole open treatment is filled in directly; with none or
    // several the choice is left to the user.
    if (iniMain(false, "lancatratamento", QStringLiteral("0")) == u"1" && Tratamentos.size() == 1)
        SOLDEV1.fieldByName("TRATAMENTO").setValue(Tratamentos.first().codigo);
}

// Rebuilds the treatment list for the request on screen. Unlike validaAtendimento, it also admits
// the treatment stored in the header even if it has ended, so an older request can still show its
// own. Without an attendance the list ends up empty.
void TCad_SolDev::AtualizaTratamentos()
{
    Tratamentos.clear();
    const qint64 atendimento = inteiroCabecalho("CODIGOINT");
    if (atendimento <= 0)
        return;
    Query t(transFatura());
    t.setSql(QStringLiteral("SELECT I.TRATAMENTO, T.NOME FROM INTER2 I LEFT JOIN TRATAMENTO T ON T.TRATAMENTO = I.TRATAMENTO\n"
                            "WHERE I.CODIGOINT = :A AND (I.A_DATAFIM IS NULL OR I.TRATAMENTO = :T) ORDER BY I.TRATAMENTO"));
    t.setParam(QStringLiteral("A"), atendimento);
    t.setParam(QStringLiteral("T"), inteiroCabecalho("TRATAMENTO"));
    for (t.open(); !t.eof(); t.next())
        Tratamentos.append({Convert::toInt(t.value(0)), Convert::toString(t.value(1)).trimmed()});
}

void TCad_SolDev::validaData(Field &f)
{
    if (f.isNull())
        return;
    const QDate data = f.asDateTime().date();
    // Only a warning, in both directions: a date 5 days away passes silently, 6 days away asks for
    // attention, and the value is kept either way.
    if (qAbs(data.daysTo(QDate::currentDate())) > 5)
        Prompter::current().warning(QStringLiteral("Atenção observe da Data digitada.\rData c/ diferença significante "
                                                   "em\rrelação a data atual"));
    const qint64 atendimento = InteiroDoCampo(SOLDEV1.fieldByName("CODIGOINT"));
    if (atendimento > 0) {
        const Atendimento a = LeAtendimento(atendimento);
        // Whole dates are compared, so a return on the day of admission itself is accepted.
        if (a.admissao.isValid() && a.admissao > data)
            recusa(Kind::Warning, QStringLiteral("Não é possivel solicitar devolução em data inferior a internação"));
    }
}

// Called before both edit and delete. A dispensed request is refused for everyone; one last
// stamped by another user needs a confirmation. Once such an edit is saved, A_CODIGO1 holds the
// new user, who is then no longer asked.
void TCad_SolDev::guardaCabecalho()
{
    const qint64 nota = inteiroCabecalho("NOTADEVOLUCAO");
    if (nota != 0)
        recusa(Kind::Warning, QStringLiteral("Pedido já Dispensado conf. nota de Devolução do Estoque\rnúmero: ")
                                  + QString::number(nota) + QStringLiteral(" . Não pode ser Alterado/Excluido"));
    const int autor = int(inteiroCabecalho("A_CODIGO1"));
    if (autor != 0 && autor != usuario()) {
        Query q(transFatura());
        q.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :C"));
        q.setParam(QStringLiteral("C"), autor);
        const QString nome = Convert::toString(q.singleValue()).trimmed();
        // The same query is run again with the current user's code, to name both people in the
        // question.
        q.setParam(QStringLiteral("C"), usuario());
        const QString eu = Convert::toString(q.singleValue()).trimmed();
        if (Prompter::current().message(Kind::Confirmation,
                                        QStringLiteral("Atenção! Esse pedido não foi feito por você ") + eu
                                            + QStringLiteral("\rEsse pedido foi feito pelo usuário ") + nome
                                            + QStringLiteral("\rDeseja Realmente Alterar esse Pedido?"),
                                        Prompter::Ok | Prompter::Cancel)
            != Prompter::mrOk)
            throw SilentAbort();
    }
}

void TCad_SolDev::antesGravarCabecalho(Dataset &d)
{
    // The treatment is demanded only when the request has an attendance; one made for a cost
    // centre alone is saved without it.
    if (SaidaComTratamento == u"S" && InteiroDoCampo(d.fieldByName("CODIGOINT")) > 0
        && InteiroDoCampo(d.fieldByName("TRATAMENTO")) == 0)
        recusa(Kind::Error, QStringLiteral("É obrigatório a escolha de um tratamento para paciente internado."));
    // HORA is set at every save, edits included, so it replaces the time given when the row was
    // started.
    d.fieldByName("HORA").setValue(HoraDoDia(QTime::currentTime()));
    // Noted now because the Insert state is gone once the row has been posted.
    m_gravandoNovo = d.state() == Dataset::State::Insert;
}

void TCad_SolDev::depoisGravarCabecalho(Dataset &d)
{
    // The key the database gave this request: another workstation may have saved one in between.
    const qint64 numero = d.postedValue(QStringLiteral("NUMERO")).toLongLong();
    m_gravandoNovo = false;
    abre(numero);
}

// ---------------------------------------------------------------- toolbar

void TCad_SolDev::Cria()
{
    // The callbacks are attached before the first request is shown. VaiParaUltimo comes last, so
    // the screen opens on the latest request with its actions and settings ready.
    Acoes = criaAcoes(Programa, true);
    Acoes->imprimir = [this] { Imprimir(); };
    Acoes->auditoria = [this] { Auditoria(); };
    Ativa();
    VaiParaUltimo();
}

NavegacaoDocumento TCad_SolDev::navegacao()
{
    // Starts from the base class's navigation and changes only the search windows and the two
    // end-of-list messages, leaving its other settings as they are.
    NavegacaoDocumento nav = Documento::navegacao();
    nav.janelaAnterior = 100;
    nav.janelaUltimo = 1000;
    nav.avisoInicio = QStringLiteral("Você já esta no Primeiro Registro");
    nav.avisoFinal = QStringLiteral("Você já esta no Ultimo Registro");
    return nav;
}

// ---------------------------------------------------------------- audit

QString TCad_SolDev::TextoAuditoria()
{
    if (!SOLDEV1.active() || SOLDEV1.isEmpty())
        return {};
    // The last argument tells whether a creator is recorded, which is the case when CODIGO is not
    // zero.
    return TextoAutoria(transFatura(), SOLDEV1, {"CODIGO", "DATA1", "A_CODIGO1", "DATA2"}, inteiroCabecalho("CODIGO") != 0);
}

void TCad_SolDev::Auditoria()
{
    // Nothing is shown during an insert or edit, when the author fields may hold values that are
    // not saved yet.
    if (SOLDEV1.state() != Dataset::State::Browse || SOLDEV1.isEmpty())
        return;
    Prompter::current().information(TextoAuditoria());
}

std::vector<ItemLista> TCad_SolDev::MotivosDevolucao() const
{
    // The leading :: reaches the free function; without it the name would find this member, which
    // takes no argument.
    return ::MotivosDevolucao(transZelva());
}

// Takes the data from the current system context, which must already hold it, since the pointer is
// dereferenced at once.
TCad_SolDev::TCad_SolDev(QObject *parent) : TCad_SolDev(*ContextoSistema::atual().dados, parent)
{
}
