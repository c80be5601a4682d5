// Deleting, deactivating and renumbering a product: each refused while movement, kits or a
// balance depend on it.

#include "registers/TCad_Produtos.h"

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"

namespace {

// True when the product has an entry, exit or return line.
bool temMovimento(Transaction &tr, qint64 numero)
{
    // The three tables name the product by different columns, but every query binds the same
    // :NUMERO. FIRST 1 ends each search at the first row, as only existence matters, and the loop
    // stops at the first table that has one.
    static const char *consultas[] = {
        "SELECT FIRST 1 1 FROM ENTRA2 WHERE NUMERO = :NUMERO",
        "SELECT FIRST 1 1 FROM SAIDA2 WHERE CODIGOMM = :NUMERO",
        "SELECT FIRST 1 1 FROM DEV2 WHERE NUMERO = :NUMERO",
    };
    for (const char *sql : consultas) {
        Query q(tr);
        q.setSql(QString::fromLatin1(sql));
        q.setParam(QStringLiteral("NUMERO"), numero);
        if (!q.singleValue().isNull())
            return true;
    }
    return false;
}

// Both names are placed directly in SQL text and compared with the database catalogue, so they
// must be written in upper case, as Firebird stores unquoted names.
struct Referencia {
    const char *tabela;
    const char *coluna;
};

// Rows of other tables that name a product by its number, moved with it. A table this
// installation's database does not have is passed over.
const Referencia ReferenciasEstoque[] = {
    {"PEDIDOITEM", "CODIGOMM"},     {"PC2", "NUMERO"},           {"AJUSTELOTEVAL", "CODIGOMM"},
    {"PRODMANIPULADO", "PRODUTO"}, {"CTRLPRODUCAOITEM", "PRODUTO"}, {"POSICAOESTOQUE", "CODIGOMM"},
    {"PRODUTOSUB", "PRODUTO"},      {"VINCULO", "PRODUTO"},      {"PRODCUSTO", "PRODUTO"},
};
// These tables belong to the other database, reached through m_fatura, and must be moved with a
// transaction on it. PACOTE2 holds the product number in CODIGO.
const Referencia ReferenciasFatura[] = {
    {"MATMEDP", "CODIGOMM"},     {"MATMEDCONV", "CODIGOMM"}, {"PACOTE2", "CODIGO"},
    {"PACOTE6", "CODIGOMM"},     {"PACOTEEXTRA", "CODIGOMM"},
};

// Asks Firebird's system catalogue, so a missing table and a missing column give the same answer:
// false.
bool colunaExiste(Transaction &tr, const QString &tabela, const QString &coluna)
{
    Query q(tr);
    q.setSql(QStringLiteral("SELECT FIRST 1 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :T AND RDB$FIELD_NAME = :C"));
    q.setParam(QStringLiteral("T"), tabela);
    q.setParam(QStringLiteral("C"), coluna);
    return !q.singleValue().isNull();
}

void moveReferencias(Transaction &tr, const Referencia *inicio, const Referencia *fim, qint64 antigo, qint64 novo)
{
    for (const Referencia *r = inicio; r != fim; ++r) {
        const QString tabela = QString::fromLatin1(r->tabela), coluna = QString::fromLatin1(r->coluna);
        if (!colunaExiste(tr, tabela, coluna))
            continue;
        Query q(tr);
        // Table and column names cannot be bound as parameters, so they are put into the text,
        // while the numbers are bound. For PC2 this gives UPDATE PC2 SET NUMERO = :NOVO WHERE
        // NUMERO = :ANTIGO.
        q.setSql(QStringLiteral("UPDATE %1 SET %2 = :NOVO WHERE %2 = :ANTIGO").arg(tabela, coluna));
        q.setParam(QStringLiteral("NOVO"), novo);
        q.setParam(QStringLiteral("ANTIGO"), antigo);
        q.exec();
    }
}

} // namespace

// Asks for confirmation, then refuses if any entry, exit or return line exists. Cancelling and
// refusal by movement are plain returns. BitBtn13Click calls this for each listed product without
// movement, so the question is asked every time.
void TCad_Produtos::ExcluirClick()
{
    const qint64 numero = NumeroAtual();
    if (numero == 0)
        return;
    Prompter &p = Prompter::current();
    if (p.message(Prompter::Kind::Confirmation, QStringLiteral("Deseja apagar o Registro?"), Prompter::Ok | Prompter::Cancel)
        != Prompter::mrOk)
        return;
    if (temMovimento(m_trZelva, numero)) {
        p.warning(QStringLiteral("Impossível excluir Produto c/ Movimentação"));
        return;
    }
    // The product and its mirror go in one unit of work (Produtos' rules).
    Produtos.remove();
    // The product on screen no longer exists, so another one has to be loaded.
    abreUltimo();
}

