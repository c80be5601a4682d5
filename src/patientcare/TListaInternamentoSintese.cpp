/*
 * Builds the report in two phases. The constructor lays out the bands once over two in-memory
 * tables, and before each run the beforePrint hook recomputes the stay figures and refills both
 * tables. The INDICE column ties each bed movement to its internment, so the sub-table shows just
 * the movements of the internment being printed. The summary reads the stored result when its band
 * prints. Values reach labels through element names, so a name given in the layout must match the
 * one used to fill it.
 */
#include "patientcare/TListaInternamentoSintese.h"

#include "core/Parametros.h"
#include "report/ReportElement.h"
#include "reportkit/RelatorioTabular.h"

namespace {

// An invalid date prints as blank; 5 March 2025 prints as "05/03/2025".
QString data(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Takes either a plain time or a date with time, and drops the seconds.
QString hora(const QVariant &v)
{
    // QVariant does not convert a QTime to a QDateTime, so without this branch a plain time would
    // print as blank.
    if (v.typeId() == QMetaType::QTime)
        return v.toTime().toString(QStringLiteral("HH:mm"));
    const QDateTime t = v.toDateTime();
    return t.isValid() ? t.time().toString(QStringLiteral("HH:mm")) : QString();
}

} // namespace

// The column lists fix the positions that calcula() fills by order, so a column added, removed or
// moved here needs the same change in the matching addRow() call.
TListaInternamentoSintese::TListaInternamentoSintese(Transaction &fatura, TDados *dados)
    : m_fatura(fatura), m_dados(dados), m_mobilia(*this, dados),
      m_internamentos({QStringLiteral("INDICE"), QStringLiteral("A_DATAFAT"), QStringLiteral("ORDEM"),
                       QStringLiteral("HORA"), QStringLiteral("MATRICULA"), QStringLiteral("CODIGOCPS"),
                       QStringLiteral("PACIENTE"), QStringLiteral("PROFISSIONAL"), QStringLiteral("CONVENIO"),
                       QStringLiteral("PLANO"), QStringLiteral("CID"), QStringLiteral("USUARIO"), QStringLiteral("PER"),
                       QStringLiteral("ALALEITO"), QStringLiteral("AUTORIZA"), QStringLiteral("SAIDA"),
                       QStringLiteral("HORASAIDA"), QStringLiteral("MOTIVO")}),
      m_movimentos({QStringLiteral("INDICE"), QStringLiteral("ALA"), QStringLiteral("LEITO"), QStringLiteral("DATA"),
                    QStringLiteral("HORA"), QStringLiteral("DATAFIM"), QStringLiteral("HORAFIM"),
                    QStringLiteral("PERMANENCIA"), QStringLiteral("DESTAQUE")})
{
    // A function rather than a stored moment, so the clock is read at each run and can be replaced
    // after construction.
    Agora = [] { return QDateTime::currentDateTime(); };
    // Column 0 of a movement is its INDICE. While internment 1 is the current row, movements with
    // INDICE 1 pass and those of internment 0 are hidden. INDICE must stay first in m_movimentos
    // for this to work.
    m_movimentos.setFilter([this](const MemoryRowSource &t, int linha) {
        return t.at(linha, 0) == m_internamentos.value(QStringLiteral("INDICE"));
    });
    monta();
    // Calculating here rather than in the constructor lets the caller set data1 and data2 after
    // the report is built.
    beforePrint = [this](Report &) { calcula(); };
}

// Fills the header dates, both tables and m_resultado for one run. It looks elements up by name,
// so monta() must have created them first.
void TListaInternamentoSintese::calcula()
{
    element(QStringLiteral("w_DataInicial"))->text = data(data1);
    element(QStringLiteral("w_DataFinal"))->text = data(data2);
    const bool neonatal = LeParametroEmpresa(QStringLiteral("pediatriaparaneonatal")) == u"S";
    // The caption and the value are separate elements and are hidden together. The newborn count
    // is still calculated and written to the hidden label.
    for (const char *nome : {"qlNeoNatal", "qdNeoNatal"})
        element(QLatin1String(nome))->visible = neonatal;
    // Indexes restart at 0 in each run, so rows left from an earlier run would attach their
    // movements to the wrong internments.
    m_internamentos.clear();
    m_movimentos.clear();
    SintesePermanencia sintese;
    // The clock is read once, so all stays of the run are measured against the same moment.
    m_resultado = sintese.Calcula(m_fatura, data1, data2, Agora());
    int indice = 0;
    for (const auto &i : m_resultado.internamentos) {
        // Values follow the column order given in the constructor. The admission goes in
        // unformatted because it is the group field, while the exit date and the times are stored
        // as ready text.
        m_internamentos.addRow({indice, i.admissao, i.ordem, hora(i.hora), i.matricula, i.atendimento, i.nomePaciente,
                                i.profissional, i.convenio, i.plano, i.cid, i.usuario, i.dias, i.alaLeito, i.autoriza,
                                data(i.saida), hora(i.horaSaida), i.motivo});
        // Movements carry the index of the internment just added, so the increment has to wait
        // until after this loop.
        for (const auto &m : i.movimentos)
            m_movimentos.addRow({indice, m.ala, m.leito, data(m.data), hora(m.hora), data(m.dataFim), hora(m.horaFim),
                                 m.permanencia, m.destaque});
        ++indice;
    }
}

void TListaInternamentoSintese::monta()
{
    title = QStringLiteral("Relatório do Quandel");
    page.paper = PaperSize::A4;
    page.orientation = PageOrientation::Landscape;
    page.margins = QMarginsF(8, 8, 8, 12);
    font.pointSize = 7;
    printIfEmpty = false;
    // The printable width, 297 - 8 - 8 = 281 mm, which is also where the last column ends (263 +
    // 18).
    const double w = page.contentRect().width();

    // The band starts with no height because the company block decides where the next line goes;
    // the height is set once that position is known.
    ReportBand &cabecalho = pageHeader(0);
    double y = m_mobilia.BlocoEmpresa(cabecalho, QStringLiteral("Listagem de Internamentos (Permanência)"));
    cabecalho.label(QStringLiteral("Data:"), {0, y, 10, 4}).bold();
    cabecalho.label(QStringLiteral("de"), {11, y, 5, 4});
    cabecalho.label(QString(), {16, y, 18, 4}).named(QStringLiteral("w_DataInicial"));
    cabecalho.label(QStringLiteral("até"), {35, y, 6, 4});
    cabecalho.label(QString(), {41, y, 18, 4}).named(QStringLiteral("w_DataFinal"));
    cabecalho.height = y + 6;

    // Positions and widths are in millimetres, and each main column starts 1 mm after the previous
    // one ends: ORDEM covers 0 to 10 and HORA starts at 11. Widening one means shifting those to
    // its right.
    const auto coluna = [](const char *titulo, const char *campo, double x, double largura) {
        return ColunaTabular{.titulo = QString::fromUtf8(titulo), .campo = QLatin1String(campo), .x = x, .largura = largura};
    };
    RelatorioTabular t;
    ColunaTabular permanencia = coluna("Perm.", "PER", 224, 9);
    permanencia.alinhamento = Qt::AlignRight;
    permanencia.nome = QStringLiteral("w_Per");
    permanencia.alinhamentoTitulo = Qt::AlignLeft;
    t.colunas = {coluna("Ordem", "ORDEM", 0, 10),          coluna("Horário", "HORA", 11, 10),
                 coluna("Matricula/CNS", "MATRICULA", 22, 24), coluna("C.P.S.", "CODIGOCPS", 47, 14),
                 coluna("Nome do Paciente", "PACIENTE", 62, 55), coluna("Profissional", "PROFISSIONAL", 118, 40),
                 coluna("Convênio", "CONVENIO", 159, 25),   coluna("Tipo", "PLANO", 185, 7),
                 coluna("CID", "CID", 193, 9),              coluna("Usuário", "USUARIO", 203, 20),
                 permanencia,                              coluna("Ala / Leito", "ALALEITO", 234, 28),
                 coluna("Aut/AIH", "AUTORIZA", 263, 18)};
    t.fonte = &m_internamentos;
    t.yLinha = 0.5;
    // A group breaks when A_DATAFAT changes between consecutive rows, so the result must arrive
    // with equal admission dates together.
    t.grupos = {{.campo = QStringLiteral("A_DATAFAT"),
                 .cabecalho = {6, {}, {},
                               {{.texto = QStringLiteral("Data do Internamento:"), .rect = Milimetros::r(0, 1, 35), .negrito = true},
                                {.campo = QStringLiteral("A_DATAFAT"), .rect = Milimetros::r(35, 1, 20), .negrito = true}}}}};

    // Each internment's bed movements under the captions of the entry, the exit and the
    // internment's own discharge, which print even without movements; an intensive-care bed
    // entered during the period in red.
    const auto daInternacao = [this](const char *campo) -> ValueFunction {
        // Reads m_internamentos directly because the sub-table's own source is m_movimentos, which
        // has no exit or reason columns. The captured pointer must be a string literal, as it is
        // used long after monta() returns.
        return [this, campo](const PrintContext &) { return m_internamentos.value(QLatin1String(campo)); };
    };
    const auto legenda = [](const char *texto, double x, double y, double largura) {
        return CelulaTabular{.texto = QString::fromUtf8(texto), .rect = Milimetros::r(x, y, largura), .negrito = true};
    };
    ColunaTabular ala = coluna("Ala", "ALA", 22, 40);
    // Evaluated per movement while printing, from the flag stored in DESTAQUE.
    ala.destaque = [this](const PrintContext &) { return m_movimentos.value(QStringLiteral("DESTAQUE")).toBool(); };
    ColunaTabular dias = coluna("Permanência", "PERMANENCIA", 151, 15);
    dias.alinhamento = Qt::AlignRight;
    // The caption is wider than the 15 mm value column, so it gets its own width.
    dias.larguraTitulo = 20;
    dias.alinhamentoTitulo = Qt::AlignLeft;
    t.subTabelas = {{.colunas = {ala, coluna("Leito", "LEITO", 63, 25), coluna("Data", "DATA", 89, 16),
                                 coluna("Hora", "HORA", 106, 12), coluna("Data", "DATAFIM", 120, 16),
                                 coluna("Hora", "HORAFIM", 137, 12), dias},
                     .fonte = &m_movimentos,
                     .alturaLinha = 4,
                     .faixaTitulos = {9, {}, {},
                                      {legenda("Entrada", 89, 0.5, 30), legenda("Saída", 120, 0.5, 30),
                                       legenda("Saida em", 180, 0.5, 14), legenda("às", 214, 0.5, 5),
                                       legenda("Saida por", 180, 4.5, 14),
                                       {.funcao = daInternacao("SAIDA"), .rect = Milimetros::r(195, 0.5, 18)},
                                       {.funcao = daInternacao("HORASAIDA"), .rect = Milimetros::r(220, 0.5, 12)},
                                       {.funcao = daInternacao("MOTIVO"), .rect = Milimetros::r(195, 4.5, 40)}}},
                     .yTitulos = 4.5}};

    // the period's figures, filled as the summary prints
    const struct {
        // The names are the keys the summary's beforePrint uses to write the figures; y is the
        // line's position in millimetres, in steps of 4.
        const char *rotulo, *nome;
        double y;
    } totais[] = {{"Total de Internamentos Clinicos:", "qdClinicos", 2},
                  {"Cirúrgicos:", "qdCirurgicos", 6},
                  {"Obstetricos:", "qdObstetricos", 10},
                  {"Pediatricos:", "qdPediatricos", 14},
                  {"NeoNatal:", "qdNeoNatal", 18},
                  {"Média Permanência", "qdMedia", 22},
                  {"Pacientes readmissáo prazo 30 dd", "qdReadmissao", 26}};
    // Leaves room for the two lists beside the totals, which start at 2 and are 36 high, ending at
    // 38.
    t.sumario.altura = 40;
    for (const auto &c : totais) {
        // The newborn caption alone needs a name, since calcula() shows or hides it along with its
        // value.
        const bool neonatal = QLatin1String(c.nome) == u"qdNeoNatal";
        t.sumario.celulas.push_back({.texto = QString::fromUtf8(c.rotulo),
                                     .rect = Milimetros::r(0, c.y, 50),
                                     .nome = neonatal ? QStringLiteral("qlNeoNatal") : QString()});
        t.sumario.celulas.push_back({.rect = Milimetros::r(50, c.y, 15), .negrito = true, .nome = QLatin1String(c.nome)});
    }
    t.rodape = QStringLiteral("ListaInternamentoSintese");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    // Applies to the sub-table alone; the report itself keeps printIfEmpty false.
    bandas.subTabelas.front()->printIfEmpty = true;

    ReportBand &soma = *bandas.sumario;
    soma.label(QString(), {80, 2, 80, 36}).wrap().named(QStringLiteral("ListaAlas"));
    soma.label(QString(), {165, 2, w - 165, 36}).wrap().named(QStringLiteral("ListaUti"));
    // Runs after calcula() has stored the result, so the labels always show the figures of the
    // current run.
    soma.beforePrint = [this](ReportBand &, bool &) {
        const auto poe = [this](const char *nome, const QString &texto) { element(QLatin1String(nome))->text = texto; };
        const SintesePermanencia::Resultado &r = m_resultado;
        poe("qdClinicos", QString::number(r.clinicos));
        poe("qdCirurgicos", QString::number(r.cirurgicos));
        poe("qdObstetricos", QString::number(r.obstetricos));
        poe("qdPediatricos", QString::number(r.pediatricos));
        poe("qdNeoNatal", QString::number(r.neonatal));
        poe("qdMedia", r.MediaPermanencia());
        poe("qdReadmissao", QString::number(r.readmissoes));
        // Each list goes into a single wrapping label, one entry per line.
        poe("ListaAlas", r.LinhasAlas().join(u'\n'));
        poe("ListaUti", r.LinhasUti().join(u'\n'));
    };
}
