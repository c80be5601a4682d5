// The tab "Parâmetros" of the company register: the parameters of this system in EMPRESACONFIG,
// filtered by group or by a search, sorted by a column title, with their rights and audit.

#include "shell/TEmpresa.h"

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/Auditoria.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "data/Query.h"

#include <QDateTime>

namespace {

const QString filtroDoSistema = QStringLiteral("WHERE UPPER(SISTEMA)=:SISTEMA");
// The names after the colons must match the keys put in m_filtroParams, since abreParametros binds
// them by name.
const QString filtroDoGrupo = QStringLiteral("WHERE UPPER(SISTEMA)=:SISTEMA AND UPPER(GRUPO)=:GRUPO");

ContextoSistema &ctx()
{
    return ContextoSistema::atual();
}

QString sistema()
{
    return ctx().SistemaAtual.toUpper();
}

// The code comes from the data module when there is one; otherwise the logged user's text is
// converted, and text that is not a number gives 0.
QVariant usuarioLogado()
{
    if (ctx().dados)
        return ctx().dados->VendedorCODIGO();
    return ctx().UsuarioEmUso.toInt();
}

} // namespace

// Sets up the dataset without opening it; entraParametros does that later. The statement is kept
// as five lines whose positions matter: 2 is the WHERE, 3 the ORDER BY and 4 the direction. The
// filters, the search and ordenaPor each replace their own line by index, so inserting or removing
// a line here breaks them all.
void TEmpresa::iniciaParametros()
{
    Parametros.setObjectName(QStringLiteral("Parametros"));
    Parametros.setTable(QStringLiteral("EMPRESACONFIG"), QStringLiteral("INDICE"));
    Parametros.selectSql() = QStringList{
        QStringLiteral("SELECT INDICE, PARAMETRO, GRUPO, DESCRICAO, SISTEMA, VALOR, USER1, USER2, DATAUSER1, "
                       "DATAUSER2, IP, IP1, VERSAO, VERSAO1, DATA2, DATASINC, TEXTO "),
        QStringLiteral("FROM EMPRESACONFIG"),
        filtroDoSistema,
        QStringLiteral("ORDER BY PARAMETRO"),
        QStringLiteral("ASC"),
    };
    Parametros.setGenerator(QStringLiteral("INDICE"), QStringLiteral("GEN_EMPRESACONFIG"));
    Parametros.addField(QStringLiteral("PARAMETRO")).setRequired(true);
    Parametros.fieldByName("PARAMETRO").setDisplayLabel(QStringLiteral("Parametro"));
    Parametros.addField(QStringLiteral("GRUPO")).setDisplayLabel(QStringLiteral("Tipo"));
    Parametros.fieldByName("GRUPO").setReadOnly(true);
    Parametros.addField(QStringLiteral("DESCRICAO")).setDisplayLabel(QStringLiteral("Descrição"));
    Parametros.addField(QStringLiteral("VALOR")).setDisplayLabel(QStringLiteral("Valor"));
    Parametros.setCommitAfterPost(true);
    Parametros.onNewRecord.add(this, [this](Dataset &ds) { ParametrosNewRecord(ds); });
    Parametros.beforeEdit.add(this, [this](Dataset &ds) { ParametrosBeforeEdit(ds); });
    Parametros.afterEdit.add(this, [this](Dataset &ds) { ParametrosAfterEdit(ds); });
    Parametros.beforeDelete.add(this, [this](Dataset &ds) { ParametrosBeforeDelete(ds); });
    Parametros.afterPost.add(this, [this](Dataset &ds) { reabreNaLinha(ds, QStringLiteral("INDICE")); });
    Parametros.afterDelete.add(this, [](Dataset &ds) {
        // The row number is taken before closing, because reopening starts from the top. After a
        // delete at row 5 the cursor goes back to place 5 of the list just read; place 1 needs no
        // move.
        const int posicao = ds.recNo();
        ds.close();
        ds.open();
        if (posicao > 1)
            ds.setRecNo(posicao);
    });
    m_filtroParams = {{QStringLiteral("SISTEMA"), QString()}};

    TimerBusca.setInterval(75);
    connect(&TimerBusca, &QTimer::timeout, this, &TEmpresa::tickBusca);
}

