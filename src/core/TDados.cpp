/*
 * Builds the data module's components on first use and holds the operations that work on them. A
 * component's definition supplies its SQL, bank, master and commit rules; dataset() and query()
 * have cria() build it and then hand out the same object, so its open state, parameters and edited
 * SQL lines are shared by everyone who asks for it. Construction sets up the two external
 * databases, then loads the company parameters before the flags that depend on them. The
 * operations reposition the shared datasets or run short-lived queries of their own.
 */
#include "core/TDados.h"

#include "core/WhatsApp.h"

#include "core/ContextoSistema.h"
#include "core/CredencialConfig.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/TDadosDefinicoes.h"
#include "core/TSGBD.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "base/ControleDeErro.h"
#include "base/Prompter.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

// Preset connection of the other installation; the screens that use it set the real paths.
const QString CaminhoZelvaExterno = QStringLiteral("matriz:/dados/zelva.fdb");
const QString CaminhoFaturaExterno = QStringLiteral("matriz:/dados/fatura.fdb");

const char *nomeDoBanco(TDados::Banco b)
{
    switch (b) {
    case TDados::Banco::Fatura: return "Fatura";
    case TDados::Banco::Zelva: return "Zelva";
    case TDados::Banco::Financeiro: return "Financeiro";
    case TDados::Banco::Patrim: return "Patrim";
    case TDados::Banco::FaturaExterno: return "FaturaExterno";
    case TDados::Banco::ZelvaExterno: return "ZelvaExterno";
    }
    return "";
}

// Reads the first column of a query that is already open. No row and a null value both become
// zero, so a caller cannot tell an absent record from a stored 0.
Decimal decimalOuZero(Query &q)
{
    return q.eof() || q.field(0).isNull() ? Decimal() : q.field(0).asDecimal();
}

} // namespace

TDados::TDados(TSGBD &sgbd, ContextoSistema &ctx)
    : m_sgbd(sgbd),
      m_ctx(ctx),
      m_zelvaExterno(QStringLiteral("ZelvaExterno")),
      m_faturaExterno(QStringLiteral("FaturaExterno")),
      m_transZelvaExterno(m_zelvaExterno),
      m_transFaturaExterno(m_faturaExterno)
{
    // The other installation's login is the installation's own secret, kept in config.ini
    // beside the others; without it its databases are not configured (see transacaoDe).
    QString usuarioExterno, senhaExterna;
    if (const IniFile *config = m_ctx.IniConfig()) {
        usuarioExterno = LeCredencialConfig(*config, QStringLiteral("sgbd"), QStringLiteral("usuarioext"));
        senhaExterna = LeCredencialConfig(*config, QStringLiteral("sgbd"), QStringLiteral("senhaext"));
    }
    for (Database *db : {&m_zelvaExterno, &m_faturaExterno}) {
        db->setUser(usuarioExterno);
        db->setPassword(senhaExterna);
    }
    m_zelvaExterno.setPath(CaminhoZelvaExterno);
    // Only this external database is given SQL dialect 1; the other keeps the default of its
    // class.
    m_zelvaExterno.setDialect(1);
    m_faturaExterno.setPath(CaminhoFaturaExterno);
    DataModuleCreate();
}

TDados::~TDados() = default;

// ---------------------------------------------------------------- creation

