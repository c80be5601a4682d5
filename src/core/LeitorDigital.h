#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

// A fingerprint reader. Enrolment reads one finger (as many touches as the device asks for)
// and gives its template as bytes for the caller to store; identification reads one finger
// and tells which of the given templates it matches, the reading and the comparison being one
// step because most readers only match while the finger is on them. Templates are meaningful
// only to the kind of reader that made them. Calls block until the finger is read or the
// device gives up.
//
// The program installs its reader once (LeitorDigital::doSistema(), the libfprint one where
// the build has it) and keeps it for the run; screens and routines use LeitorDigital::atual(),
// null when the workstation has no reader. Tests install a fake one.
//
//   LeitorDigital *leitor = LeitorDigital::atual();
//   if (leitor && leitor->abre()) {
//       LeitorDigital::Identificacao id = leitor->identifica(modelos);
//       leitor->fecha();
//   }
class LeitorDigital {
public:
    struct Cadastro {
        // Empty when the finger could not be enrolled (see erro()).
        QByteArray modelo;
        // The finger as the device numbers it; 0 when it does not tell.
        int dedo = 0;
    };

    struct Identificacao {
        // False when the finger could not be read (see erro()).
        bool leu = false;
        // Position in the given templates of the one matched; -1 when none matches.
        int indice = -1;
    };

    virtual ~LeitorDigital() = default;

    // False, with erro(), when the device cannot be used; opening an open reader succeeds.
    virtual bool abre() = 0;
    virtual bool fecha() = 0;
    virtual Cadastro cadastra() = 0;
    virtual Identificacao identifica(const std::vector<QByteArray> &modelos) = 0;
    // What went wrong in the last call that failed.
    virtual QString erro() const = 0;

    static LeitorDigital *atual();
    static void definirAtual(LeitorDigital *leitor);
    // This workstation's reader, when the build supports readers and one is attached; null
    // otherwise.
    static std::unique_ptr<LeitorDigital> doSistema();
};
