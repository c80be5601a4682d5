/*
 * Prints one year's consumption per product as a landscape table grouped by type and product
 * group. The constructor builds the queries, the row columns and the layout once; at each output
 * beforePrint copies the captions and runs Calcula. Calcula reads the products in order and fills
 * two shared stores: m_linhas, which feeds the detail rows, and m_totais, which the group footers
 * look up while printing. The caller must have set the year, stock and type parameters of Consumo
 * and Consumo1 beforehand, since Calcula binds just the product there.
 */
#include "stockreports/TEstatProduto1.h"

#include "core/TDados.h"
#include "data/FieldType.h"
#include "report/ReportElement.h"
#include "report/ReportGroup.h"
#include "report/PrintContext.h"
#include "reportkit/RelatorioTabular.h"

namespace {

// These texts serve twice: as column titles and, compared again after the layout is built, to find
// the titles that get the smaller font.
const char *const kMeses[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho", "Agosto",
                              "Setem.", "Outubro", "Novemb", "Dezembro"};

// "#,##0"
QString inteiro(const Decimal &d)
{
    // Halves move away from zero on both sides, so 2.5 prints as 3 and -2.5 as -3.
    return d.rounded(0, Decimal::Rounding::HalfAwayFromZero).toBrString(0);
}

// Keeps the decimals the number has, with a comma for the point: 1234.5 becomes "1234,5", where
// inteiro would round it.
QString geral(const Decimal &d)
{
    return d.toString().replace(u'.', u',');
}

// A null group gets -1 so that it doesn't mix with a group numbered 0. Calcula stores and the
// footers search through this same key, so both must keep using it.
std::pair<qlonglong, qlonglong> chaveGrupo(const QVariant &tipo, const QVariant &grupo)
{
    return {tipo.toLongLong(), grupo.isNull() ? -1 : grupo.toLongLong()};
}

} // namespace