void TDados::DataModuleCreate()
{
    try {
        w_NumFarmacia = Convert::toInt(m_ctx.EstoqueAtual);
    } catch (...) {
        // The main window has told the user and is ending the program; nothing else is read.
        ControleDeErroException(std::current_exception());
        return;
    }
    CodigoMM = 0;
    CodigoKit = 0;

    try {
        CarregaParametros();
    } catch (...) {
        ControleDeErroException(std::current_exception());
        // Construction still completes when the handler returns, but the profile, the budget flags
        // and the colours below are not loaded.
        return;
    }

    // The text starts empty, so a parameter that is missing from the lists makes the "S"
    // comparisons below false.
    auto parametro = [this](const char *nome) {
        QString valor;
        LeParametroEmpresa(m_ctx, QLatin1String(nome), valor);
        return valor;
    };
    wPerfilEmpresa = parametro("PerfilEmpresa").toUpper();

    const IniFile *config = m_ctx.IniConfig();
    const QString orcamento = config ? config->readString(QStringLiteral("main"), QStringLiteral("orcamento"),
                                                          QStringLiteral("1"))
                                     : QStringLiteral("1");
    wOrcamentoAnual = parametro("OrcamentoAnual") == u"S";
    // Needs wOrcamentoAnual already set. The ini key defaults to "1", so the budget is on unless
    // config.ini says otherwise, and the annual budget forces it on: "0" with OrcamentoAnual "S"
    // still gives true.
    wOrcamento = orcamento == u"1" || wOrcamentoAnual;
    wOrcamentoGlobal = parametro("OrcamentoGlobal") == u"S";
    wOrcamentoViaSite = parametro("OrcamentoViaSite") == u"S";

    LeCores();
}

void TDados::CarregaParametros()
{
    // The one-entry lists go into the context before the query runs, so a failed read leaves a
    // matching pair and nothing of an earlier load. The full lists replace them only after the
    // last row. Both grow together, which keeps name and value at the same index: the first row
    // read lands at index 1 in each.
    QStringList nomes{QStringLiteral("NUMEROTOTALVETOR")};
    QStringList valores{QStringLiteral("1")};
    m_ctx.VetorConfig = nomes;
    m_ctx.VetorConfigVal = valores;

    Query q(m_sgbd.TransFatura());
    q.setSql(QStringLiteral(
        "SELECT SISTEMA, PARAMETRO, VALOR FROM EMPRESACONFIG WHERE (UPPER(SISTEMA)='ESTOQUE') AND VALOR IS NOT NULL"));
    for (q.open(); !q.eof(); q.next()) {
        nomes << q.field(1).asString();
        valores << q.field(2).asString();
    }
    q.close();
    m_ctx.VetorConfig = nomes;
    m_ctx.VetorConfigVal = valores;
}

void TDados::LeCores()
{
    // Defaults apply at two levels. A blank column, or no company row, takes the default of that
    // one colour; an exception, whether from opening the table or from converting a text, puts all
    // four back to their defaults. Startup therefore goes on even when the company table cannot be
    // read.
    try {
        Dataset &empresas = Empresas();
        if (!empresas.active())
            empresas.open();
        auto cor = [&empresas](const char *coluna, Cor padrao) {
            const QString texto
                = empresas.isEmpty() ? QString() : empresas.fieldByName(QLatin1String(coluna)).asString();
            return texto.trimmed().isEmpty() ? padrao : StringToColor(texto);
        };
        const Cor grade = cor("CORDBGRID", corPadraoDBGrid());
        const Cor gradeTitulo = cor("CORDBGRIDTIT", corPadraoDBGridTit());
        const Cor titulo = cor("CORTITULO", corPadraoTitulo());
        const Cor selecao = cor("CORSELECAO", corPadraoSelecao());
        CorDBGrid = grade;
        CorDBGridTit = gradeTitulo;
        CorTitulo = titulo;
        CorSelecao = selecao;
    } catch (...) {
        CorDBGrid = corPadraoDBGrid();
        CorDBGridTit = corPadraoDBGridTit();
        CorTitulo = corPadraoTitulo();
        CorSelecao = corPadraoSelecao();
    }
}

// ---------------------------------------------------------------- components

QString TDados::nome(Componente c)
{
    return QString::fromLatin1(definicaoComponente(c).nome);
}

TDados::Tipo TDados::tipo(Componente c)
{
    return definicaoComponente(c).tipo;
}

TDados::Banco TDados::banco(Componente c)
{
    return definicaoComponente(c).banco;
}

