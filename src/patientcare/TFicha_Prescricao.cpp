/*
 * Lays out a landscape prescription sheet with a 12-column hour grid, and prepares the queries
 * that feed it. The constructor sets the SQL and builds the bands once. Abre then picks the
 * prescription, while preparaDados and fecha are handed to LigaPreparo as the preparation hooks.
 * The bands hold no data of their own: their expressions and beforePrint hooks read the shared
 * state (m_cab, m_secoes, m_horas and similar members) at print time, so that state must be filled
 * before printing. Each section row carries just an index into the lines of its Secao, and
 * elements are found again by name.
 */
#include "patientcare/TFicha_Prescricao.h"

#include "patientcare/TFicha_PrescricaoCabecalho.h"

#include "base/Prompter.h"
#include "report/DataBand.h"
#include "report/ReportElement.h"

#include <QHash>

namespace {

// Columns of a section row, in mm from the left margin.
constexpr double XTexto = 5;
// The columns leave 1 mm between them: the text ends at 5 + 130 = 135, Obs runs from 136 to 158
// and the grid starts at 159. Twelve cells of 9.7 take 116.4, so the grid ends at 275.4, which the
// page's content width must hold.
constexpr double LarguraTexto = 130;
constexpr double XObs = 136;
constexpr double LarguraObs = 22;
constexpr double XGrade = 159;
constexpr double LarguraCelula = 9.7;
// The summary's designed units (screen pixels) in millimetres.
constexpr double Unidade = 0.265;

const QColor Vermelho(Qt::red);

// Loads a resource picture on its first use and keeps it for the rest of the run, since the hour
// cells may ask for the same icon many times. A name without a resource gives a null QImage, which
// is cached as well.
QImage figura(const QString &nome)
{
    static QHash<QString, QImage> cache;
    auto it = cache.find(nome);
    if (it == cache.end())
        it = cache.insert(nome, QImage(QStringLiteral(":/patientcare/") + nome + QStringLiteral(".png")));
    return *it;
}

// Name of the text element of one hour cell, with i from 1 to 12: group 3, hour 12 gives
// W_NOTAMED_3_12. montaSecao names the elements with it and its beforePrint hook finds them with
// it, so both have to go through this function.
QString nomeCelula(int grupo, int i)
{
    return QStringLiteral("W_NOTAMED_%1_%2").arg(grupo).arg(i);
}

// Icon counterpart of nomeCelula, with the same 1-based hour and the same need to match between
// building and printing.
QString nomeIcone(int grupo, int i)
{
    return QStringLiteral("W_IMG_%1_%2").arg(grupo).arg(i);
}

// Formats a date for a cell; an invalid one prints as empty text. The format is read as Latin-1.
QString data(const QDateTime &d, const char *formato)
{
    return d.isValid() ? d.toString(QString::fromLatin1(formato)) : QString();
}

} // namespace

