/*
 * Lists purchases by supplier, each entry with its items, a sub-total per supplier and a total for
 * the report. Two queries under the same joins and filter feed it: one reads the items and files
 * them by entry, the other walks the entries in supplier order and joins them in memory into flat
 * rows. Each row repeats its entry's and supplier's fields, and the group bands print those once
 * per change. An item without a price is valued at the product's last purchase price. SomenteTotal
 * hides the item lines and their headings at print time, while the rows and sums stay the same.
 */
#include "purchasing/TRelEntraFornec.h"

#include "purchasing/CabecalhoEntradas.h"

#include "data/FieldType.h"
#include "data/Query.h"
#include "report/PrintContext.h"
#include "reportkit/RelatorioTabular.h"

#include <vector>

namespace {

// Positions in a memory row. The order must match both the column names given to the base
// constructor and the value list built in leLinhas; a column added here has to be added in both,
// at the same place.
enum Coluna {
    CLIFOR, NOME, ENTRADA, DATA, DATAENTR, CCNOME, TIPOENTRADA, NUMERONF, EMPENHO, LIQUIDO, TEMITEM, PRODUTO, A_NOME,
    QUANTIDADE, W_UNITARIO, W_TOTALITEM, SUBTOTAL
};

// Product names are the longest text of an item line: the figures keep to the right so the
// name has room to print whole.
constexpr double ColQtde = 132, ColUnitario = 147, ColTotal = 168;

using CabecalhoEntradas::DataCurta;
using Milimetros::r;

QString reais(const Decimal &d)
{
    return CabecalhoEntradas::Reais(QVariant::fromValue(d));
}

} // namespace

const QStringList TRelEntraFornec::DadosSQLPadrao{
    QStringLiteral("SELECT Cadastro.NOME, Cadastro.FORNECEDOR, Entra1.NUMERONF, Entra1.EMPENHO, Entra1.TIPOENTRADA, "
                   "Entra1.CLIFOR,"),
    QStringLiteral("Entra1.DATA, Entra1.LIQUIDO, Entra1.NUMERO, Entra1.CCUSTO, CCusto.CCUSTO, CCusto.A_NOME, "
                   "Entra1.DATAENTR"),
    QStringLiteral("FROM ENTRA1 Entra1"),
    QStringLiteral("INNER JOIN CADASTRO Cadastro ON (Entra1.CLIFOR = Cadastro.FORNECEDOR)"),
    QStringLiteral("INNER JOIN CCUSTO CCusto ON ( Entra1.CCUSTO = CCusto.CCUSTO)"),
    QString(),
    QString(),
    QString(),
    QString(),
    QString(),
    QString(),
    QStringLiteral("ORDER BY cadastro.nome, Entra1.CLIFOR, Entra1.DATA"),
    QStringLiteral("ASC"),
};

