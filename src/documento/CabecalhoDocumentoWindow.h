#pragma once

#include <QString>
#include <QWidget>

#include <Qt>
#include <vector>

class Dataset;
class FieldBinder;
class QLabel;
class QLineEdit;

// One box of a document's header: its caption, the field it edits, its width in characters,
// its place (row and column of the form), and, for a code picked from a list, the lookup kind,
// the list's key column (empty: the kind's own) and the list's column shown beside the box.
struct CampoCabecalho {
    QString rotulo;
    QString campo;
    int largura = 10;
    int linha = 0;
    int coluna = 0;
    QString consulta{};
    QString chaveConsulta{};
    QString mostrado{};
    // What a lookup box says of a code the list does not have (empty: the binder's own text).
    QString naoEncontrado{};
};

// The header form of a document screen built from a table of boxes: a caption above each box,
// the box bound to its field (typing puts the header into edit, as every bound box does), and
// for a lookup box a "..." button, the key that opens the list (F2, or F1 on the screens that
// use it) and a label with the list's shown column. The screen adds its own rules to the boxes
// it finds with caixa(); the boxes are named after their fields, and a screen whose boxes
// carry older names may rename them (caixa() and mostrado() still find them).
//
//   const std::vector<CampoCabecalho> campos = {
//       {"Data", "DATA", 10, 0, 0},
//       {"C. Custo", "CCUSTO", 6, 0, 1, "CCUSTO", "CCUSTO", "A_NOME"},
//   };
//   auto *cabecalho = new CabecalhoDocumentoWindow(logica.Saida1, campos, Qt::Key_F1, this);
class CabecalhoDocumentoWindow : public QWidget {
    Q_OBJECT
public:
    CabecalhoDocumentoWindow(Dataset &ds, std::vector<CampoCabecalho> campos, int teclaConsulta = Qt::Key_F2,
                             QWidget *parent = nullptr);
    ~CabecalhoDocumentoWindow() override;

    // The box of `campo`; null when the table has none.
    QLineEdit *caixa(const QString &campo) const;
    // The label beside a lookup box; null for other boxes.
    QLabel *mostrado(const QString &campo) const;
    FieldBinder &vinculo() const { return *m_vinculo; }

private:
    std::vector<CampoCabecalho> m_campos;
    // Parallel to m_campos.
    std::vector<QLineEdit *> m_caixas;
    std::vector<QLabel *> m_mostrados;
    FieldBinder *m_vinculo = nullptr;
};
