/*
 * Compares each product's sale price with its costs and reference prices, in rows computed before
 * printing. beforePrint calls Calcula, which refills m_linhas and m_itens from the Produtos query,
 * the price functions of m_dados and PrecoSimpro. Prices and margins are stored as finished text,
 * and three boolean columns carry the colour decisions to the data band, which applies them row by
 * row. The summary prints the item count that Calcula left.
 */
#include "stockreports/TListaEstoque3.h"

#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "report/ReportGroup.h"
#include "reportkit/RelatorioTabular.h"
#include "stockreports/FormatoCatalogo.h"

#include <QHash>

namespace {

const QColor kVermelho = Qt::red;

} // namespace

// The names are in the order in which Calcula passes its values to addRow. The last three columns
// hold booleans that are not printed, only read for colouring.
TListaEstoque3::TListaEstoque3(Transaction &trZelva, TDados *dados)
    : Produtos(trZelva), m_dados(dados),
      m_linhas({QStringLiteral("TIPO"), QStringLiteral("NOMECLASSE"), QStringLiteral("NUMERO"), QStringLiteral("A_NOME"),
                QStringLiteral("MARCA"), QStringLiteral("ULTCOMPRA"), QStringLiteral("CMU"), QStringLiteral("PV"),
                QStringLiteral("BRASINDICE"), QStringLiteral("SIMPRO"), QStringLiteral("PERCUC"),
                QStringLiteral("PERCCMU"), QStringLiteral("PVVERMELHO"), QStringLiteral("UCVERMELHO"),
                QStringLiteral("CMUVERMELHO")}),
      m_mobilia(*this, dados)
{
    // Counting from 0, entries 2 and 3 of the SQL list are the blank ones after FROM, where
    // LinhaBase points. Each subquery is limited to one value, so it cannot multiply the product
    // rows.
    Produtos.setObjectName(QStringLiteral("Produtos"));
    Produtos.setReadOnly(true);
    // The last purchase is the newest entry of the purchase kind ("1").
    Produtos.selectSql() = QStringList{
        QStringLiteral("select NUMERO, A_NOME, TIPO, MARCA, (select first 1 unitario from entra1 inner join entra2 on "
                       "(entra1.numero=entra2.entrada and entra1.tipoentrada = '1' and entra2.numero = produtos.numero) "
                       "order by entra1.numero desc) as PRECOULTCOMPRA, (select first 1 custo2 from "
                       "produtoCMU(produtos.numero,current_date,current_date,0)) as cmu, PRECOVENDA"),
        QStringLiteral("FROM PRODUTOS"), QString(), QString(), QStringLiteral("ORDER BY TIPO, A_NOME"),
        QStringLiteral("ASC")};
    page.orientation = PageOrientation::Landscape;

    ReportBand &titulo = m_mobilia.Titulo(QStringLiteral("Listagem de Estoque"), MobiliaRelatorio::LinhaData::Nenhuma);
    const double y = titulo.height;
    titulo.height = y + 6;
    m_mobilia.LinhaIntervalo(titulo, y, QStringLiteral("Tipo:"), QStringLiteral("x_Classe1"), QStringLiteral("x_Classe2"));
    titulo.label(QStringLiteral("Farmácia:"), {130, y, 20, 4.5}).bold();
    titulo.label(QString(), {151, y, 30, 4.5}).named(QStringLiteral("w_Far"));

    RelatorioTabular t;
    struct Coluna {
        const char *titulo, *campo;
        double x, largura;
    };
    const Coluna cols[] = {{"Conta", "NUMERO", 0, 14},        {"Descrição", "A_NOME", 15, 95},
                           {"Marca", "MARCA", 111, 30},       {"Ult. Compra", "ULTCOMPRA", 142, 18},
                           {"CMU", "CMU", 161, 18},           {"P.V.", "PV", 180, 18},
                           {"Brasindice", "BRASINDICE", 199, 18}, {"Simpro", "SIMPRO", 218, 18},
                           {"% UC", "PERCUC", 237, 20},       {"% CMU", "PERCCMU", 258, 19}};
    for (const Coluna &c : cols) {
        // Alignment and cell kind are derived from the x position. Only A_NOME and MARCA lie
        // between 15 and 140 and count as text; columns from 142 to 218 become Money, those from
        // 237 on Number, and NUMERO at 0 stays Auto. Moving a column can therefore change its kind
        // as well.
        const bool texto = c.x >= 15 && c.x <= 140;
        // the prices and margins are worked out as their printed text ("12,40", "35,00%")
        const CellKind tipo = !texto && c.x > 140 ? (c.x >= 237 ? CellKind::Number : CellKind::Money) : CellKind::Auto;
        t.colunas.push_back({.titulo = QString::fromUtf8(c.titulo), .campo = QString::fromLatin1(c.campo), .x = c.x,
                             .largura = c.largura, .alinhamento = texto ? Qt::AlignLeft : Qt::AlignRight,
                             .nome = QStringLiteral("q_") + QString::fromLatin1(c.campo), .tipo = tipo});
    }
    t.fonte = &m_linhas;
    t.alturaLinha = 4.5;
    t.yLinha = 0.25;
    // The group breaks on the TIPO code but shows NOMECLASSE, so two classes with the same name
    // stay apart.
    t.grupos = {GrupoRotulado(QStringLiteral("TIPO"), QStringLiteral("Grupo de Produtos:"), 0, 32, 150, QStringLiteral("NOMECLASSE"))};
    t.rodape = QStringLiteral("ListaEstoque3");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    bandas.grupos[0]->header().beforePrint = [this](ReportBand &, bool &) { m_mobilia.ReiniciaZebrado(); };
    ReportBand &linha = bandas.dados->band();
    // The same elements serve one row after another, so the colour is set each time, black
    // included; otherwise red would carry over to the rows that follow.
    linha.beforePrint = [this](ReportBand &banda, bool &) {
        const auto cor = [this](const char *coluna) {
            return m_linhas.value(QString::fromLatin1(coluna)).toBool() ? kVermelho : QColor(Qt::black);
        };
        banda.element(QStringLiteral("q_PV"))->color = cor("PVVERMELHO");
        banda.element(QStringLiteral("q_PERCUC"))->color = cor("UCVERMELHO");
        banda.element(QStringLiteral("q_PERCCMU"))->color = cor("CMUVERMELHO");
    };
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::CorRelatorio1, {}, MobiliaRelatorio::PrimeiraLinha::Colorida);
    ReportBand &resumo = summary(8);
    resumo.label(QStringLiteral("Número total de itens:"), {0, 2, 40, 4.5}).bold();
    // Evaluated when the summary is printed, after Calcula has counted; at construction the count
    // is still 0.
    resumo.expression([this](const PrintContext &) -> QVariant { return m_itens; }, {41, 2, 30, 4.5}).bold();
    beforePrint = [this](Report &) {
        if (ReportElement *e = element(QStringLiteral("w_Far")))
            e->text = m_dados ? QString::number(m_dados->w_NumFarmacia) : QString();
        Calcula();
    };
}

