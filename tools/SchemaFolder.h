#pragma once

#include <QString>
#include <QStringList>

// The schema folder: one subfolder per database (zelva, fatura, patrim, ...), each holding
// numbered scripts "NNN-name.sql" applied in name order and a demo/ subfolder whose scripts
// load the demo data, also in name order. Returned paths are absolute.
class SchemaFolder {
public:
    explicit SchemaFolder(const QString &path);

    const QString &path() const { return m_path; }
    bool exists() const;
    // Names of the databases (the subfolders), sorted.
    QStringList databases() const;
    QStringList scripts(const QString &database) const;
    QStringList demoScripts(const QString &database) const;

    // The SQL dialect the program's connection uses for each database: 1 for the assets
    // database, 3 for the others.
    static int dialectOf(const QString &database);

private:
    QString m_path;
};
