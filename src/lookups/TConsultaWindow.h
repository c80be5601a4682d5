#pragma once

#include "ui/EscolhaSimples.h"
#include "ui/LookupProvider.h"

#include <QDialog>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class DBGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;
class TConsulta;

// What a screen asks of the generic lookup: the kind label (exactly as in TiposConsulta), the
// kind's values (Label6, CodigoAMB, CodAMBGrupo, x_CodigoAMB or any ":NAME" parameter of its
// lines), the start text, a preset of the result (positions the price list and the SUS table),
// and whether only active rows are listed (kinds with an active-only box; on by default).
struct PedidoConsulta {
    QString tipo{};
    QVariantMap filtro{};
    QString TeclaInicial{};
    QVariant preset{};
    std::optional<bool> soAtivo{};
    // The show method, when not the kind's own (e.g. "ShowModalParts" for the price list).
    QString metodo{};
    // The column of the chosen row that comes back instead of the kind's result property.
    QString campo{};
    // The patient kind's "&Incluir": run after the dialog ended (the caller's new-patient action).
    std::function<void()> aoIncluir{};
};

// The window of the generic lookup: the top bar with "Procurar por", the search box, "Busca
// Parcial" and "Só Ativo", the grid, and "&Ok" (default button), "&Fim", "&Incluir", the kit
// quantity and the register box. It shows what TConsulta exposes and hands it every event;
// the rules live there. Modal results: 1 confirmed (OK, Enter, double click), 2 left (Fim,
// Esc, closing), 6 "&Incluir".
//
// Refers to its TConsulta, or owns it when made by instancia().
class TConsultaWindow : public QDialog {
    Q_OBJECT
public:
    explicit TConsultaWindow(TConsulta &consulta, QWidget *parent = nullptr);
    TConsultaWindow(std::unique_ptr<TConsulta> consulta, QWidget *parent);
    ~TConsultaWindow() override;

    TConsulta &consulta() const { return *m_consulta; }

    // The run's dialog, created on first use over the running program's databases and kept
    // with `dono`'s window as owner.
    static TConsultaWindow &instancia(QWidget *dono);
    // Destroys the run's dialog (before the data modules it shows go).
    static void descarta();

    // Opens the kind modally and returns the chosen key (the kind's result property, or the
    // column the request names), or nothing when the user left or the list was empty. After a
    // kit was chosen, consulta().edKit holds the quantity typed.
    static std::optional<QVariant> escolhe(QWidget *parent, const PedidoConsulta &pedido);
    std::optional<QVariant> escolhe(const PedidoConsulta &pedido);
    // The active kits: the chosen kit's number and the count typed beside it.
    static std::optional<std::pair<qint64, int>> escolheKit(QWidget *parent);

    // The generic lookup behind the screens' lookup interface. Kinds it knows (TiposConsulta)
    // open the run's dialog; any other kind goes to the plain list chooser. The request's
    // filter is the asset kind's sector (Label6); its key field, a column of the chosen row.
    //
    //   TConsultaWindow::Provedor consultas;
    //   LookupProvider::setCurrent(&consultas);
    //
    // Kinds served by another lookup dialog of the program are routed to it: registered once
    // at start-up, they are looked up before the generic kinds (exact kind name).
    class Provedor : public LookupProvider {
    public:
        struct Rota {
            std::function<std::optional<QVariant>(QWidget *, const LookupRequest &)> escolhe;
            std::function<std::optional<QVariantMap>(const LookupRequest &, const QVariant &)> descreve;
        };
        static void registraRota(const QString &kind, Rota rota);
        static void removeRota(const QString &kind);

        std::optional<QVariant> choose(QWidget *parent, const LookupRequest &request) override;
        std::optional<QVariantMap> describe(const LookupRequest &request, const QVariant &key) override;

    private:
        EscolhaSimples m_outros;
    };

    QLineEdit *w_Busca = nullptr;
    QCheckBox *w_BuscaParcial = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    DBGrid *DBGrid1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *btnIncluir = nullptr;
    QWidget *pnKit = nullptr;
    QSpinBox *edKit = nullptr;
    QCheckBox *cbIrParaTela = nullptr;

    void done(int resultado) override;
    // The window's close button and Esc leave with 2, as "&Fim" does.
    void reject() override { done(2); }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    void monta();
    void mostraEstado();
    void aplicaLarguras();
    void confirma();
    // Runs a rule of the logic; a failure goes to the program's one error path.
    template <typename F>
    void executa(F &&f);

    std::unique_ptr<TConsulta> m_proprio;
    TConsulta *m_consulta;
    // The box's text when Up or Down last moved the list.
    std::optional<QString> m_textoDaSeta;
};
