#pragma once

#include <QDialog>
#include <QPointer>

class DestinoLinhasDocumento;
class QLabel;
class QLineEdit;
class QTableView;
class QTableWidget;
class TDados;
class TLeitorCodigoBarras2;

// "Leitor de Código de Barras": the exit's unconfirmed kits (upper grid) and lines (lower
// grid), and the box each reading confirms one of them from (TLeitorCodigoBarras2). A reading
// of 13 characters runs at once; the dialog closes itself when nothing is left to confirm.
// While it shows, the exit's item grid (`gradeSaida`) hides its first column, the product code,
// which it shows again when the dialog hides.
class TLeitorCodigoBarras2Window : public QDialog {
    Q_OBJECT
public:
    TLeitorCodigoBarras2Window(DestinoLinhasDocumento &saida, TDados &dados, QTableView *gradeSaida = nullptr,
                               QWidget *parent = nullptr);
    TLeitorCodigoBarras2 &logica() const { return *m_logica; }
    QLineEdit *caixa() const { return m_caixa; }
    QLabel *legenda() const { return m_legenda; }

    // Reads the exit's pending rows and shows the dialog modally; returns at once when none.
    void Confirma(qint64 codsaida);
    void Incluir();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    TLeitorCodigoBarras2 *m_logica = nullptr;
    QLabel *m_legenda = nullptr;
    QLabel *m_tituloKits = nullptr;
    QLabel *m_tituloItens = nullptr;
    QTableWidget *m_kits = nullptr;
    QTableWidget *m_itens = nullptr;
    QLineEdit *m_caixa = nullptr;
    bool m_ajustando = false;
    QPointer<QTableView> m_gradeSaida;
    bool m_escondeuColuna = false;
    void mostra();
    void caixaMudou(const QString &texto);
};
