#pragma once

#include <QPointer>
#include <QWidget>

class DBGrid;
class FieldBinder;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;
class TEmpresa;

// The tab "Parâmetros" of the company register: the tree of groups, the grid of the
// parameters (Insert adds a row, Ctrl+Del deletes one after asking, a click on a column title
// sorts), the note of the current parameter, the search box and the catalogue button. Shows
// TEmpresa's parameter editor, which it does not own.
class TEmpresaParametrosWindow : public QWidget {
    Q_OBJECT
public:
    TEmpresaParametrosWindow(TEmpresa &logica, QWidget *parent);
    ~TEmpresaParametrosWindow() override;

    QTreeWidget *arvore() const { return m_arvore; }
    DBGrid *grade() const { return m_gradeParametros; }
    QLineEdit *busca() const { return m_busca; }
    QLabel *titulo() const { return m_tituloParametros; }

    // The tab is shown: the list opens when it was closed.
    void entra();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void remontaArvore();
    void mostraFiltro();

    QPointer<TEmpresa> m_logica;
    FieldBinder *m_binder;
    QTreeWidget *m_arvore = nullptr;
    DBGrid *m_gradeParametros = nullptr;
    QLineEdit *m_busca = nullptr;
    QRadioButton *m_buscaDescricao = nullptr;
    QLabel *m_tituloParametros = nullptr;
};
