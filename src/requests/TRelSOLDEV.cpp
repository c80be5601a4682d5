/*
 * Prints a request to return products. The constructor describes the page once: heading, main
 * data, a table grouped into products and kits, and signatures. Each print then runs le, which
 * reads the request into m_pedido and its lines into m_linhas; the heading and data expressions
 * look at m_pedido only when they are evaluated, so one object can serve several requests in turn.
 * Patient, treatment and bed come from the second transaction, the rest from the first.
 */
#include "requests/TRelSOLDEV.h"

#include "data/FieldType.h"
#include "data/Query.h"
#include "report/DataBand.h"
#include "report/PrintContext.h"
#include "report/ReportElement.h"
#include "report/ReportGroup.h"
#include "reportkit/RelatorioTabular.h"
#include "requests/ImpressoDevolucao.h"

using ImpressoDevolucao::Data;

// The column names given to the base class set the order of the values in each addRow of le, and
// the table below refers to the same names.
TRelSOLDEV::TRelSOLDEV(Transaction &zelva, Transaction &fatura, TDados *dados)
    : Relatorio(zelva, fatura, dados,
                {QStringLiteral("GRUPO"), QStringLiteral("ORDEM"), QStringLiteral("CODIGO"), QStringLiteral("NOME"),
                 QStringLiteral("QUANTIDADE"), QStringLiteral("LOTE"), QStringLiteral("VALIDADE")})
{
    title = QStringLiteral("Solicitação de Devolução de Produtos");
    const double largura = page.contentRect().width();
    // Turns a function that reads a Pedido into a report expression. It captures this and not a
    // copy of m_pedido, so it sees the request that le loads later.
    const auto texto = [this](auto ler) { return [this, ler](const PrintContext &) -> QVariant { return ler(m_pedido); }; };
    ReportBand &topo = titleBand(0);
    ImpressoDevolucao::Cabecalho(m_mobilia, topo, title, texto([](const Pedido &p) { return p.numero; }),
                                 texto([](const Pedido &p) { return p.estoque + QStringLiteral(" - ") + p.nomeEstoque; }));

    // The lines that join several values test for the key first: without an attendance, or without
    // a valid admission date, they return an empty text and not a bare separator.
    ImpressoDevolucao::DadosPrincipais(
        topo.child(56), largura,
        {{QStringLiteral("Centro de Custo....:"), texto([](const Pedido &p) { return p.ccusto + QStringLiteral(" - ") + p.nomeCCusto; })},
         {QStringLiteral("Data do Pedido.....:"), texto([](const Pedido &p) { return Data(p.data); })},
         {QStringLiteral("Motivo da Devolução:"), texto([](const Pedido &p) { return p.motivo; })},
         {QStringLiteral("Atendimento........:"),
          texto([](const Pedido &p) { return p.atendimento ? QString::number(p.atendimento) + QStringLiteral(" - ") + p.a.paciente : QString(); })},
         {QStringLiteral("Data de Admissão...:"),
          texto([](const Pedido &p) { return p.a.admissao.isValid() ? Data(p.a.admissao) + QStringLiteral("  às: ") + p.a.horaAdmissao : QString(); })},
         {QStringLiteral("Medico Responsável.:"), texto([](const Pedido &p) { return p.a.medico; })},
         {QStringLiteral("Convênio...........:"), texto([](const Pedido &p) { return p.a.convenio; })},
         {QStringLiteral("Cod. Principal.....:"), texto([](const Pedido &p) { return p.a.principal; })},
         {QStringLiteral("Tratamento.........:"), texto([](const Pedido &p) { return p.tratamento; })},
         {QStringLiteral("Ala/Leito..........:"), texto([](const Pedido &p) { return p.leito; })}},
        4.6);

    // products and kits each open with the column titles
    RelatorioTabular t;
    t.titulos = RelatorioTabular::Titulos::PrimeiroGrupo;
    t.yTitulos = 6.5;
    // Each campo must match a column of m_linhas. The quantity is stored there as a number, not as
    // text, so that the format can be applied to it.
    t.colunas = {
        {.titulo = QStringLiteral("Nº"), .campo = QStringLiteral("ORDEM"), .x = 0, .largura = 10},
        {.titulo = QStringLiteral("Código"), .campo = QStringLiteral("CODIGO"), .x = 12, .largura = 20},
        {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("NOME"), .x = 34, .largura = 90},
        {.titulo = QStringLiteral("Quant."), .campo = QStringLiteral("QUANTIDADE"), .x = 126, .largura = 20,
         .alinhamento = Qt::AlignRight, .formato = QStringLiteral("#,##0.##")},
        {.titulo = QStringLiteral("Lote"), .campo = QStringLiteral("LOTE"), .x = 150, .largura = 20},
        {.titulo = QStringLiteral("Validade"), .campo = QStringLiteral("VALIDADE"), .x = 172, .largura = 20},
    };
    // Only bound here; the rows do not exist until le fills them before each print.
    t.fonte = &m_linhas;
    // le adds the products before the kits, so each value of GRUPO forms one unbroken run and gets
    // one header.
    t.grupos = {{.campo = QStringLiteral("GRUPO"),
                 .cabecalho = {12, {}, {}, {{.campo = QStringLiteral("GRUPO"), .rect = {0, 0.5, 80, 5}, .negrito = true}}}}};
    t.monta(*this, &m_mobilia);

    ImpressoDevolucao::Assinaturas(*this, QStringLiteral("Solicitante"));
    m_mobilia.Rodape(QStringLiteral("RelSolDev1"), MobiliaRelatorio::CorRodape::CorRelatorio);

    // The order matters: the barcode takes its number from m_pedido, which le has just filled.
    beforePrint = [this](Report &) {
        le();
        ImpressoDevolucao::NumeroNoCodigoDeBarras(*this, m_pedido.numero);
    };
}

