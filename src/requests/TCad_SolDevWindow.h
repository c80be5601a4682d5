#pragma once

#include "documento/DocumentoWindow.h"

#include <functional>
#include <optional>
#include <utility>

class BarraCadastro;
class CabecalhoDocumentoWindow;
class GradeDocumentoWindow;
class QComboBox;
class QPushButton;
class QTabWidget;
class QKeyEvent;
class QLabel;
class QLineEdit;
class TCad_SolDev;

// "Solicitação de Devolução de Produtos": one return request (its cost centre, the patient's
// attendance and treatment, the stock it goes to, the reason) with its products and kits over
// the register toolbar. Rules live in TCad_SolDev; the main window keeps one instance.
class TCad_SolDevWindow : public DocumentoWindow {
    Q_OBJECT
public:
    explicit TCad_SolDevWindow(QWidget *parent = nullptr);
    TCad_SolDev *logica() const { return m_logica; }

    // Set by the program: the kit lookup with its count box (kit, count), and the window of a
    // product's generic equivalents.
    static inline std::function<std::optional<std::pair<qint64, int>>(QWidget *dono)> escolheKit;
    static inline std::function<void(QWidget *dono, qint64 produto)> mostraGenericos;

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void monta();
    void mostraDados() override;
    void mostraEstado() override;
    bool pedidoGravado();
    bool teclaProdutos(QKeyEvent *e);
    bool teclaKits(QKeyEvent *e);
    void escolheProduto(const QString &inicio);
    void escolheLote();
    void escolheKitDaLinha(const QString &inicio);
    void escolheAtendimento();
    void buscaPeloMapa();
    void imprime(qint64 pedido, bool direto);

    TCad_SolDev *m_logica = nullptr;
    BarraCadastro *m_barra = nullptr;
    CabecalhoDocumentoWindow *m_ficha = nullptr;
    GradeDocumentoWindow *m_produtos = nullptr;
    GradeDocumentoWindow *m_kits = nullptr;
    QComboBox *m_tratamentos = nullptr;
    QComboBox *m_motivos = nullptr;
    QLineEdit *m_codigoInt = nullptr;
    QPushButton *m_buscaPaciente = nullptr;
    QPushButton *m_buscaMapa = nullptr;
    QTabWidget *m_abas = nullptr;
    bool m_mostrando = false;
    QLabel *m_paciente = nullptr;
    QLabel *m_estado = nullptr;
};
