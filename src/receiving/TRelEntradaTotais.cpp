/*
 * Lays out the end of the printed entry (totals, instalments and closing band) and holds the hooks
 * that run around and during a print. The mount methods only register elements and closures, whose
 * values are worked out when a band prints. Before the print the hook zeroes the sums, reads
 * parameters, stock and company, and opens the four datasets; each product line then adds its
 * figures to the sums that the totals read. After the print the datasets are closed, and the value
 * helpers return blanks from then on.
 */
#include "receiving/TRelEntrada.h"

#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "report/PrintContext.h"
#include "rtf/TextoRtf.h"
#include "reportkit/Milimetros.h"

namespace {

using Milimetros::r;

// Elements of the closing band that only a stock that buys shows. antesDeImprimir looks each one
// up by name and uses the result directly, so every name here must match one given in
// montaFechamento.
const QStringList Assinaturas{QStringLiteral("x_Data"), QStringLiteral("x_Barras"), QStringLiteral("x_LinhaData"),
                              QStringLiteral("x_LinhaDiretoria"), QStringLiteral("x_LinhaCompras"),
                              QStringLiteral("x_Diretoria"), QStringLiteral("x_Compras")};

} // namespace

// Puts the totals in the header of the instalment sub-detail, so they come before the first
// instalment. Nothing is computed here: each closure reads the entry and the run's sums at the
// moment its band prints.
void TRelEntrada::montaTotais()
{
    DataBand &parcelas = detail().addSubDetail(&m_fonteEntra3, 4.5);
    m_parcelas = &parcelas;
    // the totals print whether or not the entry has instalments
    parcelas.printIfEmpty = true;
    const double largura = page.contentRect().width();
    ReportBand &s = parcelas.header(40);
    s.name = QStringLiteral("Sumario");
    m_totais = &s;
    s.line(QLineF(0, 0.5, largura, 0.5));
    s.label(QStringLiteral("Observação:"), r(0, 1.5, 25)).bold();
    ReportElement &obs = s.richText(QString(), r(0, 6, 118, 4));
    obs.named(QStringLiteral("OBSERVACAO"));
    // The stored note goes through TextoRtf to become HTML for the rich-text element; a blank one
    // skips the conversion and prints nothing.
    obs.value = [this](const PrintContext &) {
        const QString v = Entra1.fieldByName("OBSERVACAO").asString();
        return QVariant(v.trimmed().isEmpty() ? QString() : TextoRtf::html(TextoRtf::documento(v)));
    };
    struct Total {
        const char *rotulo, *nome;
        std::function<Decimal()> valor;
    };
    // The closure keeps the bare pointer to the column name, which stays valid because the names
    // passed are string literals.
    auto col = [this](const char *c) { return [this, c] { return Entra1.fieldByName(QLatin1String(c)).asDecimal(); }; };
    // The gross value puts back the line discounts and takes out the IPI, which is shown with the
    // other taxes instead. With TOTAL 1000, line discounts 50 and IPI 30 the gross is 1020, and
    // the tax row shows IMPOSTO plus 30. Discounts and IPI cancel out down the column, leaving
    // TOTAL less DESCONTO plus FRETE and IMPOSTO.
    const Total totais[] = {
        {"Valor Bruto...:", "w_ValorBruto",
         [this] { return Entra1.fieldByName("TOTAL").asDecimal() + x_DescontoItens - x_IPI; }},
        {"Desc. s/ Itens:", "w_DescontoItens", [this] { return x_DescontoItens; }},
        {"Desc. s/ Total:", "w_DescontoTotal", col("DESCONTO")},
        {"Acresc. Frete :", "w_Frete", col("FRETE")},
        {"Imposto/Acres.:", "w_Imposto", [this] { return Entra1.fieldByName("IMPOSTO").asDecimal() + x_IPI; }},
        {"Valor Líquido.:", "w_Liquido", col("LIQUIDO")},
    };
    // Six rows 4.6 mm apart run from 1.5 to 24.5, clear of the column titles at 34.5; a further
    // row must respect that limit and the 40 mm header.
    double y = 1.5;
    for (const Total &t : totais) {
        s.label(QString::fromUtf8(t.rotulo), r(125, y, 30)).bold();
        // The function is copied into the closure because the table of totals is local and gone by
        // the time the band prints.
        s.expression([f = t.valor](const PrintContext &) { return f().toBrString(2); }, r(155, y, largura - 155))
            .named(QString::fromLatin1(t.nome))
            .alignRight();
        y += 4.6;
    }
    const struct {
        const char *titulo;
        double x, w;
    } titulos[] = {{"Parcela", 0, 20}, {"Vencimento", 25, 30}, {"Número de Dias", 60, 35}, {"Valor da Parcela", 100, 40}};
    // These x positions are repeated by the four expressions of the instalment band below; move
    // them together or the titles leave their columns.
    for (const auto &t : titulos)
        s.label(QString::fromUtf8(t.titulo), r(t.x, 34.5, t.w)).bold();

    ReportBand &p = parcelas.band();
    p.name = QStringLiteral("QRSubDetail2");
    // Counted before the band prints, so the first instalment shows 1; antesDeImprimir sets the
    // count back to 0 for each run.
    p.beforePrint = [this](ReportBand &, bool &) { ++m_parcela; };
    p.expression([this](const PrintContext &) { return QString::number(m_parcela); }, r(0, 0.3, 20))
        .named(QStringLiteral("w_Parcela"));
    p.expression([this](const PrintContext &) { return valor(Entra3, "VENCIMENTO"); }, r(25, 0.3, 30))
        .named(QStringLiteral("w_Vencimento"));
    // days from the entry's date, not the invoice's
    p.expression([this](const PrintContext &) {
        // An entry dated 10 March with an instalment due on 9 April shows 30. The cell stays blank
        // if either date is missing, and a due date before the entry gives a negative number.
        const QDate entrada = Entra1.fieldByName("DATA").asDate();
        const QDate vencimento = Entra3.fieldByName("VENCIMENTO").asDate();
        return entrada.isValid() && vencimento.isValid() ? QString::number(entrada.daysTo(vencimento)) : QString();
    }, r(60, 0.3, 35)).named(QStringLiteral("w_Dias"));
    p.expression([this](const PrintContext &) { return valor(Entra3, "VALOR"); }, r(100, 0.3, 40))
        .named(QStringLiteral("w_ValorParcela"));
}

