#pragma once

#include "data/Dataset.h"

#include <QObject>
#include <QString>

class ContextoSistema;

// The rules of the message board "Mostra Mensagens Recebidas": the internal mail the logged
// user received (sender's name, subject, date, read flag), newest first, with the body of the
// current message. This is where a message is marked read; from then on its sender can no
// longer change or delete it.
//
// `Recebidas` writes only LIDA; line 3 of its select text is the filter, which the check box
// "Somente as não Lidas" (ticked at start) switches between unread and all messages.
// `Mensagem` holds the body of the current row.
//
// Created once by the main window; shown after the login when unread mail exists and from the
// toolbar button "Ler Minhas Mensagens" (TMostraMensagemCartaWindow::instala).
//
//   TMostraMensagemCarta quadro(ctx);
//   quadro.FormActivate();
//   quadro.MarcaLida(true);   // LIDA "S", committed, the list read again
class TMostraMensagemCarta : public QObject {
    Q_OBJECT
public:
    explicit TMostraMensagemCarta(ContextoSistema &ctx, QObject *parent = nullptr);
    ~TMostraMensagemCarta() override;

    static QString Caption() { return QStringLiteral("Mostra Mensagens Recebidas"); }
    static inline const QString FiltroNaoLidas =
        QStringLiteral("WHERE Carta.PARA = :CODIGO AND (  Carta.LIDA <> 'S' OR ( Carta.LIDA IS NULL ) )");
    static inline const QString FiltroTodas = QStringLiteral("WHERE Carta.PARA = :CODIGO");
    // The line of Recebidas' select text that holds the filter.
    static constexpr int LinhaFiltro = 3;

    Dataset Recebidas;
    Dataset Mensagem;

    // "Somente as não Lidas".
    bool SomenteNaoLidas() const { return m_somenteNaoLidas; }
    // The grid is enabled on activation only when the list has rows.
    bool GradeHabilitada() const { return m_gradeHabilitada; }
    // The subject shown above the grid.
    QString Assunto() const;
    QString Corpo() const;
    // The image-bank key of the current message's attachments ("MSM" and its INDICE); empty
    // without a current message.
    QString ChaveAnexos() const;

    // Activation: the filter of the check box, the list and the body read again.
    void FormActivate();
    // The check box "Somente as não Lidas" changed.
    void CheckBox1Click(bool marcado);
    // Ticks or unticks the read flag of the current row ("S" / "N"), posts it and reads the
    // list again, on the same position.
    void MarcaLida(bool lida);
    // Every message to the user, read or not, for the toolbar button; true when there is one.
    bool AbreTodas();

signals:
    void mudou();

private:
    void abre();
    void reabreNaPosicao();
    int usuario() const;

    ContextoSistema &m_ctx;
    bool m_somenteNaoLidas = true;
    bool m_gradeHabilitada = false;
};