// Lays out the bands and the handlers that adjust them. No data is read here: texts, flags and
// totals are reached through `this` when the report prints, so the caller can set them after
// construction.
TRelEntraFornec::TRelEntraFornec(Transaction &tr, TDados *dados)
    : RelacaoEntradas(tr, dados, QStringLiteral("Relação de Compras por Fornecedor"),
                      {QStringLiteral("CLIFOR"), QStringLiteral("NOME"), QStringLiteral("ENTRADA"),
                       QStringLiteral("DATA"), QStringLiteral("DATAENTR"), QStringLiteral("CCNOME"),
                       QStringLiteral("TIPOENTRADA"), QStringLiteral("NUMERONF"), QStringLiteral("EMPENHO"),
                       QStringLiteral("LIQUIDO"), QStringLiteral("TEMITEM"), QStringLiteral("PRODUTO"),
                       QStringLiteral("A_NOME"), QStringLiteral("QUANTIDADE"), QStringLiteral("W_UNITARIO"),
                       QStringLiteral("W_TOTALITEM"), QStringLiteral("SUBTOTAL")}),
      DadosSQL(DadosSQLPadrao)
{
    const double largura = page.contentRect().width();
    ReportBand &topo = pageHeader();
    const double y = montaCabecalho();
    // Room for the stock line, which sits 5 under the height the common heading returned and has 5
    // more to the band's end.
    topo.height = y + 10;
    linhaEstoque(y + 5, QStringLiteral("QRLabel23"), [this] { return QRLabel23; });

    // the column header names the entry lines (the group headers); the item lines carry their
    // own headings under each entry
    RelatorioTabular t;
    // These titles stand over the entry's header band, not over the item columns, so their
    // positions and widths repeat those of the "Detalhe" group below. Move one and the other has
    // to follow.
    t.faixaTitulos = {6,
                      QStringLiteral("ChildBand1"),
                      {},
                      {{.texto = QStringLiteral("Número"), .rect = r(0, 1, 16), .negrito = true},
                       {.texto = QStringLiteral("Entrada em"), .rect = r(17, 1, 18), .negrito = true},
                       {.texto = QStringLiteral("Data NF"), .rect = r(36, 1, 16), .negrito = true},
                       {.texto = QStringLiteral("Centro Centro"), .rect = r(53, 1, 52), .negrito = true},
                       {.texto = QStringLiteral("TP"), .rect = r(106, 1, 6), .negrito = true},
                       {.texto = QStringLiteral("Doc/NF"), .rect = r(113, 1, 22), .negrito = true},
                       {.texto = QStringLiteral("Empenho"), .rect = r(136, 1, 20), .negrito = true},
                       {.texto = QStringLiteral("Valor"),
                        .rect = r(157, 1, largura - 157),
                        .alinhamento = Qt::AlignRight,
                        .negrito = true}}};
    // The item columns leave a gap of 1 between neighbours: the name runs from 37 to 131, the
    // quantity from 132 to 146, the unit price from 147 to 167, and the total from 168 to the
    // margin. Unit price and total carry no number format because leLinhas stores them as finished
    // text, which lets the total end in an asterisk.
    t.colunas = {
        {.campo = QStringLiteral("PRODUTO"), .x = 20, .largura = 16, .nome = QStringLiteral("PRODUTO")},
        // a long name goes on in the lines below, as on the other lists
        {.campo = QStringLiteral("A_NOME"), .x = 37, .largura = ColQtde - 38, .nome = QStringLiteral("ITEM"), .quebra = true},
        {.campo = QStringLiteral("QUANTIDADE"),
         .x = ColQtde,
         .largura = 14,
         .alinhamento = Qt::AlignRight,
         .formato = QStringLiteral("#,##0.##"),
         .nome = QStringLiteral("QUANTIDADE")},
        {.campo = QStringLiteral("W_UNITARIO"),
         .x = ColUnitario,
         .largura = 20,
         .alinhamento = Qt::AlignRight,
         .nome = QStringLiteral("w_Unitario")},
        {.campo = QStringLiteral("W_TOTALITEM"),
         .x = ColTotal,
         .largura = largura - ColTotal,
         .alinhamento = Qt::AlignRight,
         .nome = QStringLiteral("w_TotalItem")},
    };
    t.fonte = &m_linhas;
    t.alturaLinha = 4.5;
    t.yLinha = 0.25;
    t.nomeLinha = QStringLiteral("QRSubDetail1");
    // The order is relied on further down: 0 is the supplier, 1 the entry line, 2 the item
    // headings. The last two break on the same field, so both headers come out at each new entry,
    // yet the headings can be switched off alone.
    t.grupos = {
        {.campo = QStringLiteral("CLIFOR"),
         .nome = QStringLiteral("GrupoFornecedor"),
         .cabecalho = {6.5,
                       {},
                       {},
                       {{.texto = QStringLiteral("Fornecedor"), .rect = r(0, 1.5, 22), .negrito = true},
                        {.campo = QStringLiteral("CLIFOR"),
                         .rect = r(23, 1.5, 16),
                         .negrito = true,
                         .nome = QStringLiteral("CLIFOR")},
                        {.campo = QStringLiteral("NOME"),
                         .rect = r(40, 1.5, 140),
                         .negrito = true,
                         .nome = QStringLiteral("NOME")}}},
         .rodape = {6.5, QStringLiteral("SumarioDia")}},
        // the entry line, then (unless "Somente Total") its item headings
        {.campo = QStringLiteral("ENTRADA"),
         .nome = QStringLiteral("Detalhe"),
         .cabecalho =
             {5.5,
              {},
              {},
              {{.campo = QStringLiteral("ENTRADA"), .rect = r(0, 0.7, 16), .nome = QStringLiteral("NUMERO")},
               {.funcao = DataCurta(QStringLiteral("DATA")), .rect = r(17, 0.7, 18), .nome = QStringLiteral("DATA")},
               {.funcao = DataCurta(QStringLiteral("DATAENTR")),
                .rect = r(36, 0.7, 16),
                .nome = QStringLiteral("DATAENTR")},
               {.campo = QStringLiteral("CCNOME"), .rect = r(53, 0.7, 52), .nome = QStringLiteral("A_NOME")},
               {.campo = QStringLiteral("TIPOENTRADA"), .rect = r(106, 0.7, 6), .nome = QStringLiteral("TIPOENTRADA")},
               {.campo = QStringLiteral("NUMERONF"), .rect = r(113, 0.7, 22), .nome = QStringLiteral("NUMERONF")},
               {.campo = QStringLiteral("EMPENHO"), .rect = r(136, 0.7, 20), .nome = QStringLiteral("EMPENHO")},
               {.campo = QStringLiteral("LIQUIDO"),
                .rect = r(157, 0.7, largura - 157),
                .alinhamento = Qt::AlignRight,
                .formato = QStringLiteral("#,##0.00"),
                .nome = QStringLiteral("LIQUIDO")}}}},
        {.campo = QStringLiteral("ENTRADA"),
         .nome = QStringLiteral("ChildBand2"),
         .cabecalho = {5,
                       {},
                       {},
                       {{.texto = QStringLiteral("Produto"), .rect = r(20, 0.5, 20), .italico = true},
                        {.texto = QStringLiteral("Qtde"),
                         .rect = r(ColQtde, 0.5, 14),
                         .alinhamento = Qt::AlignRight,
                         .italico = true},
                        {.texto = QStringLiteral("Unitário"),
                         .rect = r(ColUnitario, 0.5, 20),
                         .alinhamento = Qt::AlignRight,
                         .italico = true},
                        {.texto = QStringLiteral("Total"),
                         .rect = r(ColTotal, 0.5, largura - ColTotal),
                         .alinhamento = Qt::AlignRight,
                         .italico = true}}}},
    };
    t.rodape = QStringLiteral("RelEntraFornec");
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    // Decides line by line whether the item prints. An entry without items still has one row, so
    // that its header appears, but that row has no item to show and is held back here.
    bandas.dados->band().beforePrint = [this](ReportBand &, bool &imprime) {
        imprime = !SomenteTotal && m_linhas.value(TEMITEM).toBool();
    };

    // the supplier's total names the supplier when the entries print alone
    ReportBand &rodape = *bandas.grupos[0]->footerBand();
    rodape.line(QLineF(120, 0.5, largura, 0.5)).named(QStringLiteral("QRShape1"));
    rodape.field(QStringLiteral("CLIFOR"), r(0, 1.5, 16)).bold().named(QStringLiteral("QRDBText9"));
    rodape.field(QStringLiteral("NOME"), r(17, 1.5, 120)).bold().named(QStringLiteral("QRDBText10"));
    rodape.label(QStringLiteral("Sub-Total:"), r(120, 1.5, 30)).bold().named(QStringLiteral("QRLabel17"));
    rodape
        .expression(
            [](const PrintContext &c) { return reais(Convert::toDecimal(c.value(QStringLiteral("SUBTOTAL")))); },
            r(150, 1.5, largura - 150))
        .alignRight()
        .bold()
        .named(QStringLiteral("w_TotalDia"));
    // With the totals alone, the footer shows the supplier's code and name; with the items listed,
    // it shows the rule and the label instead. The amount prints in both cases.
    rodape.beforePrint = [this](ReportBand &b, bool &) {
        for (const char *e : {"QRDBText9", "QRDBText10"})
            b.element(QLatin1String(e))->visible = SomenteTotal;
        for (const char *e : {"QRLabel17", "QRShape1"})
            b.element(QLatin1String(e))->visible = !SomenteTotal;
    };

    ReportBand &fim = summary(13);
    fim.name = QStringLiteral("SumarioTotal");
    fim.line(QLineF(0, 0.5, largura, 0.5));
    fim.label(QStringLiteral("* Em caso de emprestimos sem valor o mesmo ira atribuir o custa da ultima compra. Por "
                             "este motivo o relatório pode não ter valores totais iguais a outros relatórios"),
              {0, 1.5, 120, 8})
        .fontSize(7)
        .wrap(false);
    fim.label(QStringLiteral("Total do Relatório:"), r(122, 1.5, 38)).bold();
    // Reads Total at print time; when this band is built the rows have not been read yet.
    fim.expression([this](const PrintContext &) { return reais(Total); }, r(150, 1.5, largura - 150))
        .alignRight()
        .bold()
        .named(QStringLiteral("w_Total"));

    // As a sheet: each entry's figures under the column header's titles, each item's under the
    // titles over the items, the supplier's sub-total and the report's total under "Valor".
    const std::pair<const char *, CellKind> entrada[] = {
        {"NUMERO", CellKind::Identifier},   {"DATA", CellKind::Date},        {"DATAENTR", CellKind::Date},
        {"A_NOME", CellKind::Text},         {"TIPOENTRADA", CellKind::Text}, {"NUMERONF", CellKind::Identifier},
        {"EMPENHO", CellKind::Identifier}, {"LIQUIDO", CellKind::Money}};
    const auto &titulos = bandas.titulos->elements();
    // Pairs titles and entry fields by position, so the list above must keep the order of the
    // title band. The names must also exist in the group's header, since the element found is used
    // directly.
    for (size_t i = 0; i < std::size(entrada) && i < titulos.size(); ++i) {
        // The prefix keeps the entry's keys apart from the item's: both have an A_NOME, the cost
        // centre in one and the product in the other.
        const QString chave = QStringLiteral("entrada:") + QLatin1String(entrada[i].first);
        titulos[i]->titleOf(chave);
        bandas.grupos[1]->header().element(QLatin1String(entrada[i].first))->under(chave).cell(entrada[i].second);
    }
    const char *itens[] = {"PRODUTO", "QUANTIDADE", "W_UNITARIO", "W_TOTALITEM"};
    const auto &titulosItens = bandas.grupos[2]->header().elements();
    // The same pairing for the four item headings: Produto, Qtde, Unitário and Total, in that
    // order.
    for (size_t i = 0; i < std::size(itens) && i < titulosItens.size(); ++i)
        titulosItens[i]->titleOf(QLatin1String(itens[i]));
    bandas.dados->band().element(QStringLiteral("PRODUTO"))->cell(CellKind::Identifier);
    for (const char *e : {"w_Unitario", "w_TotalItem"})
        bandas.dados->band().element(QLatin1String(e))->cell(CellKind::Money);
    rodape.element(QStringLiteral("QRDBText9"))->cell(CellKind::Identifier);
    // Sub-total and report total go under the entry's LIQUIDO title, as neither has a title of its
    // own.
    rodape.element(QStringLiteral("w_TotalDia"))->under(QStringLiteral("entrada:LIQUIDO")).cell(CellKind::Money);
    fim.element(QStringLiteral("w_Total"))->under(QStringLiteral("entrada:LIQUIDO")).cell(CellKind::Money);

    // The handler already in place is captured before being replaced, and called at the end;
    // dropping that call would lose whatever it prepares for the run. The visibility of titles and
    // item headings is set first, from the value SomenteTotal has at this run.
    beforePrint = [this, base = beforePrint, cab = bandas.titulos, titulosItens = bandas.grupos[2]](Report &rel) {
        cab->visible = !SomenteTotal;
        titulosItens->enabled = !SomenteTotal;
        base(rel);
    };
    // The rows and the price cache serve a single run and are released after it.
    afterPrint = [this](Report &) {
        m_linhas.clear();
        m_precos.clear();
    };
}

