#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <Qt>
#include <functional>
#include <vector>

class Dataset;
class FieldBinder;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// What a box of a header edits: a text or code, a date (with its calendar), a choice from a
// list, an amount (right-aligned, shown in the field's format) or a memo of several lines.
enum class TipoCampoCabecalho { Texto, Data, Lista, Valor, Memo };

// One box of a document's header: its caption, the field it edits, its width in characters,
// its place (row and column of the form, and the columns it spans), and, for a code picked
// from a list, the lookup kind, the list's key column (empty: the kind's own) and the list's
// column shown beside the box.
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
    TipoCampoCabecalho tipo = TipoCampoCabecalho::Texto;
    // A list's items; the chosen text is the field's value.
    QStringList itens{};
    // False: the box is built but the screen writes its field itself (a list of names whose
    // codes are stored, a choice that runs a rule).
    bool vincula = true;
    // Shown only: read-only and out of the Tab order.
    bool somenteLeitura = false;
    int colunas = 1;
    // The box's object name; empty: the field's name.
    QString nome{};
};

// A box by its caption, field, width and place, of kind `tipo`; the rest as a box's defaults.
CampoCabecalho CaixaCabecalho(const char *rotulo, const char *campo, int largura, int linha, int coluna,
                              TipoCampoCabecalho tipo = TipoCampoCabecalho::Texto);

// The buttons beside a header, one under the other: "Busca por Codigo - F6" (BotaoIrPara),
// "Auditória - F12" (BotaoAuditoria) and "Ajuda" (BotaoAjuda). The first two run `irPara` and
// `auditoria` through protege() while `dono` lives; the screen wires its help itself.
struct BotoesCabecalho {
    QVBoxLayout *coluna = nullptr;
    QPushButton *irPara = nullptr;
    QPushButton *auditoria = nullptr;
    QPushButton *ajuda = nullptr;
};
BotoesCabecalho CriaBotoesCabecalho(QWidget *pai, QObject *dono, std::function<void()> irPara,
                                    std::function<void()> auditoria);

// The header form of a document screen built from a table of boxes: a caption above each box,
// the box bound to its field (typing puts the header into edit, as every bound box does), and
// for a lookup box a "..." button, the key that opens the list (F2, or F1 on the screens that
// use it) and a label with the list's shown column. Tab goes through the boxes in the table's
// order. The screen adds its own rules to the boxes it finds with caixa() or controle(), its
// own labels to free cells of grade(), and hides a box with its caption by mostraCampo().
//
//   const std::vector<CampoCabecalho> campos = {
//       {"Data", "DATA", 10, 0, 0, {}, {}, {}, {}, TipoCampoCabecalho::Data},
//       {"C. Custo", "CCUSTO", 6, 0, 1, "CCUSTO", "CCUSTO", "A_NOME"},
//   };
//   auto *cabecalho = new CabecalhoDocumentoWindow(logica.Saida1, campos, Qt::Key_F1, this);
class CabecalhoDocumentoWindow : public QWidget {
    Q_OBJECT
public:
    CabecalhoDocumentoWindow(Dataset &ds, std::vector<CampoCabecalho> campos, int teclaConsulta = Qt::Key_F2,
                             QWidget *parent = nullptr);
    ~CabecalhoDocumentoWindow() override;

    // The text box of `campo`; null when the table has none or the field's box is not a text box.
    QLineEdit *caixa(const QString &campo) const;
    // The box of `campo`, whatever its kind; null when the table has none.
    QWidget *controle(const QString &campo) const;
    template <class T>
    T *controle(const QString &campo) const
    {
        return qobject_cast<T *>(controle(campo));
    }
    // The label beside a lookup box; null for other boxes.
    QLabel *mostrado(const QString &campo) const;
    // Puts `w` (a button of the screen's own) right beside the box of `campo`.
    void poeAoLado(const QString &campo, QWidget *w);
    // Shows or hides a box with its caption, button and shown label.
    void mostraCampo(const QString &campo, bool visivel);
    QGridLayout *grade() const { return m_grade; }
    FieldBinder &vinculo() const { return *m_vinculo; }

private:
    struct Celula {
        QWidget *controle = nullptr;
        QLabel *mostrado = nullptr;
        QWidget *moldura = nullptr;
        QHBoxLayout *linha = nullptr;
    };
    int indice(const QString &campo) const;

    std::vector<CampoCabecalho> m_campos;
    // Parallel to m_campos.
    std::vector<Celula> m_celulas;
    QGridLayout *m_grade = nullptr;
    FieldBinder *m_vinculo = nullptr;
};
