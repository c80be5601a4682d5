/*
 * Prints a prescription as plain numbered lines of diet, solutions and medications, followed by
 * the individual components to dispense. The constructor sets the SQL and builds the bands once;
 * Abre merely stores the number. preparaDados, run through the LigaPreparo hook, reads the queries
 * into m_d and the line vectors and copies those into the memory sources that the bands walk
 * through. The bands fetch their values by callback while printing, so preparation has to come
 * before layout, and fecha closes the queries and ends the company switching.
 */
#include "patientcare/TFicha_PrescricaoItens.h"

#include "patientcare/LeitoPrescricao.h"
#include "patientcare/TFicha_PrescricaoCabecalho.h"

#include "base/Prompter.h"
#include "core/FuncoesData.h"
#include "report/DataBand.h"
#include "report/ReportElement.h"

using namespace TextosPrescricao;
using PrescricaoComum::texto;

namespace {

// An invalid date prints as empty text.
QString data(const QDateTime &d, const char *formato)
{
    return d.isValid() ? d.toString(QString::fromLatin1(formato)) : QString();
}

// Closing first makes the query run again with the new number instead of staying on an earlier
// prescription's rows. After the open the query stands on its first row, so callers can test eof()
// directly.
void abre(Query &q, const char *parametro, qint64 numero)
{
    q.close();
    q.setParam(QString::fromLatin1(parametro), numero);
    q.open();
}

} // namespace

TFicha_PrescricaoItens::TFicha_PrescricaoItens(Transaction &fatura, TDados *dados)
    : NotaMed(fatura), NotaMedDieta(fatura), NotaMed12(fatura), NotaMed2(fatura), Itens(fatura), m_fatura(fatura),
      m_empresa(dados), m_mobilia(*this, dados)
{
    // All the joins are inner: a prescription whose physician, attendance or patient row is
    // missing returns nothing and is handled as one that does not exist.
    NotaMed.setSql(QStringLiteral(
        "SELECT NotaMed.A_NOTAMED, NotaMed.DATAHORA, NotaMed.CODIGOCPS, NotaMed.DATAHORAVALIDADE, NotaMed.USER1,\n"
        "NotaMed.USER2, Cps1.A_DATAFAT, Cps1.CONVENIO, Paciente.A_NOME, Paciente.NASC, Medicos.TITULOPRESC,\n"
        "Medicos.TIPOCONSELHO\n"
        "FROM NOTAMED NotaMed INNER JOIN MEDICOS Medicos ON (Medicos.A_MEDICOS = NotaMed.A_MEDICOS)\n"
        "INNER JOIN CPS1 Cps1 ON (Cps1.CODIGOCPS = NotaMed.CODIGOCPS)\n"
        "INNER JOIN PACIENTE Paciente ON (Paciente.CODIGOPAC = Cps1.CODIGOPAC)\n"
        "WHERE NotaMed.A_NOTAMED = :A_NOTAMED"));
    NotaMedDieta.setSql(QStringLiteral(
        "SELECT DIETA FROM NOTAMEDDIETA WHERE PRESCRICAO = :PRESCRICAO ORDER BY CODIGO, INDICE"));
    // A null quantity is read as the text '1'. The ORDER BY also fixes the numbers printed,
    // because leSecoes numbers the rows as they arrive.
    NotaMed12.setSql(QStringLiteral(
        "SELECT SOLUCAO, APRESENTACAO, EQUIPO, LIVRO, COALESCE(QUANTIDADE, '1') AS QUANTIDADE, OBS, SUSPENSO\n"
        "FROM NOTAMED12 WHERE PRESCRICAO = :PRESCRICAO ORDER BY SEQUENCIA, INDICE"));
    NotaMed2.setSql(QStringLiteral(
        "SELECT SEQUENCIA, A_KITS, MEDICAMENT, POSOLOGIA, QUANTIDADE, VIA, DILUENTE, SENECESSARIO, SUSPENSO,\n"
        "SUSPENSO_DATA, SUSPENSO_USER, SUSPENSO_JUSTIF, OBS\n"
        "FROM NOTAMED2 WHERE A_NOTAMED = :A_NOTAMED ORDER BY ORDEM, SEQUENCIA"));
    // A null if-necessary flag is not "not S": such lines list no components, as the
    // pharmacy's copy always did.
    Itens.setSql(QStringLiteral(
        "SELECT PC2.CODIGO, M.A_NOME AS NOME, N2.POSOLOGIA, PC2.DISPENSAR, PC2.UNITARIO,\n"
        "SUM(PC2.QUANTIDADE) AS QUANTIDADE, SUM(PC2.QUANTIDADE * COALESCE(P.QUANTIDADE, 1)) AS QUANTIDADE2,\n"
        "SUM(N2.QUANTIDADE) AS QUANTIDADETOTAL\n"
        "FROM PACOTE2 PC2 INNER JOIN NOTAMED2 N2 ON (N2.A_KITS = PC2.PACOTE)\n"
        "LEFT JOIN POSOLOGIA P ON (P.NOME = N2.POSOLOGIA) INNER JOIN MATMED M ON (M.CODIGOMM = PC2.CODIGO)\n"
        "WHERE N2.A_NOTAMED = :A_NOTAMED AND (N2.SENECESSARIO <> 'S') AND ((PC2.A_ATIVO IS NULL) OR (PC2.A_ATIVO = 'S'))\n"
        "GROUP BY PC2.CODIGO, M.A_NOME, N2.POSOLOGIA, PC2.DISPENSAR, PC2.UNITARIO\n"
        "ORDER BY 2"));

    title = QStringLiteral("Prescrição - Itens");
    // The margins must be set before montaBandas, which measures the content width once and places
    // the right-hand columns from it.
    page.margins = QMarginsF(10, 10, 10, 10);
    montaBandas();
    // Both callbacks, like those of the bands, hold this object's address, so the report must stay
    // where it was constructed.
    PrescricaoComum::LigaPreparo(*this, [this] { preparaDados(); }, [this] { fecha(); });
}

