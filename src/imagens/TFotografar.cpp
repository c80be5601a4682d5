/*
 * Takes a photograph from a webcam, or from an image file, and stores it through ImageStore. The
 * capture device delivers frames into m_quadro; they are drawn only while m_mostrando is set, and
 * m_ativada tells whether the camera is on. Capturing copies the last frame, saves it on a worker
 * thread, turns the camera off and accepts the dialog; a chosen file goes through the same salva.
 * Closing passes through done, which turns off a running camera and writes to config.ini the
 * quality and device that the constructor reads.
 */
#include "imagens/TFotografar.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/TSGBD.h"
#include "imagens/CaptureDevice.h"
#include "imagens/ImageStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

// criaTela must run before the rest of the body, because the frame handler and the saved settings
// use its widgets. Without a transaction given, the program's own is used.
TFotografar::TFotografar(QWidget *parent, Transaction *TransImagens)
    : QDialog(parent)
    , m_tr(TransImagens ? *TransImagens : ImageStore::transacaoDoPrograma())
    , m_camera(CaptureDevice::cria())
{
    setObjectName(QStringLiteral("Fotografar"));
    setWindowTitle(QStringLiteral("Fotografia"));
    criaTela();
    // Each frame is kept even when it is not drawn, so btn2Click and btn3Click have the latest one
    // at hand.
    connect(m_camera.get(), &CaptureDevice::quadro, this, [this](const QImage &img) {
        m_quadro = img;
        if (m_mostrando)
            m_preview->setPixmap(QPixmap::fromImage(
                img.scaled(m_preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    });

    const IniFile ini(iniConfig());
    const int qualidade = ini.readInteger(QStringLiteral("Config"), QStringLiteral("JPGQuality"), 100);
    // The text goes first and the slider then corrects it: a saved 150 is limited to 100 by the
    // slider, whose valueChanged rewrites the text as 100.
    m_qualidade->setText(QString::number(qualidade));
    m_barra->setValue(qualidade);
    const QStringList nomes = m_camera->dispositivos();
    m_dispositivos->addItems(nomes);
    // A device saved earlier and no longer connected is not replaced by another one unasked.
    m_dispositivos->setCurrentIndex(nomes.indexOf(ini.readString(QStringLiteral("WEBCAM"), QStringLiteral("Device"))));
    const bool semDispositivo = nomes.isEmpty();
    m_semDispositivo->setVisible(semDispositivo);
    m_arquivo->setVisible(semDispositivo);
    for (QWidget *w : std::initializer_list<QWidget *>{m_ligar, m_iniciar, m_capturar})
        w->setEnabled(!semDispositivo);
    m_timer->start();
}

TFotografar::~TFotografar() = default;

// Created on the first call and not deleted here, so the same window, with its controls as they
// were left, serves later photographs.
TFotografar &TFotografar::instancia()
{
    static TFotografar *janela = nullptr;
    if (!janela)
        janela = new TFotografar;
    return *janela;
}

QString TFotografar::iniConfig() const
{
    return QDir(PastaDoPrograma()).filePath(QStringLiteral("config.ini"));
}

void TFotografar::criaTela()
{
    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("img1"));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setMinimumSize(320, 240);
    m_preview->setStyleSheet(QStringLiteral("background: black"));
    m_semDispositivo = new QLabel(
        QStringLiteral("Nenhuma câmera foi encontrada nesta estação. A fotografia pode vir de um arquivo de imagem."), this);
    m_semDispositivo->setWordWrap(true);
    m_arquivo = new QPushButton(QStringLiteral("Usar arquivo de imagem..."), this);
    m_arquivo->setObjectName(QStringLiteral("Arquivo"));
    connect(m_arquivo, &QPushButton::clicked, this, [this] { protege([&] { arquivoClick(); }); });

    m_barra = new QSlider(Qt::Horizontal, this);
    m_barra->setObjectName(QStringLiteral("trckbr1"));
    m_barra->setRange(1, 100);
    m_qualidade = new QLineEdit(this);
    m_qualidade->setObjectName(QStringLiteral("edt2"));
    m_qualidade->setValidator(new QIntValidator(1, 100, m_qualidade));
    m_qualidade->setMaximumWidth(50);
    // Slider and field update each other without a loop: textEdited is emitted for typing but not
    // for setText, and the text is rewritten only when its number differs. Typing 85 moves the
    // slider to 8 and then 85, leaving the text alone; an emptied field leaves the slider where it
    // was.
    connect(m_barra, &QSlider::valueChanged, this, [this](int v) {
        if (m_qualidade->text().toInt() != v)
            m_qualidade->setText(QString::number(v));
    });
    connect(m_qualidade, &QLineEdit::textEdited, this, [this](const QString &t) {
        bool ok = false;
        const int v = t.toInt(&ok);
        if (ok)
            m_barra->setValue(v);
    });
    m_status = new QLabel(QStringLiteral("Desligada"), this);
    m_status->setObjectName(QStringLiteral("lbl_camstatus"));
    auto botao = [this](const char *nome, const char *texto, void (TFotografar::*acao)()) {
        auto *b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nome));
        // Keeps Enter, for instance in the quality field, from pressing one of these buttons as
        // the dialog's default.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, acao] { protege([&] { (this->*acao)(); }); });
        return b;
    };
    m_ligar = botao("btnligar", "Ligar", &TFotografar::btnligarClick);
    m_desligar = botao("btndesligar", "Desligar", &TFotografar::btndesligarClick);
    m_desligar->setEnabled(false);
    m_iniciar = botao("btn2", "Iniciar camera", &TFotografar::btn2Click);
    m_capturar = botao("btn3", "Capturar/Salvar", &TFotografar::btn3Click);
    m_dispositivos = new QComboBox(this);
    m_dispositivos->setObjectName(QStringLiteral("cbb1"));
    m_dispositivos->setPlaceholderText(QStringLiteral("Dispositivos:"));
    m_manter = new QCheckBox(QStringLiteral("Manter a tela aberta"), this);
    m_manter->setObjectName(QStringLiteral("CheckBoxTelaAberta"));
    m_timer = new QTimer(this);
    m_timer->setInterval(400);
    // With the box ticked, the preview starts by itself within about 400 ms of the camera going
    // on, without a click on "Iniciar camera".
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_manter->isChecked() && m_ativada)
            btn2Click();
    });

    auto *grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Qualidade das imagens JPG:"), this), 0, 0);
    grade->addWidget(m_barra, 0, 1);
    grade->addWidget(m_qualidade, 0, 2);
    grade->addWidget(new QLabel(QStringLiteral("Webcam Status:"), this), 1, 0);
    grade->addWidget(m_status, 1, 1, 1, 2);
    auto *botoes = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{m_ligar, m_desligar, m_iniciar, m_capturar})
        botoes->addWidget(w);
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_preview, 1);
    l->addWidget(m_semDispositivo);
    l->addWidget(m_arquivo);
    l->addLayout(grade);
    l->addLayout(botoes);
    l->addWidget(m_dispositivos);
    l->addWidget(m_manter);
}

