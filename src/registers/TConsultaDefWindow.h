#pragma once

#include "registers/TConsultaDef.h"
#include "ui/TFormPadraoWindow.h"

class TConsultaDescDEFDialog;
class QPushButton;

// The D.E.F. view: the generic register window with the entry's description, manufacturer and
// leaflet, its navigation buttons only, and the name button that opens the name lookup.
class TConsultaDefWindow : public TFormPadraoWindow {
    Q_OBJECT
public:
    explicit TConsultaDefWindow(QWidget *parent = nullptr);
    static TConsultaDefWindow *cria(QWidget *dono);

    TConsultaDef &def() const { return static_cast<TConsultaDef &>(logica()); }
    QPushButton *BotaoNome() const { return m_botaoNome; }
    // The name lookup, created on first use and kept.
    TConsultaDescDEFDialog &consultaNome();

    void BotaoNomeClick();

protected:
    bool event(QEvent *e) override;

private:
    void escondeImpressao();

    QPushButton *m_botaoNome;
    TConsultaDescDEFDialog *m_consulta = nullptr;
};