TFicha_Prescricao::TFicha_Prescricao(Transaction &fatura, Transaction &zelva, TDados *dados)
    : NotaMed(fatura), NotaMedDieta(fatura), NotaMed5(fatura), NotaMed4(fatura), NotaMed9(fatura), NotaMed10(fatura),
      NotaMed8(fatura), NotaMed6(fatura), NotaMed12(fatura), NotaMed2(fatura), NotaMed13(fatura), NotaMed3(fatura),
      ExamesCPS6(fatura), Alergias(fatura), m_fatura(fatura), m_zelva(zelva), m_dados(dados),
      m_cab(std::make_unique<Cabecalho>()), m_empresa(dados), m_mobilia(*this, dados)
{
    // Reads the prescription with its account, patient and doctor. The joins are inner, so a
    // prescription lacking any of the three returns no row at all.
    NotaMed.setSql(QStringLiteral(
        "SELECT NotaMed.A_NOTAMED, NotaMed.DATAHORA, NotaMed.CODIGOCPS, NotaMed.EVOLUCAO, NotaMed.REPOUSO,\n"
        "NotaMed.ISOLAMENTO, NotaMed.PARACASA, NotaMed.INTERCORRENCIA, NotaMed.NUTRICAO, NotaMed.HORAINICIO,\n"
        "NotaMed.DATAHORAVALIDADE, NotaMed.USER1, NotaMed.USER2, NotaMed.A_MEDICOS, Cps1.A_DATAFAT, Cps1.CODIGOPAC,\n"
        "Cps1.CONVENIO, Cps1.CODIGOPLA, Paciente.A_NOME, Paciente.NASC, Paciente.APELIDO, Paciente.MAE,\n"
        "Medicos.A_NOME AS NOMEMEDICO, Medicos.A_CREMEB, Medicos.UFCREMEB, Medicos.A_CPF, Medicos.TITULOPRESC, Medicos.TIPOCONSELHO FROM NOTAMED NotaMed INNER JOIN MEDICOS Medicos ON (Medicos.A_MEDICOS = NotaMed.A_MEDICOS) INNER JOIN CPS1 Cps1 ON (Cps1.CODIGOCPS = NotaMed.CODIGOCPS) INNER JOIN PACIENTE Paciente ON (Paciente.CODIGOPAC = Cps1.CODIGOPAC)\n"
        "WHERE NotaMed.A_NOTAMED = :A_NOTAMED"));
    // Builds the column list "OK1, QX1, QC1, ... OK12, QX12, QC12", 36 columns in all, three for
    // each hour of the grid. The queries for the sections that have hours share it.
    const QString horas = [] {
        QStringList c;
        for (int i = 1; i <= 12; ++i)
            c << QStringLiteral("OK%1, QX%1, QC%1").arg(i);
        return c.join(QStringLiteral(", "));
    }();
    // Sets a section query from its columns, table and order. These are pasted into the SQL as
    // text, so they must be literals from this code; the prescription number stays a bound
    // parameter. The four values go through a single arg() call, which replaces all markers at
    // once and does not rescan the inserted text.
    const auto secao = [&horas](Query &q, const char *colunas, const char *tabela, const char *ordem = "INDICE") {
        q.setSql(QStringLiteral("SELECT %1, %2 FROM %3 WHERE PRESCRICAO = :PRESCRICAO ORDER BY %4")
                     .arg(QString::fromLatin1(colunas), horas, QString::fromLatin1(tabela), QString::fromLatin1(ordem)));
    };
    // The diet is sorted by CODIGO first, and INDICE only breaks ties; the default order is INDICE
    // alone.
    secao(NotaMedDieta, "DIETA, SUSPENSO, OBS1", "NOTAMEDDIETA", "CODIGO, INDICE");
    secao(NotaMed5, "MONITORIZACAO, INTERVALO, SUSPENSO, SUSPENSO_DATA, OBS1", "NOTAMED5");
    secao(NotaMed4, "CONTROLE, INTERVALO, SUSPENSO, SUSPENSO_DATA, OBS1", "NOTAMED4");
    secao(NotaMed9, "QUANTIDADE, TIPO, SUSPENSO, SUSPENSO_DATA, OBS1", "NOTAMED9");
    secao(NotaMed10, "TIPO, GAS, INTERVALO, SUSPENSO, SUSPENSO_DATA, OBS1", "NOTAMED10");
    secao(NotaMed8, "TIPO, ASSISTIDA, MARCA, SUSPENSO, SUSPENSO_DATA, OBS1", "NOTAMED8");
    secao(NotaMed6, "FISIOTERAPIA, INTERVALO, OBS, SUSPENSO, SUSPENSO_DATA, OBS1", "NOTAMED6");
    // A null QUANTIDADE is read as '1', so the code that uses the row does not have to handle a
    // missing quantity.
    secao(NotaMed12,
          "SOLUCAO, APRESENTACAO, EQUIPO, LIVRO, COALESCE(QUANTIDADE, '1') AS QUANTIDADE, OBS, OBS1, SUSPENSO",
          "NOTAMED12", "SEQUENCIA, INDICE");
    secao(NotaMed13, "DESCRICAO", "NOTAMED13");
    // The left join keeps a requested procedure whose service code has no match in SERVICOS; its
    // A_NOME then comes back null.
    NotaMed3.setSql(QStringLiteral("SELECT Servicos.A_NOME, NotaMed3.OBS, %1 FROM NOTAMED3 NotaMed3 "
                                   "LEFT JOIN SERVICOS Servicos ON (Servicos.CODIGOSERV = NotaMed3.CODIGOSERV) "
                                   "WHERE NotaMed3.PRESCRICAO = :PRESCRICAO ORDER BY NotaMed3.INDICE")
                        .arg(horas));
    // The exam requests have no hour columns, unlike the section queries around them.
    ExamesCPS6.setSql(QStringLiteral(
        "SELECT CODIGOAMB, PROCEDIMENTO FROM CPS6 WHERE PRESCRICAO = :PRESCRICAO ORDER BY INDICE"));
    // This query binds A_NOTAMED where the other section queries bind PRESCRICAO. Rows come by
    // PARCELA, then ORDEM, then SEQUENCIA. The left join adds ANTIBIOTICO from the kit and leaves
    // it null for an item without one.
    NotaMed2.setSql(QStringLiteral(
        "SELECT N2.SEQUENCIA, N2.PARCELA, N2.ORDEM, N2.A_KITS, N2.MEDICAMENT, N2.POSOLOGIA, N2.QUANTIDADE, N2.VIA,\n"
        "N2.DILUENTE, N2.SENECESSARIO, N2.SUSPENSO, N2.SUSPENSO_DATA, N2.SUSPENSO_USER, N2.SUSPENSO_JUSTIF, N2.OBS,\n"
        "N2.OBS1, N2.COMPACIENTE, Pacote1.ANTIBIOTICO, %1\n"
        "FROM NOTAMED2 N2 LEFT JOIN PACOTE1 Pacote1 ON (Pacote1.PACOTE = N2.A_KITS)\n"
        "WHERE N2.A_NOTAMED = :A_NOTAMED ORDER BY N2.PARCELA, N2.ORDEM, N2.SEQUENCIA")
                        .arg(horas));
    Alergias.setSql(QStringLiteral("SELECT PRINCIPIO FROM PACIENTEALERGIA WHERE CODIGOPAC = :CODIGOPAC"));

    title = QStringLiteral("Prescrição");
    // Orientation and margins must be set before montaBandas, because the title, summary and
    // footer take positions from page.contentRect() while they are being built.
    page.orientation = PageOrientation::Landscape;
    page.margins = QMarginsF(12, 10, 8, 10);
    font.family = QStringLiteral("Arial");
    montaBandas();

    // Both callbacks capture this, as do the band hooks, so the report has to stay at the same
    // address for as long as they can run.
    PrescricaoComum::LigaPreparo(*this, [this] { preparaDados(); }, [this] { fecha(); });
}