// Does the work of transacaoDe() but replaces its error with one that also names the component, so
// the message tells what was being used when the bank turned out not to be configured.
Transaction &TDados::transacao(Banco b, Componente c)
{
    try {
        return transacaoDe(b);
    } catch (const DataError &) {
        throw DataError(QStringLiteral("O banco de dados %1 não está configurado: %2 não pode ser usado")
                            .arg(QLatin1String(nomeDoBanco(b)), nome(c)));
    }
}

// Finds the transaction of a bank or throws; the caller never has to test for null. Financeiro and
// Patrim arrive as pointers that can be null, and an external bank counts as configured only when
// a user name was read for it from config.ini.
Transaction &TDados::transacaoDe(Banco b)
{
    Transaction *tr = nullptr;
    switch (b) {
    case Banco::Fatura: tr = &m_sgbd.TransFatura(); break;
    case Banco::Zelva: tr = &m_sgbd.TransZelva(); break;
    case Banco::Financeiro: tr = m_sgbd.TransFinanceiro(); break;
    case Banco::Patrim: tr = m_sgbd.TransPatrim(); break;
    case Banco::FaturaExterno:
        if (!m_faturaExterno.user().isEmpty())
            tr = &m_transFaturaExterno;
        break;
    case Banco::ZelvaExterno:
        if (!m_zelvaExterno.user().isEmpty())
            tr = &m_transZelvaExterno;
        break;
    }
    if (!tr)
        throw DataError(
            QStringLiteral("O banco de dados %1 não está configurado").arg(QLatin1String(nomeDoBanco(b))));
    return *tr;
}

// Builds one component from its definition and stores it under its enum value. The slot is filled
// as the last step, so an exception on the way leaves it empty and the next request builds the
// component again from the start.
void TDados::cria(Componente c)
{
    const DefinicaoComponente &d = definicaoComponente(c);
    Transaction &tr = transacao(d.banco, c);
    const size_t i = size_t(c);

    if (d.tipo == Tipo::Rascunho || d.tipo == Tipo::Comando) {
        auto q = std::make_unique<Query>(tr);
        // An empty definition leaves the query without SQL; the code that borrows it sets the
        // statement first, as pegasaldo() does.
        if (*d.select)
            q->setSql(QString::fromUtf8(d.select));
        m_queries[i] = std::move(q);
        return;
    }

    auto ds = std::make_unique<Dataset>(tr);
    ds->setObjectName(QString::fromLatin1(d.nome));
    ds->setSelectSql(QString::fromUtf8(d.select));
    if (d.tabela)
        ds->setTable(QString::fromLatin1(d.tabela), QString::fromLatin1(d.chave));
    if (d.tipo == Tipo::Consulta)
        ds->setReadOnly(true);
    if (d.gerador)
        ds->setGenerator(QString::fromLatin1(d.campoGerador), QString::fromLatin1(d.gerador));
    // Asking for the master builds it too when its slot is still empty, so one detail can bring up
    // a whole chain. The definitions must not form a cycle: as a slot is filled last, a cycle
    // would recurse without end.
    if (d.mestre != Componente::Nenhum)
        ds->setMaster(&dataset(d.mestre));

    // Every rule commits the write before anything else runs after it, so each is the
    // dataset's commit before its after-events, plus what the rule then reads again.
    auto quando = [](RegraAposGravar r) {
        return r == RegraAposGravar::Nenhuma ? Dataset::CommitAfterWrite::Never
                                             : Dataset::CommitAfterWrite::BeforeEvents;
    };
    ds->setCommitAfterWrite(quando(d.aposPost), quando(d.aposDelete));
    // Confirma gives an empty function because the commit set above is all it asks for. The
    // remaining rules run as after-events, when the write is already committed and a new read can
    // show it.
    auto regra = [this](RegraAposGravar r) -> Hook<Dataset>::Fn {
        switch (r) {
        case RegraAposGravar::Nenhuma:
        case RegraAposGravar::Confirma: return {};
        case RegraAposGravar::ConfirmaReabre: return [this](Dataset &alvo) { ConfirmaReabre(alvo); };
        case RegraAposGravar::ReabreEntra1: return [this](Dataset &alvo) { ReabreEntra1(alvo); };
        case RegraAposGravar::Contatos: return [this](Dataset &alvo) { ContatosAfterPost(alvo); };
        }
        return {};
    };
    // Rules, not receivers: a screen adding its own handlers cannot take them away.
    if (auto r = regra(d.aposPost))
        ds->afterPost.addRule(std::move(r));
    if (auto r = regra(d.aposDelete))
        ds->afterDelete.addRule(std::move(r));
    instalaRegras(c, *ds);
    m_datasets[i] = std::move(ds);
}

