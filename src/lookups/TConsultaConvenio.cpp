/*
 * Runs the health-plan list: one statement on CONVENIO whose second line, the WHERE, is swapped as
 * the user types. FormActivate() loads the initial list and starts the timer; w_BuscaChange()
 * notes the text, and Timer1Timer() turns it into a new WHERE line once typing pauses. The line
 * and value in force are kept in m_linhaBusca and m_valorBusca, which abre() and the repeat check
 * rely on. Text for the search box goes out by signal, and FormClose() stops the timer.
 */
#include "lookups/TConsultaConvenio.h"

#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "ui/BuscaIncremental.h"
#include "lookups/TConsultaFin.h"

namespace {

// Starts with AND, so it can only follow a WHERE condition. NULL is tested apart because
// LIBERADO='N' is not true for it.
const QString ativos = QStringLiteral("AND ((LIBERADO='N') or (LIBERADO IS NULL )) ");

} // namespace

TConsultaConvenio::Situacao TConsultaConvenio::situacao(const QString &liberado)
{
    if (liberado == QLatin1String("N"))
        return Situacao::Normal;
    if (liberado == QLatin1String("B"))
        return Situacao::Bloqueado;
    // Whatever is neither "N" nor "B" ends here, an empty string and a lower-case "n" included.
    return Situacao::Cancelado;
}

QString TConsultaConvenio::textoSituacao(const QString &liberado)
{
    switch (situacao(liberado)) {
    case Situacao::Normal: return QStringLiteral("Situação: NORMAL");
    case Situacao::Bloqueado: return QStringLiteral("Situação: BLOQUEADO TEMPORARIAMENTE");
    case Situacao::Cancelado: break;
    }
    return QStringLiteral("Situação: NÃO TEM MAIS VINCULO (CANCELADO)");
}

TConsultaConvenio::TConsultaConvenio(Transaction &TransFatura, QObject *parent)
    : ConsultaIncremental(TransFatura, IntervaloTimer, parent), m_transFatura(TransFatura)
{
    // Index 1 must stay the WHERE line, since listaInicial() and Timer1Timer() overwrite it by
    // position.
    Query1.selectSql() = {QStringLiteral("SELECT CONVENIO, A_NOME, LIBERADO, ANS, LOGOMARCA FROM CONVENIO"),
                          QStringLiteral("WHERE A_NOME>='A' ") + ativos, QStringLiteral("ORDER BY A_NOME"),
                          QStringLiteral("ASC")};
    Query1.addField(QStringLiteral("CONVENIO")).setDisplayLabel(QStringLiteral("Codigo"));
    Query1.addField(QStringLiteral("A_NOME")).setDisplayLabel(QStringLiteral("Nome do Convênio"));
    // Titled "Logo" because the window paints the plan's logo in the LIBERADO column.
    Query1.addField(QStringLiteral("LIBERADO")).setDisplayLabel(QStringLiteral("Logo"));
    Query1.addField(QStringLiteral("ANS")).setDisplayLabel(QStringLiteral("Codigo ANS"));
}

TConsultaConvenio::~TConsultaConvenio() = default;

void TConsultaConvenio::abre()
{
    Query1.close();
    // The initial list has no BUSCA parameter, and the loop then sets nothing; a search line does,
    // and gets the current value on each reopening.
    for (int i = 0; i < Query1.params().count(); ++i) {
        Param &p = Query1.params().at(i);
        if (p.name().compare(QLatin1String("BUSCA"), Qt::CaseInsensitive) == 0)
            p.setValue(m_valorBusca);
    }
    Query1.open();
}

int TConsultaConvenio::Show()
{
    abre();
    // Without a dialog to run the result is 0, which the window's escolhe() treats as no choice.
    return exibeModal ? exibeModal() : 0;
}

QVariant TConsultaConvenio::CodigoConv()
{
    // Stays invalid for a closed or empty list and for a null code. The value is read before
    // close(), so a second call finds the list closed and gives an invalid value.
    QVariant v;
    if (Query1.active() && Query1.rowCount() > 0) {
        const Field &f = Query1.fieldByName("CONVENIO");
        if (!f.isNull())
            v = f.asLargeInt();
    }
    Query1.close();
    return v;
}

QByteArray TConsultaConvenio::logo(int linha)
{
    if (!Query1.active() || linha < 0 || linha >= Query1.rowCount())
        return {};
    return Query1.valueAt(linha, Query1.fieldByName("LOGOMARCA")).toByteArray();
}

void TConsultaConvenio::listaInicial()
{
    Query1.selectSql()[1] = QStringLiteral("WHERE A_NOME>='A' ") + (SoAtivo ? ativos : QString());
    // Recorded along with the empty value so that the next search is compared with the list really
    // on show.
    m_linhaBusca = Query1.selectSql()[1];
    m_valorBusca.clear();
    abre();
}