// Destroying the unique_ptr in m_cab needs the complete Cabecalho type, so the destructor is
// generated here, where that type is known.
TFicha_Prescricao::~TFicha_Prescricao() = default;

// Chooses the prescription to print without running any query. When the text gives no valid number
// it returns false and leaves the earlier number and parameter as they were.
bool TFicha_Prescricao::Abre(const QString &prescricao)
{
    const std::optional<qint64> n = PrescricaoComum::NumeroPrescricao(prescricao);
    if (!n)
        return false;
    // Kept from the parsed number and not from the received text, so m_numero and the query
    // parameter cannot differ.
    m_numero = QString::number(*n);
    NotaMed.setParam(QStringLiteral("A_NOTAMED"), *n);
    return true;
}

// Title printed above a section. An empty result tells montaSecao to create no header band for
// that group.
QString TFicha_Prescricao::TituloSecao(Grupo g)
{
    switch (g) {
    case Dieta: return QStringLiteral("Dieta");
    case Monitorizacao: return QStringLiteral("Monitorização");
    case Controles: return QStringLiteral("Controles");
    case Oxigenioterapia: return QStringLiteral("Oxigenioterapia");
    case Nebulizacao: return QStringLiteral("Nebulização");
    case Ventilacao: return QStringLiteral("Ventilação");
    case Fisioterapia: return QStringLiteral("Fisioterapia");
    case Solucao: return QStringLiteral("Solução para Venoclise");
    case Medicacoes: return QStringLiteral("Medicações");
    case OutrosItens: return QStringLiteral("Outros Itens");
    case ExamesPedidos: return QStringLiteral("Exames/Consulta c/ Especialista");
    default: return {}; // the procedures follow the exam requests without a title of their own
    }
}

// Finds the loaded section of a group by linear search. It returns nullptr when the group has
// none, which callers must check, and the pointer is good only while m_secoes keeps its contents.
const TFicha_Prescricao::Secao *TFicha_Prescricao::secao(Grupo g) const
{
    for (const Secao &s : m_secoes)
        if (s.grupo == g)
            return &s;
    return nullptr;
}

// The exam requests have a title, so montaSecao has already given this sub-detail its header band.
ReportBand &TFicha_Prescricao::QRBand6()
{
    return SubDetalheExames().header();
}

// Uses the group's value as the position of its sub-detail. That holds because montaBandas adds
// one sub-detail per group in enumeration order; skipping or reordering a group there would return
// the wrong band.
DataBand &TFicha_Prescricao::SubDetalheExames()
{
    return *detail().subDetails().at(size_t(ExamesPedidos));
}

// The band of justifications that montaResumo hangs below the summary; the summary must have been
// built before this is called.
ReportBand &TFicha_Prescricao::QRBand9()
{
    return *summary().childBand();
}

// Stores the signature image and puts it in the summary at once. A null image hides the element,
// so passing one also removes an earlier signature.
void TFicha_Prescricao::CarregaAssinatura(const QImage &imagem)
{
    m_assinatura = imagem;
    if (ReportElement *e = element(QStringLiteral("Assinatura"))) {
        e->image = imagem;
        e->visible = !imagem.isNull();
    }
}

// True only if the element exists, is visible and holds a real image.
bool TFicha_Prescricao::AssinaturaVisivel() const
{
    const ReportElement *e = element(QStringLiteral("Assinatura"));
    return e && e->visible && !e->image.isNull();
}

// ---------------------------------------------------------------- bands

void TFicha_Prescricao::montaBandas()
{
    montaTitulo();
    montaCabecalhoPagina();
    // Must come before the sections: it creates the master detail to which montaSecao attaches its
    // sub-details.
    montaObservacao();
    // The loop order is both the printing order and the index used by SubDetalheExames. Only
    // OutrosItens asks for a header that prints regardless of the cabecalhosSecao setting.
    for (int g = Dieta; g < QuantidadeGrupos; ++g)
        montaSecao(Grupo(g), TituloSecao(Grupo(g)), g == OutrosItens);
    montaResumo();
    montaRodape();
}

