// Saving and deleting a partner: the checks in their order, the code reserved for both
// databases, the finance copy written before the stock row, the field rules of the tax numbers
// and accounting codes, and the re-copy of every partner.

#include "registers/TCadastro_CliFor.h"

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/FuncoesValidacao.h"
#include "core/Generators.h"
#include "core/Parametros.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/UsosDoCadastro.h"
#include "registers/CadastroSimples.h"

#include <utility>
#include <vector>

namespace {

// A field holding only spaces counts as not filled in, just like null.
bool vazio(const Field &f)
{
    return f.isNull() || f.asString().trimmed().isEmpty();
}

// ValidaCNPJ can reject a number by throwing DataError as well as by returning false; both become
// false here. Any other exception goes through to the caller.
bool cnpjValido(const QString &cnpj)
{
    try {
        return ValidaCNPJ(cnpj);
    } catch (const DataError &) {
        return false;
    }
}

// The closing sentence goes on a line of its own and is left out, with its line break, when fim is
// empty.
QString textoDuplicado(qint64 codigo, const QString &nome, const QString &fim)
{
    QString s = QStringLiteral("Cliente / Fornecedor já está cadastrado\nNUMERO: ") + QString::number(codigo)
                + QStringLiteral("\nNOME: ") + nome;
    if (!fim.isEmpty())
        s += u'\n' + fim;
    return s;
}

} // namespace

// ---------------------------------------------------------------- save

bool TCadastro_CliFor::duplicadoCnpj(const QString &cnpj, bool cancelaInsercao)
{
    // Returns true when a partner with this CNPJ is stored, after telling the user which one. The
    // search does not leave out the partner being edited, so it only makes sense for one not yet
    // saved.
    qint64 codigo = 0;
    QString nome;
    {
        // The block ends the query before any message box waits for the user, which is why code
        // and name are copied out of it.
        Query q(m_trZelva);
        q.setSql(QStringLiteral("select  FORNECEDOR, NOME, CGC from CADASTRO\nWhere CGC = :CGC"));
        q.setParam(QStringLiteral("CGC"), cnpj);
        q.open();
        if (q.eof())
            return false;
        codigo = q.value(0).toLongLong();
        nome = q.value(1).toString().trimmed();
    }
    Prompter &p = Prompter::current();
    // A filled CNPJ always ends here: the message is shown, and the insertion is cancelled only if
    // the caller asked for it. ChecaGravacao passes false, so the typed data stays on screen. The
    // question further down is reached only with cancelaInsercao set and a blank CNPJ.
    if (!cancelaInsercao || !cnpj.isEmpty()) {
        p.message(Prompter::Kind::Information, textoDuplicado(codigo, nome, QStringLiteral("O Cadastro Será Finalizado...")),
                  Prompter::Ok, QStringLiteral("Dados duplicados"));
        if (cancelaInsercao)
            Fornec.cancel();
        return true;
    }
    p.message(Prompter::Kind::Information, textoDuplicado(codigo, nome, {}), Prompter::Ok, QStringLiteral("Dados duplicados"));
    if (p.message(Prompter::Kind::Confirmation, QStringLiteral("Deseja Cancelar a inserção?"), Prompter::Yes | Prompter::No,
                  QStringLiteral("Cancelamento de Inserção"))
        == Prompter::mrYes) {
        // The insertion is dropped before the existing partner is opened in the same dataset.
        // Answering No keeps the insertion, but the result is still true.
        Fornec.cancel();
        AbreFornecedor(codigo);
    }
    return true;
}

