/*
 * Offers list choosing and key description over a table of fixed selects, and holds the provider
 * that the screens reach through LookupProvider::current(). Both operations resolve the kind to
 * its entry, the entry's database to a transaction, and wrap the select with the request's filter.
 * Choosing runs a modal dialog that queries again as the search text changes, while describing
 * fetches one row by its key. The table of kinds and the installed provider are process-wide
 * statics with no locking of their own.
 */
#include "ui/EscolhaSimples.h"

#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "ui/DBGrid.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The kinds the screens open where the generic lookup is not installed.
QHash<QString, EscolhaSimples::Tipo> &tipos()
{
    // Keys are written in upper case because registraTipo() and tipo() convert the kind before
    // touching the table; a lower-case key here would never be found.
    static QHash<QString, EscolhaSimples::Tipo> t{
        {QStringLiteral("CCUSTO"),
         {QStringLiteral("zelva"), QStringLiteral("SELECT CCUSTO, A_NOME, ATIVO FROM CCUSTO"), QStringLiteral("CCUSTO"),
          QStringLiteral("A_NOME")}},
        {QStringLiteral("FORNECEDOR"),
         {QStringLiteral("zelva"), QStringLiteral("SELECT FORNECEDOR, NOME FROM CADASTRO"), QStringLiteral("FORNECEDOR"),
          QStringLiteral("NOME")}},
        {QStringLiteral("ESTOQUE"),
         {QStringLiteral("zelva"), QStringLiteral("SELECT ESTOQUE, A_NOME FROM ESTOQUE"), QStringLiteral("ESTOQUE"),
          QStringLiteral("A_NOME")}},
    };
    return t;
}

// Returned by reference so that setCurrent() can assign it; the pointer is not owned, so the
// provider must outlive its use.
LookupProvider *&instalado()
{
    static LookupProvider *p = nullptr;
    return p;
}

// The entry's list under the request's filter; the filter is the calling screen's own text.
QString selectDaLista(const EscolhaSimples::Tipo &t, const QString &filtro)
{
    // As a derived table, the select exposes just its output columns to later conditions, and
    // WHERE 1=1 lets each be appended with AND. For ESTOQUE and the filter "ESTOQUE > 5" the text
    // ends in ") L WHERE 1=1 AND (ESTOQUE > 5)".
    QString sql = QStringLiteral("SELECT * FROM (") + t.sql + QStringLiteral(") L WHERE 1=1");
    if (!filtro.isEmpty())
        sql += QStringLiteral(" AND (") + filtro + u')';
    return sql;
}

EscolhaSimples::Tipo exigeTipo(const QString &kind)
{
    const std::optional<EscolhaSimples::Tipo> t = EscolhaSimples::tipo(kind);
    if (!t)
        throw DataError(QStringLiteral("Consulta não disponível: %1").arg(kind));
    return *t;
}

} // namespace

LookupProvider &LookupProvider::current()
{
    static EscolhaSimples substituto;
    // Installing nullptr brings the substitute back.
    return instalado() ? *instalado() : substituto;
}

void LookupProvider::setCurrent(LookupProvider *provider)
{
    instalado() = provider;
}

void EscolhaSimples::registraTipo(const QString &kind, const Tipo &tipo)
{
    tipos().insert(kind.toUpper(), tipo);
}

std::optional<EscolhaSimples::Tipo> EscolhaSimples::tipo(const QString &kind)
{
    const auto it = tipos().constFind(kind.toUpper());
    if (it != tipos().constEnd())
        return *it;
    return std::nullopt;
}

Transaction *EscolhaSimples::transacao(const QString &banco)
{
    if (!ContextoSistema::existe() || !ContextoSistema::atual().sgbd)
        return nullptr;
    TSGBD &s = *ContextoSistema::atual().sgbd;
    const QString b = banco.toLower();
    if (b == u"fatura")
        return &s.TransFatura();
    if (b == u"financeiro")
        return s.TransFinanceiro();
    if (b == u"patrim")
        return s.TransPatrim();
    if (b == u"contabil")
        return s.TransContabil();
    // Any name not matched above lands here, so a misspelled database is not reported.
    return &s.TransZelva();
}