TEstatProduto1::TEstatProduto1(Transaction &trZelva, TDados *dados)
    : Produtos(trZelva), Consumo(trZelva), Consumo1(trZelva), m_saldo(trZelva), m_dados(dados), m_mobilia(*this, dados)
{
    Hoje = [] { return QDate::currentDate(); };
    page.orientation = PageOrientation::Landscape;
    Produtos.setObjectName(QStringLiteral("Produtos"));
    Produtos.setReadOnly(true);
    Produtos.setSelectSql(QStringLiteral("SELECT Produtos.TIPO, Produtos.GRUPO, Produtos.A_NOME, Produtos.NUMERO,  "
                                         "Produtos.PRECOULTCOMPRA, produtos.codpublico \n"
                                         "FROM PRODUTOS Produtos\n\n\n"
                                         "ORDER BY Produtos.TIPO, Produtos.GRUPO, Produtos.A_NOME\n"
                                         "ASC"));
    // Calcula rebinds W_PRODUTO for each product and leaves the other parameters as the caller set
    // them.
    Consumo.setSql(QStringLiteral("select * from SAIDASANO2(  :W_PRODUTO, :W_ANO, :W_STOK1, :W_STOK2, :TIPO);"));
    Consumo1.setSql(QStringLiteral("select * from DEVOLVEANO1(  :W_PRODUTO, :W_ANO, :W_STOK1, :W_STOK2,  "
                                   ":W_TIPODEVOLUCAO, :W_CCUSTO1, :W_CCUSTO2);"));
    // A sum without grouping returns one row even when no stock matches; its value is then null
    // and the balance prints blank.
    m_saldo.setSql(QStringLiteral("select sum(saldo) saldo from prodstok where produto=:PRODUTO and stok between "
                                  ":STOK1 and :STOK2"));

    // Calcula appends its values in exactly this order, so a column added or moved here must be
    // added or moved there too.
    QStringList colunas{QStringLiteral("TIPO"), QStringLiteral("NOMECLASSE"), QStringLiteral("GRUPO"),
                        QStringLiteral("NOMEGRUPO"), QStringLiteral("CODIGO"), QStringLiteral("PUBLICO"),
                        QStringLiteral("A_NOME")};
    for (int m = 1; m <= 12; ++m)
        colunas << QStringLiteral("M%1").arg(m);
    colunas << QStringLiteral("TOTAL") << QStringLiteral("SALDO") << QStringLiteral("MED");
    for (const QString &c : colunas)
        m_linhas.addColumn(c);

    ReportBand &titulo = m_mobilia.Titulo(QStringLiteral("Estatistica de Saída de Produtos (Consumo)"),
                                          MobiliaRelatorio::LinhaData::Nenhuma);
    // The band's height so far is where the extra line starts; the band then grows by 6 to hold
    // it.
    const double y = titulo.height;
    titulo.height = y + 6;
    m_mobilia.LinhaIntervalo(titulo, y, QStringLiteral("Tipo de Produtos:"), QStringLiteral("x_Classe1"),
                             QStringLiteral("x_Classe2"), 0, 32);
    titulo.label(QStringLiteral("Ano:"), {120, y, 10, 4.5}).bold();
    titulo.label(QString(), {131, y, 15, 4.5}).named(QStringLiteral("x_Ano"));
    titulo.label(QStringLiteral("Tipo: "), {150, y, 12, 4.5}).bold();
    titulo.label(QString(), {163, y, 30, 4.5}).named(QStringLiteral("x_Tipo"));

    // columns: code 14, name 62, twelve months of 13, total 15, balance 14, average 12
    const double xMes = 77, lMes = 13;
    // Gives 77 + 12 * 13 = 233 for the total, 249 for the balance and 264 for the average, whose
    // width of 12 ends the table at 276.
    const double xTotal = xMes + 12 * lMes, xSaldo = xTotal + 16, xMed = xSaldo + 15;
    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Codigo"), .campo = QStringLiteral("CODIGO"), .x = 0, .largura = 14, .nome = QStringLiteral("Codigo")},
                 {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("A_NOME"), .x = 15, .largura = 61, .quebra = true}};
    for (int m = 0; m < 12; ++m)
        t.colunas.push_back({.titulo = QString::fromUtf8(kMeses[m]), .campo = QStringLiteral("M%1").arg(m + 1), .x = xMes + m * lMes,
                             .largura = lMes - 0.5, .alinhamento = Qt::AlignRight, .tipo = CellKind::Number});
    // the figures are worked out as their printed text ("1.730"), and are figures all the same
    t.colunas.push_back({.titulo = QStringLiteral("Total"), .campo = QStringLiteral("TOTAL"), .x = xTotal, .largura = 15,
                         .alinhamento = Qt::AlignRight, .tipo = CellKind::Number});
    t.colunas.push_back({.titulo = QStringLiteral("Saldo"), .campo = QStringLiteral("SALDO"), .x = xSaldo, .largura = 14,
                         .alinhamento = Qt::AlignRight, .tipo = CellKind::Number});
    t.colunas.push_back({.titulo = QStringLiteral("Med"), .campo = QStringLiteral("MED"), .x = xMed, .largura = 12,
                         .alinhamento = Qt::AlignRight, .tipo = CellKind::Number});
    t.fonte = &m_linhas;
    t.alturaLinha = 5.3;
    t.yLinha = 0.5;
    GrupoTabular grupoTipo = GrupoRotulado(QStringLiteral("TIPO"), QStringLiteral("Grupo:"), 4, 14, 150, QStringLiteral("NOMEGRUPO"));
    // The key joins type and group, in place of the field. With the group alone, group 5 closing
    // type 1 and group 5 opening type 2 would run together; "1/5" and "2/5" keep them apart.
    grupoTipo.campo.clear();
    grupoTipo.chave = [](const PrintContext &c) {
        return QVariant(c.value(QStringLiteral("TIPO")).toString() + u'/' + c.value(QStringLiteral("GRUPO")).toString());
    };
    t.grupos = {GrupoRotulado(QStringLiteral("TIPO"), QStringLiteral("Tipo:"), 0, 12, 150, QStringLiteral("NOMECLASSE")), grupoTipo};
    t.rodape = QStringLiteral("EstatProduto1");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    // the months' titles are smaller, to fit their narrow columns
    for (const auto &e : bandas.titulos->elements())
        for (const char *mes : kMeses)
            if (e->text == QString::fromUtf8(mes))
                e->fontSize(7);
    // Index 1 follows the order of t.grupos: 0 is the type, 1 the product group that receives the
    // footer.
    ReportGroup &grupo = *bandas.grupos[1];
    ReportBand &linha = bandas.dados->band();
    // Found by the name given to the first column and dereferenced at once, so that name must stay
    // the same in both places.
    ReportElement &codigo = *linha.element(QStringLiteral("Codigo"));
    linha.background = MobiliaRelatorio::CorZebra();
    // a public code prints in red, the product number in black
    linha.beforePrint = [this, &codigo](ReportBand &, bool &) {
        // Both colours are set on every row because the element is reused; otherwise red would
        // carry over to the rows after a public code.
        codigo.color = m_linhas.value(QStringLiteral("PUBLICO")).toBool() ? QColor(Qt::red) : QColor(Qt::black);
    };
    m_mobilia.Zebrado(linha);
    ReportBand &rodape = grupo.footer(23);
    // Searches with find, so printing adds no entries to m_totais. A group without totals gives
    // null, which the footer expressions turn into zeros.
    const auto totalDoGrupo = [this](const PrintContext &c) -> const TotaisGrupo * {
        const auto it = m_totais.find(chaveGrupo(c.value(QStringLiteral("TIPO")), c.value(QStringLiteral("GRUPO"))));
        return it == m_totais.end() ? nullptr : &it->second;
    };
    rodape.label(QStringLiteral("Número de Itens"), {0, 1, 30, 4.5}).bold();
    rodape.expression([totalDoGrupo](const PrintContext &c) {
        const TotaisGrupo *t = totalDoGrupo(c);
        return QVariant(QString::number(t ? t->itens : 0));
    }, {31, 1, 15, 4.5}).named(QStringLiteral("Itens"));
    rodape.label(QStringLiteral("Total:"), {xMes - 14, 1, 13, 4.5}).bold();
    // The month is captured by value because the expression runs at print time, when this loop is
    // long over.
    for (int m = 0; m < 12; ++m)
        rodape.expression([totalDoGrupo, m](const PrintContext &c) {
            const TotaisGrupo *t = totalDoGrupo(c);
            return QVariant(inteiro(t ? t->meses[size_t(m)] : Decimal()));
        }, {xMes + m * lMes, 1, lMes - 0.5, 4.5}).alignRight().named(QStringLiteral("TotalMes%1").arg(m + 1));
    // Adds the exact monthly values and rounds once, so it may differ from the sum of the printed
    // months: three months of 0.4 print as 0 each, yet total 1.2 and print as 1.
    rodape.expression([totalDoGrupo](const PrintContext &c) {
        Decimal soma;
        if (const TotaisGrupo *t = totalDoGrupo(c))
            for (const Decimal &d : t->meses)
                soma += d;
        return QVariant(inteiro(soma));
    }, {xTotal, 1, 15, 4.5}).alignRight().named(QStringLiteral("TotalGrupo"));
    rodape.label(QStringLiteral("Nota: 1) O Saldo do produto se refere ao valor do mesmo na data e hora da emissão do "
                                "relatorio"),
                 {0, 7, 270, 4}).fontSize(7);
    rodape.label(QStringLiteral("Nota: 2) A coluna média se refere a coluna Total / 12"), {0, 11, 270, 4}).fontSize(7);
    rodape.label(QStringLiteral("Nota: 3) O valor do mês pode ser negativo no caso do total de devoluções no mês "
                                "superar o total de saidas. O valor de cada mês e SAIDAS - DEVOLUÇÕES"),
                 {0, 15, 270, 4}).fontSize(7);

    // Runs before the layout, so each output recalculates its rows with the settings of that
    // moment. A caption whose element isn't found is skipped.
    beforePrint = [this](Report &) {
        if (ReportElement *e = element(QStringLiteral("x_Classe1")))
            e->text = x_Classe1;
        if (ReportElement *e = element(QStringLiteral("x_Classe2")))
            e->text = x_Classe2;
        if (ReportElement *e = element(QStringLiteral("x_Ano")))
            e->text = x_Ano;
        if (ReportElement *e = element(QStringLiteral("x_Tipo")))
            e->text = EmValor ? QStringLiteral("Valores") : QStringLiteral("Quantidade");
        Calcula();
    };
}

