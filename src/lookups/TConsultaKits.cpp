/*
 * Builds the kit list over PACOTE1 as a statement of six lines and reopens it whenever one of them
 * changes. ShowKits or ShowModalParts picks the columns, monta writes all the lines, and abre
 * binds the values and opens Query1. Afterwards the search, the group filter and a click on a
 * title each replace their own line by its fixed index, so the layout of the statement is state
 * shared by all of them. Typed text only marks a change; the search itself runs later, from
 * Timer1Timer.
 */
#include "lookups/TConsultaKits.h"
#include "lookups/DescricaoConsulta.h"

#include "core/Parametros.h"
#include "data/Transaction.h"
#include "ui/BuscaIncremental.h"

namespace {

// Indexes into the statement monta writes: 0 SELECT, 1 the name condition, 2 the active kits, 3
// the group, 4 ORDER BY, 5 the direction. A line added in monta shifts these.
constexpr int LinhaWhere = 1;
constexpr int LinhaGrupo = 3;
constexpr int LinhaOrdem = 4;

void escreve(QStringList &l, int i, const QString &t)
{
    while (l.size() <= i)
        l << QString();
    l[i] = t;
}

} // namespace

const QStringList &TConsultaKits::itensFiltro()
{
    static const QStringList itens{QStringLiteral("Todos"),        QStringLiteral("Cirurgia"),
                                   QStringLiteral("Emergência"),   QStringLiteral("Internamento"),
                                   QStringLiteral("Ortopedia"),    QStringLiteral("Soluções"),
                                   QStringLiteral("U.T.I."),       QStringLiteral("Medicação"),
                                   QStringLiteral("Kit Acesso Ven.")};
    return itens;
}

TConsultaKits::TConsultaKits(Transaction &TransFatura, ContextoSistema &ctx, QObject *parent)
    : ConsultaIncremental(TransFatura, IntervaloTimer, parent), m_ctx(ctx)
{
}

void TConsultaKits::abre()
{
    Query1.close();
    for (int i = 0; i < Query1.params().count(); ++i) {
        Param &p = Query1.params().at(i);
        const QString n = p.name().toUpper();
        if (n == u"GRUPO")
            p.setValue(m_grupo);
        else if (n == u"BUSCA")
            p.setValue(m_busca);
        else if (n == u"CONVENIO")
            p.setValue(CodConvenio);
    }
    Query1.open();
    // VALOR and GRUPO are present only in some of the statements, so each field is looked up and
    // skipped when missing.
    for (const auto &[campo, titulo] : m_colunas)
        if (Field *f = Query1.findField(campo))
            f->setDisplayLabel(titulo);
    if (Field *v = Query1.findField("VALOR"))
        v->setDisplayFormat(QStringLiteral("0.000"));
}

void TConsultaKits::monta(const QString &select)
{
    // The window takes the grid off the dataset on montando and binds it again on montado, so the
    // columns can change between the two.
    emit montando();
    QStringList l;
    l << select << QStringLiteral("WHERE NOME>='A'")
      << QStringLiteral("AND ((PACOTE1.ATIVO='S') or (PACOTE1.ATIVO IS NULL)) ");
    m_grupo = w_Filtro;
    l << (w_Filtro == u"Todos" ? QString() : QStringLiteral("AND GRUPO = :GRUPO"));
    l << QStringLiteral("ORDER BY NOME") << QStringLiteral("ASC");
    Query1.close();
    Query1.selectSql() = l;
    m_titulo = QStringLiteral("Selecione um Kit");
    abre();
    emit montado();
}

// Only the label "Kits" builds a statement; with another label the dialog is shown over whatever
// Query1 holds. Without an exibeModal the result is 0, which the callers take as no choice.
int TConsultaKits::ShowModalParts()
{
    if (Label3 == u"Kits") {
        m_colunas = {{QStringLiteral("PACOTE"), QStringLiteral("Codigo")},
                     {QStringLiteral("NOME"), QStringLiteral("Descrição do Kit")},
                     {QStringLiteral("GRUPO"), QStringLiteral("Grupo")}};
        monta(QStringLiteral("SELECT PACOTE, UPPER(NOME) AS NOME, GRUPO FROM Pacote1"));
    }
    return exibeModal ? exibeModal() : 0;
}

int TConsultaKits::ShowKits()
{
    if (Label3 == u"Kits") {
        QString exibir;
        LeParametroEmpresa(m_ctx, QStringLiteral("ExibirValorPacoteKit"), exibir);
        m_colunas = {{QStringLiteral("NOME"), QStringLiteral("Descrição")},
                     {QStringLiteral("PACOTE"), QStringLiteral("Codigo")}};
        if (exibir == u"S") {
            m_colunas.append({QStringLiteral("VALOR"), QStringLiteral("Valor")});
            // :CONVENIO occurs only in this form of the statement, so CodConvenio has to be set
            // before ShowKits. The sum is taken per kit, in a subselect over the procedure.
            monta(QStringLiteral("SELECT PACOTE, UPPER(NOME) AS NOME, (select cast( sum(valor) as numeric(15,2) )"
                                 "from pacoteconvenio(pacote1.pacote, CAST(:CONVENIO AS INTEGER) ) ) valor FROM Pacote1"));
        } else {
            monta(QStringLiteral("SELECT PACOTE, UPPER(NOME) AS NOME FROM Pacote1"));
        }
    }
    return exibeModal ? exibeModal() : 0;
}

