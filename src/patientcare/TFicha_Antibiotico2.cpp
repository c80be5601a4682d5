/*
 * Prints one request for a restricted antibiotic. The constructor draws the fixed form, whose
 * slots are named by keys, and beforePrint empties the value map and fills it again for the
 * current INDICE. Reading runs as a chain: leSolicitacao takes the request and passes its
 * prescription to lePaciente, which passes the attendance to leLeito; leProfissional then finds
 * who signs and leAssinatura fetches the picture. A key in the layout must match the key given to
 * poe, or its slot stays empty.
 */
#include "patientcare/TFicha_Antibiotico2.h"

#include "core/TDados.h"
#include "data/Decimal.h"
#include "data/Query.h"
#include "imagens/ImageStore.h"
#include "report/ReportElement.h"
#include "rtf/TextoRtf.h"

#include <QImage>
#include <QLocale>

namespace {

// Turns a field into printable text: null gives an empty string, a date or timestamp becomes
// dd/MM/yyyy without its time, and rich text is reduced to its plain words. Other values pass as
// they are.
QString texto(const Field &f)
{
    if (f.isNull())
        return {};
    const QVariant v = f.value();
    if (v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime)
        return f.asDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString s = f.asString();
    return TextoRtf::ehRtf(s) ? TextoRtf::texto(s) : s;
}

} // namespace

TFicha_Antibiotico2::TFicha_Antibiotico2(TDados *dados, Transaction &fatura, Transaction *imagens)
    : FichaInternacao(dados, QStringLiteral("Ficha Antibiótico")), m_fatura(fatura), m_imagens(imagens)
{
    printIfEmpty = true;
    const double w = page.contentRect().width();

    ReportBand &cab = pageHeader(0);
    double y = m_mobilia.BlocoEmpresa(cab, QString()) + 1;
    campo(cab, "COMISSAO", {0, y, w, 5}).bold().alignCenter();
    cab.label(QStringLiteral("SOLICITAÇÃO DE ANTIBIÓTICO DE USO RESTRITO"), {0, y + 6, w, 6})
        .bold()
        .fontSize(11)
        .alignCenter();
    cab.height = y + 14;

    ReportBand &t = titleBand(0);
    linha(t, 0, 2, QStringLiteral("Nome:"), "NOME", 14, 110);
    linha(t, 126, 2, QStringLiteral("Admissão:"), "A_DATA", 18, 30);
    linha(t, 0, 8, QStringLiteral("Leito:"), "LEITO", 14, 80);
    linha(t, 98, 8, QStringLiteral("REGISTRO:"), "varcps", 20, 30);
    linha(t, 150, 8, QStringLiteral("DATA:"), "DATA", 12, 28);
    linha(t, 0, 14, QStringLiteral("nº da Guia de Solicitação:"), "INDICE", 44, 30);
    linha(t, 0, 20, QStringLiteral("Sexo:"), "SEXO", 14, 16);
    linha(t, 34, 20, QStringLiteral("Nasc:"), "NASC", 12, 24);
    linha(t, 74, 20, QStringLiteral("Gestante:"), "GESTANTE", 18, 12);
    linha(t, 108, 20, QStringLiteral("Peso:"), "PESO", 12, 20);
    t.label(QStringLiteral("Clereance de Creatina (se houver):"), {0, 26, 60, 4}).bold();
    t.line(QLineF(60, 30, w, 30));
    t.label(QStringLiteral("DIAGNÓSTICO DE BASE:"), {0, 33, 60, 4}).bold();
    campo(t, "DIAGNOSTICO", {0, 38, w, 10}).wrap(false);

    // the five antimicrobials as a ruled table
    const double topo = 50;
    struct Coluna {
        const char *titulo;
        const char *campo;
        double x, largura;
    };
    // Each x is the sum of the widths before it (0, 70, 94, 124, 142, 166), so a changed width
    // moves every column to its right. The second entry is the start of the field name, completed
    // by the row number.
    const Coluna colunas[] = {{"Antimicrobiana", "ANTIMICROBIANO", 0, 70}, {"Dose Diária", "DOSEDIARIA", 70, 24},
                              {"VIA", "VIA", 94, 30},       {"Tempo", "TEMPO", 124, 18},
                              {"Inicio", "INICIO", 142, 24}, {"Final", "FINAL", 166, 24}};
    // Six rows of 6, the captions and five drugs, make the table 36 high, from 50 to 86. The fifth
    // row's text sits at 50 + 1 + 30 = 81.
    t.shape(ShapeKind::Rectangle, {0, topo, w, 6 * 6}).named(QStringLiteral("Tabela"));
    for (const Coluna &c : colunas) {
        t.label(QString::fromUtf8(c.titulo), {c.x + 1, topo + 1, c.largura - 2, 4}).bold();
        for (int i = 1; i <= 5; ++i) {
            // For example VIA in row 3 gives the key VIA3, the same name leSolicitacao reads from
            // the query and stores.
            const QByteArray chave = QByteArray(c.campo) + QByteArray::number(i);
            campo(t, chave.constData(), {c.x + 1, topo + 1 + 6 * i, c.largura - 2, 4});
        }
        if (c.x > 0)
            t.line(QLineF(c.x, topo, c.x, topo + 36));
    }
    for (int i = 1; i <= 5; ++i)
        t.line(QLineF(0, topo + 6 * i, w, topo + 6 * i));
    t.height = topo + 38;

    ReportBand &fim = summary(0);
    fim.label(QStringLiteral("JUSTIFICATIVA"), {0, 2, w, 4}).bold();
    campo(fim, "JUSTIFICATIVA", {0, 7, w, 26}).wrap(false);
    fim.label(QStringLiteral("PLANO TERAPÊUTICO"), {0, 35, w, 4}).bold();
    campo(fim, "PLANOTERAPEUTICO", {0, 40, w, 26}).wrap(false);
    // The picture starts empty and hidden; mostraAssinatura finds it by this name and shows it
    // once there is an image.
    fim.image(QImage(), {w / 2 - 30, 70, 60, 18}).named(QStringLiteral("Assinatura"));
    fim.element(QStringLiteral("Assinatura"))->visible = false;
    fim.line(QLineF(w / 2 - 45, 89, w / 2 + 45, 89));
    campo(fim, "MEDICO", {0, 90, w, 4}).alignCenter();
    campo(fim, "CONSELHO", {0, 95, w, 4}).alignCenter();
    fim.height = 100;

    m_mobilia.Rodape(QStringLiteral("Ficha_Antibiotico2"));

    // The map is cleared first so that a second print with another INDICE keeps nothing of the
    // request before it.
    beforePrint = [this](Report &) {
        m_v.clear();
        const QString titulo = parametro("TituloCCIH");
        poe("COMISSAO", titulo.isEmpty() ? LinhaComissao : titulo);
        poe("varcps", varcps);
        leSolicitacao();
    };
}