// Returns the shared instance of a dataset component and builds it on first use. The kind is
// checked before the slot, because queries live in a separate array: asking for one here throws
// logic_error instead of building it in the wrong place.
Dataset &TDados::dataset(Componente c)
{
    const Tipo t = tipo(c);
    if (t != Tipo::Editavel && t != Tipo::Consulta)
        throw std::logic_error("not a dataset component");
    const size_t i = size_t(c);
    if (!m_datasets[i])
        cria(c);
    return *m_datasets[i];
}

// The counterpart of dataset() for Rascunho and Comando. The object is shared, so SQL and results
// left by one user are still there for the next; borrowers close it and set their own statement,
// and must not count on a result surviving another borrower.
Query &TDados::query(Componente c)
{
    const Tipo t = tipo(c);
    if (t != Tipo::Rascunho && t != Tipo::Comando)
        throw std::logic_error("not a query component");
    const size_t i = size_t(c);
    if (!m_queries[i])
        cria(c);
    return *m_queries[i];
}

// ---------------------------------------------------------------- commit rules

void TDados::reabreNaPosicao(Dataset &ds)
{
    // Taken before closing, and a row number rather than a key: row 5 comes back as row 5, even if
    // the new read put another record there. Row 1 needs no move, since opening already starts on
    // it.
    const int posicao = ds.recNo();
    ds.close();
    ds.open();
    if (posicao > 1)
        ds.setRecNo(posicao);
}

void TDados::ConfirmaReabre(Dataset &ds)
{
    reabreNaPosicao(ds);
}

// The lines of an entry are committed like every other line, then the entry is read again so
// that its totals show the change.
void TDados::ReabreEntra1(Dataset &ds)
{
    // The entry's number comes from the NUMERO parameter of the lines and, failing that, from the
    // current record of Entra1. It must be taken before Entra1 is closed, because it is what finds
    // the same entry again after the reopening.
    QVariant numero;
    if (const Param *p = ds.params().find(QStringLiteral("NUMERO")))
        numero = p->value();
    Dataset &entra1 = Entra1();
    if (!numero.isValid() && entra1.active() && !entra1.isEmpty())
        numero = entra1.fieldByName("NUMERO").value();
    entra1.close();
    entra1.open();
    if (numero.isValid())
        entra1.locate(QStringLiteral("NUMERO"), numero);
}

void TDados::ContatosAfterPost(Dataset &ds)
{
    Dataset &fornec = Fornec();
    if (fornec.active()) {
        // Moving the supplier away and back reopens its contacts; on the first supplier the
        // move back does not happen, and neither does the move forward.
        const int antes = fornec.recNo();
        fornec.prior();
        if (fornec.recNo() != antes)
            fornec.next();
    }
}

// ---------------------------------------------------------------- shared operations

namespace {

void atribui(Query &q, const QVariantMap &valores)
{
    // Clears what the previous statement left, so a name missing from the map does not run with an
    // old value. This matters for ExecSQL, whose query is reused from one command to the next.
    q.params().clearAll();
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.setParam(it.key(), it.value());
}

} // namespace

