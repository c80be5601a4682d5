/*
 * Lists purchase lines grouped by product class, with a sub-total per class and a report total.
 * The constructor sets up the layout, and leLinhas later turns the query's rows into report rows,
 * closing a group each time the class code changes. The SomenteTotal flag acts only at printing:
 * the same rows are read and summed, but the detail lines are held back. Filter, stock label and
 * flag must be set before the run, and the rows are emptied after it.
 */
#include "purchasing/TRelEntraProdutoClasse.h"

#include "purchasing/CabecalhoEntradas.h"

#include "data/FieldType.h"
#include "data/Query.h"
#include "report/PrintContext.h"
#include "reportkit/RelatorioTabular.h"

namespace {

// Row positions, matching the field names in the base constructor and the list built in leLinhas.
// NOME is the class's name and A_NOME the product's.
enum Coluna { CLASSE, NOME, DATA, NUMERO, A_NOME, NUMERONF, QUANTIDADE, UNITARIO, VALOR, SUBTOTAL };

using Milimetros::r;

} // namespace

// The left joins keep purchases of products that have no class; these come with a null class code
// and name. Sorting by class code brings each class together for the group breaks in leLinhas,
// while the order of lines inside a class is left to the database. The empty strings hold the
// filter and must stay between the joins and ORDER BY.
const QStringList TRelEntraProdutoClasse::DadosSQLPadrao{
    QStringLiteral("select entra2.entrada, entra2.numero, entra2.unitario, entra1.data, entra1.numeronf, "
                   "produtos.a_nome, classes.classe, classes.nome, ENTRA2.QUANTIDADE*ENTRA2.FATOR QUANTIDADE FROM ENTRA2"),
    QStringLiteral("left join ENTRA1 ON ENTRA1.NUMERO = ENTRADA"),
    QStringLiteral("left join produtos on entra2.numero = produtos.numero"),
    QStringLiteral("left join classes on produtos.tipo = classes.classe"),
    QString(),
    QString(),
    QString(),
    QString(),
    QStringLiteral("ORDER BY classes.classe"),
};

TRelEntraProdutoClasse::TRelEntraProdutoClasse(Transaction &tr, TDados *dados)
    : RelacaoEntradas(tr, dados, QStringLiteral("Relação de Compras por Classificação"),
                      {QStringLiteral("CLASSE"), QStringLiteral("NOME"), QStringLiteral("DATA"),
                       QStringLiteral("NUMERO"), QStringLiteral("A_NOME"), QStringLiteral("NUMERONF"),
                       QStringLiteral("QUANTIDADE"), QStringLiteral("UNITARIO"), QStringLiteral("VALOR"),
                       QStringLiteral("SUBTOTAL")}),
      DadosSQL(DadosSQLPadrao)
{
    const double largura = page.contentRect().width();
    ReportBand &topo = pageHeader();
    const double y = montaCabecalho();
    // The stock label shares its height with the end of the common heading, at y, so 5 more is
    // enough here.
    topo.height = y + 5;
    topo.label(QStringLiteral("ESTOQUE:"), r(140, y, 18)).bold();
    // w_stok is read at print time, since it is filled in after the report object is created.
    topo.expression([this](const PrintContext &) { return w_stok; }, r(158, y, largura - 158))
        .named(QStringLiteral("w_stok"));

    // the headings name the columns the lines print: date, product number and name first
    RelatorioTabular t;
    t.titulos = RelatorioTabular::Titulos::Titulo;
    t.faixaTitulos = {6, QStringLiteral("Titulo1")};
    t.colunas = {
        {.titulo = QStringLiteral("Data"),
         .funcao = CabecalhoEntradas::DataCurta(QStringLiteral("DATA")),
         .x = 0,
         .largura = 16,
         .nome = QStringLiteral("DATA"),
         .tipo = CellKind::Date},
        {.titulo = QStringLiteral("Número"),
         .campo = QStringLiteral("NUMERO"),
         .x = 17,
         .largura = 16,
         .nome = QStringLiteral("NUMERO")},
        {.titulo = QStringLiteral("Produto"),
         .campo = QStringLiteral("A_NOME"),
         .x = 34,
         .largura = 62,
         .nome = QStringLiteral("A_NOME")},
        {.titulo = QStringLiteral("Documento"),
         .campo = QStringLiteral("NUMERONF"),
         .x = 97,
         .largura = 22,
         .nome = QStringLiteral("NUMERONF"),
         .tipo = CellKind::Identifier},
    };
    // The shared value columns follow the four defined above, so the row ends with the amounts.
    for (ColunaTabular &c : colunasDeValor())
        t.colunas.push_back(std::move(c));
    t.fonte = &m_linhas;
    t.yLinha = 0.5;
    t.nomeLinha = QStringLiteral("Detalhe");
    // Formats the sub-total stored in the row with two decimals. It captures nothing and takes the
    // value from the print context, so it gives the figure of the group being printed.
    const ValueFunction subTotal = [](const PrintContext &c) -> QVariant {
        return Convert::toDecimal(c.value(QStringLiteral("SUBTOTAL"))).toBrString(2);
    };
    // The break is on the class code, not its name, so two classes with equal names keep separate
    // groups and sub-totals. leLinhas compares the same code, and the two have to stay in step.
    t.grupos = {{.campo = QStringLiteral("CLASSE"),
                 .nome = QStringLiteral("GrupoClasse"),
                 .cabecalho = {6.5,
                               {},
                               {},
                               {{.texto = QStringLiteral("Classe:"), .rect = r(0, 1.5, 14), .negrito = true},
                                {.campo = QStringLiteral("CLASSE"),
                                 .rect = r(15, 1.5, 16),
                                 .negrito = true,
                                 .nome = QStringLiteral("CLASSE")},
                                {.campo = QStringLiteral("NOME"),
                                 .rect = r(32, 1.5, 150),
                                 .negrito = true,
                                 .nome = QStringLiteral("NOME")}}},
                 .rodape = {6.5,
                            QStringLiteral("SumarioDia"),
                            {QLineF(120, 0.5, largura, 0.5)},
                            {{.texto = QStringLiteral("Sub-Total:"), .rect = r(130, 1.5, 20), .negrito = true},
                             {.funcao = subTotal,
                              .rect = r(150, 1.5, largura - 150),
                              .alinhamento = Qt::AlignRight,
                              .negrito = true,
                              .nome = QStringLiteral("w_TotalDia"),
                              .coluna = QStringLiteral("w_Valor"),
                              .tipo = CellKind::Money}}}}};
    // Read through the object at print time, after leLinhas has added the lines.
    t.sumario = totalDoRelatorio([this](const PrintContext &) -> QVariant { return Total.toBrString(2); });
    t.rodape = QStringLiteral("RelEntraProdutoClasse");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    // This runs before each detail band, so a flag changed between runs takes effect without a new
    // layout. Only the detail band is suppressed; the class headings, sub-totals and report total
    // still print, with the same amounts.
    bandas.dados->band().beforePrint = [this](ReportBand &, bool &imprime) { imprime = !SomenteTotal; };

    // Frees the rows after printing while keeping the list itself, to which the table still
    // points. Another run must fill it again.
    afterPrint = [this](Report &) { m_linhas.clear(); };
}

