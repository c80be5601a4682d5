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

QString n(const char *t) { return QString::fromUtf8(t); }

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
    : FichaInternacao(dados, n("Ficha Antibiótico")), m_fatura(fatura), m_imagens(imagens)
{
    printIfEmpty = true;
    const double w = page.contentRect().width();

    ReportBand &cab = pageHeader(0);
    double y = m_mobilia.BlocoEmpresa(cab, QString()) + 1;
    campo(cab, "COMISSAO", {0, y, w, 5}).bold().alignCenter();
    cab.label(n("SOLICITAÇÃO DE ANTIBIÓTICO DE USO RESTRITO"), {0, y + 6, w, 6}).bold().fontSize(11).alignCenter();
    cab.height = y + 14;

    ReportBand &t = titleBand(0);
    linha(t, 0, 2, n("Nome:"), "NOME", 14, 110);
    linha(t, 126, 2, n("Admissão:"), "A_DATA", 18, 30);
    linha(t, 0, 8, n("Leito:"), "LEITO", 14, 80);
    linha(t, 98, 8, n("REGISTRO:"), "varcps", 20, 30);
    linha(t, 150, 8, n("DATA:"), "DATA", 12, 28);
    linha(t, 0, 14, n("nº da Guia de Solicitação:"), "INDICE", 44, 30);
    linha(t, 0, 20, n("Sexo:"), "SEXO", 14, 16);
    linha(t, 34, 20, n("Nasc:"), "NASC", 12, 24);
    linha(t, 74, 20, n("Gestante:"), "GESTANTE", 18, 12);
    linha(t, 108, 20, n("Peso:"), "PESO", 12, 20);
    t.label(n("Clereance de Creatina (se houver):"), {0, 26, 60, 4}).bold();
    t.line(QLineF(60, 30, w, 30));
    t.label(n("DIAGNÓSTICO DE BASE:"), {0, 33, 60, 4}).bold();
    campo(t, "DIAGNOSTICO", {0, 38, w, 10}).wrap(false);

    // the five antimicrobials as a ruled table
    const double topo = 50;
    struct Coluna {
        const char *titulo;
        const char *campo;
        double x, largura;
    };
    const Coluna colunas[] = {{"Antimicrobiana", "ANTIMICROBIANO", 0, 70}, {"Dose Diária", "DOSEDIARIA", 70, 24},
                              {"VIA", "VIA", 94, 30},       {"Tempo", "TEMPO", 124, 18},
                              {"Inicio", "INICIO", 142, 24}, {"Final", "FINAL", 166, 24}};
    t.shape(ShapeKind::Rectangle, {0, topo, w, 6 * 6}).named(n("Tabela"));
    for (const Coluna &c : colunas) {
        t.label(n(c.titulo), {c.x + 1, topo + 1, c.largura - 2, 4}).bold();
        for (int i = 1; i <= 5; ++i) {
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
    fim.label(n("JUSTIFICATIVA"), {0, 2, w, 4}).bold();
    campo(fim, "JUSTIFICATIVA", {0, 7, w, 26}).wrap(false);
    fim.label(n("PLANO TERAPÊUTICO"), {0, 35, w, 4}).bold();
    campo(fim, "PLANOTERAPEUTICO", {0, 40, w, 26}).wrap(false);
    fim.image(QImage(), {w / 2 - 30, 70, 60, 18}).named(n("Assinatura"));
    fim.element(n("Assinatura"))->visible = false;
    fim.line(QLineF(w / 2 - 45, 89, w / 2 + 45, 89));
    campo(fim, "MEDICO", {0, 90, w, 4}).alignCenter();
    campo(fim, "CONSELHO", {0, 95, w, 4}).alignCenter();
    fim.height = 100;

    m_mobilia.Rodape(n("Ficha_Antibiotico2"));

    beforePrint = [this](Report &) {
        m_v.clear();
        const QString titulo = parametro("TituloCCIH");
        poe("COMISSAO", titulo.isEmpty() ? LinhaComissao : titulo);
        poe("varcps", varcps);
        leSolicitacao();
    };
}

bool TFicha_Antibiotico2::AssinaturaVisivel() const
{
    const ReportElement *e = element(QStringLiteral("Assinatura"));
    return e && e->visible && !e->image.isNull();
}

void TFicha_Antibiotico2::leSolicitacao()
{
    Query q(m_fatura);
    q.setSql(n("Select  *\nFROM REL_USO_ANTIBIOTICO\nWHERE INDICE = :INDICE"));
    q.setParam(n("INDICE"), INDICE);
    q.exec();
    qint64 usuario = 0;
    if (!q.eof()) {
        for (const char *c : {"INDICE", "DATA", "NOMEPAC", "DIAGNOSTICO", "JUSTIFICATIVA", "PLANOTERAPEUTICO"})
            poe(c, texto(q.fieldByName(n(c))));
        for (int i = 1; i <= 5; ++i)
            for (const char *c : {"ANTIMICROBIANO", "DOSEDIARIA", "VIA", "TEMPO", "INICIO", "FINAL"}) {
                const QString chave = n(c) + QString::number(i);
                m_v.insert(chave, texto(q.fieldByName(chave)));
            }
        poe("NOME", v("NOMEPAC"));
        lePaciente(q.fieldByName(n("PRESCRICAO")).isNull() ? 0 : q.fieldByName(n("PRESCRICAO")).asLargeInt());
        usuario = q.fieldByName(n("USER1")).isNull() ? 0 : q.fieldByName(n("USER1")).asLargeInt();
    }
    leProfissional(usuario);
}

void TFicha_Antibiotico2::lePaciente(qint64 prescricao)
{
    Query q(m_fatura);
    q.setSql(n("SELECT paciente.a_nome, cps1.codigocps, cps1.a_data, paciente.NASC, paciente.SEXO, CPS1.PESO, "
               "CPS1.TIPOATEND1, CPS1.TIPOINTERNAOBSTR\n"
               "FROM notamed\n"
               "INNER JOIN cps1 ON (cps1.codigocps = notamed.codigocps)\n"
               "INNER JOIN paciente ON (paciente.codigopac = cps1.codigopac)\n"
               "where notamed.a_notamed = :a_notamed"));
    q.setParam(n("a_notamed"), prescricao);
    q.exec();
    poe("GESTANTE", n("Não"));
    if (q.eof())
        return;
    if (!q.fieldByName(n("A_NOME")).asString().trimmed().isEmpty())
        poe("NOME", q.fieldByName(n("A_NOME")).asString());
    poe("A_DATA", texto(q.fieldByName(n("A_DATA"))));
    poe("NASC", texto(q.fieldByName(n("NASC"))));
    poe("SEXO", q.fieldByName(n("SEXO")).asString());
    const Field &peso = q.fieldByName(n("PESO"));
    poe("PESO", peso.isNull() ? QString()
                          : QLocale(QLocale::Portuguese, QLocale::Brazil).toString(peso.asDecimal().toDouble(), 'g', 6));
    poe("GESTANTE", q.fieldByName(n("TIPOINTERNAOBSTR")).asString().trimmed() == u"1" ? n("Sim") : n("Não"));
    leLeito(q.fieldByName(n("CODIGOCPS")).asLargeInt());
}

void TFicha_Antibiotico2::leLeito(qint64 atendimento)
{
    Query q(m_fatura);
    // The open movement (no exit yet) is the patient's present bed: it comes last, after the
    // movements that ended, the last of which is the bed of a discharged patient.
    q.setSql(n("SELECT Inter4.DATAFIM, Inter4.HORAFIM, Inter4.CODIGOINT,\n"
               "Inter4.LEITO, Alas.A_NOME, Leitos.A_NOME AS A_NOME1\n"
               "FROM INTER4\n"
               "INNER JOIN ALAS ON (ALAS.A_ALA = INTER4.A_ALA)\n"
               "LEFT JOIN LEITOS ON (LEITOS.LEITO = INTER4.LEITO)\n"
               "WHERE Inter4.CODIGOINT = :CODIGOCPS\n"
               "ORDER BY Inter4.DATAFIM NULLS LAST, Inter4.HORAFIM NULLS LAST, Inter4.INTER4NO\n"
               "ASC"));
    q.setParam(n("CODIGOCPS"), atendimento);
    q.open();
    QString leito;
    for (; !q.eof(); q.next())
        leito = q.fieldByName(n("LEITO")).isNull() || q.fieldByName(n("A_NOME1")).isNull()
                    ? QString()
                    : q.fieldByName(n("A_NOME")).asString().trimmed() + u',' + q.fieldByName(n("A_NOME1")).asString().trimmed();
    poe("LEITO", leito);
}

void TFicha_Antibiotico2::leProfissional(qint64 codigo)
{
    qint64 medico = codigo;
    if (medico < 1) {
        // the request names no professional: the logged user's own, when the user is one
        medico = 0;
        if (m_dados) {
            Query u(m_fatura);
            u.setSql(n("SELECT MEDICO FROM USUARIOS WHERE CODIGO = :CODIGO"));
            u.setParam(n("CODIGO"), m_dados->VendedorCODIGO());
            u.exec();
            if (!u.eof() && !u.field(0).isNull())
                medico = u.field(0).asLargeInt();
        }
    }
    mostraAssinatura(QImage());
    Query q(m_fatura);
    q.setSql(n("SELECT A_MEDICOS, A_NOME, A_CREMEB, UFCREMEB, TIPOCONSELHO FROM MEDICOS WHERE A_MEDICOS = :MEDICO"));
    q.setParam(n("MEDICO"), medico);
    q.exec();
    if (q.eof())
        return;
    poe("MEDICO", q.fieldByName(n("A_NOME")).asString());
    poe("CONSELHO", q.fieldByName(n("TIPOCONSELHO")).asString().trimmed() + u':' + q.fieldByName(n("A_CREMEB")).asString().trimmed()
                        + n(" / ") + q.fieldByName(n("UFCREMEB")).asString().trimmed());
    leAssinatura(q.fieldByName(n("A_MEDICOS")).asLargeInt());
}

void TFicha_Antibiotico2::leAssinatura(qint64 medico)
{
    if (!m_imagens)
        return;
    const QByteArray figura = ImageStore::figura(*m_imagens, n("medicos") + QString::number(medico), n("ASSINATURA"));
    mostraAssinatura(figura.isEmpty() ? QImage() : QImage::fromData(figura));
}

void TFicha_Antibiotico2::mostraAssinatura(const QImage &imagem)
{
    if (ReportElement *e = element(QStringLiteral("Assinatura"))) {
        e->image = imagem;
        e->visible = !imagem.isNull();
    }
}
