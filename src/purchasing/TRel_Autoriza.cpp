/*
 * Prints a list of quotations from one statement that is put together from fixed lines and the
 * chosen filters. Filtra rewrites the statement and Periodo only binds its dates; since Filtra
 * carries the dates over, the two can be called in either order before a run. The constructor
 * applies an empty filter and today's date, so the list can be printed without calling either.
 * Rows are grouped by a status name calculated from the status code.
 */
#include "purchasing/TRel_Autoriza.h"

#include "data/Field.h"
#include "reportkit/RelatorioTabular.h"

namespace {

const QString Linha1 = QStringLiteral("SELECT PEDIDO.NUMERO, PEDIDO.DATA, PEDIDO.TOTAL, PEDIDO.VALIDADE, PEDIDO.CCUSTO, "
                                      "PEDIDO.SITUACAO, CCUSTO.A_NOME FROM PEDIDO");
const QString Linha2 = QStringLiteral("LEFT JOIN CCUSTO ON (CCUSTO.CCUSTO = PEDIDO.CCUSTO)");
// BETWEEN includes both end dates. Filter conditions start with " and", so they can only stand
// after this WHERE and before the ORDER BY.
const QString Linha3 = QStringLiteral("WHERE (DATA BETWEEN :DATA1 AND :DATA2)");
// Sorting by the status code keeps equal status names together for the group break, and makes the
// groups print in code order, not alphabetically.
const QString Linha5 = QStringLiteral("ORDER BY SITUACAO, DATA");

std::vector<ColunaTabular> colunas()
{
    return {{.titulo = QStringLiteral("Número"), .campo = QStringLiteral("NUMERO"), .x = 0, .largura = 20,
             .alinhamento = Qt::AlignRight},
            {.titulo = QStringLiteral("Data"), .campo = QStringLiteral("DATA"), .x = 25, .largura = 22,
             .formato = QStringLiteral("dd/mm/yyyy")},
            {.titulo = QStringLiteral("Centro de Custo"), .campo = QStringLiteral("A_NOME"), .x = 50, .largura = 85},
            {.titulo = QStringLiteral("Total"), .campo = QStringLiteral("TOTAL"), .x = 137, .largura = 25,
             .alinhamento = Qt::AlignRight, .formato = QStringLiteral("#,##0.00")},
            {.titulo = QStringLiteral("Validade"), .campo = QStringLiteral("VALIDADE"), .x = 167, .largura = 23,
             .formato = QStringLiteral("dd/mm/yyyy")}};
}

} // namespace

TRel_Autoriza::TRel_Autoriza(Transaction &tr, TDados *dados) : Pedido(tr), m_fonte(Pedido), m_mobilia(*this, dados)
{
    title = QStringLiteral("Relação de Pedidos");
    Pedido.setObjectName(QStringLiteral("Pedido"));
    Pedido.setReadOnly(true);
    Pedido.addCalculatedField(QStringLiteral("NOMESITUACAO"), FieldType::String, 40);
    Pedido.onCalcFields.add([](Dataset &d) {
        d.fieldByName("NOMESITUACAO").setAsString(NomeSituacao(d.fieldByName("SITUACAO").value()));
    });
    // The statement has to exist before Periodo binds its two dates.
    Filtra({});
    Periodo(QDate::currentDate(), QDate::currentDate());

    m_mobilia.Titulo(title);
    RelatorioTabular t;
    t.colunas = colunas();
    t.yTitulos = 0.8;
    t.fonte = &m_fonte;
    t.yLinha = 0.5;
    t.grupos = {{.campo = QStringLiteral("NOMESITUACAO"),
                 .cabecalho = {7,
                               {},
                               {},
                               {{.campo = QStringLiteral("NOMESITUACAO"), .rect = Milimetros::r(0, 1.5, 120, 5),
                                 .negrito = true}}}}};
    t.rodape = QStringLiteral("Rel_Autoriza");
    t.monta(*this, &m_mobilia);

    // Closing first forces a new read, so a filter or period set since the last run takes effect.
    beforePrint = [this](Report &) {
        Pedido.close();
        Pedido.open();
    };
    afterPrint = [this](Report &) { Pedido.close(); };
}

