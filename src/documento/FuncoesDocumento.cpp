/*
 * Helpers shared by document screens: times cut to the second, numbers read from fields or typed
 * text, the order of a line grid, and small lookups in the database. The lookups run on the
 * transaction the caller hands in and keep nothing between calls. Missing input mostly yields 0,
 * an empty text or an empty list; typed text that is not a number is refused instead.
 * InteiroDoCampo and NomeDoUsuario together feed TextoAutoria.
 */
#include "documento/FuncoesDocumento.h"

#include "base/Recusa.h"
#include "core/FuncoesPrescricao.h"
#include "data/Dataset.h"
#include "data/Query.h"

QDateTime AgoraAoSegundo()
{
    // The clock is read once, so date and time cannot come from either side of midnight. The
    // rebuilt time leaves the milliseconds at zero.
    const QDateTime t = QDateTime::currentDateTime();
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}

QDateTime HoraDoDia(const QTime &hora)
{
    // The date is the same for every hour, so two results compare by time of day alone.
    return QDateTime(QDate(1899, 12, 30), QTime(hora.hour(), hora.minute(), hora.second()));
}

qint64 InteiroDoCampo(const Field &f)
{
    if (f.isNull())
        return 0;
    bool ok = false;
    // Text such as "12" is read directly, without passing through a decimal; text such as "12.00"
    // fails here and falls back to the field's decimal value.
    const qint64 n = f.asString().trimmed().toLongLong(&ok);
    return ok ? n : qint64(f.asDecimal().toInt64());
}

std::optional<qint64> NumeroDigitado(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    // Also reached by digits too large for 64 bits, not just by letters.
    if (!ok)
        recusa(Prompter::Kind::Error, QStringLiteral("'%1' não é um número válido").arg(t));
    return n;
}

void OrdenaLinhas(Dataset &linhas, const QString &ordem)
{
    QStringList &sql = linhas.selectSql();
    // Replacing the last line keeps repeated sorts from piling up clauses. It is recognised only
    // as a line starting with "ORDER BY" in capitals, so `ordem` should be a whole clause written
    // that way.
    if (!sql.isEmpty() && sql.last().startsWith(QStringLiteral("ORDER BY")))
        sql.last() = ordem;
    else
        sql << ordem;
    // An open dataset must run its select again to show the new order; a closed one picks it up
    // when next opened.
    if (linhas.active()) {
        linhas.close();
        linhas.open();
    }
}

QString AlternaOrdem(Dataset &linhas, const QString &ordem, bool &descendente)
{
    // Flipped before use: starting from false, "ORDER BY X" becomes "ORDER BY X DESC", and the
    // next call gives ASC. The caller keeps the flag and passes `ordem` without a direction.
    descendente = !descendente;
    const QString linha = ordem + (descendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    OrdenaLinhas(linhas, linha);
    return linha;
}

qint64 ProdutoPorCodPublico(Transaction &estoque, const QString &codigo)
{
    if (codigo.trimmed().isEmpty())
        return 0;
    Query q(estoque);
    q.setSql(QStringLiteral("select numero from produtos where codpublico = :CODPUBLICO"));
    q.setParam(QStringLiteral("CODPUBLICO"), codigo.trimmed());
    return q.singleValue().toLongLong();
}

bool PoeAtendimentoDoMapa(const std::function<qint64()> &mapa, Dataset &cabecalho)
{
    if (!mapa)
        return false;
    const qint64 atendimento = mapa();
    // Checked after the map returns, so the header's state at that moment decides whether the
    // number is written.
    if (atendimento <= 0 || !cabecalho.isEditing())
        return false;
    cabecalho.fieldByName("CODIGOINT").setValue(atendimento);
    return true;
}

QString NomeDoUsuario(Transaction &principal, qint64 codigo)
{
    if (codigo <= 0)
        return {};
    Query q(principal);
    q.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), codigo);
    return q.singleValue().toString().trimmed();
}

QString TextoAutoria(Transaction &principal, const Dataset &cabecalho, const ColunasAutoria &colunas, bool comAlteracao)
{
    // An empty user column reads as 0, for which NomeDoUsuario returns a blank without a query.
    auto nome = [&](const QString &coluna) { return NomeDoUsuario(principal, InteiroDoCampo(cabecalho.fieldByName(coluna))); };
    auto momento = [&](const QString &coluna) {
        const Field &f = cabecalho.fieldByName(coluna);
        return f.isNull() ? QString() : f.asDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    };
    // Here the columns of the last change are not read, so a header without them can be passed.
    if (!comAlteracao)
        return QStringLiteral("Responsável pela inclusão:") + nome(colunas.criador) + QStringLiteral("\rData da Inclusão:")
               + momento(colunas.inclusao);
    return QStringLiteral("Responsável pela inclusão:") + nome(colunas.criador) + QStringLiteral("\rData da Inclusão.:")
           + momento(colunas.inclusao) + QStringLiteral("\rResponsável pela Ult. Alteração:") + nome(colunas.alterador)
           + QStringLiteral("\rData da Alteração:") + momento(colunas.alteracao);
}

QList<ItemDeKit> ItensDeKit(Transaction &principal, int kit)
{
    QList<ItemDeKit> itens;
    Query q(principal);
    q.setSql(QStringLiteral("SELECT CODIGO, QUANTIDADE FROM PACOTE2 WHERE PACOTE = :PACOTE ORDER BY INDICE"));
    q.setParam(QStringLiteral("PACOTE"), kit);
    // A null quantity counts as 1, while a stored 0 stays 0.
    for (q.open(); !q.eof(); q.next())
        itens.append({q.field(0).asLargeInt(), q.field(1).isNull() ? Decimal(1) : q.field(1).asDecimal()});
    return itens;
}

QList<SolucaoPrescrita> SolucoesDaPrescricao(Transaction &principal, const QVariant &prescricao, bool tabelaDoPedido)
{
    QList<SolucaoPrescrita> solucoes;
    Query q(principal);
    q.setSql(QStringLiteral("SELECT SOLUCAO, APRESENTACAO, QUANTIDADE FROM NOTAMED12 WHERE PRESCRICAO = :P ORDER BY SEQUENCIA, INDICE"));
    q.setParam(QStringLiteral("P"), prescricao);
    for (q.open(); !q.eof(); q.next()) {
        const QString parametro = ParametroSolucao(q.field(0).asString(), q.field(1).asString(), tabelaDoPedido);
        bool ok = false;
        // A quantity that is blank or not a whole number, such as "2.5", becomes 1.
        const int quantidade = q.field(2).asString().trimmed().toInt(&ok);
        // The outer trim removes the joining space when either part is blank.
        const QString descricao = (q.field(0).asString().trimmed() + u' ' + q.field(1).asString().trimmed()).trimmed();
        solucoes.append({parametro, ok ? quantidade : 1, descricao});
    }
    return solucoes;
}