// The parameters are locked while the company row is being edited, even for a user who has the
// right.
bool TEmpresa::podeEditarParametros() const
{
    return m_podeAlterar && !Empresa.isEditing();
}

// Called from the before-edit and before-delete events: the exception leaves the event, so the
// operation is given up before the row changes. The warning has already been shown by then.
void TEmpresa::exigeDireito(const QString &mensagem) const
{
    if (!podeEditarParametros()) {
        Prompter::current().warning(mensagem);
        throw SilentAbort();
    }
}

// Stamps who created the row, when, and from which machine and version. Edits write the second set
// of columns in ParametrosAfterEdit, so this first stamp survives them.
void TEmpresa::ParametrosNewRecord(Dataset &ds)
{
    // The running module's key as it is: every filter compares it upper-cased.
    ds.fieldByName("SISTEMA").setAsString(ctx().SistemaAtual);
    ds.fieldByName("USER1").setValue(usuarioLogado());
    ds.fieldByName("DATAUSER1").setValue(QDateTime::currentDateTime());
    ds.fieldByName("IP").setAsString(ctx().IPMaquina);
    ds.fieldByName("VERSAO").setAsString(ctx().VersaoSistema);
}

void TEmpresa::ParametrosBeforeEdit(Dataset &)
{
    exigeDireito(QStringLiteral("Usuário não tem acesso para editar."));
}

void TEmpresa::ParametrosAfterEdit(Dataset &ds)
{
    ds.fieldByName("USER2").setValue(usuarioLogado());
    ds.fieldByName("DATAUSER2").setValue(QDateTime::currentDateTime());
    ds.fieldByName("IP1").setAsString(ctx().IPMaquina);
    ds.fieldByName("VERSAO1").setAsString(ctx().VersaoSistema);
}

void TEmpresa::ParametrosBeforeDelete(Dataset &)
{
    exigeDireito(QStringLiteral("Usuário não tem acesso para excluir."));
}

// Binds m_filtroParams to the current statement and opens it. The WHERE line and the map must be
// changed together and with the dataset closed; a key the statement has no parameter for is
// skipped.
void TEmpresa::abreParametros()
{
    Params &params = Parametros.params();
    params.clearAll();
    for (auto it = m_filtroParams.cbegin(); it != m_filtroParams.cend(); ++it)
        if (Param *p = params.find(it.key()))
            p->setValue(it.value());
    Parametros.open();
}

void TEmpresa::filtroSistema()
{
    Parametros.selectSql()[2] = filtroDoSistema;
    m_filtroParams = {{QStringLiteral("SISTEMA"), sistema()}};
}

void TEmpresa::entraParametros()
{
    // A list already open keeps its filter and its current row when the tab is shown again.
    if (Parametros.active())
        return;
    filtroSistema();
    abreParametros();
    MostraArvore();
}

void TEmpresa::saiParametros()
{
    // Without this a search still waiting would reopen the dataset after the tab was left.
    TimerBusca.stop();
    if (Parametros.active()) {
        Parametros.checkBrowseMode();
        Parametros.close();
    }
}

void TEmpresa::MostraArvore()
{
    Query q(Parametros.transaction());
    q.setSql(QStringLiteral("SELECT GRUPO\nFROM EMPRESACONFIG\nWHERE UPPER( SISTEMA ) = :SISTEMA\nGROUP BY GRUPO\n"
                            "ORDER BY GRUPO\nASC"));
    q.setParam(QStringLiteral("SISTEMA"), sistema());
    q.open();
    QStringList nos{QStringLiteral("Todos")};
    for (; !q.eof(); q.next())
        nos << q.fieldByName("GRUPO").asString();
    q.close();
    Arvore = nos;
    if (arvoreMudou)
        arvoreMudou();
}

void TEmpresa::escolheGrupo(const QString &grupo)
{
    Parametros.checkBrowseMode();
    Parametros.close();
    if (grupo == u"Todos") {
        filtroSistema();
        grupoEscolhido.clear();
    } else {
        Parametros.selectSql()[2] = filtroDoGrupo;
        m_filtroParams = {{QStringLiteral("SISTEMA"), sistema()}, {QStringLiteral("GRUPO"), grupo.toUpper()}};
        grupoEscolhido = grupo;
    }
    abreParametros();
    emit estadoMudou();
}

