/*
 * Lets the count of the current adjustment item be typed in a small window of large print that
 * stays open beside the main screen. The caller's ItensAjuste holds the data: mostra reads product
 * name and count from it, and guarda gives the typed text back to it. The dialog keeps only a
 * reference, so that object must outlive it.
 */
#include "inventory/TFormQTDEAjusteDialog.h"

#include "base/ControleDeErro.h"
#include "inventory/ItensAjuste.h"
#include "ui/ValorDigitado.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormQTDEAjusteDialog::TFormQTDEAjusteDialog(ItensAjuste &itens, QWidget *parent) : QDialog(parent), m_itens(itens)
{
    setObjectName(QStringLiteral("TFormQTDEAjuste"));
    setWindowTitle(QStringLiteral("Informe a Quantidade"));
    setModal(false);
    auto *l = new QVBoxLayout(this);
    m_titulo = new QLabel(this);
    m_titulo->setObjectName(QStringLiteral("PanelTitulo"));
    m_titulo->setAlignment(Qt::AlignCenter);
    m_titulo->setWordWrap(true);
    QFont ft = m_titulo->font();
    ft.setBold(true);
    // Scaled from the current font, so the title follows the system setting: 10 points become 14,
    // and the count box below goes from 10 to 30.
    ft.setPointSizeF(ft.pointSizeF() * 1.4);
    m_titulo->setFont(ft);
    l->addWidget(m_titulo);
    l->addWidget(new QLabel(QStringLiteral("Contagem"), this));
    m_contagem = new QLineEdit(this);
    m_contagem->setObjectName(QStringLiteral("EditContagem"));
    QFont grande = m_contagem->font();
    grande.setPointSizeF(grande.pointSizeF() * 3);
    m_contagem->setFont(grande);
    l->addWidget(m_contagem);
    auto *guardar = new QPushButton(QStringLiteral("Guardar Quantidade"), this);
    guardar->setObjectName(QStringLiteral("BotaoGuardar"));
    // Return in the box saves through returnPressed; as the dialog's default button it would
    // save a second time on the same key.
    guardar->setAutoDefault(false);
    l->addWidget(guardar);
    connect(guardar, &QPushButton::clicked, this, [this] { guarda(); });
    connect(m_contagem, &QLineEdit::returnPressed, this, [this] { guarda(); });
}

// Can be called again while the window is open; it then reloads the texts for the item that is
// current at that moment.
void TFormQTDEAjusteDialog::mostra()
{
    m_titulo->setText(m_itens.NomeProdutoAtual());
    const Dataset &ds = m_itens.AjusteItem;
    const QString coluna = m_itens.ColunaDaContagem();
    // The order matters: the field is read only once the dataset is known to be open and to have a
    // row. A null count leaves the box blank, so "not counted" does not look like a count of 0.
    const bool vazio = !ds.active() || ds.isEmpty() || ds.fieldByName(coluna).isNull();
    // A text that reads back as the stored count, never the grouped display ("1.180,5").
    m_contagem->setText(vazio ? QString() : ValorDigitado::texto(ds.fieldByName(coluna)));
    show();
    // Brings a window that was already open, but covered by another, to the front. With the text
    // selected, the first key typed replaces the old count.
    raise();
    m_contagem->setFocus();
    m_contagem->selectAll();
}

// Closes only when protege reports success; otherwise the window stays open with the typed text,
// ready to be corrected.
void TFormQTDEAjusteDialog::guarda()
{
    if (::protege([this] { m_itens.GuardaContagem(m_contagem->text()); }))
        close();
}
