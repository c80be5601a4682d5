/*
 * Lists purchase lines grouped by product name, with price statistics and a sub-total under each
 * group. The constructor builds the layout; at run time leLinhas reads the query once, in name
 * order, gathering quantity, lowest and highest price as it goes. When the name changes, those
 * figures are written into the rows of the finished group, where the group footer picks them up.
 * The filter lines and w_Produto must be set before the run, and the rows are dropped once
 * printing ends.
 */
#include "purchasing/TRelEntraProduto.h"

#include "purchasing/CabecalhoEntradas.h"

#include "data/FieldType.h"
#include "data/Query.h"
#include "report/PrintContext.h"
#include "reportkit/RelatorioTabular.h"

namespace {

// Row positions, in the order of the field names given to the base constructor. leLinhas uses
// MINIMO, MEDIO and MAXIMO to write into rows already added, so a wrong order here would put
// prices in other columns.
enum Coluna { ENTRADA, NUMERO, A_NOME, DATA, FORNECEDOR_NOME, NUMERONF, QUANTIDADE, UNITARIO, VALOR, MINIMO, MEDIO, MAXIMO, SUBTOTAL };

using CabecalhoEntradas::EmReais;
using CabecalhoEntradas::Reais;
using Milimetros::r;

} // namespace

// Ordering by name first keeps each group's lines together, which leLinhas depends on; number and
// date then put each product's purchases in date order. The inner joins leave out lines without an
// entry or a product, while the supplier comes from a subselect, so a line whose supplier is not
// found stays with a null name. The empty strings are the filter slots and must stay before ORDER
// BY.
const QStringList TRelEntraProduto::DadosSQLPadrao{
    QStringLiteral("SELECT ENTRA2.ENTRADA, ENTRA2.NUMERO, ENTRA2.UNITARIO, ENTRA2.QUANTIDADE*ENTRA2.FATOR QUANTIDADE, "
                   "ENTRA1.DATA, ENTRA1.NUMERONF, P.A_NOME, (SELECT CADASTRO.NOME FROM CADASTRO WHERE "
                   "CADASTRO.FORNECEDOR = ENTRA1.CLIFOR) AS FORNECEDOR_NOME from ENTRA2 "),
    QStringLiteral("INNER JOIN ENTRA1 ON ENTRA2.ENTRADA=ENTRA1.NUMERO "),
    QStringLiteral("INNER JOIN PRODUTOS P ON (P.NUMERO=Entra2.NUMERO) "),
    QString(),
    QString(),
    QString(),
    QString(),
    QStringLiteral("ORDER BY P.A_NOME, ENTRA2.NUMERO, ENTRA1.DATA"),
};

