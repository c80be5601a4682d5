#pragma once

#include <functional>

#include "shell/TMudarDados.h"

#include <QDialog>

#include <array>

class ContextoSistema;
class DBGrid;
class FieldBinder;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

// The mail window "Correio Eletrônico Interno/Troca de Senha" over TMudarDados: the top panel
// (the user's name, birth date and e-mail, the period "De" "Até", the print button and its
// direct-print check box on the inbox and sent tabs) and the tabs "Redigir Mensagens",
// "Regidir Mensagem para Grupo", "Caixa de Entrada", "Itens Enviados", "Mudar Dados/Senha" and
// "Acessos". Every showing runs the logic's activation.
//
// Created once by the main menu (registra(), on the session `contexto` gives when it is made) and
// shown modally at every use.
class TMudarDadosWindow : public QDialog {
    Q_OBJECT
public:
    TMudarDadosWindow(ContextoSistema &ctx, QWidget *parent = nullptr);
    ~TMudarDadosWindow() override;

    TMudarDados &logica() { return *m_logica; }
    QTabWidget *abas() const { return m_abas; }
    QPushButton *botao(const QString &nome) const;
    DBGrid *GradeGrupo() const { return m_gradeGrupo; }
    QComboBox *Para() const { return m_para; }
    QLabel *Estado() const { return m_estado; }

    // The menu opens this window for "Correio Eletrônico Interno/Troca de Senha".
    static void registra(std::function<ContextoSistema &()> contexto);

    // Shows on an "Anexo(s)" page the image bank of the attachments keyed `chave`; an empty
    // key leaves the page closed and disabled. Set by src/app.
    static inline std::function<void(QWidget *pagina, const QString &chave)> mostraAnexos;
    // The "Anexo(s)" pages of the one-recipient and the group tabs.
    QWidget *Anexos() const { return m_anexos; }
    QWidget *AnexosGrupo() const { return m_anexosGrupo; }

public slots:
    // Esc or the window's close button: what was typed on the personal data tab and not
    // confirmed is dropped.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *abaRedigir();
    QWidget *abaGrupo();
    QWidget *abaCaixa(Dataset &ds, const QString &titulo);
    QWidget *abaDadosPessoais();
    QWidget *abaAcessos();
    QPushButton *novoBotao(const QString &nome, const QString &texto, QWidget *dono, std::function<void()> acao);
    void atualiza();
    void mostraPara();
    void escolhePara(int indice);
    void mostraRelatorio(Report &relatorio, bool direto);
    // The inner pages of a compose tab: `texto` under `legenda` and "Anexo(s)", which it returns.
    QWidget *paginasDaMensagem(QVBoxLayout &layout, const QString &nome, QWidget *texto, const QString &legenda);
    // Keys the attachments page shown (if any) on the current sent message.
    void atualizaAnexos();

    TMudarDados *m_logica;
    QTabWidget *m_abas = nullptr;
    QLineEdit *m_nome = nullptr;
    QLineEdit *m_nascimento = nullptr;
    QLineEdit *m_email = nullptr;
    QDateEdit *m_de = nullptr;
    QDateEdit *m_ate = nullptr;
    QPushButton *m_imprimir = nullptr;
    QCheckBox *m_direto = nullptr;
    QLabel *m_estado = nullptr;
    QComboBox *m_para = nullptr;
    QComboBox *m_depto = nullptr;
    DBGrid *m_gradeGrupo = nullptr;
    QLineEdit *m_assuntoGrupo = nullptr;
    QPlainTextEdit *m_textoGrupo = nullptr;
    QComboBox *m_pele = nullptr;
    QWidget *m_anexos = nullptr;
    QWidget *m_anexosGrupo = nullptr;
    std::array<QPushButton *, AcoesCadastro::NumeroDeAcoes> m_acoes{};
};
