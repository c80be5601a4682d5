// The list of commitments (the header dataset narrowed by the list's filters), its ticks and
// the three signatures given to the ticked rows.

#include "purchasing/TEmpenho.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/FuncoesData.h"

namespace {

// The default branch answers with the president's columns, so a new Papel value needs its own case
// both here and in colunaData.
const char *colunaPapel(TEmpenho::Papel p)
{
    switch (p) {
    case TEmpenho::Papel::Contador: return "ASS_CONTADOR";
    case TEmpenho::Papel::Tesoureiro: return "ASS_TESOUREIRO";
    default: return "ASS_PRESIDENTE";
    }
}

const char *colunaData(TEmpenho::Papel p)
{
    switch (p) {
    case TEmpenho::Papel::Contador: return "ASS_DT_CONTADOR";
    case TEmpenho::Papel::Tesoureiro: return "ASS_DT_TESOUREIRO";
    default: return "ASS_DT_PRESIDENTE";
    }
}

} // namespace

void TEmpenho::Intervalo(int indice)
{
    De = DataInicialIntervalo(indice);
    Ate = DataFinalIntervalo(indice);
}

// Each clause is added together with its parameter, so the text and params stay in step. The cast
// drops the time of day: a commitment of 31/03 at 15:20 is still inside a period ending on 31/03.
QString TEmpenho::CondicaoLista(bool comStatus, QVariantMap &params) const
{
    QStringList c{QStringLiteral("CAST(E.DATA AS DATE) BETWEEN :DATA1 AND :DATA2")};
    params.insert(QStringLiteral("DATA1"), De);
    params.insert(QStringLiteral("DATA2"), Ate);
    if (FiltraFornecedor) {
        c << QStringLiteral("E.FORNECEDOR = :FORNECEDOR_FILTRO");
        params.insert(QStringLiteral("FORNECEDOR_FILTRO"), FornecedorFiltro);
    }
    if (FiltraDepto) {
        c << QStringLiteral("E.DEPTO_ID = :DEPTO_FILTRO");
        params.insert(QStringLiteral("DEPTO_FILTRO"), DeptoFiltro);
    }
    if (!ContratoFiltro.trimmed().isEmpty()) {
        c << QStringLiteral("E.NUM_CONTRATO = :CONTRATO_FILTRO");
        params.insert(QStringLiteral("CONTRATO_FILTRO"), ContratoFiltro.trimmed());
    }
    // StatusTodos (5) and values out of range add no clause. The status is bound as text, so
    // filter 2 compares with "2".
    if (comStatus && StatusFiltro >= 0 && StatusFiltro < StatusTodos) {
        c << QStringLiteral("E.STATUSEMPENHO = :STATUS_FILTRO");
        params.insert(QStringLiteral("STATUS_FILTRO"), QString::number(StatusFiltro));
    }
    return c.join(QStringLiteral(" AND "));
}

void TEmpenho::AtualizaLista()
{
    // Reopening closes the header dataset, which would discard an edit in progress.
    if (Empenho.isEditing())
        return;
    QVariantMap params;
    const QString condicao = CondicaoLista(true, params);
    abre(condicao, params);
}

void TEmpenho::AlternaSelecao()
{
    if (EmpenhoMostrado() == 0)
        return;
    const bool marcado = Empenho.fieldByName("CHECADO").asString().trimmed() == u"S";
    // Kept before saving so that the cursor can be put back on the same row afterwards.
    const qint64 id = EmpenhoMostrado();
    // Ticking a signed commitment for the next role's signature changes nothing it says.
    gravaAlteracao(
        [&] { Empenho.fieldByName("CHECADO").setValue(marcado ? QStringLiteral("N") : QStringLiteral("S")); }, true);
    Empenho.locate(QStringLiteral("EMPENHO_ID"), id);
}

// Tests the current row only. Assina repeats the role test itself and also requires at least one
// line.
bool TEmpenho::PodeAssinar(Papel papel) const
{
    return AssinaEmpenho && EmpenhoMostrado() > 0
           && Empenho.fieldByName(QLatin1String(colunaPapel(papel))).asLargeInt() <= 0;
}

// The checks and the role test look at the current commitment, but the signatures go to the ticked
// rows. The current one is signed only if it is ticked too.
void TEmpenho::Assina(Papel papel)
{
    if (EmpenhoMostrado() == 0)
        return;
    if (Empenho2.isEmpty())
        recusa(Prompter::Kind::Warning, QStringLiteral("Favor informar ao menos um Elemento de Despesa!"));
    if (Empenho.fieldByName(QLatin1String(colunaPapel(papel))).asLargeInt() > 0)
        recusa(Prompter::Kind::Error, QStringLiteral("Pedido de Compra já foi assinada digitalmente. Impossível "
                                                     "modificar,\rTecle F12 e Veja quem assinou digitalmente"));
    if (!AssinaturaPapel)
        return;
    const std::optional<int> signatario = AssinaturaPapel(usuario());
    if (!signatario || *signatario <= 0)
        return;

    // The keys are gathered before the first signature, because each save unticks and refreshes a
    // row and moves the cursor.
    QList<qint64> marcados;
    for (int i = 0; i < Empenho.rowCount(); ++i)
        if (Empenho.valueAt(i, Empenho.fieldByName("CHECADO")).toString().trimmed() == u"S")
            marcados << Empenho.valueAt(i, Empenho.fieldByName("EMPENHO_ID")).toLongLong();
    for (const qint64 id : marcados) {
        if (!Empenho.locate(QStringLiteral("EMPENHO_ID"), id))
            continue;
        // Only an empty role column is filled: a signature already given is never replaced.
        if (Empenho.fieldByName(QLatin1String(colunaPapel(papel))).asLargeInt() > 0)
            continue;
        // Each commitment is saved and committed on its own. If the third of five is refused, for
        // instance because its status is 2, the first two stay signed, the rest are not tried and
        // the list is not reloaded.
        gravaAlteracao(
            [&] {
                Empenho.fieldByName(colunaPapel(papel)).setValue(*signatario);
                Empenho.fieldByName(colunaData(papel)).setValue(QDateTime::currentDateTime());
                Empenho.fieldByName("CHECADO").setValue(QStringLiteral("N"));
            },
            true);
    }
    AtualizaLista();
}

// The result names :USUARIO_BASE only for users who don't sign, so the value is added to params
// under the same test.
QString TEmpenho::CondicaoImpressao(QVariantMap &params) const
{
    if (!AssinaEmpenho)
        params.insert(QStringLiteral("USUARIO_BASE"), usuario());
    return condicaoBase() + QStringLiteral(" AND ") + CondicaoLista(false, params);
}