// Reads the request named by m_numero. Both stores are emptied before the query, so when the
// request is not found the early return leaves number 0, blank texts and no lines, with nothing of
// the previous print.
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
    // Kept in a local because only the treatment's name is printed; it must be read before the
    // query is closed.
    const int tratamento = Convert::toInt(c.value(8));
    c.close();

    // Without an attendance the patient, treatment and bed lines all stay blank, and the second
    // transaction is not queried.
    if (m_pedido.atendimento > 0) {
        m_pedido.a = LeAtendimentoImpresso(m_fatura, m_pedido.atendimento);
        if (tratamento > 0) {
            Query t(m_fatura);
            t.setSql(QStringLiteral("SELECT NOME FROM TRATAMENTO WHERE TRATAMENTO = :T"));
            t.setParam(QStringLiteral("T"), tratamento);
            m_pedido.tratamento = Convert::toString(t.singleValue()).trimmed();
        }
        // Takes the stay with the latest end, whatever the date of the request. A bed code of 0
        // leaves the line blank; otherwise ward and bed are joined, as in Ala 2, Leito 5.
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

    // Carries on from products to kits: two products and one kit are numbered 1, 2 and 3. Lines of
    // quantity 0 are kept and take a number as well.
    int ordem = 0;
    Query p(m_zelva);
    // The left join keeps a line whose product is not registered; its code and quantity still
    // print, with a blank name.
    p.setSql(QStringLiteral("SELECT S.CODIGO, P.A_NOME, S.QUANTIDADE, S.LOTE, S.VALIDADE FROM SOLDEV2 S\n"
                            "LEFT JOIN PRODUTOS P ON P.NUMERO = S.CODIGO WHERE S.NUMERO = :N ORDER BY S.SEQUENCIA"));
    p.setParam(QStringLiteral("N"), m_numero);
    for (p.open(); !p.eof(); p.next())
        m_linhas.addRow({QStringLiteral("Produtos Individuais"), ++ordem, Convert::toInt64(p.value(0)),
                         Convert::toString(p.value(1)).trimmed(), Convert::toDouble(p.value(2)),
                         Convert::toString(p.value(3)).trimmed(), Data(p.value(4).toDateTime().date())});
    // Kits have no batch or expiry date in this query, so those two columns are passed as empty
    // texts to keep the row at seven values.
    Query k(m_zelva);
    k.setSql(QStringLiteral("SELECT KIT, NOMEKIT, QUANTIDADE FROM SOLDEV3 WHERE NUMERO = :N ORDER BY SEQUENCIA"));
    k.setParam(QStringLiteral("N"), m_numero);
    for (k.open(); !k.eof(); k.next())
        m_linhas.addRow({QStringLiteral("Kits de Produtos"), ++ordem, Convert::toInt64(k.value(0)),
                         Convert::toString(k.value(1)).trimmed(), Convert::toDouble(k.value(2)), QString(), QString()});
}
