#include "requests/TRelDEV.h"

#include "data/FieldType.h"
#include "data/Query.h"
#include "report/DataBand.h"
#include "report/PrintContext.h"
#include "report/ReportElement.h"

namespace {

QString dma(const QDate &d, const char *formato = "dd/MM/yyyy")
{
    return d.isValid() ? d.toString(QLatin1String(formato)) : QString();
}

} // namespace

AtendimentoImpresso LeAtendimentoImpresso(Transaction &fatura, qint64 atendimento)
{
    AtendimentoImpresso r;
    if (atendimento <= 0)
        return r;
    Query a(fatura);
    a.setSql(QStringLiteral("SELECT P.A_NOME, C.A_DATAFAT, C.A_HORA, C.PRINCIPAL, V.A_NOME, M.A_NOME\n"
                            "FROM CPS1 C LEFT JOIN PACIENTE P ON P.CODIGOPAC = C.CODIGOPAC\n"
                            "LEFT JOIN CONVENIO V ON V.CONVENIO = C.CONVENIO\n"
                            "LEFT JOIN MEDICOS M ON M.A_MEDICOS = C.MEDRESP\n"
                            "WHERE C.CODIGOCPS = :A"));
    a.setParam(QStringLiteral("A"), atendimento);
    a.open();
    if (a.eof())
        return r;
    r.paciente = Convert::toString(a.value(0)).trimmed();
    r.admissao = a.value(1).toDateTime().date();
    r.horaAdmissao = a.value(2).toDateTime().time().toString(QStringLiteral("hh:mm"));
    r.principal = Convert::toString(a.value(3)).trimmed();
    r.convenio = Convert::toString(a.value(4)).trimmed();
    r.medico = Convert::toString(a.value(5)).trimmed();
    return r;
}

TRelDEV::TRelDEV(Transaction &zelva, Transaction &fatura, TDados *dados)
    : m_zelva(zelva), m_fatura(fatura), m_linhas({QStringLiteral("ORDEM"), QStringLiteral("NUMERO"),
                                                   QStringLiteral("DESCRICAO"), QStringLiteral("QUANTIDADE")}),
      m_mobilia(*this, dados)
{
    title = QStringLiteral("Devolução de Produtos");
    const double largura = page.contentRect().width();
    ReportBand &topo = pageHeader(0);
    const double alto = m_mobilia.BlocoEmpresa(topo, QStringLiteral("Devolução de Produtos"));
    const auto texto = [this](auto ler) { return [this, ler](const PrintContext &) -> QVariant { return ler(m_nota); }; };
    topo.label(QStringLiteral("Nº"), {largura - 95, alto + 1, 8, 5}).bold();
    topo.expression(texto([](const Nota &n) { return n.numero; }), {largura - 86, alto + 1, 25, 5})
        .bold()
        .named(QStringLiteral("w_Numero"));
    topo.label(QStringLiteral("Estoque:"), {0, alto + 1, 18, 5}).bold();
    topo.expression(texto([](const Nota &n) { return n.stok + QStringLiteral(" - ") + n.nomeEstoque; }),
                    {19, alto + 1, 90, 5})
        .named(QStringLiteral("w_Estoque"));
    topo.barcode(BarcodeType::Code128A, QString(), {largura - 55, alto, 55, 10}).named(QStringLiteral("w_Barra"));
    topo.height = alto + 12;

    ReportBand &dados_ = titleBand(42);
    dados_.label(QStringLiteral("Dados Principais do Pedido"), {0, 1, 80, 5}).bold();
    const std::pair<const char *, std::function<QString(const Nota &)>> linhas[] = {
        {"Centro de Custo....:", [](const Nota &n) { return n.ccusto + QStringLiteral(" - ") + n.nomeCCusto; }},
        {"Atendimento........:",
         [](const Nota &n) { return n.atendimento ? QString::number(n.atendimento) + QStringLiteral(" - ") + n.a.paciente : QString(); }},
        {"Data do Pedido.....:", [](const Nota &n) { return dma(n.data); }},
        {"Medico Responsável.:", [](const Nota &n) { return n.a.medico; }},
        {"Data de Admissão...:",
         [](const Nota &n) { return n.a.admissao.isValid() ? dma(n.a.admissao) + QStringLiteral("  às: ") + n.a.horaAdmissao : QString(); }},
        {"Convênio:", [](const Nota &n) { return n.a.convenio; }},
        {"Cod. Principal:", [](const Nota &n) { return n.a.principal; }},
        {"Motivo da Devolução:", [](const Nota &n) { return n.motivo; }},
    };
    double y = 7;
    for (const auto &[rotulo, ler] : linhas) {
        dados_.label(QString::fromUtf8(rotulo), {0, y, 42, 4});
        dados_.expression(texto(ler), {43, y, largura - 43, 4});
        y += 4.3;
    }

    ReportBand &titulos = columnHeader(12);
    titulos.label(QStringLiteral("Produtos Individuais"), {0, 0.5, 80, 5}).bold();
    titulos.label(QStringLiteral("Nº"), {0, 6.5, 10, 4}).bold();
    titulos.label(QStringLiteral("Codigo"), {12, 6.5, 20, 4}).bold();
    titulos.label(QStringLiteral("Descrição"), {34, 6.5, 110, 4}).bold();
    titulos.label(QStringLiteral("Quant. Solicitada"), {largura - 35, 6.5, 35, 4}).bold().alignRight();
    m_mobilia.ColoreComCorRelatorio(titulos);

    ReportBand &l = detail(&m_linhas, 5).band();
    l.field(QStringLiteral("ORDEM"), {0, 0, 10, 4});
    l.field(QStringLiteral("NUMERO"), {12, 0, 20, 4});
    l.field(QStringLiteral("DESCRICAO"), {34, 0, largura - 72, 4});
    l.field(QStringLiteral("QUANTIDADE"), {largura - 35, 0, 35, 4}).format(QStringLiteral("#,##0.##")).alignRight();

    ReportBand &fim = summary(40);
    fim.label(QStringLiteral("Observação:"), {0, 2, 25, 4}).bold();
    fim.expression(texto([](const Nota &n) { return n.observacao; }), {26, 2, largura - 26, 12});
    fim.line(QLineF(0, 30, 45, 30));
    fim.label(QStringLiteral("Data     /     /"), {0, 31, 45, 4});
    fim.line(QLineF(60, 30, 120, 30));
    fim.label(QStringLiteral("Solicitante da Devolução"), {60, 31, 60, 4});
    fim.line(QLineF(135, 30, largura, 30));
    fim.label(QStringLiteral("Zelvaro/Farmácia"), {135, 31, largura - 135, 4});
    m_mobilia.Rodape(QStringLiteral("RelDev"), MobiliaRelatorio::CorRodape::CorRelatorio);

    beforePrint = [this](Report &) {
        le();
        if (ReportElement *b = element(QStringLiteral("w_Barra")))
            b->text = QString::number(m_nota.numero);
    };
}

