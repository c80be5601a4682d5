#pragma once

#include "ui/AcoesCadastro.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QAction;
class QBoxLayout;
class QCheckBox;
class QKeySequence;
class QLabel;
class QMenu;
class QToolButton;

// The register toolbar: the status label `Estado`, the navigation buttons (first, previous,
// next, last), the group "Ação" (include, edit, delete), the group "Confirmação" (confirm,
// cancel) and the group "Imprimir" (print button and the check box `chkImpressao`,
// "Direto p/ Impressora"). It shows an AcoesCadastro: every button follows its action's
// enabled and visible state and the label its status text. Each action is also a QAction with
// its key (Ctrl+N, Ctrl+E, Ctrl+G, Esc, Ctrl+I, F6, F3, F12, Ctrl+Home ...), added to the
// screen given to instalaAtalhos() so the keys work anywhere in it. Errors of an action go to
// the program-wide handler. Button pictures come from CarregaFigurasBotoes.
//
//   auto *barra = new BarraCadastro(logica.Acoes, this);
//   barra->instalaAtalhos(this);
//   layout->addWidget(barra);
class BarraCadastro : public QWidget {
    Q_OBJECT
public:
    explicit BarraCadastro(AcoesCadastro &acoes, QWidget *parent = nullptr);

    QAction *acao(AcoesCadastro::Acao a) const { return m_acoes[size_t(a)]; }
    AcoesCadastro *acoes() const { return m_logica; }
    // Shows another set of actions: a screen whose page edits a second dataset (a partner's
    // contacts) hands the toolbar that dataset's actions while the page shows, and its own back.
    void setAcoes(AcoesCadastro &acoes);
    // The button of an action; null for the actions the toolbar has no button for (go to
    // code, search by name, audit live in the screen's top panel).
    QToolButton *botao(AcoesCadastro::Acao a) const { return m_botoes[size_t(a)]; }
    QLabel *Estado() const { return m_estado; }
    QCheckBox *chkImpressao() const { return m_chkImpressao; }
    // The print menu: the screen adds its print items; with none the print button has no menu.
    QMenu *PopImpressao() const { return m_popImpressao; }

    // Buttons for going to a code, searching by name and the audit, which live in the screen's
    // top panel: added to `onde`, owned by `dono`; an action the screen does not offer shows none.
    void poeBotoesDoTopo(QBoxLayout *onde, QWidget *dono) const;
    // Makes the keys of every action work in `tela` and its children. A key the window holding
    // the screen also gives to one of its own actions (the main menu's Ctrl+G) goes to the
    // screen's action while the screen has the focus, instead of to neither.
    void instalaAtalhos(QWidget *tela);
    // Shows the actions' current state.
    void atualiza();
    // Screens that print by their key alone (Ctrl+I) without showing the print group.
    void ocultaGrupoImprimir()
    {
        m_grupoImprimirOculto = true;
        atualiza();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void dispara(AcoesCadastro::Acao a);
    // The enabled action of this toolbar whose key is `tecla` and that another enabled action of
    // the same window also claims; null when none.
    QAction *disputada(const QKeySequence &tecla) const;

    QPointer<AcoesCadastro> m_logica;
    QPointer<QWidget> m_tela;
    std::array<QAction *, AcoesCadastro::NumeroDeAcoes> m_acoes{};
    std::array<QToolButton *, AcoesCadastro::NumeroDeAcoes> m_botoes{};
    QLabel *m_estado = nullptr;
    QCheckBox *m_chkImpressao = nullptr;
    QMenu *m_popImpressao = nullptr;
    bool m_grupoImprimirOculto = false;
};
