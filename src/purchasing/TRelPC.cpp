/*
 * Prints a purchase order with its products, services, totals, instalments and signatures.
 * Pedido() closes the queries and binds the order number; a print then runs antesDeImprimir(),
 * which opens the order's queries, derives titles, number format, visibility and signatures, and
 * writes them into elements found by name. The bands are laid out once by monta(): the order row
 * is the detail, and the other blocks hang from it as child bands or sub-details, some with
 * callbacks that decide at print time what appears. Company type 4 swaps the signature block for
 * an obligations block and turns on the list of quoted suppliers.
 */
#include "purchasing/TRelPC.h"

#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Field.h"
#include "data/Query.h"
#include "purchasing/TCad_PC.h"
#include "report/DataBand.h"
#include "report/PrintContext.h"
#include "rtf/TextoRtf.h"

#include <utility>

namespace {

// The left join keeps an order whose supplier has no CADASTRO row. CADASTRO.NUMERO is renamed
// NUMEND because NUMERO already names the order's number in this result.
const QString SqlPedido = QStringLiteral(
    "SELECT PC1.NUMERO, PC1.NUMERONF, PC1.EMPENHO, PC1.TIPO, PC1.CLIFOR, PC1.DATA, PC1.PAG, PC1.TRANSPORTE,\n"
    "PC1.TIPOFRETE, PC1.VALORFRETE, PC1.TOTAL, PC1.STATUS, PC1.DATAENTR, PC1.IMPOSTO, PC1.DESCONTO, PC1.CODIGO,\n"
    "PC1.REFERENCIA, PC1.NATUREZA, PC1.A_CODIGO1, PC1.PARCELA, PC1.COTACAO, PC1.OBSERVACAO, PC1.LIQUIDO,\n"
    "PC1.DIFERENCA, PC1.HORA, PC1.ACRESCIMO, PC1.LOCALENTREGA, PC1.ASSINATURA1, PC1.ASSINATURA2, PC1.ASSINATURA3,\n"
    "PC1.DATAASS2, CADASTRO.NOME, CADASTRO.CGC, CADASTRO.ENDERECO, CADASTRO.REFERC, CADASTRO.BAIRRO, CADASTRO.CEP,\n"
    "CADASTRO.TELEFONE, CADASTRO.TELEFONE2, CADASTRO.CIDADE, CADASTRO.UF, CADASTRO.ESTADUAL, CADASTRO.BANCO,\n"
    "CADASTRO.AGENCIA, CADASTRO.DIGITOAGENCIA, CADASTRO.CONTACORRENTE, CADASTRO.DIGITOCONTA, CADASTRO.OPERACAO,\n"
    "CADASTRO.NUMERO AS NUMEND\n"
    "FROM PC1 LEFT JOIN CADASTRO ON (PC1.CLIFOR = CADASTRO.FORNECEDOR)\n"
    "WHERE PC1.NUMERO = :NUMERO");
// In PC2 the column NUMERO is the product and PEDIDOPC the order. The left joins keep a line whose
// product or packing unit is not registered, and SEQUENCIA fixes the order of lines with equal
// names.
const QString SqlProdutos = QStringLiteral(
    "SELECT PC2.SEQUENCIA, PC2.NUMERO, PC2.MARCA, PC2.QUANTIDADE, PC2.FATOR, PC2.UNITARIO, PC2.LIQUIDO, PC2.ENTREGA,\n"
    "PC2.LOTE, PC2.VALIDADE, PRODUTOS.A_NOME, PRODUTOS.CODIGOMM, MEDIDAS.NOME AS EMBALAGEM\n"
    "FROM PC2 LEFT JOIN PRODUTOS ON (PRODUTOS.NUMERO = PC2.NUMERO)\n"
    "LEFT JOIN MEDIDAS ON (MEDIDAS.UNIDADE = PRODUTOS.COD_EMBALAGEM)\n"
    "WHERE PC2.PEDIDOPC = :NUMERO ORDER BY PRODUTOS.A_NOME, PC2.SEQUENCIA");
// Here NUMERO is the order, unlike in PC2. The printed instalment number is the row number, so
// this sorting by due date decides it.
const QString SqlParcelas = QStringLiteral(
    "SELECT SEQUENCIA, VALOR, PREVISAO, VENCIMENTO FROM PC3 WHERE NUMERO = :NUMERO ORDER BY VENCIMENTO, SEQUENCIA");
const QString SqlServicos = QStringLiteral(
    "SELECT SEQUENCIA, DESCRICAO, QUANTIDADE, UNITARIO, DESCONTO, LIQUIDO FROM PC_SERVICOS\n"
    "WHERE PEDIDOPC = :NUMERO ORDER BY SEQUENCIA");
// DISTINCT prints a supplier once even when several active VINCULO rows tie it to the quotation.
// The parameter is the quotation, not the order, so Pedido() leaves it unset.
const QString SqlCotados = QStringLiteral(
    "SELECT DISTINCT CADASTRO.NOME, CADASTRO.CGC, CADASTRO.ENDERECO FROM VINCULO\n"
    "JOIN CADASTRO ON (CADASTRO.FORNECEDOR = VINCULO.FORNECEDOR)\n"
    "WHERE VINCULO.PEDIDO = :COTACAO AND VINCULO.ATIVO = 'S' ORDER BY CADASTRO.NOME");

const QString DataCurta = QStringLiteral("dd/mm/yy");

// Turns a null part into an empty text for the joined bank fields: agency 1234 with a null digit
// gives "1234 - ".
QString textoDe(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// A null code becomes 0, so the signature codes can go on to SignatarioDe() as plain numbers.
qint64 codigo(const Dataset &d, const char *campo)
{
    const Field &f = d.fieldByName(QLatin1String(campo));
    return f.isNull() ? 0 : f.asLargeInt();
}

} // namespace

// The five queries run in the same transaction, and each row source is tied to its query here. The
// layout built by monta() then binds its fields to those sources.
TRelPC::TRelPC(TDados &dados)
    : QPC1(dados.sgbd().TransZelva()), QPC2(dados.sgbd().TransZelva()), QPC3(dados.sgbd().TransZelva()),
      QServicos(dados.sgbd().TransZelva()), QCotados(dados.sgbd().TransZelva()), m_dados(dados), m_fontePC1(QPC1),
      m_fontePC2(QPC2), m_fontePC3(QPC3), m_fonteServicos(QServicos), m_fonteCotados(QCotados)
{
    title = TituloJanela;
    // The bands are drawn 190 wide, which matches side margins of 10 on a page 210 wide; a change
    // of margin means moving the columns too.
    page.margins = QMarginsF(10, 8, 10, 8);
    struct {
        Dataset &d;
        const char *nome;
        const QString &sql;
    } const consultas[] = {{QPC1, "QPC1", SqlPedido},       {QPC2, "QPC2", SqlProdutos},
                           {QPC3, "QPC3", SqlParcelas},     {QServicos, "QServicos", SqlServicos},
                           {QCotados, "QCotados", SqlCotados}};
    for (const auto &c : consultas) {
        c.d.setObjectName(QLatin1String(c.nome));
        c.d.setReadOnly(true);
        c.d.setSelectSql(c.sql);
    }
    // Calculated because one printed text joins the name, the lot and the expiry date;
    // montaItens() prints it in the wrapped description column.
    QPC2.addCalculatedField(QStringLiteral("DESCRICAO"), FieldType::String, 300);
    QPC2.onCalcFields.add([](Dataset &d) {
        d.fieldByName("DESCRICAO")
            .setAsString(TRelPCDados::TextoProduto(d.fieldByName("A_NOME").asString(),
                                                   d.fieldByName("LOTE").asString(),
                                                   d.fieldByName("VALIDADE").asDateTime().date()));
    });
    monta();
}

void TRelPC::FechaConsultas()
{
    for (Dataset *d : {&QPC1, &QPC2, &QPC3, &QServicos, &QCotados})
        d->close();
}

void TRelPC::Pedido(qint64 numero)
{
    // The close has to come first: antesDeImprimir() opens just the queries that are not active,
    // so one left open would print the previous order. QCotados is absent below because its
    // quotation number is known only after the order is read.
    FechaConsultas();
    for (Dataset *d : {&QPC1, &QPC2, &QPC3, &QServicos})
        d->setParam(QStringLiteral("NUMERO"), numero);
}

// Turns the two total fields into expressions that return the given amounts, copied into the
// callback. It needs the elements made by montaResumo(), and the change stays on them for later
// prints. antesDeImprimir() still sets their format and hides them when prices are not printed.
void TRelPC::TotaisNoLugarDosGravados(const Decimal &bruto, const Decimal &liquido)
{
    for (const auto &[nome, valor] : {std::pair{"PC1_TOTAL", bruto}, std::pair{"PC1_LIQUIDO", liquido}}) {
        ReportElement *e = element(QLatin1String(nome));
        e->kind = ElementKind::Expression;
        e->value = [v = QVariant::fromValue(valor)](const PrintContext &) { return v; };
    }
}

// Sets the text of a named element. An unknown name is passed over, so a misspelt one shows as a
// blank label and not as an error.
void TRelPC::texto(const QString &nome, const QString &valor)
{
    if (ReportElement *e = element(nome))
        e->text = valor;
}

void TRelPC::monta()
{
    // The order matters: montaPrincipal() makes the detail that the three calls after it add
    // sub-details to, and those are added in the sequence products, services, totals, obligations,
    // instalments, quoted suppliers.
    montaCabecalho();
    montaPrincipal();
    montaItens();
    montaResumo();
    montaParcelasECotados();

    ReportBand &rodape = pageFooter(6);
    rodape.line({0, 0.5, 190, 0.5});
    rodape.system(SystemField::Time, {0, 1.5, 35, 4}, QStringLiteral("Horario: ")).fontSize(7);
    rodape.system(SystemField::Date, {36, 1.5, 35, 4}, QStringLiteral("Data: ")).fontSize(7);
    rodape.system(SystemField::PageNumber, {72, 1.5, 25, 4}, QStringLiteral("Pagina:")).fontSize(7);
    rodape.label(QString(), {98, 1.5, 70, 4}).named(QStringLiteral("lblUsuario")).fontSize(7);
    rodape.label(QStringLiteral("xPC1"), {170, 1.5, 20, 4}).fontSize(7).alignRight();

    beforePrint = [this](Report &) { antesDeImprimir(); };
    // Closed so that a second print of the same order opens the queries again and sees the current
    // rows.
    afterPrint = [this](Report &) {
        for (Dataset *d : {&QPC1, &QPC2, &QPC3, &QServicos})
            d->close();
    };
}

// The company labels are made empty; antesDeImprimir() fills them by name from the letterhead it
// reads.
void TRelPC::montaCabecalho()
{
    ReportBand &c = pageHeader(34);
    c.image(QImage(), {0, 0, 28, 22}).named(QStringLiteral("imgLogo"));
    c.label(QString(), {30, 0, 110, 5}).named(QStringLiteral("lblRazao")).bold().fontSize(10);
    const struct {
        const char *legenda, *nome;
        double y;
    } linhas[] = {{"Endereço:", "lblEndereco", 5}, {"Bairro..:", "lblBairro", 9}, {"Cidade..:", "lblCidade", 13},
                  {"E-mail..:", "lblEmail", 17}, {"CNPJ.....", "lblCNPJ", 21}};
    for (const auto &l : linhas) {
        c.label(QString::fromUtf8(l.legenda), {30, l.y, 17, 4}).fontSize(7);
        c.label(QString(), {47, l.y, 70, 4}).named(QLatin1String(l.nome)).fontSize(7);
    }
    c.label(QStringLiteral("CEP:"), {100, 9, 8, 4}).fontSize(7);
    c.label(QString(), {108, 9, 25, 4}).named(QStringLiteral("lblCEP")).fontSize(7);
    c.label(QStringLiteral("Tel:"), {100, 21, 8, 4}).fontSize(7);
    c.label(QString(), {108, 21, 35, 4}).named(QStringLiteral("lblTelefone")).fontSize(7);
    c.label(QStringLiteral("Número:"), {145, 0, 16, 4}).fontSize(8).bold();
    // The page header stands outside the detail, so its fields name the order's source themselves.
    c.field(QStringLiteral("NUMERO"), {161, 0, 29, 4}).from(m_fontePC1).fontSize(8).bold();
    c.label(QStringLiteral("Data:"), {145, 4, 16, 4}).fontSize(8);
    c.field(QStringLiteral("DATA"), {161, 4, 29, 4}).from(m_fontePC1).format(QStringLiteral("dd/mm/yyyy")).fontSize(8);
    c.label(QStringLiteral("Hora:"), {145, 8, 16, 4}).fontSize(8);
    c.field(QStringLiteral("HORA"), {161, 8, 29, 4}).from(m_fontePC1).format(QStringLiteral("hh:nn")).fontSize(8);
    c.label(QStringLiteral("Gerado conf. Cotacao:"), {145, 12, 30, 4}).fontSize(7);
    c.field(QStringLiteral("COTACAO"), {175, 12, 15, 4}).from(m_fontePC1).fontSize(7);
    ReportElement &barras = c.barcode(BarcodeType::Code128A, QString(), {145, 17, 45, 12});
    barras.named(QStringLiteral("Barras"));
    // Taken at print time, because the order is not open while the header is laid out.
    barras.value = [this](const PrintContext &) { return QVariant(QPC1.fieldByName("NUMERO").asString()); };
    c.line({0, 32, 190, 32});

    ReportBand &t = titleBand(9);
    t.label(QString(), {0, 1, 190, 7}).named(QStringLiteral("lblTitulo")).bold().fontSize(13).alignCenter();
}

void TRelPC::montaPrincipal()
{
    DataBand &pedido = detail(&m_fontePC1, 44);
    ReportBand &b = pedido.band();
    b.label(QString(), {0, 0, 120, 5}).named(QStringLiteral("lblPrincipal")).bold().fontSize(9);
    const double f = 7.5;
    auto legenda = [&b, f](const char *t, double x, double y, double w) {
        b.label(QString::fromUtf8(t), {x, y, w, 4}).fontSize(f);
    };
    auto campo = [&b, f](const char *nome, double x, double y, double w) -> ReportElement & {
        return b.field(QLatin1String(nome), {x, y, w, 4}).fontSize(f);
    };
    legenda("Codigo/Razao Social:", 0, 5, 30);
    campo("CLIFOR", 30, 5, 15);
    campo("NOME", 45, 5, 110);
    legenda("C.N.P.J(MF)........:", 0, 9, 30);
    campo("CGC", 30, 9, 40);
    legenda("Inscricao Estadual:", 100, 9, 28);
    campo("ESTADUAL", 128, 9, 40);
    legenda("Endereco...........:", 0, 13, 30);
    campo("ENDERECO", 30, 13, 90);
    // Caption and value are both named so that antesDeImprimir() can hide them together when the
    // address has no number.
    b.label(QStringLiteral("Numero:"), {125, 13, 14, 4}).named(QStringLiteral("lblNumEnd")).fontSize(f);
    campo("NUMEND", 139, 13, 25).named(QStringLiteral("NUMEND"));
    legenda("Ponto de Referencia:", 0, 17, 30);
    campo("REFERC", 30, 17, 160);
    legenda("Bairro.............:", 0, 21, 30);
    campo("BAIRRO", 30, 21, 45);
    legenda("Cidade:", 78, 21, 12);
    campo("CIDADE", 90, 21, 45);
    legenda("CEP:", 138, 21, 8);
    campo("CEP", 146, 21, 20);
    legenda("UF:", 170, 21, 6);
    campo("UF", 176, 21, 10);
    legenda("Telefone...........:", 0, 25, 30);
    campo("TELEFONE", 30, 25, 35);
    legenda("Fax:", 70, 25, 8);
    campo("TELEFONE2", 78, 25, 35);
    legenda("Usuario:", 130, 25, 14);
    campo("CODIGO", 144, 25, 20);
    legenda("Banco..............:", 0, 29, 30);
    // Filled by antesDeImprimir(), since the bank's name is read through the financial transaction
    // and not by the order's query.
    b.label(QString(), {30, 29, 80, 4}).named(QStringLiteral("lblBanco")).fontSize(f);
    legenda("Referencia:", 120, 29, 18);
    campo("REFERENCIA", 138, 29, 40);
    legenda("Agência............:", 0, 33, 30);
    ReportElement &agencia = b.expression(
        [](const PrintContext &c) {
            return QVariant(textoDe(c.value(QStringLiteral("AGENCIA"))) + QStringLiteral(" - ")
                            + textoDe(c.value(QStringLiteral("DIGITOAGENCIA"))));
        },
        {30, 33, 30, 4});
    agencia.fontSize(f);
    legenda("Conta-Corrente:", 62, 33, 24);
    b.expression(
         [](const PrintContext &c) {
             return QVariant(textoDe(c.value(QStringLiteral("CONTACORRENTE"))) + QStringLiteral(" - ")
                             + textoDe(c.value(QStringLiteral("DIGITOCONTA"))));
         },
         {86, 33, 30, 4})
        .fontSize(f);
    legenda("Op:", 118, 33, 6);
    campo("OPERACAO", 124, 33, 10);
    legenda("Nat. Despesa:", 138, 33, 20);
    campo("NATUREZA", 158, 33, 30);
    b.line({0, 38, 190, 38});

    ReportBand &entrega = b.child(14);
    entrega.label(QString(), {0, 0, 100, 5}).named(QStringLiteral("lblEntrega")).bold().fontSize(9);
    entrega.label(QString(), {0, 5, 140, 4}).named(QStringLiteral("lblLocalEntrega")).fontSize(f).wrap();
    entrega.field(QStringLiteral("STATUS"), {145, 5, 45, 4}).fontSize(f).alignRight();
    entrega.beforePrint = [this](ReportBand &, bool &imprime) {
        // The company's own delivery place decides whether the block prints; the order's place,
        // when given, replaces the text. Company "Depot" with order "Clinic" prints Clinic, and
        // with a blank order place prints Depot.
        imprime = !m_localEntregaEmpresa.isEmpty();
        const QString doPedido = QPC1.fieldByName("LOCALENTREGA").asString().trimmed();
        texto(QStringLiteral("lblLocalEntrega"), doPedido.isEmpty() ? m_localEntregaEmpresa : doPedido);
    };

    ReportBand &transporte = entrega.child(14);
    transporte.label(QStringLiteral("Transporte"), {0, 0, 60, 5}).bold().fontSize(9);
    transporte.label(QStringLiteral("Transportadora.....:"), {0, 5, 30, 4}).fontSize(f);
    transporte.field(QStringLiteral("TRANSPORTE"), {30, 5, 60, 4}).fontSize(f);
    transporte.label(QStringLiteral("Valor do Frete.....:"), {95, 5, 30, 4}).fontSize(f);
    transporte.field(QStringLiteral("VALORFRETE"), {125, 5, 30, 4}).named(QStringLiteral("VALORFRETE")).fontSize(f);
    transporte.label(QStringLiteral("Prazo Maximo de Entrega:"), {0, 9, 36, 4}).fontSize(f);
    transporte.field(QStringLiteral("DATAENTR"), {36, 9, 30, 4}).format(QStringLiteral("dd/mm/yyyy")).fontSize(f);
    transporte.label(QStringLiteral("Tipo de Frete:"), {95, 9, 22, 4}).fontSize(f);
    transporte.field(QStringLiteral("TIPOFRETE"), {117, 9, 20, 4}).fontSize(f);
    transporte.beforePrint = [this](ReportBand &, bool &imprime) {
        // Without a carrier the whole block is left out, freight value and delivery deadline
        // included.
        imprime = !QPC1.fieldByName("TRANSPORTE").asString().trimmed().isEmpty();
    };
}

void TRelPC::montaItens()
{
    const double f = 7;
    m_produtos = &detail().addSubDetail(&m_fontePC2, 4.5);
    ReportBand &ct = m_produtos->header(6);
    ct.background = QColor(QStringLiteral("#e0e0e0"));
    // One entry places both the title and the value under it, so they move together. Some columns
    // touch: Unitario at 143 with width 15 ends at 158, where Sub-Total begins.
    const struct {
        const char *titulo, *campo;
        double x, w;
        bool direita, dinheiro;
        const char *formato;
    } colunas[] = {{"Codigo", "NUMERO", 8, 14, true, false, nullptr},
                   {"Descricao dos Produtos", "DESCRICAO", 24, 62, false, false, nullptr},
                   {"Medida", "EMBALAGEM", 87, 16, false, false, nullptr},
                   {"Marca", "MARCA", 104, 18, false, false, nullptr},
                   {"Quant.", "QUANTIDADE", 122, 13, true, false, "#,##0.##"},
                   {"Fator", "FATOR", 135, 8, true, false, nullptr},
                   {"Unitario", "UNITARIO", 143, 15, true, true, nullptr},
                   {"Sub-Total", "LIQUIDO", 158, 17, true, true, nullptr},
                   {"Entrega", "ENTREGA", 176, 14, false, false, "dd/mm/yy"}};
    ct.label(QStringLiteral("No"), {0, 1, 7, 4}).bold().fontSize(f);
    m_produtos->band().system(SystemField::RowNumber, {0, 0.3, 7, 4}).fontSize(f);
    for (const auto &c : colunas) {
        ReportElement &t = ct.label(QString::fromUtf8(c.titulo), {c.x, 1, c.w, 4}).bold().fontSize(f);
        ReportElement &v = m_produtos->band().field(QLatin1String(c.campo), {c.x, 0.3, c.w, 4}).fontSize(f);
        // Compared through string_view, since == on two char pointers would compare addresses and
        // not the text.
        if (c.campo == std::string_view("DESCRICAO"))
            v.wrap();
        // These names are looked up later: antesDeImprimir() sets the format and visibility of
        // PC2_UNITARIO and PC2_LIQUIDO, whose entries carry no format here.
        v.named(QStringLiteral("PC2_") + QLatin1String(c.campo));
        t.named(QStringLiteral("T_PC2_") + QLatin1String(c.campo));
        if (c.formato)
            v.format(QLatin1String(c.formato));
        if (c.direita) {
            t.alignRight();
            v.alignRight();
        }
    }

    m_servicos = &detail().addSubDetail(&m_fonteServicos, 4.5);
    ReportBand &cs = m_servicos->header(6);
    cs.background = QColor(QStringLiteral("#e0e0e0"));
    cs.label(QStringLiteral("No"), {0, 1, 7, 4}).bold().fontSize(f);
    cs.label(QStringLiteral("Descricao dos Servicos"), {8, 1, 120, 4}).bold().fontSize(f);
    cs.label(QStringLiteral("Quant."), {130, 1, 15, 4}).bold().fontSize(f).alignRight();
    cs.label(QStringLiteral("Unitario"), {146, 1, 20, 4}).bold().fontSize(f).alignRight();
    cs.label(QStringLiteral("Sub-Total"), {167, 1, 23, 4}).bold().fontSize(f).alignRight();
    ReportBand &s = m_servicos->band();
    // Services carry on the numbering of the products: with 3 products, the service in row 1
    // prints 4. antesDeImprimir() counts m_numProdutos before the rows print.
    s.expression([this](const PrintContext &c) { return QVariant(m_numProdutos + c.rowNumber()); }, {0, 0.3, 7, 4})
        .named(QStringLiteral("OrdemServico"))
        .fontSize(f);
    s.field(QStringLiteral("DESCRICAO"), {8, 0.3, 120, 4}).wrap().fontSize(f);
    s.field(QStringLiteral("QUANTIDADE"), {130, 0.3, 15, 4}).format(QStringLiteral("#,##0.##")).alignRight().fontSize(f);
    s.field(QStringLiteral("UNITARIO"), {146, 0.3, 20, 4}).named(QStringLiteral("SRV_UNITARIO")).alignRight().fontSize(f);
    s.field(QStringLiteral("LIQUIDO"), {167, 0.3, 23, 4}).named(QStringLiteral("SRV_LIQUIDO")).alignRight().fontSize(f);
}

void TRelPC::montaResumo()
{
    const double f = 7.5;
    // No row source: the band prints once for the order, after the items.
    DataBand &resumo = detail().addSubDetail(nullptr, 36);
    ReportBand &r = resumo.band();
    r.line({0, 0.5, 190, 0.5});
    const struct {
        const char *legenda, *campo;
        double y;
    } totais[] = {{"Valor Bruto...:", "TOTAL", 1.5},
                  {"Desconto......:", "DESCONTO", 5.5},
                  {"Imposto.......:", "IMPOSTO", 9.5},
                  {"Acresc.Frete..:", "ACRESCIMO", 13.5},
                  {"Valor Liquido.:", "LIQUIDO", 17.5}};
    // The names are built from the field: TOTAL gives T_TOTAL and PC1_TOTAL. antesDeImprimir() and
    // TotaisNoLugarDosGravados() look them up and use the result without a test, so a renamed
    // field must be changed there as well.
    for (const auto &t : totais) {
        r.label(QString::fromUtf8(t.legenda), {140, t.y, 24, 4}).named(QStringLiteral("T_") + QLatin1String(t.campo)).fontSize(f);
        r.field(QLatin1String(t.campo), {164, t.y, 26, 4})
            .from(m_fontePC1)
            .named(QStringLiteral("PC1_") + QLatin1String(t.campo))
            .alignRight()
            .fontSize(f)
            .bold(t.campo == std::string_view("LIQUIDO"));
    }
    r.label(QStringLiteral("Condicoes de Pagto:"), {0, 1.5, 30, 4}).named(QStringLiteral("lblPag")).fontSize(f);
    r.field(QStringLiteral("PAG"), {30, 1.5, 100, 4}).from(m_fontePC1).named(QStringLiteral("PAG")).fontSize(f);
    r.label(QStringLiteral("Observacoes:"), {0, 22, 30, 4}).named(QStringLiteral("lblObservacao")).bold().fontSize(f);
    ReportElement &obs = r.richText(QString(), {0, 26.5, 190, 4});
    obs.named(QStringLiteral("OBSERVACAO")).fontSize(f);
    // The stored note is parsed as rich text and handed on as HTML; a blank one skips the
    // conversion.
    obs.value = [this](const PrintContext &) {
        const QString v = QPC1.fieldByName("OBSERVACAO").asString();
        return QVariant(v.trimmed().isEmpty() ? QString() : TextoRtf::html(TextoRtf::documento(v)));
    };
    r.beforePrint = [this](ReportBand &b, bool &) {
        // The payment terms print just when the order has no instalments, whose table takes their
        // place otherwise. QPC3 has to be open by now, which antesDeImprimir() sees to.
        const bool semParcelas = QPC3.isEmpty();
        b.element(QStringLiteral("lblPag"))->visible = semParcelas;
        b.element(QStringLiteral("PAG"))->visible = semParcelas;
        // Judged on the text without its markup, so a note made of formatting codes alone does not
        // leave a caption with nothing under it.
        b.element(QStringLiteral("lblObservacao"))->visible =
            !TextoRtf::texto(QPC1.fieldByName("OBSERVACAO").asString()).trimmed().isEmpty();
    };

    ReportBand &empresa = r.child(20);
    empresa.label(QStringLiteral("Observacoes:"), {0, 0.5, 30, 4}).named(QStringLiteral("lblMensagem")).bold().fontSize(f);
    empresa.line({0, 4.8, 190, 4.8}).named(QStringLiteral("linhaMensagem"));
    empresa.label(QString(), {0, 5.5, 190, 4}).named(QStringLiteral("lblTextoMensagem")).wrap().fontSize(f);
    empresa.label(QStringLiteral("Dados para Emissão da Nota Fiscal/Fatura e Cobranca"), {0, 10.5, 120, 4})
        .named(QStringLiteral("lblEmiteNF"))
        .bold()
        .fontSize(f);
    empresa.label(QString(), {0, 14.5, 190, 4}).named(QStringLiteral("lblTextoEmiteNF")).wrap().fontSize(f);
    // Captions and rule are switched off when their text is empty; the text labels need no switch,
    // as an empty text shows nothing.
    empresa.beforePrint = [this](ReportBand &b, bool &) {
        b.element(QStringLiteral("lblMensagem"))->visible = !m_mensagem.isEmpty();
        b.element(QStringLiteral("linhaMensagem"))->visible = !m_mensagem.isEmpty();
        b.element(QStringLiteral("lblTextoMensagem"))->text = m_mensagem;
        b.element(QStringLiteral("lblEmiteNF"))->visible = !m_emiteNF.isEmpty();
        b.element(QStringLiteral("lblTextoEmiteNF"))->text = m_emiteNF;
    };

    // Hangs below the company's message band, so the signatures come after the totals and
    // messages.
    m_assinatura = &empresa.child(40);
    montaAssinaturas(*m_assinatura);
    // Its own once-printed band: a child of the signature block would go with it.
    m_obrigacoes = &detail().addSubDetail(nullptr, 92).band();
    montaObrigacoes(*m_obrigacoes);
}

// Captions, names and images are made empty here; the callback at the end copies them from
// m_assinaturas and the image members at print time, so one layout serves the different signature
// models.
void TRelPC::montaAssinaturas(ReportBand &a)
{
    // Keeps a signature line on the same page as its caption.
    a.keepTogether = true;
    const double f = 7;
    a.image(QImage(), {2, 2, 40, 14}).named(QStringLiteral("imgControladoria"));
    a.line({0, 17, 45, 17}).named(QStringLiteral("linhaEsquerda"));
    a.label(QString(), {0, 17.5, 45, 4}).named(QStringLiteral("lblEsquerda")).alignCenter().fontSize(f);

    a.line({50, 17, 85, 17});
    a.label(QString(), {50, 17.5, 35, 4}).named(QStringLiteral("lblData")).alignCenter().fontSize(f);
    // The two separators sit inside the date box, which runs from 50 to 85, at the places of its
    // slashes.
    a.label(QString(), {59, 13, 4, 4}).named(QStringLiteral("Separador1")).fontSize(9);
    a.label(QString(), {69, 13, 4, 4}).named(QStringLiteral("Separador2")).fontSize(9);

    a.image(QImage(), {95, 2, 50, 14}).named(QStringLiteral("imgEmitente"));
    a.line({90, 17, 145, 17}).named(QStringLiteral("linhaComprador"));
    a.label(QString(), {90, 17.5, 55, 4}).named(QStringLiteral("lblNomeComprador")).alignCenter().fontSize(f);
    a.label(QString(), {90, 21, 55, 4}).named(QStringLiteral("lblFuncaoComprador")).alignCenter().fontSize(f);
    a.label(QString(), {90, 24.5, 55, 4}).named(QStringLiteral("lblEmailComprador")).alignCenter().fontSize(f);
    a.label(QString(), {90, 28, 55, 4}).named(QStringLiteral("lblTelefoneComprador")).alignCenter().fontSize(f);

    a.image(QImage(), {152, 2, 36, 14}).named(QStringLiteral("imgPresidente"));
    a.line({150, 17, 190, 17});
    a.label(QString(), {150, 17.5, 40, 4}).named(QStringLiteral("lblDireita")).alignCenter().fontSize(f);

    a.label(QStringLiteral("Fornecedor: Recebemos a presente A.F. em ___/___/___ e estamos de acordo com as condicoes "
                           "expressas na mesma."),
            {0, 34, 190, 4})
        .fontSize(f);

    a.beforePrint = [this](ReportBand &b, bool &imprime) {
        // Signatures and obligations exclude each other: this block prints when the company is not
        // of type 4, the one of montaObrigacoes() when it is. The early return spares the filling
        // below.
        imprime = !m_tipo4;
        if (!imprime)
            return;
        const TRelPCDados::BlocoAssinatura &s = m_assinaturas;
        // The result is used without a test, so each name below has to match one given in the
        // layout above.
        auto el = [&b](const char *nome) { return b.element(QLatin1String(nome)); };
        el("lblEsquerda")->text = s.legendaEsquerda;
        el("lblEsquerda")->visible = el("linhaEsquerda")->visible = s.esquerdaVisivel;
        el("lblData")->text = s.legendaData;
        el("Separador1")->text = Separador1;
        el("Separador2")->text = Separador2;
        // A signed order carries the signature's date where the blank date has its first
        // slash: the date gets the whole date box above the line, not the slash's few mm.
        const bool data = Separador1.size() > 1;
        // A single slash has size 1 and keeps its 4 mm box; a date such as 12/05/24 has size 8 and
        // gets the 35 mm box. Both cases set rect and alignment, so an earlier print leaves
        // nothing behind.
        el("Separador1")->rect = data ? QRectF(50, 13, 35, 4) : QRectF(59, 13, 4, 4);
        el("Separador1")->alignment = (data ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
        el("Separador1")->visible = s.separador1Visivel;
        el("Separador2")->visible = s.separador2Visivel;
        el("lblNomeComprador")->text = s.nomeComprador;
        el("lblNomeComprador")->visible = s.nomeVisivel;
        el("lblFuncaoComprador")->text = s.funcaoComprador;
        el("lblFuncaoComprador")->visible = s.funcaoVisivel;
        el("lblEmailComprador")->text = s.emailComprador;
        el("lblEmailComprador")->visible = s.emailVisivel;
        el("lblTelefoneComprador")->text = s.telefoneComprador;
        el("lblTelefoneComprador")->visible = s.telefoneVisivel;
        el("linhaComprador")->visible = s.linhaComprador;
        el("lblDireita")->text = s.legendaDireita;
        ReportElement *emitente = el("imgEmitente");
        emitente->image = imgEmitente;
        emitente->visible = !imgEmitente.isNull();
        // The image is drawn in the date column or in the buyer's own, as the signature model
        // asks; the rect is set in both cases because the element is reused.
        emitente->rect = s.figuraCompradorNaData ? QRectF(50, 2, 35, 14) : QRectF(95, 2, 50, 14);
        el("imgControladoria")->image = imgControladoria;
        el("imgControladoria")->visible = !imgControladoria.isNull();
        el("imgPresidente")->image = imgPresidente;
        el("imgPresidente")->visible = !imgPresidente.isNull();
    };
}

void TRelPC::montaObrigacoes(ReportBand &o)
{
    const double f = 7;
    o.keepTogether = true;
    // Running height of the block. Six text lines of 4 bring it to 24, the gap to 28 and the
    // signing areas to 54; the longest option column ends at 54 + 9 + 4 = 67, within the band's
    // 92.
    double y = 0;
    auto linha = [&o, &y, f](const QString &t, bool negrito = false) {
        o.label(t, {0, y, 190, 4}).wrap().fontSize(f).bold(negrito);
        y += 4;
    };
    linha(QStringLiteral("Observações:"), true);
    linha(QStringLiteral("São obrigações da contratada além das previstas na Ata de Registro de Preços:"));
    linha(QStringLiteral("a) realizar a entrega do material estritamente de acordo com as especificações e o disposto "
                         "na Ata de Registro de Preços;"));
    linha(QStringLiteral("b) acondicionar o material em embalagem com resistência compatível com o transporte por ela "
                         "adotado;"));
    linha(QStringLiteral("c) substituir de imediato, sem ônus para o órgão contratante, todo material que estiver em "
                         "desacordo com a especificação, sob pena das sanções cabíveis;"));
    linha(QStringLiteral("d) observar nas demais condições contratuais constantes do Edital e da Ata de registro de "
                         "Preços, do Pregão ________, para o perefeito cumprimento deste instrumento."));
    y += 4;
    const QString areas[] = {QStringLiteral("Chefe do Departamento de Saude"),
                             QStringLiteral("Encarrecagado do Serviço de Farmacia"), QStringLiteral("Ordenador de Despesa")};
    // Three columns in steps of 64, each 60 wide: they start at 0, 64 and 128, and the last ends
    // at 188, inside the 190 of the page.
    for (int i = 0; i < 3; ++i) {
        const double x = i * 64.0;
        o.line({x, y + 10, x + 60, y + 10});
        o.label(areas[i], {x, y + 10.5, 60, 4}).alignCenter().fontSize(f);
        o.label(QStringLiteral("Data: ___/___/____, ________________"), {x, y + 14.5, 60, 4}).alignCenter().fontSize(f);
        o.label(QStringLiteral("Rubrica"), {x, y + 18.5, 60, 4}).alignCenter().fontSize(f);
    }
    y += 26;
    const QStringList recursos{QStringLiteral("(   ) Caixa de economias"), QStringLiteral("(   ) Suprimento de Fundos"),
                               QStringLiteral("(   ) PAR")};
    const QStringList parecer{QStringLiteral("(   ) Lançar no PAR "), QStringLiteral("(   ) Favoravel"),
                              QStringLiteral("(   ) Desfavorável")};
    const QStringList decisao{QStringLiteral("(   ) Autorizo"), QStringLiteral("(   ) Não autorizo")};
    const QStringList *colunas[] = {&recursos, &parecer, &decisao};
    // The option lists hold 3, 3 and 2 entries, so each column runs to its own size; the step of
    // 64 keeps them under the signing areas.
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < colunas[c]->size(); ++i)
            o.label(colunas[c]->at(i), {c * 64.0, y + i * 4.5, 60, 4}).fontSize(f);
    o.beforePrint = [this](ReportBand &, bool &imprime) { imprime = m_tipo4; };
}

void TRelPC::montaParcelasECotados()
{
    const double f = 7.5;
    m_parcelas = &detail().addSubDetail(&m_fontePC3, 4.5);
    ReportBand &cp = m_parcelas->header(6);
    cp.label(QStringLiteral("Parcela"), {0, 1, 20, 4}).bold().fontSize(f);
    cp.label(QStringLiteral("Vencimento"), {25, 1, 30, 4}).bold().fontSize(f);
    cp.label(QStringLiteral("Numero de Dias"), {60, 1, 30, 4}).bold().fontSize(f).alignRight();
    cp.label(QStringLiteral("Valor da Parcela"), {95, 1, 35, 4}).bold().fontSize(f).alignRight();
    ReportBand &p = m_parcelas->band();
    p.system(SystemField::RowNumber, {0, 0.3, 20, 4}).fontSize(f);
    p.field(QStringLiteral("VENCIMENTO"), {25, 0.3, 30, 4}).format(QStringLiteral("dd/mm/yyyy")).fontSize(f);
    // Days from the order date to the due date: 1 March to 31 March gives 30, and a due date
    // before the order gives a negative number. If either date is missing the cell stays empty.
    p.expression(
         [this](const PrintContext &c) {
             const QDate data = QPC1.fieldByName("DATA").asDateTime().date();
             const QDate venc = c.value(QStringLiteral("VENCIMENTO")).toDateTime().date();
             return data.isValid() && venc.isValid() ? QVariant(data.daysTo(venc)) : QVariant();
         },
         {60, 0.3, 30, 4})
        .named(QStringLiteral("DIAS"))
        .alignRight()
        .fontSize(f);
    p.field(QStringLiteral("VALOR"), {95, 0.3, 35, 4}).format(QStringLiteral("#,##0.00")).alignRight().fontSize(f);

    m_cotados = &detail().addSubDetail(&m_fonteCotados, 4.5);
    ReportBand &cc = m_cotados->header(6);
    cc.label(QStringLiteral("Fornecedor"), {0, 1, 80, 4}).bold().fontSize(f);
    cc.label(QStringLiteral("CNJP"), {82, 1, 35, 4}).bold().fontSize(f);
    cc.label(QStringLiteral("Endereço"), {119, 1, 71, 4}).bold().fontSize(f);
    ReportBand &s = m_cotados->band();
    s.field(QStringLiteral("NOME"), {0, 0.3, 80, 4}).fontSize(f);
    s.field(QStringLiteral("CGC"), {82, 0.3, 35, 4}).fontSize(f);
    s.field(QStringLiteral("ENDERECO"), {119, 0.3, 71, 4}).fontSize(f);
}

// Runs before each print and depends on its own order: the queries are opened first, then the rows
// are counted, because titles and numbering need the counts, and the titles come before the
// signature input, which takes one of them.
void TRelPC::antesDeImprimir()
{
    TDados &d = m_dados;
    const ContextoSistema &ctx = d.contexto();
    auto parametro = [&ctx](const char *nome) {
        QString v;
        LeParametroEmpresa(ctx, QLatin1String(nome), v);
        return v.trimmed();
    };

    int casas = 0;
    {
        // The current stock sets the number of decimals. No row, a null or a text that is no
        // number leaves 0. The inner block ends the query before the rest goes on.
        Query q(d.sgbd().TransZelva());
        q.setSql(QStringLiteral("SELECT CASADECIMAL FROM ESTOQUE WHERE ESTOQUE = :E"));
        q.setParam(QStringLiteral("E"), d.w_NumFarmacia);
        q.open();
        if (!q.eof() && !q.field(0).isNull())
            casas = q.field(0).asString().trimmed().toInt();
    }
    m_formato = TCad_PC::FormatoDasCasas(casas);

    Ordem = 0;
    Dataset &emp = d.Empresas();
    if (!emp.active())
        emp.open();
    // An empty company table gives an empty text for each field, which reads as not type 4, no
    // delivery place and no messages.
    auto empresa = [&emp](const char *nome) {
        return emp.isEmpty() ? QString() : emp.fieldByName(QLatin1String(nome)).asString().trimmed();
    };
    m_tipo4 = empresa("TIPOEMPRESA") == u"4";
    m_localEntregaEmpresa = empresa("LOCALENTRAGA");
    m_mensagem = empresa("MENSAGEM");
    m_emiteNF = empresa("EMITENF");
    m_timbre = TRelPCDados::LeTimbre(d);

    // Opens just what is closed; Pedido() closes them when the order changes, so an open query
    // already holds the right one.
    for (Dataset *q : {&QPC1, &QPC2, &QPC3, &QServicos})
        if (!q->active())
            q->open();
    const QString tipo = QPC1.fieldByName("TIPO").asString();
    m_numProdutos = 0;
    // Counted by walking the rows ahead of the print: the first service number and the document
    // titles depend on it.
    for (QPC2.first(); !QPC2.eof(); QPC2.next())
        ++m_numProdutos;
    int servicos = 0;
    for (QServicos.first(); !QServicos.eof(); QServicos.next())
        ++servicos;
    // The number of items printed: 3 products and 2 services give 5.
    Ordem = m_numProdutos + servicos;
    // Possible only now, as the quotation number is read from the order's row. A null number
    // matches no VINCULO row, since a comparison with null is not true in SQL.
    QCotados.close();
    QCotados.setParam(QStringLiteral("COTACAO"), QPC1.fieldByName("COTACAO").value());
    m_cotados->enabled = m_tipo4;

    m_titulos = TRelPCDados::TitulosDoDocumento(tipo, m_numProdutos > 0, parametro("LabelTituloPC"), w_Titulo);
    // The order's type decides whether prices appear; the loops further down apply the answer.
    m_precos = TRelPCDados::ImprimePrecos(tipo);

    texto(QStringLiteral("lblTitulo"), m_titulos.titulo);
    texto(QStringLiteral("lblPrincipal"), m_titulos.principal);
    texto(QStringLiteral("lblEntrega"), m_titulos.entrega);
    texto(QStringLiteral("lblRazao"), m_timbre.razao);
    texto(QStringLiteral("lblEndereco"), m_timbre.endereco);
    texto(QStringLiteral("lblBairro"), m_timbre.bairro);
    texto(QStringLiteral("lblCEP"), m_timbre.cep);
    texto(QStringLiteral("lblCidade"), m_timbre.cidade);
    texto(QStringLiteral("lblEmail"), m_timbre.email);
    texto(QStringLiteral("lblCNPJ"), m_timbre.cnpj);
    texto(QStringLiteral("lblTelefone"), m_timbre.telefone);
    if (ReportElement *logo = element(QStringLiteral("imgLogo")))
        logo->image = QImage::fromData(m_timbre.logo);

    const bool temNumero = !QPC1.fieldByName("NUMEND").asString().trimmed().isEmpty();
    element(QStringLiteral("lblNumEnd"))->visible = temNumero;
    element(QStringLiteral("NUMEND"))->visible = temNumero;

    QString banco;
    const QString codigoBanco = QPC1.fieldByName("BANCO").asString().trimmed();
    if (!codigoBanco.isEmpty()) {
        // There may be no financial transaction; the bank then stays blank, as it does for a code
        // not found in BANCOS.
        if (Transaction *fin = d.sgbd().TransFinanceiro()) {
            Query q(*fin);
            q.setSql(QStringLiteral("SELECT NOME FROM BANCOS WHERE BANCO = :B"));
            // The first three characters are the key, while the full code is printed: 123-4 looks
            // up 123 and prints "123-4 - " and the name.
            q.setParam(QStringLiteral("B"), codigoBanco.left(3));
            q.open();
            if (!q.eof())
                banco = codigoBanco + QStringLiteral(" - ") + q.field(0).asString().trimmed();
        }
    }
    texto(QStringLiteral("lblBanco"), banco);

    // Set at each print and not in the layout, as the decimals follow the stock and the visibility
    // follows the order's type.
    for (const char *nome : {"PC2_UNITARIO", "PC2_LIQUIDO", "PC1_TOTAL", "PC1_DESCONTO", "PC1_IMPOSTO", "PC1_LIQUIDO"}) {
        ReportElement *e = element(QLatin1String(nome));
        e->displayFormat = m_formato;
        e->visible = m_precos;
    }
    // The captions of the hidden totals go with them.
    for (const char *nome : {"T_TOTAL", "T_DESCONTO", "T_IMPOSTO", "T_LIQUIDO"})
        element(QLatin1String(nome))->visible = m_precos;
    // These three take the number format and stay visible whatever m_precos says.
    for (const char *nome : {"PC1_ACRESCIMO", "SRV_UNITARIO", "SRV_LIQUIDO"})
        element(QLatin1String(nome))->displayFormat = m_formato;

    TRelPCDados::EntradaAssinatura e;
    e.modelo = parametro("ModAssPedCompra");
    e.titulo = m_titulos.titulo;
    // The text 0 is the default, with or without config.ini, and switches the option off; any
    // other text switches it on.
    QString gerencia = QStringLiteral("0");
    if (const IniFile *ini = ctx.IniConfig())
        gerencia = ini->readString(QStringLiteral("main"), QStringLiteral("gerenciapc"), QStringLiteral("0")).trimmed();
    e.gerencia = gerencia != u"0";
    e.telefoneEmpresa = empresa("TELEFONE");
    // The three codes stored in the order name its signers, and a null one is looked up as 0.
    e.comprador = TRelPCDados::SignatarioDe(d, codigo(QPC1, "ASSINATURA1"));
    e.controladoria = TRelPCDados::SignatarioDe(d, codigo(QPC1, "ASSINATURA2"));
    e.superintendente = TRelPCDados::SignatarioDe(d, codigo(QPC1, "ASSINATURA3"));
    e.logado = TRelPCDados::SignatarioDe(d, d.VendedorCODIGO());
    // A parameter that is empty or no number becomes 0 here.
    e.presidente = TRelPCDados::SignatarioDe(d, parametro("PRESIDENTE").toLongLong());
    m_assinaturas = TRelPCDados::MontaAssinaturas(e);
    m_nomeLogado = e.logado.nome;
    texto(QStringLiteral("lblUsuario"), m_nomeLogado);
}
