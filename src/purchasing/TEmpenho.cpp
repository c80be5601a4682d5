// The commitment's header and lines: settings, defaults, audit stamps, the account lookup, the
// edit guards of a signed commitment or one under verification, saving and deleting.

#include "purchasing/TEmpenho.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/Generators.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"

namespace {

using Kind = Prompter::Kind;

// Line 3 is the condition: the base one (all or the user's own) plus the screen's extra one.
const char *const kSelectEmpenho =
    "SELECT E.*, (SELECT SUM(L.VALOR) FROM EMPENHO2 L WHERE L.EMPENHO_ID = E.EMPENHO_ID) AS TOTAL\n"
    "FROM EMPENHO E\n"
    "WHERE E.EMPENHO_ID = :EMPENHO_MOSTRADO\n"
    "ORDER BY E.EMPENHO_ID";

// The LEFT JOIN keeps a line in the list even when its CUSTOS_ID has no row in CUSTOS; CONTAS and
// A_NOME are then null. The refresh statement in instalaLinhas repeats this column list, so a
// column added here is needed there too.
const char *const kSelectEmpenho2 =
    "SELECT L.*, C.CONTAS, SUBSTRING(C.A_NOME FROM 1 FOR 40) AS A_NOME\n"
    "FROM EMPENHO2 L LEFT JOIN CUSTOS C ON C.CUSTOS = L.CUSTOS_ID\n"
    "WHERE L.EMPENHO_ID = :EMPENHO_ID\n"
    "ORDER BY L.EMPENHO2_ID";

// Commitments live in the finance database; an installation without one cannot open them.
Transaction &financeiro(TDados &dados)
{
    // Called from the constructor's initializer list, so a refusal leaves the constructor and no
    // half-built commitment remains. The dereference below relies on recusa not returning.
    Transaction *t = dados.sgbd().TransFinanceiro();
    if (!t)
        recusa(Kind::Error, QStringLiteral("Banco de dados financeiro não configurado"));
    return *t;
}

// This is the workstation's clock, not the database server's, so the dates stamped with it depend
// on the machine that saves.
QVariant agora()
{
    return QDateTime::currentDateTime();
}

} // namespace

// Base classes are built before members, so Documento receives Empenho and Empenho2 while they are
// still unconstructed and may only keep their addresses. Everything that configures the datasets
// therefore waits for the body, where both exist. Both are opened on the same finance transaction.
TEmpenho::TEmpenho(TDados &dados, QObject *parent)
    : Documento(Empenho, {&Empenho2}, {QStringLiteral("EMPENHO"), QStringLiteral("EMPENHO_ID"), QString()}, parent),
      SessaoDocumento(dados), Empenho(financeiro(dados), this), Empenho2(financeiro(dados), this)
{
    // Cancels the line being edited, else the header; entering the lines saves a header being
    // written first.
    politica.cancela = Politica::Cancela::MaisInterno;
    politica.destino = Politica::Destino::Fica;
    politica.gravaCabecalhoNasLinhas = true;
    instalaCabecalho();
    instalaLinhas();
}

TEmpenho::~TEmpenho() = default;

// Taken from the header dataset, so the lookups made through it run in the same transaction as the
// header and its lines.
Transaction &TEmpenho::trFinanceiro() const
{
    return Empenho.transaction();
}

// Returns the first column of the first row. No row and a null value both give nullopt, so an
// aggregate such as MIN or MAX over an empty set, which yields one row holding null, also counts
// as not found.
std::optional<qint64> TEmpenho::umNumero(const QString &sql, const QVariantMap &params) const
{
    Query q(trFinanceiro());
    q.setSql(sql);
    // The navigation passes its whole set; each statement takes the ones it names.
    for (auto it = params.begin(); it != params.end(); ++it)
        if (sql.contains(u':' + it.key()))
            q.setParam(it.key(), it.value());
    q.open();
    if (q.eof() || q.field(0).isNull())
        return std::nullopt;
    return q.field(0).asLargeInt();
}