void TDados::ExecutaSQL(const QString &sql, const QVariantMap &valores, Database *BD)
{
    // A null BD means the Fatura database. The commit is asked of the database's whole default
    // transaction, so writes already pending there go with this one. If the statement throws, the
    // commit is not reached and the error goes to the caller.
    Database &db = BD ? *BD : m_sgbd.Fatura();
    Query &q = ExecSQL();
    q.close();
    q.setTransaction(db.defaultTransaction());
    q.setSql(sql);
    atribui(q, valores);
    q.exec();
    // Confirmação própria: the one-statement command commits itself, as its callers count on; a unit holds it.
    db.defaultTransaction().commitRetaining();
}

// A read: it commits nothing of the transaction it reads on, which may hold an action's writes
// not yet confirmed.
QString TDados::ConsultaSQLCampo(const QString &sql, const QVariantMap &valores, Database *BD)
{
    Database &db = BD ? *BD : m_sgbd.Fatura();
    Transaction &tr = db.defaultTransaction();
    // Stays empty when no row comes back. The query is a local one, so a call made while a shared
    // search component is open does not disturb its result.
    QString valor;
    {
        Query q(tr);
        q.setSql(sql);
        atribui(q, valores);
        q.open();
        if (!q.eof())
            valor = q.field(0).asString();
        q.close();
    }
    return valor;
}

void TDados::AACCusto()
{
    // A dataset that is already open is left alone and keeps its current record.
    Dataset &custo = Custo();
    if (!custo.active())
        custo.open();
}

void TDados::AbrirCPRValido(int NumeroCPR)
{
    Dataset &cpr = CPRVALIDO();
    cpr.close();
    cpr.setParam(QStringLiteral("NUMEROCPR"), NumeroCPR);
    cpr.open();
}

void TDados::MudaMatMed(int w_CodigoMM)
{
    Dataset &matmed = MatMed();
    matmed.close();
    // A screen may have left a literal condition in the line; the parameter comes back with it.
    QStringList &sql = matmed.selectSql();
    // The condition is held as the second line of the SELECT, index 1. Padding makes that line
    // exist in a one-line text, and replacing it leaves the other lines as they are. The parameter
    // is set afterwards, because a literal condition left there would have no W_CODIGOMM to
    // receive it. MudaEmpresa(), FixaPaciente() and CriarFornecedorExterno() follow the same
    // layout.
    while (sql.size() < 2)
        sql << QString();
    sql[1] = QStringLiteral("WHERE CODIGOMM = :W_CODIGOMM");
    matmed.setParam(QStringLiteral("W_CODIGOMM"), w_CodigoMM);
    matmed.open();
}

void TDados::MudaEmpresa(int Empresa)
{
    Dataset &empresas = Empresas();
    empresas.close();
    QStringList &sql = empresas.selectSql();
    while (sql.size() < 2)
        sql << QString();
    sql[1] = QStringLiteral("WHERE CODIGO = :CODIGO");
    empresas.setParam(QStringLiteral("CODIGO"), Empresa);
    empresas.open();
    // An unknown company falls back to the one with code 1. If that is missing too, the dataset
    // stays open and empty, so callers still have to test for a record.
    if (empresas.isEmpty()) {
        empresas.close();
        empresas.setParam(QStringLiteral("CODIGO"), 1);
        empresas.open();
    }
}

void TDados::FixaPaciente(const QString &codigopac)
{
    Dataset &paciente = Paciente();
    // Already on this patient, so nothing is read again and the open record keeps its state. The
    // codes are compared as text: "012" does not match a stored 12 and goes through the full
    // reopening.
    if (paciente.active() && !paciente.isEmpty()
        && paciente.fieldByName("CODIGOPAC").asString() == codigopac)
        return;
    paciente.close();
    QStringList &sql = paciente.selectSql();
    while (sql.size() < 2)
        sql << QString();
    // The code is bound: a text that is not a code finds no patient instead of becoming SQL.
    sql[1] = QStringLiteral("WHERE Paciente.CODIGOPAC = :CODIGOPAC");
    bool ok = false;
    // The leading zero turns a blank code into 0 instead of a failed conversion: "" gives "0", and
    // " 12 " gives "012", which is 12. A text such as "12A" fails, is bound as null and matches no
    // patient.
    const qlonglong codigo = (u'0' + codigopac.trimmed()).toLongLong(&ok);
    paciente.setParam(QStringLiteral("CODIGOPAC"), ok ? QVariant(codigo) : QVariant());
    paciente.open();
}

