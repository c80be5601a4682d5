/*
 * Lays out the daily stock movement listing and computes its rows. The constructor prepares the
 * two queries and builds the bands over `m_linhas`. Before each output the `beforePrint` handler
 * writes the title and the filter labels, then runs `Calcula`, which walks `Produtos`, asks `CMU`
 * for the balance of each product and stores the texts to print. `Linhas` chooses the stored
 * procedure `Produtos` reads, so it and the query parameters must be settled before an output
 * starts.
 */
#include "stockreports/TListagemSaidaDiariaProcedure.h"

#include "data/FieldType.h"
#include "report/ReportElement.h"
#include "report/ReportGroup.h"
#include "reportkit/RelatorioTabular.h"

#include <tuple>

namespace {

const char *const kSelect =
    "select classes.nome, grupo1.a_nome grupo, grupo1.a_grupo XX, grupo2.a_nome subgrupo, balancoccusto.codigomm, "
    "cast(avg(balancoccusto.unitario) as float) unitario, produtos.a_nome produto, produtos.saldoanterior, "
    "produtos.saldoanterior1, produtos.saldoanterior2, produtos.saldoanterior3, produtos.psaldoant, "
    "produtos.codpublico, cast(sum(balancoccusto.saida) as float) saida, cast(sum(balancoccusto.devolucao) as float) "
    "devolucao ";

// "0.0": one decimal, decimal comma, no thousands separator.
QString umDecimal(const Decimal &d)
{
    return d.toString(1).replace(u'.', u',');
}

} // namespace

// The order of these eight column names is the order in which `Calcula` hands its values to
// `addRow`; the table finds them by name, so a column added here needs its value at the same
// position there.
TListagemSaidaDiariaProcedure::TListagemSaidaDiariaProcedure(Transaction &trZelva, TDados *dados)
    : Produtos(trZelva), CMU(trZelva),
      m_linhas({QStringLiteral("NOME"), QStringLiteral("CODIGOMM"), QStringLiteral("CODPUBLICO"),
                QStringLiteral("PRODUTO"), QStringLiteral("SAIDA"), QStringLiteral("DEVOLUCAO"),
                QStringLiteral("CONSQTDE"), QStringLiteral("SALDOATUAL")}),
      m_mobilia(*this, dados)
{
    Produtos.setObjectName(QStringLiteral("Produtos"));
    Produtos.setReadOnly(true);
    Produtos.setSelectSql(QStringLiteral("\n"
                                         "inner join ccusto on (ccusto.ccusto = balancoccusto.ccusto)\n"
                                         "inner join produtos on (produtos.numero = balancoccusto.codigomm)\n"
                                         "inner join classes on (classes.classe = produtos.tipo)\n"
                                         "left join grupo1 on grupo1.a_grupo = produtos.grupo\n"
                                         "left join grupo2 on (grupo1.a_grupo = grupo2.a_vinculo and "
                                         "grupo2.codigoant = produtos.subgrupo)\n"
                                         "\n\n"));
    // Gives the query a complete statement from the start, before anyone chooses the transfer
    // source.
    Linhas(false);
    CMU.setSql(QStringLiteral("select saldo2 from PRODUTOCMU(:produto, :data1, :data2, :stok )"));

    ReportBand &titulo = m_mobilia.Titulo(QStringLiteral("Movimento Diário do Estoque"));
    // The height is read before the band grows, because the old bottom edge is where the first
    // added row begins. The extra 11 holds two rows, 4.5 high in the case of the stock labels, at
    // y and y + 5.
    const double y = titulo.height;
    titulo.height = y + 11;
    m_mobilia.LinhaIntervalo(titulo, y, QStringLiteral("Tipo:"), QStringLiteral("x_Classe1"), QStringLiteral("x_Classe2"));
    m_mobilia.LinhaIntervalo(titulo, y + 5, QStringLiteral("Grupo:"), QStringLiteral("x_Grupo1"),
                             QStringLiteral("x_Grupo2"));
    titulo.label(QStringLiteral("Estoque:"), {130, y, 18, 4.5}).bold();
    // Created empty and found again by its name in `beforePrint`, so the name must match the one
    // in the `rotulos` list there.
    titulo.label(QString(), {149, y, 30, 4.5}).named(QStringLiteral("w_Stok"));

    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Codigo"), .campo = QStringLiteral("CODIGOMM"), .x = 0, .largura = 14},
                 {.titulo = QStringLiteral("Publico"), .campo = QStringLiteral("CODPUBLICO"), .x = 15, .largura = 18},
                 {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("PRODUTO"), .x = 34, .largura = 76}};
    // The four quantity columns are right-aligned because `Calcula` stores them as ready-made
    // text, which carries no numeric alignment of its own. The titles go through UTF-8 for the
    // accents in "Devolução".
    for (const auto &[titulo, campo, x, largura] : {std::tuple{"Saidas", "SAIDA", 111.0, 18.0}, {"Devolução", "DEVOLUCAO", 130.0, 18.0},
                                                    {"Consumo", "CONSQTDE", 149.0, 18.0}, {"Saldo", "SALDOATUAL", 168.0, 22.0}})
        t.colunas.push_back({.titulo = QString::fromUtf8(titulo), .campo = QString::fromLatin1(campo), .x = x, .largura = largura,
                             .alinhamento = Qt::AlignRight});
    t.fonte = &m_linhas;
    t.alturaLinha = 4.5;
    t.yLinha = 0.25;
    // Grouping on NOME relies on the query ordering by class name first, which keeps the rows of
    // one class together.
    t.grupos = {GrupoRotulado(QStringLiteral("NOME"), QStringLiteral("Classe:"), 0, 16, 160)};
    t.grupos[0].nome = QStringLiteral("QRGroup2");
    t.rodape = QStringLiteral("ListagemSaidaDiariaProcedure");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    // Kept so that `Calcula` can switch the class header on or off at each output; it must be set
    // before the first one.
    QRGroup2 = bandas.grupos[0];
    ReportBand &linha = bandas.dados->band();
    linha.background = MobiliaRelatorio::CorZebra();
    m_mobilia.Zebrado(linha);

    beforePrint = [this](Report &) {
        m_mobilia.TituloPeriodo(QStringLiteral("Movimento Diário do Estoque"), w_DataInicial, w_DataFinal);
        title = MobiliaRelatorio::TituloPadrao;
        // Pairs each label name with the address of its member, so the texts are read at output
        // time and follow whatever was set after construction. A name with no element in the
        // report is skipped.
        const std::pair<const char *, QString *> rotulos[] = {{"x_Classe1", &x_Classe1}, {"x_Classe2", &x_Classe2},
                                                              {"x_Grupo1", &x_Grupo1},   {"x_Grupo2", &x_Grupo2},
                                                              {"w_Stok", &w_Stok}};
        for (const auto &[nome, texto] : rotulos)
            if (ReportElement *e = element(QString::fromLatin1(nome)))
                e->text = *texto;
        Calcula();
    };
}