// Lays out the band in its full form once; antesDeImprimir then shrinks it and hides the
// signatures for a stock that does not buy. Elements that are switched later carry names, since
// they are found again by name only.
void TRelEntrada::montaFechamento()
{
    ReportBand &f = summary(AlturaFechamentoCompra);
    f.name = QStringLiteral("QRBand1");
    m_fechamento = &f;
    f.label(QStringLiteral("Nota Ref. ao Pedido:"), r(0, 0.6, 33)).bold();
    f.expression([this](const PrintContext &) { return texto(Entra1, "PEDIDO"); }, r(33, 0.6, 25));
    f.label(QStringLiteral("Desconto s/ Total:"), r(62, 0.6, 30)).bold().named(QStringLiteral("x_DescontoTotal"));
    f.expression([this](const PrintContext &) { return valor(Entra1, "DESCONTO"); }, r(92, 0.6, 25))
        .alignRight()
        .named(QStringLiteral("w_DescontoTotal"));
    f.label(QStringLiteral("Valor Líquido.:"), r(125, 0.6, 30)).bold().named(QStringLiteral("x_LiquidoFechamento"));
    f.expression([this](const PrintContext &) { return valor(Entra1, "LIQUIDO"); }, r(155, 0.6, 30))
        .alignRight()
        .named(QStringLiteral("w_LiquidoFechamento"));
    // The signature block lies between 12 and 18 mm and its captions below that, beyond the 5.3 mm
    // of the reduced band, so it has to be hidden whenever the height is reduced.
    f.line(QLineF(0, 17, 45, 17)).named(QStringLiteral("x_LinhaData"));
    f.label(QStringLiteral("Data"), r(0, 18, 45)).alignCenter().named(QStringLiteral("x_Data"));
    f.label(QStringLiteral("/        /"), r(0, 12, 45)).alignCenter().named(QStringLiteral("x_Barras"));
    f.line(QLineF(60, 17, 120, 17)).named(QStringLiteral("x_LinhaDiretoria"));
    f.label(QStringLiteral("Diretoria Administrativa"), r(60, 18, 60)).alignCenter().named(QStringLiteral("x_Diretoria"));
    f.line(QLineF(135, 17, 195, 17)).named(QStringLiteral("x_LinhaCompras"));
    f.label(QStringLiteral("Setor de Compras"), r(135, 18, 60)).alignCenter().named(QStringLiteral("x_Compras"));
    // Decided here and not before the run, because the number of product lines is known only once
    // they have printed. Without product lines, as in an entry of services alone, the discount and
    // net value are shown in this band.
    f.beforePrint = [this](ReportBand &b, bool &) {
        const bool semProdutos = m_linhasProduto < 1;
        for (const char *n : {"x_DescontoTotal", "w_DescontoTotal", "x_LiquidoFechamento", "w_LiquidoFechamento"})
            b.element(QString::fromLatin1(n))->visible = semProdutos;
        // Set in both cases, as the text would otherwise keep the user name of an earlier run.
        // Names are cut to 25 characters.
        b.element(QStringLiteral("x_Compras"))->text =
            m_usuario.isEmpty() ? QStringLiteral("Setor de Compras") : m_usuario.left(25);
    };
}