// The one place that sets m_ativada, together with the two buttons; done relies on m_desligar
// being enabled exactly while the camera is on.
void TFotografar::mostraStatus(bool ligada)
{
    m_ativada = ligada;
    m_status->setText(ligada ? QStringLiteral("Ligada") : QStringLiteral("Desligada"));
    m_status->setStyleSheet(ligada ? QStringLiteral("color: green") : QStringLiteral("color: red"));
    m_ligar->setEnabled(!ligada && m_dispositivos->count() > 0);
    m_desligar->setEnabled(ligada);
}

// Turning the camera on does not start the preview; btn2Click does. With no device selected liga
// is not called, and the status becomes off, as it does when liga returns false.
void TFotografar::btnligarClick()
{
    m_mostrando = false;
    const QString nome = m_dispositivos->currentText().trimmed();
    mostraStatus(!nome.isEmpty() && m_camera->liga(nome));
}

void TFotografar::btndesligarClick()
{
    m_camera->desliga();
    m_mostrando = false;
    mostraStatus(false);
    m_preview->clear();
}

void TFotografar::btn2Click()
{
    if (!m_ativada)
        return;
    m_mostrando = true;
    if (!m_quadro.isNull())
        m_preview->setPixmap(QPixmap::fromImage(
            m_quadro.scaled(m_preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// Writes only while primeiraVez is set and clears it before writing, so a further call returns at
// once and m_ultima keeps its value. The quality is the one in the field at that moment.
void TFotografar::salva(const QImage &quadro)
{
    if (!primeiraVez)
        return;
    primeiraVez = false;
    m_ultima = ImageStore::gravaFotografia(m_tr, IndiceImagens, quadro, m_qualidade->text().toInt());
}

void TFotografar::btn3Click()
{
    m_capturar->setEnabled(false);
    m_timer->stop();
    const auto fim = qScopeGuard([this] { m_capturar->setEnabled(true); });
    if (!m_ativada) {
        Prompter::current().information(QStringLiteral("A Webcam precisa estar ligada!"));
        return;
    }
    m_mostrando = false;
    // The frame is taken now; later frames no longer touch it while the worker encodes it.
    const QImage quadro = m_quadro.copy();
    // An exception leaving a thread's function would end the program, so it is carried over in
    // erro and thrown again on the calling thread after wait().
    std::exception_ptr erro;
    QThread *trabalho = QThread::create([&] {
        try {
            salva(quadro);
        } catch (...) {
            erro = std::current_exception();
        }
    });
    trabalho->start();
    // The window waits for the photograph: nothing else touches the images connection meanwhile.
    trabalho->wait();
    delete trabalho;
    // The camera goes off whether or not saving worked. On an error the rethrow skips accept(), so
    // the window stays open.
    btndesligarClick();
    if (erro)
        std::rethrow_exception(erro);
    accept();
}

// A path given by the caller skips the file question. A cancelled question leaves the window open,
// and a file that cannot be read as an image throws before salva, so nothing is written and
// primeiraVez is untouched.
void TFotografar::arquivoClick(const QString &escolhido)
{
    const QString arquivo = escolhido.isEmpty()
        ? Prompter::current().openFileName(QStringLiteral("Fotografia"),
                                           QStringLiteral("Imagens (*.jpg *.jpeg *.png *.bmp);;Todos Arquivos (*)"))
        : escolhido;
    if (arquivo.isEmpty())
        return;
    const QImage figura(arquivo);
    if (figura.isNull())
        throw std::runtime_error(QStringLiteral("O arquivo \"%1\" não é uma imagem.")
                                     .arg(QDir::toNativeSeparators(arquivo))
                                     .toStdString());
    salva(figura);
    accept();
}

// The window is reused and btn3Click stops the timer, so each showing starts it again.
void TFotografar::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    m_timer->start();
}

// Turns the selected camera on whenever the window becomes active with it off, so returning from
// another window also restarts one switched off by hand.
void TFotografar::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_camera && !m_ativada
        && m_dispositivos->count() > 0)
        protege([&] { btnligarClick(); });
}

// Accepting, cancelling and closing the window all arrive here. After btn3Click the camera is
// already off and m_desligar disabled, so desliga is not called twice; after arquivoClick it may
// still be on. Each setting is written only when it differs from the saved text.
void TFotografar::done(int r)
{
    if (m_desligar->isEnabled())
        m_camera->desliga();
    mostraStatus(false);
    m_mostrando = false;
    IniFile ini(iniConfig());
    if (m_qualidade->text() != ini.readString(QStringLiteral("Config"), QStringLiteral("JPGQuality")))
        ini.writeString(QStringLiteral("Config"), QStringLiteral("JPGQuality"), m_qualidade->text());
    if (m_dispositivos->currentText() != ini.readString(QStringLiteral("WEBCAM"), QStringLiteral("Device")))
        ini.writeString(QStringLiteral("WEBCAM"), QStringLiteral("Device"), m_dispositivos->currentText());
    QDialog::done(r);
}