// The code is the index into the list and must be exactly one digit after trimming: "2" and " 2 "
// give "Em verificação", while "02", "5", "x" and a blank code give an empty name. The order of
// the names is therefore part of the stored data's meaning.
QString TEmpenho::NomeStatus(const QString &codigo)
{
    static const QStringList nomes = {QStringLiteral("Aberto"), QStringLiteral("Para Analise"),
                                      QStringLiteral("Em verificação"), QStringLiteral("Devolvido"),
                                      QStringLiteral("Conformidade")};
    bool ok = false;
    const int i = codigo.trimmed().toInt(&ok);
    return ok && codigo.trimmed().size() == 1 && i >= 0 && i < nomes.size() ? nomes[i] : QString();
}

bool TEmpenho::PodeMudarStatus() const
{
    return Direitos.PodeIncluir && Direitos.PodeAlterar && Direitos.PodeExcluir;
}

// AssinaEmpenho has to be read before Navega(4), because the navigation takes its filter from
// condicaoBase(), which depends on it. User 1 gets full rights without the program's rights being
// looked up.
void TEmpenho::Cria()
{
    AssinaEmpenho = LeParametroUsuario(QStringLiteral("AssinarEmpenho"), QStringLiteral("main")).trimmed() == u"S";
    Direitos = usuario() == 1 ? AcoesCadastro::Direitos::todos() : DireitosDoPrograma(QStringLiteral("Empenho"));
    Navega(4);
}

// The range starts at the earliest P_DATAMIN among the companies, but never later than the current
// year. With an earliest date in 2021 and 2025 as the current year, it offers 2021 to 2027; with
// no date recorded it offers 2025 to 2027.
QList<int> TEmpenho::Exercicios() const
{
    int primeiro = QDate::currentDate().year();
    Query q(m_dados.sgbd().TransFatura());
    q.setSql(QStringLiteral("SELECT MIN(P_DATAMIN) FROM EMPRESAS"));
    q.open();
    if (!q.eof() && !q.field(0).isNull())
        primeiro = std::min(primeiro, q.field(0).asDateTime().date().year());
    QList<int> anos;
    for (int a = primeiro; a <= QDate::currentDate().year() + 2; ++a)
        anos << a;
    return anos;
}

// Never empty, so callers can append their own part with " AND ". The text for users who don't
// sign names :USUARIO_BASE, which whoever uses the condition must also bind, as abre, navegacao
// and CondicaoImpressao do. Both forms need the table EMPENHO under the alias E.
QString TEmpenho::condicaoBase() const
{
    return AssinaEmpenho ? QStringLiteral("E.EMPENHO_ID > 0") : QStringLiteral("E.USER1 = :USUARIO_BASE");
}

// Every opening of the header passes through here, so the limit to the user's own commitments
// holds for one record and for a list alike. The dataset is closed first because its statement is
// about to change.
void TEmpenho::abre(const QString &condicao, const QVariantMap &params)
{
    Empenho.close();
    QStringList sql = QString::fromLatin1(kSelectEmpenho).split(u'\n');
    // Index 2 is the third line of kSelectEmpenho, which must stay the WHERE line. For a user who
    // doesn't sign, opening one commitment gives "WHERE E.USER1 = :USUARIO_BASE AND E.EMPENHO_ID =
    // :EMPENHO_MOSTRADO".
    sql[2] = QStringLiteral("WHERE ") + condicaoBase() + (condicao.isEmpty() ? QString() : QStringLiteral(" AND ") + condicao);
    Empenho.selectSql() = sql;
    // The parameter exists in the statement only when condicaoBase() chose the USER1 form, so it
    // is bound under the same test.
    if (!AssinaEmpenho)
        Empenho.setParam(QStringLiteral("USUARIO_BASE"), usuario());
    for (auto it = params.begin(); it != params.end(); ++it)
        Empenho.setParam(it.key(), it.value());
    Empenho.open();
    // The lines take their key from the header as their master, so they are opened after it. Later
    // calls find them active and leave them open.
    if (!Empenho2.active())
        Empenho2.open();
    // Sent for an empty result as well, so listeners also learn that no commitment is shown.
    emit registroMudou();
}

// The base condition still applies, so for a user who doesn't sign, another user's commitment
// opens as an empty header, just like a number that doesn't exist.
void TEmpenho::abre(qint64 id)
{
    abre(QStringLiteral("E.EMPENHO_ID = :EMPENHO_MOSTRADO"), {{QStringLiteral("EMPENHO_MOSTRADO"), id}});
}

// ---------------------------------------------------------------- rules