// Decides which accounting codes this partner must have. The parameters switch the required flags
// on at each call, and the branches below switch one off according to the type. The flag lives on
// the field and outlasts the call, so setting it again is what restores it for the next partner.
bool TCadastro_CliFor::PegaPendencia()
{
    Field &cliente = Fornec.fieldByName("CONTABILX");
    Field &fornecedor = Fornec.fieldByName("CONTABILX1");
    if (parametro(QStringLiteral("ContabilCliente")) == u"S")
        cliente.setRequired(true);
    if (parametro(QStringLiteral("ContabilFornecedor")) == u"S")
        fornecedor.setRequired(true);
    Prompter &p = Prompter::current();
    const QString titulo = QStringLiteral("Cód. Contábil Nulo");
    const QString msgCliente = QStringLiteral("Campo Cód. Contábil Cliente não foi preenchido");
    const QString msgFornecedor = QStringLiteral("Campo Cód. Contábil Fornecedor não foi preenchido");
    const QString tipo = Fornec.fieldByName("TIPO").asString().trimmed();
    if (tipo.isEmpty()) {
        p.message(Prompter::Kind::Error, QStringLiteral("Campo Tipo deve ser preenchido"), Prompter::Ok,
                  QStringLiteral("Campo nulo"));
        emit focaCampo(QStringLiteral("TIPO"));
    }
    // A pure client needs no supplier account. That flag is taken off before anything else, as it
    // would otherwise still demand the code when the row is posted.
    if (tipo == u"Cliente" && fornecedor.required()) {
        fornecedor.setRequired(false);
        if (cliente.required() && vazio(cliente)) {
            p.message(Prompter::Kind::Error, msgCliente, Prompter::Ok, titulo);
            return false;
        }
        return true;
    }
    // The mirror case: a pure supplier is released from the client account.
    if (tipo == u"Fornecedor" && cliente.required()) {
        cliente.setRequired(false);
        if (fornecedor.required() && vazio(fornecedor)) {
            p.message(Prompter::Kind::Error, msgFornecedor, Prompter::Ok, titulo);
            return false;
        }
        return true;
    }
    // Both codes are needed. The supplier's is tested first, so when both are blank the user hears
    // about that one and meets the other on the next try.
    if (tipo == u"Ambos" && cliente.required() && fornecedor.required()) {
        if (vazio(fornecedor)) {
            p.message(Prompter::Kind::Error, msgFornecedor, Prompter::Ok, titulo);
            return false;
        }
        if (vazio(cliente)) {
            p.message(Prompter::Kind::Error, msgCliente, Prompter::Ok, titulo);
            return false;
        }
    }
    return true;
}

// Runs the checks from cheapest to most demanding and stops at the first refusal, each of which
// has already shown its own message. A blank CNPJ is accepted and skips the first two.
bool TCadastro_CliFor::ChecaGravacao()
{
    const QString cnpj = Fornec.fieldByName("CGC").asString().trimmed();
    if (!cnpj.isEmpty() && !cnpjValido(cnpj)) {
        Prompter::current().warning(QStringLiteral("C.N.P.J. Inválido"));
        emit focaCampo(QStringLiteral("CGC"));
        return false;
    }
    // Tested only on insertion, since a partner already stored would find its own row and be
    // refused as its own duplicate.
    if (Fornec.state() == Dataset::State::Insert && !cnpj.isEmpty() && duplicadoCnpj(cnpj, false))
        return false;
    return PegaPendencia();
}

// The save as a whole: flush the controls, check, post, read the row back, announce it. Outside
// edit mode it does nothing.
void TCadastro_CliFor::ActGravarExecute()
{
    if (!Fornec.isEditing())
        return;
    // The bound controls hand over what was typed before the checks read it.
    emit Fornec.updateRecord();
    // The reason was already shown, so the exception carries no message. It is thrown instead of
    // returning so that callers, such as the re-copy of all partners, can tell a refused save from
    // a finished one.
    if (!ChecaGravacao())
        throw SilentAbort();
    // Has to be read before the post, which takes the dataset out of the Insert state.
    const bool novo = Fornec.state() == Dataset::State::Insert;
    Fornec.post();
    AbreFornecedor(CodigoAtual());
    emit mudou();
    if (novo && w_Voltar)
        std::exchange(w_Voltar, {})();
}

// Prepares a row for posting in a fixed order: code, finance copy, then the note for the insert
// trigger. An existing partner goes through the copy only.
void TCadastro_CliFor::FornecBeforePost(Dataset &ds)
{
    if (ds.state() == Dataset::State::Insert) {
        // Taken once per new partner: a save tried again after a failure keeps its code, and
        // no other workstation can be handed the same one.
        if (m_chaveReservada == 0)
            m_chaveReservada = AvancaGenerator(m_trZelva, QStringLiteral("GEN_FORNECEDOR"), 1);
        // Must come before copiaFinanceiro, which uses FORNECEDOR to find or create the finance
        // row.
        ds.fieldByName("FORNECEDOR").setValue(m_chaveReservada);
    }
    // If the copy throws, the stock row is not posted, so a partner is not saved in stock while
    // missing from finance.
    copiaFinanceiro(ds);
    if (ds.state() == Dataset::State::Insert) {
        // The insert trigger keeps the code this transaction names as reserved, once.
        Query q(m_trZelva);
        // Firebird sets context variables through a function, so it needs a SELECT to run in;
        // RDB$DATABASE has exactly one row, so it is called once. The USER_TRANSACTION scope ends
        // with the transaction, hence the use of the stock transaction.
        q.setSql(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'CADASTRO_CHAVE_RESERVADA', :CHAVE) "
                                "FROM RDB$DATABASE"));
        // Context variables hold text, so the number is sent as a string.
        q.setParam(QStringLiteral("CHAVE"), QString::number(m_chaveReservada));
        q.singleValue();
    }
}

