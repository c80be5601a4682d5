#include "lookups/TConsultaBrasIndice.h"

#include "base/Prompter.h"
#include "core/FuncoesTexto.h"
#include "ui/BuscaIncremental.h"

TConsultaBrasIndice::TConsultaBrasIndice(Transaction &TransFatura, QObject *parent)
    : ConsultaIncremental(TransFatura, IntervaloTimer, parent)
{
    FormCreate();
}

void TConsultaBrasIndice::FormCreate()
{
    // Timer1Timer overwrites index 1, so the condition must keep a line of its own between the
    // SELECT and the ordering.
    Query1.selectSql() = {QStringLiteral("SELECT * FROM BRASINDICE"), QStringLiteral("WHERE (1 = 1)"),
                          QStringLiteral("ORDER BY ITEM"), QStringLiteral("ASC")};
    const struct {
        const char *campo;
        const char *titulo;
    } colunas[] = {
        {"ITEM", "Item"},          {"APRESENTACAO", "Apresentação"}, {"LABORATORIO", "Laboratório"},
        {"QTDE_FRACIONAMENTO", "Qtde. Fracionamento"}, {"PRECO", "R$"}, {"PRECO_FRACAO", "R$ Frac."},
        {"PMC_PFB", "PMC/PFB"},    {"EDICAO", "Edição"},             {"TISS", "TISS"},
        {"TUSS", "TUSS"},
    };
    for (const auto &c : colunas)
        Query1.addField(QString::fromLatin1(c.campo)).setDisplayLabel(QString::fromUtf8(c.titulo));
    Query1.fieldByName("PRECO").setDisplayFormat(QStringLiteral("#,##0.00"));
    Query1.fieldByName("PRECO_FRACAO").setDisplayFormat(QStringLiteral("#,##0.00"));
}

void TConsultaBrasIndice::abre()
{
    Query1.close();
    // Binding comes before the open. Before the first search the map is empty, which suits the
    // initial condition without parameters.
    for (auto it = m_valores.begin(); it != m_valores.end(); ++it)
        Query1.setParam(it.key(), it.value());
    Query1.open();
}

void TConsultaBrasIndice::FormActivate()
{
    abre();
    ContaTicks = 0;
    BuscaAlterada = false;
    Timer1.start();
}

void TConsultaBrasIndice::FormCloseQuery()
{
    // The timer stops first, so no later tick can reopen the query closed here.
    Timer1.stop();
    Query1.close();
}

void TConsultaBrasIndice::w_NomeChange(const QString &item, const QString &apresentacao, const QString &tussTiss)
{
    m_item = item;
    m_apresentacao = apresentacao;
    m_tussTiss = tussTiss;
    ContaTicks = 0;
    BuscaAlterada = true;
}

void TConsultaBrasIndice::Timer1Timer()
{
    if (!TickDaBusca(ContaTicks, TicksAteBuscar, BuscaAlterada, m_item + m_apresentacao + m_tussTiss))
        return;
    const QString item = SemBrancosNoFim(m_item).toUpper().left(TamanhoMaximoBusca);
    const QString apresentacao = SemBrancosNoFim(m_apresentacao).toUpper().left(TamanhoMaximoBusca);
    const QString codigo = SemBrancosNoFim(m_tussTiss);
    qlonglong n = 0;
    if (!codigo.trimmed().isEmpty()) {
        bool ok = false;
        // Parsing drops typed leading zeros, so "0123" and "123" both give 123, padded below to
        // 00000123 for TUSS and 0000000123 for TISS.
        n = codigo.trimmed().toLongLong(&ok);
        if (!ok) {
            // Disarmed before the message, so the same bad text is not reported again until a box
            // changes.
            ContaTicks = 0;
            BuscaAlterada = false;
            Prompter::current().error(
                QStringLiteral("'%1' não é um código TUSS/TISS válido: informe só números.").arg(codigo));
            return;
        }
    }
    const QString texto = QStringLiteral("CAST(:%1 AS VARCHAR(") + QString::number(TamanhoMaximoBusca) + QStringLiteral("))");
    QString condicao = QStringLiteral("where (1=1) ");
    // The comparison is a starting point, not a prefix match: "DIPIRONA" also lets through later
    // items such as "DORFLEX".
    if (!item.trimmed().isEmpty())
        condicao += QStringLiteral(" and (UPPER(ITEM) >= ") + texto.arg(QStringLiteral("ITEM")) + QStringLiteral(")");
    if (!apresentacao.trimmed().isEmpty())
        condicao += QStringLiteral(" and (UPPER(APRESENTACAO) >= ") + texto.arg(QStringLiteral("APRESENTACAO"))
                    + QStringLiteral(")");
    if (!codigo.trimmed().isEmpty())
        condicao += QStringLiteral(" and ((TUSS = CAST(:TUSS AS VARCHAR(20))) or (TISS = CAST(:TISS AS VARCHAR(20))))");
    // These tests mirror the ones that built the condition, so a parameter is bound exactly when
    // its clause is present.
    QVariantMap valores;
    if (!item.trimmed().isEmpty())
        valores.insert(QStringLiteral("ITEM"), item);
    if (!apresentacao.trimmed().isEmpty())
        valores.insert(QStringLiteral("APRESENTACAO"), apresentacao);
    if (!codigo.trimmed().isEmpty()) {
        valores.insert(QStringLiteral("TUSS"), NumeroComZeros(n, 8));
        valores.insert(QStringLiteral("TISS"), NumeroComZeros(n, 10));
    }
    ExecutaBusca(ContaTicks, BuscaAlterada, &Query1, [&] {
        Query1.selectSql()[1] = condicao;
        m_valores = valores;
        abre();
    });
}
