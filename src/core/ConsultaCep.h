#pragma once

#include "core/HttpCliente.h"

#include <QObject>
#include <QString>
#include <QVariantList>

class Dataset;

// The address of a postal code from the public CEP service, asked without holding the user:
// the request runs on a thread of its own and gives up within TempoMs, and its answer fills the
// record's UF, CIDADE, BAIRRO and ENDERECO on the event loop, upper case without accents.
// Every register with an address uses it, so a code the service does not know, or a service
// out of reach, reads the same everywhere: one message, the typed code stays, the user goes on
// typing the address and saves.
//
// The answer is dropped when the record is no longer being written, its CEP was typed again,
// or a newer request went out; a field the user typed while it was on its way keeps his text.
//
//   ConsultaCep cep(Fornec, this);
//   cep.consulta(http, QStringLiteral("https://viacep.com.br"), QStringLiteral("30130001"));
//   connect(&cep, &ConsultaCep::terminada, ...);
class ConsultaCep : public QObject {
    Q_OBJECT
public:
    static constexpr int TempoMs = 3000;
    // The service every register asks: [servicos] cep of the installation's settings (a mirror,
    // a paid plan), ViaCEP when it names none.
    static QString ServicoConfigurado();

    ConsultaCep(Dataset &registro, QObject *parent = nullptr);

    // Asks `base` (the service's address, "/ws/<cep>/json/" is added) for `cep`, with `http`'s
    // settings and at most TempoMs to connect and to answer.
    void consulta(const HttpCliente &http, QString base, const QString &cep);
    // Whether an answer is still on its way.
    bool consultando() const { return m_consultas > 0; }

signals:
    // After each answer, applied or dropped.
    void terminada();

private:
    void aplica(quint64 pedido, const QString &cep, const QVariantList &antes, const HttpCliente::Resposta &r);

    Dataset &m_registro;
    quint64 m_pedido = 0;
    int m_consultas = 0;
};