// Nothing is returned for a closed list, an empty one, or a row whose PACOTE is null.
std::optional<qlonglong> TConsultaKits::Pacote() const
{
    if (!Query1.active() || Query1.isEmpty())
        return std::nullopt;
    const Field &f = Query1.fieldByName("PACOTE");
    return f.isNull() ? std::nullopt : std::optional<qlonglong>(f.asLargeInt());
}

void TConsultaKits::FormActivate()
{
    Incluir = false;
    Timer1.start();
    // The counter and the flag are cleared before the first key is handled, because w_BuscaChange
    // sets the flag again and so leaves a search pending for the timer.
    ContaTicks = 0;
    BuscaAlterada = false;
    if (!TeclaInicial.isEmpty()) {
        // The key that opened the list comes as typed; the names are searched in capitals, as
        // the search box writes them.
        const QString inicial = TeclaInicial.toUpper();
        emit textoBuscaDefinido(inicial);
        w_BuscaChange(inicial);
    } else {
        emit textoBuscaDefinido(QString());
        m_texto.clear();
    }
    edKit = QStringLiteral("1");
    // No Show method has built a statement yet, so there is nothing to open.
    if (Query1.selectSql().join(QString()).trimmed().isEmpty())
        return;
    Query1.close();
    // Replaces a LIKE condition left by an earlier search, so the list opens from the first name;
    // the group and order lines stay as they are.
    if (Label3 == u"Kits")
        escreve(Query1.selectSql(), LinhaWhere,
                QStringLiteral("WHERE NOME>='A' AND ((PACOTE1.ATIVO='S') OR (PACOTE1.ATIVO IS NULL)) "));
    abre();
}

// Each change restarts the count, so a search waits for a pause in the typing.
void TConsultaKits::w_BuscaChange(const QString &texto)
{
    m_texto = texto;
    ContaTicks = 0;
    BuscaAlterada = true;
}

bool TConsultaKits::w_BuscaKeyPress(QChar tecla)
{
    return TeclaNaBusca(tecla, ContaTicks, BuscaAlterada, TicksAteBuscar);
}

void TConsultaKits::Timer1Timer()
{
    if (!TickDaBusca(ContaTicks, TicksAteBuscar, BuscaAlterada, m_texto))
        return;
    const QString t = SemBrancosNoFim(m_texto);
    ExecutaBusca(ContaTicks, BuscaAlterada, &Query1, [&] {
        Query1.close();
        if (Label3 == u"Kits") {
            QStringList &l = Query1.selectSql();
            // The cast and the cut of m_busca below use the same limit, so the bound text fits its
            // declared length. NOME is compared as stored, without UPPER, which makes the case of
            // the typed text matter.
            escreve(l, LinhaWhere,
                    QStringLiteral("WHERE NOME LIKE '%' || CAST(:BUSCA AS VARCHAR(%1)) || '%' AND ((ATIVO='S') OR (ATIVO IS NULL)) ")
                        .arg(TamanhoMaximoBusca));
            m_busca = t.left(TamanhoMaximoBusca);
            m_grupo = w_Filtro;
            // With a group chosen, a search wants an exact match, while the condition in
            // w_FiltroClick also admits kits without a group.
            escreve(l, LinhaGrupo, w_Filtro == u"Todos" ? QString() : QStringLiteral(" AND GRUPO=:GRUPO "));
        }
        abre();
    });
}

// The name of the row moved to is written into the box and counts as a new change. A text
// beginning with % is kept, so moving through its results does not replace the pattern.
void TConsultaKits::w_BuscaKeyDown(bool paraCima)
{
    if (!MoveNaLista(Query1, paraCima))
        return;
    const QString semFinal = SemBrancosNoFim(m_texto);
    if (semFinal.startsWith(u'%'))
        return;
    const QString nome = Query1.fieldByName("NOME").asString();
    emit textoBuscaDefinido(nome);
    w_BuscaChange(nome);
}

void TConsultaKits::w_FiltroClick(const QString &item)
{
    w_Filtro = item;
    // The first call only records the item and leaves the statement alone; the later ones rewrite
    // the group line and reopen the list.
    if (PRIMEIRAVEZ) {
        PRIMEIRAVEZ = false;
        return;
    }
    m_grupo = item;
    // One condition: the kits of the group or without one, within the active kits.
    escreve(Query1.selectSql(), LinhaGrupo,
            item == u"Todos" ? QString() : QStringLiteral("AND (GRUPO=:GRUPO OR GRUPO IS NULL)"));
    abre();
}

// The column goes into the SQL by the name of a field found in the list, never by the text
// received. An unknown column reopens the list in its former order.
void TConsultaKits::DBGrid1TitleClick(const QString &campo)
{
    Field *f = Query1.findField(campo);
    Query1.close();
    if (f) {
        escreve(Query1.selectSql(), LinhaOrdem, QStringLiteral("ORDER BY ") + f->fieldName());
        escreve(Query1.selectSql(), LinhaOrdem + 1, QStringLiteral("ASC"));
    }
    abre();
}

void TConsultaKits::FormClose()
{
    Timer1.stop();
    TeclaInicial.clear();
}

// There is no condition on ATIVO, so the code of an inactive kit is described too, though the list
// would not show it.
std::optional<QVariantMap> TConsultaKits::Descreve(Transaction &tr, const QVariant &chave)
{
    return LinhaPorCodigo(tr,
                          QStringLiteral("SELECT PACOTE, NOME, GRUPO, ATIVO FROM PACOTE1 WHERE PACOTE = :PACOTE"),
                          QStringLiteral("PACOTE"), chave);
}