Decimal TDados::produtodados(int produto, int Stok, const QString &Tipo)
{
    // The column name goes into the text: only a plain column name is accepted.
    static const QRegularExpression coluna(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!coluna.match(Tipo).hasMatch())
        throw DataError(QStringLiteral("Coluna inválida de PRODSTOK: %1").arg(Tipo));
    Query q(m_sgbd.TransZelva());
    // arg() fills both places of %1, so the column selected is also the one tested for null. The
    // pattern above has to run first, since a column name cannot be bound like the two numbers.
    q.setSql(QStringLiteral("SELECT %1 FROM PRODSTOK WHERE (produto=:PRODUTO) AND (stok=:STOK) AND (%1 is not null)")
                 .arg(Tipo));
    q.setParam(QStringLiteral("PRODUTO"), produto);
    q.setParam(QStringLiteral("STOK"), Stok);
    q.open();
    const Decimal valor = decimalOuZero(q);
    q.close();
    return valor;
}

Decimal TDados::pegasaldo(int produto, int Stok, const QDate &data)
{
    // Borrows the shared search query, so a result that was still open there is lost.
    Query &q = PesquisaGeralZelva();
    q.close();
    q.setSql(QStringLiteral("SELECT SALDO FROM SALDO_PRODUTO_STOK_DATA(:PRODUTO, :STOK, :DATA)"));
    q.setParam(QStringLiteral("PRODUTO"), produto);
    q.setParam(QStringLiteral("STOK"), Stok);
    q.setParam(QStringLiteral("DATA"), DataProcedimento(data));
    q.open();
    const Decimal saldo = decimalOuZero(q);
    q.close();
    return saldo;
}

