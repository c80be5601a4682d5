#pragma once

#include "data/Dataset.h"
#include "data/DbError.h"
#include "ui/LookupProvider.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <Qt>

#include <functional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTextEdit;
class QWidget;

// A widget, grid column or lookup bound to a field its dataset does not have: raised when the
// dataset opens (or at binding, when it is open), naming the screen, the dataset and the field.
class CampoInexistente : public DataError {
public:
    CampoInexistente(const QWidget *tela, const Dataset &ds, const QString &campo);
};

// A code box that picks its value from a lookup: `kind` of the lookup dialog, the dataset's
// field that holds the code, the list's key column (empty: the kind's own), the columns shown
// beside the box (each written into a QLabel or QLineEdit) and a fixed filter of the list. An
// unknown code typed into the box is refused with `mensagemDesconhecido`.
struct LookupBinding {
    QString kind;
    QString keyField;
    QString lookupKey;
    QList<QPair<QString, QWidget *>> shown;
    QString filter;
    QString mensagemDesconhecido = QStringLiteral("Código não encontrado!");
    // The key that opens the list in the box: F2, or F1 on the screens that use it.
    int tecla = Qt::Key_F2;
};

// Binds editing widgets to fields of one dataset by name, as data-aware controls do: each
// widget shows the current record's value and follows moves, reopening and state changes;
// the first change the user makes puts the dataset into edit; what was typed is written into
// the field when the widget loses focus, when the dataset posts (so a post from a toolbar
// button takes the typed text) or on updateRecord(). Check boxes and drop-down lists write
// at once. A widget is read-only while the dataset is closed or read-only or its field is
// read-only or calculated. An empty text writes NULL.
//
// The binder writes pending text when the dataset asks for it (its updateRecord signal, sent
// before a post and before an edited record is left). Widgets and dataset are not owned;
// either may go first.
//
//   FieldBinder binder(logic.Produtos, this);
//   binder.bind(ui->nome, "A_NOME");
//   binder.bind(ui->ativo, "ATIVO");            // "S" checked, "N" unchecked
class FieldBinder : public QObject {
    Q_OBJECT
public:
    explicit FieldBinder(Dataset &ds, QObject *parent = nullptr);
    ~FieldBinder() override;

    void bind(QLineEdit *w, const QString &field);
    // A box with an input mask in Qt's syntax ("99.999-999", "9.9.9.99.999"): the value is
    // shown through the mask and what is written holds only the characters typed into its
    // blanks, without the separators (a CEP is stored "30100000"). An empty mask binds as above.
    void bindMascara(QLineEdit *w, const QString &field, const QString &mascara);
    void bind(QPlainTextEdit *w, const QString &field);
    void bind(QTextEdit *w, const QString &field);
    // An editable list writes its text; a fixed list the text of the chosen item, or its code
    // when the items carry codes as their data (shown by the stored code).
    void bind(QComboBox *w, const QString &field);
    // `checked` and `unchecked` may each list several values separated by ";": a field
    // holding any of them (in any case) shows that state; the first is the one written.
    void bind(QCheckBox *w, const QString &field, const QString &checked = QStringLiteral("S"),
              const QString &unchecked = QStringLiteral("N"));
    // NULL shows as a blank (the minimum date under a special value text, " " unless the screen
    // set its own), and the blank writes NULL.
    void bind(QDateEdit *w, const QString &field);
    void bind(QSpinBox *w, const QString &field);
    void bind(QDoubleSpinBox *w, const QString &field);
    // A code box bound to `lookup.keyField`: its key (F2 unless told) in it or a click on `button` opens the lookup
    // (LookupProvider::current()) and writes the chosen key; leaving it, or moving to another
    // record, fills the shown columns, and a code the list does not have is refused (message,
    // the field emptied, the focus back in the box).
    void bindLookup(QLineEdit *w, const LookupBinding &lookup, QAbstractButton *button = nullptr);

    // Off: typing never starts an edit; the widgets are read-only until the screen's edit or
    // include action puts the dataset into editing. On by default.
    void setAutoEdit(bool on);
    bool autoEdit() const { return m_autoEdit; }

    // Raises CampoInexistente for the first binding whose field the open dataset lacks.
    void verify() const;

    // Writes into the record whatever the user changed and has not been written yet.
    // Throws what the field throws (a value that does not convert, a refused validation).
    void updateRecord();
    // Shows the current record in every widget that holds no pending change.
    void refresh();

    // The field a widget is bound to by any binder; null for other widgets.
    static Field *boundField(const QWidget *w);
    // The box whose first key is beginning a record of its table (the record's defaults being
    // filled in); null otherwise. A window that moves the focus as a record is included leaves
    // the user in the box.
    static QWidget *boxBeginningARecord();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Binding {
        QPointer<QWidget> widget;
        QString field;
        std::function<void(Field *, bool readOnly)> show;
        std::function<QVariant()> read;
        bool writesAtOnce = false;
        bool dirty = false;
    };

    Binding &add(QWidget *w, const QString &field);
    Field *fieldOf(const Binding &b) const;
    bool readOnly(const Binding &b) const;
    void show(Binding &b);
    void userChanged(QWidget *w);
    void write(Binding &b);
    Binding *bindingOf(QObject *w);
    void datasetChanged();
    void datasetReset();
    struct Lookup {
        QPointer<QLineEdit> box;
        LookupBinding binding;
        // The code whose columns the labels show.
        QVariant mostrado;
        bool descrito = false;
    };
    Lookup *lookupOf(QObject *w);
    void chooseLookup(Lookup &l);
    void showLookup(Lookup &l, bool refuseUnknown);
    void showChangedLookups();
    LookupRequest requestOf(const Lookup &l) const;
    std::vector<Lookup> m_lookups;
    bool m_verified = false;
    bool m_autoEdit = true;

    QPointer<Dataset> m_ds;
    std::vector<Binding> m_bindings;
    bool m_showing = false;
    // The widget whose change was just refused, until the event loop has run: one gesture (a
    // calendar's selection, then its click) gives one refusal.
    QPointer<QWidget> m_recusado;
};