// Only the layout is made here; no purchase data is read. Values that are known later, such as
// w_Produto and Total, are reached through functions that capture this object.
TRelEntraProduto::TRelEntraProduto(Transaction &tr, TDados *dados)
    : RelacaoEntradas(tr, dados, QStringLiteral("Relação de Compras por Produtos"),
                      {QStringLiteral("ENTRADA"), QStringLiteral("NUMERO"), QStringLiteral("A_NOME"),
                       QStringLiteral("DATA"), QStringLiteral("FORNECEDOR_NOME"), QStringLiteral("NUMERONF"),
                       QStringLiteral("QUANTIDADE"), QStringLiteral("UNITARIO"), QStringLiteral("VALOR"),
                       QStringLiteral("MINIMO"), QStringLiteral("MEDIO"), QStringLiteral("MAXIMO"),
                       QStringLiteral("SUBTOTAL")}),
      DadosSQL(DadosSQLPadrao)
{
    const double largura = page.contentRect().width();
    ReportBand &topo = pageHeader();
    const double y = montaCabecalho();
    topo.height = y + 10;
    topo.expression([this](const PrintContext &) { return w_Produto; }, r(0, y + 5, largura))
        .named(QStringLiteral("w_Produto"));

    RelatorioTabular t;
    t.titulos = RelatorioTabular::Titulos::Titulo;
    t.faixaTitulos = {6, QStringLiteral("Titulo1")};
    t.colunas = {
        {.titulo = QStringLiteral("Número"),
         .campo = QStringLiteral("ENTRADA"),
         .x = 0,
         .largura = 16,
         .nome = QStringLiteral("ENTRADA")},
        {.titulo = QStringLiteral("Data"),
         .funcao = CabecalhoEntradas::DataCurta(QStringLiteral("DATA")),
         .x = 17,
         .largura = 16,
         .nome = QStringLiteral("DATA"),
         .tipo = CellKind::Date},
        // supplier names are long and invoice numbers short: the name takes the room
        {.titulo = QStringLiteral("Fornecedor"),
         .campo = QStringLiteral("FORNECEDOR_NOME"),
         .x = 34,
         .largura = 68,
         .nome = QStringLiteral("FORNECEDOR_NOME")},
        {.titulo = QStringLiteral("Documento"),
         .campo = QStringLiteral("NUMERONF"),
         .x = 103,
         .largura = 17,
         .nome = QStringLiteral("NUMERONF"),
         .tipo = CellKind::Identifier},
    };
    // The value columns are shared with the classification report; they are appended to the four
    // columns defined above.
    for (ColunaTabular &c : colunasDeValor())
        t.colunas.push_back(std::move(c));
    t.fonte = &m_linhas;
    t.alturaLinha = 4.5;
    t.yLinha = 0.25;
    t.nomeLinha = QStringLiteral("Detalhe");
    // The group breaks on A_NOME, as leLinhas does. The footer does no arithmetic: it prints
    // MINIMO, MEDIO, MAXIMO and SUBTOTAL from the row fields, so these must be filled in before
    // printing starts.
    t.grupos = {
        {.campo = QStringLiteral("A_NOME"),
         .nome = QStringLiteral("GrupoProduto"),
         .cabecalho = {6.5,
                       {},
                       {},
                       {{.texto = QStringLiteral("Produto:"), .rect = r(0, 1.5, 16), .negrito = true},
                        {.campo = QStringLiteral("NUMERO"),
                         .rect = r(17, 1.5, 16),
                         .negrito = true,
                         .nome = QStringLiteral("NUMERO")},
                        {.campo = QStringLiteral("A_NOME"),
                         .rect = r(34, 1.5, 150),
                         .negrito = true,
                         .nome = QStringLiteral("A_NOME")}}},
         .rodape = {
             6.5,
             QStringLiteral("SumarioDia"),
             {QLineF(0, 0.5, largura, 0.5)},
             {{.texto = QStringLiteral("Preços Registrados:"), .rect = r(0, 1.5, 32), .negrito = true},
              {.texto = QStringLiteral("Mínimo:"), .rect = r(33, 1.5, 13)},
              {.funcao = EmReais(QStringLiteral("MINIMO")), .rect = r(46, 1.5, 22), .nome = QStringLiteral("w_Minimo"), .tipo = CellKind::Money},
              {.texto = QStringLiteral("Médio:"), .rect = r(69, 1.5, 11)},
              {.funcao = EmReais(QStringLiteral("MEDIO")), .rect = r(80, 1.5, 22), .nome = QStringLiteral("w_Medio"), .tipo = CellKind::Money},
              {.texto = QStringLiteral("Máximo:"), .rect = r(103, 1.5, 13)},
              {.funcao = EmReais(QStringLiteral("MAXIMO")),
               .rect = r(116, 1.5, 22),
               .nome = QStringLiteral("w_Maximo"),
               .tipo = CellKind::Money},
              {.texto = QStringLiteral("Sub-Total:"), .rect = r(140, 1.5, 18), .negrito = true},
              {.funcao = EmReais(QStringLiteral("SUBTOTAL")),
               .rect = r(158, 1.5, largura - 158),
               .alinhamento = Qt::AlignRight,
               .negrito = true,
               .nome = QStringLiteral("w_TotalDia"),
               .coluna = QStringLiteral("w_Valor"),
               .tipo = CellKind::Money}}}}};
    // Total is read when the summary prints, because at construction nothing has been added up
    // yet.
    t.sumario = totalDoRelatorio([this](const PrintContext &) { return QVariant(Reais(QVariant::fromValue(Total))); });
    t.rodape = QStringLiteral("RelEntraProduto");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    t.monta(*this, &m_mobilia);

    // The rows are needed only while printing. The list is emptied but not replaced, so the
    // address given to the table stays valid for the next run, which has to read the rows again.
    afterPrint = [this](Report &) { m_linhas.clear(); };
}

