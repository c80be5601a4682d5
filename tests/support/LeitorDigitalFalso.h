#pragma once

#include "core/LeitorDigital.h"

#include <QString>

// A fingerprint reader for tests. The test says which finger lies on it (any text naming a
// finger); enrolment gives a template made from that name alone, so the same finger always
// gives the same template and different fingers different ones, and identification matches
// the finger on the reader against the templates by that rule. Installs itself as the
// current reader for its lifetime. Reading needs the reader open, as a real one does.
//
//   LeitorDigitalFalso leitor;
//   leitor.dedo = "ana-polegar";
//   LeitorDigital::Cadastro c = leitor.cadastra();
class LeitorDigitalFalso : public LeitorDigital {
public:
    LeitorDigitalFalso();
    ~LeitorDigitalFalso() override;

    // The finger on the reader; empty: none (reading fails).
    QString dedo;
    // The finger number enrolment reports.
    int numeroDedo = 1;
    bool falhaAbertura = false;
    bool falhaFechamento = false;

    bool aberto = false;
    int aberturas = 0;
    int fechamentos = 0;
    int leituras = 0;

    static QByteArray modeloDe(const QString &dedo);

    bool abre() override;
    bool fecha() override;
    Cadastro cadastra() override;
    Identificacao identifica(const std::vector<QByteArray> &modelos) override;
    QString erro() const override { return m_erro; }

private:
    bool podeLer();

    QString m_erro;
    LeitorDigital *m_anterior;
};
