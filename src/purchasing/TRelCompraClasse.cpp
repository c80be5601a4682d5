/*
 * Prints purchase value and distinct product count per class or per purchase reason. The query
 * text in Produtos is both a setting and a source: its first line decides the grouping name, and
 * its joins and filter are reused to read the single entry lines. Just before printing, leLinhas
 * turns those lines into one memory row per group and adds up Total, and the bands laid out in the
 * constructor then print from that memory. Filter, memo lines and title must therefore be set
 * before the report runs.
 */
#include "purchasing/TRelCompraClasse.h"

#include "data/FieldType.h"
#include "data/Query.h"
#include "report/PrintContext.h"
#include "reportkit/RateioFrete.h"
#include "reportkit/RelatorioTabular.h"

#include <QSet>

#include <algorithm>

namespace {

// The memo under the title has room for the period and the four filters.
constexpr int LinhasMemo = 5;
// Millimetres from one memo line to the next; each line is 4 high, which leaves a gap of 0.5.
constexpr double AlturaLinhaMemo = 4.5;

} // namespace

// leLinhas tells the two titles apart by how this text starts, so a change to the beginning of
// either line must be matched there.
const QString TRelCompraClasse::SelectClasse =
    QStringLiteral("SELECT classes.nome nome, count(distinct produtos.numero) produto,");
const QString TRelCompraClasse::SelectMotivo =
    QStringLiteral("SELECT motivocompra.nome nome, count(distinct produtos.numero) produto,");

// The positions in Produtos matter: 3 to 7 hold FROM and the joins, 8 the filter, 9 and 10 the
// grouping and order. leLinhas picks lines by index, so an inserted or removed line would shift
// what it reads.
TRelCompraClasse::TRelCompraClasse(Transaction &tr, TDados *dados)
    : Produtos{SelectClasse,
               QStringLiteral("SUM((entra2.quantidade*entra2.fator*entra2.unitario*(100-entra2.desconto)/100*(1 "
                              "+(entra2.ipi)/100)) +"),
               QStringLiteral("    ((Entra1.VALORFRETE/case Entra1.TOTAL when 0 then 1 else Entra1.TOTAL "
                              "end)*(entra2.quantidade*entra2.fator*entra2.unitario*(100-entra2.desconto)/100*(1 "
                              "+(entra2.ipi)/100)) )) as VALOR"),
               QStringLiteral("FROM ENTRA1"),
               QStringLiteral("INNER join entra2 on (entra1.numero = entra2.entrada)"),
               QStringLiteral("INNER join produtos on (produtos.numero = entra2.numero)"),
               QStringLiteral("INNER join classes on (classes.classe = produtos.tipo)"),
               QStringLiteral("join motivocompra on (motivocompra.indice = entra1.motivocompra)"),
               QString(),
               QStringLiteral("group by 1"),
               QStringLiteral("order by 1")},
      m_tr(tr), m_linhas({QStringLiteral("NOME"), QStringLiteral("PRODUTO"), QStringLiteral("VALOR")}),
      m_mobilia(*this, dados)
{
    title = QStringLiteral("Relatório de Entradas por Classificação");
    page.paper = PaperSize::A4;
    page.orientation = PageOrientation::Portrait;
    printIfEmpty = false;
    const double largura = page.contentRect().width();

    ReportBand &titulo = m_mobilia.Titulo(title, MobiliaRelatorio::LinhaData::Nenhuma);
    // Created at full height, 4.5 * 5 + 1 = 23.5; beforePrint shrinks it to the lines in use.
    ReportBand &memo = titulo.child(AlturaLinhaMemo * LinhasMemo + 1);
    memo.name = QStringLiteral("ChildBand1");
    // The text is looked up at print time, since QRMemo1 is filled after construction. value(i)
    // gives an empty string past the end, so a short memo needs no padding.
    for (int i = 0; i < LinhasMemo; ++i)
        memo.expression([this, i](const PrintContext &) { return QRMemo1.value(i); },
                        {0, 0.5 + AlturaLinhaMemo * i, largura, 4})
            .named(QStringLiteral("QRMemo1"));

    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Classificação do Produto"), .campo = QStringLiteral("NOME"), .x = 0,
                  .largura = 110, .nome = QStringLiteral("NOME")},
                 {.titulo = QStringLiteral("Produto"), .campo = QStringLiteral("PRODUTO"), .x = 112, .largura = 30,
                  .alinhamento = Qt::AlignRight, .formato = QStringLiteral("0"), .nome = QStringLiteral("PRODUTO")},
                 {.titulo = QStringLiteral("Valor"), .campo = QStringLiteral("VALOR"), .x = 144, .largura = largura - 144,
                  .alinhamento = Qt::AlignRight, .formato = QStringLiteral("#,##0.00"), .nome = QStringLiteral("VALOR")}};
    t.fonte = &m_linhas;
    t.yLinha = 0.5;
    t.nomeLinha = QStringLiteral("Lista");
    // The total is read through a function because it is known only after leLinhas has run. It
    // starts at 144, the same place as the Valor column, so that it lines up with the figures
    // above.
    t.sumario = {7,
                 {},
                 {QLineF(0, 0.5, largura, 0.5)},
                 {{.texto = QStringLiteral("* Nas entradas o FRETE do tipo FOB, o custo do frete é rateado entre as Classes"),
                   .rect = Milimetros::r(0, 1.5, 130), .nome = QStringLiteral("w_Frete")},
                  {.funcao = [this](const PrintContext &) { return Total.toBrString(2); },
                   .rect = Milimetros::r(144, 1.5, largura - 144), .alinhamento = Qt::AlignRight, .negrito = true,
                   .nome = QStringLiteral("w_Total")}}};
    t.rodape = QStringLiteral("RelCompraClasse");
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    bandas.sumario->element(QStringLiteral("w_Frete"))->fontSize(7);
    ReportBand &lista = bandas.dados->band();
    lista.background = MobiliaRelatorio::CorZebra();
    m_mobilia.Zebrado(lista);

    // Runs once the caller's settings are in place: title, memo height, then the rows the data
    // band will walk.
    beforePrint = [this, memo = &memo](Report &) {
        m_mobilia.TituloPeriodo(w_Titulo.isEmpty() ? title : w_Titulo, {}, {});
        // Height for one to five lines: an empty memo still gets 4.5 + 1 = 5.5, two lines get 10,
        // and seven are held to 23.5, with the last two not printed.
        memo->height = AlturaLinhaMemo * std::max<qsizetype>(1, std::min<qsizetype>(QRMemo1.size(), LinhasMemo)) + 1;
        leLinhas();
    };
    afterPrint = [this](Report &) { m_linhas.clear(); };
}

