#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// The map frame's logic: the address of a record (the destination) and the company's (the
// origin), from which it builds the street-map service's page addresses and hands them to the
// frame's embedded browser (`abre`). The service's host is config.ini [mapas] `servidor`
// (ServidorMapas()); the path and query keys are the service's. The parts of an address are
// written as typed, except the characters that would cut the page address short ("#", "&",
// "%", "+"), which go percent-encoded; blanks and accented letters are encoded by the URL.
//
//   TMostraMapa m;
//   m.abre = [&](const QUrl &u) { navegador->navega(u); };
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

    // The host form's filling: the record's street, number, district, city, state and postal
    // code from `endereco` (in that order, as TFormPadrao gives it) and the current company's
    // address as the origin.
    void PreencheDoRegistro(const QStringList &endereco);

    // "40000000" -> "40000.000": the first five characters, a dot, characters 6 to 8.
    static QString CepNoEndereco(const QString &cep);
    QString EnderecoMapa() const;
    // Blanks already written "+".
    QString EnderecoRota() const;
    // The page addresses as the browser gets them.
    QUrl UrlMapa() const;
    QUrl UrlRota() const;

    // Where the buttons send their page; the desktop's browser when not set.
    std::function<void(const QUrl &)> abre;

    void BtMostraMapClick();
    void BtComoChegarClick();

private:
    QString host() const;
};
