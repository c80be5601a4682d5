// The partner's accounting accounts: a new account under the parent a company parameter names,
// with the next free child code of the chart; the account names shown as hints; the searches
// by account and the clear buttons.

#include "registers/TCadastro_CliFor.h"

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"

#include <QDateTime>

namespace {

// Creates accounting accounts for the partner in Fornec and keeps their codes in its columns. The
// menu handlers choose a target column and a parent code and pass both to criaConta, which finds
// the parent in the chart, asks ProximaContaFilha for the next child, inserts it and only then
// stores the new code in the partner. The chart lives in the m_contabil database with its own
// transaction, so an account stays even if the partner's edit is cancelled. The remaining methods
// show, choose, search or clear codes already held.
const char *const ParametrosFornecedor[] = {"ContabilFor",     "ContabilForServ", "ContabilSalPag",
                                            "ContabilImpPag",  "ContabilContPag", "ContabilEncSoc",
                                            "ContabilProlabore"};

} // namespace

// The account methods get their column here, but IrParaConta spells the same three names again, so
// a renamed column has to change in both places.
QString TCadastro_CliFor::ColunaDaConta(ContaAlvo alvo)
{
    switch (alvo) {
    case ContaAlvo::Cliente: return QStringLiteral("CONTABILX");
    case ContaAlvo::Fornecedor: return QStringLiteral("CONTABILX1");
    case ContaAlvo::Adiantamento: return QStringLiteral("CONTAADIANTAMENTO");
    }
    return {};
}

// Code lengths run 1, 2, 3, 5 and 8, so a child adds 1, 1, 2 or 3 digits to its parent. Under
// "21101" with children 001 and 002 the result is "21101003". The parent must arrive trimmed,
// because its length decides the level.
QString TCadastro_CliFor::ProximaContaFilha(Transaction &tr, const QString &pai)
{
    const QString p = pai;
    const qsizetype nivel = p.size();
    int segmento = 0;
    if (nivel == 1 || nivel == 2)
        segmento = 1;
    else if (nivel == 3)
        segmento = 2;
    else if (nivel == 5)
        segmento = 3;
    // Any other length has no child level: an empty parent, one of four digits, or a full account
    // of eight.
    if (segmento == 0)
        throw DataError(QStringLiteral("Erro no Calculo do Codigo Contábil"));
    int proximo = 1;
    Query q(tr);
    q.setSql(QStringLiteral("SELECT CONTAS FROM PLANOCONTAS WHERE CONTAS >= :PAI ORDER BY CONTAS"));
    q.setParam(QStringLiteral("PAI"), p);
    // Text order keeps all codes that begin with the parent together, so the first different
    // prefix ends the scan. The parent's own row has an empty segment and counts as 0. Deeper
    // accounts repeat their ancestor's segment: under "211", both "21101" and "21101001" give 01.
    for (q.open(); !q.eof(); q.next()) {
        const QString conta = q.value(0).toString().trimmed();
        if (conta.left(nivel) != p)
            break;
        const QString parte = conta.mid(nivel, segmento);
        bool ok = parte.isEmpty();
        const int n = parte.isEmpty() ? 0 : parte.toInt(&ok);
        if (!ok)
            throw DataError(QStringLiteral("Erro no Calculo do Codigo Contábil"));
        // The last segment in order is the highest, so the new code follows it; gaps left by
        // deleted accounts are not reused.
        proximo = n + 1;
    }
    q.close();
    // The limit is 10 to the power of the segment width: with three digits it is 1000, so 999 is
    // the last code that can be given.
    int limite = 1;
    for (int i = 0; i < segmento; ++i)
        limite *= 10;
    // A full level would spill into the next one and name an account of another branch.
    if (proximo >= limite)
        throw DataError(QStringLiteral("Não há código livre abaixo da conta %1: todos os códigos deste nível já "
                                       "foram usados.")
                            .arg(p));
    // Zero padding keeps the length fixed, 3 becoming "003"; without it the level rules above and
    // the text order would break.
    return p + QStringLiteral("%1").arg(proximo, segmento, 10, QChar(u'0'));
}