void TEmpenho::carimba(Dataset &d, bool alteracao)
{
    // Used for header and lines, so both tables need the same eight audit columns. The suffixes
    // are not parallel: a creation fills USER1, DATA1, IP and VERSAO, a change fills USER2, DATA2,
    // IP1 and VERSAO1. IP1 thus belongs with USER2.
    d.fieldByName(alteracao ? "USER2" : "USER1").setValue(usuario());
    d.fieldByName(alteracao ? "DATA2" : "DATA1").setValue(agora());
    d.fieldByName(alteracao ? "IP1" : "IP").setValue(m_ctx.IPMaquina.left(16));
    d.fieldByName(alteracao ? "VERSAO1" : "VERSAO").setValue(m_ctx.VersaoSistema.left(25));
}

// The flag is up only during edit(), whose beforeEdit handler, guardaEdicao, is what reads it. It
// is down again before altera() and post() run, so nothing they trigger gets past the signature
// lock by accident.
void TEmpenho::gravaAlteracao(const std::function<void()> &altera, bool marcaOuAssina)
{
    m_assinando = marcaOuAssina;
    try {
        Empenho.edit();
        m_assinando = false;
        altera();
        Empenho.post();
    } catch (...) {
        // When edit() itself is refused, the flag is still set; left so, the next ordinary edit
        // would pass the lock of a signed commitment.
        m_assinando = false;
        // A refusal in beforeEdit comes before the dataset is in edit state, and then there is
        // nothing to cancel. A failure in altera() or post() does leave an open edit, which is
        // dropped before the error goes on to the caller.
        if (Empenho.isEditing())
            Empenho.cancel();
        throw;
    }
}

// One signature of the three is enough to lock the commitment. The answer concerns the header's
// current row, and the handlers of the lines use it too, so signing freezes the lines together
// with the header.
bool TEmpenho::assinado() const
{
    if (!Empenho.active() || Empenho.isEmpty())
        return false;
    for (const char *c : {"ASS_CONTADOR", "ASS_TESOUREIRO", "ASS_PRESIDENTE"})
        if (Empenho.fieldByName(QLatin1String(c)).asLargeInt() > 0)
            return true;
    return false;
}

// Stops changes in status 2 and 4; the others, such as 0, 1 and 3, pass. Any Statusatual other
// than "N" skips the check, so code that raises it must put it back even when its save fails.
void TEmpenho::guardaStatus()
{
    if (Statusatual != u"N")
        return;
    const QString status = Empenho.fieldByName("STATUSEMPENHO").asString().trimmed();
    if (status == u"2")
        recusa(Kind::Information, QStringLiteral("Empenho não pode ser alterado porque o status=\"Em verificação\""));
    if (status == u"4")
        recusa(Kind::Information, QStringLiteral("Empenho não pode ser alterado porque o status=\"Em Conformidade\""));
}

void TEmpenho::guardaEdicao()
{
    // A signature only fills its own empty role column, so it passes the lock that signed
    // commitments are under; otherwise the second and third roles could never sign.
    if (!m_assinando && assinado())
        recusa(Kind::Warning, QStringLiteral("Empenho já assinado impossível edição!"));
    // m_assinando doesn't lift this second check: a tick or a signature is also refused while the
    // status is 2 or 4.
    guardaStatus();
}

