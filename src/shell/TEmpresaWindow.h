#pragma once

#include <QWidget>

#include <functional>

class DBGrid;
class FieldBinder;
class QComboBox;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class TEmpresa;
class TEmpresaParametrosWindow;

// The window "Dados da Empresa": the company row on the tab "Cadastro da Empresa" (with its
// inner tabs), the parameter editor on "Parâmetros" and the two image tabs, whose frames
// belong to the imaging subsystem and are plugged in through the hooks below. Holds no rules:
// everything goes to TEmpresa. Kept as a child window for the run; each activation reads
// the company rows again unless one is being edited.
class TEmpresaWindow : public QWidget {
    Q_OBJECT
public:
    explicit TEmpresaWindow(QWidget *parent = nullptr);
    ~TEmpresaWindow() override;

    TEmpresa &logica() const { return *m_logica; }
    QTabWidget *abas() const { return m_abas; }
    QTabWidget *abasCadastro() const { return m_abasCadastro; }
    TEmpresaParametrosWindow *parametros() const { return m_parametros; }
    QToolButton *botao(int comando) const;

    // The image-bank frame of the tab "Imagens" shows the documents of a type; the general
    // document frame of "Arquivo Digital" takes the focus. Empty: the tabs stay blank.
    static std::function<QWidget *(QWidget *dono)> criaFrameImagens;
    static std::function<void(QWidget *frame, const QString &tipo)> abreFrameImagens;
    static std::function<QWidget *(QWidget *dono)> criaFrameArquivo;

    // Runs what the window does when it becomes the active child window.
    void ativada();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QWidget *criaBasico();
    QWidget *criaInternet();
    QWidget *criaContabeis();
    QWidget *criaMensagens();
    QLineEdit *linha(const QString &campo, int largura = 0, const QString &mascara = {});
    QComboBox *escolha(const QString &campo, const QStringList &itens, bool editavel,
                       std::function<QString(const QString &)> grava);
    void atualizaEscolhas();
    void atualizaEstado();
    void mudouAba(int indice);
    void mudouAbaCadastro(int indice);
    void mostraLogo();
    void carregaLogo();
    void escolheCor(QLineEdit *campo, const QString &nome);
    void aplicaCores();

    TEmpresa *m_logica;
    FieldBinder *m_binder;
    QTabWidget *m_abas = nullptr;
    QTabWidget *m_abasCadastro = nullptr;
    TEmpresaParametrosWindow *m_parametros = nullptr;
    DBGrid *m_gradeAtividades = nullptr;
    QLabel *m_logo = nullptr;
    QWidget *m_frameImagens = nullptr;
    QWidget *m_frameArquivo = nullptr;
    QWidget *m_topo = nullptr;
    QToolButton *m_botoes[5] = {};
    std::vector<std::pair<QComboBox *, QString>> m_escolhas;
    QMdiSubWindow *m_sub = nullptr;
};
