/*
 * Runs one query over the request tables, copies its rows into memory and prints them as a
 * five-column table under a title band. Prepara completes the SQL, binds the period, cost centres
 * and stock, opens the dataset and stores the captions. At layout, beforePrint refills m_linhas
 * from that dataset, and the title band's own hook writes the captions into labels it finds by
 * name. Prepara has to come before the layout, since the query gets its parameter values there.
 */
#include "stockreports/TRelPedidos.h"

#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "reportkit/RelatorioTabular.h"

#include <QHash>
#include <QTime>

namespace {

// The names the stocks had before config.ini named them.
const QHash<QString, QString> &NomesPadrao()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid.
    static const QHash<QString, QString> nomes{
        {QStringLiteral("1"), QStringLiteral("DESATIVADO")},      {QStringLiteral("2"), QStringLiteral("FARMA. CENTRAL")},  {QStringLiteral("3"), QStringLiteral("ZELVA. CENTRAL")},
        {QStringLiteral("4"), QStringLiteral("SATELITE UTI")},    {QStringLiteral("5"), QStringLiteral("SATELITE CC")},     {QStringLiteral("6"), QStringLiteral("SATELITE EMERG")},
        {QStringLiteral("7"), QStringLiteral("OPME")},            {QStringLiteral("8"), QStringLiteral("ZELVA. SAT.")}};
    return nomes;
}

} // namespace

TRelPedidos::TRelPedidos(Transaction &TransZelva, TDados *dados)
    : pedidos(TransZelva), m_linhas({QStringLiteral("NUMERO"), QStringLiteral("DATA"), QStringLiteral("CODIGO"), QStringLiteral("A_NOME"), QStringLiteral("QUANTIDADE")}),
      m_mobilia(*this, dados)
{
    // The context is asked for at each name lookup and not here, so building the report does not
    // need it yet.
    Configuracao = [] { return ContextoSistema::atual().IniConfig(); };
    pedidos.setObjectName(QStringLiteral("pedidos"));
    pedidos.setReadOnly(true);
    // The inner join on the product also drops requests without lines, which the left join alone
    // would keep. The empty strings at indexes 5 and 6 are spare lines; Prepara writes the user
    // condition into index 5, so a line added above it shifts that index.
    pedidos.selectSql() = {QStringLiteral("SELECT pv1.numero, pv1.data,pv2.codigo, P.a_nome, pv2.quantidade "),
                           QStringLiteral("FROM PV1 PV1"),
                           QStringLiteral("LEFT JOIN pv2 on (pv1.numero = pv2.numero)"),
                           QStringLiteral("INNER JOIN PRODUTOS P ON (P.Numero=Pv2.CODIGO)"),
                           QStringLiteral("WHERE pv1.data between :data1 and :data2 and pv1.ccusto between :custo1 and :custo2 "
                             "and pv1.estoque= :estoque"),
                           QString(),
                           QString()};

    font.pointSize = 8;
    title = w_Titulo;
    ReportBand &titulo = m_mobilia.Titulo(w_Titulo);
    titulo.name = QStringLiteral("w_Cabecalho");
    // Placed from the band's current bottom: the stock sits 5 above it, the user's labels start
    // right at it, and the height then grows by 5 to hold them.
    titulo.label(QString(), {120, titulo.height - 5, 70, 4}).named(QStringLiteral("w_estoquesc")).alignRight().bold();
    titulo.label(QString(), {0, titulo.height, 16, 4}).named(QStringLiteral("x_NomeUsuario"));
    titulo.label(QString(), {16, titulo.height, 100, 4}).named(QStringLiteral("w_NomeUsuario"));
    titulo.height += 5;
    // Copied before the assignment below replaces it; without this copy, a hook already set on the
    // band would no longer run.
    auto antes = titulo.beforePrint;
    titulo.beforePrint = [this, antes](ReportBand &b, bool &imprime) {
        if (antes)
            antes(b, imprime);
        // The captions are copied at print time because Prepara changes them after the labels are
        // built. A name the band lacks is skipped.
        for (const auto &[nome, texto] :
             {std::pair{"w_Titulo", w_Titulo}, {"w_DataInicial", w_DataInicial}, {"w_DataFinal", w_DataFinal},
              {"w_estoquesc", NomeEstoque(w_estoquesc)}, {"x_NomeUsuario", x_NomeUsuario},
              {"w_NomeUsuario", w_NomeUsuario}})
            if (ReportElement *e = b.element(QString::fromUtf8(nome)))
                e->text = texto;
    };

    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Número"), .campo = QStringLiteral("NUMERO"), .x = 0, .largura = 18, .alinhamento = Qt::AlignRight},
                 {.titulo = QStringLiteral("Data"), .campo = QStringLiteral("DATA"), .x = 21, .largura = 20, .formato = QStringLiteral("dd/mm/yyyy")},
                 {.titulo = QStringLiteral("Codigo"), .campo = QStringLiteral("CODIGO"), .x = 42, .largura = 16, .alinhamento = Qt::AlignRight},
                 {.titulo = QStringLiteral("Produtos"), .campo = QStringLiteral("A_NOME"), .x = 61, .largura = 100},
                 {.titulo = QStringLiteral("Quantidade"), .campo = QStringLiteral("QUANTIDADE"), .x = 162, .largura = 28,
                  .alinhamento = Qt::AlignRight, .formato = QStringLiteral("#,##0.00")}};
    t.fonte = &m_linhas;
    t.alturaLinha = 4.5;
    t.yLinha = 0.25;
    t.rodape = QStringLiteral("RelPedidos");
    t.monta(*this, &m_mobilia);

    // An open dataset is used as it stands, normally the one Prepara has just opened; a closed one
    // is opened with the values last bound.
    beforePrint = [this](Report &) {
        if (!pedidos.active())
            pedidos.open();
        // Without the clear, a second layout would print the rows twice. The values go in the
        // order of the columns named in the constructor's initialiser list.
        m_linhas.clear();
        for (pedidos.first(); !pedidos.eof(); pedidos.next())
            m_linhas.addRow({pedidos.fieldByName("NUMERO").value(), pedidos.fieldByName("DATA").value(),
                             pedidos.fieldByName("CODIGO").value(), pedidos.fieldByName("A_NOME").value(),
                             pedidos.fieldByName("QUANTIDADE").value()});
    };
}