// Brings the finance row into line with ds, creating it if it is absent. An old partner that
// finance never had is therefore added the next time it is saved.
void TCadastro_CliFor::copiaFinanceiro(Dataset &ds)
{
    if (!m_financeiro)
        return;
    FornecFin.close();
    FornecFin.setParam(QStringLiteral("FORNECEDOR"), ds.fieldByName("FORNECEDOR").value());
    try {
        FornecFin.open();
        if (FornecFin.isEmpty())
            FornecFin.append();
        else
            FornecFin.edit();
        // Columns are matched by name. Those that exist only in finance keep their values, and
        // calculated or lookup fields are passed over because they have no column to write to.
        for (Field *campo : FornecFin.fields()) {
            if (campo->kind() != Field::Kind::Data)
                continue;
            if (const Field *fonte = ds.findField(campo->fieldName()))
                campo->setValue(fonte->value());
        }
        FornecFin.post();
    } catch (...) {
        // The save's unit of work rolls back whatever it wrote.
        if (FornecFin.isEditing())
            FornecFin.cancel();
        throw;
    }
}

void TCadastro_CliFor::FornecAfterPost(Dataset &)
{
    // Given up only once the post has succeeded. If code 812 was reserved and the post failed, the
    // retry uses 812 again; after success the 0 makes the next new partner draw a new one.
    m_chaveReservada = 0;
}

// ---------------------------------------------------------------- delete

bool TCadastro_CliFor::temLancamentos(qint64 codigo)
{
    // Without a finance database there can be no titles to protect.
    if (!m_financeiro)
        return false;
    // A read of its own, ended on return.
    Transaction tr(*m_financeiro);
    Query q(tr);
    q.setSql(QStringLiteral("select NUMEROCPR\nFROM CPR1 CPR1\nWHERE CPR1.CLIFOR = :CLIFOR"));
    q.setParam(QStringLiteral("CLIFOR"), codigo);
    q.open();
    // One row is enough for the answer, so the result is neither counted nor read through.
    return !q.eof();
}

// Returns true only if the partner has no finance titles and the user presses Ok. The titles are
// checked first, so nobody is asked to confirm a deletion that would then be refused.
bool TCadastro_CliFor::confirmaExclusao()
{
    Prompter &p = Prompter::current();
    // A partner with finance titles keeps its row and its contacts.
    if (temLancamentos(CodigoAtual())) {
        p.information(QStringLiteral("Este fornenedor possui lançamentos Financeiros, não será possível exclui-lo do "
                                     "sistema, entre em contato com o Administrador."));
        return false;
    }
    return p.message(Prompter::Kind::Confirmation, QStringLiteral("Deseja apagar o Registro?"),
                     Prompter::Ok | Prompter::Cancel)
           == Prompter::mrOk;
}

// A partner that rows of any database name (entries, orders, quotations, price links, stocks,
// finance titles...) keeps its row: refused with how many of each use it, before the question
// and again as the row is deleted. Empty when nothing names it.
QString TCadastro_CliFor::TextoDoUso()
{
    // A partner still being inserted has no stored row, so nothing can refer to it yet.
    if (!Fornec.active() || Fornec.isEmpty() || Fornec.state() == Dataset::State::Insert)
        return {};
    std::vector<Database *> bancos = CadastroSimples::BancosDosCadastros();
    bancos.push_back(m_financeiro);
    // The search asks for the key value by column name, and the lambda answers from the current
    // row; a column the dataset lacks gives an invalid QVariant instead of an error.
    const std::vector<UsoDoCadastro> usos =
        contaUsosDoCadastro(Fornec.transaction(), bancos, QStringLiteral("CADASTRO"), [this](const QString &campo) {
            const Field *f = Fornec.findField(campo);
            return f ? f->value() : QVariant();
        });
    if (usos.empty())
        return {};
    return QStringLiteral("Impossível excluir: este registro está em uso em %1.").arg(textoUsosDoCadastro(usos));
}

// Code 0 means no partner is selected. Uses in any database are looked for first, then finance
// titles, then the user is asked; the row is removed only after all three, and the register moves
// to the last partner.
void TCadastro_CliFor::ExcluirClick()
{
    if (CodigoAtual() == 0)
        return;
    if (const QString uso = TextoDoUso(); !uso.isEmpty()) {
        Prompter::current().warning(uso);
        return;
    }
    if (!confirmaExclusao())
        return;
    Fornec.remove();
    ultimo();
    emit mudou();
}

// ---------------------------------------------------------------- field rules

