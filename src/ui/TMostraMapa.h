#pragma once

#include <QString>
#include <QStringList>

// The map frame's logic: the address of a record (the destination) and the company's (the
// origin), from which it builds the street-map service's page addresses and opens them in the
// desktop's browser (AbreEnderecoNoSistema). The service's host is config.ini [mapas]
// `servidor` (ServidorMapas()); the path and query keys are the service's.
//
//   TMostraMapa m;
//   m.Cidade = "SALVADOR"; m.Uf = "BA";
//   m.BtMostraMapClick();
class TMostraMapa {
public:
    QString Endereco;
    QString bairro;
    QString Cidade;
    QString Uf;
    // Eight digits without separator; written by fixed positions.
    QString CEP;
    QString Numero;
    QString EnderecoO;
    QString CidadeO;
    QString UfO;
    QString CEPO;

    // The host part of the addresses ("https://maps.example"): ServidorMapas() unless set.
    QString servidor;

    // The host form's filling: the record's state, city, postal code and number from
    // `endereco` (street, number, district, city, state, postal code, as TFormPadrao gives it)
    // and the current company's address as the origin.
    void PreencheDoRegistro(const QStringList &endereco);

    // "40000000" -> "40000.000": the first five characters, a dot, characters 6 to 8.
    static QString CepNoEndereco(const QString &cep);
    QString EnderecoMapa() const;
    // Blanks already written "+".
    QString EnderecoRota() const;

    void BtMostraMapClick();
    void BtComoChegarClick();

private:
    QString host() const;
};
