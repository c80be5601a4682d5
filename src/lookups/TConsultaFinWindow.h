#pragma once

#include "lookups/JanelaConsultaWindow.h"
#include "ui/LookupProvider.h"

#include <memory>
#include <optional>

class QCheckBox;
class TConsultaFin;

// The window of the finance lookup: "Busca Parcial" and "Só Ativo" beside the search box,
// the grid with the heading natures in bold, "&Selecionar" and "&Cancela". It shows what
// TConsultaFin exposes and hands it every event.
//
// Screens reach it through the lookup interface with the kinds of TConsultaFin that the
// generic lookup does not have ("CUSTOS", "DEPTO", "ATIVIDADEFEDERAL", ...) or any of its kinds
// after "ConsultaFin:"; the request's filter is the natures' account type.
class TConsultaFinWindow : public JanelaConsultaWindow {
    Q_OBJECT
public:
    explicit TConsultaFinWindow(TConsultaFin &consulta, QWidget *parent = nullptr);
    TConsultaFinWindow(std::unique_ptr<TConsultaFin> consulta, QWidget *parent);
    ~TConsultaFinWindow() override;

    TConsultaFin &consulta() const { return *m_consulta; }

    // The run's dialog, created on first use over the running program's databases.
    static TConsultaFinWindow &instancia(QWidget *dono);
    static void descarta();

    static bool atende(const QString &kind);
    static std::optional<QVariant> escolhe(QWidget *parent, const LookupRequest &request);
    static std::optional<QVariantMap> descreve(const LookupRequest &request, const QVariant &key);

    QCheckBox *w_BuscaParcial = nullptr;
    QCheckBox *w_Ativo = nullptr;

protected:
    void ativa() override;
    void buscaMudou(const QString &texto) override;
    void teclaDigitada(QChar tecla) override;
    bool setaNaBusca(bool cima) override;
    void fecha() override;

private:
    void monta();

    std::unique_ptr<TConsultaFin> m_proprio;
    TConsultaFin *m_consulta;
};
