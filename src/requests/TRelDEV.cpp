/*
 * Prints a return note with its header data, attendance and product lines. The constructor only
 * lays out the page and binds texts as callbacks; no data is read until beforePrint calls le(),
 * which fills m_nota and m_linhas for m_numero. The callbacks then take their values from m_nota
 * while the pages are produced.
 */
#include "requests/TRelDEV.h"

#include "data/FieldType.h"
#include "data/Query.h"
#include "report/DataBand.h"
#include "report/PrintContext.h"
#include "report/ReportElement.h"
#include "reportkit/RelatorioTabular.h"
#include "requests/ImpressoDevolucao.h"

using ImpressoDevolucao::Data;

// Gives back an empty record, not an error, when the number is zero or negative or matches no row.
// Callers can tell by the invalid admission date.
AtendimentoImpresso LeAtendimentoImpresso(Transaction &fatura, qint64 atendimento)
{
    AtendimentoImpresso r;
    if (atendimento <= 0)
        return r;
    Query a(fatura);
    // Three columns are called A_NOME, so the values are read by position: 0 is the patient, 4 the
    // name from CONVENIO, 5 the doctor. The left joins keep the attendance when one of these is
    // missing.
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
    : Relatorio(zelva, fatura, dados,
                {QStringLiteral("ORDEM"), QStringLiteral("NUMERO"), QStringLiteral("DESCRICAO"), QStringLiteral("QUANTIDADE")})
{
    title = QStringLiteral("Devolução de Produtos");
    const double largura = page.contentRect().width();
    // Wraps a function over the note into the callback form the report elements take. It captures
    // this and not the note's values, because m_nota is still empty while the layout is built.
    const auto texto = [this](auto ler) { return [this, ler](const PrintContext &) -> QVariant { return ler(m_nota); }; };
    ImpressoDevolucao::Cabecalho(m_mobilia, pageHeader(0), title, texto([](const Nota &n) { return n.numero; }),
                                 texto([](const Nota &n) { return n.stok + QStringLiteral(" - ") + n.nomeEstoque; }));

    // The attendance text is empty when the number is 0, and the admission text when the date is
    // invalid, so neither prints a lone "0 - " or "às:".
    ImpressoDevolucao::DadosPrincipais(
        titleBand(42), largura,
        {{QStringLiteral("Centro de Custo....:"), texto([](const Nota &n) { return n.ccusto + QStringLiteral(" - ") + n.nomeCCusto; })},
         {QStringLiteral("Atendimento........:"),
          texto([](const Nota &n) { return n.atendimento ? QString::number(n.atendimento) + QStringLiteral(" - ") + n.a.paciente : QString(); })},
         {QStringLiteral("Data do Pedido.....:"), texto([](const Nota &n) { return Data(n.data); })},
         {QStringLiteral("Medico Responsável.:"), texto([](const Nota &n) { return n.a.medico; })},
         {QStringLiteral("Data de Admissão...:"),
          texto([](const Nota &n) { return n.a.admissao.isValid() ? Data(n.a.admissao) + QStringLiteral("  às: ") + n.a.horaAdmissao : QString(); })},
         {QStringLiteral("Convênio:"), texto([](const Nota &n) { return n.a.convenio; })},
         {QStringLiteral("Cod. Principal:"), texto([](const Nota &n) { return n.a.principal; })},
         {QStringLiteral("Motivo da Devolução:"), texto([](const Nota &n) { return n.motivo; })}},
        4.3);

    RelatorioTabular t;
    t.faixaTitulos = {12, {}, {}, {{.texto = QStringLiteral("Produtos Individuais"), .rect = {0, 0.5, 80, 5}, .negrito = true}}};
    t.yTitulos = 6.5;
    // The description takes the width the fixed columns leave. With a content width of 190 it
    // starts at 34 and is 190 - 72 = 118 wide, ending at 152; the quantity runs from 155 to 190,
    // which leaves a gap of 3.
    t.colunas = {
        {.titulo = QStringLiteral("Nº"), .campo = QStringLiteral("ORDEM"), .x = 0, .largura = 10},
        {.titulo = QStringLiteral("Codigo"), .campo = QStringLiteral("NUMERO"), .x = 12, .largura = 20},
        {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("DESCRICAO"), .x = 34, .largura = largura - 72,
         .larguraTitulo = 110},
        {.titulo = QStringLiteral("Quant. Solicitada"), .campo = QStringLiteral("QUANTIDADE"), .x = largura - 35,
         .largura = 35, .alinhamento = Qt::AlignRight, .formato = QStringLiteral("#,##0.##")},
    };
    // Bound by address while still empty; le() fills the same object later, so it must not be
    // replaced by another one.
    t.fonte = &m_linhas;
    t.monta(*this, &m_mobilia);

    ImpressoDevolucao::Assinaturas(*this, QStringLiteral("Solicitante da Devolução"),
                                   texto([](const Nota &n) { return n.observacao; }));
    m_mobilia.Rodape(QStringLiteral("RelDev"), MobiliaRelatorio::CorRodape::CorRelatorio);

    // le() comes first because the barcode is made from the number it loads.
    beforePrint = [this](Report &) {
        le();
        ImpressoDevolucao::NumeroNoCodigoDeBarras(*this, m_nota.numero);
    };
}

void TRelDEV::le()
{
    // Both are emptied before the query, so a number that is not found prints a blank note and not
    // the data of an earlier print.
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

    // Needs the attendance number set above, and uses the other transaction, where CPS1 is read.
    m_nota.a = LeAtendimentoImpresso(m_fatura, m_nota.atendimento);

    Query l(m_zelva);
    // NUMERO is the product here, while in DEV1 it is the note; lines are tied to their note by
    // CODDEV.
    l.setSql(QStringLiteral("SELECT D.NUMERO, P.A_NOME, D.QUANTIDADE, D.LOTE, D.VALIDADE FROM DEV2 D\n"
                            "LEFT JOIN PRODUTOS P ON P.NUMERO = D.NUMERO WHERE D.CODDEV = :N ORDER BY D.SEQUENCIA"));
    l.setParam(QStringLiteral("N"), m_numero);
    int ordem = 0;
    for (l.open(); !l.eof(); l.next()) {
        const QString lote = Convert::toString(l.value(3)).trimmed();
        // A null expiry becomes an invalid date, which the tests below leave out of the
        // description.
        const QDate validade = l.value(4).toDateTime().date();
        QString descricao = Convert::toString(l.value(1)).trimmed();
        // The parts add up. With rastroManual, product "Soro", lot A1 and expiry 31 December 2025
        // give "Soro-A1 31/12/25, Lt. A1, Val. 31/12/25"; without it, "Soro, Lt. A1, Val.
        // 31/12/25". The first part needs both lot and expiry, the other two stand alone.
        if (m_nota.rastroManual && !lote.isEmpty() && validade.isValid())
            descricao += QStringLiteral("-") + lote + u' ' + Data(validade, "dd/MM/yy");
        if (!lote.isEmpty())
            descricao += QStringLiteral(", Lt. ") + lote;
        if (validade.isValid())
            descricao += QStringLiteral(", Val. ") + Data(validade, "dd/MM/yy");
        // The values must keep the order of the column names passed to Relatorio in the
        // constructor. The counter is raised before use, so the first line is number 1.
        m_linhas.addRow({++ordem, Convert::toInt64(l.value(0)), descricao, Convert::toDouble(l.value(2))});
    }
}
