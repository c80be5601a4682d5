/*
 * Fills a map of printable texts for one attendance and lets report bands print from it. A print
 * runs le(), which positions the shared account, patient and insurer datasets, formats their
 * fields as text and stores them under keys such as "CPS.A_CID". The elements built by campo() and
 * linha() look their key up in that map only when they are printed. diagnostico(),
 * procedimentoPrincipal() and profissional() run queries of their own but take their defaults from
 * the map, so they must come after le().
 */
#include "patientcare/FichaInternacao.h"

#include "core/ContextoSistema.h"
#include "core/FuncoesData.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "data/Dataset.h"
#include "data/Query.h"
#include "report/ReportElement.h"
#include "rtf/TextoRtf.h"

namespace {

// Zero-based index of the WHERE line in the CPS1 select text. le() overwrites that line, so any
// change to the number of lines before it in that statement must be matched here.
constexpr int LinhaWhereCPS1 = 4;

// Formats by the type of the value rather than of the column: a timestamp of 30/12/1899 14:05
// prints "14:05", while one of 01/03/2026 14:05 prints "01/03/2026" and drops the time.
QString texto(const Field &f)
{
    if (f.isNull())
        return {};
    const QVariant v = f.value();
    if (v.metaType().id() == QMetaType::QDate)
        return f.asDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.metaType().id() == QMetaType::QDateTime) {
        const QDateTime d = f.asDateTime();
        // A time kept in a timestamp column on the database's zero day.
        return d.date() == QDate(1899, 12, 30) ? d.time().toString(QStringLiteral("hh:mm"))
                                               : d.date().toString(QStringLiteral("dd/MM/yyyy"));
    }
    if (v.metaType().id() == QMetaType::QTime)
        return f.asTime().toString(QStringLiteral("hh:mm"));
    return f.asString();
}

// Adds the current row under prefix plus upper-case field name, so lookups must use upper case.
// Without a current row nothing is inserted, and v() then returns an empty text for those keys.
void copia(Dataset &d, const QString &prefixo, QHash<QString, QString> &v)
{
    if (!d.active() || d.isEmpty() || d.eof())
        return;
    for (Field *f : d.fields())
        v.insert(prefixo + f->fieldName().toUpper(), texto(*f));
}

} // namespace

// m_mobilia is built from m_dados, so m_dados must stay declared first in the class. With neither
// an argument nor a system context m_dados is null, and le() then leaves the map empty.
FichaInternacao::FichaInternacao(TDados *dados, const QString &tituloJob)
    : m_dados(dados ? dados : (ContextoSistema::existe() ? ContextoSistema::atual().dados : nullptr)),
      m_mobilia(*this, m_dados)
{
    title = tituloJob;
    page.paper = PaperSize::A4;
    page.margins = QMarginsF(10, 10, 10, 10);
}

QString FichaInternacao::parametro(const char *nome) const
{
    return LeParametroEmpresa(QString::fromLatin1(nome)).trimmed();
}

// The order matters: the account row supplies the patient code, the insurer code and the doctor
// used by the later steps. The map is cleared first, so an attendance that is not found leaves no
// values from the previous print, and m_achou stays false.
void FichaInternacao::le()
{
    m_v.clear();
    m_achou = false;
    if (!m_dados)
        return;
    Dataset &cps = m_dados->CPS1();
    cps.close();
    // The statement is changed while the dataset is closed, so the following open runs it for this
    // attendance. Atendimento is an integer, which is why it can be joined to the text without
    // quoting.
    cps.selectSql()[LinhaWhereCPS1] = QStringLiteral("WHERE CPS1.CODIGOCPS = ") + QString::number(Atendimento);
    cps.open();
    if (cps.isEmpty())
        return;
    m_achou = true;
    copia(cps, QStringLiteral("CPS."), m_v);
    const Field &dataDaConta = cps.fieldByName("A_DATAFAT");
    const QDate admissao = dataDaConta.isNull() ? QDate() : dataDaConta.asDate();
    m_dados->FixaPaciente(cps.fieldByName("CODIGOPAC").asString());
    Dataset &pac = m_dados->Paciente();
    // A patient row fixed earlier on the same code may be stale: read it again.
    pac.close();
    pac.open();
    copia(pac, QStringLiteral("PAC."), m_v);
    QDate nascimento;
    if (pac.active() && !pac.isEmpty() && !pac.fieldByName("NASC").isNull())
        nascimento = pac.fieldByName("NASC").asDate();
    // The age is taken at the account's A_DATAFAT, not today, so a reprint made later shows the
    // same age.
    poe("IDADE", QString::number(CalculaIdade(nascimento, admissao)));
    Dataset &conv = m_dados->Convenio();
    if (!conv.active())
        conv.open();
    // When the insurer is not found no "CONV." key exists, and the table numbers read from the map
    // in procedimentoPrincipal() become 0.
    if (conv.locate(QStringLiteral("CONVENIO"), cps.fieldByName("CONVENIO").value()))
        copia(conv, QStringLiteral("CONV."), m_v);
    // Slots of the account's own tables.
    Query q(m_dados->CPS1().transaction());
    // RDB$DATABASE holds exactly one row, so the two LEFT JOINs return a row even when the doctor
    // or the procedure does not exist; the missing name is then null and one missing value does
    // not hide the other.
    q.setSql(QStringLiteral("SELECT M.A_NOME, S.GRUPOSUS FROM RDB$DATABASE "
                            "LEFT JOIN MEDICOS M ON M.A_MEDICOS = :MED "
                            "LEFT JOIN SERVICOS S ON S.CODIGOSERV = (SELECT FIRST 1 CODIGOSERV FROM SERVICOS "
                            "WHERE A_CODAMB = :PRINCIPAL)"));
    q.setParam(QStringLiteral("MED"), cps.fieldByName("MEDRESP").value());
    q.setParam(QStringLiteral("PRINCIPAL"), v("CPS.PRINCIPAL"));
    q.exec();
    if (!q.eof()) {
        poe("NOMEMEDICO", q.field(0).asString());
        poe("GRUPOSUS", q.field(1).asString());
    }
    // Runs after the copies because it replaces RTF values in the map with their plain text under
    // the same key; texts that are not RTF stay as they were read.
    for (const char *rtf : {"CPS.ATENDIMENTO", "CPS.EXAME", "CPS.DIAGNOSTICO", "CPS.TRATAMENTO", "CPS.OBSCPS"})
        if (TextoRtf::ehRtf(v(rtf)))
            poe(rtf, TextoRtf::texto(v(rtf)));
}

