/*
 * Lays out a landscape bed sheet with patient data, risk boxes, diet choices and ruled space for
 * notes, then fills it just before printing. The constructor places elements under string keys,
 * and preenche() puts values under the same keys, so the two spellings must agree. Filling may
 * switch the shared TDados to the insurer's company; the afterPrint hook switches it back.
 */
#include "patientcare/TEtiquetaLeito.h"

#include "core/FuncoesData.h"
#include "core/TDados.h"
#include "data/Dataset.h"
#include "data/Query.h"
#include "report/ReportElement.h"

#include <QColor>
#include <QImage>

// Blanks around the code are ignored, so " 7 " gives "7-Cirurgico". The neonatal flag matters only
// for code 5, and an unlisted code such as "1" gives an empty text.
QString TEtiquetaLeito::TipoInternacao(const QString &codigo, bool neonatal)
{
    const QString c = codigo.trimmed();
    if (c == u"0")
        return QStringLiteral("0-Nenhum");
    if (c == u"5")
        return neonatal ? QStringLiteral("5-NeoNatal") : QStringLiteral("5-Psiquiatria");
    if (c == u"6")
        return QStringLiteral("6-Clinico");
    if (c == u"7")
        return QStringLiteral("7-Cirurgico");
    if (c == u"8")
        return QStringLiteral("8-Obstetrico");
    if (c == u"9")
        return QStringLiteral("9-Pediátrico");
    return {};
}

TEtiquetaLeito::TEtiquetaLeito(TDados *dados) : FichaInternacao(dados, QStringLiteral("EtiquetaLeito"))
{
    page.orientation = PageOrientation::Landscape;
    page.margins = QMarginsF(10, 10, 6, 12);
    const double w = page.contentRect().width();

    ReportBand &cab = pageHeader(30);
    campo(cab, "EMP.APELIDO", {0, 0, w - 50, 8}).bold().fontSize(16);
    // The image starts empty; preenche() finds this element by the name LOGO, so the name must not
    // change alone.
    cab.image(QImage(), {w - 45, 0, 45, 12}).named(QStringLiteral("LOGO"));
    cab.line({0, 13, w, 13});
    linha(cab, 0, 15, QStringLiteral("Admissão:"), "CPS.A_DATAFAT", 18, 30);
    linha(cab, 60, 15, QStringLiteral("Setor:"), "w_Leito", 12, 90);
    linha(cab, 0, 21, QStringLiteral("Paciente:"), "PAC.A_NOME", 18, w - 80);
    linha(cab, w - 60, 21, QStringLiteral("Atendimento:"), "CPS.CODIGOCPS", 24, 36);
    cab.line({0, 27, w, 27});

    ReportBand &t = titleBand(150);
    linha(t, 0, 1, QStringLiteral("Nome da Mãe:"), "PAC.MAE", 24, 110);
    linha(t, 140, 1, QStringLiteral("Data de Nascimento:"), "PAC.NASC", 36, 30);
    linha(t, 0, 7, QStringLiteral("Idade:"), "w_Idade", 12, 110);
    linha(t, 140, 7, QStringLiteral("Tipo:"), "w_TipoIntercao", 12, 50);
    const struct {
        const char *texto;
        QColor cor;
    } riscos[] = {{"RISCO DE QUEDA", QColor(252, 216, 131)},        {"RISCO DE FLEBITE", QColor(255, 128, 128)},
                  {"RISCO DE ÚLCERA POR PRESSÃO", QColor(164, 192, 133)}, {"RISCO DE TVP", QColor(0, 128, 192)},
                  {"RISCO DE EXTUBAÇÃO", QColor(Qt::gray)},         {"RISCO DE BRONCOASPIRAÇÃO", QColor(128, 128, 64)},
                  {"RISCO DE INFECÇÃO", QColor(128, 0, 255)}};
    // The divisor and the loop limit both repeat the length of riscos, so adding a risk means
    // changing all three.
    const double caixa = w / 7;
    for (int i = 0; i < 7; ++i) {
        t.shape(ShapeKind::Rectangle, {i * caixa, 15, caixa - 1, 16}).fill(riscos[i].cor);
        // The label is inset by 1 and filled with the box's own colour, so the text background
        // blends into the rectangle.
        t.label(QString::fromUtf8(riscos[i].texto), {i * caixa + 1, 16, caixa - 3, 14}).fill(riscos[i].cor).bold().wrap(false).alignCenter();
    }
    t.label(QStringLiteral("ALERGIA MEDICAMENTOSA OU ALIMENTAR"), {0, 35, 90, 5}).bold().textColor(Qt::red);
    t.label(QStringLiteral("SIM (        )     NÃO (       )"), {92, 35, 70, 5});
    t.label(QStringLiteral("SISTEMA DE CLASSIFICAÇÃO DE PACIENTE"), {0, 44, w, 5}).bold();
    const char *const cuidados[] = {"PAC. COM CUIDADOS MÍNIMOS", "PAC. COM CUIDADOS INTERMEDIÁRIOS",
                                    "PAC. COM CUIDADOS INTENSIVOS"};
    for (int i = 0; i < 3; ++i) {
        t.shape(ShapeKind::Rectangle, {i * w / 3, 50, w / 3 - 2, 10});
        t.label(QString::fromUtf8(cuidados[i]), {i * w / 3 + 1, 53, w / 3 - 4, 5}).alignCenter();
    }
    t.label(QStringLiteral("Tipo Dieta"), {0, 64, 40, 5}).bold();
    const char *const dietas[] = {"( ) Branda ", "( ) Pastosa", "( ) Líquida", "( ) Sonda", "( ) DM",
                                  "( ) HAS",      "( ) Laxante", "( ) Zero",    "( ) Outros ___________"};
    for (int i = 0; i < 9; ++i)
        t.label(QString::fromUtf8(dietas[i]), {i * w / 9, 70, w / 9, 5});
    t.label(QStringLiteral("OBSERVAÇÕES:"), {0, 80, 60, 5}).bold();
    // Draws five writing lines, at 92, 101, 110, 119 and 128; the next, 137, would pass the limit
    // and come too near the signature line at 142.
    for (double y = 92; y < 130; y += 9)
        t.line({0, y, w, y});
    t.line({w - 110, 142, w, 142});
    t.label(QStringLiteral("ENFERMEIRO - ASSINATURA / CARIMBO"), {w - 110, 143, 110, 5}).alignCenter();

    m_mobilia.Rodape(QStringLiteral("EtiquetaLeito"));
    beforePrint = [this](Report &) { preenche(); };
    // Only a positive saved code means there is a company to restore. Clearing it afterwards keeps
    // a later run from restoring it twice.
    afterPrint = [this](Report &) {
        if (m_dados && m_empresaAnterior > 0)
            m_dados->MudaEmpresa(m_empresaAnterior);
        m_empresaAnterior = 0;
    };
}

