/*
 * Runs small lookups on the main database, each as a Query in the shared transaction that
 * TransacaoPrincipal takes from the current context. Values travel as bound parameters, while
 * names that become part of the SQL text pass an identifier check first. The context must be
 * installed and its sgbd set before these reads are called.
 */
#include "core/FuncoesBanco.h"

#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "base/Prompter.h"

#include <stdexcept>

namespace {

void exigeIdentificador(const QString &nome)
{
    if (!IdentificadorSimples(nome))
        throw DataError(QStringLiteral("Nome de tabela ou campo inválido: \"%1\"").arg(nome));
}

} // namespace

Transaction &TransacaoPrincipal()
{
    TSGBD *sgbd = ContextoSistema::atual().sgbd;
    if (!sgbd)
        throw DataError(QStringLiteral("O banco de dados principal (Fatura) não está configurado"));
    return sgbd->TransFatura();
}

bool IdentificadorSimples(const QString &nome)
{
    // isLetter() alone would accept 'É', so the first character must also be below 128; a leading
    // digit, "_" or "$" is refused.
    if (nome.isEmpty() || !(nome.front().isLetter() && nome.front().unicode() < 128))
        return false;
    for (QChar c : nome) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_'
                        || u == '$';
        if (!ok)
            return false;
    }
    return true;
}

QString BuscaCampoTabela(const QString &Tabela, const QString &CampoChave, const QVariant &Valor,
                         const QString &CampoRetorno, const QString &Mensagem)
{
    // SQL cannot bind table or column names, so all three are checked before being joined into the
    // statement.
    exigeIdentificador(Tabela);
    exigeIdentificador(CampoChave);
    exigeIdentificador(CampoRetorno);

    // The value is bound, not pasted between apostrophes: a name such as D'ÁVILA must find its row.
    Query q(TransacaoPrincipal());
    q.sql() = QStringList{QStringLiteral("SELECT ") + CampoRetorno + QStringLiteral(" FROM ") + Tabela,
                          QStringLiteral("WHERE ") + CampoChave + QStringLiteral(" = :VALOR")};
    q.setParam(QStringLiteral("VALOR"), Valor);
    q.open();
    if (q.eof()) {
        Prompter::current().warning(Mensagem.isEmpty() ? QStringLiteral("Registro não Encontrado") : Mensagem);
        return {};
    }
    // Only the first row is read, so a key column with duplicates yields whichever row the
    // database returns first.
    return q.field(0).asString();
}

QDateTime DataHoraServidor()
{
    Query q(TransacaoPrincipal());
    q.setSql(QStringLiteral("SELECT * FROM AGORA"));
    q.open();
    return q.eof() ? QDateTime() : q.field(0).asDateTime();
}

std::vector<Aniversariante> AniversariantesDoDia(const QDate &dia)
{
    Query q(TransacaoPrincipal());
    // The inner join leaves out users whose department has no row in DEPTO. The year is not
    // compared, so a birth on 29 February matches only when `dia` is a 29 February.
    q.sql() = QStringList{
        QStringLiteral("select U.A_NOME, D.NOME FROM USUARIOS U"),
        QStringLiteral("INNER JOIN DEPTO D ON (D.Depto=U.Depto )"),
        QStringLiteral("WHERE ( extract(day from U.NASCIMENTO)=:DIA AND extract(month from U.NASCIMENTO)=:MES) "
                       "AND U.ATIVO='S' "),
    };
    q.setParam(QStringLiteral("DIA"), dia.day());
    q.setParam(QStringLiteral("MES"), dia.month());
    std::vector<Aniversariante> lista;
    for (q.open(); !q.eof(); q.next())
        lista.push_back({q.field(0).asString(), q.field(1).asString()});
    return lista;
}