// Gives the procedures their dates as text, day first and zero-padded, with a four-digit year: 5
// March starts "05/03/". An invalid date becomes empty text.
QString TDados::DataProcedimento(const QDate &data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

Decimal TDados::CalcUltCompra(int w_Numero, const QDate &w_Data)
{
    Query q(m_sgbd.TransZelva());
    q.setSql(QStringLiteral("select ULTIMACOMPRA from CALC_ULTPRECO( :PRODUTO, :DATA )"));
    q.setParam(QStringLiteral("PRODUTO"), w_Numero);
    q.setParam(QStringLiteral("DATA"), DataProcedimento(w_Data));
    q.open();
    const Decimal preco = decimalOuZero(q);
    q.close();
    return preco;
}

bool TDados::checaTipoTabelaConv(int convenio)
{
    // Follows the plan's tabhon to the row of tabelahon with that number and tests its padrao for
    // "8". No plan, an empty tabhon or no such row gives false. Two different shared queries are
    // needed, because the second takes its parameter from the row the first is still standing on.
    Query &plano = PesquisaGeral5();
    plano.close();
    plano.setSql(QStringLiteral("Select tabhon from convenio\n"
                                "where convenio = :CONVENIO"));
    plano.setParam(QStringLiteral("CONVENIO"), convenio);
    plano.open();
    if (plano.eof() || plano.field(0).asString().isEmpty())
        return false;

    Query &tabela = PesquisaGeral6();
    tabela.close();
    tabela.setSql(QStringLiteral("select padrao from tabelahon\n"
                                 "where numero = :NUMERO"));
    tabela.setParam(QStringLiteral("NUMERO"), plano.field(0).value());
    tabela.open();
    return !tabela.eof() && tabela.field(0).asString() == u"8";
}

void TDados::BloqueaCPSConferido()
{
    // Returning normally means the change may go on; otherwise SilentAbort leaves the caller's
    // action after the message. User code 1 sees the messages but is not stopped. With a record
    // both checked and discharged, that user gets both messages, while others get only the first.
    Dataset &cps = CPS1();
    if (cps.fieldByName("CONFERIDO").asString() == u"1") {
        Prompter::current().error(QStringLiteral("CPS já está conferido impossível alteração"));
        if (VendedorCODIGO() != 1)
            throw SilentAbort();
    }
    if (!cps.fieldByName("DATASAIDA").isNull()) {
        Prompter::current().error(QStringLiteral("CPS já está com data de alta impossível alteração"));
        if (VendedorCODIGO() != 1)
            throw SilentAbort();
    }
}

void TDados::AssinaProntuario(const QString &prontuario, const QString &cpf, const QString &pagina,
                              const QString &relatorio)
{
    {
        // One signature is kept per PRONTUARIO, CPF and PAGINA. A repeated call returns here
        // without touching the dataset, and a different RELATORIO does not make it a new
        // signature.
        Query q(m_sgbd.TransFatura());
        q.setSql(QStringLiteral("SELECT ID FROM ASSINATURAS\n"
                                "WHERE PRONTUARIO=:PRONTUARIO AND CPF=:CPF AND PAGINA=:PAGINA"));
        q.setParam(QStringLiteral("PRONTUARIO"), prontuario);
        q.setParam(QStringLiteral("CPF"), cpf);
        q.setParam(QStringLiteral("PAGINA"), pagina);
        q.open();
        if (!q.eof())
            return;
    }
    Dataset &assinaturas = Assinaturas();
    assinaturas.close();
    assinaturas.setParam(QStringLiteral("PRONTUARIO"), prontuario);
    assinaturas.open();
    assinaturas.append();
    try {
        assinaturas.fieldByName("PRONTUARIO").setAsString(prontuario);
        assinaturas.fieldByName("CPF").setAsString(cpf);
        assinaturas.fieldByName("PAGINA").setAsString(pagina);
        assinaturas.fieldByName("RELATORIO").setAsString(relatorio);
        assinaturas.post();
    } catch (...) {
        // The dataset is shared, so the half-filled insert is dropped and the dataset closed
        // before the error goes on; the next user would otherwise find it still in the middle of
        // an insert.
        assinaturas.cancel();
        assinaturas.close();
        throw;
    }
    assinaturas.close();
}

// Looks for the supplier by CGC in the stock database, and only when it is absent copies it from
// the external one, then on to finance. Returns the local code, or empty text when neither
// database has the CGC. After a copy Fornec stays open on the new supplier; when the supplier
// already existed, Fornec is not moved to it.
QString TDados::CriarFornecedorExterno(const QString &cnpj, Transaction &externo)
{
    {
        Query local(m_sgbd.TransZelva());
        local.setSql(QStringLiteral("SELECT FORNECEDOR FROM CADASTRO WHERE CGC=:CGC"));
        local.setParam(QStringLiteral("CGC"), cnpj);
        local.open();
        if (!local.eof())
            return local.field(0).asString();
    }

    Query origem(externo);
    origem.setSql(QStringLiteral("SELECT * FROM CADASTRO WHERE CGC=:CGC"));
    origem.setParam(QStringLiteral("CGC"), cnpj);
    origem.open();
    if (origem.eof())
        return {};

    // Copy into the stock database.
    Dataset &fornec = Fornec();
    if (!fornec.active())
        fornec.open();
    fornec.append();
    for (Field *campo : fornec.fields()) {
        // FORNECEDOR is left out because the external code means nothing here and the insert
        // assigns a local one. Fields of other kinds than Data are passed over as well.
        if (campo->fieldName().compare(u"FORNECEDOR", Qt::CaseInsensitive) == 0 || campo->kind() != Field::Kind::Data)
            continue;
        // Guarded field by field: a value that is refused shows a message and the remaining
        // columns are still copied.
        try {
            Field *fonte = origem.findField(campo->fieldName());
            if (!fonte)
                throw DataError(campo->fieldName());
            campo->setValue(fonte->value());
        } catch (const std::exception &) {
            Prompter::current().information(QStringLiteral("Erro na copia do campo(Banco Estoque):")
                                            + campo->fieldName());
        }
    }
    try {
        fornec.post();
    } catch (...) {
        // Post also runs the commit and the after-events, so it can fail once the row is no longer
        // being edited; only an insert still pending is cancelled.
        if (fornec.isEditing())
            fornec.cancel();
        throw;
    }
    // The code is the one the insert trigger gave; the commit rule has reopened the dataset.
    const QVariant novo = fornec.postedValue(QStringLiteral("FORNECEDOR"));
    const QString codigo = Convert::toString(novo);
    // Reopened on the new record alone, because the finance copy below takes its values from the
    // current row of this dataset.
    fornec.close();
    QStringList &sql = fornec.selectSql();
    while (sql.size() < 2)
        sql << QString();
    sql[1] = QStringLiteral("WHERE FORNECEDOR = :FORNECEDOR");
    fornec.setParam(QStringLiteral("FORNECEDOR"), novo);
    fornec.open();

    // Copy into the finance database; the local supplier stays whatever happens there.
    Dataset *fin = nullptr;
    try {
        fin = &FornecFin();
        if (!fin->active())
            fin->open();
        fin->append();
        for (Field *campo : fin->fields()) {
            // Unlike the first copy, this one does not leave FORNECEDOR out, so the finance record
            // receives the same code as the stock record.
            if (campo->kind() != Field::Kind::Data)
                continue;
            try {
                Field *fonte = fornec.findField(campo->fieldName());
                if (!fonte)
                    throw DataError(campo->fieldName());
                campo->setValue(fonte->value());
            } catch (const std::exception &) {
                Prompter::current().warning(QStringLiteral("Erro na copia do campo(Banco Financeiro):")
                                            + campo->fieldName());
            }
        }
        fin->post();
        fin->close();
    } catch (const std::exception &) {
        Prompter::current().warning(
            QStringLiteral("Não foi possivel a criação do fornecedor na tabela do financeiro"));
        // Still null when FornecFin() itself threw, as it does when the finance database is not
        // configured; there is then nothing to cancel or close.
        if (fin) {
            if (fin->isEditing())
                fin->cancel();
            fin->close();
        }
    }
    return codigo;
}

bool TDados::LoginDinamico()
{
    Dataset &empresas = Empresas();
    if (!empresas.active())
        empresas.open();
    // True lets the action go on. The login window is asked for only when the company's
    // LOGINDINAMICO is exactly "S" and the user is not code 1; from there the result is the
    // window's own answer. MostraLogin has to be installed before that point, or the call throws.
    if (empresas.isEmpty() || empresas.fieldByName("LOGINDINAMICO").asString() != u"S"
        || VendedorCODIGO() == 1)
        return true;
    if (!MostraLogin)
        throw DataError(QStringLiteral("A janela de login não está disponível"));
    return MostraLogin();
}

int TDados::VendedorCODIGO()
{
    // An open Vendedor record wins over the login kept in the context. Without one the login text
    // is converted: " 7 " gives 7, while a text that is not a number gives 0, which does not pass
    // the checks for user 1.
    Dataset &vendedor = Vendedor();
    if (vendedor.active() && !vendedor.isEmpty())
        return vendedor.fieldByName("CODIGO").asInteger();
    bool ok = false;
    const int codigo = m_ctx.UsuarioEmUso.trimmed().toInt(&ok);
    return ok ? codigo : 0;
}

QString TDados::SendToWhatsapp(const QString &sSend, const QString &sContact, const QString &sID, const QString &sType,
                               const QString &sBody, const QString &alerta)
{
    // The leading :: reaches the free function; without it the name would resolve to this method,
    // which would call itself without end.
    return ::SendToWhatsapp(sSend, sContact, sID, sType, sBody, alerta);
}