void TFicha_Prescricao::montaTitulo()
{
    const double largura = page.contentRect().width();
    ReportBand &titulo = m_mobilia.Titulo(QStringLiteral("Prescrição Médica"), MobiliaRelatorio::LinhaData::Nenhuma);
    ReportBand &ids = titulo.child(17);
    ids.name = QStringLiteral("Identificacao");
    // Wraps a reader so that it looks at *m_cab when the element prints. Reading the value here
    // would freeze the empty header that exists during construction.
    const auto texto = [this](auto ler) {
        return [this, ler](const PrintContext &) -> QVariant { return ler(*m_cab); };
    };
    // The bar codes are created without text; the beforePrint hook below fills them for each
    // print.
    ids.barcode(BarcodeType::Code128, QString(), {0, 0.5, 45, 9}).named(QStringLiteral("BarraAtendimento"));
    ids.label(QStringLiteral("Atendimento"), {0, 10, 22, 4}).bold();
    // Without a loaded record the field stays blank instead of printing the default account
    // number.
    ids.expression(texto([](const Cabecalho &c) { return c.existe ? QString::number(c.codigocps) : QString(); }),
                   {22, 10, 25, 4})
        .named(QStringLiteral("w_Atendimento"));
    ids.barcode(BarcodeType::Code128, QString(), {55, 0.5, 45, 9}).named(QStringLiteral("BarraPrescricao"));
    ids.label(QStringLiteral("Prescrição"), {55, 10, 20, 4}).bold();
    ids.expression(texto([](const Cabecalho &c) { return c.numero; }), {75, 10, 25, 4})
        .named(QStringLiteral("w_Prescricao"));
    ids.label(QStringLiteral("Validade:"), {largura - 80, 2, 18, 4}).bold().named(QStringLiteral("LabelValidade"));
    ids.expression(texto([](const Cabecalho &c) { return data(c.validade, "dd/MM/yyyy hh:mm"); }),
                   {largura - 62, 2, 30, 4})
        .named(QStringLiteral("w_Validade"));
    ids.label(QStringLiteral("Admissão:"), {largura - 80, 8, 18, 4}).bold().named(QStringLiteral("LabelAdmissao"));
    ids.expression(texto([](const Cabecalho &c) {
                       return c.admissao.isValid() ? c.admissao.toString(QStringLiteral("dd/MM/yyyy")) : QString();
                   }),
                   {largura - 62, 8, 30, 4})
        .named(QStringLiteral("w_Admissao"));
    // Bar codes, unlike the expressions, are set by hand here. Labels and their values are shown
    // or hidden together, so no caption is left without its date.
    ids.beforePrint = [this](ReportBand &b, bool &) {
        const Cabecalho &c = *m_cab;
        b.element(QStringLiteral("BarraAtendimento"))->text = c.existe ? QString::number(c.codigocps) : QString();
        b.element(QStringLiteral("BarraPrescricao"))->text = c.existe ? c.numero : QString();
        for (const char *n : {"LabelValidade", "w_Validade"})
            b.element(QString::fromLatin1(n))->visible = c.mostraValidade;
        for (const char *n : {"LabelAdmissao", "w_Admissao"})
            b.element(QString::fromLatin1(n))->visible = c.mostraAdmissao;
    };
    // The band already may have a hook from m_mobilia, and assigning a new one would discard it.
    // The earlier hook is kept and runs first, so that m_titulo is written last and prevails over
    // the title given at creation.
    auto anterior = titulo.beforePrint;
    titulo.beforePrint = [this, anterior](ReportBand &b, bool &imprime) {
        if (anterior)
            anterior(b, imprime);
        b.element(QStringLiteral("w_Titulo"))->text = m_titulo;
    };
}

