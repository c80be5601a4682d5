#pragma once

#include "lookups/JanelaConsultaDedicada.h"
#include "lookups/TConsultaContabil.h"
#include "ui/LookupProvider.h"

#include <QList>

#include <memory>
#include <optional>

class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QRadioButton;

// The window of the accounting lookup: "Busca Parcial" beside the search box, the account
// group (" Grupo de Contas", for the account kinds), the grid, the memo with the account's
// function, "&Ok" and "&Fechar". It shows what TConsultaContabil exposes and hands it every
// event.
//
// Screens reach it through the lookup interface with "Resumido", "Historico", "CENTROCUSTO",
// "REFERENCIAL" or any of its kinds after "ConsultaContabil:"; the request's start text is
// put into the search box and its filter names the account group ("Ativo", ..., "Tudo").
class TConsultaContabilWindow : public JanelaConsultaDedicada<TConsultaContabilWindow, TConsultaContabil> {
    Q_OBJECT
public:
    explicit TConsultaContabilWindow(TConsultaContabil &consulta, QWidget *parent = nullptr);
    TConsultaContabilWindow(std::unique_ptr<TConsultaContabil> consulta, QWidget *parent);

    static TConsultaContabilWindow &instancia(QWidget *dono);

    static bool atende(const QString &kind);
    static std::optional<QVariant> escolhe(QWidget *parent, const LookupRequest &request);
    static std::optional<QVariantMap> descreve(const LookupRequest &request, const QVariant &key);

    QCheckBox *w_BuscaParcial = nullptr;
    QGroupBox *GrupodeContas = nullptr;
    QList<QRadioButton *> itensGrupo;
    QPlainTextEdit *DBMemo1 = nullptr;

protected:
    void ativa() override;
    bool setaNaBusca(bool cima) override;

private:
    void monta();
    void mostraEstado();
    void mostraMemo();
};