void TEmpenho::instalaCabecalho()
{
    Empenho.setObjectName(QStringLiteral("Empenho"));
    Empenho.setSelectSql(QString::fromLatin1(kSelectEmpenho));
    Empenho.setTable(QStringLiteral("EMPENHO"), QStringLiteral("EMPENHO_ID"));
    Empenho.setGenerator(QStringLiteral("EMPENHO_ID"), QStringLiteral("GEN_EMPENHO_ID"));
    // The TOTAL subquery is repeated here so that refreshing a row recomputes the sum of its
    // lines; the handler that follows saved and deleted lines depends on that.
    Empenho.setRefreshSql(QStringLiteral(
        "SELECT E.*, (SELECT SUM(L.VALOR) FROM EMPENHO2 L WHERE L.EMPENHO_ID = E.EMPENHO_ID) AS TOTAL "
        "FROM EMPENHO E WHERE E.EMPENHO_ID = :EMPENHO_ID"));
    Empenho.setCommitAfterPost(true);
    struct Obrigatorio {
        const char *campo, *rotulo;
    };
    for (const Obrigatorio o : {Obrigatorio{"FORNECEDOR", "Cód. Fornecedor"}, Obrigatorio{"TP_EMPENHO", "Tipo de Empenho"},
                                Obrigatorio{"ORCAMENTO_ANO", "Exercício"}, Obrigatorio{"OBS", "Observação"},
                                Obrigatorio{"VALIDADE", "Validade"}, Obrigatorio{"STATUS", "Status"},
                                Obrigatorio{"DEPTO_ID", "Centro de Custos"}}) {
        Field &f = Empenho.addField(QLatin1String(o.campo));
        f.setRequired(true);
        f.setDisplayLabel(QString::fromUtf8(o.rotulo));
    }
    for (const char *c : {"VALOR", "TOTAL"})
        Empenho.addField(QLatin1String(c)).setDisplayFormat(QStringLiteral("#,##0.00"));
    for (const char *c : {"DATA", "VALIDADE", "DATA_ENTREGA", "VIG_ATA_INI", "VIG_ATA_FIM"})
        Empenho.addField(QLatin1String(c)).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    for (const char *c : {"NOMEFORNECEDOR", "NOMECONTADOR", "NOMETESOUREIRO", "NOMEPRESIDENTE", "NOMESTATUS"})
        Empenho.addCalculatedField(QLatin1String(c), FieldType::String, 100);
    Empenho.addCalculatedField(QStringLiteral("COTACAO"), FieldType::BigInt);
    Empenho.onCalcFields.add(this, [this](Dataset &d) { calculaCabecalho(d); });

    // STATUS and STATUSEMPENHO are separate columns: the first starts as the number 1, the second
    // as the text "0", which NomeStatus shows as "Aberto" and which deletion requires. The
    // validity proposed is 30 days from now.
    Empenho.onNewRecord.add(this, [this](Dataset &d) {
        d.fieldByName("ORCAMENTO_ANO").setValue(QDate::currentDate().year());
        d.fieldByName("DATA").setValue(agora());
        d.fieldByName("VALIDADE").setValue(QDateTime::currentDateTime().addDays(30));
        d.fieldByName("STATUS").setValue(1);
        d.fieldByName("STATUSEMPENHO").setValue(QStringLiteral("0"));
        d.fieldByName("CHECADO").setValue(QStringLiteral("N"));
        carimba(d, false);
    });
    Empenho.beforeEdit.add(this, [this](Dataset &) { guardaEdicao(); });
    // Only a change is stamped here; a new row got its creation stamp in onNewRecord, and its
    // change columns stay untouched until the first edit.
    Empenho.beforePost.add(this, [this](Dataset &d) {
        if (d.state() == Dataset::State::Edit)
            carimba(d, true);
    });
    // Deletion is stricter than editing: statuses 1 and 3 can still be edited but not deleted. A
    // blank status counts as "Aberto".
    Empenho.beforeDelete.add(this, [this](Dataset &d) {
        if (assinado())
            recusa(Kind::Warning, QStringLiteral("Empenho já assinado impossível exclusão!"));
        const QString status = d.fieldByName("STATUSEMPENHO").asString().trimmed();
        if (!status.isEmpty() && status != u"0")
            recusa(Kind::Information, QStringLiteral("Empenho não pode ser excluido. Somente status=\"Aberto\""));
    });

    // The supplier register is read through TransZelva, so umNumero, which runs on the finance
    // transaction, can't serve here. A null value passes because the required flag already covers
    // it.
    Empenho.addField(QStringLiteral("FORNECEDOR")).onValidate.add(this, [this](Field &f) {
        if (f.isNull())
            return;
        Query q(m_dados.sgbd().TransZelva());
        q.setSql(QStringLiteral("SELECT FORNECEDOR FROM CADASTRO WHERE FORNECEDOR = :F"));
        q.setParam(QStringLiteral("F"), f.asLargeInt());
        q.open();
        if (q.eof())
            recusa(Kind::Warning, QStringLiteral("Fornecedor não Cadastrado!"));
    });
    // Departments are looked up on the finance transaction. umNumero's nullopt means the code has
    // no row.
    Empenho.addField(QStringLiteral("DEPTO_ID")).onValidate.add(this, [this](Field &f) {
        if (!f.isNull() && !umNumero(QStringLiteral("SELECT DEPTO FROM DEPARTAMENTO WHERE DEPTO = :D"),
                                     {{QStringLiteral("D"), f.asLargeInt()}}))
            recusa(Kind::Warning, QStringLiteral("Centro de Custos não Cadastrado!"));
    });

    // A new commitment is read again by the key its insert returned, never by the generator's
    // value or the user's highest number, which another workstation may have moved meanwhile.
    // A change is read again in place, so a list stays a list.
    Empenho.beforePost.add(this, [this](Dataset &d) { m_inserindo = d.state() == Dataset::State::Insert; });
    // m_inserindo is noted in beforePost because the dataset has left the insert state by the time
    // this runs, and the two cases could no longer be told apart.
    Empenho.afterPost.add(this, [this](Dataset &d) {
        if (m_inserindo)
            MostraEmpenho(d.postedValue(QStringLiteral("EMPENHO_ID")).toLongLong());
        else
            d.refresh();
    });
    Empenho.afterScroll.add(this, [this](Dataset &) { emit registroMudou(); });
}