QString TRel_Autoriza::NomeSituacao(const QVariant &situacao)
{
    static const QStringList nomes{QStringLiteral("Cancelada"), QStringLiteral("Aberta"),   QStringLiteral("Pendente"),
                                   QStringLiteral("Liberada"),  QStringLiteral("Em Andamento"), QStringLiteral("Cotada"),
                                   QStringLiteral("Autorizada"), QStringLiteral("Concluída")};
    bool ok = false;
    // Names are found by position, code 7 giving nomes.at(6), "Autorizada", so the list's order is
    // part of the rule. A null status leaves ok false and gives an empty name, as does text that
    // is not a number.
    const int s = situacao.isNull() ? 0 : situacao.toInt(&ok);
    return ok && s >= 1 && s <= 8 ? nomes.at(s - 1) : QString();
}

void TRel_Autoriza::Periodo(const QDate &inicio, const QDate &fim)
{
    // `inicio` must not be later than `fim`: BETWEEN matches nothing when its limits are reversed.
    Pedido.close();
    Pedido.setParam(QStringLiteral("DATA1"), inicio);
    Pedido.setParam(QStringLiteral("DATA2"), fim);
    m_mobilia.TituloPeriodo(title, inicio, fim);
}

// The line conditions go into one EXISTS, so that a quotation counts once and, with both
// filters, a single line must be of that product and that supplier, as the search finds it.
void TRel_Autoriza::Filtra(const Filtro &filtro)
{
    QString condicoes;
    QVariantMap valores;
    if (filtro.ccusto) {
        condicoes += QStringLiteral(" and pedido.ccusto = :CCUSTO");
        valores.insert(QStringLiteral("CCUSTO"), *filtro.ccusto);
    }
    QString linhas;
    if (filtro.produto) {
        linhas += QStringLiteral(" and pedidoitem.codigomm = :PRODUTO");
        valores.insert(QStringLiteral("PRODUTO"), *filtro.produto);
    }
    if (filtro.fornecedor) {
        linhas += QStringLiteral(" and pedidoitem.fornecedor = :FORNECEDOR");
        valores.insert(QStringLiteral("FORNECEDOR"), *filtro.fornecedor);
    }
    // Product 12 with supplier 7 gives one EXISTS holding both conditions on the same line.
    // Without either filter the EXISTS is left out, so quotations without lines are listed too.
    if (!linhas.isEmpty())
        condicoes += QStringLiteral(" and exists (select 1 from pedidoitem where pedidoitem.pedido = pedido.numero")
                     + linhas + u')';
    if (filtro.situacao) {
        condicoes += QStringLiteral(" and pedido.situacao = :SITUACAO");
        valores.insert(QStringLiteral("SITUACAO"), *filtro.situacao);
    }

    // The period is saved before the statement is replaced and bound again afterwards, which keeps
    // the dates of an earlier Periodo. On the first call there are none and both stay null.
    QVariant data1, data2;
    if (const Param *p = Pedido.params().find(QStringLiteral("DATA1")))
        data1 = p->value();
    if (const Param *p = Pedido.params().find(QStringLiteral("DATA2")))
        data2 = p->value();
    Pedido.close();
    Pedido.setSelectSql(QStringList{Linha1, Linha2, Linha3, condicoes, Linha5}.join(u'\n'));
    Pedido.setParam(QStringLiteral("DATA1"), data1);
    Pedido.setParam(QStringLiteral("DATA2"), data2);
    // Filter values are bound only now because their parameters belong to the new statement. The
    // SQL text itself receives parameter names, never values.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        Pedido.setParam(it.key(), it.value());
}
