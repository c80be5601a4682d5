/*
 * Lists a stock's adjustments for a period, with an optional valuation. The constructor sets up
 * the item and lot queries, the calculated fields and a layout whose optional parts carry names.
 * Prepara then writes the item SQL, binds it and shows or hides those parts by name. When a print
 * starts, somaTotais opens Itens and, if values are wanted, walks it once for the totals before
 * the rows are printed. The choices in m_opcoes steer both the calculated fields and the sums, so
 * they must be stored before Itens opens.
 */
#include "inventory/TListaAjusteEstoque.h"

#include "data/Field.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "report/PrintContext.h"
#include "report/ReportElement.h"
#include "report/ReportGroup.h"
#include "reportkit/RelatorioTabular.h"

namespace {

const QString kMoeda = QStringLiteral("#,##0.00");
// These names must match, letter for letter, the ones the constructor gives to columns, titles and
// summary cells. Prepara skips a name it can't find, so a mistyped one would leave its element
// visible without any error.
const char *const kComValor[] = {"t_VlUnit", "t_Total", "d_VlUnit", "d_Total", "s_Total", "s_TotalValor"};
const char *const kOpcao[] = {"s_Devolucao", "s_DevolucaoValor", "s_Saidas", "s_SaidasValor"};

} // namespace