void TFicha_Prescricao::montaCabecalhoPagina()
{
    // Under the company's header on the first page, at the top of the others.
    ReportBand &cab = columnHeader(22);
    cab.name = QStringLiteral("Paciente");
    const auto texto = [this](auto ler) {
        return [this, ler](const PrintContext &) -> QVariant { return ler(*m_cab); };
    };
    cab.line(QLineF(0, 0.3, XGrade - 1, 0.3), 0.3);
    cab.label(QStringLiteral("Prontuário"), {0, 1, 18, 4}).bold();
    cab.expression(texto([](const Cabecalho &c) { return c.codigopac; }), {18, 1, 18, 4});
    cab.label(QStringLiteral("Prescrição:"), {38, 1, 19, 4}).bold();
    cab.expression(texto([](const Cabecalho &c) { return c.numero; }), {57, 1, 18, 4});
    cab.label(QStringLiteral("Dt/Hr:"), {78, 1, 11, 4}).bold();
    cab.expression(texto([](const Cabecalho &c) { return data(c.dataHora, "dd/MM/yyyy hh:mm"); }), {89, 1, 30, 4});
    cab.label(QStringLiteral("Nome:"), {0, 5.5, 11, 4}).bold();
    cab.expression(texto([](const Cabecalho &c) { return c.nome; }), {11, 5.5, 80, 4}).named(QStringLiteral("w_Nome"));
    cab.label(QStringLiteral("Nome Social:"), {92, 5.5, 21, 4}).bold().named(QStringLiteral("LabelNomeSocial"));
    cab.expression(texto([](const Cabecalho &c) { return c.apelido; }), {113, 5.5, 45, 4})
        .named(QStringLiteral("w_NomeSocial"));
    cab.label(QStringLiteral("Mãe:"), {0, 10, 11, 4}).bold();
    cab.expression(texto([](const Cabecalho &c) { return c.mae; }), {11, 10, 80, 4});
    cab.label(QStringLiteral("Ala/Leito:"), {92, 10, 18, 4}).bold();
    cab.expression([this](const PrintContext &) -> QVariant { return m_leito; }, {110, 10, 48, 4})
        .named(QStringLiteral("w_Leito"));
    cab.label(QStringLiteral("Convênio:"), {0, 14.5, 17, 4}).bold();
    cab.expression(texto([](const Cabecalho &c) { return c.convenio; }), {17, 14.5, 60, 4});
    cab.label(QStringLiteral("CID:"), {78, 14.5, 8, 4}).bold();
    cab.expression(texto([](const Cabecalho &c) { return c.cid; }), {86, 14.5, 15, 4}).named(QStringLiteral("w_CID"));
    cab.label(QStringLiteral("Nasc:"), {102, 14.5, 10, 4}).bold();
    cab.expression(texto([](const Cabecalho &c) {
                       return c.nascimento.isValid() ? c.nascimento.toString(QStringLiteral("dd/MM/yyyy")) : QString();
                   }),
                   {112, 14.5, 20, 4});
    cab.label(QStringLiteral("Idade:"), {133, 14.5, 11, 4}).bold();
    cab.expression([this](const PrintContext &) -> QVariant { return m_cab->existe ? QVariant(m_idade) : QVariant(); },
                   {144, 14.5, 14, 4})
        .named(QStringLiteral("w_Idade"));
    cab.label(QStringLiteral("Obs"), {XObs, 18.5, LarguraObs, 3.5}).bold().alignCenter();

    // The heading and the page number share the width of the grid: 116.4 - 25 = 91.4 mm for the
    // heading, from 159 to 250.4, then 25 mm for the page number up to 275.4.
    cab.label(QStringLiteral("APRAZAMENTO"), {XGrade, 1, 12 * LarguraCelula - 25, 5}).bold().alignCenter().fontSize(10);
    cab.system(SystemField::PageNumber, {XGrade + 12 * LarguraCelula - 25, 1, 25, 4}, QStringLiteral("Pág: "))
        .alignRight();
    // Hour boxes run from 14 to 22 mm, the bottom of the band, so they sit directly on top of the
    // grid cells of the rows below. They use the same x formula as montaSecao, and the two must
    // change together.
    for (int i = 0; i < 12; ++i) {
        const QRectF r(XGrade + i * LarguraCelula, 14, LarguraCelula, 8);
        cab.shape(ShapeKind::Rectangle, r);
        cab.label(QString(), r.adjusted(0, 2, 0, 0)).named(QStringLiteral("w_Hora%1").arg(i + 1)).bold().alignCenter().fontSize(10);
    }
    // Hides the social name and its caption when it is blank. Element names count from 1 and
    // m_horas from 0, so w_Hora1 takes m_horas entry 0; value() yields empty text for an hour that
    // is missing.
    cab.beforePrint = [this](ReportBand &b, bool &) {
        const bool social = !m_cab->apelido.trimmed().isEmpty();
        b.element(QStringLiteral("LabelNomeSocial"))->visible = social;
        b.element(QStringLiteral("w_NomeSocial"))->visible = social;
        for (int i = 0; i < 12; ++i)
            b.element(QStringLiteral("w_Hora%1").arg(i + 1))->text = m_horas.value(i);
    };

    // Complaint, physical examination and vital signs of the attendance.
    ReportBand &queixa = cab.child(5);
    queixa.name = QStringLiteral("Queixa");
    queixa.label(QStringLiteral("Queixa:"), {0, 0.5, 16, 4}).bold();
    // Takes a pointer to a Cabecalho member, so that one lambda serves both rich texts and still
    // reads the current m_cab at print time.
    const auto notas = [this](QString Cabecalho::*html) {
        return [this, html](const PrintContext &) -> QVariant { return (*m_cab).*html; };
    };
    ReportElement &textoQueixa = queixa.richText(QString(), {16, 0.5, XGrade - 17, 4});
    textoQueixa.value = notas(&Cabecalho::queixaHtml);
    // Lets the text grow beyond its 4 mm when the note needs more lines.
    textoQueixa.stretch = true;
    // Each band is a child of the one before it: complaint, then physical examination, then vital
    // signs. This keeps them in order, each below the other however tall it grows.
    ReportBand &exame = queixa.child(5);
    exame.name = QStringLiteral("ExameFisico");
    exame.label(QStringLiteral("Exame Físico:"), {0, 0.5, 23, 4}).bold();
    ReportElement &textoExame = exame.richText(QString(), {23, 0.5, XGrade - 24, 4});
    textoExame.value = notas(&Cabecalho::exameHtml);
    textoExame.stretch = true;
    ReportBand &sinais = exame.child(5);
    sinais.name = QStringLiteral("SinaisVitais");
    sinais.label(QStringLiteral("Sinais Vitais:"), {0, 0.5, 23, 4}).bold();
    // Each vital sign takes 23 mm: 10 for the caption, 12 for the value and 1 of gap. Seven of
    // them starting at 24 end at 24 + 7 * 23 = 185, where the classification begins.
    double x = 24;
    const std::pair<const char *, QString Cabecalho::*> vitais[] = {
        {"Temp.", &Cabecalho::temperatura}, {"PA:", &Cabecalho::pa}, {"FC:", &Cabecalho::fc},
        {"FR:", &Cabecalho::fr},           {"SP02:", &Cabecalho::spo2}, {"Peso:", &Cabecalho::peso},
        {"HGT:", &Cabecalho::hgt},
    };
    for (const auto &[rotulo, membro] : vitais) {
        sinais.label(QString::fromUtf8(rotulo), {x, 0.5, 10, 4}).bold();
        sinais.expression([this, membro](const PrintContext &) -> QVariant { return (*m_cab).*membro; },
                          {x + 10, 0.5, 12, 4});
        x += 23;
    }
    sinais.expression([this](const PrintContext &) -> QVariant { return m_classificacao; }, {x, 0.5, 60, 4})
        .named(QStringLiteral("w_Classificacao"))
        .bold();
    // The three bands print or disappear together under m_sinaisVitais, and each carries its own
    // hook for that.
    for (ReportBand *b : {&queixa, &exame, &sinais})
        b->beforePrint = [this](ReportBand &, bool &imprime) { imprime = m_sinaisVitais; };
}

