#pragma once

#include <QStringList>

#include <functional>

class QTabWidget;
class QWidget;
class TCad_Entrada;

// The entry screen's page "Documentos": the documents of the entry, of its purchase order and
// of the order's quotation, in the image bank the program plugs in through the hooks below.
// Without them the screen has no such page.
class TCad_EntradaDocumentosWindow {
public:
    // Shows, on `pagina`, the documents of the keys (the first receives new ones) selected by
    // the "where" line `linha`; `fecha` closes that list when the page is left.
    static inline std::function<void(QWidget *pagina, const QStringList &chaves, const QString &linha)> mostra;
    static inline std::function<void(QWidget *pagina)> fecha;

    // Adds the page after the first one of `paginas`.
    static void cria(TCad_Entrada &logica, QTabWidget *paginas);
};
