#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class TDados;
class TPacote_Seleciona;

// The window of the check-list selector: the box " Ações " (kit, search, tick all, untick all,
// physician) over the list, whose first column ticks a row. The list lives in
// TPacote_Seleciona.
//
//   TPacote_SelecionaDialog d(dados, this);
//   d.logica().Tipo_Pesquisa = 1;
//   if (d.exec() == QDialog::Accepted) use(d.logica().Lista_PK);
class TPacote_SelecionaDialog : public QDialog {
    Q_OBJECT
public:
    explicit TPacote_SelecionaDialog(TDados &dados, QWidget *parent = nullptr);
    ~TPacote_SelecionaDialog() override;

    TPacote_Seleciona &logica() const { return *m_logica; }
    QTableView *lista() const { return m_lista; }

    // Shows the selector of kind `tipo`; the ticked codes, nothing when closed.
    static std::optional<QStringList> escolhe(TDados &dados, QWidget *dono, int tipo);

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void ativa();
    void recarrega();
    void ok();

    std::unique_ptr<TPacote_Seleciona> m_logica;
    class ModeloSelecao *m_modelo = nullptr;
    QTableView *m_lista = nullptr;
    QComboBox *m_pacote = nullptr;
    QLineEdit *m_busca = nullptr;
    QLineEdit *m_profissional = nullptr;
    QPushButton *m_todos = nullptr;
    QPushButton *m_ok = nullptr;
    bool m_ativado = false;
};