void TFicha_Prescricao::montaObservacao()
{
    // The master has no row source of its own; it exists to print the observation and to carry the
    // section sub-details.
    DataBand &mestre = detail(nullptr, 6);
    ReportBand &obs = mestre.band();
    obs.name = QStringLiteral("Observacao");
    obs.label(QStringLiteral("Observação:"), {0, 0.5, 20, 4}).bold().named(QStringLiteral("LabelObservacao"));
    ReportElement &evolucao = obs.richText(QString(), {20, 0.5, XGrade - 21, 4}).named(QStringLiteral("w_Evolucao"));
    evolucao.value = [this](const PrintContext &) -> QVariant { return m_cab->evolucaoHtml; };
    evolucao.stretch = true;
    // An empty note takes no room, but the rest and isolation below still print.
    obs.beforePrint = [this](ReportBand &b, bool &) {
        // The test uses evolucao while the element prints evolucaoHtml, so both have to be filled
        // from the same note.
        const bool tem = !m_cab->evolucao.trimmed().isEmpty();
        b.height = tem ? 6 : 0;
        b.element(QStringLiteral("LabelObservacao"))->visible = tem;
        b.element(QStringLiteral("w_Evolucao"))->visible = tem;
    };
    ReportBand &repouso = obs.child(9);
    repouso.name = QStringLiteral("Repouso");
    repouso.label(QStringLiteral("Repouso"), {0, 0.5, 15, 4}).bold().named(QStringLiteral("LabelRepouso"));
    repouso.expression([this](const PrintContext &) -> QVariant { return m_cab->repouso; }, {16, 0.5, 120, 4});
    repouso.label(QStringLiteral("Isolamento"), {0, 5, 18, 4}).bold().named(QStringLiteral("LabelIsolamento"));
    repouso.expression([this](const PrintContext &) -> QVariant { return m_cab->isolamento; }, {19, 5, 120, 4});
    repouso.beforePrint = [this](ReportBand &b, bool &imprime) {
        const bool temRepouso = !m_cab->repouso.isEmpty();
        const bool temIsolamento = !m_cab->isolamento.trimmed().isEmpty();
        b.element(QStringLiteral("LabelRepouso"))->visible = temRepouso;
        b.element(QStringLiteral("LabelIsolamento"))->visible = temIsolamento;
        // Isolation sits on the second line, ending at 9 mm, so its presence calls for the full
        // 9.3. With rest alone the band shrinks to 4.8, enough for the first line ending at 4.5.
        b.height = temIsolamento ? 9.3 : 4.8;
        imprime = temIsolamento || temRepouso;
    };
}

