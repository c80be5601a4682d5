/*
 * Takes in a type "4" exit of another stock as an entry of the running stock. Leaving the code box
 * loads the exit into Saida and its grouped lines into Linhas through abre, which announces them
 * with mudou. Processing checks the code, looks for an entry already tied to that exit, loads the
 * exit again and then writes header, lines and totals inside one UnidadeDeTrabalho. Refusals leave
 * through recusa, which does not come back to the caller, so statements after it can rely on the
 * condition it tested.
 */
#include "requests/TCad_Transferencia.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "core/TDados.h"
#include "core/Parametros.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/UnidadeDeTrabalho.h"
#include "estoque/EmpenhoTransferencia.h"

#include <limits>

namespace {

// Empty when no system context exists; trimmed so that it can be compared with EstoqueSaida, which
// abre trims too.
QString estoqueAtual()
{
    return ContextoSistema::existe() ? ContextoSistema::atual().EstoqueAtual.trimmed() : QString();
}

qint64 usuarioAtual()
{
    return ContextoSistema::existe() ? ContextoSistema::atual().UsuarioEmUso.trimmed().toLongLong() : 0;
}

// The column name goes into the SQL text because a parameter can only stand for a value, so
// callers must pass fixed names and no typed text. A stock that is not found and a null column
// both give nullopt.
std::optional<qint64> colunaEstoque(Transaction &tr, int estoque, const char *coluna)
{
    Query q(tr);
    q.setSql(QStringLiteral("SELECT %1 FROM ESTOQUE WHERE ESTOQUE = :E").arg(QString::fromLatin1(coluna)));
    q.setParam(QStringLiteral("E"), estoque);
    const QVariant v = q.singleValue();
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

} // namespace

// The Documento base is built before the Saida member, so its constructor may keep the reference
// it is given but must not use the dataset yet.
TCad_Transferencia::TCad_Transferencia(Transaction &trZelva, QObject *parent)
    : Documento(Saida, {}, {QStringLiteral("SAIDA1"), QStringLiteral("CODSAIDA"), QString()}, parent),
      Saida(trZelva, this), m_tr(trZelva)
{
    Saida.setObjectName(QStringLiteral("Saida"));
    Saida.setReadOnly(true);
    Saida.setSelectSql(QStringLiteral("SELECT CODSAIDA, STOK, DATA, TIPOSAIDA, IMPRESSO FROM SAIDA1\n"
                                      "WHERE TIPOSAIDA = '4' AND CODSAIDA = :CODSAIDA"));
    Saida.setParam(QStringLiteral("CODSAIDA"), 0);
}

NavegacaoDocumento TCad_Transferencia::navegacao()
{
    NavegacaoDocumento nav = Documento::navegacao();
    nav.filtro = QStringLiteral("TIPOSAIDA = '4'");
    return nav;
}

// Clears lines and stock before reading, so an exit that is not found leaves an empty grid instead
// of the previous exit's lines. Linhas is filled after Saida opens, which is why mudou comes last:
// a listener to the dataset alone would still see the lines missing.
void TCad_Transferencia::abre(qint64 codsaida)
{
    Saida.close();
    Linhas.clear();
    EstoqueSaida.clear();
    Saida.setParam(QStringLiteral("CODSAIDA"), codsaida);
    Saida.open();
    if (!Saida.isEmpty()) {
        EstoqueSaida = Saida.fieldByName("STOK").asString().trimmed();
        Linhas = ConversaoTransferencia::Linhas(m_tr, codsaida);
    }
    emit mudou();
}

qint64 TCad_Transferencia::codigo() const
{
    // Exit codes are positive and fit the column; anything else is refused in words, never
    // pasted into a statement.
    const auto n = ConversaoTransferencia::NumeroSaida(CodigoSaida);
    // The upper bound is that of a 32-bit integer: 2147483647 passes, 2147483648 is refused. The
    // dereference below depends on recusa leaving the method when n is empty.
    if (!n || *n <= 0 || *n > std::numeric_limits<qint32>::max())
        recusa(Prompter::Kind::Error,
               QStringLiteral("'%1' não é um código de saída válido: informe um número inteiro positivo.")
                   .arg(CodigoSaida.trimmed()));
    return *n;
}

void TCad_Transferencia::CodigoSaidaExit()
{
    // Emptied first, because codigo() may refuse the text and the grid must not go on showing the
    // exit of an earlier code.
    abre(0);
    if (CodigoSaida.trimmed().isEmpty())
        return;
    Mostra(codigo());
}

void TCad_Transferencia::ProcessarTransferenciaClick()
{
    if (CodigoSaida.trimmed().isEmpty())
        return;
    const qint64 codsaida = codigo();
    {
        // An early answer that can name the existing entry. It does not close the gap between two
        // workstations; processa handles that when the header insert reports a repeated link.
        Query q(m_tr);
        q.setSql(QStringLiteral("SELECT FIRST 1 NUMERO FROM ENTRA1 WHERE TRIM(EMPENHO) = :E ORDER BY NUMERO"));
        q.setParam(QStringLiteral("E"), EmpenhoTransferencia(codsaida));
        const QVariant entrada = q.singleValue();
        if (entrada.isValid() && !entrada.isNull())
            recusa(Prompter::Kind::Warning,
                   QStringLiteral("Transferência já registrada na Entrada nº:") + entrada.toString());
    }
    ProcessarHabilitado = false;
    emit mudou();
    // Enables the button again however processa ends, by return or by exception. The signal is
    // emitted from a destructor, possibly during unwinding, so a slot connected to mudou must not
    // let an exception out.
    struct Reabilita {
        TCad_Transferencia &t;
        ~Reabilita()
        {
            t.ProcessarHabilitado = true;
            emit t.mudou();
        }
    } reabilita{*this};
    processa(codsaida);
}

void TCad_Transferencia::processa(qint64 codsaida)
{
    // The exit is read afresh: the grid may show what was read before another station changed it.
    if (!Mostra(codsaida))
        recusa(Prompter::Kind::Error, QStringLiteral("Registro de Saida não Encontrado de Transferência!"));
    ConversaoTransferencia::Cabecalho c;
    c.codsaida = codsaida;
    const QString origem = EstoqueSaida;
    c.data = Saida.fieldByName("DATA").asDate();
    c.tipoSaida = Saida.fieldByName("TIPOSAIDA").asString();
    const QString destino = estoqueAtual();
    if (origem == destino)
        recusa(Prompter::Kind::Error, QStringLiteral("Saída do mesmo Estoque, Impossível efetuar a Transferência"));
    // A copy, so that a reload through abre while the loop runs or a message is open cannot change
    // the lines being written.
    const QList<ConversaoTransferencia::Linha> linhas = Linhas;
    const int estoqueOrigem = origem.toInt();
    c.estoque = destino.toInt();
    c.usuario = usuarioAtual();
    // The cost centre comes from the receiving stock, while the supplier is the one registered for
    // the sending stock.
    c.ccusto = colunaEstoque(m_tr, c.estoque, "CCUSTO");
    c.fornecedor = colunaEstoque(m_tr, estoqueOrigem, "FORNECEDOR");
    const bool localiza = ContextoSistema::existe() && LeParametroEmpresa(QStringLiteral("localizaProduto")).trimmed() == u"S";

    // Header, lines and, for a transfer that cannot take every line, the exit sent back to its
    // stock are one unit: nothing of the exit changes unless this unit commits.
    const auto falha = [](qint64 produto) {
        Prompter::current().error(QStringLiteral("Erro ao Transfêrir produto:") + QString::number(produto)
                                  + QStringLiteral(" comunique ao CPD. Produto sem Custo Medio e ultima Compra"));
    };
    UnidadeDeTrabalho unidade(m_tr);
    qint64 entrada = 0;
    try {
        entrada = ConversaoTransferencia::InsereCabecalho(m_tr, c);
    } catch (const DbError &e) {
        // Another workstation took the exit in between the check above and this entry.
        if (VinculoRepetido(e))
            recusa(Prompter::Kind::Warning, TextoVinculoRepetido(m_tr.database(), EmpenhoTransferencia(codsaida)));
        throw;
    }
    int esperadas = 0;
    for (const ConversaoTransferencia::Linha &l : linhas) {
        if (l.quantidade <= Decimal())
            continue;
        // Counted before the attempt, so a line that fails still counts as expected. With
        // quantities 5, 0 and 2 the zero line is skipped and esperadas is 2; if one of the others
        // fails, a single line is written and the comparison after the loop undoes the transfer.
        ++esperadas;
        try {
            // Joins the path of a line that could not be written: the product is reported and the
            // loop goes on, so one run names all the failing products.
            if (l.quantidade > Decimal(999999))
                throw SilentAbort();
            const Decimal custo = ConversaoTransferencia::Custo(m_tr, l.produto, c.data, estoqueOrigem);
            const auto gravada = ConversaoTransferencia::InsereLinha(m_tr, entrada, l, custo, c.estoque, c.usuario);
            // A null location is skipped, so it does not overwrite the one already held in
            // PRODSTOK for the receiving stock.
            if (localiza && !gravada.localizacao.isNull()) {
                Query q(m_tr);
                q.setSql(QStringLiteral("UPDATE PRODSTOK SET LOCALIZACAO = :L WHERE STOK = :S AND PRODUTO = :P"));
                q.setParam(QStringLiteral("L"), gravada.localizacao);
                q.setParam(QStringLiteral("S"), c.estoque);
                q.setParam(QStringLiteral("P"), l.produto);
                q.exec();
            }
        } catch (const DbError &e) {
            // A balance row held by another workstation, or a lost connection, is no fault of
            // the line: the whole transfer stops unwritten and the error is told for what it is.
            if (e.isLockConflict() || e.category() == DbError::Category::Connection)
                throw;
            falha(l.produto);
        } catch (const SilentAbort &) {
            falha(l.produto);
        }
    }
    ConversaoTransferencia::TotalizaCabecalho(m_tr, entrada);
    if (ConversaoTransferencia::ContaLinhas(m_tr, entrada) != esperadas) {
        // The exit goes back to unprinted so its stock can correct it and print it again.
        ConversaoTransferencia::Desfaz(m_tr, entrada, m_tr, codsaida);
        // Must come before recusa, which leaves the method: without this commit the work of Desfaz
        // on the exit would not be kept.
        unidade.confirma();
        recusa(Prompter::Kind::Warning, QStringLiteral("Problemas na realização da transferência. Quantidade de itens "
                                                       "baixados diferente dos estocados. Impossível transferir"));
    }
    unidade.confirma();
    // Set after the commit, so a refused or undone transfer leaves the number of the last
    // successful one.
    UltimaEntrada = entrada;
    Prompter::current().information(QStringLiteral("Transferência Efetuada com Sucesso!"));
}

// Needs a running system context: unlike the helpers above, it does not test existe() first.
TCad_Transferencia::TCad_Transferencia(QObject *parent)
    : TCad_Transferencia(ContextoSistema::atual().dados->sgbd().TransZelva(), parent)
{
}
