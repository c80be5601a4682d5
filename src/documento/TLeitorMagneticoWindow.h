#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QTimer;
class TDados;
class TLeitorMagnetico;

// "Leitor de Código de Barra": the memo the reader types into, read once a second; a complete
// reading is handed to the opener (TLeitorMagnetico), and the memo takes no new reading until
// the opener has consumed it. Modal, created once for the run and shared by the screens that
// open it (Compartilhado).
class TLeitorMagneticoWindow : public QDialog {
    Q_OBJECT
public:
    explicit TLeitorMagneticoWindow(TDados &dados, QWidget *parent = nullptr);
    ~TLeitorMagneticoWindow() override;

    // The one dialog of the run.
    static TLeitorMagneticoWindow &Compartilhado(TDados &dados);

    // Shows the dialog modally with `prompt` ("Passe o Leitor", or the product and unit being
    // read) and returns when it closes.
    void Mostra(const QString &prompt);
    QString prompt() const;
    // Asked to close (the opener got the one product it wanted, or Esc).
    void Fecha();

    TLeitorMagnetico &logica() const { return *m_logica; }
    QPlainTextEdit *memo() const { return m_memo; }
    QTimer *timerLeitura() const { return m_timerLeitura; }
    // One tick of each timer; the timers call them, and tests too.
    void TickLeitura();
    void TickHabilita();
    // "Repassar o leitor" (F5).
    void Repassa();
    // Esc: closes without taking the focus back.
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    std::unique_ptr<TLeitorMagnetico> m_logica;
    QLabel *m_label = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    QTimer *m_timerLeitura = nullptr;
    QTimer *m_timerHabilita = nullptr;
    bool m_limpando = false;
    void limpaMemo();
};