QString TEmpresa::tituloParametros() const
{
    if (grupoEscolhido.isEmpty())
        return QStringLiteral("Parametros");
    return QStringLiteral("Parametros ( ") + grupoEscolhido + u')';
}

// Each click flips the direction, whichever column was clicked. From the initial ASC, a first
// click on DESCRICAO sorts it DESC, and a click on VALOR after that sorts ASC.
void TEmpresa::ordenaPor(const QString &campo)
{
    Parametros.checkBrowseMode();
    Parametros.close();
    Parametros.selectSql()[3] = QStringLiteral("ORDER BY EMPRESACONFIG.") + campo.toUpper();
    Parametros.selectSql()[4] = direcao() == u"ASC" ? QStringLiteral("DESC") : QStringLiteral("ASC");
    abreParametros();
}

void TEmpresa::mudaBusca(const QString &texto)
{
    m_textoBusca = texto;
    m_contadorBusca = 0;
    TimerBusca.start();
}

// Runs every 75 ms while the timer is on. An emptied box brings the full list back at the first
// tick. Otherwise ten ticks only count and the eleventh searches, 11 x 75 = 825 ms after the last
// change, as mudaBusca sets the counter back to 0.
void TEmpresa::tickBusca()
{
    if (m_textoBusca.isEmpty()) {
        TimerBusca.stop();
        Parametros.checkBrowseMode();
        Parametros.close();
        filtroSistema();
        abreParametros();
        return;
    }
    if (++m_contadorBusca <= 10)
        return;
    // Stopped before the query, so that a failing search is not tried again at every tick.
    TimerBusca.stop();
    Parametros.disableControls();
    try {
        Parametros.checkBrowseMode();
        Parametros.close();
        // The typed text is bound, never pasted into the statement: an apostrophe is searched
        // for like any other character.
        const QString coluna = tipoBusca == TipoBusca::Parametro ? QStringLiteral("UPPER( PARAMETRO )")
                                                                 : QStringLiteral("UPPER(DESCRICAO)");
        // The search takes the place of any group filter and so covers all groups of the system.
        // Typing "nota" binds %NOTA%, which matches anywhere in the column.
        Parametros.selectSql()[2] = QStringLiteral("WHERE UPPER(SISTEMA)=:SISTEMA AND ") + coluna + QStringLiteral(" LIKE :BUSCA");
        m_filtroParams = {{QStringLiteral("SISTEMA"), sistema()},
                          {QStringLiteral("BUSCA"), u'%' + m_textoBusca.toUpper() + u'%'}};
        abreParametros();
    } catch (...) {
        // Each disableControls needs its enableControls, on failure too, or the grid would stay
        // frozen.
        Parametros.enableControls();
        throw;
    }
    Parametros.enableControls();
}

void TEmpresa::mostraAuditoriaParametro()
{
    if (!Parametros.active() || Parametros.isEmpty())
        return;
    const Dataset &p = Parametros;
    MostraAuditoria(p.fieldByName("USER1").asString(), p.fieldByName("USER2").asString(),
                    p.fieldByName("DATAUSER1").asString(), p.fieldByName("DATAUSER2").asString(),
                    p.fieldByName("IP").asString(), p.fieldByName("VERSAO").asString(), p.fieldByName("IP1").asString(),
                    p.fieldByName("VERSAO1").asString());
}

// The list is opened first when closed, since a row can only be appended to an open dataset.
void TEmpresa::incluiParametro()
{
    if (!Parametros.active())
        entraParametros();
    Parametros.checkBrowseMode();
    Parametros.append();
}

void TEmpresa::excluiParametro()
{
    if (!Parametros.active() || Parametros.isEmpty())
        return;
    // A row still being inserted is not in the table yet, so it is dropped without a question.
    if (Parametros.state() == Dataset::State::Insert) {
        Parametros.cancel();
        return;
    }
    if (!Prompter::current().confirm(QStringLiteral("Excluir Registro?")))
        return;
    // The right is checked by ParametrosBeforeDelete, so a user without it is refused only after
    // confirming.
    Parametros.remove();
}