TListaAjusteEstoque::TListaAjusteEstoque(Transaction &trZelva, Transaction &trFatura, TDados *dados)
    : Itens(trZelva), Lotes(trZelva), m_trZelva(trZelva), m_trFatura(trFatura), m_itens(Itens), m_lotes(Lotes),
      m_mobilia(*this, dados)
{
    Itens.setObjectName(QStringLiteral("Itens"));
    Itens.setReadOnly(true);
    Itens.addCalculatedField(QStringLiteral("DESCUSUARIOS"), FieldType::String, 60);
    Itens.addCalculatedField(QStringLiteral("VALORUNITARIO"), FieldType::Numeric);
    Itens.addCalculatedField(QStringLiteral("VALOR"), FieldType::Numeric);
    // Runs for each record whose calculated fields are needed, so its cost grows with the list: up
    // to two user lookups, plus one cost query when values are wanted.
    Itens.onCalcFields.add([this](Dataset &d) {
        d.fieldByName("DESCUSUARIOS")
            .setValue(DescUsuarios(nomeUsuario(d.fieldByName("USER1").value()),
                                   nomeUsuario(d.fieldByName("USER2").value())));
        // Without values the two numeric fields stay unset and the cost query is spared.
        if (!m_opcoes.comValor)
            return;
        // The same day serves as both DATA1 and DATA2, so the cost is asked for the adjustment's
        // own date and not for the report's period.
        const QString data = d.fieldByName("DATA").asDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
        Query cmu(m_trZelva);
        cmu.setSql(QStringLiteral("SELECT CUSTO2 FROM PRODUTOCMU(:PRODUTO, :DATA1, :DATA2, :STOK)"));
        cmu.setParam(QStringLiteral("PRODUTO"), d.fieldByName("CODIGO").value());
        cmu.setParam(QStringLiteral("DATA1"), data);
        cmu.setParam(QStringLiteral("DATA2"), data);
        cmu.setParam(QStringLiteral("STOK"), d.fieldByName("STOK").value());
        const Decimal unitario = Convert::toDecimal(cmu.singleValue());
        d.fieldByName("VALORUNITARIO").setValue(QVariant::fromValue(unitario));
        // The value keeps the adjustment's sign: -3 at a unit cost of 2.50 gives -7.50, which
        // somaTotais later counts as an exit.
        d.fieldByName("VALOR").setValue(QVariant::fromValue(d.fieldByName("AJUSTE").asDecimal() * unitario));
    });
    Lotes.setObjectName(QStringLiteral("Lotes"));
    Lotes.setReadOnly(true);
    Lotes.setSelectSql(QStringLiteral("SELECT LOTE, VALIDADE, QUANTIDADE2, QUANTIDADE FROM AJUSTELOTEVAL\n"
                                      "WHERE AJUSTEITEM = :SEQUENCIA\n"
                                      "ORDER BY INDICE DESC"));
    // Lots follow the current item: :SEQUENCIA has the name of a column in the Itens select, which
    // must stay there although no report column prints it.
    Lotes.setMaster(&Itens);
    printIfEmpty = false;

    ReportBand &titulo = m_mobilia.Titulo(QStringLiteral("Ajuste de Produtos"), MobiliaRelatorio::LinhaData::Nenhuma);
    // Makes room for the stock line, which starts at 31 and is 5 high, so it ends at 36.
    titulo.height = 37;
    titulo.label(QStringLiteral("Estoque:"), {0, 31, 16, 5}).bold();
    // Left empty here; Prepara finds it by its name and writes the stock number into it.
    titulo.label(QString(), {17, 31, 40, 5}).named(QStringLiteral("w_Estoque")).bold();

    const QString quantidade = QStringLiteral("0.####");
    const auto numero = [](const char *titulo, const char *campo, double x, double largura, const QString &formato) {
        return ColunaTabular{.titulo = QString::fromUtf8(titulo), .campo = QLatin1String(campo), .x = x, .largura = largura,
                             .alinhamento = Qt::AlignRight, .formato = formato};
    };
    RelatorioTabular t;
    // Built apart from the other numeric columns because these two need names for both value and
    // title, by which Prepara hides them.
    ColunaTabular unitario = numero("Vl Unit", "VALORUNITARIO", 129, 16, QStringLiteral("0.000"));
    unitario.nome = QStringLiteral("d_VlUnit");
    unitario.nomeTitulo = QStringLiteral("t_VlUnit");
    ColunaTabular valor = numero("Total", "VALOR", 146, 18, kMoeda);
    valor.nome = QStringLiteral("d_Total");
    valor.nomeTitulo = QStringLiteral("t_Total");
    t.colunas = {{.titulo = QStringLiteral("Cód.Prod"), .campo = QStringLiteral("CODIGO"), .x = 0, .largura = 16},
                 {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("DESCPRODUTO"), .x = 17, .largura = 60},
                 numero("QTDE", "QUANTIDADE", 78, 16, quantidade),
                 numero("Ajuste", "AJUSTE", 95, 16, quantidade),
                 numero("Saldo", "SALDO", 112, 16, quantidade),
                 unitario,
                 valor};
    // the titles head each adjustment, under its code and cost centre
    t.titulos = RelatorioTabular::Titulos::Nenhum;
    t.yTitulos = 6.5;
    t.fonte = &m_itens;
    // The row holds more than its values: the users' text runs from 0.5 to 8.5, and the lot titles
    // start at 8.5 below it.
    t.alturaLinha = 13;
    t.yLinha = 0.5;
    // Date outside, adjustment inside: this nesting must agree with the query, which sorts by its
    // second column, DATA, and then by its first, NUMERO.
    t.grupos = {{.campo = QStringLiteral("DATA"),
                 .cabecalho = {7, {}, {},
                               {{.texto = QStringLiteral("Data:"), .rect = Milimetros::r(0, 1.5, 12, 4.5), .negrito = true},
                                {.campo = QStringLiteral("DATA"), .rect = Milimetros::r(13, 1.5, 30, 4.5),
                                 .formato = QStringLiteral("dd/mm/yyyy"), .negrito = true}}}},
                {.campo = QStringLiteral("NUMERO"),
                 .cabecalho = {12, {}, {},
                               {{.texto = QStringLiteral("Código do Ajuste:"), .rect = Milimetros::r(0, 1, 32), .negrito = true},
                                {.campo = QStringLiteral("NUMERO"), .rect = Milimetros::r(33, 1, 20)},
                                {.texto = QStringLiteral("Centro de Custo:"), .rect = Milimetros::r(60, 1, 30), .negrito = true},
                                {.campo = QStringLiteral("A_NOME"), .rect = Milimetros::r(91, 1, 99)}}}}};
    // each item's lots, titled on the item's row whether it has lots or not
    t.subTabelas = {{.colunas = {{.titulo = QStringLiteral("Lote"), .campo = QStringLiteral("LOTE"), .x = 20, .largura = 30},
                                 {.titulo = QStringLiteral("Validade"), .campo = QStringLiteral("VALIDADE"), .x = 51, .largura = 25,
                                  .formato = QStringLiteral("dd/mm/yyyy")},
                                 {.titulo = QStringLiteral("Qtde"), .campo = QStringLiteral("QUANTIDADE2"), .x = 78, .largura = 16,
                                  .alinhamento = Qt::AlignRight},
                                 {.titulo = QStringLiteral("Qtd. Ajuste"), .campo = QStringLiteral("QUANTIDADE"), .x = 95,
                                  .largura = 18, .alinhamento = Qt::AlignRight}},
                     .fonte = &m_lotes,
                     .alturaLinha = 4.5,
                     .yLinha = 0.3,
                     .yTitulos = 8.5}};
    t.sumario = {16, {}, {QLineF(0, 0.5, 190, 0.5)}, {}};
    // Adds a caption and a value cell to the summary. The sum is passed as a member pointer and
    // read when the cell prints, because the totals don't exist yet while the layout is built. The
    // lambda holds t by reference and so serves only inside this constructor.
    const auto total = [this, &t](const char *rotulo, const char *nomeRotulo, Decimal TListaAjusteEstoque::*soma,
                                  const char *nomeValor, double y, bool negrito) {
        t.sumario.celulas.push_back({.texto = QString::fromUtf8(rotulo), .rect = Milimetros::r(110, y, 30),
                                     .alinhamento = Qt::AlignRight, .negrito = true, .nome = QLatin1String(nomeRotulo)});
        t.sumario.celulas.push_back({.funcao = [this, soma](const PrintContext &) { return QVariant::fromValue(this->*soma); },
                                     .rect = Milimetros::r(141, y, 23), .alinhamento = Qt::AlignRight, .formato = kMoeda,
                                     .negrito = negrito, .nome = QLatin1String(nomeValor)});
    };
    total("Total", "s_Total", &TListaAjusteEstoque::x_Total, "s_TotalValor", 1.5, true);
    total("Devolução:", "s_Devolucao", &TListaAjusteEstoque::x_Devolucao, "s_DevolucaoValor", 6, false);
    total("Saidas:", "s_Saidas", &TListaAjusteEstoque::x_Saidas, "s_SaidasValor", 10.5, false);
    t.rodape = QStringLiteral("ListaAjusteEstoque");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);

    // Index 1 is the NUMERO group, following the order of t.grupos.
    ReportBand &ajuste = bandas.grupos[1]->header();
    m_mobilia.ColoreComCorRelatorio(ajuste);
    // Has to happen in the constructor, since Prepara later looks for t_VlUnit and t_Total among
    // the report's elements.
    t.titulosEm(ajuste);
    ReportBand &linha = bandas.dados->band();
    linha.field(QStringLiteral("DESCUSUARIOS"), {165, 0.5, 25, 8}).fontSize(6);
    RelatorioTabular::titulosEm(linha, t.subTabelas.front());
    linha.background = m_mobilia.CorZebra();
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::CorRelatorio1);

    beforePrint = [this](Report &) { somaTotais(); };
    afterPrint = [this](Report &) {
        Lotes.close();
        Itens.close();
    };
}

