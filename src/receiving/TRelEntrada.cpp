#include "receiving/TRelEntrada.h"

#include "data/FieldType.h"
#include "data/Query.h"
#include "report/PrintContext.h"

namespace {

const QStringList ColunasValor{QStringLiteral("TOTAL"), QStringLiteral("IMPOSTO"), QStringLiteral("DESCONTO"),
                               QStringLiteral("VALORFRETE"), QStringLiteral("LIQUIDO"), QStringLiteral("PARCELA")};
const QStringList ColunasData{QStringLiteral("DATA"), QStringLiteral("DATAENTR")};

} // namespace

TRelEntrada::TRelEntrada(Transaction &tr, TDados *dados)
    : Entra2(tr), m_tr(tr), m_fonte(Entra2), m_mobilia(*this, dados)
{
    Entra2.setObjectName(QStringLiteral("Entra2"));
    Entra2.setSelectSql(QStringLiteral("SELECT E2.SEQUENCIA, E2.NUMERO, P.A_NOME, E2.LOTE, E2.VALIDADE, E2.QUANTIDADE, "
                                       "E2.FATOR, E2.UNITARIO, E2.LIQUIDO\n"
                                       "FROM ENTRA2 E2 LEFT JOIN PRODUTOS P ON (P.NUMERO = E2.NUMERO)\n"
                                       "WHERE E2.ENTRADA = :ENTRADA\n"
                                       "ORDER BY E2.SEQUENCIA"));
    Entra2.setReadOnly(true);
    Entra2.addField(QStringLiteral("VALIDADE")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));

    title = QStringLiteral("Entrada de Produtos");
    ReportBand &topo = m_mobilia.Titulo(title, MobiliaRelatorio::LinhaData::Nenhuma);
    const double largura = page.contentRect().width();

    // The entry's header, under the company's.
    ReportBand &cab = topo.child(25);
    struct Par {
        const char *rotulo, *coluna;
        double x, y, larguraValor;
    };
    for (const Par &p : {Par{"Entrada:", "NUMERO", 0, 1, 25}, Par{"Nota Fiscal:", "NUMERONF", 55, 1, 35},
                         Par{"Estoque:", "ESTOQUE", 120, 1, largura - 140},
                         Par{"Fornecedor:", "FORNECEDOR", 0, 7, largura - 25},
                         Par{"Dt Recebimento:", "DATA", 0, 13, 25}, Par{"Data da N.F.:", "DATAENTR", 55, 13, 25},
                         Par{"Tipo:", "TIPO", 120, 13, largura - 140}, Par{"C. Custo:", "CCUSTO", 0, 19, largura - 25}}) {
        cab.label(QString::fromUtf8(p.rotulo), {p.x, p.y, 24, 5}).bold();
        const QString coluna = QString::fromLatin1(p.coluna);
        cab.expression([this, coluna](const PrintContext &) { return cabecalho(coluna); },
                       {p.x + 25, p.y, p.larguraValor, 5});
    }

    ReportBand &titulos = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(titulos);
    struct Coluna {
        const char *titulo, *campo;
        double x, w;
        bool direita;
        const char *formato;
    };
    const Coluna colunas[] = {
        {"Código", "NUMERO", 0, 15, false, nullptr},
        {"Produto", "A_NOME", 16, 67, false, nullptr},
        {"Lote", "LOTE", 85, 20, false, nullptr},
        {"Validade", "VALIDADE", 106, 20, false, nullptr},
        {"Quant.", "QUANTIDADE", 127, 16, true, "#,##0.##"},
        {"Fator", "FATOR", 144, 10, true, "#,##0.##"},
        {"Unitário", "UNITARIO", 155, 16, true, "#,##0.0000"},
        {"Total", "LIQUIDO", 172, largura - 172, true, "#,##0.00"},
    };
    ReportBand &linha = detail(&m_fonte, 5).band();
    for (const Coluna &c : colunas) {
        ReportElement &t = titulos.label(QString::fromUtf8(c.titulo), {c.x, 0.5, c.w, 5});
        t.bold();
        ReportElement &v = linha.field(QString::fromLatin1(c.campo), {c.x, 0, c.w, 5});
        if (c.formato)
            v.format(QString::fromLatin1(c.formato));
        if (c.direita) {
            t.alignRight();
            v.alignRight();
        }
    }

    ReportBand &fim = summary(32);
    fim.line(QLineF(0, 1, largura, 1));
    struct Total {
        const char *rotulo, *coluna;
        double x, y;
    };
    for (const Total &t : {Total{"Total dos Produtos:", "TOTAL", 0, 3}, Total{"Impostos:", "IMPOSTO", 0, 9},
                           Total{"Desconto:", "DESCONTO", 0, 15}, Total{"Frete:", "VALORFRETE", 0, 21},
                           Total{"Total Líquido:", "LIQUIDO", 100, 3}, Total{"Total das Parcelas:", "PARCELA", 100, 9}}) {
        fim.label(QString::fromUtf8(t.rotulo), {t.x, t.y, 38, 5}).bold();
        const QString coluna = QString::fromLatin1(t.coluna);
        fim.expression([this, coluna](const PrintContext &) { return cabecalho(coluna); }, {t.x + 39, t.y, 35, 5})
            .alignRight();
    }
    fim.label(QStringLiteral("Parcelas:"), {100, 15, 38, 5}).bold();
    fim.expression([this](const PrintContext &) { return m_parcelas; }, {139, 15, largura - 139, 16}).wrap();

    m_mobilia.Rodape(QStringLiteral("TRelEntrada"), MobiliaRelatorio::CorRodape::CorRelatorio);

    beforePrint = [this](Report &) {
        leCabecalho();
        Entra2.close();
        Entra2.setParam(QStringLiteral("ENTRADA"), NumeroEntrada);
    };
    afterPrint = [this](Report &) { Entra2.close(); };
}