void TConsultaConvenio::FormActivate()
{
    m_texto = TeclaInicial;
    emit textoBuscaDefinido(TeclaInicial);
    listaInicial();
    // Reset after the signal, so a w_BuscaChange() it triggers directly leaves no search pending.
    ContaTicks = 0;
    BuscaAlterada = false;
    Timer1.start();
}

void TConsultaConvenio::w_BuscaChange(const QString &texto)
{
    m_texto = texto;
    // Blank text is stored but asks for no search, so emptying the box keeps the rows on show.
    // Other text restarts the count, which puts the search off until typing pauses.
    if (texto.trimmed().isEmpty())
        return;
    ContaTicks = 0;
    BuscaAlterada = true;
}

bool TConsultaConvenio::w_BuscaKeyPress(QChar tecla)
{
    return TeclaNaBusca(tecla, ContaTicks, BuscaAlterada, TicksAteBuscar);
}

void TConsultaConvenio::Timer1Timer()
{
    if (!TickDaBusca(ContaTicks, TicksAteBuscar, BuscaAlterada, m_texto))
        return;
    const CondicaoBusca c = MontaBusca(m_texto, BuscaParcial);
    if (!c.executa)
        return;
    const QString linha = AplicaModeloBusca(QStringLiteral("WHERE Upper(A_NOME) {op} {busca} "), c.operador)
                          + (SoAtivo ? QStringLiteral("AND (( LIBERADO='N') or (LIBERADO IS NULL)) ") : QString());
    // Compared with m_linhaBusca and not with selectSql()[1], which the name index may have
    // rewritten. Ticking "Só Ativo" or "Busca Parcial" changes the line or the operator, so the
    // same text can then search again.
    if (linha == m_linhaBusca && c.valor == m_valorBusca)
        return;
    ExecutaBusca(ContaTicks, BuscaAlterada, &Query1, [&] {
        Query1.selectSql()[1] = linha;
        m_linhaBusca = linha;
        m_valorBusca = c.valor;
        // Just LIKE searches try the name index; when it reports false, the line set above is
        // opened as plain SQL.
        if (c.operador != u"LIKE" || !buscaPeloIndice())
            abre();
    });
}

// The list has no row cap: its statement takes every key the name index offers at once, in
// its own order; more than one statement takes leaves it to the SQL alone.
bool TConsultaConvenio::buscaPeloIndice()
{
    return m_indice.lista(Query1, IndiceNomes::Convenios(), {m_valorBusca, 1, m_linhaBusca, QStringLiteral("CONVENIO")},
                          [&] { abre(); });
}

void TConsultaConvenio::w_AtivosClick(bool marcado)
{
    SoAtivo = marcado;
    m_texto.clear();
    emit textoBuscaDefinido(QString());
    listaInicial();
}

void TConsultaConvenio::DBGrid1KeyUp()
{
    // Finds the name just before the search text: with ALFA, BETA and GAMA in the table and "GAMA"
    // in the box, the descending order gives BETA. A query of its own leaves the list's rows and
    // position alone, and before the first name no signal is sent.
    Query tabQ(m_transFatura);
    tabQ.setSql(QStringLiteral("SELECT FIRST 1 A_NOME FROM CONVENIO\nWHERE A_NOME<:NOME ")
                + (SoAtivo ? ativos : QString()) + QStringLiteral("\nORDER BY A_NOME DESC "));
    tabQ.setParam(QStringLiteral("NOME"), m_texto.left(TamanhoMaximoBusca));
    tabQ.open();
    if (!tabQ.eof())
        emit textoBuscaDefinido(tabQ.field(0).asString());
    tabQ.close();
}

void TConsultaConvenio::linhaAlterada(bool gradeComFoco)
{
    // Without the focus test, a row change caused by reloading the list would overwrite what the
    // user is typing. In a partial search the box holds a fragment, which a full name must not
    // replace.
    if (BuscaParcial || !gradeComFoco || !Query1.active() || Query1.rowCount() == 0)
        return;
    emit textoBuscaDefinido(Query1.fieldByName("A_NOME").asString());
}

void TConsultaConvenio::SpeedButton2Click()
{
    emit textoBuscaDefinido(QString());
}

void TConsultaConvenio::FormClose()
{
    Timer1.stop();
    // The start text serves one showing; the next one opens blank unless the caller sets it again.
    TeclaInicial.clear();
}

std::optional<QVariantMap> TConsultaConvenio::Descreve(Transaction &tr, const QString &campo, const QVariant &chave)
{
    if (!campo.isEmpty() && campo.compare(QLatin1String("CONVENIO"), Qt::CaseInsensitive) != 0)
        throw DataError(QStringLiteral("Campo desconhecido na consulta de convênios: %1").arg(campo));
    // The filter on LIBERADO is left out, so a blocked or cancelled plan is described too.
    return TConsultaFin::descreveLinha(tr, QStringLiteral("SELECT CONVENIO, A_NOME, LIBERADO, ANS FROM CONVENIO"),
                                       QStringLiteral("CONVENIO"), chave);
}
