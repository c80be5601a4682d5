#pragma once

#include <QHash>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TImportaNFe;

// "Importador de NFe": the invoice's tabs (issue, issuer, recipient, products, instalments,
// transport, additional information, totals), the class and group boxes for new products, and
// the two buttons. Widgets only; the rules are TImportaNFe's.
class TImportaNFeWindow : public QWidget {
    Q_OBJECT
public:
    explicit TImportaNFeWindow(QWidget *parent = nullptr);

    TImportaNFe *logica() const { return m_logica; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *pagina(const QStringList &campos);
    void mostra();

    TImportaNFe *m_logica = nullptr;
    QPushButton *m_importar = nullptr;
    QComboBox *m_grupo = nullptr;
    QComboBox *m_subGrupo = nullptr;
    QTableWidget *m_itens = nullptr;
    QTableWidget *m_duplicatas = nullptr;
    QHash<QString, QLineEdit *> m_campos;
};