// Walks the query once, in class order, passing each line to the group together with its value.
void TRelEntraProdutoClasse::leLinhas()
{
    Query q(m_tr);
    q.setSql(DadosSQL.join(u'\n'));
    q.open();
    // These references are taken once and follow the query from row to row, which saves a lookup
    // by name for each line.
    Field &fClasse = q.fieldByName("CLASSE");
    Field &fNome = q.fieldByName("NOME");
    Field &fData = q.fieldByName("DATA");
    Field &fNumero = q.fieldByName("NUMERO");
    Field &fProduto = q.fieldByName("A_NOME");
    Field &fNf = q.fieldByName("NUMERONF");
    Field &fQuant = q.fieldByName("QUANTIDADE");
    Field &fUnit = q.fieldByName("UNITARIO");

    Grupo grupo(*this, SUBTOTAL);
    QVariant classeAtual;
    for (; !q.eof(); q.next()) {
        const QVariant classe = fClasse.value();
        // The finished class is closed before the line of the next one is added, so its sub-total
        // holds only its own lines. On the first row the group is empty and nothing is closed.
        if (!grupo.vazio() && classe != classeAtual)
            grupo.fecha();
        classeAtual = classe;
        const Decimal qt = fQuant.asDecimal(), u = fUnit.asDecimal();
        // Quantity times factor comes ready from the query, so 5 packs with factor 10 at 0.80 a
        // unit give 50 × 0.80 = 40.00.
        const Decimal v = qt * u;
        // SUBTOTAL goes in empty because it is not known until the class ends; v is handed over
        // apart from the row as the amount to add.
        grupo.adiciona({classe, fNome.asString().trimmed(), fData.value(), fNumero.value(), fProduto.asString().trimmed(),
                        fNf.asString().trimmed(), QVariant::fromValue(qt), QVariant::fromValue(u), QVariant::fromValue(v),
                        QVariant()},
                       v);
    }
    // No further class comes to trigger the close of the last one, so it is done here, unless the
    // query returned nothing.
    if (!grupo.vazio())
        grupo.fecha();
}
