#pragma once

#include <QString>

class TDados;

// The capture dialog's reading rules ("Leitor de Código de Barra"): a reading is the text a
// reader typed up to Enter; its first character says what it is ("1" a product number, "2" an
// entry line's sequence, checked for expiry, "4" a kit or package code) and what it names is
// handed to the screen that opened the dialog through the central data module's fields, which
// that screen's poll timer consumes. Both the exit and the return note open it.
//
//   TLeitorMagnetico leitor(dados);
//   leitor.Mostra();
//   leitor.Le("1138\r\n");        // dados.CodigoMM == 138, dados.CodigoBarra == 1138
class TLeitorMagnetico {
public:
    explicit TLeitorMagnetico(TDados &dados);

    // The first line of the last complete reading.
    QString Leitor;
    // The dialog was asked to close: it no longer takes the focus back.
    bool Fechando = false;

    // The dialog is shown: nothing pending, nothing read.
    void Mostra();
    // "Repassar o leitor" (F5): whatever was read or handed off is dropped.
    void Repassa();
    // A hand-off the opener has not consumed yet: no new reading is taken meanwhile.
    bool Pendente() const;

    enum class Resultado {
        Incompleta, // no Enter yet: the reader is still typing
        Lida,       // handled (handed off, or refused with a message): the memo is emptied
    };
    // One tick of the reading timer over the memo's text. A reading that is no number where a
    // number is needed is refused with the conversion message, hands nothing off and stays in
    // the memo (the Recusa is thrown).
    Resultado Le(const QString &memo);

private:
    TDados &m_dados;
    void limpa();
};
