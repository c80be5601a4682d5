#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class Report;

// Holds a catalogue report the main menu previews without a dialog (the units of measure,
// the barcode listing): the menu keeps this widget for the run, and mostra() runs `prepara`
// and previews the report at every click.
class RelatorioCatalogoWindow : public QWidget {
    Q_OBJECT
public:
    RelatorioCatalogoWindow(std::unique_ptr<Report> relatorio, std::function<void(Report &)> prepara,
                            QWidget *parent = nullptr);
    ~RelatorioCatalogoWindow() override;

    Report &relatorio() const { return *m_relatorio; }
    void mostra();

private:
    std::unique_ptr<Report> m_relatorio;
    std::function<void(Report &)> m_prepara;
};