// On refusal m_numero keeps its earlier value, so a caller that ignores false would print the
// previous prescription again.
bool TFicha_PrescricaoItens::Abre(const QString &prescricao)
{
    const std::optional<qint64> n = PrescricaoComum::NumeroPrescricao(prescricao);
    if (!n)
        return false;
    m_numero = QString::number(*n);
    return true;
}

// ---------------------------------------------------------------- bands

void TFicha_PrescricaoItens::montaBandas()
{
    // The bands are built a single time, before any prescription is known. Whatever changes
    // between prints must therefore come through an expression or a beforePrint callback, not be
    // copied into a label here.
    const double largura = page.contentRect().width();
    ReportBand &titulo = m_mobilia.Titulo(QStringLiteral("Prescrição Médica"), MobiliaRelatorio::LinhaData::Nenhuma);
    // The handler already on the title band is kept and run first; assigning over it would lose
    // its work. The title text is then set at print time because it depends on the prescriber's
    // council.
    auto anterior = titulo.beforePrint;
    titulo.beforePrint = [this, anterior](ReportBand &b, bool &imprime) {
        if (anterior)
            anterior(b, imprime);
        b.element(QStringLiteral("w_Titulo"))->text = m_titulo;
    };
    ReportBand &ids = titulo.child(6);
    ids.label(QStringLiteral("Prontuário"), {0, 1, 20, 4}).bold();
    // An empty variant leaves the field blank for a prescription that was not found, where the
    // number itself would print as 0.
    ids.expression([this](const PrintContext &) -> QVariant { return m_d.existe ? QVariant(m_d.codigocps) : QVariant(); },
                   {20, 1, 25, 4});
    ids.label(QStringLiteral("Prescrição"), {50, 1, 20, 4}).bold();
    ids.expression([this](const PrintContext &) -> QVariant { return m_d.numero; }, {70, 1, 25, 4});
    ids.label(QStringLiteral("Validade:"), {largura - 60, 1, 18, 4}).bold().named(QStringLiteral("LabelValidade"));
    ids.expression([this](const PrintContext &) -> QVariant { return data(m_d.validade, "dd/MM/yyyy hh:mm"); },
                   {largura - 42, 1, 42, 4})
        .named(QStringLiteral("w_Validade"));
    // Label and value are hidden together, so a prescription without a validity date shows no lone
    // "Validade:".
    ids.beforePrint = [this](ReportBand &b, bool &) {
        b.element(QStringLiteral("LabelValidade"))->visible = m_d.validade.isValid();
        b.element(QStringLiteral("w_Validade"))->visible = m_d.validade.isValid();
    };

    ReportBand &pac = columnHeader(11);
    pac.line(QLineF(0, 0.3, largura, 0.3), 0.3);
    pac.label(QStringLiteral("Prontuário"), {0, 1, 18, 4}).bold();
    pac.expression([this](const PrintContext &) -> QVariant { return m_d.existe ? QVariant(m_d.codigocps) : QVariant(); },
                   {18, 1, 18, 4});
    pac.label(QStringLiteral("Nome:"), {38, 1, 11, 4}).bold();
    pac.expression([this](const PrintContext &) -> QVariant { return m_d.nome; }, {49, 1, 90, 4});
    pac.label(QStringLiteral("Dt/Hr:"), {140, 1, 11, 4}).bold();
    pac.expression([this](const PrintContext &) -> QVariant { return data(m_d.dataHora, "dd/MM/yyyy hh:mm"); },
                   {151, 1, 39, 4});
    pac.label(QStringLiteral("Ala/Leito:"), {0, 6, 18, 4}).bold();
    pac.expression([this](const PrintContext &) -> QVariant { return m_leito; }, {18, 6, 90, 4})
        .named(QStringLiteral("w_Leito"));
    pac.label(QStringLiteral("Nasc:"), {110, 6, 10, 4}).bold();
    pac.expression([this](const PrintContext &) -> QVariant {
        return m_d.nascimento.isValid() ? m_d.nascimento.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    },
                   {120, 6, 22, 4});
    pac.label(QStringLiteral("Idade:"), {145, 6, 11, 4}).bold();
    pac.expression([this](const PrintContext &) -> QVariant { return m_d.existe ? QVariant(m_d.idade) : QVariant(); },
                   {156, 6, 20, 4});

    // This detail has no row source of its own; it is the parent to which the four sections are
    // added in sheet order.
    detail(nullptr, 1);
    secao(m_fonteDieta, QStringLiteral("Dieta"), false);
    secao(m_fonteSolucoes, QStringLiteral("Solução para Venoclise"), false);
    secao(m_fonteMedicacoes, QStringLiteral("Medicações"), false);

    // The components need three columns, so they do not go through secao, whose rows have a single
    // text.
    DataBand &itens = detail().addSubDetail(&m_fonteItens, 5);
    ReportBand &cab = itens.header(5);
    cab.keepTogether = true;
    cab.label(QStringLiteral("Itens individuais a serem dispensados"), {0, 0.5, 150, 4}).bold().underline();
    cab.label(QStringLiteral("Quant."), {largura - 20, 0.5, 20, 4}).bold().alignRight();
    ReportBand &item = itens.band();
    item.line(QLineF(0, 0, largura, 0), 0.1);
    item.field(QStringLiteral("CODIGO"), {0, 0.6, 18, 4});
    item.field(QStringLiteral("TEXTO"), {20, 0.6, largura - 45, 4}).wrap();
    item.field(QStringLiteral("QUANTIDADE"), {largura - 20, 0.6, 20, 4}).alignRight();

    ReportBand &justificativas = summary(10);
    // The band starts hidden and is switched on by leSecoes when a suspended medication has a
    // justification to print.
    justificativas.visible = false;
    justificativas.label(QStringLiteral("Justificativas Medicações Suspensas:"), {0, 1, 120, 4})
        .bold()
        .textColor(QColor(Qt::red));
    justificativas.expression([this](const PrintContext &) -> QVariant { return m_justificativas; },
                              {0, 5.5, largura, 4})
        .named(QStringLiteral("QRJustificativa"))
        .wrap();

    ReportBand &rodape = m_mobilia.Rodape(QStringLiteral("Ficha_PrescricaoItens"));
    // The added row starts at 9.3 and is 4 high, ending at 13.3, so the footer has to be at least
    // that tall to hold it.
    rodape.height = 13.5;
    rodape.label(QStringLiteral("Nº prescrição:"), {1, 9.3, 24, 4}).bold();
    rodape.expression([this](const PrintContext &) -> QVariant { return m_d.numero; }, {25, 9.3, 20, 4});
    rodape.label(QStringLiteral("Digitador:"), {48, 9.3, 18, 4}).bold();
    rodape.expression([this](const PrintContext &) -> QVariant { return m_d.digitador; }, {66, 9.3, 55, 4});
    rodape.label(QStringLiteral("Impresso:"), {122, 9.3, 17, 4}).bold();
    rodape.expression([this](const PrintContext &) -> QVariant { return m_d.impresso; }, {139, 9.3, 50, 4});
    auto anteriorRodape = rodape.beforePrint;
    // As with the title, the footer's existing handler runs first and the grey background is
    // applied after it.
    rodape.beforePrint = [anteriorRodape](ReportBand &b, bool &imprime) {
        if (anteriorRodape)
            anteriorRodape(b, imprime);
        b.background = QColor(0xE0, 0xE0, 0xE0);
    };
}

