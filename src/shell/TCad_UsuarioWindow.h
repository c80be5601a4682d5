#pragma once

#include "shell/TCad_Usuario.h"

#include <QWidget>

#include <functional>

class BarraCadastro;
class ContextoSistema;
class DBGrid;
class FieldBinder;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

// The users register window over TCad_Usuario: the register toolbar, the top panel (go to
// code, search by name, audit, professional record, fingerprint enrolment) and the tabs
// "Cadastro", "Outros Dados", "Parametros", "Listagem" and "Documentos" on the left.
//
// Created once by the main menu (RegistraTelasUsuarios) and kept; every activation re-reads
// the rights.
class TCad_UsuarioWindow : public QWidget {
    Q_OBJECT
public:
    TCad_UsuarioWindow(ContextoSistema &ctx, QWidget *parent = nullptr);
    ~TCad_UsuarioWindow() override;

    TCad_Usuario &logica() { return *m_logica; }
    BarraCadastro *barra() const { return m_barra; }
    QTabWidget *abas() const { return m_abas; }
    QLineEdit *caixaSenha() const { return m_senha; }
    QLabel *forcaSenha() const { return m_forca; }
    QPushButton *botao(const QString &nome) const;

    // Shows the documents of the user `chave` ("USUARIO" and the code) on the page
    // "Documentos"; set by the program, which owns the image bank.
    static inline std::function<void(QWidget *pagina, const QString &chave)> mostraDocumentos;

protected:
    bool event(QEvent *e) override;
    // Double clicks on the top bar (the user as JSON) and on the photograph (load one).
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QWidget *criaCadastro();
    QWidget *criaOutrosDados();
    QWidget *criaParametros();
    QWidget *criaListagem();
    QPushButton *novoBotao(const QString &texto, QWidget *dono, std::function<void()> acao);
    void atualiza();
    void atualizaGrupos();
    void preencheDepartamentos();

    TCad_Usuario *m_logica;
    FieldBinder *m_binder = nullptr;
    BarraCadastro *m_barra = nullptr;
    QTabWidget *m_abas = nullptr;
    QLineEdit *m_senha = nullptr;
    QLabel *m_forca = nullptr;
    QLabel *m_captionParametros = nullptr;
    QLabel *m_nomeParametros = nullptr;
    QTreeWidget *m_grupos = nullptr;
    DBGrid *m_gradeParametros = nullptr;
    QPushButton *m_cancelaFiltro = nullptr;
    QComboBox *m_depto = nullptr;
    QLabel *m_barraTopo = nullptr;
    QLabel *m_foto = nullptr;
    QLineEdit *m_cpf = nullptr;
    QLineEdit *m_nome = nullptr;
    QLineEdit *m_medico = nullptr;
    QStringList m_gruposMostrados;
};