void TEtiquetaLeito::preenche()
{
    le();
    // Text that does not match dd/MM/yyyy gives an invalid QDate, which then goes into the age
    // functions.
    const QDate admissao = QDate::fromString(v("CPS.A_DATAFAT"), QStringLiteral("dd/MM/yyyy"));
    const QDate nascimento = QDate::fromString(v("PAC.NASC"), QStringLiteral("dd/MM/yyyy"));
    // The age functions receive the admission date, not today's, so a later reprint passes them
    // the same dates. The parameter chooses between the worded age and the plain number.
    poe("w_Idade", parametro("idadecompleta") == u"S" ? IdadePorExtenso(nascimento, admissao)
                                                       : QString::number(CalculaIdade(nascimento, admissao)));
    poe("w_TipoIntercao", TipoInternacao(v("CPS.TIPOATEND1"), parametro("PEDIATRIAPARANEONATAL") == u"S"));
    // Reset before the early return, so that afterPrint leaves the company alone when there is no
    // TDados or no attendance was found.
    m_empresaAnterior = 0;
    if (!m_dados || !m_achou)
        return;
    // Takes the attendance's latest INTER4 row by date and then hour. The inner joins drop a row
    // whose ward or bed is not registered.
    Query q(m_dados->CPS1().transaction());
    q.setSql(QStringLiteral("SELECT FIRST 1 A.A_NOME, L.A_NOME AS NOMELEITO FROM INTER4 I4 "
                            "INNER JOIN ALAS A ON (I4.A_ALA = A.A_ALA) INNER JOIN LEITOS L ON (I4.LEITO = L.LEITO) "
                            "WHERE I4.CODIGOINT = :CPS ORDER BY I4.DATA DESC, I4.HORA DESC"));
    q.setParam(QStringLiteral("CPS"), Atendimento);
    q.exec();
    // With no row left, an empty text is put in the field.
    poe("w_Leito", q.eof() ? QString() : q.field(1).asString());
    // The insurer's company heads the sheet; a company field that is not a code is ignored
    // rather than pasted into the company query.
    bool numero = false;
    // toInt clears `numero` for blank or mixed text such as "12A"; zero and negative codes fail
    // the second test below. In those cases the current company stays.
    const int empresa = v("CONV.EMPRESA").trimmed().toInt(&numero);
    Dataset &e = m_dados->Empresas();
    if (numero && empresa > 0) {
        // The current code must be saved before MudaEmpresa. With no current company it is 0, and
        // afterPrint then restores nothing.
        m_empresaAnterior = e.active() && !e.isEmpty() ? e.fieldByName("CODIGO").asInteger() : 0;
        m_dados->MudaEmpresa(empresa);
    }
    // Runs whether or not the company was switched, so the sheet takes its name and logo from the
    // dataset's current record. Without one, both keep what they had.
    if (e.active() && !e.isEmpty()) {
        poe("EMP.APELIDO", e.fieldByName("APELIDO").asString());
        // Bytes that are not a readable picture give a null QImage.
        element(QStringLiteral("LOGO"))->image = QImage::fromData(e.fieldByName("LOGO").asBytes());
    }
}