// Adds a section whose source rows hold, by position, the text, the suspended flag and the
// top-rule flag. With sempre true the heading ignores the prescriber's TITULOPRESC choice.
ReportBand &TFicha_PrescricaoItens::secao(MemoryRowSource &fonte, const QString &titulo, bool sempre)
{
    const double largura = page.contentRect().width();
    DataBand &sub = detail().addSubDetail(&fonte, 5);
    ReportBand &cab = sub.header(4.5);
    cab.keepTogether = true;
    cab.label(titulo, {0, 0.3, largura, 4}).bold().underline().fontSize(9);
    // The choice is looked up at print time, since m_d is filled long after the band is built.
    if (!sempre)
        cab.beforePrint = [this](ReportBand &, bool &imprime) { imprime = m_d.titulosSecao; };
    ReportBand &linha = sub.band();
    linha.line(QLineF(0, 0, largura, 0), 0.1).named(QStringLiteral("RegraTopo"));
    linha.label(QString(), {3, 0.6, largura - 3, 4}).named(QStringLiteral("Texto")).wrap();
    // The callback outlives this call, so it keeps a pointer to the source, which is a member of
    // the report.
    MemoryRowSource *f = &fonte;
    linha.beforePrint = [f](ReportBand &b, bool &) {
        ReportElement *t = b.element(QStringLiteral("Texto"));
        t->text = f->value(0).toString();
        const bool suspenso = f->value(1).toBool();
        // Colour and strike-out are set for both outcomes because one element serves all the rows;
        // otherwise the lines after a suspended one would stay red and struck out.
        t->color = suspenso ? QColor(Qt::red) : QColor(Qt::black);
        t->font.strikeOut = suspenso;
        b.element(QStringLiteral("RegraTopo"))->visible = f->value(2).toBool();
    };
    return cab;
}

