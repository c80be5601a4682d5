#pragma once

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QStringList>

#include <functional>
#include <memory>

// The settings of one scan, as the scanner's dialog leaves them. An empty or zero value keeps
// the device's own.
struct AjustesScanner {
    int resolucao = 0;  // dots per inch
    QString modo;       // the device's name of the colour mode ("Color", "Gray", "Lineart")
    QString fonte;      // the device's name of the paper source ("Flatbed", "ADF")
    QString pagina;     // a name of PaginasScanner(), from the top left corner
};

// What a device offers for those settings, with the values it stands on now.
struct OpcoesScanner {
    QList<int> resolucoes;
    QStringList modos;
    QStringList fontes;
    // The largest area it scans, in millimetres; empty when it does not say.
    QSizeF areaMaxima;
    AjustesScanner atuais;
};

// A page size of the scanner dialog, in millimetres.
struct PaginaScanner {
    QString nome;
    QSizeF tamanho;
};
// The sizes of `areaMaxima` offers (those that fit, with a millimetre to spare), after the
// whole area ("Área máxima"), which is always there.
QList<PaginaScanner> PaginasScanner(const QSizeF &areaMaxima);
inline const QString AreaMaxima = QStringLiteral("Área máxima");

// A document scanner of the workstation: the devices that answer, what one of them offers and
// one page from it. The program scans through SANE (ScannerSane); tests put a source of their
// own in `fabrica`.
class Scanner {
public:
    virtual ~Scanner() = default;

    // False when the scanning library itself cannot start.
    virtual bool disponivel() = 0;
    // The names of the devices that answer now (empty when none).
    virtual QStringList dispositivos() = 0;
    // The settings `dispositivo` offers; nothing offered when it does not tell.
    virtual OpcoesScanner opcoes(const QString &dispositivo)
    {
        Q_UNUSED(dispositivo);
        return {};
    }
    // One page of `dispositivo` with `ajustes` (values it does not offer are left alone); a
    // null picture when the user cancelled at the device. Device and transfer errors throw
    // std::runtime_error with their text.
    virtual QImage digitaliza(const QString &dispositivo, const AjustesScanner &ajustes) = 0;

    // The workstation's scanner: `fabrica`'s when set, else SANE's.
    static std::unique_ptr<Scanner> cria();
    static inline std::function<std::unique_ptr<Scanner>()> fabrica;
};
