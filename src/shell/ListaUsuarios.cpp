/*
 * Gives the lists of users and rights their common parts and formats their dates. A derived list
 * passes its table to monta(), which binds it to the shared dataset, adds the closing count and
 * returns the bands. contaLinhasDe() can then point that count at another band.
 */
#include "shell/ListaUsuarios.h"

#include "report/ReportGroup.h"

#include <QDateTime>

ListaUsuarios::ListaUsuarios(Transaction &tr, const QString &titulo, const QString &identificador, TDados *dados)
    : Dados(tr), m_fonte(Dados), m_mobilia(*this, dados), m_identificador(identificador)
{
    Dados.setObjectName(QStringLiteral("Dados"));
    Dados.setReadOnly(true);
    title = titulo;
    m_mobilia.Titulo(titulo, MobiliaRelatorio::LinhaData::Nenhuma);
    afterPrint = [this](Report &) { Dados.close(); };
}

// The source, summary and footer of `t` are overwritten here, whatever the caller put in them.
RelatorioTabular::Bandas ListaUsuarios::monta(RelatorioTabular t)
{
    t.fonte = &m_fonte;
    t.sumario = {8, {}, {}, {{.texto = QStringLiteral("Total de Registros:"), .rect = Milimetros::r(0, 2, 40, 5), .negrito = true}}};
    t.rodape = m_identificador;
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    bandas.sumario->count({41, 2, 25, 5}).named(QStringLiteral("Total")).overRows(*bandas.dados).resetting(true).bold();
    return bandas;
}

void ListaUsuarios::contaLinhasDe(DataBand &banda)
{
    // Call it after monta(), which creates the element named "Total"; the lookup is used without a
    // null test.
    summary().element(QStringLiteral("Total"))->over = &banda;
}

std::vector<ColunaTabular> ListaUsuarios::ColunasDireitos()
{
    return {{.titulo = QStringLiteral("Incluir"), .campo = QStringLiteral("INCLUIR"), .x = 132, .largura = 18},
            {.titulo = QStringLiteral("Alterar"), .campo = QStringLiteral("ALTERAR"), .x = 151, .largura = 18},
            {.titulo = QStringLiteral("Excluir"), .campo = QStringLiteral("EXCLUIR"), .x = 170, .largura = 18}};
}

QString ListaUsuarios::Data(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    // A timestamp is cut to its day; other values go through toDate(), and one that is no date
    // gives an empty text.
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
