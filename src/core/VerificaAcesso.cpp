/*
 * Decides whether the logged user may run a named program and keeps the program table that those
 * names are registered in. A check opens the program table unfiltered, registers an unknown name,
 * then looks for the user's right, first among the loaded rows and then in the database. A granted
 * check can still end in SilentAbort when the program's kind demands a fingerprint. The menu
 * rebuild works on the same program dataset, whose SQL and cursor are therefore shared state that
 * both paths move.
 */
#include "core/VerificaAcesso.h"

#include "core/ContextoSistema.h"
#include "core/FuncoesBanco.h"
#include "core/TDados.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "base/Prompter.h"

#include <stdexcept>

namespace {

const QString LinhaTodos = QStringLiteral("WHERE (1=1)");
const QString TabelaDireitosPadrao = QStringLiteral("ACESSOSC");

// Holds the installed reader in a function-local static, built on first use, so it does not depend
// on the initialisation order of other source files. It starts as an empty std::function, which
// tests false.
IdentificacaoDigital &identificacaoDigital()
{
    static IdentificacaoDigital f;
    return f;
}

// The program table must hold every row: its second line becomes the catch-all condition
// (dropping the ordering that stood there) and it is opened.
void AbreTodosProgramas(Dataset &Programa)
{
    QStringList &sql = Programa.selectSql();
    // value(1) gives an empty string when the SQL has fewer than two lines, so a short list also
    // enters this branch and is resized before index 1 is written. Once the line is in place,
    // later calls leave an open dataset open.
    if (sql.value(1) != LinhaTodos) {
        Programa.close();
        if (sql.size() < 2)
            sql.resize(2);
        sql[1] = LinhaTodos;
    }
    if (!Programa.active())
        Programa.open();
}

// The rights table named by the first line of the rights dataset ("select * from ACESSOSC").
QString TabelaDireitos(const Dataset &Acesso)
{
    // For "select * from ACESSOSC" the words are select, *, from, ACESSOSC: i = 2 matches FROM and
    // word 3 is returned. The result is pasted into SQL text, where a table name cannot be bound
    // as a parameter, so a word that fails IdentificadorSimples is passed over and the default
    // table serves instead.
    const QStringList palavras = Acesso.selectSql().value(0).split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < palavras.size(); ++i) {
        if (palavras.at(i).compare(u"FROM", Qt::CaseInsensitive) == 0 && IdentificadorSimples(palavras.at(i + 1)))
            return palavras.at(i + 1);
    }
    return TabelaDireitosPadrao;
}

void Registra(Dataset &Programa, const QString &nome, int MenuHorizontal, int MenuVertical, int SubMenu,
              const QString &Tipo)
{
    try {
        Programa.append();
        Programa.fieldByName("PROGRAMA").setAsString(nome);
        Programa.fieldByName("MENUHORIZONTAL").setAsInteger(MenuHorizontal);
        Programa.fieldByName("MENUVERTICAL").setAsInteger(MenuVertical);
        Programa.fieldByName("SUBMENU").setAsInteger(SubMenu);
        // Only the first character is stored as the kind; an empty Tipo stores an empty kind.
        Programa.fieldByName("RELATORIO").setAsString(Tipo.left(1));
        Programa.post();
    } catch (const std::exception &) {
        // A name another workstation registered meanwhile, or a lost connection: the check
        // goes on without the registration.
        if (Programa.isEditing())
            Programa.cancel();
    }
}

// Kind "D": the fingerprint read must be the user's own, otherwise the operation ends quietly.
void ConfereDigital(Dataset &Programa, const QString &nome, const QString &usuario)
{
    // A program without a row, or with another kind, needs no fingerprint and returns here. Past
    // this point an empty reading is refused as well as a different user, so having no reader
    // installed blocks the program.
    if (Programa.lookup(QStringLiteral("PROGRAMA"), {nome}, QStringLiteral("RELATORIO")).toString() != u"D")
        return;
    const IdentificacaoDigital &identifica = identificacaoDigital();
    const QString lido = identifica ? identifica() : QString();
    if (lido.isEmpty() || lido.trimmed() != usuario.trimmed())
        throw SilentAbort();
}

} // namespace

TabelasAcesso TabelasAcessoAtuais()
{
    ContextoSistema &ctx = ContextoSistema::atual();
    if (!ctx.dados)
        throw std::logic_error("the central data module is not created");
    // The datasets are references into the central data module and must not outlive it; the user
    // is a copy, so a later change of user needs a new call.
    return {ctx.dados->Programa(), ctx.dados->Acesso(), ctx.UsuarioEmUso};
}

QString NomeProgramaArmazenado(const QString &Programa)
{
    // The second trim matters when the cut falls just after a blank: if character 46 is a blank,
    // the name ends up with 45 characters or fewer.
    return Programa.trimmed().left(TamanhoNomePrograma).trimmed();
}

bool VerificaAcesso(const QString &Programa, int MenuHorizontal, int MenuVertical, int SubMenu, const QString &Tipo)
{
    return VerificaAcesso(TabelasAcessoAtuais(), Programa, MenuHorizontal, MenuVertical, SubMenu, Tipo);
}