// Each early return leaves the column as it stands at that moment, so after a failed creation it
// holds the parent code. That is shorter than eight characters unless the parent is itself a full
// account, so the action can be repeated.
void TCadastro_CliFor::criaConta(ContaAlvo alvo, const QString &paiInformado)
{
    if (!Fornec.isEditing())
        return;
    Field &coluna = Fornec.fieldByName(ColunaDaConta(alvo));
    // Eight characters mean a complete account, so a second click does not create another one.
    if (coluna.asString().trimmed().size() == 8)
        return;
    Prompter &p = Prompter::current();
    const QString pai = paiInformado;
    {
        m_escritaDoPrograma = true;
        try {
            // The parent code is stored first, and an empty parent clears the column; the new
            // account replaces it at the end.
            coluna.setValue(pai.isEmpty() ? QVariant() : QVariant(pai));
        } catch (...) {
            m_escritaDoPrograma = false;
            throw;
        }
        m_escritaDoPrograma = false;
    }
    const QString P = pai;
    if (!m_contabil || P.isEmpty())
        return;
    // The account is this action's own: made at once in the accounting database, whatever
    // becomes of the partner's edit, which only takes its code.
    Transaction tr(*m_contabil);
    QVariant codigoContabil;
    QString contas, nome;
    bool achou = false;
    try {
        Query q(tr);
        q.setSql(QStringLiteral("SELECT codigocontabil, contas, nome from PlanoContas WHERE contas = :CONTAS"));
        q.setParam(QStringLiteral("CONTAS"), P);
        q.open();
        if (!q.eof()) {
            achou = true;
            codigoContabil = q.value(0);
            contas = q.value(1).toString().trimmed();
            nome = q.value(2).toString().trimmed();
        }
        q.close();
    } catch (const DbError &) {
        p.error(QStringLiteral("Erro ao tentar acessar ao banco de dados contabil.gdb\nFavor verificar no arquivo config.ini se o "
                               "caminho\npara o o banco existe ou se está correto"));
        return;
    }
    // A parent that the chart does not have ends the action without a message.
    if (!achou)
        return;
    // Reached when the parent code is itself a full account: it can have no children, so its data
    // are shown and nothing is created.
    if (contas.size() == 8) {
        p.error(QStringLiteral("Conta Já Cadastrada\nCodigo Resumido: ") + codigoContabil.toString() + u'\n'
                + QStringLiteral("Codigo Contábil: ") + contas + u'\n' + QStringLiteral("Descrição da Conta:") + nome);
        return;
    }
    QString candidata;
    try {
        // Uses the same transaction as the insert below. A DataError carries a message meant for
        // the user, such as a full level, while a database error gets a general one.
        candidata = ProximaContaFilha(tr, P);
    } catch (const DataError &e) {
        p.error(e.message());
        return;
    } catch (const DbError &) {
        p.error(QStringLiteral("Erro no Calculo do Codigo Contábil"));
        return;
    }
    const QString nomeParceiro = Fornec.fieldByName("NOME").asString().trimmed();
    try {
        UnidadeDeTrabalho unidade(tr);
        Query ins(tr);
        ins.setSql(QStringLiteral("INSERT INTO PLANOCONTAS (CONTAS, NOME, USER1, DATA1, DATAINICIAL, DATAFINAL, TIPO, TIPOCONTA) "
                                  "VALUES (:CONTAS, :NOME, :USER1, :DATA1, :DATAINICIAL, :DATAFINAL, :TIPO, :TIPOCONTA)"));
        ins.setParam(QStringLiteral("CONTAS"), candidata);
        // Only the first letter keeps its case: "PADARIA CENTRAL" is stored as "Padaria central",
        // cut to 40 characters.
        ins.setParam(QStringLiteral("NOME"), (nomeParceiro.left(1) + nomeParceiro.mid(1).toLower()).left(40));
        ins.setParam(QStringLiteral("USER1"), usuario().isEmpty() ? QVariant() : QVariant(usuario().toInt()));
        ins.setParam(QStringLiteral("DATA1"), QDateTime::currentDateTime());
        ins.setParam(QStringLiteral("DATAINICIAL"), QDate(2010, 1, 1));
        ins.setParam(QStringLiteral("DATAFINAL"), QDate(2050, 12, 31));
        QVariant tipo, tipoConta;
        // Supplier accounts leave TIPO and TIPOCONTA null. For the others the first digit,
        // inherited from the parent, decides: "11201001" gets 01, a code starting with 2 gets 02,
        // and one starting with 3 or more keeps TIPOCONTA null.
        if (alvo != ContaAlvo::Fornecedor) {
            tipo = QStringLiteral("S");
            const QChar primeiro = candidata.at(0);
            if (primeiro < u'2')
                tipoConta = QStringLiteral("01");
            else if (primeiro == u'2')
                tipoConta = QStringLiteral("02");
        }
        ins.setParam(QStringLiteral("TIPO"), tipo);
        ins.setParam(QStringLiteral("TIPOCONTA"), tipoConta);
        ins.exec();
        unidade.confirma();
    } catch (const DbError &) {
        p.error(QStringLiteral("Erro ao tentar cadastrar no plano de contas contábil."));
        return;
    }
    m_escritaDoPrograma = true;
    try {
        // Written only after the insert was confirmed, so the partner does not receive the code of
        // an account that failed to be created.
        coluna.setValue(candidata);
    } catch (...) {
        m_escritaDoPrograma = false;
        throw;
    }
    m_escritaDoPrograma = false;
    emit mudou();
}