// ---------------------------------------------------------------- data

void TFicha_PrescricaoItens::preparaDados()
{
    m_d = Dados{};
    m_d.numero = m_numero;
    m_leito.clear();
    m_justificativas.clear();
    m_dieta.clear();
    m_solucoes.clear();
    m_medicacoes.clear();
    m_itens.clear();
    for (MemoryRowSource *f : {&m_fonteDieta, &m_fonteSolucoes, &m_fonteMedicacoes, &m_fonteItens})
        f->clear();
    // Must come before leSecoes, which may turn the band on again for this prescription.
    summary().visible = false;
    m_empresa.inicia();

    abre(NotaMed, "A_NOTAMED", m_numero.toLongLong());
    m_d.existe = !NotaMed.eof();
    QString conselho;
    if (m_d.existe) {
        m_d.codigocps = NotaMed.fieldByName("CODIGOCPS").asInteger();
        m_d.nome = texto(NotaMed, "A_NOME");
        m_d.nascimento = NotaMed.fieldByName("NASC").asDate();
        m_d.admissao = NotaMed.fieldByName("A_DATAFAT").asDate();
        m_d.dataHora = NotaMed.fieldByName("DATAHORA").asDateTime();
        m_d.validade = NotaMed.fieldByName("DATAHORAVALIDADE").asDateTime();
        // The age is taken at the admission date, not at the date of printing.
        m_d.idade = CalculaIdade(m_d.nascimento, m_d.admissao);
        m_d.titulosSecao = texto(NotaMed, "TITULOPRESC").trimmed() != u"N";
        conselho = texto(NotaMed, "TIPOCONSELHO").trimmed();
        m_d.digitador = PrescricaoComum::NomeDigitador(m_fatura, NotaMed.fieldByName("USER1").asInteger(),
                                                       NotaMed.fieldByName("USER2").asInteger());
        m_empresa.muda(PrescricaoComum::LePlano(m_fatura, texto(NotaMed, "CONVENIO").toInt()).empresa);
        m_leito = LeitoPrescricao(m_fatura, m_d.codigocps, m_d.dataHora);
        leSecoes();
    }
    // Council "CRO" gives the dental title; any other council, or a prescription not found, gets
    // the medical one.
    m_titulo = conselho == u"CRO" ? QStringLiteral("Prescrição Odontologica") : QStringLiteral("Prescrição Médica");
    m_empresa.muda(PrescricaoComum::EmpresaDoUsuario());
    m_d.impresso = m_mobilia.NomeUsuario();

    // The value order must match what secao reads: 0 text, 1 suspended, 2 top rule. Copying waits
    // until leSecoes has finished because the rules are settled after a whole section is read.
    const auto preenche = [](MemoryRowSource &f, const std::vector<Linha> &linhas) {
        for (const Linha &l : linhas)
            f.addRow({l.texto, l.suspenso, l.regraTopo});
    };
    preenche(m_fonteDieta, m_dieta);
    preenche(m_fonteSolucoes, m_solucoes);
    preenche(m_fonteMedicacoes, m_medicacoes);
    for (const Item &i : m_itens)
        m_fonteItens.addRow({i.codigo, i.texto, i.quantidade});
}

