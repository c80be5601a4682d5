#pragma once

#include "imagens/Scanner.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QPushButton;

// The scanner's own dialog, before each scan: resolution, colour mode, paper source and page
// size as the device offers them, standing on the settings it is given. A setting the device
// does not offer is shown disabled and left to the device.
class AjustesScannerDialog : public QDialog {
    Q_OBJECT
public:
    AjustesScannerDialog(const QString &dispositivo, const OpcoesScanner &opcoes, QWidget *parent = nullptr);

    // What the boxes hold now.
    AjustesScanner ajustes() const;

    QComboBox *Resolucao() const { return m_resolucao; }
    QComboBox *Modo() const { return m_modo; }
    QComboBox *Fonte() const { return m_fonte; }
    QComboBox *Pagina() const { return m_pagina; }
    QPushButton *Digitalizar() const { return m_digitalizar; }

    // Shown modally over `dono`; nothing when cancelled.
    static std::optional<AjustesScanner> pergunta(QWidget *dono, const QString &dispositivo, const OpcoesScanner &opcoes);

private:
    QComboBox *m_resolucao;
    QComboBox *m_modo;
    QComboBox *m_fonte;
    QComboBox *m_pagina;
    QPushButton *m_digitalizar;
};
