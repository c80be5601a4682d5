/*
 * Builds the SQL fragments that go into the inpatient lists' census queries and interprets the
 * columns of the rows that come back. The functions share no state: FiltroAlas and
 * LinhaProcedimento return text for the caller to place, the latter taking its arguments from
 * ArgumentosCenso. Momento joins a date and a time column into a value Dias can subtract, and
 * TipoEmpresa alone reads a dataset, opening it when it is closed.
 */
#include "patientcare/CensoInternacao.h"

#include "core/TDados.h"
#include "data/Dataset.h"

#include <QVariant>

QString CensoInternacao::FiltroAlas(const std::vector<AlaMarcada> &alas)
{
    QString texto = QStringLiteral(" AND ALAS.A_ALA in( ");
    for (const AlaMarcada &a : alas)
        if (a.marcada)
            texto += QString::number(a.ala) + u',';
    // The closing 0 also takes up the comma left by the last ticked ward, so the list is valid SQL
    // with or without ticks.
    return texto + QStringLiteral("0) ");
}

QString CensoInternacao::ArgumentosCenso(const QDate &referencia, const QDate &hoje)
{
    if (referencia == hoje)
        return QStringLiteral("'today', 'S'");
    return u'\'' + referencia.toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral("', 'N'");
}

QString CensoInternacao::LinhaProcedimento(const QString &procedimento, const QDate &referencia, const QDate &hoje,
                                           const QString &apelido, bool espacoAntesDoParentese)
{
    QString linha = QStringLiteral("FROM ") + procedimento + u'(' + ArgumentosCenso(referencia, hoje);
    linha += (espacoAntesDoParentese && referencia != hoje) ? QStringLiteral(" )") : QStringLiteral(")");
    if (!apelido.isEmpty())
        linha += u' ' + apelido;
    return linha;
}

bool CensoInternacao::AdmitidoAposReferencia(const QDate &admissao, const QTime &horaAdmissao,
                                             const QDate &referencia, const QTime &horaReferencia)
{
    if (admissao != referencia || !horaAdmissao.isValid() || !horaReferencia.isValid())
        return false;
    // Seconds are dropped: an admission at 14:30:45 against a reference of 14:30 counts as already
    // in.
    const auto minutos = [](const QTime &t) { return t.hour() * 60 + t.minute(); };
    return minutos(horaAdmissao) > minutos(horaReferencia);
}

int CensoInternacao::Dias(const QDateTime &inicio, const QDateTime &fim)
{
    if (!inicio.isValid() || !fim.isValid())
        return 0;
    // The division cuts towards zero: 47 hours give 1, and an end more than a day before the start
    // gives a negative count.
    return int(inicio.secsTo(fim) / 86400);
}

QDateTime CensoInternacao::Momento(const QDate &data, const QVariant &hora)
{
    if (!data.isValid())
        return {};
    QTime t;
    if (hora.typeId() == QMetaType::QDateTime)
        t = hora.toDateTime().time();
    else if (hora.typeId() == QMetaType::QTime)
        t = hora.toTime();
    // A null hour, or one of another type, leaves t invalid and puts the moment at midnight.
    return QDateTime(data, t.isValid() ? t : QTime(0, 0));
}

QString CensoInternacao::DescricaoTipoAcomodacao(const QString &tipo)
{
    const QString t = tipo.trimmed();
    if (t == u"1")
        return QStringLiteral("Enfermaria");
    if (t == u"2")
        return QStringLiteral("Apto");
    return {};
}

CensoInternacao::Tipo CensoInternacao::TipoAtendimento(const QString &tipo)
{
    const QString t = tipo.trimmed();
    if (t.isEmpty() || t == u"6")
        return Tipo::Clinico;
    if (t == u"7")
        return Tipo::Cirurgico;
    if (t == u"8")
        return Tipo::Obstetrico;
    if (t == u"9")
        return Tipo::Pediatrico;
    return Tipo::Outro;
}

QString CensoInternacao::TipoEmpresa(TDados *dados)
{
    if (!dados)
        return {};
    Dataset &empresas = dados->Empresas();
    if (!empresas.active())
        empresas.open();
    const Field *tipo = empresas.isEmpty() ? nullptr : empresas.findField("TIPOEMPRESA");
    return tipo ? tipo->asString().trimmed() : QString();
}
