#pragma once

#include "lookups/JanelaConsultaDedicada.h"
#include "lookups/TConsultaProc.h"
#include "ui/LookupProvider.h"

#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;

// The window of the procedure and fee picker ("Consulta de Procedimentos/Taxas"): the search
// box with the search-mode, table-kind and type boxes and "Mostrar Valores", the banner of the
// price tables in force, and the services with inactive ones in red. It shows what
// TConsultaProc exposes and hands it every event.
//
// Screens reach it through the lookup interface with the kind "ConsultaProc"; the answer is
// the chosen service's AMB code (keyField "CODIGOSERV" gives the service's key).
class TConsultaProcWindow : public JanelaConsultaDedicada<TConsultaProcWindow, TConsultaProc> {
    Q_OBJECT
public:
    TConsultaProcWindow(std::unique_ptr<TConsultaProc> consulta, QWidget *parent);

    static TConsultaProcWindow &instancia(QWidget *dono);
    static std::optional<QVariant> escolhe(QWidget *parent, const LookupRequest &request);

    QButtonGroup *TipoBusca = nullptr;
    QButtonGroup *TipoTabela = nullptr;
    QComboBox *w_Tipo = nullptr;
    QCheckBox *w_MostrarValores = nullptr;
    QLabel *LabelTabelas = nullptr;
    QLabel *LabelBusca = nullptr;

protected:
    bool setaNaBusca(bool paraCima) override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    void mostraColunas();
};