void TEmpenho::calculaCabecalho(Dataset &d)
{
    // A missing, null, zero or negative key returns an empty text without a query. This matters
    // because the handler is run for calculated fields and can make up to five lookups for one
    // row: supplier, quotation and three signers.
    auto umTexto = [](Transaction &tr, const QString &sql, const QVariant &chave) {
        if (!chave.isValid() || chave.toLongLong() <= 0)
            return QString();
        Query q(tr);
        q.setSql(sql);
        q.setParam(QStringLiteral("C"), chave);
        q.open();
        return q.eof() ? QString() : q.field(0).asString().trimmed();
    };
    Transaction &zelva = m_dados.sgbd().TransZelva();
    d.fieldByName("NOMEFORNECEDOR")
        .setValue(umTexto(
            zelva,
            QStringLiteral("SELECT COALESCE(NULLIF(TRIM(FANTASIA), ''), NOME, '') FROM CADASTRO WHERE FORNECEDOR = :C"),
            d.fieldByName("FORNECEDOR").value()));
    // The commitment holds no quotation number itself; it is reached through the purchase order in
    // PC1_ID. Without one the field stays null instead of showing 0.
    const QString cotacao = umTexto(zelva, QStringLiteral("SELECT COTACAO FROM PC1 WHERE NUMERO = :C"),
                                    d.fieldByName("PC1_ID").value());
    d.fieldByName("COTACAO").setValue(cotacao.isEmpty() ? QVariant() : QVariant(cotacao.toLongLong()));
    const std::pair<const char *, const char *> assinantes[] = {
        {"NOMECONTADOR", "ASS_CONTADOR"}, {"NOMETESOUREIRO", "ASS_TESOUREIRO"}, {"NOMEPRESIDENTE", "ASS_PRESIDENTE"}};
    // Signature columns hold user codes, and the users' names are read through TransFatura, not
    // the finance transaction. A role not yet signed gets an empty name.
    for (const auto &[nome, campo] : assinantes)
        d.fieldByName(nome).setValue(umTexto(m_dados.sgbd().TransFatura(),
                                             QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :C"),
                                             d.fieldByName(QLatin1String(campo)).value()));
    d.fieldByName("NOMESTATUS").setValue(NomeStatus(d.fieldByName("STATUSEMPENHO").asString()));
}

