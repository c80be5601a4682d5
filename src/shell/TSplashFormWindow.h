#pragma once

#include <QWidget>

class RecursoVersao;

// The window shown while the program starts: the product's name, version, rights line and the
// maker's data from the program's identity strings. A string that is missing leaves its label
// as designed. The start sequence shows it, paints it at once, and frees it once the start-up
// windows exist.
class TSplashFormWindow : public QWidget {
    Q_OBJECT
public:
    explicit TSplashFormWindow(const RecursoVersao &versao, QWidget *parent = nullptr);

    // Shows it centred on the screen and paints it before returning.
    void mostra();
};