void TFicha_PrescricaoItens::leSecoes()
{
    const qint64 n = m_numero.toLongLong();
    // One counter runs through the three sections, so after 2 diets and 3 solutions the first
    // medication is number 6. The components at the end carry no number.
    int contador = 0;
    for (abre(NotaMedDieta, "PRESCRICAO", n); !NotaMedDieta.eof(); NotaMedDieta.next()) {
        Linha l;
        l.numero = ++contador;
        l.texto = QString::number(l.numero) + QStringLiteral(" - ") + texto(NotaMedDieta, "DIETA");
        m_dieta.push_back(l);
    }

    // Names are collected in step with m_solucoes, so index i means the same line in both. The
    // rule flag is pushed as true and replaced once the list is complete, as RegraTopo receives
    // all the names.
    QStringList solucoes;
    for (abre(NotaMed12, "PRESCRICAO", n); !NotaMed12.eof(); NotaMed12.next()) {
        const LinhaSolucao s = PrescricaoComum::LeSolucao(NotaMed12, ++contador);
        m_solucoes.push_back({s.numero, TextoSolucao(s), texto(NotaMed12, "SUSPENSO") == u"S", true});
        solucoes << s.SOLUCAO;
    }
    for (int i = 0; i < int(m_solucoes.size()); ++i)
        m_solucoes[size_t(i)].regraTopo = RegraTopo(solucoes, i);

    QStringList medicamentos;
    for (abre(NotaMed2, "A_NOTAMED", n); !NotaMed2.eof(); NotaMed2.next()) {
        const LinhaMedicacao m = PrescricaoComum::LeMedicacao(NotaMed2, ++contador);
        const bool suspenso = m.SUSPENSO == u"S";
        // A suspended line whose VIA is a single blank is still struck out, but adds no
        // justification and does not show the summary band.
        if (suspenso && m.VIA != u" ") {
            summary().visible = true;
            m_justificativas += PrescricaoComum::Justificativa(m_fatura, NotaMed2, m.numero, QStringLiteral("Suspensa"));
        }
        m_medicacoes.push_back({m.numero, TextoMedicacaoItens(m), suspenso, true});
        medicamentos << m.MEDICAMENT;
    }
    for (int i = 0; i < int(m_medicacoes.size()); ++i)
        m_medicacoes[size_t(i)].regraTopo = RegraTopo(medicamentos, i);

    // Rows are grouped by component, posology, dispensing flag and unit. A component found once in
    // each of two medication lines of quantities 2 and 3 gives one row with total 5 if the
    // posology is the same, and two rows if it differs.
    for (abre(Itens, "A_NOTAMED", n); !Itens.eof(); Itens.next()) {
        Item i;
        i.codigo = texto(Itens, "CODIGO");
        i.texto = texto(Itens, "NOME").trimmed() + QStringLiteral(", ") + texto(Itens, "POSOLOGIA").trimmed();
        i.quantidade = ResumoItens(Itens.fieldByName("QUANTIDADETOTAL").asInteger(), texto(Itens, "POSOLOGIA"));
        // A component marked "N" stays on the list with the notice after its posology, and its
        // computed quantity is replaced by 0.
        if (texto(Itens, "DISPENSAR") == u"N") {
            i.texto += QStringLiteral("(NÃO DISPENSAR)");
            i.quantidade = 0;
        }
        m_itens.push_back(i);
    }
}

// Closes the queries, ends the company switching begun by inicia, and hides the summary so that it
// does not carry over to the next print.
void TFicha_PrescricaoItens::fecha()
{
    for (Query *q : {&NotaMed, &NotaMedDieta, &NotaMed12, &NotaMed2, &Itens})
        q->close();
    m_empresa.restaura();
    summary().visible = false;
}