// Refuses the change to "N" while an active kit contains the product as an active item. Other
// values, and a register with no product loaded, pass unchecked.
void TCad_Produtos::ProdutosATIVOValidate(Field &f)
{
    if (f.value().toString() != u"N" || NumeroAtual() == 0)
        return;
    Transaction leitura(m_fatura);
    Query q(leitura);
    // Both the item and its kit must be active to block, and null counts as active in both. At
    // most ten kits are read, enough for the message, which joins them as "12,40".
    q.setSql(QStringLiteral("SELECT FIRST 10 P2.PACOTE FROM PACOTE2 P2 "
                            "INNER JOIN PACOTE1 P1 ON (P1.PACOTE = P2.PACOTE) "
                            "WHERE P2.CODIGO = :CODIGO AND ((P2.A_ATIVO = 'S') OR (P2.A_ATIVO IS NULL)) "
                            "AND ((P1.ATIVO = 'S') OR (P1.ATIVO IS NULL))"));
    q.setParam(QStringLiteral("CODIGO"), Produtos.fieldByName("NUMERO").asLargeInt());
    QStringList kits;
    for (q.open(); !q.eof(); q.next())
        kits << q.value(0).toString();
    q.close();
    if (kits.isEmpty())
        return;
    Prompter::current().error(QStringLiteral("Atenção item já incluso em pacote. Favor Modificar\r"
                                             "os pacotes/kits antes de desativar o item atual.\r"
                                             "Procedimento adotado pode ser deletar o item do kit,\r"
                                             "desativar o item no kit ou desativar o kit inteiro\r"
                                             "Abaixo listamos alguns pacotes/kits que contem o item:\r")
                              + kits.join(u','));
    // The message has already been shown, so the abort only stops the new value from being
    // accepted.
    throw SilentAbort();
}

// Returns false to refuse the click. Outside an edit, or for a value other than "N", there is
// nothing to check.
bool TCad_Produtos::w_AtivoClick(const QString &valor)
{
    if (!Produtos.isEditing() || valor != u"N")
        return true;
    Query q(m_trZelva);
    q.setSql(QStringLiteral("SELECT SUM(SALDO) FROM PRODSTOK WHERE PRODUTO = :PRODUTO"));
    q.setParam(QStringLiteral("PRODUTO"), Produtos.fieldByName("NUMERO").asLargeInt());
    const Decimal saldo = Convert::toDecimal(q.singleValue());
    // Any total other than zero refuses, a negative one included.
    if (!saldo.isZero()) {
        Prompter::current().error(QStringLiteral("Não é possivel desativar produto com Saldo"));
        return false;
    }
    return true;
}

// Renumbers a product in both databases. All refusals come before the first update: no product, an
// edit in progress, no permission, an invalid or taken number, or existing movement.
void TCad_Produtos::BotaoAlteraCodigoClick()
{
    const qint64 antigo = NumeroAtual();
    if (antigo == 0 || Produtos.isEditing() || !podeAlterar())
        return;
    Prompter &p = Prompter::current();
    QString texto = Produtos.fieldByName("CODPUBLICO").asString();
    if (!p.input(QStringLiteral("Código Novo"), QStringLiteral("Informe o novo código"), texto))
        return;
    texto = texto.trimmed();
    if (texto.isEmpty())
        return;
    bool ok = false;
    const qint64 novo = texto.toLongLong(&ok);
    // The code must lie between 1 and 2147483647, the largest signed 32-bit integer. Text such as
    // "12A" fails the conversion and is refused too.
    if (!ok || novo <= 0 || novo > 2147483647) {
        p.warning(QStringLiteral("Código inválido. Informe um número inteiro."));
        return;
    }
    {
        Query q(m_trZelva);
        q.setSql(QStringLiteral("Select numero from produtos where numero = :NUMERO"));
        q.setParam(QStringLiteral("NUMERO"), novo);
        if (!q.singleValue().isNull()) {
            p.warning(QStringLiteral("Produto já cadastrado. Impossível alteração para esse código"));
            return;
        }
    }
    if (temMovimento(m_trZelva, antigo)) {
        p.warning(QStringLiteral("Impossível alterar o código de Produto c/ Movimentação"));
        return;
    }
    // The mirror and every row naming the product move together on each side (on the stock side
    // the product, its per-stock rows by cascade, its other rows), one unit of work over both
    // databases; the stock side is committed first.
    Transaction trFat(m_fatura);
    Transaction trEst(m_trZelva.database());
    {
        UnidadeDeTrabalho unidade({&trEst, &trFat});
        Query q(trFat);
        q.setSql(QStringLiteral("UPDATE MATMED SET CODIGOMM = :NOVO WHERE CODIGOMM = :ANTIGO"));
        q.setParam(QStringLiteral("NOVO"), novo);
        q.setParam(QStringLiteral("ANTIGO"), antigo);
        q.exec();
        moveReferencias(trFat, std::begin(ReferenciasFatura), std::end(ReferenciasFatura), antigo, novo);

        Query u(trEst);
        u.setSql(QStringLiteral("UPDATE PRODUTOS SET NUMERO = :NOVO WHERE NUMERO = :ANTIGO"));
        u.setParam(QStringLiteral("NOVO"), novo);
        u.setParam(QStringLiteral("ANTIGO"), antigo);
        u.exec();
        // PRODSTOK is absent from this list because its rows follow the product by cascade from
        // the update above.
        moveReferencias(trEst, std::begin(ReferenciasEstoque), std::end(ReferenciasEstoque), antigo, novo);
        // Reached only when every update on both sides has run; an exception in any of them leaves
        // the block without confirming.
        unidade.confirma();
    }
    AjustaGenerator();
    // The old number no longer exists, so the register is loaded again under the new one.
    AbreProduto(novo);
}