TListaEstoque3::~TListaEstoque3() = default;

// A price of 13.50 on a cost of 10.00 gives 1.35 - 1 = 0.35, shown as "35,00%"; a price below the
// cost gives a negative margin. The zero test prevents a division by zero.
QString TListaEstoque3::Margem(const Decimal &pv, const Decimal &custo)
{
    if (custo.isZero())
        return QStringLiteral("0,00%");
    return FormatoCatalogo::Percentual((pv / custo - Decimal(1)) * Decimal(100));
}

// "12345" becomes "0012345". A code longer than seven characters comes back whole, since
// rightJustified does not cut unless told to.
QString TListaEstoque3::CodigoSimpro(const QString &codigo)
{
    return codigo.rightJustified(7, u'0');
}

// Works in two steps: MATMED turns the product number into a Simpro code, and SIMPRO turns the
// padded code into a price. The result is empty when m_dados, the code or a price above 0 is
// missing.
QString TListaEstoque3::PrecoSimpro(int produto)
{
    if (!m_dados)
        return {};
    // Both queries are created together, so testing the first one covers the second.
    if (!m_codigoSimpro) {
        m_codigoSimpro = std::make_unique<Query>(m_dados->sgbd().TransFatura());
        m_codigoSimpro->setSql(QStringLiteral("SELECT SIMPRO FROM MATMED\nWHERE SIMPRO IS NOT NULL AND CODIGOMM = :CODIGOMM"));
        m_precoSimpro = std::make_unique<Query>(m_dados->sgbd().TransFatura());
        m_precoSimpro->setSql(QStringLiteral("SELECT PC_FR_FAB FROM SIMPRO\nWHERE PC_FR_FAB  > 0 AND CD_SIMPRO = :CD_SIMPRO"));
    }
    m_codigoSimpro->close();
    m_codigoSimpro->setParam(QStringLiteral("CODIGOMM"), produto);
    m_codigoSimpro->open();
    const QString codigo = m_codigoSimpro->eof() ? QString() : m_codigoSimpro->value(0).toString().trimmed();
    m_codigoSimpro->close();
    if (codigo.isEmpty())
        return {};
    Query &q = *m_precoSimpro;
    q.close();
    q.setParam(QStringLiteral("CD_SIMPRO"), CodigoSimpro(codigo));
    q.open();
    const QString preco = q.eof() ? QString() : FormatoCatalogo::Valor(q.field(0).asDecimal());
    q.close();
    return preco;
}

