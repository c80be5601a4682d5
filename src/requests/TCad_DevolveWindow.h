#pragma once

#include <QPointer>
#include "documento/DocumentoWindow.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class BarraCadastro;
class CabecalhoDocumentoWindow;
class FieldBinder;
class GradeDocumentoWindow;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTabWidget;
class TCad_Devolve;
class TCodigoBarras1Window;
class TCodigoBarrasDevWindow;
class TRelDEV;

// "Registro de Devoluções": one return note (its data, the attendance or cost centre returning,
// its lines and notes) over the register toolbar, with the signature and unlock buttons. Rules
// live in TCad_Devolve; the main window keeps one instance.
class TCad_DevolveWindow : public DocumentoWindow {
    Q_OBJECT
public:
    explicit TCad_DevolveWindow(QWidget *parent = nullptr);
    ~TCad_DevolveWindow() override;
    TCad_Devolve *logica() const { return m_logica; }

    // Set by the program: the kit lookup with its count box (kit, count); the capture dialog of
    // the barcode reader (shown modally with its prompt) and the way to close it.
    static inline std::function<std::optional<std::pair<qint64, int>>(QWidget *dono)> escolheKit;
    static inline std::function<void(QWidget *dono, const QString &prompt)> mostraCaptura;
    static inline std::function<void()> fechaCaptura;

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void monta();
    QWidget *montaCabecalho(QWidget *pai);
    QWidget *montaItens(QWidget *pai);
    void mostraEstado() override;
    void mostraDados() override;
    void aoIncluir() override;
    bool teclaItens(QKeyEvent *e);
    bool escolheProduto(const QString &inicio);
    void escolheLote();
    void incluiKit();
    void escolheAtendimento();
    void escolheCCusto();
    void abreCodigoBarras();
    void abrePreencheLote();

    TCad_Devolve *m_logica = nullptr;
    FieldBinder *m_binder = nullptr;
    BarraCadastro *m_barra = nullptr;
    CabecalhoDocumentoWindow *m_ficha = nullptr;
    CabecalhoDocumentoWindow *m_fichaAtendimento = nullptr;
    GradeDocumentoWindow *m_itens = nullptr;
    QGroupBox *m_atendimento = nullptr;
    QLineEdit *m_codigoInt = nullptr;
    QLineEdit *m_ccusto = nullptr;
    QLineEdit *m_tratamento = nullptr;
    QComboBox *m_nomesCCusto = nullptr;
    QComboBox *m_tratamentos = nullptr;
    QComboBox *m_tipo = nullptr;
    QComboBox *m_motivo = nullptr;
    QLineEdit *m_unidade = nullptr;
    QComboBox *m_unidades = nullptr;
    QLabel *m_dadosAtendimento = nullptr;
    QPushButton *m_buscaPaciente = nullptr;
    QPushButton *m_buscaMapa = nullptr;
    QPushButton *m_irPara = nullptr;
    QPushButton *m_buscaPedido = nullptr;
    QPushButton *m_auditoria = nullptr;
    QPushButton *m_assinar = nullptr;
    QPushButton *m_destravar = nullptr;
    QTimer *m_timerCodigoBarra = nullptr;
    QPointer<TCodigoBarrasDevWindow> m_codigoBarras;
    QPointer<TCodigoBarras1Window> m_preencheLote;
    QTabWidget *m_abasItens = nullptr;
    bool m_mostrando = false;
    bool m_importando = false;
    std::unique_ptr<TRelDEV> m_relatorio;
};
