/*
 * Searches the SIMPRO guide through a single query whose third SQL line, the WHERE clause, is
 * swapped for each kind of search. Typing only records the text; Timer1Timer runs the search once
 * the typing has rested, while a code search runs at once. Both go through abreCom, which posts a
 * pending edit, replaces the condition and its values, and reopens the list. The last condition
 * stays in place, so FormActivate can bring back the same list after FormDeactivate closed it.
 */
#include "lookups/TSimpro.h"

#include "base/Prompter.h"
#include "data/Transaction.h"
#include "ui/BuscaIncremental.h"

namespace {

const QString condicaoInicial = QStringLiteral("WHERE DESCRICAO >= ' ' and (not cd_simpro like '0%')");
// The cast gives the parameter an explicit text type and length inside upper(); %1 is replaced by
// the maximum search length.
const QString parametroBusca = QStringLiteral("CAST(:BUSCA AS VARCHAR(%1))").arg(TamanhoMaximoBusca);

} // namespace

TSimpro::TSimpro(Transaction &TransFatura, QObject *parent) : ConsultaIncremental(TransFatura, IntervaloTimer, parent)
{
    FormCreate();
}

void TSimpro::FormCreate()
{
    // One list entry per clause: abreCom and FormActivate rely on the condition being at index 2,
    // so a line added before it would break both.
    Query1.selectSql() = {QStringLiteral("select * "), QStringLiteral("from SIMPRO"), condicaoInicial,
                          QStringLiteral("ORDER BY DESCRICAO"), QStringLiteral("ASC")};
    Query1.setReadOnly(false);
    Query1.setKeyFields(QStringLiteral("CD_SIMPRO"));
    // Only the page is written, and the row is found by its key as it was before the edit.
    Query1.setModifySql(QStringLiteral("UPDATE SIMPRO SET PAGINA = :PAGINA\nWHERE CD_SIMPRO = :OLD_CD_SIMPRO"));
    Query1.setCommitAfterPost(true);
    const struct {
        const char *campo;
        const char *titulo;
    } colunas[] = {
        {"CD_SIMPRO", "Cod. Simpro"}, {"DESCRICAO", "Descrição"}, {"FABRICA", "Fabricante"},
        {"PC_FR_FAB", "Preço"},       {"PC_FR_VEND", "Preço Venda"}, {"TP_EMBAL", "Embalagem"},
        {"TP_FRACAO", "Fração"},      {"TUSS", "Cod. TUSS"},      {"ANVISA", "Anvisa"},
        {"VIGENCIA", "Vigência"},     {"CD_MERCACAO", "Versão"},  {"PAGINA", "Página"},
    };
    for (const auto &c : colunas) {
        Field &f = Query1.addField(QString::fromLatin1(c.campo));
        f.setDisplayLabel(QString::fromUtf8(c.titulo));
        // Every column of the table above but PAGINA is closed to typing.
        f.setReadOnly(qstrcmp(c.campo, "PAGINA") != 0);
    }
    Query1.fieldByName("PC_FR_FAB").setDisplayFormat(QStringLiteral("#,##0.00"));
    Field &codigo = Query1.addCalculatedField(QStringLiteral("codigoSimpro"), FieldType::String, 10);
    codigo.setDisplayLabel(QStringLiteral("Cod. Simpro"));
    Query1.onCalcFields.add(this, [this](Dataset &ds) { SimproCalcFields(ds); });
}

QString TSimpro::codigoSimpro(const QString &cdSimpro)
{
    bool ok = false;
    const qlonglong n = cdSimpro.trimmed().toLongLong(&ok);
    // Pads with zeros to ten digits; longer numbers stay whole, and empty or non-numeric text
    // comes back unchanged.
    return ok ? QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0')) : cdSimpro;
}

void TSimpro::SimproCalcFields(Dataset &ds)
{
    ds.fieldByName("codigoSimpro")
        .setValue(codigoSimpro(ds.fieldByName("CD_SIMPRO").asString()));
}

