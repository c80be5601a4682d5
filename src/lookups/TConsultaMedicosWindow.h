#pragma once

#include "lookups/JanelaConsultaDedicada.h"
#include "lookups/TConsultaMedicos.h"
#include "ui/LookupProvider.h"

#include <QImage>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QToolButton;

// The window of the professional lookup (" Profissionais"): the search box with "Limpar
// Consulta", the professional group ("Tipo"), "Só Ativo" and "Busca Parcial", and the
// professionals as cards 48 pixels high drawn by a CartaoConsultaDelegate. It shows what
// TConsultaMedicos exposes and hands it every event.
//
// Screens reach it through the lookup interface with the kind "ConsultaMedicos"; the chosen
// professional's code comes back as a number.
class TConsultaMedicosWindow : public JanelaConsultaDedicada<TConsultaMedicosWindow, TConsultaMedicos> {
    Q_OBJECT
public:
    explicit TConsultaMedicosWindow(TConsultaMedicos &consulta, QWidget *parent = nullptr);
    TConsultaMedicosWindow(std::unique_ptr<TConsultaMedicos> consulta, QWidget *parent);

    static TConsultaMedicosWindow &instancia(QWidget *dono);

    static bool atende(const QString &kind);
    static std::optional<QVariant> escolhe(QWidget *parent, const LookupRequest &request);
    static std::optional<QVariantMap> descreve(const LookupRequest &request, const QVariant &key);

    // The picture of a professional without a photo.
    static QImage imagemPadrao();

    QToolButton *SpeedButton2 = nullptr;
    QComboBox *TipoProfissional = nullptr;
    QCheckBox *SoAtivos = nullptr;
    QCheckBox *w_BuscaParcial = nullptr;

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    void configuraCartoes();
};
