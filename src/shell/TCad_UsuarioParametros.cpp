/*
 * Manages the shown user's configuration rows: opening them by group and order, editing them in
 * the grid and creating the catalogue's entries. Every reopening passes through
 * abreParametrosOnde, which swaps the WHERE and ORDER BY lines of the Parametros dataset and binds
 * system and user. The state kept between calls is m_grupo, where empty means no group filter,
 * plus the sort column and direction. RecuperarParametrosClick runs IncParametro for each
 * catalogue entry, then rebuilds the group list once.
 */
#include "shell/TCad_Usuario.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "data/Query.h"
#include "shell/ParametrosUsuario.h"

#include <memory>

// The "Parametros" tab: the shown user's USUARIOCONFIG rows of this system, by group, and the
// catalogue run that creates the rows the program knows. Keys keep their letter case and are
// matched exactly, so a hand-made "sms" row is not the catalogue's "SMS".

namespace {

// The column is raised to upper case, so callers must bind :SISTEMA in upper case as well.
const QString TodasLinhas = QStringLiteral("WHERE UPPER( SISTEMA ) = :SISTEMA AND USUARIO = :CODIGO");

} // namespace

void TCad_Usuario::criaParametros()
{
    Parametros.setObjectName(QStringLiteral("Parametros"));
    Parametros.setTable(QStringLiteral("USUARIOCONFIG"), QStringLiteral("INDICE"));
    Parametros.setGenerator(QStringLiteral("INDICE"), QStringLiteral("GEN_USUARIOCONFIG"));
    // Keep exactly one list entry for SELECT, one for WHERE and one for ORDER BY:
    // abreParametrosOnde replaces entries 1 and 2 by position.
    Parametros.selectSql() = {QStringLiteral("SELECT * FROM USUARIOCONFIG"), TodasLinhas,
                              QStringLiteral("ORDER BY USUARIOCONFIG.PARAMETRO ASC")};
    Parametros.setCommitAfterPost(true);
    Parametros.afterPost.add(this, [this](Dataset &d) { reabre(d); });
    Parametros.afterDelete.add(this, [this](Dataset &d) { reabre(d); });
    const char *const rotulos[][2] = {
        {"PARAMETRO", "Parametro"}, {"DESCRICAO", "Descrição"}, {"VALOR", "Valor"}, {"GRUPO", "Tipo"}};
    for (const auto &r : rotulos)
        Parametros.addField(QLatin1String(r[0])).setDisplayLabel(QString::fromUtf8(r[1]));
    // The group comes from the catalogue; the grid does not edit it.
    Parametros.fieldByName("GRUPO").setReadOnly(true);
    Parametros.onNewRecord.add(this, [this](Dataset &ds) {
        ds.fieldByName("SISTEMA").setValue(m_ctx.SistemaAtual);
    });
    // The owner is set at posting time and only for an insert, so editing an existing row does not
    // touch its USUARIO.
    Parametros.beforePost.add(this, [this](Dataset &ds) {
        if (ds.state() == Dataset::State::Insert)
            ds.fieldByName("USUARIO").setValue(codigoAtual());
    });
}

