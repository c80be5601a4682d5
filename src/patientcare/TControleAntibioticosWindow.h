#pragma once

#include <QWidget>

#include <memory>

class DBGrid;
class QCheckBox;
class QPushButton;
class TControleAntibioticos;

// The antibiotic-use control's window: the read-only grid of the requests, the four
// navigation buttons, the print button and "Direto p/ Impressora".
class TControleAntibioticosWindow : public QWidget {
public:
    explicit TControleAntibioticosWindow(QWidget *parent = nullptr);
    ~TControleAntibioticosWindow() override;

    TControleAntibioticos &logica() const { return *m_logica; }
    DBGrid *grade() const { return m_grade; }

protected:
    bool event(QEvent *e) override;

private:
    std::unique_ptr<TControleAntibioticos> m_logica;
    DBGrid *m_grade = nullptr;
    QCheckBox *m_direto = nullptr;
};
