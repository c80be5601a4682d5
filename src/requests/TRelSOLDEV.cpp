#include "requests/TRelSOLDEV.h"

#include "data/FieldType.h"
#include "data/Query.h"
#include "report/DataBand.h"
#include "report/PrintContext.h"
#include "report/ReportElement.h"
#include "report/ReportGroup.h"

namespace {

QString dma(const QDate &d, const char *formato = "dd/MM/yyyy")
{
    return d.isValid() ? d.toString(QLatin1String(formato)) : QString();
}

} // namespace

TRelSOLDEV::TRelSOLDEV(Transaction &zelva, Transaction &fatura, TDados *dados)
    : m_zelva(zelva), m_fatura(fatura),
      m_linhas({QStringLiteral("GRUPO"), QStringLiteral("ORDEM"), QStringLiteral("CODIGO"), QStringLiteral("NOME"),
                QStringLiteral("QUANTIDADE"), QStringLiteral("LOTE"), QStringLiteral("VALIDADE")}),
      m_mobilia(*this, dados)
{
    title = QStringLiteral("Solicitação de Devolução de Produtos");
    const double largura = page.contentRect().width();
    ReportBand &topo = titleBand(0);
    const double alto = m_mobilia.BlocoEmpresa(topo, QStringLiteral("Solicitação de Devolução de Produtos"));
    const auto texto = [this](auto ler) { return [this, ler](const PrintContext &) -> QVariant { return ler(m_pedido); }; };
    topo.label(QStringLiteral("Nº"), {largura - 95, alto + 1, 8, 5}).bold();
    topo.expression(texto([](const Pedido &p) { return p.numero; }), {largura - 86, alto + 1, 25, 5})
        .bold()
        .named(QStringLiteral("w_Numero"));
    topo.label(QStringLiteral("Estoque:"), {0, alto + 1, 18, 5}).bold();
    topo.expression(texto([](const Pedido &p) { return p.estoque + QStringLiteral(" - ") + p.nomeEstoque; }),
                    {19, alto + 1, 90, 5});
    topo.barcode(BarcodeType::Code128A, QString(), {largura - 55, alto, 55, 10}).named(QStringLiteral("w_Barra"));
    topo.height = alto + 12;

    ReportBand &dados_ = topo.child(56);
    dados_.label(QStringLiteral("Dados Principais do Pedido"), {0, 1, 80, 5}).bold();
    const std::pair<const char *, std::function<QString(const Pedido &)>> linhas[] = {
        {"Centro de Custo....:", [](const Pedido &p) { return p.ccusto + QStringLiteral(" - ") + p.nomeCCusto; }},
        {"Data do Pedido.....:", [](const Pedido &p) { return dma(p.data); }},
        {"Motivo da Devolução:", [](const Pedido &p) { return p.motivo; }},
        {"Atendimento........:",
         [](const Pedido &p) { return p.atendimento ? QString::number(p.atendimento) + QStringLiteral(" - ") + p.a.paciente : QString(); }},
        {"Data de Admissão...:",
         [](const Pedido &p) { return p.a.admissao.isValid() ? dma(p.a.admissao) + QStringLiteral("  às: ") + p.a.horaAdmissao : QString(); }},
        {"Medico Responsável.:", [](const Pedido &p) { return p.a.medico; }},
        {"Convênio...........:", [](const Pedido &p) { return p.a.convenio; }},
        {"Cod. Principal.....:", [](const Pedido &p) { return p.a.principal; }},
        {"Tratamento.........:", [](const Pedido &p) { return p.tratamento; }},
        {"Ala/Leito..........:", [](const Pedido &p) { return p.leito; }},
    };
    double y = 7;
    for (const auto &[rotulo, ler] : linhas) {
        dados_.label(QString::fromUtf8(rotulo), {0, y, 42, 4});
        dados_.expression(texto(ler), {43, y, largura - 43, 4});
        y += 4.6;
    }

    DataBand &det = detail(&m_linhas, 5);
    ReportGroup &g = det.addGroup(QStringLiteral("GRUPO"), 12);
    g.header().field(QStringLiteral("GRUPO"), {0, 0.5, 80, 5}).bold();
    g.header().label(QStringLiteral("Nº"), {0, 6.5, 10, 4}).bold();
    g.header().label(QStringLiteral("Código"), {12, 6.5, 20, 4}).bold();
    g.header().label(QStringLiteral("Descrição"), {34, 6.5, 90, 4}).bold();
    g.header().label(QStringLiteral("Quant."), {126, 6.5, 20, 4}).bold().alignRight();
    g.header().label(QStringLiteral("Lote"), {150, 6.5, 20, 4}).bold();
    g.header().label(QStringLiteral("Validade"), {172, 6.5, 20, 4}).bold();
    m_mobilia.ColoreComCorRelatorio(g.header());
    ReportBand &l = det.band();
    l.field(QStringLiteral("ORDEM"), {0, 0, 10, 4});
    l.field(QStringLiteral("CODIGO"), {12, 0, 20, 4});
    l.field(QStringLiteral("NOME"), {34, 0, 90, 4});
    l.field(QStringLiteral("QUANTIDADE"), {126, 0, 20, 4}).format(QStringLiteral("#,##0.##")).alignRight();
    l.field(QStringLiteral("LOTE"), {150, 0, 20, 4});
    l.field(QStringLiteral("VALIDADE"), {172, 0, 20, 4});

    ReportBand &fim = summary(40);
    fim.label(QStringLiteral("Observação:"), {0, 2, 25, 4}).bold();
    fim.line(QLineF(0, 30, 45, 30));
    fim.label(QStringLiteral("Data     /     /"), {0, 31, 45, 4});
    fim.line(QLineF(60, 30, 120, 30));
    fim.label(QStringLiteral("Solicitante"), {60, 31, 60, 4});
    fim.line(QLineF(135, 30, largura, 30));
    fim.label(QStringLiteral("Zelvaro/Farmácia"), {135, 31, largura - 135, 4});
    m_mobilia.Rodape(QStringLiteral("RelSolDev1"), MobiliaRelatorio::CorRodape::CorRelatorio);

    beforePrint = [this](Report &) {
        le();
        if (ReportElement *b = element(QStringLiteral("w_Barra")))
            b->text = QString::number(m_pedido.numero);
    };
}