// Makes a single pass over the query. The statistics of a product are known only after its last
// line, so the rows are added with those columns empty and completed when the group closes.
void TRelEntraProduto::leLinhas()
{
    Query q(m_tr);
    q.setSql(DadosSQL.join(u'\n'));
    q.open();
    // The fields are looked up once, by name, and the same references give the values of each row
    // as the query advances. The select list may therefore be reordered, but its column names and
    // aliases must stay.
    Field &fEntrada = q.fieldByName("ENTRADA");
    Field &fNumero = q.fieldByName("NUMERO");
    Field &fNome = q.fieldByName("A_NOME");
    Field &fData = q.fieldByName("DATA");
    Field &fFornecedor = q.fieldByName("FORNECEDOR_NOME");
    Field &fNf = q.fieldByName("NUMERONF");
    Field &fQuant = q.fieldByName("QUANTIDADE");
    Field &fUnit = q.fieldByName("UNITARIO");

    // products of the same name are one group, as the report groups by the name
    Grupo grupo(*this, SUBTOTAL);
    QString nomeAtual;
    // Running figures of the open group. They live outside the loop because fecha captures them by
    // reference and reads them at the moment it is called.
    Decimal quantidade, minimo, maximo;
    // Ends the open group, so it must run before the running figures are reset for the next name.
    // The average is weighted by quantity: 10 units at 2.00 and 30 at 4.00 give 140.00 / 40 =
    // 3.50, where the plain mean of the two prices would be 3.00.
    const auto fecha = [&] {
        // no quantity, no average: 0 rather than a division by zero
        const Decimal medio = quantidade.isZero() ? Decimal() : grupo.subTotal() / quantidade;
        // The function receives a row of the group and fills in the three columns that were left
        // empty when it was added.
        grupo.fecha([&](QVariantList &l) {
            l[MINIMO] = QVariant::fromValue(minimo);
            l[MEDIO] = QVariant::fromValue(medio);
            l[MAXIMO] = QVariant::fromValue(maximo);
        });
    };
    for (; !q.eof(); q.next()) {
        const QString nome = fNome.asString().trimmed();
        // A new group starts on the first row or when the name changes. Only in the second case is
        // there a group to close, and that happens before its figures are cleared.
        if (grupo.vazio() || nome != nomeAtual) {
            if (!grupo.vazio())
                fecha();
            nomeAtual = nome;
            quantidade = maximo = Decimal();
            // Starts above any expected price, so that the first line's price replaces it.
            minimo = Decimal(999999999);
        }
        const Decimal qt = fQuant.asDecimal(), u = fUnit.asDecimal();
        // The quantity already includes the factor, so the price applies to the single unit: 2
        // boxes with factor 12 at 1.50 are worth 36.00.
        const Decimal v = qt * u;
        quantidade += qt;
        if (u > maximo)
            maximo = u;
        if (u < minimo)
            minimo = u;
        // The values follow the enum. The four empty ones at the end are MINIMO, MEDIO, MAXIMO and
        // SUBTOTAL, which depend on the whole group; v goes in separately as the amount for the
        // sub-total.
        grupo.adiciona({fEntrada.value(), fNumero.value(), nome, fData.value(), fFornecedor.asString().trimmed(),
                        fNf.asString().trimmed(), QVariant::fromValue(qt), QVariant::fromValue(u), QVariant::fromValue(v),
                        QVariant(), QVariant(), QVariant(), QVariant()},
                       v);
    }
    // Closes the last product, which no name change follows. With no rows at all nothing is
    // closed, so fecha never works on an empty group.
    if (!grupo.vazio())
        fecha();
}
