#pragma once

#include "registers/CadastroSimples.h"

#include <QWidget>

#include <vector>

class BarraCadastro;
class DBGrid;
class FieldBinder;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

// The window of a small register, built from its member row: the top panel (code, go-to-code,
// audit and help buttons), the edit panel with the member's controls, the list caption and
// grid, the register toolbar; grid-only members show their grid alone. The product groups
// add the sub-group grid and the page of all groups; the cost centres and classes their
// print options.
class CadastroSimplesWindow : public QWidget {
    Q_OBJECT
public:
    explicit CadastroSimplesWindow(const QString &classe, QWidget *parent = nullptr);
    ~CadastroSimplesWindow() override;

    CadastroSimples &logica() const { return *m_logica; }
    BarraCadastro *barra() const { return m_barra; }
    DBGrid *grade() const { return m_grade; }
    QLineEdit *codigo() const { return m_codigo; }
    // The control of field `campo` of the edit panel; null when none.
    QWidget *controle(const QString &campo) const;

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    struct Lista {
        QComboBox *combo;
        QString campo;
        const ListaCodificada *lista;
    };
    void montaTopo(class QVBoxLayout *layout);
    QWidget *montaEdicao();
    void montaGrupos(class QVBoxLayout *dados);
    void montaImpressao();
    void estadoMudou();
    void mostraListas();
    QStringList colunasDaGrade() const;
    // Writes a value chosen in a list, entering edit state first.
    void escreve(const QString &campo, const QVariant &valor);
    void imprime();

    CadastroSimples *m_logica;
    FieldBinder *m_binder;
    BarraCadastro *m_barra = nullptr;
    DBGrid *m_grade = nullptr;
    DBGrid *m_subgrupos = nullptr;
    QLineEdit *m_codigo = nullptr;
    QWidget *m_primeiro = nullptr;
    QCheckBox *m_somenteAtivos = nullptr;
    std::vector<Lista> m_listas;
    std::vector<std::pair<QString, QWidget *>> m_controles;
};