void TRelSOLDEV::Abre(qint64 numero)
{
    m_numero = numero;
}

void TRelSOLDEV::le()
{
    m_pedido = Pedido{};
    m_linhas.clear();
    Query c(m_zelva);
    c.setSql(QStringLiteral("SELECT S.NUMERO, S.CCUSTO, C.A_NOME, S.DATA, S.CODIGOINT, S.ESTOQUE, M.NOME, E.A_NOME, S.TRATAMENTO\n"
                            "FROM SOLDEV1 S LEFT JOIN CCUSTO C ON C.CCUSTO = S.CCUSTO\n"
                            "LEFT JOIN MOTIVODEVOLUCAO M ON M.INDICE = S.MOTIVO\n"
                            "LEFT JOIN ESTOQUE E ON E.ESTOQUE = S.ESTOQUE\n"
                            "WHERE S.NUMERO = :N"));
    c.setParam(QStringLiteral("N"), m_numero);
    c.open();
    if (c.eof())
        return;
    m_pedido.numero = Convert::toInt64(c.value(0));
    m_pedido.ccusto = Convert::toString(c.value(1)).trimmed();
    m_pedido.nomeCCusto = Convert::toString(c.value(2)).trimmed();
    m_pedido.data = c.value(3).toDateTime().date();
    m_pedido.atendimento = Convert::toInt64(c.value(4));
    m_pedido.estoque = Convert::toString(c.value(5)).trimmed();
    m_pedido.motivo = Convert::toString(c.value(6)).trimmed();
    m_pedido.nomeEstoque = Convert::toString(c.value(7)).trimmed();
    const int tratamento = Convert::toInt(c.value(8));
    c.close();

    if (m_pedido.atendimento > 0) {
        m_pedido.a = LeAtendimentoImpresso(m_fatura, m_pedido.atendimento);
        if (tratamento > 0) {
            Query t(m_fatura);
            t.setSql(QStringLiteral("SELECT NOME FROM TRATAMENTO WHERE TRATAMENTO = :T"));
            t.setParam(QStringLiteral("T"), tratamento);
            m_pedido.tratamento = Convert::toString(t.singleValue()).trimmed();
        }
        Query b(m_fatura);
        b.setSql(QStringLiteral("SELECT FIRST 1 AL.A_NOME, L.A_NOME, I.LEITO FROM INTER4 I\n"
                                "LEFT JOIN ALAS AL ON AL.A_ALA = I.A_ALA LEFT JOIN LEITOS L ON L.LEITO = I.LEITO\n"
                                "WHERE I.CODIGOINT = :A ORDER BY I.DATAFIM DESC, I.HORAFIM DESC"));
        b.setParam(QStringLiteral("A"), m_pedido.atendimento);
        b.open();
        if (!b.eof() && Convert::toInt(b.value(2)) != 0)
            m_pedido.leito = Convert::toString(b.value(0)).trimmed() + QStringLiteral(", ")
                             + Convert::toString(b.value(1)).trimmed();
    }

    int ordem = 0;
    Query p(m_zelva);
    p.setSql(QStringLiteral("SELECT S.CODIGO, P.A_NOME, S.QUANTIDADE, S.LOTE, S.VALIDADE FROM SOLDEV2 S\n"
                            "LEFT JOIN PRODUTOS P ON P.NUMERO = S.CODIGO WHERE S.NUMERO = :N ORDER BY S.SEQUENCIA"));
    p.setParam(QStringLiteral("N"), m_numero);
    for (p.open(); !p.eof(); p.next())
        m_linhas.addRow({QStringLiteral("Produtos Individuais"), ++ordem, Convert::toInt64(p.value(0)),
                         Convert::toString(p.value(1)).trimmed(), Convert::toDouble(p.value(2)),
                         Convert::toString(p.value(3)).trimmed(), dma(p.value(4).toDateTime().date())});
    Query k(m_zelva);
    k.setSql(QStringLiteral("SELECT KIT, NOMEKIT, QUANTIDADE FROM SOLDEV3 WHERE NUMERO = :N ORDER BY SEQUENCIA"));
    k.setParam(QStringLiteral("N"), m_numero);
    for (k.open(); !k.eof(); k.next())
        m_linhas.addRow({QStringLiteral("Kits de Produtos"), ++ordem, Convert::toInt64(k.value(0)),
                         Convert::toString(k.value(1)).trimmed(), Convert::toDouble(k.value(2)), QString(), QString()});
}
