/*
 * Adds the cost-centre rules to the common register by hooking handlers onto the events of Tabela.
 * A change of code is followed in two steps: the code is remembered when editing begins and
 * compared when the row is posted, and a different code is looked up in the exit, entry and return
 * tables. Deletion is checked from ConfereExclusao, and the client/supplier code is validated as
 * the field changes, bringing its name along. Several of these checks stop the operation by
 * showing a message and throwing SilentAbort.
 */
#include "registers/TCad_CCusto.h"

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TSGBD.h"
#include "data/Query.h"

TCad_CCusto::TCad_CCusto(Transaction &tr, QObject *parent)
    : CadastroSimples(membroCadastro(QStringLiteral("TCad_CCusto")), tr, parent)
{
    Tabela.afterInsert.add(this, [this](Dataset &ds) { CustoAfterInsert(ds); });
    Tabela.beforeEdit.add(this, [this](Dataset &ds) { CustoBeforeEdit(ds); });
    Tabela.beforePost.add(this, [this](Dataset &ds) { CustoBeforePost(ds); });
    Acoes.setVisivel(AcoesCadastro::BuscaNome, true);
    Acoes.buscaNome = [this] { SpeedButton1Click(); };
    // The hook is attached to the field itself, so it also runs for a code set by the lookup and
    // not just for a typed one.
    Tabela.addField(QStringLiteral("CLIFOR")).onValidate.add(this, [this](Field &f) { CustoCLIFORValidate(f); });
}

TCad_CCusto::~TCad_CCusto() = default;

// The state before the lookup decides what happens after it. If the user was already editing, the
// choice stays in the open edit. Otherwise an edit opened by the lookup is saved when it changed
// something and cancelled when it did not, so the row is not left in edit mode.
void TCad_CCusto::BotaoConsulta(const QString &campo)
{
    const bool editava = Tabela.isEditing();
    CadastroSimples::BotaoConsulta(campo);
    if (!editava && Tabela.isEditing() && Tabela.modified())
        Acoes.executa(AcoesCadastro::Salvar);
    else if (!editava && Tabela.isEditing())
        Tabela.cancel();
}

// Without a lookup connected nothing happens. A lookup closed without a choice gives no value, and
// a code of 0 or below is ignored, so the list stays where it is.
void TCad_CCusto::SpeedButton1Click()
{
    if (!consulta)
        return;
    const std::optional<QVariant> chave = consulta(QStringLiteral("CCUSTO"));
    if (chave && chave->toLongLong() > 0)
        Tabela.locate(QStringLiteral("CCUSTO"), chave->toLongLong());
}

// Permission is given by exactly "S" after trimming. "NADA", a lower-case "s" or any other text
// means no.
bool TCad_CCusto::PodeMudarCodigo()
{
    return LeParametroUsuario(QStringLiteral("ModificarNumeroCCusto"), QStringLiteral("NADA")).trimmed() == u"S";
}

// These values are set on the new row before the user types, so they can still be changed before
// saving.
void TCad_CCusto::CustoAfterInsert(Dataset &ds)
{
    ds.fieldByName("CODKANDRO").setAsString(QStringLiteral("1"));
    ds.fieldByName("MOVIMENTAESTOQUE").setAsString(QStringLiteral("S"));
    ds.fieldByName("ATIVO").setAsString(QStringLiteral("S"));
}

// By the time of posting the field already holds the new code, so the old one has to be kept here.
void TCad_CCusto::CustoBeforeEdit(Dataset &ds)
{
    m_codigoEdicao = ds.fieldByName("CCUSTO").value();
}