// Builds one section: an optional header and a row band reused for every line. The row source
// supplies only INDICE; the hook uses it to fetch the Linha with the texts, flags and hour cells.
void TFicha_Prescricao::montaSecao(Grupo grupo, const QString &titulo, bool cabecalhoSempre)
{
    auto fonte = std::make_unique<MemoryRowSource>(QStringList{QStringLiteral("INDICE")});
    DataBand &sub = detail().addSubDetail(fonte.get(), 5);
    // Moving the unique_ptr does not move the source itself, so the pointer already given to
    // addSubDetail stays valid. m_fontes owns it from here on.
    m_fontes[size_t(grupo)] = std::move(fonte);
    if (!titulo.isEmpty()) {
        ReportBand &cab = sub.header(4.5);
        cab.keepTogether = true;
        cab.name = QStringLiteral("Cabecalho_") + QString::number(grupo);
        cab.label(titulo, {0, 0.3, XGrade - 1, 4}).bold().underline().fontSize(9);
        // A header without this hook prints unconditionally, which is what cabecalhoSempre asks
        // for.
        if (!cabecalhoSempre)
            cab.beforePrint = [this](ReportBand &, bool &imprime) { imprime = m_cab->cabecalhosSecao; };
    }
    ReportBand &linha = sub.band();
    linha.name = QStringLiteral("Linha_") + QString::number(grupo);
    linha.line(QLineF(0, 0, XGrade + 12 * LarguraCelula, 0), 0.1).named(QStringLiteral("RegraTopo"));
    // Both icons occupy the same spot in the 5 mm left of the text; the hook shows each one by its
    // own flag.
    linha.image(figura(QStringLiteral("Alergia")), {0.3, 0.6, 3.6, 3.6}).named(QStringLiteral("QRImage4"));
    linha.image(figura(QStringLiteral("AltaVigilancia")), {0.3, 0.6, 3.6, 3.6}).named(QStringLiteral("QRImage5"));
    linha.label(QString(), {XTexto, 0.6, LarguraTexto, 4}).named(QStringLiteral("Texto")).wrap();
    linha.label(QString(), {XObs, 0.6, LarguraObs, 4}).named(QStringLiteral("Obs1")).fontSize(7).wrap();
    for (int i = 1; i <= 12; ++i) {
        // Cell 1 starts at 159 and cell 12 at 159 + 11 * 9.7 = 265.7, ending at 275.4.
        const QRectF r(XGrade + (i - 1) * LarguraCelula, 0, LarguraCelula, 5);
        linha.shape(ShapeKind::Rectangle, r).pen(0.1);
        linha.image(QImage(), {r.x() + 0.4, 0.7, 3.4, 3.4}).named(nomeIcone(grupo, i));
        linha.label(QString(), r.adjusted(0.3, 0.7, -0.5, 0)).named(nomeCelula(grupo, i)).fontSize(7);
    }
    // The hook captures this plain pointer, so the group's entry in m_fontes must not be replaced
    // while the bands are in use.
    MemoryRowSource *f = m_fontes[size_t(grupo)].get();
    linha.beforePrint = [this, grupo, f](ReportBand &b, bool &imprime) {
        const Secao *s = secao(grupo);
        const int indice = f->value(0).toInt();
        // Drops a row whose section is not loaded or whose index is outside its lines: with three
        // lines, 0 to 2 print and 3 is skipped. This also protects the at() call below.
        if (!s || indice < 0 || indice >= int(s->linhas.size())) {
            imprime = false;
            return;
        }
        const Linha &l = s->linhas.at(size_t(indice));
        imprime = l.imprime;
        ReportElement *texto = b.element(QStringLiteral("Texto"));
        texto->text = l.texto;
        // The same element serves all rows, so colour and strike-out are set in both cases.
        // Setting them only for suspended lines would leave the next rows red and struck out.
        texto->color = l.suspenso ? Vermelho : QColor(Qt::black);
        texto->font.strikeOut = l.suspenso;
        b.element(QStringLiteral("Obs1"))->text = l.obs1;
        b.element(QStringLiteral("RegraTopo"))->visible = l.regraTopo;
        b.element(QStringLiteral("QRImage4"))->visible = l.alergia;
        b.element(QStringLiteral("QRImage5"))->visible = l.altaVigilancia;
        for (int i = 1; i <= 12; ++i) {
            const Celula &c = l.celulas.at(size_t(i - 1));
            ReportElement *cel = b.element(nomeCelula(grupo, i));
            cel->text = c.texto;
            cel->font.bold = c.destaque;
            // The cell chooses only the horizontal alignment; the vertical centring is added for
            // all of them.
            cel->alignment = c.alinhamento | Qt::AlignVCenter;
            // An empty icon name clears the picture, which would otherwise remain from the
            // previous row.
            b.element(nomeIcone(grupo, i))->image = c.icone.isEmpty() ? QImage() : figura(c.icone);
        }
    };
}