// Brings the report back to a clean start, so one object can print several entries. The order
// matters: the stock decides which bands show, and Entra1 must be open before the title, bank and
// user are taken from it.
void TRelEntrada::antesDeImprimir()
{
    m_linhasProduto = m_linhasServico = m_parcela = 0;
    x_DescontoItens = x_IPI = x_TSubGrupo1 = x_TGrupo1 = x_TCCustos1 = Decimal();
    m_deptoEncontrado = false;
    m_linha = {};

    // Cleared first so that values of an earlier run do not survive; without a system context they
    // stay empty and complemento switches nothing on.
    CodigoPublicoEntrada.clear();
    localizaProduto.clear();
    LocalizacaoIMPEntrada.clear();
    if (ContextoSistema::existe()) {
        LeParametroEmpresa(QStringLiteral("CodigoPublicoEntrada"), CodigoPublicoEntrada);
        LeParametroEmpresa(QStringLiteral("localizaProduto"), localizaProduto);
        LeParametroEmpresa(QStringLiteral("LocalizacaoIMPEntrada"), LocalizacaoIMPEntrada);
    }

    Query estoque(m_tr);
    estoque.setSql(QStringLiteral("SELECT A_NOME, COMPRA FROM ESTOQUE WHERE ESTOQUE = :ESTOQUE"));
    // A blank or non-numeric stock becomes 0 here and is looked up as such.
    estoque.setParam(QStringLiteral("ESTOQUE"), NumEstoque.trimmed().toInt());
    estoque.open();
    const QString nomeEstoque = estoque.eof() ? QString() : estoque.fieldByName("A_NOME").asString().trimmed();
    // Only "S" makes a stock one that buys; a stock not found counts as not buying and its title
    // carries no name.
    m_compra = !estoque.eof() && estoque.fieldByName("COMPRA").asString().trimmed() == u"S";
    m_tituloEstoque = QStringLiteral("Unid. Estoque:") + NumEstoque.trimmed() + QStringLiteral(" - ") + nomeEstoque;

    // a stock that does not buy prints the lines only
    m_fornecedor->visible = m_compra;
    m_totais->visible = m_compra;
    // Height and visibility are assigned for both cases, so a run for a stock that buys restores
    // what the previous run reduced.
    m_fechamento->height = m_compra ? AlturaFechamentoCompra : AlturaFechamentoSemCompra;
    for (const QString &n : Assinaturas)
        m_fechamento->element(n)->visible = m_compra;

    m_codigoPrimeiro = false;
    m_nomes.setTransacao(m_dados ? m_dados->sgbd().TransFinanceiro() : nullptr);
    m_nomes.limpa();
    if (m_dados) {
        Dataset &empresas = m_dados->Empresas();
        // This dataset belongs to m_dados: it is opened if needed, but depoisDeImprimir does not
        // close it.
        if (!empresas.active())
            empresas.open();
        // A company table without this column leaves the flag false, so the name comes first.
        if (Field *tipo = empresas.findField("TIPOEMPRESA"))
            m_codigoPrimeiro = tipo->asString().trimmed() == u"4";
    }

    // Closed first so that opening it again reads the entry with the new number.
    Entra1.close();
    Entra1.setParam(QStringLiteral("NUMERO"), NumeroEntrada);
    Entra1.open();
    // An entry not found takes the check-note title, as one with net value 0 does.
    element(QStringLiteral("w_Titulo"))->text = !Entra1.isEmpty() && !Entra1.fieldByName("LIQUIDO").asDecimal().isZero()
                                                    ? QStringLiteral("Espelho de Entrada")
                                                    : QStringLiteral("Nota de Conferência de Entrada");

    const QString banco = texto(Entra1, "BANCO");
    m_banco.clear();
    // Code 7 with the name N prints as "7-N"; a code with no name found prints nothing, not even
    // the code.
    if (!banco.isEmpty())
        if (const std::optional<QString> nome = m_nomes.Banco(banco))
            m_banco = banco + u'-' + *nome;
    m_usuario = Entra1.isEmpty() ? QString() : nomeUsuario(Entra1.fieldByName("CODIGO").value().toLongLong());

    for (Dataset *ds : {&Entra2, &Servicos}) {
        ds->close();
        ds->setParam(QStringLiteral("ENTRADA"), NumeroEntrada);
        ds->open();
    }
    // Kept out of the loop above because this query's parameter is NUMERO, not ENTRADA.
    Entra3.close();
    Entra3.setParam(QStringLiteral("NUMERO"), NumeroEntrada);
    Entra3.open();
}

