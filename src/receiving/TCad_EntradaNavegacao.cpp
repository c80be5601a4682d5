#include "receiving/TCad_Entrada.h"

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "data/Query.h"

// Entry numbers come from one generator shared by every stock, so a stock's entries are
// spread with gaps of any size between them: each move asks the database for the next or
// previous number of the stock in one query instead of trying the numbers one by one.

namespace {

constexpr int LinhaWhere = 2;

} // namespace

bool TCad_Entrada::abreCondicao(const QString &condicao, const QVariantMap &valores)
{
    Entra1.disableControls();
    struct Fim {
        Dataset &ds;
        ~Fim() { ds.enableControls(); }
    } fim{Entra1};
    // Closing the header closes its details; the lower tab shown reads its rows again.
    QList<Dataset *> abertos;
    for (Dataset *d : {&Entra3, &Entra4, &Servicos, &Distribuicao})
        if (d->active())
            abertos << d;
    Entra1.close();
    Entra1.selectSql()[LinhaWhere] = condicao;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        Entra1.setParam(it.key(), it.value());
    Entra1.open();
    if (Entra2.active())
        Entra2.refresh();
    else
        Entra2.open();
    for (Dataset *d : abertos)
        if (!d->active())
            d->open();
    return !Entra1.isEmpty();
}

bool TCad_Entrada::AbreEntrada(qint64 numero)
{
    return abreCondicao(QStringLiteral("WHERE (E.STOK = :STOK) AND E.NUMERO = :NUMERO"),
                        {{QStringLiteral("STOK"), NumEstoque}, {QStringLiteral("NUMERO"), numero}});
}

void TCad_Entrada::abreUltimo()
{
    AbreEntrada(MaiorNumeroEntrada());
}

qint64 TCad_Entrada::NumeroAtual() const
{
    if (!Entra1.active() || (Entra1.isEmpty() && !Entra1.isEditing()))
        return 0;
    return Entra1.fieldByName(QStringLiteral("NUMERO")).asLargeInt();
}

qint64 TCad_Entrada::MenorNumeroEntrada()
{
    Query q(m_trZelva);
    q.setSql(QStringLiteral("SELECT CAST(MIN(NUMERO) AS INTEGER) AS QUANTIDADE FROM ENTRA1\nWHERE STOK = :STOK"));
    q.setParam(QStringLiteral("STOK"), NumEstoque);
    return q.singleValue().toLongLong();
}

qint64 TCad_Entrada::MaiorNumeroEntrada()
{
    Query q(m_trZelva);
    q.setSql(QStringLiteral("SELECT MAX(NUMERO) AS QUANTIDADE  FROM ENTRA1\nWHERE STOK = :STOK"));
    q.setParam(QStringLiteral("STOK"), NumEstoque);
    return q.singleValue().toLongLong();
}

void TCad_Entrada::Button1Click()
{
    postaLinhaPendente();
    AbreEntrada(MenorNumeroEntrada());
}

void TCad_Entrada::Button2Click()
{
    postaLinhaPendente();
    Query q(m_trZelva);
    q.setSql(QStringLiteral("SELECT MAX(NUMERO) FROM ENTRA1 WHERE STOK = :STOK AND NUMERO < :NUMERO"));
    q.setParam(QStringLiteral("STOK"), NumEstoque);
    q.setParam(QStringLiteral("NUMERO"), NumeroAtual());
    const QVariant anterior = q.singleValue();
    if (anterior.isNull()) {
        Prompter::current().information(QStringLiteral("Você já esta no Primeiro Registro"));
        Button1Click();
        return;
    }
    AbreEntrada(anterior.toLongLong());
}

void TCad_Entrada::Button3Click()
{
    postaLinhaPendente();
    Query q(m_trZelva);
    q.setSql(QStringLiteral("SELECT MIN(NUMERO) FROM ENTRA1 WHERE STOK = :STOK AND NUMERO > :NUMERO"));
    q.setParam(QStringLiteral("STOK"), NumEstoque);
    q.setParam(QStringLiteral("NUMERO"), NumeroAtual());
    const QVariant proximo = q.singleValue();
    if (proximo.isNull()) {
        Prompter::current().information(QStringLiteral("Você já esta no Ultimo Registro"));
        return;
    }
    AbreEntrada(proximo.toLongLong());
}

void TCad_Entrada::Button4Click()
{
    postaLinhaPendente();
    abreUltimo();
}

void TCad_Entrada::BotaoCodigoClick(const QString &numero)
{
    if (Entra1.isEditing())
        return;
    QString texto = numero;
    if (texto.isEmpty() && !Prompter::current().input(QStringLiteral("Ir Para"), QStringLiteral("Codigo..."), texto))
        return;
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (!ok || n <= 0)
        return;
    if (!AbreEntrada(n)) {
        Prompter::current().warning(QStringLiteral("Registro não Encontrado!"));
        abreUltimo();
    }
}
