/*
 * Lays out and fills the printed sheet of one stock entry: supplier data, product lines grouped by
 * department, class and group, and services. The constructor sets the queries of four read-only
 * datasets and builds the bands once; the values are fetched later, by lambdas that run while the
 * bands print. Group headers zero the running totals that their footers show, so the line query's
 * order has to match the nesting of the groups. The text and arithmetic helpers, Descricao and
 * CalculaLinha, work on their arguments alone.
 */
#include "receiving/TRelEntrada.h"

#include "report/PrintContext.h"
#include "reportkit/Milimetros.h"

namespace {

// The band heights of the designed report, in mm.
constexpr double AlturaDepto = 5.3;
constexpr double AlturaLinha = 4.5;

QString dinheiro(Decimal v)
{
    return v.toBrString(2);
}

// Digits of `valor` into the edit mask `mascara` ('9' takes a digit); what the value lacks stays
// empty, as a mask shows a short value.
QString mascara(const QString &valor, const QString &mascara)
{
    // Punctuation already stored in the value is dropped first, so "12.345.678/0001-95" and
    // "12345678000195" print alike.
    QString digitos;
    for (QChar c : valor)
        if (c.isDigit())
            digitos += c;
    // Text without a digit, such as ISENTO, is returned trimmed rather than masked; an empty value
    // stays empty.
    if (digitos.isEmpty())
        return valor.trimmed();
    QString out;
    int i = 0;
    for (QChar m : mascara) {
        // Stops before the next literal once the digits run out: "1234" in "(99) 9999-9999" gives
        // "(12) 34", with no dash left hanging.
        if (i >= digitos.size())
            break;
        out += m == u'9' ? digitos.at(i++) : m;
    }
    // Digits beyond the mask are appended, not cut: "11987654321" in "(99) 9999-9999" gives "(11)
    // 9876-54321".
    return out + digitos.mid(i);
}

using Milimetros::r;

} // namespace