void TRelEntrada::depoisDeImprimir()
{
    for (Dataset *ds : {&Servicos, &Entra3, &Entra2, &Entra1})
        ds->close();
}

// Runs before each product line prints, leaving its figures in m_linha for the line to show and
// adding them to the sums. The one sub-total goes to all three group totals: a line of 100 raises
// each by 100.
void TRelEntrada::linhaAntesDeImprimir(ReportBand &)
{
    ++m_linhasProduto;
    auto d = [this](const char *c) { return Entra2.fieldByName(QLatin1String(c)).asDecimal(); };
    m_linha = CalculaLinha(d("QUANTIDADE"), d("CONFERIDO"), d("FATOR"), d("UNITARIO"), d("PRECOCOMPRA"), d("DESCONTO"),
                           d("IPI"));
    x_TSubGrupo1 += m_linha.subTotal;
    x_TGrupo1 += m_linha.subTotal;
    x_TCCustos1 += m_linha.subTotal;
    x_DescontoItens += m_linha.desconto;
    x_IPI += m_linha.ipi;
    complemento();
}

// The complement line keeps what the last line set: each line settles it again by the three
// parameters in turn, and with none of them on it stays as designed (off).
void TRelEntrada::complemento()
{
    ReportBand &c = *m_complemento;
    auto mostra = [&c](std::initializer_list<const char *> nomes, bool on) {
        for (const char *n : nomes)
            c.element(QString::fromLatin1(n))->visible = on;
    };
    const QString lote = texto(Entra2, "LOTE");
    const QString marca = texto(Entra2, "MARCA");
    const bool validade = !Entra2.fieldByName("VALIDADE").isNull();
    // The three blocks run in order and a later one overrides what an earlier one set. This one
    // shows the line only if at least one of place, lot, validity or brand has a value, each with
    // its caption.
    if (localizaProduto == u"S") {
        const QString resumo = resumoLocal(Entra2.fieldByName("LOCALIZACAO").value());
        c.visible = !resumo.isEmpty() || !lote.isEmpty() || validade || !marca.isEmpty();
        // The caption is written again because the last block may have replaced it with the place
        // of an earlier product.
        c.element(QStringLiteral("x_Localizacao"))->text = QStringLiteral("Localização");
        mostra({"x_Localizacao", "w_Resumo"}, !resumo.isEmpty());
        mostra({"x_Validade", "w_Validade"}, validade);
        mostra({"x_Lote", "w_Lote"}, !lote.isEmpty());
        mostra({"x_Marca", "w_Marca"}, !marca.isEmpty());
    }
    if (CodigoPublicoEntrada == u"S") {
        c.visible = true;
        mostra({"w_Lote", "w_Resumo", "x_Localizacao", "w_Validade"}, false);
    }
    // Here the caption element itself carries the product's place from PRODSTOK, and it wins over
    // the two blocks above when several parameters are on.
    if (LocalizacaoIMPEntrada == u"S") {
        c.element(QStringLiteral("x_Localizacao"))->text = localReal(Entra2.fieldByName("NUMERO").value().toLongLong());
        c.visible = true;
        mostra({"w_Lote", "w_Resumo", "x_Localizacao", "w_Validade", "x_Validade"}, true);
    }
}

