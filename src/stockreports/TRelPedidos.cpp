#include "stockreports/TRelPedidos.h"

#include "core/ContextoSistema.h"
#include "core/IniFile.h"

#include <QHash>
#include <QTime>

namespace {

// The names the stocks had before config.ini named them.
const QHash<QString, QString> &NomesPadrao()
{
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
    Configuracao = [] { return ContextoSistema::atual().IniConfig(); };
    pedidos.setObjectName(QStringLiteral("pedidos"));
    pedidos.setReadOnly(true);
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
    titulo.label(QString(), {120, titulo.height - 5, 70, 4}).named(QStringLiteral("w_estoquesc")).alignRight().bold();
    titulo.label(QString(), {0, titulo.height, 16, 4}).named(QStringLiteral("x_NomeUsuario"));
    titulo.label(QString(), {16, titulo.height, 100, 4}).named(QStringLiteral("w_NomeUsuario"));
    titulo.height += 5;
    auto antes = titulo.beforePrint;
    titulo.beforePrint = [this, antes](ReportBand &b, bool &imprime) {
        if (antes)
            antes(b, imprime);
        for (const auto &[nome, texto] :
             {std::pair{"w_Titulo", w_Titulo}, {"w_DataInicial", w_DataInicial}, {"w_DataFinal", w_DataFinal},
              {"w_estoquesc", NomeEstoque(w_estoquesc)}, {"x_NomeUsuario", x_NomeUsuario},
              {"w_NomeUsuario", w_NomeUsuario}})
            if (ReportElement *e = b.element(QString::fromUtf8(nome)))
                e->text = texto;
    };

    ReportBand &cab = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(cab);
    DataBand &corpo = detail(&m_linhas, 4.5);
    struct Coluna {
        const char *titulo, *campo, *formato;
        double x, largura;
        bool direita;
    };
    for (const Coluna &c : {Coluna{"Número", "NUMERO", "", 0, 18, true}, {"Data", "DATA", "dd/mm/yyyy", 21, 20, false},
                            {"Codigo", "CODIGO", "", 42, 16, true}, {"Produtos", "A_NOME", "", 61, 100, false},
                            {"Quantidade", "QUANTIDADE", "#,##0.00", 162, 28, true}}) {
        ReportElement &t = cab.label(QString::fromUtf8(c.titulo), {c.x, 1, c.largura, 4}).bold();
        ReportElement &f = corpo.band().field(QString::fromUtf8(c.campo), {c.x, 0.25, c.largura, 4}).format(QString::fromUtf8(c.formato));
        if (c.direita)
            t.alignRight(), f.alignRight();
    }
    m_mobilia.Rodape(QStringLiteral("RelPedidos"));

    beforePrint = [this](Report &) {
        if (!pedidos.active())
            pedidos.open();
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
    pedidos.close();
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
    w_estoquesc = QString::number(p.estoque);
}

QString TRelPedidos::NomeEstoque(const QString &estoque) const
{
    const QString numero = estoque.trimmed();
    const IniFile *ini = Configuracao ? Configuracao() : nullptr;
    QString nome = ini ? ini->readString(QStringLiteral("estoque"), QStringLiteral("estoque") + numero).trimmed() : QString();
    if (nome.isEmpty())
        nome = NomesPadrao().value(numero);
    return nome.isEmpty() ? estoque : QStringLiteral("Estoque = ") + nome;
}
