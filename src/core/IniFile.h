#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMutex>
#include <QString>
#include <QStringList>

// A settings file in the Windows INI format (config.ini, user.ini), read and written the way
// the Windows profile functions do it, which QSettings does not: section and key names are
// compared without regard to case; a value is the text after the first "=", blanks around it
// trimmed and one pair of enclosing quotes removed, backslashes kept as they stand; a missing
// file, section or key reads the default; lines starting with ";" are comments. Where a
// section or key appears twice, the first one counts.
//
// The file is read again whenever it changed on disk, so several objects (and the user's
// editor) may share it. Files are UTF-8; a file that is not valid UTF-8 is read as Latin-1
// and written back as Latin-1 while its values fit.
//
//   IniFile ini(folder + "/config.ini");
//   QString path = ini.readString("sgbd", "zelva", QString());
class IniFile {
public:
    explicit IniFile(const QString &fileName);

    const QString &fileName() const { return m_fileName; }

    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    // The value as a whole number (decimal, or hexadecimal with a "$" or "0x" prefix); the
    // default when the key is missing or holds anything else.
    int readInteger(const QString &section, const QString &key, int defaultValue = 0) const;
    // A whole number other than 0 is true.
    bool readBool(const QString &section, const QString &key, bool defaultValue = false) const;

    // Replaces the key's value in place, or adds the key at the end of its section, or adds the
    // section at the end of the file; every other line stays as it was. Creates the file when
    // absent. Throws DataError when the file cannot be written.
    void writeString(const QString &section, const QString &key, const QString &value);

    // A section exists when it holds at least one key.
    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    // The key names of a section, in file order.
    QStringList readSection(const QString &section) const;

private:
    struct Entry {
        QString key;
        QString value;
        qsizetype line = -1;
    };
    struct Lookup {
        qsizetype sectionLine = -1;   // line of the section header, -1 when absent
        qsizetype lastContentLine = -1; // last non-blank line of the section
        Entry entry;                  // line -1 when the key is absent
    };

    void refresh() const;
    Lookup find(const QString &section, const QString &key) const;
    QStringList keysOf(const QString &section) const;
    void save();

    QString m_fileName;
    mutable QMutex m_mutex;
    mutable QStringList m_lines;
    mutable QDateTime m_stamp;
    mutable qint64 m_size = -1;
    mutable bool m_exists = false;
    mutable bool m_latin1 = false;
    mutable bool m_bom = false;
    mutable QString m_eol = QStringLiteral("\n");
};
