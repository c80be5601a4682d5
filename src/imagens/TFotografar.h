#pragma once

#include <QDialog>
#include <QImage>

#include <memory>

class CaptureDevice;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTimer;
class Transaction;

// The webcam window: the live picture of a capture device, its choice, the JPEG quality, and
// one photograph per showing saved as the "FOTO" row of the owner the image bank hands over.
// Created once per run and hidden, not destroyed, when closed. Without any video device it
// says so and takes the photograph from a picture file instead (the same row is written).
//
//   TFotografar &w = TFotografar::instancia();
//   w.IndiceImagens = "paciente12";
//   w.primeiraVez = true;
//   w.exec();
class TFotografar : public QDialog {
    Q_OBJECT
public:
    // On this installation's images database unless a transaction is given; the device is
    // CaptureDevice::cria()'s.
    explicit TFotografar(QWidget *parent = nullptr, Transaction *TransImagens = nullptr);
    ~TFotografar() override;

    // The run's window, created on first use.
    static TFotografar &instancia();

    QString IndiceImagens;
    bool primeiraVez = false;

    void btnligarClick();
    void btndesligarClick();
    void btn2Click();  // "Iniciar camera": live preview
    void btn3Click();  // "Capturar/Salvar"
    // The no-device way: a picture file chosen by the user (or `arquivo`) becomes the photograph.
    void arquivoClick(const QString &arquivo = {});

    bool fActivated() const { return m_ativada; }
    QCheckBox *CheckBoxTelaAberta() const { return m_manter; }
    QTimer *Timer1() const { return m_timer; }
    QComboBox *cbb1() const { return m_dispositivos; }
    QLineEdit *edt2() const { return m_qualidade; }
    QSlider *trckbr1() const { return m_barra; }
    QLabel *lbl_camstatus() const { return m_status; }
    QLabel *img1() const { return m_preview; }
    CaptureDevice &dispositivo() const { return *m_camera; }
    // The NUMERO of the last photograph saved, 0 before any.
    int ultimaFotografia() const { return m_ultima; }

protected:
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;
    void done(int r) override;

private:
    void criaTela();
    void mostraStatus(bool ligada);
    void salva(const QImage &quadro);
    QString iniConfig() const;

    Transaction &m_tr;
    std::unique_ptr<CaptureDevice> m_camera;
    QImage m_quadro;
    bool m_ativada = false;
    bool m_mostrando = false;
    int m_ultima = 0;
    QLabel *m_preview = nullptr;
    QLabel *m_semDispositivo = nullptr;
    QPushButton *m_arquivo = nullptr;
    QSlider *m_barra = nullptr;
    QLineEdit *m_qualidade = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_ligar = nullptr;
    QPushButton *m_desligar = nullptr;
    QPushButton *m_iniciar = nullptr;
    QPushButton *m_capturar = nullptr;
    QComboBox *m_dispositivos = nullptr;
    QCheckBox *m_manter = nullptr;
    QTimer *m_timer = nullptr;
};