// Reads the state that the last mostraAssinatura left in the element, so it answers for a print
// only after that print has been prepared.
bool TFicha_Antibiotico2::AssinaturaVisivel() const
{
    const ReportElement *e = element(QStringLiteral("Assinatura"));
    return e && e->visible && !e->image.isNull();
}

// Loads the request and starts the other reads. When INDICE matches no row, the patient and bed
// are skipped but leProfissional still runs with code 0, which falls back to the logged user.
void TFicha_Antibiotico2::leSolicitacao()
{
    Query q(m_fatura);
    q.setSql(QStringLiteral("Select  *\nFROM REL_USO_ANTIBIOTICO\nWHERE INDICE = :INDICE"));
    q.setParam(QStringLiteral("INDICE"), INDICE);
    q.exec();
    qint64 usuario = 0;
    if (!q.eof()) {
        for (const char *c : {"INDICE", "DATA", "NOMEPAC", "DIAGNOSTICO", "JUSTIFICATIVA", "PLANOTERAPEUTICO"})
            poe(c, texto(q.fieldByName(c)));
        for (int i = 1; i <= 5; ++i)
            for (const char *c : {"ANTIMICROBIANO", "DOSEDIARIA", "VIA", "TEMPO", "INICIO", "FINAL"}) {
                const QString chave = QString::fromUtf8(c) + QString::number(i);
                m_v.insert(chave, texto(q.fieldByName(chave)));
            }
        // The name written on the request goes in first as a fallback; lePaciente replaces it only
        // when the patient's record has a name that is not blank.
        poe("NOME", v("NOMEPAC"));
        lePaciente(q.fieldByName("PRESCRICAO").asLargeInt());
        usuario = q.fieldByName("USER1").asLargeInt();
    }
    leProfissional(usuario);
}

void TFicha_Antibiotico2::lePaciente(qint64 prescricao)
{
    Query q(m_fatura);
    q.setSql(
        QStringLiteral("SELECT paciente.a_nome, cps1.codigocps, cps1.a_data, paciente.NASC, paciente.SEXO, CPS1.PESO, "
                       "CPS1.TIPOATEND1, CPS1.TIPOINTERNAOBSTR\n"
                       "FROM notamed\n"
                       "INNER JOIN cps1 ON (cps1.codigocps = notamed.codigocps)\n"
                       "INNER JOIN paciente ON (paciente.codigopac = cps1.codigopac)\n"
                       "where notamed.a_notamed = :a_notamed"));
    q.setParam(QStringLiteral("a_notamed"), prescricao);
    q.exec();
    // Put before the query result is tested, so the form says "Não" even when the prescription
    // leads to no attendance.
    poe("GESTANTE", QStringLiteral("Não"));
    if (q.eof())
        return;
    if (!q.fieldByName("A_NOME").asString().trimmed().isEmpty())
        poe("NOME", q.fieldByName("A_NOME").asString());
    poe("A_DATA", texto(q.fieldByName("A_DATA")));
    poe("NASC", texto(q.fieldByName("NASC")));
    poe("SEXO", q.fieldByName("SEXO").asString());
    const Field &peso = q.fieldByName("PESO");
    // Brazilian format with up to six significant digits: a weight of 72.5 prints as 72,5. A null
    // weight stays blank instead of printing as zero.
    poe("PESO", peso.isNull() ? QString()
                          : QLocale(QLocale::Portuguese, QLocale::Brazil).toString(peso.asDecimal().toDouble(), 'g', 6));
    poe("GESTANTE",
        q.fieldByName("TIPOINTERNAOBSTR").asString().trimmed() == u"1" ? QStringLiteral("Sim") : QStringLiteral("Não"));
    leLeito(q.fieldByName("CODIGOCPS").asLargeInt());
}