// The line break belongs to the second part, so a changer without a known creator still prints on
// the second line: "" and "BIA" give a break followed by "Mod: BIA". Two empty names give an empty
// text.
QString TListaAjusteEstoque::DescUsuarios(const QString &nome1, const QString &nome2)
{
    QString texto;
    if (!nome1.isEmpty())
        texto = QStringLiteral("Add: ") + nome1.left(20);
    if (!nome2.isEmpty())
        texto += QStringLiteral("\nMod: ") + nome2.left(20);
    return texto;
}

// Users are read through m_trFatura while the items come through m_trZelva, hence a lookup of its
// own instead of a join. A null or blank code returns an empty name without a query.
QString TListaAjusteEstoque::nomeUsuario(const QVariant &codigo)
{
    if (codigo.isNull() || codigo.toString().trimmed().isEmpty())
        return {};
    Query q(m_trFatura);
    q.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), codigo);
    return q.singleValue().toString().trimmed();
}

void TListaAjusteEstoque::Prepara(const Opcoes &o)
{
    m_opcoes = o;
    Lotes.close();
    Itens.close();
    // AJUSTE is counted quantity minus balance: 7 counted against 10 gives -3, and a null balance
    // counts as 0, giving 7. The cast strips the time from DATA so that one day forms one group.
    // An item whose product is missing stays, without description, but an adjustment without a
    // matching cost centre drops out. ORDER BY goes by column position, so inserting or moving a
    // column changes the sort and can break the groups.
    Itens.setSelectSql(
        QStringLiteral("SELECT AJUSTE.NUMERO, CAST(AJUSTE.DATA AS DATE) AS DATA, AJUSTE.HORA, AJUSTE.CCUSTO, "
                       "CCUSTO.A_NOME, AJUSTE.STOK,\n"
                       "  AJUSTEITEM.CODIGO, PRODUTOS.A_NOME AS DESCPRODUTO, AJUSTEITEM.QUANTIDADE,\n"
                       "  AJUSTEITEM.QUANTIDADE - COALESCE(AJUSTEITEM.SALDO, 0) AS AJUSTE, AJUSTEITEM.SALDO,\n"
                       "  AJUSTE.USER1, AJUSTE.USER2, AJUSTEITEM.SEQUENCIA\n"
                       "FROM AJUSTE\n"
                       "JOIN CCUSTO ON CCUSTO.CCUSTO = AJUSTE.CCUSTO\n"
                       "JOIN AJUSTEITEM ON AJUSTEITEM.NUMERO = AJUSTE.NUMERO\n"
                       "LEFT JOIN PRODUTOS ON PRODUTOS.NUMERO = AJUSTEITEM.CODIGO\n"
                       "WHERE AJUSTE.STOK = :STOK AND AJUSTE.DATA >= :DATA1 AND AJUSTE.DATA < :DATA2")
        + (o.produto ? QStringLiteral(" AND AJUSTEITEM.CODIGO = :CODIGO") : QString())
        + QStringLiteral("\nORDER BY 2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14"));
    Itens.setParam(QStringLiteral("STOK"), o.estoque);
    Itens.setParam(QStringLiteral("DATA1"), o.data1.startOfDay());
    // The upper bound is midnight after the last day, compared with "<", so an adjustment made at
    // 23:59 on data2 is still included.
    Itens.setParam(QStringLiteral("DATA2"), o.data2.addDays(1).startOfDay());
    // Bound only when the text above contains :CODIGO, which is under the same test.
    if (o.produto)
        Itens.setParam(QStringLiteral("CODIGO"), *o.produto);
    title = QStringLiteral("Ajuste de Produtos");
    if (ReportElement *e = element(QStringLiteral("w_Estoque")))
        e->text = QString::number(o.estoque);
    // Visibility is assigned in both directions, so a run with values brings back what a run
    // without them had hidden.
    for (const char *n : kComValor)
        if (ReportElement *e = element(QLatin1String(n)))
            e->visible = o.comValor;
    for (const char *n : kOpcao)
        if (ReportElement *e = element(QLatin1String(n)))
            e->visible = o.devolucaoSaidas;
}

// Clears the sums first, so printing again doesn't add to the last print's totals. Without values
// it only opens Itens and leaves all three at zero.
void TListaAjusteEstoque::somaTotais()
{
    x_Total = x_Devolucao = x_Saidas = Decimal();
    if (!Itens.active())
        Itens.open();
    if (!m_opcoes.comValor)
        return;
    for (Itens.first(); !Itens.eof(); Itens.next()) {
        const Decimal valor = Itens.fieldByName("VALOR").asDecimal();
        x_Total += valor;
        // Splits by the sign of the quantity, not of the value. Items worth -7.50 and 8.00, with
        // adjustments of -3 and 4, give exits of -7.50, returns of 8.00 and a total of 0.50. An
        // adjustment of 0 falls on the returns' side.
        if (Itens.fieldByName("AJUSTE").asDecimal() < Decimal())
            x_Saidas += valor;
        else
            x_Devolucao += valor;
    }
    // The loop leaves the dataset at its end; this puts it back on the first row for the print.
    Itens.first();
}