// The unit price of the product's most recent entry of type '1' with a price above zero, or zero
// when there is none. None of the report's filter lines are applied, so the price may come from an
// entry that is not on the list. A null product, which the left join in leLinhas can give, returns
// zero without a query.
Decimal TRelEntraFornec::ultimoPreco(const QVariant &produto)
{
    if (produto.isNull())
        return {};
    const qlonglong numero = produto.toLongLong();
    const auto achado = m_precos.constFind(numero);
    // Prices are kept per product for the run, so a product with twenty unpriced lines costs one
    // query. A stored zero counts as found too, which spares asking again for a product that has
    // no price.
    if (achado != m_precos.cend())
        return *achado;
    Query preco(m_tr);
    preco.setSql(QStringLiteral("SELECT FIRST 1 Entra2.unitario as preco \nFROM entra2\n"
                                "inner join entra1 on (entra2.entrada = entra1.numero)\n"
                                "where entra1.tipoentrada= '1' and entra2.numero = :NUMERO AND ENTRA2.UNITARIO>0 \n"
                                "ORDER BY Entra1.dATAENTR DESC"));
    preco.setParam(QStringLiteral("NUMERO"), numero);
    preco.open();
    const Decimal p = preco.eof() ? Decimal() : preco.field(0).asDecimal();
    m_precos.insert(numero, p);
    return p;
}