// Reopens the dataset with another condition. The condition must use :SISTEMA and :CODIGO, which
// are bound here; further parameters come in valores. The current sort order is applied each time,
// so changing the filter does not lose it.
void TCad_Usuario::abreParametrosOnde(const QString &condicao, const QVariantMap &valores)
{
    Parametros.close();
    QStringList &sql = Parametros.selectSql();
    sql[1] = condicao;
    sql[2] = QStringLiteral("ORDER BY USUARIOCONFIG.") + m_ordemParametros
             + (m_parametrosDesc ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    Parametros.setParam(QStringLiteral("SISTEMA"), m_ctx.SistemaAtual.toUpper());
    Parametros.setParam(QStringLiteral("CODIGO"), codigoAtual());
    for (auto v = valores.begin(); v != valores.end(); ++v)
        Parametros.setParam(v.key(), v.value());
    Parametros.open();
}

void TCad_Usuario::reconstroiGrupos()
{
    Query q(transacao());
    q.setSql(QStringLiteral("SELECT DISTINCT GRUPO FROM USUARIOCONFIG\n") + TodasLinhas
             + QStringLiteral("\nORDER BY GRUPO"));
    q.setParam(QStringLiteral("SISTEMA"), m_ctx.SistemaAtual.toUpper());
    q.setParam(QStringLiteral("CODIGO"), codigoAtual());
    m_grupos = {QStringLiteral("Todos")};
    for (q.open(); !q.eof(); q.next())
        if (!q.value(0).isNull())
            m_grupos << q.value(0).toString();
}

void TCad_Usuario::AbreParametros()
{
    m_grupo.clear();
    abreParametrosOnde(TodasLinhas);
    reconstroiGrupos();
    emit mudou();
}

void TCad_Usuario::GrupoClick(const QString &grupo)
{
    m_grupo = grupo == u"Todos" ? QString() : grupo;
    if (m_grupo.isEmpty()) {
        abreParametrosOnde(TodasLinhas);
    } else {
        // The group is compared in upper case on both sides, unlike PARAMETRO in IncParametro,
        // which is matched as written.
        abreParametrosOnde(
            QStringLiteral("WHERE UPPER( SISTEMA ) = :SISTEMA AND UPPER( GRUPO ) = :GRUPO AND USUARIO = :CODIGO"),
            {{QStringLiteral("GRUPO"), m_grupo.toUpper()}});
    }
    emit mudou();
}

QString TCad_Usuario::CaptionParametros() const
{
    return m_grupo.isEmpty() ? QStringLiteral("Parametros") : QStringLiteral("Parametros ( ") + m_grupo + u')';
}

void TCad_Usuario::OrdenaParametros(const QString &coluna)
{
    static const QStringList colunas = {QStringLiteral("PARAMETRO"), QStringLiteral("DESCRICAO"),
                                        QStringLiteral("VALOR"), QStringLiteral("GRUPO")};
    // The name goes straight into the ORDER BY text, so anything but these four columns is
    // ignored.
    if (!colunas.contains(coluna))
        return;
    m_parametrosDesc = coluna == m_ordemParametros ? !m_parametrosDesc : false;
    m_ordemParametros = coluna;
    GrupoClick(m_grupo.isEmpty() ? QStringLiteral("Todos") : m_grupo);
}

// Creates the parameter if the user lacks it, or renews its description and group if it exists. It
// narrows Parametros to that one key, writes the row, and ends by clearing the group filter and
// showing the full list again.
void TCad_Usuario::IncParametro(const QString &w_Descricao, const QString &w_Parametro, const QString &w_Valor,
                                const QString &w_grupo)
{
    abreParametrosOnde(
        QStringLiteral("WHERE UPPER(SISTEMA) = :SISTEMA AND PARAMETRO = :PARAMETRO AND USUARIO = :CODIGO"),
        {{QStringLiteral("PARAMETRO"), w_Parametro}});
    // An empty default is stored as null rather than as an empty string.
    const QVariant padrao = w_Valor.isEmpty() ? QVariant() : QVariant(w_Valor);
    Field &grupo = Parametros.fieldByName("GRUPO");
    grupo.setReadOnly(false);
    // A scope guard, not an owner: its deleter frees nothing and only makes GRUPO read-only again.
    // It runs on every way out, so an exception from post() cannot leave the column editable in
    // the grid.
    const std::unique_ptr<Field, void (*)(Field *)> protegeGrupo(&grupo, [](Field *f) { f->setReadOnly(true); });
    if (Parametros.isEmpty()) {
        Parametros.append();
        Parametros.fieldByName("SISTEMA").setValue(m_ctx.SistemaAtual.toUpper());
        Parametros.fieldByName("USUARIO").setValue(codigoAtual());
        Parametros.fieldByName("PARAMETRO").setValue(w_Parametro);
        grupo.setValue(w_grupo.left(20));
        Parametros.fieldByName("DESCRICAO").setValue(w_Descricao);
        Parametros.fieldByName("VALOR").setValue(padrao);
    } else {
        Parametros.edit();
        Parametros.fieldByName("DESCRICAO").setValue(w_Descricao);
        grupo.setValue(w_grupo.left(20));
        Field &valor = Parametros.fieldByName("VALOR");
        // Only an empty, non-null value takes the default. With default "S", an empty string
        // becomes "S", while "N" and null stay as they are.
        if (!valor.isNull() && valor.asString().isEmpty())
            valor.setValue(padrao);
    }
    Parametros.post();
    m_grupo.clear();
    // The dataset still holds the single-key condition, which the refresh after post() keeps, so
    // the full condition is put back here.
    abreParametrosOnde(TodasLinhas);
}

void TCad_Usuario::RecuperarParametrosClick()
{
    for (const EntradaParametroUsuario &e : ParametrosUsuario())
        IncParametro(e.descricao, e.parametro, e.valor, e.grupo);
    // Done once after the loop, since the entries may have brought in new groups and IncParametro
    // does not rebuild the list.
    reconstroiGrupos();
    emit mudou();
    Prompter::current().information(QStringLiteral("Parametros do Usuário Gerados com sucesso!"));
}
