#pragma once

#include "lookups/JanelaConsultaDedicada.h"
#include "lookups/TConsultaConvenio.h"
#include "ui/LookupProvider.h"

#include <memory>
#include <optional>

class QCheckBox;
class QToolButton;

// The window of the health-plan lookup ("Consulta de Convênios"): the search box with
// "Limpar Consulta", "Busca Parcial" and "Só Ativo", and the plans as cards 48 pixels high
// (logo, then name, codes and situation) drawn by a CartaoConsultaDelegate. It shows what
// TConsultaConvenio exposes and hands it every event.
//
// Screens reach it through the lookup interface with the kind "ConsultaConvenio"; the
// request's start text goes into the search box.
class TConsultaConvenioWindow : public JanelaConsultaDedicada<TConsultaConvenioWindow, TConsultaConvenio> {
    Q_OBJECT
public:
    explicit TConsultaConvenioWindow(TConsultaConvenio &consulta, QWidget *parent = nullptr);
    TConsultaConvenioWindow(std::unique_ptr<TConsultaConvenio> consulta, QWidget *parent);

    static TConsultaConvenioWindow &instancia(QWidget *dono);

    static bool atende(const QString &kind);
    static std::optional<QVariant> escolhe(QWidget *parent, const LookupRequest &request);
    static std::optional<QVariantMap> descreve(const LookupRequest &request, const QVariant &key);

    QToolButton *SpeedButton2 = nullptr;
    QCheckBox *w_BuscaParcial = nullptr;
    QCheckBox *w_Ativos = nullptr;

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    void configuraCartoes();
};