void TFicha_Prescricao::montaResumo()
{
    // The heights here are in designed units: 100 * 0.265 gives a band of 26.5 mm.
    ReportBand &resumo = summary(100 * Unidade);
    resumo.name = QStringLiteral("Resumo");
    double y = 2;
    // Each word is both the caption and the resource name passed to figura, so changing a caption
    // here would also change the picture it looks for.
    for (const char *legenda : {"Aprazado", "Checado", "Rodelado"}) {
        const QString n = QString::fromLatin1(legenda);
        resumo.image(figura(n), {0, y, 3.6, 3.6});
        resumo.label(n, {5, y, 25, 4});
        y += 5;
    }
    resumo.label(QString(), {35, 1, 110, 92 * Unidade}).named(QStringLiteral("ListaEnfermagem")).fontSize(7).wrap(false);
    resumo.image(QImage(), {160, 1, 60, 15}).named(QStringLiteral("Assinatura"));
    // Hidden until CarregaAssinatura supplies an image.
    resumo.element(QStringLiteral("Assinatura"))->visible = false;
    resumo.line(QLineF(160, 63 * Unidade, 270, 63 * Unidade), 0.3).named(QStringLiteral("Separador"));
    resumo.expression([this](const PrintContext &) -> QVariant { return m_cab->medico; }, {160, 66 * Unidade, 110, 4})
        .named(QStringLiteral("w_Medico"))
        .alignCenter()
        .bold();
    resumo.expression([this](const PrintContext &) -> QVariant { return m_cab->crm; }, {185, 81 * Unidade, 30, 4})
        .named(QStringLiteral("w_CRM"))
        .alignRight();
    resumo.label(QStringLiteral("/"), {215, 81 * Unidade, 3, 4}).named(QStringLiteral("w_Barra"));
    resumo.expression([this](const PrintContext &) -> QVariant { return m_cab->ufcrm; }, {218, 81 * Unidade, 15, 4})
        .named(QStringLiteral("w_UF"));
    // Places the signature block for each print, because the same elements serve both layouts. A
    // digital signature needs more room above the line, so the separator goes from 63 * 0.265 =
    // 16.7 mm down to 82 * 0.265 = 21.7. Both positions are assigned outright, never added to the
    // current one, so repeated prints do not drift.
    resumo.beforePrint = [this](ReportBand &b, bool &) {
        const Cabecalho &c = *m_cab;
        ReportElement *lista = b.element(QStringLiteral("ListaEnfermagem"));
        lista->text = m_listaEnfermagem;
        lista->rect.setHeight((c.digital ? 99 : 92) * Unidade);
        const double separador = (c.digital ? 82 : 63) * Unidade;
        ReportElement *linha = b.element(QStringLiteral("Separador"));
        linha->rect = QRectF(QPointF(160, separador), QPointF(270, separador));
        b.element(QStringLiteral("w_Medico"))->rect.moveTop((c.digital ? 86 : 66) * Unidade);
        for (const char *n : {"w_CRM", "w_Barra", "w_UF"})
            b.element(QString::fromLatin1(n))->rect.moveTop((c.digital ? 102 : 81) * Unidade);
        // With semCarimbo the line, the name and the registration all go, leaving the space empty.
        for (const char *n : {"Separador", "w_Medico", "w_CRM", "w_Barra", "w_UF"})
            b.element(QString::fromLatin1(n))->visible = !c.semCarimbo;
    };

    ReportBand &justificativas = resumo.child(10);
    justificativas.name = QStringLiteral("QRBand9");
    // Starts hidden, and filling m_justificativas does not reveal it; the band's visible flag,
    // reachable through QRBand9(), has to be set as well.
    justificativas.visible = false;
    justificativas.label(QStringLiteral("Justificativas Medicações Suspensas:"), {0, 1, 120, 4})
        .bold()
        .textColor(Vermelho);
    justificativas.expression([this](const PrintContext &) -> QVariant { return m_justificativas; },
                              {0, 5.5, page.contentRect().width(), 4})
        .named(QStringLiteral("QRJustificativa"))
        .wrap();
}

void TFicha_Prescricao::montaRodape()
{
    ReportBand &rodape = m_mobilia.Rodape(QStringLiteral("xFicha_Prescricao"));
    // Makes room for the extra line of fields, which ends at 9.3 + 4 = 13.3 mm.
    rodape.height = 13.5;
    const double largura = page.contentRect().width();
    rodape.label(QStringLiteral("Nº prescrição:"), {1, 9.3, 24, 4}).bold();
    rodape.expression([this](const PrintContext &) -> QVariant { return m_cab->numero; }, {25, 9.3, 25, 4});
    rodape.label(QStringLiteral("Digitador:"), {60, 9.3, 18, 4}).bold();
    rodape.expression([this](const PrintContext &) -> QVariant { return m_cab->digitador; }, {78, 9.3, 80, 4})
        .named(QStringLiteral("w_Digitador"));
    rodape.label(QStringLiteral("Impresso:"), {largura - 100, 9.3, 18, 4}).bold();
    rodape.expression([this](const PrintContext &) -> QVariant { return m_cab->impresso; },
                      {largura - 82, 9.3, 80, 4})
        .named(QStringLiteral("w_Impresso"));
    // Keeps the hook that came with the footer and runs it first, then applies the grey background
    // so that it has the last word.
    auto anterior = rodape.beforePrint;
    rodape.beforePrint = [anterior](ReportBand &b, bool &imprime) {
        if (anterior)
            anterior(b, imprime);
        b.background = QColor(0xE0, 0xE0, 0xE0);
    };
}