bool VerificaAcesso(const TabelasAcesso &tabelas, const QString &Programa, int MenuHorizontal, int MenuVertical,
                    int SubMenu, const QString &Tipo)
{
    const QString nome = NomeProgramaArmazenado(Programa);
    Dataset &programa = tabelas.Programa;
    Dataset &acesso = tabelas.Acesso;

    // Registration comes before any decision on rights, so a name is listed for the rights editor
    // even when this user is then refused.
    AbreTodosProgramas(programa);
    programa.locate(QStringLiteral("PROGRAMA"), nome);
    // The row under the cursor decides, not the result of locate: a stored "CLIENTES  " counts as
    // "Clientes". The empty test comes first because there would be no row to compare.
    if (programa.isEmpty()
        || programa.fieldByName("PROGRAMA").asString().trimmed().compare(nome, Qt::CaseInsensitive)
               != 0)
        Registra(programa, nome, MenuHorizontal, MenuVertical, SubMenu, Tipo);

    // User "1" skips the rights table, but not the fingerprint demanded by kind "D".
    if (tabelas.UsuarioEmUso == u"1") {
        ConfereDigital(programa, nome, tabelas.UsuarioEmUso);
        return true;
    }
    if (!acesso.active())
        return false;

    bool numero = false;
    // OPERADOR is compared as a number, so a user code that is not an integer has no rights.
    const int operador = tabelas.UsuarioEmUso.trimmed().toInt(&numero);
    if (!numero)
        return false;

    if (acesso.locate(QStringLiteral("OPERADOR;PROGRAMA"), {operador, nome})) {
        ConfereDigital(programa, nome, tabelas.UsuarioEmUso);
        return true;
    }

    // A right given by another workstation after the rights were loaded. The name is bound,
    // and the row found is the one the screen then reads the four rights from.
    Query q(acesso.transaction());
    q.setSql(QStringLiteral("SELECT ACESSO FROM %1 WHERE OPERADOR = :OPERADOR AND TRIM(PROGRAMA) = :PROGRAMA")
                 .arg(TabelaDireitos(acesso)));
    q.setParam(QStringLiteral("OPERADOR"), operador);
    q.setParam(QStringLiteral("PROGRAMA"), nome);
    q.open();
    if (q.eof())
        return false;
    const QVariant chave = q.value(QStringLiteral("ACESSO"));
    q.close();
    // The row is looked up by its key among the loaded rows first; the refresh is needed only when
    // the right was added after loading. The cursor must end on this row for the caller to read
    // its permissions.
    if (!acesso.locate(QStringLiteral("ACESSO"), chave)) {
        acesso.refresh();
        acesso.locate(QStringLiteral("ACESSO"), chave);
    }
    ConfereDigital(programa, nome, tabelas.UsuarioEmUso);
    return true;
}

QString MapeiaMenu(const std::vector<ItemMapeavel> &Menu)
{
    return MapeiaMenu(TabelasAcessoAtuais().Programa, Menu);
}

QString MapeiaMenu(Dataset &Programa, const std::vector<ItemMapeavel> &Menu)
{
    AbreTodosProgramas(Programa);
    Programa.first();
    // Each removal reopens the table and starts again from the first row, while "P" rows are
    // stepped over. The loop ends because every restart follows the loss of one row.
    while (!Programa.eof()) {
        if (Programa.fieldByName("RELATORIO").asString() != u"P") {
            Programa.remove();
            Programa.close();
            Programa.open();
            Programa.first();
        } else {
            Programa.next();
        }
    }

    for (const ItemMapeavel &item : Menu) {
        if (item.Caption == u"-" || item.Tag != 0)
            continue;
        try {
            Programa.append();
            Programa.fieldByName("MENUHORIZONTAL").setAsInteger(item.MenuHorizontal);
            Programa.fieldByName("MENUVERTICAL").setAsInteger(item.MenuVertical);
            Programa.fieldByName("SUBMENU").setAsInteger(item.SubMenu);
            if (item.SubMenu < 0)
                Programa.fieldByName("RELATORIO").setAsString(QStringLiteral("F"));
            Programa.fieldByName("PROGRAMA")
                .setAsString(TiraTodosEComercial(item.Caption).left(TamanhoNomePrograma));
            Programa.post();
        } catch (const std::exception &) {
            Prompter::current().warning(QStringLiteral("Erro ao Criar acesso:") + item.Caption);
            if (Programa.isEditing())
                Programa.cancel();
        }
    }
    return QStringLiteral("Menu Gerado com Sucesso!");
}

QString TiraEComercial(const QString &Texto)
{
    const qsizetype i = Texto.lastIndexOf(u'&');
    // Removes one mark only: "&Gravar" gives "Gravar" and "A && B" gives "A & B". A lone "&" is
    // kept.
    if (i < 0 || Texto.size() == 1)
        return Texto;
    QString resultado = Texto;
    resultado.remove(i, 1);
    return resultado;
}

QString TiraTodosEComercial(const QString &Texto)
{
    QString resultado = Texto;
    resultado.remove(u'&');
    return resultado;
}

void setIdentificacaoDigital(IdentificacaoDigital identifica)
{
    // Replaces the earlier reader; passing an empty function goes back to identifying nobody.
    identificacaoDigital() = std::move(identifica);
}
