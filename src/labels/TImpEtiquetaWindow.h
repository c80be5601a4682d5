#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class DBGrid;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class TImpEtiqueta;

// The label printing window: tab "Etiquetas" with the grid StringGrid1 (its rows are the
// logic's rows 1 to 399, its header the titles) and the printing buttons, tab "Configuração"
// with the printer settings. One window for the whole run, a window of its own over the main
// window (instancia()); the main menu fills its grid and caption directly, so every action
// reads the grid and the caption back into the logic first.
class TImpEtiquetaWindow : public QWidget {
    Q_OBJECT
public:
    // The run's one window, created under `dono`'s top-level window on first use.
    static TImpEtiquetaWindow *instancia(QWidget *dono);
    // The entry screen's "Etiqueta": its lines (titles first) and its stock; shown, not modal.
    static void abrePelaEntrada(QWidget *dono, const QString &estoque, const QList<QStringList> &linhas);
    // The kit register's "Etiqueta".
    static void abrePeloPacote(QWidget *dono, qint64 pacote, const QString &nome);

    TImpEtiqueta &logica() { return *m_logica; }
    QTableWidget *grade() const { return m_grade; }

    // Grid and caption into the logic, and back.
    void paraLogica();
    void daLogica();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    explicit TImpEtiquetaWindow(QWidget *parent);
    // Runs an opener of the logic on the run's window and shows it.
    template <class F>
    static void abreCom(QWidget *dono, F &&abre);
    QWidget *criaEtiquetas();
    QWidget *criaConfiguracao();
    QWidget *criaBotoes();
    void aplicaVisiveis();
    void consulta();
    template <class F>
    void executa(F &&f);

    TImpEtiqueta *m_logica = nullptr;
    QTableWidget *m_grade = nullptr;
    DBGrid *m_config = nullptr;
    QPushButton *m_quatro = nullptr;
    QPushButton *m_tres = nullptr;
    QPushButton *m_zpl = nullptr;
    QPushButton *m_segunda = nullptr;
    QCheckBox *m_tresColunas = nullptr;
    QCheckBox *m_direto = nullptr;
    QGroupBox *m_grupo = nullptr;
    QLineEdit *m_altura = nullptr;
    QLineEdit *m_margemEsquerda = nullptr;
    QLineEdit *m_margemTopo = nullptr;
    QList<QWidget *> m_tamanhos;
    QLabel *m_rotuloMgEsq = nullptr;
    QLineEdit *m_mgEsq = nullptr;

    static QPointer<TImpEtiquetaWindow> s_instancia;
};
