#pragma once

#include <QWidget>

class BarraCadastro;
class QComboBox;
class FieldBinder;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;
class TCadastro_CliFor;

// The clients and suppliers register window ("Cadastro de Clientes/Fornecedores"): the
// identity, address and terms page, the complementary data with the accounting accounts, and
// the register toolbar. The rules live in TCadastro_CliFor.
class TCadastro_CliForWindow : public QWidget {
    Q_OBJECT
public:
    // Throws SilentAbort when the logged user may not open the screen.
    explicit TCadastro_CliForWindow(QWidget *parent = nullptr);
    ~TCadastro_CliForWindow() override;

    TCadastro_CliFor &logica() const { return *m_logica; }
    QTabWidget *paginas() const { return m_paginas; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *montaGeral(QWidget *pagina);
    QWidget *montaComplementares(QWidget *pagina);
    void atualiza();
    void buscaNome();
    void escolheConta(int alvo);
    void destacaFoco();
    void preencheListas();
    void mostraListas();

    TCadastro_CliFor *m_logica;
    FieldBinder *m_binder;
    BarraCadastro *m_barra;
    QTabWidget *m_paginas;
    QWidget *m_cabecalho = nullptr;
    QLineEdit *m_cnpj = nullptr;
    QLineEdit *m_cpf = nullptr;
    QLineEdit *m_nome = nullptr;
    QLineEdit *m_contaCliente = nullptr;
    QLineEdit *m_contaFornecedor = nullptr;
    QLineEdit *m_contaAdiantamento = nullptr;
    QLabel *m_rotuloFantasia = nullptr;
    QLabel *m_rotuloCnpj = nullptr;
    QWidget *m_relatorio = nullptr;
    QComboBox *m_grupo = nullptr;
    QComboBox *m_banco = nullptr;
    QList<QWidget *> m_botoesConta;
    QList<QWidget *> m_botoesNavegando;
};