void TSimpro::abreCom(const QString &condicao, const QVariantMap &valores)
{
    // Closing the list would lose a page still being edited, so it is posted first.
    if (Query1.isEditing())
        Query1.post();
    Query1.close();
    Query1.selectSql()[2] = condicao;
    // Kept together with the condition, so that the next activation can bind the same values
    // again.
    m_valores = valores;
    for (auto it = valores.begin(); it != valores.end(); ++it)
        Query1.setParam(it.key(), it.value());
    Query1.open();
}

void TSimpro::FormActivate()
{
    abreCom(Query1.selectSql().value(2), m_valores);
    // Starts the count afresh and drops a search still waiting from before, so the reopened list
    // is not replaced at the first ticks.
    ContaTicks = 0;
    BuscaAlterada = false;
    Timer1.start();
}

void TSimpro::FormDeactivate()
{
    // Stopped first, so that no tick reopens the list after it is closed.
    Timer1.stop();
    // A page typed and not yet posted is kept, not dropped with the list.
    if (Query1.isEditing())
        Query1.post();
    Query1.close();
}

void TSimpro::w_NomeChange(const QString &texto)
{
    m_texto = texto;
    // Each change restarts the count, so the search waits for a pause in the typing.
    ContaTicks = 0;
    BuscaAlterada = true;
}

void TSimpro::Timer1Timer()
{
    if (!TickDaBusca(ContaTicks, TicksAteBuscar, BuscaAlterada, m_texto))
        return;
    const QString texto = SemBrancosNoFim(m_texto).left(TamanhoMaximoBusca);
    // "LUVA" lists from that description on, while "%LUVA" is bound as "%LUVA%" and finds it in
    // any position.
    ExecutaBusca(ContaTicks, BuscaAlterada, &Query1, [&] {
        // "%" finds the rest of the text anywhere in the description, not only at its end.
        if (texto.startsWith(u'%'))
            abreCom(QStringLiteral("WHERE Upper(DESCRICAO) like upper(") + parametroBusca + u')',
                    {{QStringLiteral("BUSCA"), texto + u'%'}});
        else
            abreCom(QStringLiteral("WHERE DESCRICAO >= upper(") + parametroBusca + u')',
                    {{QStringLiteral("BUSCA"), texto}});
    });
}

void TSimpro::bbPesqCodigoClick()
{
    QString resposta;
    // Cancelling the question leaves the list as it was.
    if (!Prompter::current().input(QStringLiteral("Informe o Código"), QStringLiteral("Código"), resposta))
        return;
    PesquisaCodigo(resposta);
}

void TSimpro::PesquisaCodigo(const QString &resposta)
{
    if (resposta.isEmpty())
        return;
    bool numero = false;
    // Numbers too large for 64 bits fail here too, so they get the same error as letters.
    const qlonglong codigo = resposta.trimmed().toLongLong(&numero);
    if (!numero) {
        Prompter::current().error(QStringLiteral("'%1' não é um código válido: informe só números.").arg(resposta));
        return;
    }
    // Guide codes run to ten digits, beyond an INTEGER.
    abreCom(QStringLiteral("Where cast(CD_SIMPRO as bigint) = :CODIGO"), {{QStringLiteral("CODIGO"), codigo}});
    if (!Query1.isEmpty())
        return;
    // With no item under that SIMPRO code, the same answer is tried as a TUSS code, this time
    // compared as text.
    abreCom(QStringLiteral("WHERE TUSS = CAST(:TUSS AS VARCHAR(%1))").arg(TamanhoMaximoBusca),
            {{QStringLiteral("TUSS"), resposta.left(TamanhoMaximoBusca)}});
    if (!Query1.isEmpty())
        return;
    Prompter::current().warning(QStringLiteral("Código não encontrado."));
    // After a failed search the user gets the list from its start, not an empty grid. This
    // condition has no filter on codes starting with 0, unlike the initial one.
    abreCom(QStringLiteral("where DESCRICAO >= ' '"), {});
}