// The lambdas set up here and in the monta methods capture this, so the report has to stay at one
// address from construction to the end of printing.
TRelEntrada::TRelEntrada(Transaction &tr, TDados *dados)
    : Entra1(tr), Entra2(tr), Entra3(tr), Servicos(tr), m_tr(tr), m_dados(dados), m_fonteEntra1(Entra1),
      m_fonteEntra2(Entra2), m_fonteEntra3(Entra3), m_fonteServicos(Servicos), m_mobilia(*this, dados)
{
    // The LEFT JOIN keeps the entry when its supplier is not in CADASTRO; the supplier fields are
    // then null and the sheet still has its main record.
    Entra1.setObjectName(QStringLiteral("Entra1"));
    Entra1.setSelectSql(QStringLiteral(
        "SELECT E.NUMERO, E.NUMERONF, E.EMPENHO, E.CLIFOR, E.DATA, E.TRANSPORTE, E.TIPOFRETE, E.VALORFRETE, "
        "E.TOTAL, E.DATAENTR, E.IMPOSTO, E.DESCONTO, E.CODIGO, E.PEDIDO, E.LIQUIDO, E.OBSERVACAO, E.FRETE, "
        "C.NOME, C.CGC, C.ESTADUAL, C.ENDERECO, C.REFERC, C.BAIRRO, C.CIDADE, C.CEP, C.UF, C.TELEFONE, "
        "C.TELEFONE2, C.BANCO, C.AGENCIA, C.CONTACORRENTE, C.DIGITOCONTA, C.OPERACAO\n"
        "FROM ENTRA1 E LEFT JOIN CADASTRO C ON (C.FORNECEDOR = E.CLIFOR)\n"
        "WHERE E.NUMERO = :NUMERO"));
    // A product without class or group still prints its line (and counts in the totals).
    Entra2.setObjectName(QStringLiteral("Entra2"));
    // DEPTO, TIPO and GRUPO lead the ORDER BY in the same order as the groups in montaLinhas. With
    // another order one department would break into several groups, each with a partial total.
    // SEQUENCIA then keeps the lines of a group in entry order.
    Entra2.setSelectSql(QStringLiteral(
        "SELECT E2.SEQUENCIA, E2.NUMERO, E2.QUANTIDADE, E2.CONFERIDO, E2.FATOR, E2.UNITARIO, E2.DESCONTO, E2.IPI, "
        "E2.PRECOCOMPRA, E2.LOTE, E2.VALIDADE, E2.MARCA, E2.LOCALIZACAO, E2.DEPTO, P.A_NOME, P.CODPUBLICO, "
        "P.TIPO, C.NOME AS NOMETIPO, P.GRUPO, G.A_NOME AS NOMEGRUPO\n"
        "FROM ENTRA2 E2 INNER JOIN PRODUTOS P ON (P.NUMERO = E2.NUMERO)\n"
        "LEFT JOIN CLASSES C ON (C.CLASSE = P.TIPO) LEFT JOIN GRUPO1 G ON (G.A_GRUPO = P.GRUPO)\n"
        "WHERE E2.ENTRADA = :ENTRADA\n"
        "ORDER BY E2.DEPTO, P.TIPO, P.GRUPO, E2.SEQUENCIA"));
    Entra3.setObjectName(QStringLiteral("Entra3"));
    // SEQUENCIA settles the order of instalments that fall due on the same day.
    Entra3.setSelectSql(QStringLiteral(
        "SELECT VENCIMENTO, VALOR FROM ENTRA3 WHERE NUMERO = :NUMERO ORDER BY VENCIMENTO, SEQUENCIA"));
    Servicos.setObjectName(QStringLiteral("Servicos"));
    Servicos.setSelectSql(QStringLiteral("SELECT DESCRICAO, QUANTIDADE, UNITARIO, LIQUIDO FROM ENTRA_SERVICOS "
                                         "WHERE ENTRADA = :ENTRADA ORDER BY SEQUENCIA"));
    for (Dataset *ds : {&Entra1, &Entra2, &Entra3, &Servicos})
        ds->setReadOnly(true);

    // Paper and orientation go before the monta calls, which read the content width from the page
    // to place their right-hand columns.
    title = QStringLiteral("Ficha de Entrada de Produtos");
    page.paper = PaperSize::Letter;
    page.orientation = PageOrientation::Portrait;

    // The order matters: montaFornecedor creates the detail band on Entra1, and the line and
    // service bands attach to it as sub-details through detail() without arguments, products
    // first.
    montaCabecalho();
    montaFornecedor();
    montaLinhas();
    montaServicos();
    montaTotais();
    montaFechamento();
    m_mobilia.Rodape(QStringLiteral("RelEntrada"), MobiliaRelatorio::CorRodape::CorRelatorio);

    beforePrint = [this](Report &) { antesDeImprimir(); };
    afterPrint = [this](Report &) { depoisDeImprimir(); };
}

// Works out one line's amounts from the ordered quantity or, when that is zero, from the checked
// one. The two cases round differently, and the percentages are applied to bruto, not to subTotal.
TRelEntrada::ValoresLinha TRelEntrada::CalculaLinha(Decimal quantidade, Decimal conferido, Decimal fator,
                                                    Decimal unitario, Decimal precoCompra, Decimal descontoPct,
                                                    Decimal ipiPct)
{
    constexpr auto Meio = Decimal::Rounding::HalfAwayFromZero;
    ValoresLinha v;
    if (!quantidade.isZero()) {
        v.quantidade = quantidade;
        // The price is rounded before multiplying: 10 x 2 x 1.235 becomes 10 x 2 x 1.24 = 24.80.
        v.bruto = quantidade * fator * unitario.rounded(2, Meio);
        // Comes from the purchase price and leaves out the factor, so it may differ from bruto: 10
        // at 2.40 gives 24.00 beside the 24.80 above.
        v.subTotal = (quantidade * precoCompra).rounded(2, Meio);
    } else {
        v.quantidade = conferido;
        // Here the price keeps four places and the product is rounded to two: 3 x 1 x 0.33335
        // becomes 3 x 0.3334 = 1.0002, then 1.00. With a checked quantity of zero as well, every
        // amount is zero.
        v.bruto = (conferido * fator * unitario.rounded(4, Meio)).rounded(2, Meio);
        v.subTotal = v.bruto;
    }
    // Neither result is rounded here. With bruto 24.80, a 10% discount is 2.48, and 5% IPI on the
    // remaining 22.32 is 1.116; taking IPI before the discount would give 1.24.
    v.desconto = descontoPct / Decimal(100) * v.bruto;
    v.ipi = ipiPct / Decimal(100) * (v.bruto - v.desconto);
    return v;
}