QString FichaInternacao::diagnostico()
{
    if (!m_dados || v("CPS.A_CID").isEmpty())
        return {};
    Query q(m_dados->CPS1().transaction());
    q.setSql(QStringLiteral("select descr from cid where cid10 = :CID"));
    q.setParam(QStringLiteral("CID"), v("CPS.A_CID"));
    q.exec();
    return q.eof() ? QString() : q.field(0).asString();
}

// Looks the code up only in the insurer's two tables, TABHON and TABTAXA, since the filter is on
// code and table together. The result is empty when neither has it.
QString FichaInternacao::procedimentoPrincipal(const QString &codigo)
{
    if (!m_dados)
        return {};
    Query q(m_dados->CPS1().transaction());
    q.setSql(QStringLiteral("SELECT A_NOME FROM SERVICOS WHERE A_CODAMB = :COD AND (TABELA = :TABHON OR TABELA = :TABTAXA)"));
    q.setParam(QStringLiteral("COD"), codigo);
    q.setParam(QStringLiteral("TABHON"), v("CONV.TABHON").toLongLong());
    q.setParam(QStringLiteral("TABTAXA"), v("CONV.TABTAXA").toLongLong());
    q.exec();
    return q.eof() ? QString() : q.field(0).asString();
}

// With `codigo` 0 and SOLCREMEB filled, the name comes from MEDICOSOLICITANTE by council number;
// with SOLCREMEB blank it comes from MEDICOS by the account's MEDRESP. Both queries return name,
// number and state in the same order, which the shared return relies on. No row gives two empty
// texts.
std::pair<QString, QString> FichaInternacao::profissional(qint64 codigo)
{
    if (!m_dados)
        return {};
    Query q(m_dados->CPS1().transaction());
    const QString solicitante = v("CPS.SOLCREMEB").trimmed();
    if (codigo <= 0 && !solicitante.isEmpty()) {
        q.setSql(QStringLiteral("SELECT NOME, CRM, UF FROM MEDICOSOLICITANTE WHERE CRM = :CRM"));
        q.setParam(QStringLiteral("CRM"), solicitante);
    } else {
        q.setSql(QStringLiteral("SELECT A_NOME, A_CREMEB, UFCREMEB FROM MEDICOS WHERE A_MEDICOS = :COD"));
        q.setParam(QStringLiteral("COD"), codigo > 0 ? codigo : v("CPS.MEDRESP").toLongLong());
    }
    q.exec();
    if (q.eof())
        return {};
    return {q.field(0).asString(), QStringLiteral("CRM: ") + q.field(1).asString() + QStringLiteral(" / ") + q.field(2).asString()};
}

// Columns: 0 the record sheet's summary band, 1 its body, 2 the bulletin.
QString FichaInternacao::tipoInternacao(const QString &codigo, int coluna)
{
    static const char *const palavras[][3] = {
        {"Clínico", "Clinico", "Clinico"},
        {"Cirúrgico", "Cirúrgico", "Cirurgico"},
        {"Obstétrico", "Obstétrico", "Obsetetrico"},
        {"", "Pediátrico", ""},
    };
    const QString c = codigo.trimmed();
    // Only the single characters 6 to 9 have a row, and the row is the character minus '6': "7"
    // with column 1 gives row 1, "Cirúrgico". `coluna` is not checked, so callers must pass 0, 1
    // or 2.
    if (c.size() != 1 || c[0] < u'6' || c[0] > u'9')
        return {};
    return QString::fromUtf8(palavras[c[0].unicode() - u'6'][coluna]);
}

ReportElement &FichaInternacao::campo(ReportBand &banda, const char *chave, const QRectF &r)
{
    const QString k = QString::fromLatin1(chave);
    // The lambda keeps its own copy of the key and reads m_v at print time, so bands can be laid
    // out once, before le() has run, and still show the current attendance.
    return banda.expression([this, k](const PrintContext &) -> QVariant { return m_v.value(k); }, r).named(k);
}

void FichaInternacao::linha(ReportBand &banda, double x, double y, const QString &rotulo, const char *chave,
                            double larguraRotulo, double larguraValor)
{
    // The caption gets the prefix "Rotulo." because campo() names the value element with the bare
    // key; the two names stay distinct.
    banda.label(rotulo, {x, y, larguraRotulo, 4}).bold().named(QStringLiteral("Rotulo.") + QString::fromLatin1(chave));
    campo(banda, chave, {x + larguraRotulo, y, larguraValor, 4});
}
