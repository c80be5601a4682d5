/*
 * Moves a dataset from record to record by rewriting one line of its select text and reopening it,
 * so the open result itself tells whether a record was found. Each move reads the current key
 * first, freezes the bound controls, tries one or two conditions and, for previous and next, goes
 * back to the old key through localiza() when they find nothing.
 */
#include "ui/NavegacaoChave.h"

#include "base/Prompter.h"
#include "core/Generators.h"
#include "data/Dataset.h"
#include "data/DbError.h"

namespace {

// Keeps the bound controls still during a move, whatever happens. Released normally, what
// the controls raise on seeing the record (a binding to a missing field) reaches the caller.
class Congela {
public:
    explicit Congela(Dataset &ds) : m_ds(ds) { m_ds.disableControls(); }
    ~Congela()
    {
        if (m_liberado)
            return;
        // An exception leaving a destructor would end the program, so one raised here is dropped.
        try {
            m_ds.enableControls();
        } catch (...) {
        }
    }
    void libera()
    {
        // Set before the call: if enableControls() throws, the destructor must not enable the
        // controls a second time.
        m_liberado = true;
        m_ds.enableControls();
    }

private:
    Dataset &m_ds;
    bool m_liberado = false;
};

constexpr auto ParametroChave = "CHAVE_LOCALIZA";

} // namespace

QString NavegacaoChave::chaveAtual() const
{
    if (!m_ds || !m_ds->active() || m_ds->isEmpty())
        return QStringLiteral("0");
    const Field &f = m_ds->fieldByName(campo);
    return f.isNull() ? QStringLiteral("0") : f.asString();
}

void NavegacaoChave::poeLinha(const QString &condicao)
{
    QStringList &sql = m_ds->selectSql();
    // Pads with empty lines until the index exists: with linhaWhere 1 and a one-line text, one
    // line is added.
    while (sql.size() <= linhaWhere)
        sql.append(QString());
    sql[linhaWhere] = condicao;
}

bool NavegacaoChave::abre(const QString &condicao)
{
    m_ds->close();
    poeLinha(condicao);
    m_ds->open();
    return !m_ds->isEmpty();
}

void NavegacaoChave::move(AcoesCadastro::Acao a)
{
    Dataset &ds = *m_ds;
    // Must be read before the close, since a closed dataset gives "0".
    const QString atual = chaveAtual();
    Congela congela(ds);
    ds.close();
    {
        switch (a) {
        case AcoesCadastro::Primeiro:
            abre(WherePrimeiro(campo, tabela));
            break;
        case AcoesCadastro::Anterior:
            // The windowed search runs only when the first condition opens an empty result.
            if (!abre(WhereAnterior(campo, tabela, atual))
                && !abre(WhereAnteriorFaixa(campo, tabela, atual, faixaAnterior))) {
                Prompter::current().warning(avisoInicio);
                // The failed attempt left the dataset empty, so the old record has to be fetched
                // again.
                localiza(atual);
            }
            break;
        case AcoesCadastro::Proximo:
            if (!abre(WhereProximo(campo, tabela, atual))) {
                Prompter::current().warning(avisoFinal);
                localiza(atual);
            }
            break;
        case AcoesCadastro::Ultimo:
            if (!generator.isEmpty()) {
                if (!abre(WhereUltimo(campo, tabela, generator)))
                    abre(WhereUltimoFaixa(campo, tabela, generator, faixaUltimo, &ds.database(), &ds.transaction()));
            } else {
                // For table DEF and field CODIGO this gives "where DEF.CODIGO= (select max(CODIGO)
                // from DEF)".
                abre(QStringLiteral("where ") + tabela + u'.' + campo + QStringLiteral("= (select max(") + campo
                     + QStringLiteral(") from ") + tabela + u')');
            }
            break;
        default:
            break;
        }
    }
    congela.libera();
    if (ds.active() && !ds.isEmpty())
        ds.refresh();
}

bool NavegacaoChave::localiza(const QString &chave)
{
    Dataset &ds = *m_ds;
    ds.close();
    QString condicao = QStringLiteral("where ") + tabela + u'.' + campo + QStringLiteral(" = :") +
                       QLatin1String(ParametroChave);
    if (!complementoBusca.isEmpty())
        condicao += u' ' + complementoBusca;
    poeLinha(condicao);
    // The key is a value, not SQL: a text that is not a whole number matches no record.
    bool numero = false;
    const qlonglong valor = chave.trimmed().toLongLong(&numero);
    // A null parameter makes the "=" comparison match no row.
    ds.setParam(QLatin1String(ParametroChave), numero ? QVariant(valor) : QVariant());
    for (auto it = valoresBusca.cbegin(); it != valoresBusca.cend(); ++it)
        ds.setParam(it.key(), it.value());
    ds.open();
    return !ds.isEmpty();
}