std::optional<QVariant> EscolhaSimples::choose(QWidget *parent, const LookupRequest &request)
{
    const Tipo t = exigeTipo(request.kind);
    Transaction *tr = transacao(t.banco);
    if (!tr)
        throw DataError(QStringLiteral("O banco de dados %1 não está configurado").arg(t.banco));
    const QString chave = request.keyField.isEmpty() ? t.chave : request.keyField;
    const QString busca = t.busca.isEmpty() ? t.chave : t.busca;

    QDialog dialogo(parent);
    dialogo.setWindowTitle(QStringLiteral("Consulta"));
    auto *layout = new QVBoxLayout(&dialogo);
    auto *texto = new QLineEdit(request.startText, &dialogo);
    texto->setObjectName(QStringLiteral("Busca"));
    auto *grade = new DBGrid(&dialogo);
    grade->setObjectName(QStringLiteral("Lista"));
    grade->setReadOnly(true);
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
    layout->addWidget(texto);
    layout->addWidget(grade);
    layout->addWidget(botoes);

    Dataset lista(*tr);
    lista.setReadOnly(true);
    lista.setObjectName(request.kind);
    const QString base = selectDaLista(t, request.filter);
    // Captures the locals by reference, which works because the slot runs while exec() keeps this
    // function on the stack.
    auto filtra = [&] {
        lista.close();
        // The cast lets a numeric column be searched by its leading digits: "12" finds 12 and 120,
        // but not 312. Rows whose search column is null are not listed.
        lista.setSelectSql(base + QStringLiteral(" AND UPPER(CAST(") + busca +
                           QStringLiteral(" AS VARCHAR(200))) STARTING WITH UPPER(:BUSCA) ORDER BY ") + busca);
        lista.setParam(QStringLiteral("BUSCA"), texto->text());
        lista.open();
    };
    filtra();
    if (request.preset.isValid())
        lista.locate(t.chave, request.preset);
    grade->setDataset(&lista);
    QObject::connect(texto, &QLineEdit::textChanged, &dialogo, filtra);
    QObject::connect(botoes, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    QObject::connect(grade, &QAbstractItemView::activated, &dialogo, &QDialog::accept);
    // Which gesture raises activated depends on the platform's style, so the double click is
    // connected separately.
    QObject::connect(grade, &QAbstractItemView::doubleClicked, &dialogo, &QDialog::accept);
    // OK over an empty list counts as nothing chosen.
    if (dialogo.exec() != QDialog::Accepted || lista.isEmpty())
        return std::nullopt;
    const Field *f = lista.findField(chave);
    return f ? std::optional<QVariant>(f->value()) : std::nullopt;
}

std::optional<QVariantMap> EscolhaSimples::describe(const LookupRequest &request, const QVariant &key)
{
    const std::optional<Tipo> t = tipo(request.kind);
    // Unlike choose(), an unlisted kind or a missing connection gives no description here instead
    // of an exception.
    Transaction *tr = t ? transacao(t->banco) : nullptr;
    if (!tr)
        return std::nullopt;
    const QString chave = request.keyField.isEmpty() ? t->chave : request.keyField;
    Query q(*tr);
    // The filter applies here too, so an existing key outside it comes back as not found.
    q.setSql(selectDaLista(*t, request.filter) + QStringLiteral(" AND L.") + chave + QStringLiteral(" = :CHAVE"));
    q.setParam(QStringLiteral("CHAVE"), key);
    q.open();
    if (q.eof())
        return std::nullopt;
    QVariantMap linha;
    for (int i = 0; i < q.fieldCount(); ++i)
        linha.insert(q.field(i).fieldName(), q.field(i).value());
    q.close();
    return linha;
}
