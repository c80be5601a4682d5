/*
 * Shows the three lock dates in text boxes bound to the company row and lets the user edit,
 * confirm or discard them. The buttons only call TTravaData; the boxes and buttons are then
 * switched by estadoMudou, which follows the row's state through the mudou signal and not the
 * clicks themselves.
 */
#include "inventory/TTravaDataDialog.h"

#include "base/ControleDeErro.h"
#include "data/Dataset.h"
#include "inventory/TTravaData.h"
#include "ui/BotaoCancela.h"
#include "ui/FieldBinder.h"
#include "ui/FuncoesTela.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTravaDataDialog::TTravaDataDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TTravaData"));
    setWindowTitle(QStringLiteral("Bloquear Datas"));
    m_logica = new TTravaData(this);

    auto *binder = new FieldBinder(m_logica->Empresas(), this);
    auto *form = new QFormLayout;
    const QString rotulos[3] = {QStringLiteral("Travar Entradas no Estoque"), QStringLiteral("Travar Saidas no Estoque"),
                                QStringLiteral("Travar Devoluções no estoque")};
    // The field name serves both as object name and as binding, so the labels must keep the order
    // of Campos.
    for (int i = 0; i < 3; ++i) {
        m_datas[i] = new QLineEdit(this);
        m_datas[i]->setObjectName(TTravaData::Campos[i]);
        m_datas[i]->setMaxLength(15);
        binder->bind(m_datas[i], TTravaData::Campos[i]);
        form->addRow(rotulos[i], m_datas[i]);
    }
    m_alterar = new QPushButton(QStringLiteral("Alterar"), this);
    m_confirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    m_naoConfirmar = new QPushButton(QStringLiteral("NaoConfirmar"), this);
    MarcaCancela(m_naoConfirmar);
    const QPair<QPushButton *, QString> figuras[] = {{m_alterar, QStringLiteral("alterar.bmp")},
                                                     {m_confirmar, QStringLiteral("gravar.bmp")},
                                                     {m_naoConfirmar, QStringLiteral("cancelar.bmp")}};
    // A button whose picture is missing keeps just its text.
    for (const auto &f : figuras)
        if (ExisteFigura(f.second))
            f.first->setIcon(QIcon(CaminhoFigura(f.second)));
    connect(m_alterar, &QPushButton::clicked, this, [this] {
        protege([this] {
            m_logica->Alterar();
            // Focus moves after Alterar so that the user can start typing in the first date at
            // once.
            m_datas[0]->setFocus();
        });
    });
    connect(m_confirmar, &QPushButton::clicked, this, [this] { protege([this] { m_logica->Confirmar(); }); });
    connect(m_naoConfirmar, &QPushButton::clicked, this, [this] { protege([this] { m_logica->NaoConfirmar(); }); });
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(m_alterar);
    botoes->addWidget(m_confirmar);
    botoes->addWidget(m_naoConfirmar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(botoes);
    connect(m_logica, &TTravaData::mudou, this, &TTravaDataDialog::estadoMudou);
    // The signal reports changes only, so the first state is set by hand; the shared row may
    // already be open for edit.
    estadoMudou();
}

void TTravaDataDialog::estadoMudou()
{
    const bool editando = m_logica->Editando();
    // The dates are typed only after "Alterar".
    for (QLineEdit *e : m_datas)
        e->setReadOnly(!editando);
    m_alterar->setEnabled(!editando);
    m_confirmar->setEnabled(editando);
    m_naoConfirmar->setEnabled(editando);
}

// Esc and the window's close button also arrive here in a QDialog, so an edit is cancelled on
// those paths too, before the dialog goes away.
void TTravaDataDialog::reject()
{
    // Closing without confirming leaves the company row as it was.
    protege([this] { m_logica->NaoConfirmar(); });
    QDialog::reject();
}
