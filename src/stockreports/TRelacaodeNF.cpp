#include "stockreports/TRelacaodeNF.h"

#include "data/Field.h"
#include "data/Query.h"
#include "report/PrintContext.h"
#include "reportkit/RateioFrete.h"
#include "reportkit/Milimetros.h"

namespace {

using Milimetros::r;

Decimal aCentavos(const Decimal &d)
{
    return d.rounded(2, Decimal::Rounding::HalfEven);
}

enum Coluna { NUMERO, CLIFOR, TIPOPRODUTO, GRUPOPRODUTOS, DATA, DATAENTR, HORA, A_NOME, NOME, NUMERONF, DATASINC,
              VALOR, DESCONT, FRETE, LIQUIDO, TEMPO };

} // namespace

TRelacaodeNF::TRelacaodeNF(Transaction &TransZelva, TDados *dados)
    : m_tr(TransZelva),
      m_linhas({QStringLiteral("NUMERO"), QStringLiteral("CLIFOR"), QStringLiteral("TIPOPRODUTO"), QStringLiteral("GRUPOPRODUTOS"), QStringLiteral("DATA"), QStringLiteral("DATAENTR"), QStringLiteral("HORA"),
                QStringLiteral("A_NOME"), QStringLiteral("NOME"), QStringLiteral("NUMERONF"), QStringLiteral("DATASINC"), QStringLiteral("Valor"), QStringLiteral("Descont"), QStringLiteral("w_Frete"),
                QStringLiteral("w_Liquido"), QStringLiteral("w_Tempo")}),
      m_mobilia(*this, dados)
{
    Entradas = {
        QStringLiteral("SELECT Entra1.NUMERO, Entra1.CLIFOR, (select c.NOME from CLASSES c where c.CLASSE = PRODUTOS.TIPO) as "
          "TipoProduto, GRUPO1.A_NOME GrupoProdutos, Entra1.DATA, Entra1.DATAENTR, Entra1.HORA, Ccusto.a_nome, "
          "cadastro.nome, Entra1.numeronf, Sum(Entra2.LIQUIDO) TOTAL, Entra1.DATASINC, Entra1.DESCONTO, Entra1.FRETE, "
          "Entra1.TOTAL AS TOTALENTRADA"),
        QStringLiteral("FROM Entra1"),
        QStringLiteral("INNER JOIN ENTRA2 ON (ENTRA2.ENTRADA=Entra1.NUMERO)"),
        QStringLiteral("INNER  JOIN Ccusto on (Ccusto.ccusto=Entra1.ccusto)"),
        QStringLiteral("INNER  JOIN Cadastro on (Cadastro.fornecedor=Entra1.clifor)"),
        QStringLiteral("INNER  JOIN PRODUTOS ON (PRODUTOS.NUMERO=ENTRA2.NUMERO) LEFT JOIN  GRUPO1 ON (GRUPO1.A_GRUPO=PRODUTOS.GRUPO)"),
        QString(),
        QStringLiteral("GROUP BY Entra1.NUMERO, Entra1.CLIFOR, GRUPO1.A_NOME, PRODUTOS.TIPO, Entra1.DATA, Ccusto.a_nome, "
          "cadastro.nome, Entra1.numeronf, Entra1.DATAENTR, Entra1.HORA, Entra1.DATASINC, Entra1.DESCONTO, "
          "Entra1.FRETE, Entra1.TOTAL"),
        QString(),
        QStringLiteral("ORDER BY Ccusto.a_nome, PRODUTOS.TIPO, GRUPO1.A_NOME, Entra1.DATA, Entra1.HORA")};

    page.paper = PaperSize::A4;
    page.orientation = PageOrientation::Landscape;
    font.pointSize = 7;
    const double largura = page.contentRect().width();

    ReportBand &titulo = m_mobilia.Titulo(QStringLiteral("Relação de Nota Fiscal"));
    titulo.label(QString(), r(0, titulo.height, 90)).named(QStringLiteral("Numero")).bold();
    titulo.height += 5;
    auto antes = titulo.beforePrint;
    titulo.beforePrint = [this, antes](ReportBand &b, bool &imprime) {
        if (antes)
            antes(b, imprime);
        for (const auto &[nome, texto] :
             {std::pair{"w_DataInicial", &w_DataInicial}, {"w_DataFinal", &w_DataFinal}, {"Numero", &Numero}})
            if (ReportElement *e = b.element(QString::fromUtf8(nome)))
                e->text = *texto;
    };

    // A title heads its own field, aligned like it, unless it is given a wider box
    // (larguraTitulo): then it heads more than its field from the field's left edge —
    // "Fornecedor" the supplier's code and name, "Recebido em" the date and the hour.
    struct Col {
        const char *titulo, *campo, *formato;
        double x, w;
        bool direita;
        double larguraTitulo = 0;
    };
    const Col colunas[] = {{"Entrada", "NUMERO", "", 0, 14, true},
                           {"Fornecedor", "CLIFOR", "", 15, 11, true, 74},
                           {"", "NOME", "", 27, 62, false},
                           {"Nota Fiscal", "NUMERONF", "", 90, 22, false},
                           {"Dt NF", "DATAENTR", "dd/mm/yyyy", 113, 16, false},
                           {"Recebido em", "DATA", "dd/mm/yyyy", 130, 16, false, 25},
                           {"", "HORA", "hh:nn", 147, 8, false},
                           {"Tempo", "w_Tempo", "", 156, 10, true},
                           {"Digitado", "DATASINC", "dd/mm/yyyy", 168, 16, false},
                           {"Valor", "Valor", "#,0.00", 185, 22, true},
                           {"Frete", "w_Frete", "#,##0.00", 208, 20, true},
                           {"Desconto", "Descont", "#,0.00", 229, 20, true},
                           {"Liquído", "w_Liquido", "#,##0.00", 250, largura - 250, true}};
    ReportBand &cab = columnHeader(5);
    m_mobilia.ColoreComCorRelatorio(cab);
    for (const Col &c : colunas) {
        if (!*c.titulo)
            continue;
        const bool proprio = c.larguraTitulo == 0;
        ReportElement &e = cab.label(QString::fromUtf8(c.titulo), r(c.x, 0.5, proprio ? c.w : c.larguraTitulo)).bold();
        if (proprio && c.direita)
            e.alignRight();
    }

    DataBand &corpo = detail(&m_linhas, 4.5);
    ReportGroup &custo = corpo.addGroup(QStringLiteral("A_NOME"), 6);
    custo.name = QStringLiteral("QRGroup1");
    custo.header().field(QStringLiteral("A_NOME"), r(0, 1, 150, 4.5)).bold().fontSize(9);
    custo.header().beforePrint = [this](ReportBand &, bool &) { TotalCusto = {}; };
    ReportGroup &tipo = corpo.addGroup(QStringLiteral("TIPOPRODUTO"), 5);
    tipo.name = QStringLiteral("qrGrupoTipo");
    tipo.header().label(QStringLiteral("Tipo de Produto:"), r(5, 0.5, 24)).bold();
    tipo.header().field(QStringLiteral("TIPOPRODUTO"), r(30, 0.5, 120));
    tipo.header().beforePrint = [this](ReportBand &, bool &) { TotalTipo = {}; };
    ReportGroup &grupo = corpo.addGroup(QStringLiteral("GRUPOPRODUTOS"), 5);
    grupo.name = QStringLiteral("qrGrupoProdutos");
    grupo.header().label(QStringLiteral("Grupo:"), r(10, 0.5, 12)).bold();
    grupo.header().field(QStringLiteral("GRUPOPRODUTOS"), r(23, 0.5, 120));
    grupo.header().beforePrint = [this](ReportBand &, bool &) { TotalGrupo = {}; };

    ReportBand &linha = corpo.band();
    linha.name = QStringLiteral("Detalhe");
    for (const Col &c : colunas) {
        ReportElement &e = linha.field(QString::fromUtf8(c.campo), r(c.x, 0.3, c.w)).format(QString::fromUtf8(c.formato));
        if (c.direita)
            e.alignRight();
    }
    linha.beforePrint = [this](ReportBand &, bool &) {
        const Soma s{m_linhas.value(VALOR).value<Decimal>(), m_linhas.value(FRETE).value<Decimal>(),
                     m_linhas.value(DESCONT).value<Decimal>(), m_linhas.value(LIQUIDO).value<Decimal>()};
        for (Soma *nivel : {&TotalGrupo, &TotalTipo, &TotalCusto, &TotalRelatorio})
            *nivel += s;
        if (const QVariant tempo = m_linhas.value(TEMPO); tempo.isValid()) {
            SomaDias += tempo.toLongLong();
            ++LinhasComDias;
        }
    };

    const auto rodape = [largura](ReportBand &b, const char *rotulo, Soma *soma) {
        b.line(QLineF(185, 0.3, largura, 0.3));
        b.label(QString::fromUtf8(rotulo), r(120, 0.8, 60)).bold().alignRight();
        const auto texto = [soma](Decimal Soma::*campo) {
            return [soma, campo](const PrintContext &) { return (soma->*campo).toBrString(2); };
        };
        b.expression(texto(&Soma::valor), r(185, 0.8, 22)).alignRight().bold();
        b.expression(texto(&Soma::frete), r(208, 0.8, 20)).alignRight().bold();
        b.expression(texto(&Soma::desconto), r(229, 0.8, 20)).alignRight().bold();
        b.expression(texto(&Soma::liquido), r(250, 0.8, largura - 250)).alignRight().bold();
    };
    ReportBand &fimGrupo = grupo.footer(5.5);
    fimGrupo.name = QStringLiteral("TotalGrupoProduto");
    rodape(fimGrupo, "Total Grupo de Produto:", &TotalGrupo);
    ReportBand &fimTipo = tipo.footer(5.5);
    fimTipo.name = QStringLiteral("TotalGrupoTipo");
    rodape(fimTipo, "Total Tipo de Produto:", &TotalTipo);
    ReportBand &fimCusto = custo.footer(6);
    fimCusto.name = QStringLiteral("SUMARIODOGRUPO");
    rodape(fimCusto, "Sub Total:", &TotalCusto);

    ReportBand &fim = summary(7);
    fim.name = QStringLiteral("SUMARIO");
    rodape(fim, "Total:", &TotalRelatorio);
    fim.label(QStringLiteral("Média Dias:"), r(0, 0.8, 18)).bold();
    fim.expression([this](const PrintContext &) { return MediaDias().toBrString(1); }, r(19, 0.8, 20))
        .named(QStringLiteral("x_MediaDias"))
        .bold();

    m_mobilia.Rodape(QStringLiteral("xRelacaodeNF"), MobiliaRelatorio::CorRodape::CorRelatorio);

    beforePrint = [this](Report &) {
        TotalGrupo = TotalTipo = TotalCusto = TotalRelatorio = {};
        SomaDias = 0;
        LinhasComDias = 0;
        leLinhas();
    };
    afterPrint = [this](Report &) { m_linhas.clear(); };
}