TRelPedidos::~TRelPedidos() = default;

void TRelPedidos::Prepara(const Pedido &p)
{
    // Closed first, so that the SQL and parameters change on an idle dataset and the open below
    // runs the new query.
    pedidos.close();
    // Rewritten on every call, so a user chosen earlier does not linger: user 7 gives "AND
    // PV1.CODIGO=7", no user gives an empty line. The matching caption pair is emptied in the same
    // way.
    pedidos.selectSql()[5] = p.usuario ? QStringLiteral("AND PV1.CODIGO=") + QString::number(*p.usuario) : QString();
    x_NomeUsuario = p.usuario ? QStringLiteral("Usuário") : QString();
    w_NomeUsuario = p.usuario ? p.nomeUsuario : QString();
    // Requests carry their time: the last day counts to its end.
    pedidos.setParam(QStringLiteral("data1"), QDateTime(p.data1, QTime(0, 0)));
    pedidos.setParam(QStringLiteral("data2"), QDateTime(p.data2, QTime(23, 59, 59, 999)));
    pedidos.setParam(QStringLiteral("custo1"), p.custo1);
    pedidos.setParam(QStringLiteral("custo2"), p.custo2);
    pedidos.setParam(QStringLiteral("estoque"), p.estoque);
    pedidos.open();
    w_DataInicial = p.data1.toString(QStringLiteral("dd/MM/yyyy"));
    w_DataFinal = p.data2.toString(QStringLiteral("dd/MM/yyyy"));
    // Holds the bare number; NomeEstoque turns it into a name only when the title prints.
    w_estoquesc = QString::number(p.estoque);
}

QString TRelPedidos::NomeEstoque(const QString &estoque) const
{
    // The trimmed number forms both the config.ini key and the key of the built-in names: " 7 "
    // reads "estoque7", then looks up "7".
    const QString numero = estoque.trimmed();
    const IniFile *ini = Configuracao ? Configuracao() : nullptr;
    QString nome = ini ? ini->readString(QStringLiteral("estoque"), QStringLiteral("estoque") + numero).trimmed() : QString();
    // A blank entry in config.ini counts as missing, as does a null configuration, and both fall
    // back to the built-in names.
    if (nome.isEmpty())
        nome = NomesPadrao().value(numero);
    // Stock 7 without an entry gives "Estoque = OPME". Stock 9, named nowhere, gives back the text
    // as it came, untrimmed and without the prefix.
    return nome.isEmpty() ? estoque : QStringLiteral("Estoque = ") + nome;
}
