/*
 * Compares local product names with those of the head office database and updates the local ones
 * the user agrees to. The connection settings are static and shared by every instance; the run
 * loads the local products into memory, looks each up remotely by its public code and asks about
 * each differing name. The remote database is only queried, and updates go to the local one.
 */
#include "purchasing/SincronizaMatriz.h"

#include "base/Recusa.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"

namespace {

using Kind = Prompter::Kind;

bool algumVazio()
{
    return SincronizaMatriz::EnderecoBD.trimmed().isEmpty() || SincronizaMatriz::UsuarioBD.trimmed().isEmpty()
        || SincronizaMatriz::SenhaBD.trimmed().isEmpty();
}

} // namespace

SincronizaMatriz::SincronizaMatriz(TDados &dados) : m_dados(dados) {}

void SincronizaMatriz::LeConexaoMatriz()
{
    EnderecoBD = LeParametroEmpresa(QStringLiteral("PadraoMatMedSedeEndBD"));
    UsuarioBD = LeParametroEmpresa(QStringLiteral("PadraoMatMedSedeUserBD"));
    SenhaBD = LeParametroEmpresa(QStringLiteral("PadraoMatMedSedeSenhaBD"));
}

void SincronizaMatriz::SincronizaProdutosMatriz()
{
    Atualizados = NaoIdentificados = 0;
    // The parameters are read only while a setting is blank; the second check refuses the run if
    // one still is.
    if (algumVazio())
        LeConexaoMatriz();
    if (algumVazio())
        recusa(Kind::Warning, QStringLiteral("Endereço, Usuário e Senha do Banco de Dados da Matriz não foram definidos. "
                                             "Para prosseguir é preciso definir em parâmetros da empresa."));
    Database &local = m_dados.sgbd().Zelva();
    Database matriz(QStringLiteral("Matriz"));
    matriz.setPath(EnderecoBD.trimmed());
    matriz.setUser(UsuarioBD.trimmed());
    matriz.setPassword(SenhaBD.trimmed());
    matriz.setDialect(3);
    // Using the local character set lets accented names from both databases be compared as equal
    // text.
    matriz.setCharset(local.charset());
    matriz.connect();
    Transaction trMatriz(matriz);

    struct Produto {
        qint64 numero;
        QString publico, nome;
    };
    // The list is read completely and its query ended before the loop, so no cursor is open on
    // produtos while the loop updates that table.
    QList<Produto> produtos;
    {
        Query q(m_dados.sgbd().TransZelva());
        // Products with a blank code or just "." are left out here and so are not counted as
        // unidentified.
        q.setSql(QStringLiteral("select numero, codpublico, a_nome from produtos\n"
                                "where ((trim(codpublico)<>'') and (trim(codpublico)<>'.')) "));
        q.open();
        for (; !q.eof(); q.next())
            produtos.append({q.field(0).asLargeInt(), q.field(1).asString(), q.field(2).asString()});
    }
    Prompter &p = Prompter::current();
    Query busca(trMatriz);
    busca.setSql(QStringLiteral("select numero, a_nome from produtos where numero = :NUMERO"));
    for (const Produto &prod : std::as_const(produtos)) {
        bool ok = false;
        // "0045" is looked up as 45; "12A" fails to convert, skips the query and is reported like
        // a code the head office does not have.
        const qint64 codigo = prod.publico.trimmed().toLongLong(&ok);
        bool achou = false;
        QString nomeMatriz;
        if (ok) {
            // One query serves all products, so it is closed before each new parameter value.
            busca.close();
            busca.setParam(QStringLiteral("NUMERO"), codigo);
            busca.open();
            achou = !busca.eof();
            if (achou)
                nomeMatriz = busca.field(1).asString();
        }
        if (!achou) {
            ++NaoIdentificados;
            p.warning(QStringLiteral("Produto não identificado no cadastro da matriz.\r\"Código Matriz\":") + prod.publico
                      + QStringLiteral("\rCódigo Local:") + QString::number(prod.numero) + QStringLiteral("\rNome:")
                      + prod.nome);
            continue;
        }
        // The comparison is exact: a difference in case alone is enough to raise the question.
        if (nomeMatriz == prod.nome)
            continue;
        if (!p.confirm(QStringLiteral("Nomeclatura diferente. Gostaria de atualizar?\rNome Local: ") + prod.nome
                       + QStringLiteral("\rNome Matriz: ") + nomeMatriz))
            continue;
        // The row is found by the local number, not by the public code, so just the product asked
        // about changes.
        m_dados.ExecutaSQL(QStringLiteral("update produtos set a_nome = :NOME where numero = :NUMERO"),
                           {{QStringLiteral("NOME"), nomeMatriz}, {QStringLiteral("NUMERO"), prod.numero}}, &local);
        ++Atualizados;
    }
    busca.close();
    // The head office was only read: ending the connection ends its transaction.
    matriz.disconnect();
    p.information(QStringLiteral("Termino da sincronia."));
}