void TCadastro_CliFor::Clientes1Click()
{
    criaConta(ContaAlvo::Cliente, parametro(QStringLiteral("ContabilCli")).trimmed());
}

// The item is an index into ParametrosFornecedor, from 0 for ContabilFor to 6 for
// ContabilProlabore. AdiantamentoFornecedores must stay at 7 or below, or an item under it would
// read past the array.
void TCadastro_CliFor::Fornecedores1Click(int item)
{
    if (item < 0 || item > AdiantamentoFornecedores)
        return;
    // This one item takes its parent from the partner's own CONTABILX1. As criaConta stops at
    // eight characters, it only works while that column holds a shorter code.
    const QString pai = item == AdiantamentoFornecedores
                            ? Fornec.fieldByName("CONTABILX1").asString().trimmed()
                            : parametro(QString::fromLatin1(ParametrosFornecedor[item])).trimmed();
    criaConta(ContaAlvo::Fornecedor, pai);
}

void TCadastro_CliFor::SpeedButton19Click()
{
    criaConta(ContaAlvo::Adiantamento, parametro(QStringLiteral("ContabilAdiantaFornec")).trimmed());
}

// An empty account gives a fixed text, and the advance account shares the supplier's. A filled one
// gives its name, or an empty hint when there is no accounting database or the code is not in the
// chart.
QString TCadastro_CliFor::DicaConta(ContaAlvo alvo)
{
    const QString conta = Fornec.active() ? Fornec.fieldByName(ColunaDaConta(alvo)).asString().trimmed() : QString();
    if (conta.isEmpty())
        return alvo == ContaAlvo::Cliente ? QStringLiteral("Codigo Contábil para o Cliente")
                                          : QStringLiteral("Codigo Contábil para o Fornecedor");
    if (!m_contabil)
        return {};
    // A read of its own, ended on return.
    Transaction tr(*m_contabil);
    Query q(tr);
    q.setSql(QStringLiteral("SELECT NOME FROM PLANOCONTAS WHERE CONTAS = :CONTAS"));
    q.setParam(QStringLiteral("CONTAS"), conta);
    q.open();
    QString dica;
    if (!q.eof())
        dica = QStringLiteral("Conta Contábil :") + q.value(0).toString().trimmed();
    return dica;
}

// Opens the edit when none is active, unlike criaConta and LimpaCampo, which then do nothing. The
// choice is not posted here.
void TCadastro_CliFor::EscolheConta(ContaAlvo alvo, const QString &conta)
{
    if (!Fornec.isEditing())
        Fornec.edit();
    Fornec.fieldByName(ColunaDaConta(alvo)).setAsString(conta.trimmed());
    emit mudou();
}

void TCadastro_CliFor::IrParaConta(BuscaConta busca)
{
    // A search could leave the current record, so it is refused while that record has an edit
    // open.
    if (Fornec.isEditing())
        return;
    const QString prompt = busca == BuscaConta::ContaCorrente ? QStringLiteral("Conta s/ o digito")
                                                              : QStringLiteral("Codigo Contábil");
    QString coluna;
    switch (busca) {
    case BuscaConta::Cliente: coluna = QStringLiteral("CONTABILX"); break;
    case BuscaConta::Fornecedor: coluna = QStringLiteral("CONTABILX1"); break;
    case BuscaConta::Adiantamento: coluna = QStringLiteral("CONTAADIANTAMENTO"); break;
    case BuscaConta::ContaCorrente: coluna = QStringLiteral("CONTACORRENTE"); break;
    }
    buscaTexto(prompt, coluna, false);
}

// The caller passes the column name itself, so one method serves every clear button; the change
// stays in the open edit until it is posted.
void TCadastro_CliFor::LimpaCampo(const QString &campo)
{
    if (!Fornec.isEditing())
        return;
    Fornec.fieldByName(campo).clear();
    emit mudou();
}
