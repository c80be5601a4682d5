#pragma once

#include "ui/TFormPadrao.h"

// The D.E.F. drug dictionary view: the generic register over DEF, read only (nothing in this
// program writes DEF), with a name lookup (TConsultaDescDEF) that shows the chosen entry.
class TConsultaDef : public TFormPadrao {
    Q_OBJECT
public:
    explicit TConsultaDef(Transaction &tr, QObject *parent = nullptr);
    // On the running program's connections (the screen opened from the menu).
    explicit TConsultaDef(QObject *parent = nullptr);

    void FormCreate();
    // The name button's answer: shows entry `codigo`.
    void MostraCodigo(int codigo);
};