void TFicha_Antibiotico2::leLeito(qint64 atendimento)
{
    Query q(m_fatura);
    // The open movement (no exit yet) is the patient's present bed: it comes last, after the
    // movements that ended, the last of which is the bed of a discharged patient.
    q.setSql(QStringLiteral("SELECT Inter4.DATAFIM, Inter4.HORAFIM, Inter4.CODIGOINT,\n"
                            "Inter4.LEITO, Alas.A_NOME, Leitos.A_NOME AS A_NOME1\n"
                            "FROM INTER4\n"
                            "INNER JOIN ALAS ON (ALAS.A_ALA = INTER4.A_ALA)\n"
                            "LEFT JOIN LEITOS ON (LEITOS.LEITO = INTER4.LEITO)\n"
                            "WHERE Inter4.CODIGOINT = :CODIGOCPS\n"
                            "ORDER BY Inter4.DATAFIM NULLS LAST, Inter4.HORAFIM NULLS LAST, Inter4.INTER4NO\n"
                            "ASC"));
    q.setParam(QStringLiteral("CODIGOCPS"), atendimento);
    q.open();
    QString leito;
    // Every movement overwrites the text, so the last row decides. Ward "UTI" and bed "05" give
    // "UTI,05"; a last movement without a bed, or whose bed is not in LEITOS, leaves the line
    // blank even if an earlier one had a bed.
    for (; !q.eof(); q.next())
        leito =
            q.fieldByName("LEITO").isNull() || q.fieldByName("A_NOME1").isNull()
                ? QString()
                : q.fieldByName("A_NOME").asString().trimmed() + u',' + q.fieldByName("A_NOME1").asString().trimmed();
    poe("LEITO", leito);
}

// Finds the professional who signs: the given code when it is 1 or more, otherwise the one linked
// to the logged user, otherwise 0. If MEDICOS has no such row, the name and council lines stay
// empty.
void TFicha_Antibiotico2::leProfissional(qint64 codigo)
{
    qint64 medico = codigo;
    if (medico < 1) {
        // the request names no professional: the logged user's own, when the user is one
        medico = 0;
        if (m_dados) {
            Query u(m_fatura);
            u.setSql(QStringLiteral("SELECT MEDICO FROM USUARIOS WHERE CODIGO = :CODIGO"));
            u.setParam(QStringLiteral("CODIGO"), m_dados->VendedorCODIGO());
            u.exec();
            if (!u.eof() && !u.field(0).isNull())
                medico = u.field(0).asLargeInt();
        }
    }
    // Must come before the early return below and the one in leAssinatura: the element outlives a
    // print, so the last professional's signature would otherwise appear under this one.
    mostraAssinatura(QImage());
    Query q(m_fatura);
    q.setSql(QStringLiteral(
        "SELECT A_MEDICOS, A_NOME, A_CREMEB, UFCREMEB, TIPOCONSELHO FROM MEDICOS WHERE A_MEDICOS = :MEDICO"));
    q.setParam(QStringLiteral("MEDICO"), medico);
    q.exec();
    if (q.eof())
        return;
    poe("MEDICO", q.fieldByName("A_NOME").asString());
    // Council "CRM", number "1234" and state "BA" print as "CRM:1234 / BA".
    poe("CONSELHO", q.fieldByName("TIPOCONSELHO").asString().trimmed() + u':'
                        + q.fieldByName("A_CREMEB").asString().trimmed() + QStringLiteral(" / ")
                        + q.fieldByName("UFCREMEB").asString().trimmed());
    leAssinatura(q.fieldByName("A_MEDICOS").asLargeInt());
}

// The picture is looked up by "medicos" plus the code, so professional 57 is medicos57. Without an
// image bank it returns at once and the signature stays cleared. Bytes that cannot be read as a
// picture give a null image, which hides the element just as a missing one does.
void TFicha_Antibiotico2::leAssinatura(qint64 medico)
{
    if (!m_imagens)
        return;
    const QByteArray figura = ImageStore::figura(*m_imagens, QStringLiteral("medicos") + QString::number(medico),
                                                 QStringLiteral("ASSINATURA"));
    mostraAssinatura(figura.isEmpty() ? QImage() : QImage::fromData(figura));
}

// Sets image and visibility together, so the element is visible only while it holds a picture.
void TFicha_Antibiotico2::mostraAssinatura(const QImage &imagem)
{
    if (ReportElement *e = element(QStringLiteral("Assinatura"))) {
        e->image = imagem;
        e->visible = !imagem.isNull();
    }
}
