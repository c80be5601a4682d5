/*
 * Lists database subfolders and their SQL scripts straight from disk on each call, keeping only
 * the root path. It is made absolute on construction, so a later change of the working directory
 * doesn't affect it.
 */
#include "SchemaFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

SchemaFolder::SchemaFolder(const QString &path) : m_path(QFileInfo(path).absoluteFilePath()) {}

bool SchemaFolder::exists() const
{
    return QFileInfo(m_path).isDir();
}

QStringList SchemaFolder::databases() const
{
    // A missing folder also gives an empty list; exists() tells the two apart.
    return QDir(m_path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList SchemaFolder::scripts(const QString &database) const
{
    // "010-tabelas.sql" matches and "10-tabelas.sql" doesn't: with exactly three digits, name
    // order is also numeric order.
    static const QRegularExpression numbered(QStringLiteral(R"(^\d{3}-.*\.sql$)"));
    const QDir dir(m_path + u'/' + database);
    QStringList out;
    for (const QString &name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        if (numbered.match(name).hasMatch())
            out << dir.filePath(name);
    }
    return out;
}

QStringList SchemaFolder::demoScripts(const QString &database) const
{
    const QDir dir(m_path + u'/' + database + QStringLiteral("/demo"));
    QStringList out;
    for (const QString &name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        out << dir.filePath(name);
    return out;
}

int SchemaFolder::dialectOf(const QString &database)
{
    // The comparison is case-sensitive, and an unknown name gets 3.
    return database == u"patrim" ? 1 : 3;
}
