/*
 * Shows who created and last changed a record, and describes and stores field changes. The box
 * looks up both user codes in the main database and assembles one text broken by carriage returns.
 * The log side turns old and new field values into text, keeps the differences as lines, and sends
 * such text with its table and key to a stored procedure. Both sides work on the main transaction,
 * and only the log write commits it.
 */
#include "core/Auditoria.h"

#include "core/FuncoesBanco.h"
#include "core/Parametros.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/Decimal.h"
#include "data/Query.h"
#include "base/Prompter.h"

namespace {

struct Responsavel {
    QString nome;
    QString departamento;
};

// Gives empty names for an empty code, a code that is not a number or a user not found, so the
// caller can test nome. The LEFT JOIN keeps a user whose department is missing; only departamento
// is then empty.
Responsavel responsavel(const QString &codigo)
{
    if (codigo.isEmpty())
        return {};
    bool numero = false;
    const qlonglong valor = codigo.trimmed().toLongLong(&numero);
    // A code that is no number names no user.
    if (!numero)
        return {};
    Query q(TransacaoPrincipal());
    q.sql() = QStringList{QStringLiteral("SELECT Usuarios.A_NOME, Depto.NOME AS NOME FROM USUARIOS"),
                          QStringLiteral("LEFT JOIN DEPTO Depto ON (Depto.DEPTO=Usuarios.DEPTO )"),
                          QStringLiteral("WHERE Usuarios.CODIGO=:CODIGO")};
    q.setParam(QStringLiteral("CODIGO"), valor);
    q.open();
    if (q.eof())
        return {};
    return {q.fieldByName("A_NOME").asString(), q.fieldByName("NOME").asString()};
}

} // namespace

void MostraAuditoria(const QString &User1, const QString &User2, const QString &Data1, const QString &Data2,
                     const QString &IP1, const QString &Versao1, const QString &IP2, const QString &Versao2)
{
    Prompter &prompter = Prompter::current();
    if (User1.isEmpty() && User2.isEmpty()) {
        // The box is shown before the throw because SilentAbort itself brings no message to the
        // user.
        prompter.information(QStringLiteral("Sem dados da auditoria do Registro!"));
        throw SilentAbort();
    }

    const Responsavel criador = responsavel(User1);
    const Responsavel alterador = responsavel(User2);
    const QChar quebra = u'\r';

    QString texto;
    // A last changer selects the two-part text. Otherwise User1 is certainly filled, since both
    // empty has already thrown, and "0" there means no known author.
    if (!User2.isEmpty()) {
        // A creator whose name was not found loses this block, while the address and version lines
        // below still appear.
        if (!criador.nome.isEmpty()) {
            texto += QStringLiteral("Responsável pela inclusão/Geração: ") + User1 + QStringLiteral(" - ") + criador.nome
                     + quebra + QStringLiteral("Departamento do Usuário: ") + criador.departamento + quebra
                     + QStringLiteral("Data da inclusão: ") + Data1 + quebra;
        }
        if (!IP1.isEmpty())
            texto += QStringLiteral("Ip da máquina de inclusao:") + IP1 + quebra;
        if (!Versao1.isEmpty())
            texto += QStringLiteral("Versão na inclusao:") + Versao1 + quebra;
        texto += quebra + QStringLiteral("Responsável pela ultima alteração: ") + User2 + QStringLiteral(" - ")
                 + alterador.nome + quebra + QStringLiteral("Departamento do Usuário: ") + alterador.departamento
                 + quebra + QStringLiteral("Data da alteração: ") + Data2 + quebra;
        if (!IP2.isEmpty())
            texto += QStringLiteral("Ip da máquina da alteração:") + IP2 + quebra;
        if (!Versao2.isEmpty())
            texto += QStringLiteral("Versão na alteração:") + Versao2;
    } else if (User1 != u"0") {
        texto += QStringLiteral("Responsável pela inclusão: ") + User1 + QStringLiteral(" - ") + criador.nome + quebra
                 + QStringLiteral("Departamento do Usuário: ") + criador.departamento + quebra
                 + QStringLiteral("Data da inclusão: ") + Data1 + quebra;
        if (!IP1.isEmpty())
            texto += QStringLiteral("Ip da máquina da inclusao:") + IP1 + quebra;
        if (!Versao1.isEmpty())
            texto += QStringLiteral("Versão na inclusao:") + Versao1 + quebra;
    } else {
        texto = QStringLiteral("Nenhuma Informação Disponível sobre autoria da informação");
    }
    prompter.information(texto);
}

