/*
 * Lays out a landscape table of one client's open instalments and runs it on demand. The
 * constructor fixes columns, group and print hooks once; prepara then writes the query for a
 * client and prints from it. All runs share the one Consulta, so it is closed before its text
 * changes, after printing and when printing fails. m_agora, set as a print starts, is the moment
 * from which open instalments are counted.
 */
#include "registers/TExtratoCliForPaisagem2.h"

#include "report/ReportDocument.h"
#include "report/ReportGroup.h"
#include "reportkit/RelatorioTabular.h"

namespace {

const QString Moeda = QStringLiteral("#,##0.00");
const QString DataCurta = QStringLiteral("dd/mm/yyyy");

} // namespace

// m_fonte is bound to Consulta, so Consulta has to stay declared before it in the class: members
// are built in the order of declaration.
TExtratoCliForPaisagem2::TExtratoCliForPaisagem2(Transaction &trFinanceiro, TDados *dados)
    : Consulta(trFinanceiro), m_fonte(Consulta), m_mobilia(*this, dados)
{
    const QString titulo = QStringLiteral("Extrato de Clientes/Fornecedores");
    title = titulo;
    page.orientation = PageOrientation::Landscape;
    Consulta.setObjectName(QStringLiteral("TExtratoCliForPaisagem2"));
    Consulta.setReadOnly(true);
    font.pointSize = 7;

    ReportBand &cabecalhoTitulo = m_mobilia.Titulo(titulo, MobiliaRelatorio::LinhaData::Periodo);
    cabecalhoTitulo.height += 5;
    cabecalhoTitulo.label(QStringLiteral("Tipo de Seleção:"), {0, 36, 28, 4}).bold();
    cabecalhoTitulo.label(QStringLiteral("Por data de Vencimento"), {29, 36, 45, 4});
    cabecalhoTitulo.label(QStringLiteral("Recebimento"), {75, 36, 30, 4});

    // Runs for each line at print time, so it sees the m_agora of the current run. The query
    // returns only rows whose DATABAIXA is null, so here the count goes up to m_agora.
    const auto atraso = [this](const PrintContext &p) {
        return QVariant(Atraso(p.value(QStringLiteral("EMISSAO")).toDate(), p.value(QStringLiteral("DATABAIXA")).toDate(), m_agora));
    };
    // A null `campo` marks the computed column, and `formato` points to one of the two constants
    // above. The address itself matters: a column is summed when it points to Moeda, so a copy of
    // that text would not be totalled.
    struct Coluna {
        const char *titulo;
        const char *campo;
        double largura;
        const QString *formato;
        bool direita;
    };
    const Coluna colunas[] = {
        {"Lanç.", "NUMEROCPR", 12, nullptr, true},
        {"Emissão", "EMISSAO", 16, &DataCurta, false},
        {"Valor Título", "VALOR", 20, &Moeda, true},
        {"Documento", "DOCUMENTO", 20, nullptr, false},
        {"Histórico", "HISTORICO", 48, nullptr, false},
        {"Vencimento", "VENCIMENTO", 16, &DataCurta, false},
        {"Valor Parcela", "PARCELA", 20, &Moeda, true},
        {"Data Baixa", "DATABAIXA", 16, &DataCurta, false},
        {"Agência", "A_AGENCIA", 14, nullptr, false},
        {"Valor da Baixa", "VALORBAIXA", 20, &Moeda, true},
        {"Atraso", nullptr, 10, nullptr, true},
        {"Conta", "A_NOME1", 16, nullptr, false},
        {"Banco", "A_NOME", 22, nullptr, false},
        {"Desconto", "DESCONTOPARCELA", 16, &Moeda, true},
        {"Tipo  Doc", "TIPODOC", 10, nullptr, false},
    };
    RelatorioTabular t;
    double x = 0;
    for (const Coluna &c : colunas) {
        // Each column starts where the widths before it end and prints 1 narrower, which leaves a
        // gap: "Lanç." is at 0 with width 11, "Emissão" at 12 with 15, "Valor Título" at 28 with
        // 19. The widths add up to 276. A summed column names its total after the field, as in
        // "TotalVALOR".
        t.colunas.push_back({.titulo = QString::fromUtf8(c.titulo),
                             .campo = c.campo ? QLatin1String(c.campo) : QString(),
                             .funcao = c.campo ? ValueFunction() : atraso,
                             .x = x,
                             .largura = c.largura - 1,
                             .alinhamento = c.direita ? Qt::AlignRight : Qt::AlignLeft,
                             .formato = c.formato ? *c.formato : QString(),
                             .total = c.formato == &Moeda,
                             .nome = c.campo ? QString() : QStringLiteral("Atraso"),
                             .nomeTotal = c.formato == &Moeda ? QStringLiteral("Total") + QLatin1String(c.campo) : QString()});
        x += c.largura;
    }
    t.faixaTitulos = {5};
    t.yTitulos = 0.5;
    t.fonte = &m_fonte;
    t.alturaLinha = 4;
    // The client's name and tax number print in the company's report colour.
    t.grupos = {{.campo = QStringLiteral("NOME"),
                 .cabecalho = {6,
                               {},
                               {},
                               {{.campo = QStringLiteral("NOME"), .rect = Milimetros::r(0, 1, 120, 4.5), .negrito = true,
                                 .nome = QStringLiteral("NomeCliente")},
                                {.campo = QStringLiteral("FORNECEDOR"), .rect = Milimetros::r(122, 1, 20, 4.5), .negrito = true},
                                {.texto = QStringLiteral("CNPJ:"), .rect = Milimetros::r(145, 1, 12, 4.5), .negrito = true,
                                 .nome = QStringLiteral("RotuloCNPJ")},
                                {.campo = QStringLiteral("CGC"), .rect = Milimetros::r(158, 1, 40, 4.5), .negrito = true,
                                 .nome = QStringLiteral("CNPJCliente")}}},
                 .rodape = {6, {}, {}, {{.texto = QStringLiteral("Total:"), .rect = Milimetros::r(0, 1, 20), .negrito = true}}, 1}}};
    t.rodape = QStringLiteral("TExtratoCliForPaisagem2");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    // The colour is read as the header prints, not when the layout is built. The three names must
    // match those given to the header's elements above; a name that is not found is skipped and
    // its element keeps its colour.
    bandas.grupos.front()->header().beforePrint = [this](ReportBand &b, bool &) {
        const QColor cor = m_mobilia.DadosEmpresa().CorRelatorio;
        for (const char *n : {"NomeCliente", "RotuloCNPJ", "CNPJCliente"})
            if (ReportElement *e = b.element(QLatin1String(n)))
                e->color = cor;
    };

    // One reading per run gives every line the same "today", even if printing passes midnight.
    beforePrint = [this](Report &) { m_agora = QDateTime::currentDateTime(); };
    afterPrint = [this](Report &) { Consulta.close(); };
}