void TEmpenho::instalaLinhas()
{
    Empenho2.setObjectName(QStringLiteral("Empenho2"));
    Empenho2.setSelectSql(QString::fromLatin1(kSelectEmpenho2));
    Empenho2.setTable(QStringLiteral("EMPENHO2"), QStringLiteral("EMPENHO2_ID"));
    // Reads one line by its own key, with the same joined columns as the list, so CONTAS and
    // A_NOME survive a refresh.
    Empenho2.setRefreshSql(QStringLiteral("SELECT L.*, C.CONTAS, SUBSTRING(C.A_NOME FROM 1 FOR 40) AS A_NOME "
                                          "FROM EMPENHO2 L LEFT JOIN CUSTOS C ON C.CUSTOS = L.CUSTOS_ID "
                                          "WHERE L.EMPENHO2_ID = :EMPENHO2_ID"));
    Empenho2.setGenerator(QStringLiteral("EMPENHO2_ID"), QStringLiteral("GEN_EMPENHO2_ID"));
    Empenho2.setMaster(&Empenho);
    Empenho2.setCommitAfterPost(true);
    Empenho2.addField(QStringLiteral("CUSTOS_ID")).setRequired(true);
    Empenho2.addField(QStringLiteral("CUSTOS_ID")).setDisplayLabel(QStringLiteral("Cód"));
    Empenho2.addField(QStringLiteral("VALOR")).setRequired(true);
    Empenho2.addField(QStringLiteral("VALOR")).setDisplayLabel(QStringLiteral("Valor"));
    for (const char *c : {"VALOR", "SLD_ANTERIOR", "SLD_ATUAL"})
        Empenho2.addField(QLatin1String(c)).setDisplayFormat(QStringLiteral("#,##0.00"));
    // The balances are the budget-line check's to write; the grid shows them read-only.

    auto recusaAssinado = [this](const char *texto) {
        // Looks at the header's signatures, since the lines carry none of their own.
        if (assinado())
            recusa(Kind::Warning, QString::fromUtf8(texto));
    };
    // A line needs a commitment to belong to: onNewRecord copies EmpenhoMostrado() into
    // EMPENHO_ID, and 0 means none is shown.
    Empenho2.beforeInsert.add(this, [this, recusaAssinado](Dataset &) {
        if (EmpenhoMostrado() == 0)
            recusa(Kind::Warning, QStringLiteral("Registro não encontrado!"));
        recusaAssinado("Empenho já assinado impossível edição!");
    });
    Empenho2.beforeEdit.add(this, [recusaAssinado](Dataset &) { recusaAssinado("Empenho já assinado impossível edição!"); });
    Empenho2.beforeDelete.add(this, [recusaAssinado](Dataset &) { recusaAssinado("Empenho já assinado impossível exclusão!"); });
    Empenho2.onNewRecord.add(this, [this](Dataset &d) {
        d.fieldByName("EMPENHO_ID").setValue(EmpenhoMostrado());
        // Proposes the header's whole VALOR, not what earlier lines leave of it: with a header of
        // 1500.00 and a line of 1000.00 already saved, the next line again starts at 1500.00.
        const Field &valor = Empenho.fieldByName("VALOR");
        if (!valor.isNull())
            d.fieldByName("VALOR").setValue(valor.value());
        carimba(d, false);
    });
    Empenho2.beforePost.add(this, [this](Dataset &d) {
        if (d.state() == Dataset::State::Edit)
            carimba(d, true);
        // Runs before the post so that the balances go into the same row being saved. The result
        // is deliberately not tested: a short budget brings a warning and the line is still saved.
        // The year comes from the header, not from the line's date.
        VerificaSaldoOrcamento(d.fieldByName("CUSTOS_ID").asLargeInt(),
                               int(Empenho.fieldByName("ORCAMENTO_ANO").asLargeInt()),
                               d.fieldByName("EMPENHO2_ID").asLargeInt(),
                               d.fieldByName("VALOR").asDecimal());
    });
    // Decimal() is zero, so 0.00 is accepted and -0.01 is refused.
    Empenho2.addField(QStringLiteral("VALOR")).onValidate.add(this, [](Field &f) {
        if (!f.isNull() && f.asDecimal() < Decimal())
            recusa(Kind::Information, QStringLiteral("Por favor informe valor positivo para prosseguir com o empenho."));
    });
    Empenho2.addField(QStringLiteral("CUSTOS_ID")).onValidate.add(this, [this](Field &f) {
        if (f.isNull())
            return;
        Query q(trFinanceiro());
        q.setSql(QStringLiteral("SELECT CONTAS, SUBSTRING(A_NOME FROM 1 FOR 40) FROM CUSTOS WHERE CUSTOS = :C"));
        q.setParam(QStringLiteral("C"), f.asLargeInt());
        q.open();
        if (q.eof())
            recusa(Kind::Error, QStringLiteral("Natureza da Operação Orçamentária não Identifacada!"));
    });
    // CONTAS and A_NOME come from the join with CUSTOS, so they are copied into the row here to be
    // visible before the line is saved and read again. The copy is made only while the line is
    // being inserted or edited.
    Empenho2.addField(QStringLiteral("CUSTOS_ID")).onChange.add(this, [this](Field &f) {
        if (f.isNull() || !Empenho2.isEditing())
            return;
        Query q(trFinanceiro());
        q.setSql(QStringLiteral("SELECT CONTAS, SUBSTRING(A_NOME FROM 1 FOR 40) FROM CUSTOS WHERE CUSTOS = :C"));
        q.setParam(QStringLiteral("C"), f.asLargeInt());
        q.open();
        if (!q.eof()) {
            Empenho2.fieldByName("CONTAS").setValue(q.field(0).value());
            Empenho2.fieldByName("A_NOME").setValue(q.field(1).value());
        }
    });
    // "Valor Total" of the header follows every saved or deleted line.
    auto atualizaTotal = [this](Dataset &d) {
        // The key is kept first because refreshing the header, the master of the lines, can move
        // or close them. Afterwards the lines are reopened if needed and the cursor goes back to
        // the line saved. A header under edit is not refreshed, so its pending changes are kept
        // and TOTAL waits for a later reading.
        const QVariant chave = d.postedValue(QStringLiteral("EMPENHO2_ID"));
        if (EmpenhoMostrado() > 0 && !Empenho.isEditing())
            Empenho.refresh();
        if (!d.active())
            d.open();
        if (chave.isValid())
            d.locate(QStringLiteral("EMPENHO2_ID"), chave);
    };
    Empenho2.afterPost.add(this, atualizaTotal);
    Empenho2.afterDelete.add(this, atualizaTotal);
}