// Month 3 goes to meses[2]; 12, 0 or 13 all go to meses[11]. Month and total change together, so
// the total stays equal to the sum of the twelve.
void TEstatProduto1::Acumula(Meses &meses, Decimal &total, int mes, const Decimal &qtde)
{
    const size_t i = mes >= 1 && mes <= 11 ? size_t(mes - 1) : 11;
    meses[i] += qtde;
    total += qtde;
}

// In March of the current year a quantity of 60 averages 20, the running month counting as a full
// one; in value the same 60 gives 5. With a valid hoje the divisor lies between 1 and 12.
Decimal TEstatProduto1::Media(const Decimal &total, int ano, const QDate &hoje, bool emValor)
{
    const int divisor = !emValor && ano == hoje.year() ? hoje.month() : 12;
    return total / Decimal(divisor);
}

void TEstatProduto1::Calcula()
{
    m_linhas.clear();
    m_totais.clear();
    // Used for the average alone; the year of the queries is their own parameter. Text that isn't
    // a number becomes 0, which leads to the division by 12.
    const int ano = x_Ano.trimmed().toInt();
    const QDate hoje = Hoje();
    // The names are read whole, once per run, to spare two lookups for each product.
    std::map<qlonglong, QString> classes, grupos;
    {
        Query q(Produtos.transaction());
        q.setSql(QStringLiteral("SELECT CLASSE, NOME FROM CLASSES"));
        for (q.open(); !q.eof(); q.next())
            classes[q.value(0).toLongLong()] = q.value(1).toString().trimmed();
        q.close();
        q.setSql(QStringLiteral("SELECT A_GRUPO, A_NOME FROM GRUPO1"));
        for (q.open(); !q.eof(); q.next())
            grupos[q.value(0).toLongLong()] = q.value(1).toString().trimmed();
        q.close();
    }
    m_saldo.setParam(QStringLiteral("STOK1"), QString::number(Estoque1));
    m_saldo.setParam(QStringLiteral("STOK2"), QString::number(Estoque2));

    // Closing first makes the open read again with the filter line now in the SQL.
    Produtos.close();
    Produtos.open();
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        const int numero = Produtos.fieldByName("NUMERO").asInteger();
        Meses meses{};
        Decimal total;
        Consumo.setParam(QStringLiteral("W_PRODUTO"), numero);
        for (Consumo.open(); !Consumo.eof(); Consumo.next())
            Acumula(meses, total, Consumo.value(0).toInt(), Convert::toDecimal(Consumo.value(1)));
        Consumo.close();
        // Returns enter with the sign reversed: exits of 10 and returns of 12 in May leave -2 for
        // May.
        Consumo1.setParam(QStringLiteral("W_PRODUTO"), numero);
        for (Consumo1.open(); !Consumo1.eof(); Consumo1.next())
            Acumula(meses, total, Consumo1.value(0).toInt(), -Convert::toDecimal(Consumo1.value(1)));
        Consumo1.close();

        // The months are tested, not the total: 5 in March and -5 in April total 0 but still count
        // as movement. The test is on quantities, so a product without a price isn't dropped for
        // its zero value.
        bool comMovimento = false;
        for (const Decimal &m : meses)
            comMovimento = comMovimento || !m.isZero();
        // Leaves before m_totais is touched, so a skipped product neither counts as an item nor
        // creates a group, and its balance isn't queried.
        if (SoComMovimento && !comMovimento)
            continue;

        m_saldo.setParam(QStringLiteral("PRODUTO"), numero);
        m_saldo.open();
        const QVariant saldo = m_saldo.eof() ? QVariant() : m_saldo.value(0);
        m_saldo.close();

        const Decimal preco = Convert::toDecimal(Produtos.fieldByName("PRECOULTCOMPRA").value());
        const QVariant tipo = Produtos.fieldByName("TIPO").value();
        const QVariant grupo = Produtos.fieldByName("GRUPO").value();
        // The first product of a group creates its entry here, with zeros.
        TotaisGrupo &t = m_totais[chaveGrupo(tipo, grupo)];
        ++t.itens;
        const QString publico = Produtos.fieldByName("CODPUBLICO").asString().trimmed();
        // A blank code or a lone "." counts as no public code, and the product number prints
        // instead.
        const bool mostraPublico = CodigoPublico && !publico.isEmpty() && publico != u".";
        QVariantList linha{tipo,
                           classes[tipo.toLongLong()],
                           grupo,
                           grupo.isNull() ? QString() : grupos[grupo.toLongLong()],
                           mostraPublico ? publico : QString::number(numero),
                           mostraPublico,
                           Produtos.fieldByName("A_NOME").asString()};
        // Group totals gather the unrounded values. Two products of 0.5 print as 1 each, while
        // their group prints 1, not 2.
        for (size_t m = 0; m < 12; ++m) {
            const Decimal valor = EmValor ? meses[m] * preco : meses[m];
            t.meses[m] += valor;
            linha << inteiro(valor);
        }
        // A quantity keeps its decimals and a value doesn't: 12.5 prints as "12,5", but at a price
        // of 3 the 37.5 prints as 38.
        linha << (EmValor ? inteiro(total * preco) : geral(total));
        linha << (saldo.isNull() ? QString() : geral(Convert::toDecimal(saldo)));
        linha << inteiro(Media(EmValor ? total * preco : total, ano, hoje, EmValor));
        m_linhas.addRow(linha);
    }
    // The layout reads m_linhas, so the dataset is no longer needed.
    Produtos.close();
}
