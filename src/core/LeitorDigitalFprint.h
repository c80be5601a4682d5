#pragma once

#include "core/LeitorDigital.h"

#include <memory>

struct _FpContext;
struct _FpDevice;

// A reader driven by libfprint: the first device the library finds on this workstation.
// Templates are libfprint's serialized prints. Identification needs a device that matches
// against a gallery (libfprint's identify feature); with one that does not, it reports the
// finger as unread. Owns the library context and the device, closed when it goes.
//
//   std::unique_ptr<LeitorDigitalFprint> leitor = LeitorDigitalFprint::primeiro();
//   if (leitor)
//       LeitorDigital::definirAtual(leitor.get());
class LeitorDigitalFprint : public LeitorDigital {
public:
    // Null when libfprint finds no reader.
    static std::unique_ptr<LeitorDigitalFprint> primeiro();
    ~LeitorDigitalFprint() override;
    LeitorDigitalFprint(const LeitorDigitalFprint &) = delete;
    LeitorDigitalFprint &operator=(const LeitorDigitalFprint &) = delete;

    bool abre() override;
    bool fecha() override;
    Cadastro cadastra() override;
    Identificacao identifica(const std::vector<QByteArray> &modelos) override;
    QString erro() const override { return m_erro; }

private:
    LeitorDigitalFprint(_FpContext *contexto, _FpDevice *dispositivo);

    _FpContext *m_contexto;
    _FpDevice *m_dispositivo;
    QString m_erro;
};
