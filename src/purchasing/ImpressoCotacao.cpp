/*
 * Holds what two quotation printouts have in common: the header query, the set-up of the header
 * and item datasets, the header texts and the signature block. Prepara must run once before Abre,
 * since it gives both datasets their statements and links the items to the header. After that the
 * caller sets NUMERO on the header and calls Abre, and Texto reads from the open row.
 */
#include "purchasing/ImpressoCotacao.h"

#include "data/Dataset.h"
#include "data/Field.h"
#include "report/PrintContext.h"
#include "report/ReportBand.h"

namespace ImpressoCotacao {

// The stock and cost centre are LEFT JOINs, so a quotation without them still returns its row;
// their names come under the aliases NOMEESTOQUE and NOMECCUSTO that Texto looks up.
const QString Select = QStringLiteral(
    "SELECT PEDIDO.NUMERO, PEDIDO.DATA, PEDIDO.CODIGO, PEDIDO.TOTAL, PEDIDO.MOTIVO, PEDIDO.VALIDADE, PEDIDO.FECHADO,\n"
    " PEDIDO.PRAZO, PEDIDO.ESTOQUE, PEDIDO.CCUSTO, PEDIDO.PRIORIDADE, PEDIDO.SITUACAO, PEDIDO.DATASINC,\n"
    " PEDIDO.INTERNET, ESTOQUE.A_NOME NOMEESTOQUE, CCUSTO.A_NOME NOMECCUSTO\n"
    "FROM PEDIDO\n"
    "LEFT JOIN ESTOQUE ON (ESTOQUE.ESTOQUE = PEDIDO.ESTOQUE)\n"
    "LEFT JOIN CCUSTO ON (PEDIDO.CCUSTO = CCUSTO.CCUSTO)\n"
    "WHERE PEDIDO.NUMERO = :NUMERO\n"
    "ORDER BY PEDIDO.NUMERO ASC");

void Prepara(Dataset &pedido, Dataset &itens, const QString &selectItens)
{
    pedido.setObjectName(QStringLiteral("Pedido"));
    pedido.setSelectSql(Select);
    pedido.setReadOnly(true);
    // A starting value only: the caller replaces it with the quotation's number before Abre.
    pedido.setParam(QStringLiteral("NUMERO"), 0);
    itens.setObjectName(QStringLiteral("PedidoItem"));
    itens.setSelectSql(selectItens);
    itens.setReadOnly(true);
    itens.setMaster(&pedido);
}

void Abre(Dataset &pedido, Dataset &itens)
{
    // Closing first makes the open calls read again with the current NUMERO. The header opens
    // before the items because they take their number from its row.
    Fecha(pedido, itens);
    pedido.open();
    itens.open();
}

void Fecha(Dataset &pedido, Dataset &itens)
{
    // The reverse of the opening order: the detail is closed while its master is still open.
    itens.close();
    pedido.close();
}

QString Texto(const Dataset &pedido, const char *campo)
{
    // Lets a header band ask for its texts before the data is open without touching a field.
    if (!pedido.active() || pedido.isEmpty())
        return {};
    const QString nome = QLatin1String(campo);
    auto texto = [&pedido](const char *c) { return pedido.fieldByName(QLatin1String(c)).asString().trimmed(); };
    auto comNome = [&](const char *codigo, const char *descricao) {
        const QString c = texto(codigo), n = texto(descricao);
        // Code 12 with the name Central gives "12 - Central"; without a name the code stands
        // alone, with no dangling dash.
        return n.isEmpty() ? c : c + QStringLiteral(" - ") + n;
    };
    if (nome == u"ESTOQUE")
        return comNome("ESTOQUE", "NOMEESTOQUE");
    if (nome == u"CCUSTO")
        return comNome("CCUSTO", "NOMECCUSTO");
    if (nome == u"DATA") {
        const QDate d = pedido.fieldByName(nome).asDate();
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    }
    // Other fields are returned untrimmed, unlike the codes and names above.
    return pedido.fieldByName(nome).asString();
}

double Assinaturas(ReportBand &banda, double y, double largura, std::function<QString()> usuario)
{
    banda.label(QStringLiteral("Usuário:"), {0, y, 18, 5}).bold();
    // The callback is captured by value because it runs at print time, after this function has
    // returned. An empty one prints nothing, where calling it would throw.
    banda.expression([usuario](const PrintContext &) { return usuario ? usuario() : QString(); }, {19, y, 100, 5});
    // Three equal columns with two gaps of 10. A width of 200 gives columns of 60 starting at 0,
    // 70 and 140, the last ending at 200; the two date marks then stand at 20 and 40.
    const double w = (largura - 20) / 3;
    const char *assinaturas[] = {"Data", "Solicitante", "Zelvaro/Farmácia"};
    for (int i = 0; i < 3; ++i) {
        const double x = i * (w + 10);
        if (i == 0) {
            banda.label(QStringLiteral("/"), {x + w / 3, y + 11, 3, 5}).alignCenter();
            banda.label(QStringLiteral("/"), {x + 2 * w / 3, y + 11, 3, 5}).alignCenter();
        }
        banda.line(QLineF(x, y + 16, x + w, y + 16));
        banda.label(QString::fromUtf8(assinaturas[i]), {x, y + 17, w, 5}).alignCenter();
    }
    // The lowest labels start at y + 17 and are 5 high, hence 22; keep this in step when moving a
    // line.
    return 22;
}

} // namespace ImpressoCotacao