void TListaEstoque3::Calcula()
{
    m_linhas.clear();
    m_itens = 0;
    // With "S" the sale price is the product's own PRECOVENDA and nothing is coloured; otherwise
    // the price is asked of m_dados.
    const bool vendaPropria = LeParametroEmpresa(QStringLiteral("VendaMatMed")).trimmed() == u"S";
    // Class names are read once into a map before the product loop; a TIPO that is not in it gets
    // an empty name and its products are still listed.
    QHash<int, QString> classes;
    {
        Query c(Produtos.transaction());
        c.setSql(QStringLiteral("SELECT CLASSE, NOME FROM CLASSES"));
        for (c.open(); !c.eof(); c.next())
            classes.insert(c.value(0).toInt(), c.value(1).toString());
    }
    // Convenio is opened if needed and left on its last row before the first price is asked for.
    if (m_dados && !vendaPropria) {
        Dataset &convenio = m_dados->Convenio();
        if (!convenio.active())
            convenio.open();
        convenio.last();
    }
    Produtos.close();
    Produtos.open();
    const auto campo = [this](const char *c) -> Field & { return Produtos.fieldByName(QString::fromLatin1(c)); };
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        const int numero = campo("NUMERO").asInteger();
        const Decimal ultCompra = campo("PRECOULTCOMPRA").asDecimal();
        const Decimal cmu = campo("CMU").asDecimal();
        Decimal pv;
        if (vendaPropria)
            pv = campo("PRECOVENDA").asDecimal();
        else if (m_dados)
            pv = m_dados->PrecoMatMedConvenioBasico(numero, false, QDate(2050, 1, 1));
        const Decimal brasindice = m_dados ? m_dados->PrecoUnitarioBrasindice(numero) : Decimal();
        ++m_itens;
        const bool colore = !vendaPropria;
        // With a price of 11, an average cost of 10 and a last purchase at 12, pvVermelho and
        // ucVermelho are true and cmuVermelho is false. The two margin flags skip a zero cost, for
        // which Margem shows a fixed "0,00%".
        const bool pvVermelho = colore && (pv < cmu || pv < ultCompra);
        const bool ucVermelho = colore && !ultCompra.isZero() && pv < ultCompra;
        const bool cmuVermelho = colore && !cmu.isZero() && pv < cmu;
        const int tipo = campo("TIPO").asInteger();
        m_linhas.addRow({tipo, classes.value(tipo), numero, campo("A_NOME").asString().trimmed(), campo("MARCA").value(),
                         FormatoCatalogo::Valor(ultCompra), FormatoCatalogo::Valor(cmu), FormatoCatalogo::Valor(pv),
                         FormatoCatalogo::Valor(brasindice), PrecoSimpro(numero), Margem(pv, ultCompra),
                         Margem(pv, cmu), pvVermelho, ucVermelho, cmuVermelho});
    }
    Produtos.close();
}