// Joins product name and public code: "ARROZ" with "123" gives "ARROZ(123)", or "123 ARROZ" with
// the code first.
QString TRelEntrada::Descricao(const QString &nome, const QString &codPublico, bool codigoPrimeiro)
{
    // In this form the code is used as stored, before the trimming and the test for a missing code
    // below.
    if (codigoPrimeiro)
        return codPublico + u' ' + nome;
    // A code that is blank or just a dot counts as none, and the name is printed without
    // parentheses.
    const QString codigo = codPublico.trimmed();
    if (codigo.isEmpty() || codigo == u".")
        return nome;
    return nome + u'(' + codigo + u')';
}

// Number, date and stock title are expressions rather than labels because they are read at
// printing, so they may be set after the report is built.
void TRelEntrada::montaCabecalho()
{
    ReportBand &topo = pageHeader();
    // BlocoEmpresa returns the height at which the next row can start; the row below is placed
    // there and the band is made 6 mm taller than that.
    const double y = m_mobilia.BlocoEmpresa(topo, QStringLiteral("Espelho de Entrada"));
    const double largura = page.contentRect().width();
    topo.height = y + 6;
    topo.label(QStringLiteral("Número:"), r(0, y, 14)).bold();
    topo.expression([this](const PrintContext &) { return QString::number(NumeroEntrada); }, r(14, y, 20))
        .named(QStringLiteral("w_Numero"));
    topo.label(QStringLiteral("Entrada em:"), r(36, y, 19)).bold();
    topo.expression([this](const PrintContext &) { return valor(Entra1, "DATA"); }, r(55, y, 20))
        .named(QStringLiteral("w_Data"));
    topo.expression([this](const PrintContext &) { return m_tituloEstoque; }, r(80, y, largura - 80))
        .named(QStringLiteral("w_Estoque"))
        .alignRight();
}

// Builds the main detail band, one per record of Entra1, from a table of captions and values. The
// band pointer is kept in m_fornecedor for later use.
void TRelEntrada::montaFornecedor()
{
    ReportBand &b = detail(&m_fonteEntra1, 52).band();
    b.name = QStringLiteral("Detalhe");
    m_fornecedor = &b;
    const double largura = page.contentRect().width();
    b.label(QStringLiteral("Dados do Fornecedor"), r(0, 1, 60)).bold();
    b.label(QStringLiteral("Nota Fiscal Nº"), r(100, 1, 24)).bold();
    b.field(QStringLiteral("NUMERONF"), r(124, 1, 25));
    b.label(QStringLiteral("Data:"), r(152, 1, 10)).bold();
    b.expression([this](const PrintContext &) { return valor(Entra1, "DATAENTR"); }, r(162, 1, 20));
    b.line(QLineF(0, 5.5, largura, 5.5));

    // caption, value, x of the caption, row, x of the value, width of the value
    struct Item {
        const char *rotulo;
        std::function<QString()> valor;
        double x;
        int linha;
        double xValor, largura;
    };
    // Makes a getter for a plain text column. It keeps the bare pointer c, so it must be given a
    // string literal, which outlives the report.
    auto t = [this](const char *c) { return [this, c] { return texto(Entra1, c); }; };
    const Item itens[] = {
        {"Codigo/Razão Social:", [this] { return texto(Entra1, "CLIFOR") + QStringLiteral(" - ") + texto(Entra1, "NOME"); },
         0, 0, 34, largura - 34},
        {"C.N.P.J(MF)........:", [this] { return mascara(texto(Entra1, "CGC"), QStringLiteral("99.999.999/9999-99")); },
         0, 1, 34, 50},
        {"Inscricao Estadual:", t("ESTADUAL"), 100, 1, 132, 50},
        {"Endereço...........:", t("ENDERECO"), 0, 2, 34, largura - 34},
        {"Ponto de Referencia:", t("REFERC"), 0, 3, 34, largura - 34},
        {"Bairro.............:", t("BAIRRO"), 0, 4, 34, 45},
        {"Cidade:", t("CIDADE"), 80, 4, 92, 45},
        {"CEP:", [this] { return mascara(texto(Entra1, "CEP"), QStringLiteral("99.999-999")); }, 138, 4, 146, 20},
        {"UF:", t("UF"), 168, 4, 174, 10},
        {"Telefone...........:", [this] { return mascara(texto(Entra1, "TELEFONE"), QStringLiteral("(99) 9999-9999")); },
         0, 5, 34, 40},
        {"Fax:", [this] { return mascara(texto(Entra1, "TELEFONE2"), QStringLiteral("(99) 9999-9999")); }, 80, 5, 88, 40},
        {"Usuario:", t("CODIGO"), 138, 5, 152, 20},
        {"Banco..............:", [this] { return m_banco; }, 0, 6, 34, largura - 34},
        {"Agencia............:", t("AGENCIA"), 0, 7, 34, 25},
        {"Conta-Corrente:", [this] {
             const QString digito = texto(Entra1, "DIGITOCONTA");
             return texto(Entra1, "CONTACORRENTE") + u'-' + digito;
         },
         62, 7, 88, 30},
        {"Op:", t("OPERACAO"), 120, 7, 127, 12},
        {"Empenho:", t("EMPENHO"), 140, 7, 155, 30},
        {"Transportadora.....:", t("TRANSPORTE"), 0, 8, 34, 60},
        {"Tipo Frete:", t("TIPOFRETE"), 100, 8, 118, 12},
        {"Valor:", [this] { return valor(Entra1, "VALORFRETE"); }, 140, 8, 152, 25},
    };
    for (const Item &i : itens) {
        // Rows are 4.6 mm apart starting at 7 mm, so the last one, row 8, begins at 43.8 mm,
        // inside the 52 mm band. A further row needs that height checked.
        const double y = 7 + i.linha * 4.6;
        b.label(QString::fromUtf8(i.rotulo), r(i.x, y, i.xValor - i.x)).bold();
        // The getter is copied into the expression because itens is a local array, gone by the
        // time the report prints.
        b.expression([f = i.valor](const PrintContext &) { return f(); }, r(i.xValor, y, i.largura));
    }
}

