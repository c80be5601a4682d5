#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// The magnetic-card reader dialog ("Leitor Cartão Magnético"): waits for one swipe of a
// reader that types into the window as a keyboard. A swipe is taken two seconds after its
// second line shows a ":", so the reader has finished typing; Leitor then keeps that line
// (without its first character, 37 characters at the most) until the next read. A second line
// without ":" is never taken: the user swipes again ("Repassar o leitor", F5).
//
//   leitor.FormShow();
//   leitor.Memo1Change(textoDoMemo);   // at each keystroke of the reader
//   // ... Timer1 fires: fechar() is emitted, Leitor holds the read
class TLeitorMagnetico2 : public QObject {
    Q_OBJECT
public:
    static constexpr int IntervaloTimer = 2000;
    static constexpr int TamanhoLeitura = 37;

    explicit TLeitorMagnetico2(QObject *parent = nullptr);

    QString Leitor;
    QTimer Timer1;
    std::function<int()> exibeModal;

    int ShowModal();
    void FormShow();
    void Memo1Change(const QString &texto);
    void Timer1Timer();
    // "Repassar o leitor" and F5.
    void RepassarClick();

signals:
    void memoDefinido(const QString &texto);
    void fechar();

private:
    QString m_memo;
};
