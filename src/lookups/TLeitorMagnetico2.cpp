/*
 * Turns the text typed by a card reader into one read, kept in Leitor. Each memo change is stored,
 * and a ":" in the second line starts the timer; when it fires, the line is cut, fechar is emitted
 * and the memo is emptied.
 */
#include "lookups/TLeitorMagnetico2.h"

#include <QStringList>

namespace {

QStringList linhas(const QString &texto)
{
    QString t = texto;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    return t.split(u'\n');
}

} // namespace

TLeitorMagnetico2::TLeitorMagnetico2(QObject *parent) : QObject(parent)
{
    Timer1.setInterval(IntervaloTimer);
    Timer1.setSingleShot(false);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

int TLeitorMagnetico2::ShowModal()
{
    return exibeModal ? exibeModal() : 0;
}

void TLeitorMagnetico2::FormShow()
{
    Timer1.stop();
    m_memo.clear();
    emit memoDefinido(QString());
}

void TLeitorMagnetico2::Memo1Change(const QString &texto)
{
    m_memo = texto;
    const QStringList l = linhas(texto);
    // Starting a running timer restarts it, so further typing postpones the read.
    if (l.size() > 1 && l.at(1).contains(u':'))
        Timer1.start();
}

void TLeitorMagnetico2::Timer1Timer()
{
    Timer1.stop();
    // For example, a second line ";AB:12" gives "AB:12".
    Leitor = linhas(m_memo).value(1).mid(1, TamanhoLeitura);
    emit fechar();
    m_memo.clear();
    emit memoDefinido(QString());
}

void TLeitorMagnetico2::RepassarClick()
{
    Timer1.stop();
    m_memo.clear();
    emit memoDefinido(QString());
}
