#pragma once

#include <QMap>
#include <QString>

#include <optional>

// The program's identity strings ("Productname", "Fileversion", "Legalcopyright", ...), the
// texts the splash, the About box and the main window show. They come from the build: the
// version is the project's version, the others the maker's texts. A name is looked up without
// regard to case; a missing one leaves the caller's text as it was.
//
//   RecursoVersao versao = RecursoVersao::doPrograma(QStringLiteral(ZELVARO_VERSION));
//   if (auto v = versao.valor(QStringLiteral("Fileversion"))) ...
class RecursoVersao {
public:
    // No strings at all: the program was built without them.
    RecursoVersao() = default;

    bool existe() const { return !m_valores.isEmpty(); }
    std::optional<QString> valor(const QString &nome) const;
    void define(const QString &nome, const QString &valor);

    // The strings of this build for version `versao` ("1.0.0").
    static RecursoVersao doPrograma(const QString &versao);

private:
    QMap<QString, QString> m_valores; // by upper-case name
};