// Fills the memory rows in two passes: first all items, filed by entry number, then the entries in
// print order, each joined with its items. Reading the items in one query avoids a query per
// entry.
void TRelEntraFornec::leLinhas()
{
    // Cleared at the start as well, so that prices are looked up afresh even if the previous run
    // did not reach afterPrint.
    m_precos.clear();
    m_estoque = RotuloEstoque(m_tr, Estoque);

    // the product lines of the same entries: one query under the entries' joins and filter
    struct Item {
        QVariant produto, nome;
        Decimal quantidade, unitario, liquido;
    };
    QHash<qlonglong, std::vector<Item>> itens;
    {
        // The quantity is multiplied by the factor in the query, so a line of 3 with factor 12 is
        // listed and valued as 36.
        QStringList sql{QStringLiteral("SELECT Entra2.ENTRADA, Entra2.QUANTIDADE*Entra2.FATOR QUANTIDADE, "
                                       "Entra2.UNITARIO, Entra2.LIQUIDO, Produtos.NUMERO, Produtos.A_NOME"),
                        QStringLiteral("FROM ENTRA2 Entra2"),
                        QStringLiteral("INNER JOIN ENTRA1 Entra1 ON (Entra1.NUMERO = Entra2.ENTRADA)"),
                        DadosSQL.value(3), DadosSQL.value(4),
                        QStringLiteral("left JOIN PRODUTOS Produtos  ON  (Entra2.NUMERO = Produtos.NUMERO) ")};
        for (int i = PrimeiraLinhaFiltro; i <= UltimaLinhaFiltro; ++i)
            sql << DadosSQL.value(i);
        sql << QStringLiteral("ORDER BY Entra2.ENTRADA, ENTRA2.NUMERO");
        Query q(m_tr);
        q.setSql(sql.join(u'\n'));
        q.open();
        Field &entrada = q.field(0), &quantidade = q.field(1), &unitario = q.field(2), &liquido = q.field(3),
              &produto = q.field(4), &nome = q.field(5);
        // Items are appended as they are read, so within an entry they stay in product number
        // order.
        for (; !q.eof(); q.next())
            itens[entrada.value().toLongLong()].push_back(
                {produto.value(), nome.asString().trimmed(), quantidade.asDecimal(), unitario.asDecimal(), liquido.asDecimal()});
    }

    Query q(m_tr);
    q.setSql(DadosSQL.join(u'\n'));
    q.open();
    Field &fNome = q.fieldByName("NOME");
    Field &fClifor = q.fieldByName("CLIFOR");
    Field &fNumero = q.fieldByName("NUMERO");
    Field &fData = q.fieldByName("DATA");
    Field &fDataEntr = q.fieldByName("DATAENTR");
    Field &fCusto = q.fieldByName("A_NOME");
    Field &fTipo = q.fieldByName("TIPOENTRADA");
    Field &fNf = q.fieldByName("NUMERONF");
    Field &fEmpenho = q.fieldByName("EMPENHO");
    Field &fLiquido = q.fieldByName("LIQUIDO");

    // the supplier's sub-total goes on each of its rows; the footer prints it from the last
    Grupo grupo(*this, SUBTOTAL);
    QVariant fornecedorAtual;
    for (; !q.eof(); q.next()) {
        const QVariant clifor = fClifor.value();
        // The supplier has changed, so the previous one's sub-total is complete. The check for an
        // empty group skips the very first row, when there is nothing to close yet.
        if (!grupo.vazio() && clifor != fornecedorAtual)
            grupo.fecha();
        fornecedorAtual = clifor;
        // The part every row of this entry shares, in the order of Coluna. TEMITEM starts false
        // and the item columns empty; the loop below fills them in on a copy.
        const QVariantList entrada{clifor,
                                   fNome.asString().trimmed(),
                                   fNumero.value(),
                                   fData.value(),
                                   fDataEntr.value(),
                                   fCusto.asString().trimmed(),
                                   fTipo.asString(),
                                   fNf.asString().trimmed(),
                                   fEmpenho.asString().trimmed(),
                                   QVariant::fromValue(fLiquido.asDecimal()),
                                   false,
                                   QVariant(),
                                   QVariant(),
                                   QVariant(),
                                   QVariant(),
                                   QVariant(),
                                   QVariant()};
        const auto achados = itens.constFind(fNumero.value().toLongLong());
        if (achados == itens.cend() || achados->empty()) {
            // An entry without items still gets one row, so its header prints. It adds zero to the
            // sub-total: the sums come from the items, not from the entry's LIQUIDO.
            grupo.adiciona(entrada, {});
            continue;
        }
        for (const Item &i : *achados) {
            QVariantList linha = entrada;
            linha[TEMITEM] = true;
            linha[PRODUTO] = i.produto;
            linha[A_NOME] = i.nome;
            linha[QUANTIDADE] = QVariant::fromValue(i.quantidade);
            // A line with no unit price, such as a loan, is valued at the last purchase price.
            // With quantity 6 and a last price of 2.50, it counts 15.00 in the sub-total and its
            // total is marked with an asterisk. If no price is found, it counts zero and still
            // carries the mark.
            if (i.unitario <= Decimal()) {
                const Decimal p = ultimoPreco(i.produto);
                const Decimal valor = p * i.quantidade;
                linha[W_UNITARIO] = reais(p);
                linha[W_TOTALITEM] = valor.toBrString(2) + u'*';
                grupo.adiciona(std::move(linha), valor);
            } else {
                linha[W_UNITARIO] = reais(i.unitario);
                linha[W_TOTALITEM] = reais(i.liquido);
                // A priced line counts with the LIQUIDO stored for it, not with quantity times
                // unit price; the two can differ.
                grupo.adiciona(std::move(linha), i.liquido);
            }
        }
    }
    // The last supplier has no successor to close it. The check covers a result without entries.
    if (!grupo.vazio())
        grupo.fecha();
}