QString TRelEntrada::cabecalho(const QString &coluna) const
{
    const QVariant v = m_cabecalho.value(coluna);
    if (!v.isValid() || v.isNull())
        return {};
    if (ColunasValor.contains(coluna))
        return Convert::toDecimal(v).toBrString(2);
    if (ColunasData.contains(coluna)) {
        const QDate d = Convert::toDate(v);
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    }
    return v.toString().trimmed();
}

void TRelEntrada::leCabecalho()
{
    m_cabecalho.clear();
    m_parcelas.clear();
    Query q(m_tr);
    q.setSql(QStringLiteral(
        "SELECT E.NUMERO, E.NUMERONF, E.DATA, E.DATAENTR, E.TOTAL, E.IMPOSTO, E.DESCONTO, E.VALORFRETE, E.PARCELA, "
        "E.LIQUIDO, E.TIPOENTRADA, E.CLIFOR, C.NOME, E.CCUSTO, CC.A_NOME AS NOMECCUSTO, E.STOK, S.A_NOME AS NOMEESTOQUE "
        "FROM ENTRA1 E LEFT JOIN CADASTRO C ON (C.FORNECEDOR = E.CLIFOR) LEFT JOIN CCUSTO CC ON (CC.CCUSTO = E.CCUSTO) "
        "LEFT JOIN ESTOQUE S ON (S.ESTOQUE = E.STOK) WHERE E.NUMERO = :E AND E.STOK = :S"));
    q.setParam(QStringLiteral("E"), NumeroEntrada);
    q.setParam(QStringLiteral("S"), NumEstoque);
    q.open();
    if (q.eof())
        return;
    for (const QString &c : {QStringLiteral("NUMERO"), QStringLiteral("NUMERONF"), QStringLiteral("DATA"),
                             QStringLiteral("DATAENTR"), QStringLiteral("TOTAL"), QStringLiteral("IMPOSTO"),
                             QStringLiteral("DESCONTO"), QStringLiteral("VALORFRETE"), QStringLiteral("PARCELA"),
                             QStringLiteral("LIQUIDO"), QStringLiteral("CCUSTO")})
        m_cabecalho.insert(c, q.fieldByName(c).value());
    auto juntos = [&q](const char *codigo, const char *nome) {
        const QString c = q.fieldByName(QString::fromLatin1(codigo)).asString().trimmed();
        const QString n = q.fieldByName(QString::fromLatin1(nome)).asString().trimmed();
        return n.isEmpty() ? c : c + QStringLiteral(" - ") + n;
    };
    m_cabecalho.insert(QStringLiteral("FORNECEDOR"), juntos("CLIFOR", "NOME"));
    m_cabecalho.insert(QStringLiteral("ESTOQUE"), juntos("STOK", "NOMEESTOQUE"));
    m_cabecalho.insert(QStringLiteral("CCUSTO"), juntos("CCUSTO", "NOMECCUSTO"));
    m_cabecalho.insert(QStringLiteral("TIPO"), q.fieldByName(QStringLiteral("TIPOENTRADA")).asString().trimmed());

    Query p(m_tr);
    p.setSql(QStringLiteral("SELECT VENCIMENTO, VALOR FROM ENTRA3 WHERE NUMERO = :E ORDER BY VENCIMENTO, SEQUENCIA"));
    p.setParam(QStringLiteral("E"), NumeroEntrada);
    QStringList parcelas;
    for (p.open(); !p.eof(); p.next())
        parcelas << p.fieldByName(QStringLiteral("VENCIMENTO")).asDate().toString(QStringLiteral("dd/MM/yyyy"))
                        + QStringLiteral(": ") + p.fieldByName(QStringLiteral("VALOR")).asDecimal().toBrString(2);
    m_parcelas = parcelas.join(QStringLiteral("; "));
}