// ---------------------------------------------------------------- toolbar

QString TEmpenho::TextoAuditoria()
{
    if (!Empenho.active() || Empenho.isEmpty())
        return {};
    // A null user code and a code with no row in USUARIOS both give nullopt, which lets the caller
    // tell "no name to show" from a name.
    auto nome = [this](const char *campo) -> std::optional<QString> {
        const Field &f = Empenho.fieldByName(QLatin1String(campo));
        if (f.isNull())
            return std::nullopt;
        Query q(m_dados.sgbd().TransFatura());
        q.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :C"));
        q.setParam(QStringLiteral("C"), f.asLargeInt());
        q.open();
        if (q.eof())
            return std::nullopt;
        return q.field(0).asString().trimmed();
    };
    auto texto = [this](const char *campo) {
        const Field &f = Empenho.fieldByName(QLatin1String(campo));
        if (f.isNull())
            return QString();
        // Dates are formatted explicitly, with the time; other types use their plain text.
        if (f.value().typeId() == QMetaType::QDateTime)
            return f.asDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        return f.asString().trimmed();
    };
    // Without an identifiable creator the whole text is empty, even if the other columns are
    // filled, and Auditoria then says that nothing is available.
    const auto criador = nome("USER1");
    if (!criador)
        return {};
    QStringList linhas{QStringLiteral("Responsável pela inclusão:") + *criador,
                       QStringLiteral("Data da Inclusão:") + texto("DATA1"),
                       QStringLiteral("Ip ou Máquina da Inclusão: ") + texto("IP"),
                       QStringLiteral("Versão do Aplicativo na Inclusão: ") + texto("VERSAO")};
    // The second block appears only after a change. Unlike the creator, a changing user no longer
    // found leaves just the name blank, and the date, machine and version are still shown.
    if (!Empenho.fieldByName("USER2").isNull())
        linhas << QStringLiteral("Responsável pela Ult. Alteração:") + nome("USER2").value_or(QString())
               << QStringLiteral("Data da Alteração:") + texto("DATA2")
               << QStringLiteral("Ip ou Máquina da Alteração: ") + texto("IP1")
               << QStringLiteral("Versão do Aplicativo na Alteração: ") + texto("VERSAO1");
    return linhas.join(u'\n');
}

void TEmpenho::Auditoria()
{
    const QString texto = TextoAuditoria();
    if (texto.isEmpty())
        Prompter::current().warning(QStringLiteral("Nenhuma informação Disponivel"));
    else
        Prompter::current().information(texto);
}

// Delegates to the main constructor, so the running context must already have its data module: the
// pointer is dereferenced without a test.
TEmpenho::TEmpenho(QObject *parent) : TEmpenho(*ContextoSistema::atual().dados, parent)
{
}