void TCadastro_CliFor::FornecCPFValidate(Field &f)
{
    // A blank CPF is allowed. Otherwise it must be 11 characters without punctuation:
    // "123.456.789-09" has 14 and is refused on length alone, before the check digits are looked
    // at. Each refusal shows its message and throws, so the value is not accepted.
    const QString cpf = f.asString().trimmed();
    if (cpf.isEmpty())
        return;
    Prompter &p = Prompter::current();
    if (cpf.size() != 11) {
        p.error(QStringLiteral("        A T E N Ç Ã O      Deve-se Digitar CPF Valido\nsem ., / ou - "));
        throw SilentAbort();
    }
    bool valido = false;
    // As with the CNPJ, a DataError from the validation counts as an invalid number and gets the
    // same message.
    try {
        valido = ValidaCPF(cpf);
    } catch (const DataError &) {
        valido = false;
    }
    if (!valido) {
        p.error(QStringLiteral("Número de C.P.F. Invalido."));
        throw SilentAbort();
    }
}

// Returns false only when another partner has this CPF, in which case the insertion has already
// been cancelled and the caller must not go on with it. Stored partners are not tested, because
// they would match themselves.
bool TCadastro_CliFor::w_CPFExit(const QString &cpf)
{
    const QString valor = cpf.trimmed();
    if (PermiteDuplicarCPF || valor.isEmpty() || Fornec.state() != Dataset::State::Insert)
        return true;
    Query q(m_trZelva);
    q.setSql(QStringLiteral("SELECT FORNECEDOR, NOME, CPF from CADASTRO Where CPF = :CPF"));
    q.setParam(QStringLiteral("CPF"), valor);
    q.open();
    if (q.eof())
        return true;
    const qint64 codigo = q.value(0).toLongLong();
    const QString nome = q.value(1).toString().trimmed();
    // Code and name are already copied, so the query can be closed before the message waits for an
    // answer.
    q.close();
    Prompter::current().warning(textoDuplicado(codigo, nome, QStringLiteral("O Cadastro será Finalizado...")));
    Fornec.cancel();
    return false;
}

// Accepts an account only if it exists in the chart of accounts. Blank values pass, and without an
// accounting database there is nothing to compare with, so every value passes.
void TCadastro_CliFor::FornecCONTABILXValidate(Field &f)
{
    const QString conta = f.asString().trimmed();
    // The account creation writes a parent it has just read and a child it has just made.
    if (conta.isEmpty() || m_escritaDoPrograma)
        return;
    if (!m_contabil)
        return;
    // Kept outside the block so that the read transaction is over before the message box holds
    // things up.
    bool achou = false;
    {
        // A read of its own, ended with the block.
        Transaction tr(*m_contabil);
        Query q(tr);
        q.setSql(QStringLiteral("SELECT NOME FROM PLANOCONTAS WHERE CONTAS = :CONTAS"));
        q.setParam(QStringLiteral("CONTAS"), conta);
        q.open();
        achou = !q.eof();
    }
    if (!achou) {
        Prompter::current().information(QStringLiteral("Conta Contábil não encontrada"));
        throw SilentAbort();
    }
}

// ---------------------------------------------------------------- re-copy to finance

void TCadastro_CliFor::SincronizarCadastrocomEstoque1Click()
{
    // All codes are collected before the first save, so no cursor stays open over the table while
    // its rows are being rewritten.
    std::vector<qint64> codigos;
    {
        Query q(m_trZelva);
        q.setSql(QStringLiteral("SELECT FORNECEDOR FROM CADASTRO"));
        for (q.open(); !q.eof(); q.next())
            codigos.push_back(q.value(0).toLongLong());
    }
    // Each partner goes through the register's own edit and save actions, so it meets the usual
    // checks and is copied to finance on the way.
    for (qint64 codigo : codigos) {
        // Drops the edit left behind by a partner refused in the previous round, or by the user
        // before the run started.
        if (Fornec.isEditing())
            Fornec.cancel();
        // A partner that can no longer be opened, for instance one deleted since the list was
        // read, is skipped.
        if (!AbreFornecedor(codigo))
            continue;
        // Only a refusal by the checks is absorbed; a database error is not caught and ends the
        // run.
        try {
            Acoes.executa(AcoesCadastro::Alterar);
            Acoes.executa(AcoesCadastro::Salvar);
        } catch (const SilentAbort &) {
            // A partner the checks refuse stays as it was; the run goes on.
        }
    }
    // The last partner has no following round to cancel its edit, so a refusal there is cleared
    // here.
    if (Fornec.isEditing())
        Fornec.cancel();
    emit mudou();
}
