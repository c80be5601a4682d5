/*
 * Ties one kit list's dataset to its header and hangs the save steps on the dataset's own events,
 * so they run whoever posts or deletes. montar() comes first, since condicao() rewrites a line of
 * the statement it stores; abre() then binds the extra values and opens. On a post, m_descricao
 * carries the change text from beforePost to DepoisDeGravar().
 */
#include "registers/ListaDoPacote.h"

#include "core/Auditoria.h"
#include "core/ContextoSistema.h"
#include "data/Transaction.h"
#include "documento/UnidadeDeTrabalho.h"

ListaDoPacote::ListaDoPacote(Transaction &tr, Dataset &cabecalho, QObject *parent)
    : QObject(parent), ds(tr, this), m_cabecalho(cabecalho)
{
    // Order matters: a fixed default can replace PACOTE, and aoIncluir, running last, sees and can
    // replace both.
    ds.onNewRecord.add(this, [this](Dataset &d) {
        d.fieldByName("PACOTE").setValue(m_cabecalho.fieldByName("PACOTE").value());
        for (const auto &[campo, valor] : m_padroes)
            d.fieldByName(campo).setValue(valor);
        if (aoIncluir)
            aoIncluir(d);
    });
    // The insert trigger gives the key: a new row goes without one.
    ds.afterOpen.add(this, [](Dataset &d) { d.fieldByName("INDICE").setRequired(false); });
    ds.beforePost.add(this, [this](Dataset &d) { m_descricao = DescreveAlteracoes(d); });
    ds.afterPost.add(this, [this](Dataset &) { DepoisDeGravar(); });
    ds.afterDelete.add(this, [this](Dataset &) { DepoisDeExcluir(); });
    // A row is committed once, with its log line, after it is read again.
    UnidadeDeTrabalho::porGravacao(ds);
}

void ListaDoPacote::montar(const QString &tabela, const QStringList &sql, int linhaCondicao)
{
    m_tabela = tabela;
    // A log name set before montar() is kept.
    if (tabelaLog.isEmpty())
        tabelaLog = tabela;
    ds.setObjectName(tabela);
    ds.selectSql() = sql;
    ds.setTable(tabela, QStringLiteral("INDICE"));
    ds.setMaster(&m_cabecalho);
    m_linhaCondicao = linhaCondicao;
}

void ListaDoPacote::verifica(const QString &campo, std::function<void(Field &)> regra)
{
    ds.addField(campo).onValidate.add(this, std::move(regra));
}

// Leaves the list closed, with the new values replacing the earlier set; abre() must follow. The
// line index must exist in the statement.
void ListaDoPacote::condicao(const QString &linha, const QVariantMap &valores)
{
    ds.close();
    ds.selectSql()[m_linhaCondicao] = linha;
    m_valoresCondicao = valores;
}

QString ListaDoPacote::condicaoAtual() const
{
    return ds.selectSql().value(m_linhaCondicao);
}

void ListaDoPacote::abre()
{
    ds.close();
    for (auto it = m_valoresCondicao.cbegin(); it != m_valoresCondicao.cend(); ++it)
        ds.setParam(it.key(), it.value());
    ds.open();
}

const ListaDoPacote::Seletor *ListaDoPacote::seletor(const QString &campo) const
{
    for (const Seletor &s : seletores)
        if (s.campo.compare(campo, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// Without a system context the log gets an empty system name and user 0. The description is
// cleared so that a later direct call does not log it again.
void ListaDoPacote::DepoisDeGravar()
{
    const ContextoSistema *ctx = ContextoSistema::existe() ? &ContextoSistema::atual() : nullptr;
    GravaLogTabela(ctx ? ctx->SistemaAtual : QString(), tabelaLog, ctx ? ctx->UsuarioEmUso.toInt() : 0,
                   ds.fieldByName("INDICE").asFloat(), m_descricao);
    m_descricao.clear();
    ds.refresh();
}

void ListaDoPacote::DepoisDeExcluir()
{
    ds.refresh();
}
