#include "shell/ListaUsuarios.h"

#include "report/ReportGroup.h"

#include <QDateTime>

ListaUsuarios::ListaUsuarios(Transaction &tr, const QString &titulo, const QString &identificador, TDados *dados)
    : Dados(tr), m_fonte(Dados), m_mobilia(*this, dados)
{
    Dados.setObjectName(QStringLiteral("Dados"));
    Dados.setReadOnly(true);
    title = titulo;
    m_mobilia.Titulo(titulo, MobiliaRelatorio::LinhaData::Nenhuma);
    m_mobilia.ColoreComCorRelatorio(columnHeader(6));
    m_mobilia.Rodape(identificador, MobiliaRelatorio::CorRodape::CorRelatorio);
    m_largura = page.contentRect().width();
    detail(&m_fonte, 5);
    contaLinhasDe(detail());
    afterPrint = [this](Report &) { Dados.close(); };
}

void ListaUsuarios::contaLinhasDe(DataBand &banda)
{
    ReportBand &fim = summary(8);
    if (ReportElement *antigo = fim.element(QStringLiteral("Total")))
        antigo->over = &banda;
    else {
        fim.label(QStringLiteral("Total de Registros:"), {0, 2, 40, 5}).bold();
        fim.count({41, 2, 25, 5}).named(QStringLiteral("Total")).overRows(banda).resetting(true).bold();
    }
}

QString ListaUsuarios::Data(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    const QDate d = valor.typeId() == QMetaType::QDateTime ? valor.toDateTime().date() : valor.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString ListaUsuarios::DataHora(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    const QDateTime d = valor.toDateTime();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
}