// Reads the entry lines sorted by group name and closes a group whenever the name changes.
// Starting from a cleared list and a zero Total lets the report be run again.
void TRelCompraClasse::leLinhas()
{
    m_linhas.clear();
    Total = Decimal();
    // The lines under the dialog's joins and filter, in the order of the name; each is valued
    // here so that the freight share is the one every purchase report uses.
    const QString nome = Produtos.value(0).startsWith(QStringLiteral("SELECT motivocompra"), Qt::CaseInsensitive)
                             ? QStringLiteral("motivocompra.nome")
                             : QStringLiteral("classes.nome");
    QStringList sql{QStringLiteral("SELECT ") + nome
                    + QStringLiteral(" nome, produtos.numero, entra2.quantidade, entra2.fator, entra2.unitario, "
                                     "entra2.desconto, entra2.ipi, entra1.valorfrete, entra1.total")};
    // Takes FROM, the joins and the filter only. The sums and the group by stay out, because each
    // entry line is needed on its own here.
    for (int i = 3; i <= LinhaFiltro && i < Produtos.size(); ++i)
        sql << Produtos.at(i);
    // The grouping below depends on this order: a name that came back later would open a second
    // row for the same group.
    sql << QStringLiteral("order by 1");
    Query q(m_tr);
    q.setSql(sql.join(u'\n'));
    q.open();
    Field &fNome = q.field(0);
    Field &fProduto = q.field(1);
    Field &fQuant = q.field(2);
    Field &fFator = q.field(3);
    Field &fUnit = q.field(4);
    Field &fDesc = q.field(5);
    Field &fIpi = q.field(6);
    Field &fFrete = q.field(7);
    Field &fTotal = q.field(8);

    // A flag of its own, because an empty name is a possible group and cannot stand for "none
    // yet".
    bool temGrupo = false;
    QString grupo;
    QSet<qlonglong> produtos;
    Decimal valor;
    // Writes the open group as a row and adds its value to Total, so the total is the sum of the
    // printed rows. It does nothing before the first line, which covers an empty result.
    const auto fecha = [&] {
        if (!temGrupo)
            return;
        m_linhas.addRow({grupo, qlonglong(produtos.size()), QVariant::fromValue(valor)});
        Total += valor;
    };
    for (; !q.eof(); q.next()) {
        const QString n = fNome.asString();
        if (!temGrupo || n != grupo) {
            fecha();
            temGrupo = true;
            grupo = n;
            produtos.clear();
            valor = Decimal();
        }
        // A set, so a product bought on three lines counts once in its group. The same product
        // under another reason is counted there again.
        produtos.insert(fProduto.value().toLongLong());
        const RateioFrete::Linha l{fQuant.asDecimal(), fFator.asDecimal(), fUnit.asDecimal(), fDesc.asDecimal(),
                                   fIpi.asDecimal()};
        const Decimal v = RateioFrete::ValorLinha(l);
        // The line's value plus its share of the freight. For 10 units at 5.00, factor 1, 10%
        // discount and 10% IPI, the value is 10 * 5 * 0.9 * 1.1 = 49.50; with freight 20.00 on an
        // invoice of 200.00 the share is 4.95, and 54.45 goes to the group.
        valor += v + RateioFrete::Parcela(v, fFrete.asDecimal(), fTotal.asDecimal());
    }
    // No change of name follows the last group, so it is closed here.
    fecha();
}
