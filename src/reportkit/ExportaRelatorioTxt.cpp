/*
 * Collects a report's lines in memory and writes them out in a single step when the user's setting
 * allows it. Collecting does not look at the setting; only the writing step does, so a run must
 * clear the lines first, add them in printing order and write last. Turning values into fields and
 * fields into a line needs no object and can be done apart from that sequence.
 */
#include "reportkit/ExportaRelatorioTxt.h"

#include "reportkit/MobiliaRelatorio.h"

#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "data/Decimal.h"
#include "impressora/Cp1252.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString numero(double v)
{
    // Up to 15 significant digits, as a general-format conversion writes them: 12,5; 1500;
    // 0,333333333333333.
    QString t = QString::number(v, 'g', 15);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

} // namespace

// Without this a second run of the same report would add to the lines of the first.
void ExportaRelatorioTxt::Inicia()
{
    m_linhas.clear();
}

void ExportaRelatorioTxt::AdicionaLinha(const QString &linha)
{
    m_linhas << linha;
}

bool ExportaRelatorioTxt::Ativo() const
{
    const IniFile *ini = m_usuario;
    // The settings given to the constructor win over the running program's; with neither, the
    // export is off.
    if (!ini && ContextoSistema::existe())
        ini = ContextoSistema::atual().IniUsuario();
    return ini && ini->readString(QStringLiteral("main"), QStringLiteral("exportatxt"), QStringLiteral("0")) == u"1";
}

QString ExportaRelatorioTxt::arquivo() const
{
    return MobiliaRelatorio::ArquivoTxt(m_usuario);
}

// Success also covers a run that wrote nothing, so it does not prove that a file exists.
ExportResult ExportaRelatorioTxt::Grava() const
{
    // a report that collected nothing must not wipe the last good export
    if (!Ativo() || m_linhas.isEmpty())
        return ExportResult::success();
    const QString nome = arquivo();
    const QString pasta = QDir::toNativeSeparators(QFileInfo(nome).absolutePath());
    // The folder is not created; checking it first lets the message name the folder.
    if (!QFileInfo(QFileInfo(nome).absolutePath()).isDir())
        return ExportResult::failure(
            QStringLiteral("A pasta \"%1\" do arquivo texto do relatório não existe.").arg(pasta));
    // QSaveFile replaces the target only on commit, so a failed write leaves the earlier file
    // whole.
    QSaveFile f(nome);
    if (!f.open(QIODevice::WriteOnly) || f.write(Cp1252::linhas(m_linhas)) < 0 || !f.commit())
        return ExportResult::failure(QStringLiteral("Não foi possível gravar o arquivo texto do relatório \"%1\": %2.")
                                         .arg(QDir::toNativeSeparators(nome), f.errorString()));
    return ExportResult::success();
}

QString ExportaRelatorioTxt::Campo(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    // Decimal is a custom type without a constant id for the switch, so it is tested first.
    if (valor.metaType() == QMetaType::fromType<Decimal>())
        return numero(valor.value<Decimal>().toDouble());
    switch (valor.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numero(valor.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QString::number(valor.toLongLong());
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    default:
        return valor.toString();
    }
}

QString ExportaRelatorioTxt::Linha(const QVariantList &campos, bool separadorFinal)
{
    QStringList textos;
    for (const QVariant &c : campos)
        textos << Campo(c);
    // A null still takes its place: "A", null and 2.5 give "A¬¬2,5".
    QString linha = textos.join(Separador);
    if (separadorFinal)
        linha += Separador;
    return linha;
}
