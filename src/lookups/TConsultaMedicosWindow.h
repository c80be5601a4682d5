#pragma once

#include "lookups/JanelaConsultaWindow.h"
#include "ui/LookupProvider.h"

#include <QImage>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QToolButton;
class TConsultaMedicos;

// The window of the professional lookup (" Profissionais"): the search box with "Limpar
// Consulta", the professional group ("Tipo"), "Só Ativo" and "Busca Parcial", and the
// professionals as cards 48 pixels high drawn by a CartaoConsultaDelegate. It shows what
// TConsultaMedicos exposes and hands it every event.
//
// Screens reach it through the lookup interface with the kind "ConsultaMedicos"; the chosen
// professional's code comes back as a number.
class TConsultaMedicosWindow : public JanelaConsultaWindow {
    Q_OBJECT
public:
    explicit TConsultaMedicosWindow(TConsultaMedicos &consulta, QWidget *parent = nullptr);
    TConsultaMedicosWindow(std::unique_ptr<TConsultaMedicos> consulta, QWidget *parent);
    ~TConsultaMedicosWindow() override;

    TConsultaMedicos &consulta() const { return *m_consulta; }

    static TConsultaMedicosWindow &instancia(QWidget *dono);
    static void descarta();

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
    void ativa() override;
    void buscaMudou(const QString &texto) override;
    void teclaDigitada(QChar tecla) override;
    void fecha() override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    void configuraCartoes();

    std::unique_ptr<TConsultaMedicos> m_proprio;
    TConsultaMedicos *m_consulta;
};