void TListagemSaidaDiariaProcedure::Linhas(bool transferencia)
{
    // Closed first, because the statement is about to be rewritten through a reference to its own
    // lines.
    Produtos.close();
    QStringList &sql = Produtos.selectSql();
    while (sql.size() < 9)
        sql << QString();
    // Both procedures take the same parameters and share the alias `balancoccusto`, so the joins,
    // grouping and ordering fit either one.
    sql[0] = QString::fromUtf8(kSelect)
             + (transferencia ? QStringLiteral("from balancoccustoCOMTR(:data1,:data2,:custo1,:custo2,:tipo1,:tipo2,:stok, "
                                               ":classeabc ) balancoccusto ")
                              : QStringLiteral("from balancoccusto(:data1,:data2,:custo1,:custo2,:tipo1,:tipo2, :stok, "
                                               ":classeabc ) balancoccusto "));
    sql[7] = QStringLiteral("group by classes.nome, grupo1.a_grupo,grupo1.a_nome, grupo2.a_nome, balancoccusto.codigomm, "
                            "produtos.a_nome, produtos.saldoanterior, produtos.saldoanterior1, produtos.saldoanterior2, "
                            "produtos.saldoanterior3, produtos.psaldoant, produtos.codpublico");
    sql[8] = QStringLiteral("order by classes.nome, produtos.a_nome");
}

void TListagemSaidaDiariaProcedure::Calcula()
{
    // Without this a second output would append its rows to those of the previous one.
    m_linhas.clear();
    // one class alone needs no header
    QRGroup2->enabled = Produtos.paramByName(QStringLiteral("tipo1")).value().toInt()
                        != Produtos.paramByName(QStringLiteral("tipo2")).value().toInt();
    // The balance query takes its period as day-first text from the two date members, while
    // `Produtos` runs on parameters of its own. Both must be set to the same period, or the
    // quantities and the balance of a row would cover different days.
    const QString data1 = w_DataInicial.toString(QStringLiteral("dd/MM/yyyy"));
    const QString data2 = w_DataFinal.toString(QStringLiteral("dd/MM/yyyy"));
    // Taken from the product query, so both queries work on the same stock.
    const QVariant stok = Produtos.paramByName(QStringLiteral("stok")).value();
    Produtos.close();
    Produtos.open();
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        const int produto = Produtos.fieldByName("CODIGOMM").asInteger();
        CMU.setParam(QStringLiteral("produto"), produto);
        CMU.setParam(QStringLiteral("data1"), data1);
        CMU.setParam(QStringLiteral("data2"), data2);
        CMU.setParam(QStringLiteral("stok"), stok);
        CMU.open();
        // The value is read before the query closes. No row, or a null balance, leaves the cell
        // blank, which keeps an unknown balance distinct from a balance of zero.
        const QVariant saldo = CMU.eof() ? QVariant() : CMU.value(0);
        CMU.close();
        // Consumption is what went out less what came back, worked out on the decimals and not on
        // the printed texts: 12.5 issued and 2 returned print as "12,5", "2,0" and "10,5".
        const Decimal saida = Convert::toDecimal(Produtos.fieldByName("SAIDA").value());
        const Decimal devolucao = Convert::toDecimal(Produtos.fieldByName("DEVOLUCAO").value());
        m_linhas.addRow({Produtos.fieldByName("NOME").asString(), produto,
                         Produtos.fieldByName("CODPUBLICO").asString(),
                         Produtos.fieldByName("PRODUTO").asString().trimmed(),
                         umDecimal(saida), umDecimal(devolucao), umDecimal(saida - devolucao),
                         saldo.isNull() ? QString() : Convert::toDecimal(saldo).toBrString(2)});
    }
    Produtos.close();
}