void TRelDEV::Abre(qint64 numero)
{
    m_numero = numero;
}

void TRelDEV::le()
{
    m_nota = Nota{};
    m_linhas.clear();
    Query c(m_zelva);
    c.setSql(QStringLiteral(
        "SELECT D.NUMERO, D.CCUSTO, C.A_NOME, D.DATA, D.CODIGOINT, D.STOK, D.OBSERVACAO, M.NOME, E.A_NOME, E.RASTROMANUAL\n"
        "FROM DEV1 D LEFT JOIN CCUSTO C ON C.CCUSTO = D.CCUSTO\n"
        "LEFT JOIN MOTIVODEVOLUCAO M ON M.INDICE = D.MOTIVO\n"
        "LEFT JOIN ESTOQUE E ON E.ESTOQUE = D.STOK\n"
        "WHERE D.NUMERO = :N"));
    c.setParam(QStringLiteral("N"), m_numero);
    c.open();
    if (c.eof())
        return;
    m_nota.numero = Convert::toInt64(c.value(0));
    m_nota.ccusto = Convert::toString(c.value(1)).trimmed();
    m_nota.nomeCCusto = Convert::toString(c.value(2)).trimmed();
    m_nota.data = c.value(3).toDateTime().date();
    m_nota.atendimento = Convert::toInt64(c.value(4));
    m_nota.stok = Convert::toString(c.value(5)).trimmed();
    m_nota.observacao = Convert::toString(c.value(6));
    m_nota.motivo = Convert::toString(c.value(7)).trimmed();
    m_nota.nomeEstoque = Convert::toString(c.value(8)).trimmed();
    m_nota.rastroManual = Convert::toString(c.value(9)).trimmed() == u"S";
    c.close();

    m_nota.a = LeAtendimentoImpresso(m_fatura, m_nota.atendimento);

    Query l(m_zelva);
    l.setSql(QStringLiteral("SELECT D.NUMERO, P.A_NOME, D.QUANTIDADE, D.LOTE, D.VALIDADE FROM DEV2 D\n"
                            "LEFT JOIN PRODUTOS P ON P.NUMERO = D.NUMERO WHERE D.CODDEV = :N ORDER BY D.SEQUENCIA"));
    l.setParam(QStringLiteral("N"), m_numero);
    int ordem = 0;
    for (l.open(); !l.eof(); l.next()) {
        const QString lote = Convert::toString(l.value(3)).trimmed();
        const QDate validade = l.value(4).toDateTime().date();
        QString descricao = Convert::toString(l.value(1)).trimmed();
        if (m_nota.rastroManual && !lote.isEmpty() && validade.isValid())
            descricao += QStringLiteral("-") + lote + u' ' + dma(validade, "dd/MM/yy");
        if (!lote.isEmpty())
            descricao += QStringLiteral(", Lt. ") + lote;
        if (validade.isValid())
            descricao += QStringLiteral(", Val. ") + dma(validade, "dd/MM/yy");
        m_linhas.addRow({++ordem, Convert::toInt64(l.value(0)), descricao, Convert::toDouble(l.value(2))});
    }
}
