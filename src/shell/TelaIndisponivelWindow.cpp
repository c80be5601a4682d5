/*
 * Shows the requested title in large bold type above a fixed notice, both centred, and keeps the
 * title for titulo().
 */
#include "shell/TelaIndisponivelWindow.h"

#include <QLabel>
#include <QVBoxLayout>

TelaIndisponivelWindow::TelaIndisponivelWindow(const QString &titulo, QWidget *parent)
    : QWidget(parent), m_titulo(titulo)
{
    setObjectName(QStringLiteral("TelaIndisponivel"));
    setWindowTitle(titulo);

    auto *nome = new QLabel(titulo, this);
    QFont fonteNome = nome->font();
    fonteNome.setPointSizeF(fonteNome.pointSizeF() * 1.6);
    fonteNome.setBold(true);
    nome->setFont(fonteNome);
    nome->setAlignment(Qt::AlignCenter);

    auto *aviso = new QLabel(texto(), this);
    aviso->setObjectName(QStringLiteral("LabelAviso"));
    aviso->setAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    // Stretches of 1 above and 2 below leave a third of the spare height over the text, so it sits
    // above the middle.
    layout->addStretch(1);
    layout->addWidget(nome);
    layout->addWidget(aviso);
    layout->addStretch(2);
}
