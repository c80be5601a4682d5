#pragma once

#include <QWidget>

#include <memory>

class BarraCadastro;
class DBGrid;
class QCheckBox;
class QGroupBox;
class QPushButton;
class TCad_Stok;
class TListaGrupoPro;

// The window of the stock register: the list of stocks on top (sorted by a click on a title,
// its pop-up menu activates every product in the current stock), the current stock's boxes,
// its colour box and, when the installation uses them, its shelf locations.
class TCad_StokWindow : public QWidget {
    Q_OBJECT
public:
    explicit TCad_StokWindow(QWidget *parent = nullptr);
    ~TCad_StokWindow() override;

    TCad_Stok *logica() const { return m_logica; }
    DBGrid *Lista() const { return m_lista; }
    DBGrid *Localizacao() const { return m_localizacao; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mostraCor(qint64 cor);
    void escolheCor();
    void imprime();

    TCad_Stok *m_logica;
    BarraCadastro *m_barra = nullptr;
    DBGrid *m_lista = nullptr;
    DBGrid *m_localizacao = nullptr;
    QGroupBox *m_painelLocalizacao = nullptr;
    QPushButton *m_cor = nullptr;
    QCheckBox *m_opme = nullptr;
    bool m_editando = false;
    std::unique_ptr<TListaGrupoPro> m_listaGrupos;
};