QString VariantParaTexto(const QVariant &valor)
{
    if (!valor.isValid())
        return {};
    switch (valor.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    // Keys and codes of BIGINT columns belong in the log as much as any other integer.
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return valor.toString();
    case QMetaType::Float:
    case QMetaType::Double:
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written 0,3 and not
        // 0,30000000000000004.
        return QString::number(valor.toDouble(), 'g', 15).replace(u'.', u',');
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return valor.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    case QMetaType::QString:
        return valor.toString();
    default:
        // The type id of Decimal is known only at run time, so it cannot be a case label.
        if (valor.metaType() == QMetaType::fromType<Decimal>())
            return valor.value<Decimal>().toString().replace(u'.', u',');
        return {};
    }
}

QString DescreveAlteracoes(const Dataset &ds)
{
    QStringList linhas;
    for (const Field *f : ds.fields()) {
        if (f->kind() != Field::Kind::Data || f->dataType() == FieldType::Blob || f->dataType() == FieldType::Memo)
            continue;
        const QString antes = VariantParaTexto(f->oldValue());
        const QString depois = VariantParaTexto(f->value());
        // The texts are compared, not the values: a date-time moved from 08:00 to 17:00 on the
        // same day reads alike and gives no line, as does null against an empty text.
        if (antes == depois)
            continue;
        const QString nome = f->displayLabel();
        // Equal texts were skipped, so at most one side is empty: 5 to 7 gives both parts, an
        // empty antes leaves only Apos, and the last branch is a cleared field.
        if (!antes.isEmpty() && !depois.isEmpty())
            linhas << nome + QStringLiteral("= Ant: ") + antes + QStringLiteral(" Apos: ") + depois;
        else if (antes.isEmpty())
            linhas << nome + QStringLiteral("= Apos: ") + depois;
        else
            linhas << nome + QStringLiteral("= Ant: ") + antes;
    }
    return linhas.join(u'\r');
}

void GravaLogTabela(const QString &Sistema, const QString &NomeTabela, int CodUsuario, double ChaveTabela,
                    const QString &Conteudo)
{
    QString logTabelas;
    LeParametroEmpresa(QStringLiteral("Logtabelas"), logTabelas);
    // The comparison is exact: a lower-case "s" leaves the log off.
    if (logTabelas != u"S")
        return;

    const QString naoInformado = QStringLiteral("Não Informado");
    const QString sistema = Sistema.isEmpty() ? naoInformado : Sistema;
    const QString tabela = NomeTabela.isEmpty() ? naoInformado : NomeTabela;
    // Zero and negative keys are stored as 0, so -1 is sent as 0; the user code below follows the
    // same rule.
    const double chave = ChaveTabela <= 0 ? 0.0 : ChaveTabela;
    const int usuario = CodUsuario <= 0 ? 0 : CodUsuario;
    // With no changes DescreveAlteracoes gives an empty text, and no row is written for it.
    if (Conteudo.isEmpty())
        return;

    try {
        Transaction &tr = TransacaoPrincipal();
        {
            Query q(tr);
            q.setSql(QStringLiteral(
                "SELECT INDICE FROM INS_logtabelas( :SISTEMA, :NOMETABELA, :CHAVETABELA, :CODUSUARIO, :CONTEUDO );"));
            q.paramByName(QStringLiteral("SISTEMA")).setAsString(sistema);
            q.paramByName(QStringLiteral("NOMETABELA")).setAsString(tabela);
            q.paramByName(QStringLiteral("CHAVETABELA")).setAsFloat(chave);
            q.paramByName(QStringLiteral("CODUSUARIO")).setAsInteger(usuario);
            q.paramByName(QStringLiteral("CONTEUDO")).setAsString(Conteudo);
            // Opening the select is what runs the procedure; the INDICE it returns is not read.
            q.open();
        }
        // Confirmação própria: the log row of a record already posted; a unit of work around the action holds it.
        tr.commitRetaining();
    } catch (const std::exception &) {
        // The record the log describes is already posted; a log that cannot be written must
        // not turn that into a failure.
    }
}