void TCad_CCusto::CustoBeforePost(Dataset &ds)
{
    Field &movimenta = ds.fieldByName("MOVIMENTAESTOQUE");
    // Done before the code is compared, because an unchanged code leaves the method early and the
    // letter must be normalised in that case too.
    if (!movimenta.isNull())
        movimenta.setAsString(movimenta.asString().toUpper());
    const QVariant codigo = ds.fieldByName("CCUSTO").value();
    // A null code counts as 0 here. Editing 12 without touching the code returns at this point;
    // changing 12 to 15 goes on and looks for documents that carry 15, the new code. A new row is
    // compared with the code of the last edit, or with 0 if there was none, and a null code then
    // matches no document.
    if (codigo.toLongLong() == m_codigoEdicao.toLongLong())
        return;
    // A code that documents already carry would tie them to another cost centre.
    struct Documento {
        const char *sql;
        const char *texto;
    };
    // Each query returns at most the latest document by date. Its number must stay the first
    // column, because field(0) is appended to the message.
    static const Documento documentos[] = {
        {"select first 1 codsaida, ccusto from saida1 where ccusto = :CCUSTO order by data desc",
         "Não foi possivel modificar Centro de Custo\rpois já foi utilizada na saída: "},
        {"select first 1 numero, ccusto from entra1 where ccusto = :CCUSTO order by data desc",
         "Não foi possivel modificar Centro de Custo\rpois já foi utilizada na entrada: "},
        {"select first 1 numero, ccusto from dev1 where ccusto = :CCUSTO order by data desc",
         "Não foi possivel modificar Centro de Custo\rpois já foi utilizada na entrada: "},
    };
    for (const Documento &d : documentos) {
        Query q(ds.transaction());
        q.setSql(QString::fromUtf8(d.sql));
        q.setParam(QStringLiteral("CCUSTO"), codigo);
        q.open();
        if (!q.eof())
            Recusa(QString::fromUtf8(d.texto) + q.field(0).asString());
        q.close();
    }
}

// A row still being inserted is not in the database, so there is nothing to count for it. The
// exits are checked before the base class so that their message comes first.
void TCad_CCusto::ConfereExclusao()
{
    if (Tabela.active() && !Tabela.isEmpty() && Tabela.state() != Dataset::State::Insert)
        CustoBeforeDelete(Tabela);
    CadastroSimples::ConfereExclusao();
}

// Counts the exits with this code: 0 lets the deletion go on, 1 gives the singular message and 3
// gives "existem 3 registros". SilentAbort then ends the deletion after the message has been
// shown.
void TCad_CCusto::CustoBeforeDelete(Dataset &ds)
{
    Query q(ds.transaction());
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE CCUSTO = :CCUSTO"));
    q.setParam(QStringLiteral("CCUSTO"), ds.fieldByName("CCUSTO").value());
    const qint64 saidas = q.singleValue().toLongLong();
    if (saidas > 0) {
        Prompter::current().error(
            saidas == 1 ? QStringLiteral("Não é possivel Excluir este Registro existe 1 registro em Cadastro de Saidas")
                        : QStringLiteral("Não é possivel Excluir este Registro existem %1 registros em Cadastro de Saidas")
                              .arg(saidas));
        throw SilentAbort();
    }
}

// NOME is optional in the dataset, hence the null checks. A code missing from CADASTRO throws
// before NOME is touched, so the earlier name remains; a code that exists replaces it with the
// registered name.
void TCad_CCusto::CustoCLIFORValidate(Field &f)
{
    Dataset &ds = *f.dataset();
    Field *nome = ds.findField("NOME");
    // An emptied code leaves the cost centre without client/supplier.
    if (f.isNull() || f.asString().trimmed().isEmpty()) {
        if (nome)
            nome->clear();
        return;
    }
    Query q(ds.transaction());
    q.setSql(QStringLiteral("SELECT FORNECEDOR, NOME FROM CADASTRO WHERE FORNECEDOR = :FORNECEDOR"));
    q.setParam(QStringLiteral("FORNECEDOR"), f.value());
    q.open();
    if (q.eof()) {
        Prompter::current().error(QStringLiteral("Fornecedor não Cadastrado!"));
        throw SilentAbort();
    }
    if (nome)
        nome->setAsString(q.field(1).asString());
}
