#pragma once

#include "lookups/JanelaConsultaDedicada.h"
#include "lookups/TConsultaFin.h"
#include "ui/LookupProvider.h"

#include <memory>
#include <optional>

class QCheckBox;

// The window of the finance lookup: "Busca Parcial" and "Só Ativo" beside the search box,
// the grid with the heading natures in bold, "&Selecionar" and "&Cancela". It shows what
// TConsultaFin exposes and hands it every event.
//
// Screens reach it through the lookup interface with the kinds of TConsultaFin that the
// generic lookup does not have ("CUSTOS", "DEPTO", "ATIVIDADEFEDERAL", ...) or any of its kinds
// after "ConsultaFin:"; the request's filter is the natures' account type.
class TConsultaFinWindow : public JanelaConsultaDedicada<TConsultaFinWindow, TConsultaFin> {
    Q_OBJECT
public:
    explicit TConsultaFinWindow(TConsultaFin &consulta, QWidget *parent = nullptr);
    TConsultaFinWindow(std::unique_ptr<TConsultaFin> consulta, QWidget *parent);

    // The run's dialog, created on first use over the running program's databases.
    static TConsultaFinWindow &instancia(QWidget *dono);

    static bool atende(const QString &kind);
    static std::optional<QVariant> escolhe(QWidget *parent, const LookupRequest &request);
    static std::optional<QVariantMap> descreve(const LookupRequest &request, const QVariant &key);

    QCheckBox *w_BuscaParcial = nullptr;
    QCheckBox *w_Ativo = nullptr;

protected:
    void ativa() override;
    bool setaNaBusca(bool cima) override;

private:
    void monta();
};