TRelacaodeNF::~TRelacaodeNF() = default;

Decimal TRelacaodeNF::MediaDias() const
{
    if (LinhasComDias == 0)
        return {};
    return (Decimal(std::int64_t(SomaDias)) / Decimal(LinhasComDias)).rounded(1, Decimal::Rounding::HalfAwayFromZero);
}

QString TRelacaodeNF::SqlEntradas() const
{
    QStringList sql = Entradas;
    while (sql.size() < 10)
        sql << QString();
    sql[6] = Filtro.texto();
    return sql.join(u'\n');
}

void TRelacaodeNF::leLinhas()
{
    m_linhas.clear();
    Query q(m_tr);
    q.setSql(SqlEntradas());
    for (auto it = Filtro.valores().begin(); it != Filtro.valores().end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    Field &numero = q.fieldByName("NUMERO");
    Field &total = q.fieldByName("TOTAL");
    Field &data = q.fieldByName("DATA");
    Field &dataNF = q.fieldByName("DATAENTR");
    Field &desconto = q.fieldByName("DESCONTO");
    Field &frete = q.fieldByName("FRETE");
    Field &totalEntrada = q.fieldByName("TOTALENTRADA");
    for (; !q.eof(); q.next()) {
        const Decimal valor = aCentavos(total.asDecimal());
        const Decimal f = aCentavos(RateioFrete::Parcela(valor, frete.asDecimal(), totalEntrada.asDecimal()));
        const Decimal d = aCentavos(RateioFrete::Parcela(valor, desconto.asDecimal(), totalEntrada.asDecimal()));
        QVariant tempo;
        if (!data.isNull() && !dataNF.isNull())
            tempo = dataNF.value().toDate().daysTo(data.value().toDate());
        m_linhas.addRow({numero.value(), q.value(QStringLiteral("CLIFOR")), q.value(QStringLiteral("TIPOPRODUTO")), q.value(QStringLiteral("GRUPOPRODUTOS")),
                         data.value(), dataNF.value(), q.value(QStringLiteral("HORA")), q.value(QStringLiteral("A_NOME")), q.value(QStringLiteral("NOME")),
                         q.value(QStringLiteral("NUMERONF")), q.value(QStringLiteral("DATASINC")), QVariant::fromValue(valor),
                         QVariant::fromValue(d), QVariant::fromValue(f), QVariant::fromValue(valor + f - d), tempo});
    }
    q.close();
}
