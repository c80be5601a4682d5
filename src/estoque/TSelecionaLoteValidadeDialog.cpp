/*
 * Shows the batch list in a modal dialog and carries the chosen batch and expiry back to the
 * caller. escolheParaLinha takes the product from a document row and calls escolhe, which builds
 * the dialog, fills it through prepara, runs it and asks the logic object for the current row.
 * Values reach the caller's variables or row only after the dialog is accepted.
 */
#include "estoque/TSelecionaLoteValidadeDialog.h"

#include "base/ControleDeErro.h"
#include "core/TSGBD.h"
#include "estoque/TSelecionaLoteValidade.h"
#include "data/Dataset.h"
#include "ui/DBGrid.h"
#include "ui/LinhaDaGrade.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TSelecionaLoteValidadeDialog::TSelecionaLoteValidadeDialog(QWidget *parent)
    : QDialog(parent), m_logica(new TSelecionaLoteValidade(this))
{
    setObjectName(QStringLiteral("TSelecionaLoteValidade"));
    setWindowTitle(QStringLiteral("Escolha o Lote"));
    m_topo = new QLabel(m_logica->PanelTopo, this);
    m_topo->setObjectName(QStringLiteral("PanelTopo"));
    m_topo->setAlignment(Qt::AlignCenter);
    m_grade = new DBGrid(this);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    // The grid is bound to the same dataset that escolha reads, so no separate copy of the
    // selection is kept here.
    m_grade->setDataset(&m_logica->LoteValidade);
    m_grade->setColumns({QStringLiteral("LOTE"), QStringLiteral("VALIDADE"), QStringLiteral("QTDE")});
    m_grade->setReadOnly(true);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(m_grade, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    auto *botoes = new QDialogButtonBox(this);
    botoes->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    botoes->addButton(QStringLiteral("&Cancela"), QDialogButtonBox::RejectRole);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_topo);
    layout->addWidget(m_grade, 1);
    layout->addWidget(botoes);
    resize(420, 320);
}

void TSelecionaLoteValidadeDialog::prepara(int produto, const QString &titulo)
{
    m_logica->Produto = produto;
    // A blank title falls back to "Produto", so the panel is never left empty.
    m_logica->PanelTopo = titulo.trimmed().isEmpty() ? QStringLiteral("Produto") : titulo.trimmed();
    m_topo->setText(m_logica->PanelTopo);
    m_logica->abre();
    m_grade->verifyColumns();
}

bool TSelecionaLoteValidadeDialog::escolhe(QWidget *parent, int produto, const QString &nome, QString &lote,
                                           QDate &validade)
{
    TSelecionaLoteValidadeDialog d(parent);
    // The list is read before the dialog opens; when protege reports false, exec is not reached
    // and the caller gets the same false as on a cancel.
    if (!protege([&] { d.prepara(produto, nome); }) || d.exec() != QDialog::Accepted)
        return false;
    QString l;
    QDate v;
    // Accepting an empty list still returns true with both outputs untouched, so true means
    // "accepted" and not "a batch was found".
    if (!d.logica()->escolha(l, v))
        return true;
    if (!l.isEmpty())
        lote = l;
    if (v.isValid())
        validade = v;
    return true;
}

bool TSelecionaLoteValidadeDialog::escolheParaLinha(QWidget *parent, Dataset &linhas, const QString &campoProduto)
{
    if (!linhas.active() || linhas.isEmpty())
        return false;
    const Field &f = linhas.fieldByName(campoProduto);
    // A null product counts as 0 and is refused with the other non-positive codes.
    const qint64 produto = f.isNull() ? 0 : f.asLargeInt();
    if (produto <= 0)
        return false;
    QString lote;
    QDate validade;
    if (!escolhe(parent, int(produto), linhas.fieldByName("A_NOME").asString().trimmed(), lote, validade))
        return false;
    // The row enters editing only after the user accepts, so a cancel leaves it as it was.
    editaLinhaAtual(linhas);
    if (!lote.trimmed().isEmpty())
        linhas.fieldByName("LOTE").setValue(lote);
    if (validade.isValid())
        linhas.fieldByName("VALIDADE").setValue(QDateTime(validade, QTime(0, 0)));
    return true;
}