void TExtratoCliForPaisagem2::MontaConsulta(qint64 cliente)
{
    Consulta.close();
    // The LEFT JOINs keep instalments that have no settling account or cost movement. DISTINCT
    // folds only rows alike in every selected column, so a column added to the list can bring more
    // lines and raise the sums. The order starts with the name because the report groups on it.
    Consulta.selectSql() = {
        QStringLiteral("SELECT DISTINCT CADASTRO.NOME, CADASTRO.fornecedor, CADASTRO.CGC, Cpr1.Tipo, CPR2.COFINS, "
                       "CPR2.PIS, Cpr1.Tipodoc, cpr2.descontoparcela, CPR1.NumeroCPR, CPR1.valor, CPR1.Emissao, "
                       "CPR1.Documento, CPR1.Historico, CPR1.REFERENCIA, CPR1.HISTORICO AS HISTO1,"),
        QStringLiteral("CPR2.Vencimento, CPR2.NUMERO, CPR2.Previsao, COALESCE(cpr2.glosa,0) AS GLOSA, "
                       "COALESCE(CPR2.IRRF,0) AS IRRF, COALESCE(CPR2.CSL,0) AS CSL, COALESCE(cpr2.impostos,0) AS "
                       "IMPOSTOS, CPR2.Parcela, CPR2.ValorBaixa, CPR2.DataBaixa,"),
        QStringLiteral("CPR2.ContaBaixa, CPR2.Lancamento, CPR2.ValorBaixa, CONTAs.A_nome, contas.conta, "
                       "contas.a_agencia, contas.a_nome1,"),
        QStringLiteral("M.OBSERVACAO, cpr2.tipodoc AS tipo2, (select first 1 historico from movimen where numero in "
                       "(select numero from movcustos where cpr=cpr1.numerocpr)) movimento FROM CPR1"),
        QStringLiteral("INNER JOIN CADASTRO ON (Cpr1.CLIFOR=Cadastro.FORNECEDOR)"),
        QStringLiteral("INNER JOIN CPR2     ON (Cpr1.NUMEROCPR=Cpr2.NUMEROCPR)"),
        QStringLiteral("LEFT JOIN CONTAS ON (CPR2.ContaBaixa=CONTAS.Conta)"),
        QStringLiteral("LEFT JOIN MOVCUSTOS M ON (M.CPR=CPR2.NUMERO)"),
        QStringLiteral("WHERE CPR2.DATABAIXA IS NULL"),
        QStringLiteral(" AND CPR1.TIPO='R' "),
        QStringLiteral(" and CPR1.CLIFOR= :CLIENTE"),
        QStringLiteral(" ORDER BY CADASTRO.NOME, cpr2.VENCIMENTO"),
    };
    Consulta.setParam(QStringLiteral("CLIENTE"), cliente);
    m_mobilia.TituloPeriodo(title, QDate(2020, 1, 1), QDate::currentDate());
}

ReportDocument TExtratoCliForPaisagem2::prepara(qint64 cliente)
{
    MontaConsulta(cliente);
    // afterPrint closes the query only when printing gets that far. On an exception it is closed
    // here and the error goes on to the caller, so the kept report does not hold the query open.
    try {
        return prepare();
    } catch (...) {
        Consulta.close();
        throw;
    }
}

qint64 TExtratoCliForPaisagem2::Atraso(const QDate &emissao, const QDate &baixa, const QDateTime &agora)
{
    // A title with no issue date counts 0 days. Issued on 1 March and settled on 11 March gives
    // 10; still open on 31 March at 14:00 gives 30, since the time of day is dropped. An end
    // before the issue gives a negative number.
    if (!emissao.isValid())
        return 0;
    const QDate fim = baixa.isValid() ? baixa : agora.date();
    return emissao.daysTo(fim);
}