// Formats by column name: 5 March 2024 prints as 05/03/2024 for DATA and VENCIMENTO and as
// 05/03/24 for DATAENTR and VALIDADE. Other columns are taken as numbers with two decimals, so a
// new date column must be added to these tests. A closed or empty dataset and a null field give a
// blank.
QString TRelEntrada::valor(Dataset &ds, const char *coluna) const
{
    if (!ds.active() || ds.isEmpty())
        return {};
    const Field &f = ds.fieldByName(QLatin1String(coluna));
    if (f.isNull())
        return {};
    const QLatin1String c(coluna);
    if (c == QLatin1String("DATA") || c == QLatin1String("VENCIMENTO"))
        return f.asDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (c == QLatin1String("DATAENTR") || c == QLatin1String("VALIDADE"))
        return f.asDate().toString(QStringLiteral("dd/MM/yy"));
    return f.asDecimal().toBrString(2);
}

QString TRelEntrada::texto(Dataset &ds, const char *coluna) const
{
    if (!ds.active() || ds.isEmpty())
        return {};
    return ds.fieldByName(QLatin1String(coluna)).asString().trimmed();
}

// Read through the invoice transaction of m_dados, not m_tr. A blank result makes the closing band
// fall back to its department caption.
QString TRelEntrada::nomeUsuario(qint64 codigo) const
{
    if (!m_dados)
        return {};
    Query q(m_dados->sgbd().TransFatura());
    q.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), codigo);
    q.open();
    return q.eof() ? QString() : q.field(0).asString().trimmed();
}

// The place depends on stock and product together; a pair without a row gives a blank.
QString TRelEntrada::localReal(qint64 produto) const
{
    Query q(m_tr);
    q.setSql(QStringLiteral("SELECT LOCALREAL FROM PRODSTOK WHERE STOK = :STOK AND PRODUTO = :PRODUTO"));
    q.setParam(QStringLiteral("STOK"), NumEstoque.trimmed().toInt());
    q.setParam(QStringLiteral("PRODUTO"), produto);
    q.open();
    return q.eof() ? QString() : q.field(0).asString().trimmed();
}

QString TRelEntrada::resumoLocal(const QVariant &sequencia) const
{
    // A line without a location returns at once and costs no query.
    if (sequencia.isNull() || !sequencia.isValid())
        return {};
    Query q(m_tr);
    q.setSql(QStringLiteral("SELECT RESUMO FROM LOCALIZAPROD WHERE SEQUENCIA = :SEQUENCIA"));
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.open();
    return q.eof() ? QString() : q.field(0).asString().trimmed();
}