// Builds the product lines as a sub-detail with column titles, three nested groups and a hidden
// second row. Groups are added from the outermost inwards, as the query sorts them.
void TRelEntrada::montaLinhas()
{
    DataBand &linhas = detail().addSubDetail(&m_fonteEntra2, AlturaLinha);
    const double largura = page.contentRect().width();
    struct Coluna {
        const char *titulo;
        double x, w;
        bool direita;
    };
    // One table gives position and width to both titles and values, which keeps them aligned. The
    // last column takes whatever the page leaves to the right of 185 mm.
    const Coluna colunas[] = {{"Nº", 0, 8, true},          {"Codigo", 9, 14, true},    {"Fator", 24, 9, true},
                              {"Descrição", 35, 80, false}, {"Quant.", 115, 18, true},  {"Unitário", 134, 18, true},
                              {"Desc", 153, 11, true},      {"Sub-Total", 165, 19, true}, {"IPI%", 185, largura - 185, true}};
    ReportBand &titulos = linhas.header(5.5);
    titulos.name = QStringLiteral("ChildBand1");
    m_mobilia.ColoreComCorRelatorio(titulos);
    for (const Coluna &c : colunas) {
        ReportElement &e = titulos.label(QString::fromUtf8(c.titulo), r(c.x, 0.7, c.w));
        e.bold();
        if (c.direita)
            e.alignRight();
    }

    // department, class and group, each with its total
    ReportGroup &depto = linhas.addGroup(QStringLiteral("DEPTO"), AlturaDepto);
    depto.name = QStringLiteral("GrupoCentrodeCustos");
    depto.header().name = QStringLiteral("GrupoCentrodeCustos");
    depto.header().expression([this](const PrintContext &) { return m_textoDepto; }, r(0, 0.6, 150)).bold()
        .named(QStringLiteral("w_Depto"));
    // Looks the department up once per group and leaves the result in m_textoDepto and
    // m_deptoEncontrado, the first for this header's expression and the second for the footer.
    depto.header().beforePrint = [this](ReportBand &, bool &imprime) {
        const QVariant d = Entra2.fieldByName("DEPTO").value();
        // a line without department is looked up as department 0, as the register keys it
        const qint64 codigo = d.isNull() ? 0 : d.toLongLong();
        const std::optional<QString> nome = m_nomes.Departamento(codigo);
        m_deptoEncontrado = nome.has_value();
        m_textoDepto = nome ? QString::number(codigo) + QStringLiteral(" - ") + *nome : QString();
        // The reset is done whether or not the band prints; otherwise a department without a name
        // would carry on the total of the one before it.
        x_TCCustos1 = Decimal();
        // a department finance does not know prints no band (its total still runs)
        imprime = m_deptoEncontrado;
    };
    ReportBand &fimDepto = depto.footer(AlturaDepto);
    fimDepto.name = QStringLiteral("TotalCentrodeCustos");
    fimDepto.label(QStringLiteral("Total do Centro de Custos:"), r(110, 0.6, 50)).bold();
    // The right edge, 160 + 24 = 184 mm, is that of the Sub-Total column, 165 + 19, so totals line
    // up under the line amounts. The class and group footers use the same position.
    fimDepto.expression([this](const PrintContext &) { return dinheiro(x_TCCustos1); }, r(160, 0.6, 24)).alignRight()
        .named(QStringLiteral("w_TotalDepto"));
    // Follows the header's decision, so a total is not printed without the department title it
    // belongs to.
    fimDepto.beforePrint = [this](ReportBand &, bool &imprime) { imprime = m_deptoEncontrado; };

    ReportGroup &classe = linhas.addGroup(QStringLiteral("TIPO"), 5);
    classe.name = QStringLiteral("GrupodeProdutos");
    classe.header().name = QStringLiteral("GrupodeProdutos");
    classe.header().expression([this](const PrintContext &) {
        return texto(Entra2, "TIPO") + QStringLiteral(" - ") + texto(Entra2, "NOMETIPO");
    }, r(4, 0.5, 150)).bold();
    // Each level has its own accumulator and zeroes it in its own header, so a new class leaves
    // the department's total running.
    classe.header().beforePrint = [this](ReportBand &, bool &) { x_TGrupo1 = Decimal(); };
    ReportBand &fimClasse = classe.footer(5);
    fimClasse.name = QStringLiteral("TotalGrupo");
    fimClasse.label(QStringLiteral("Total do Tipo:"), r(130, 0.5, 30)).bold();
    fimClasse.expression([this](const PrintContext &) { return dinheiro(x_TGrupo1); }, r(160, 0.5, 24)).alignRight();

    ReportGroup &grupo = linhas.addGroup(QStringLiteral("GRUPO"), 5);
    grupo.name = QStringLiteral("SubGrupodeProdutos");
    grupo.header().name = QStringLiteral("SubGrupodeProdutos");
    grupo.header().expression([this](const PrintContext &) {
        return texto(Entra2, "GRUPO") + QStringLiteral(" - ") + texto(Entra2, "NOMEGRUPO");
    }, r(8, 0.5, 150));
    // The innermost total restarts here, leaving the class and department totals as they are.
    grupo.header().beforePrint = [this](ReportBand &, bool &) { x_TSubGrupo1 = Decimal(); };
    ReportBand &fimGrupo = grupo.footer(5);
    fimGrupo.name = QStringLiteral("BandaTotalSubGrupo");
    fimGrupo.label(QStringLiteral("Total do Sub-Grupo:"), r(130, 0.5, 30)).bold();
    fimGrupo.expression([this](const PrintContext &) { return dinheiro(x_TSubGrupo1); }, r(160, 0.5, 24)).alignRight();

    ReportBand &b = linhas.band();
    b.name = QStringLiteral("Produtos");
    // Runs parallel to colunas: entry i is the value for column i, so a column added, removed or
    // moved there needs the same change here.
    const std::function<QString()> valores[] = {
        [this] { return QString::number(m_linhasProduto); },
        [this] { return texto(Entra2, "NUMERO"); },
        [this] { return texto(Entra2, "FATOR"); },
        [this] {
            return Descricao(Entra2.fieldByName("A_NOME").asString().trimmed(),
                             Entra2.fieldByName("CODPUBLICO").asString(), m_codigoPrimeiro);
        },
        [this] { return m_linha.quantidade.toBrString(2); },
        [this] { return Entra2.fieldByName("UNITARIO").asDecimal().toBrString(3); },
        [this] { return Entra2.fieldByName("DESCONTO").asDecimal().toBrString(2); },
        [this] { return dinheiro(m_linha.subTotal); },
        [this] { return Entra2.fieldByName("IPI").asDecimal().toBrString(2); },
    };
    for (size_t i = 0; i < std::size(colunas); ++i) {
        // Copies the getter for the same reason as in montaFornecedor: valores ends with this
        // method.
        ReportElement &e = b.expression([f = valores[i]](const PrintContext &) { return f(); },
                                        r(colunas[i].x, 0.3, colunas[i].w));
        e.named(QString::fromUtf8(colunas[i].titulo));
        if (colunas[i].direita)
            e.alignRight();
    }
    // The quantity and sub-total expressions read m_linha, which therefore has to be current
    // before the band's elements are evaluated.
    b.beforePrint = [this](ReportBand &banda, bool &) { linhaAntesDeImprimir(banda); };

    // the line's batch, expiry, brand and location, as the company's parameters ask
    ReportBand &c = b.child(4.2);
    c.name = QStringLiteral("ChildBand2");
    // Starts hidden, so a line takes no second row unless the band is switched on through
    // m_complemento.
    c.visible = false;
    m_complemento = &c;
    // Caption and value are named as a pair, x_Validade and w_Validade, so that code can find
    // both; the value beside x_Localizacao is called w_Resumo.
    c.label(QStringLiteral("Val.:"), r(35, 0, 9)).named(QStringLiteral("x_Validade"));
    c.expression([this](const PrintContext &) { return valor(Entra2, "VALIDADE"); }, r(44, 0, 16))
        .named(QStringLiteral("w_Validade"));
    c.label(QStringLiteral("Lt:"), r(62, 0, 6)).named(QStringLiteral("x_Lote"));
    c.expression([this](const PrintContext &) { return texto(Entra2, "LOTE"); }, r(68, 0, 28))
        .named(QStringLiteral("w_Lote"));
    c.label(QStringLiteral("Marca:"), r(98, 0, 11)).named(QStringLiteral("x_Marca"));
    c.expression([this](const PrintContext &) { return texto(Entra2, "MARCA"); }, r(109, 0, 45))
        .named(QStringLiteral("w_Marca"));
    c.label(QStringLiteral("Localização"), r(156, 0, 20)).named(QStringLiteral("x_Localizacao"));
    c.expression([this](const PrintContext &) { return resumoLocal(Entra2.fieldByName("LOCALIZACAO").value()); },
                 r(176, 0, largura - 176))
        .named(QStringLiteral("w_Resumo"));
}

