#pragma once

#include <QDialog>

#include <memory>

class DBGrid;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTextEdit;
class TGenerico;

// The window "Genericos": the product's number, name, substance and brand with its picture,
// and the tabs of its equivalents (list, leaflet of the listed product, photo).
class TGenericoWindow : public QDialog {
    Q_OBJECT
public:
    TGenericoWindow(std::unique_ptr<TGenerico> generico, QWidget *parent);
    ~TGenericoWindow() override;

    TGenerico &generico() const { return *m_generico; }

    static TGenericoWindow &instancia(QWidget *dono);
    static void descarta();
    // Shows the equivalents of product `numero`; the purchase order passes "ZELVA" as `tipo`
    // (kept for later showings).
    static void mostra(QWidget *parent, qlonglong numero, const QString &tipo = {});

    QLineEdit *NUMERO = nullptr;
    QLineEdit *A_NOME = nullptr;
    QLineEdit *SUB_DESC = nullptr;
    QLineEdit *MARCA = nullptr;
    QLabel *Imagem = nullptr;
    QTabWidget *PageControl1 = nullptr;
    DBGrid *DBGrid1 = nullptr;
    QLabel *TituloBula = nullptr;
    QTextEdit *OBSERVACAO = nullptr;
    QLabel *Foto = nullptr;

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void mostraLinha();

    std::unique_ptr<TGenerico> m_generico;
};