// Adds the services as a second sub-detail of the entry, after the products, with a counter of
// their own.
void TRelEntrada::montaServicos()
{
    DataBand &servicos = detail().addSubDetail(&m_fonteServicos, 4.5);
    const double largura = page.contentRect().width();
    ReportBand &titulo = servicos.header(6);
    titulo.name = QStringLiteral("BandaTituloServicos");
    m_mobilia.ColoreComCorRelatorio(titulo);
    titulo.label(QStringLiteral("No"), r(0, 1, 8)).bold().alignRight();
    titulo.label(QStringLiteral("Descricao dos Servicos"), r(10, 1, 100)).bold();
    titulo.label(QStringLiteral("Quant."), r(115, 1, 18)).bold().alignRight();
    titulo.label(QStringLiteral("Unitario"), r(134, 1, 24)).bold().alignRight();
    titulo.label(QStringLiteral("Sub-Total"), r(160, 1, largura - 160)).bold().alignRight();
    ReportBand &b = servicos.band();
    b.name = QStringLiteral("BandaServicos");
    // Counts up before the number is read, so the first service prints as 1 when the counter
    // starts from zero.
    b.beforePrint = [this](ReportBand &, bool &) { ++m_linhasServico; };
    b.expression([this](const PrintContext &) { return QString::number(m_linhasServico); }, r(0, 0.3, 8)).alignRight();
    // A long description wraps within its 103 mm, ending at 113 mm, just short of the quantity
    // column at 115.
    b.field(QStringLiteral("DESCRICAO"), r(10, 0.3, 103)).wrap();
    b.field(QStringLiteral("QUANTIDADE"), r(115, 0.3, 18)).format(QStringLiteral("#,##0")).alignRight();
    b.field(QStringLiteral("UNITARIO"), r(134, 0.3, 24)).format(QStringLiteral("#,##0.00")).alignRight();
    b.field(QStringLiteral("LIQUIDO"), r(160, 0.3, largura - 160)).format(QStringLiteral("#,##0.00")).alignRight();
}
