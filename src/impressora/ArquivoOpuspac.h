#pragma once

#include <QDate>
#include <QString>

class IniFile;

// The input file of the unit-dose packaging machine (Opuspac): one file per received batch in
// the machine's folder, named after the entry and the product, holding one line in
// Windows-1252 ended by CR LF with the product's name, the batch, the expiry, the product
// number and the traceability code, separated by ";". The product register writes one batch,
// the entry screen every batch of an entry; each says how many digits the product number has.
//
//   ArquivoOpuspac::Lote l{nome, lote, validade, produto, entrada, sequencia};
//   if (ArquivoOpuspac::Grava(ArquivoOpuspac::Pasta(config), l, 6)) ...
class ArquivoOpuspac {
public:
    struct Lote {
        QString nome;
        QString lote;
        // Callers write no file for a batch without one: the machine would print the line's
        // empty date on every dose.
        QDate validade;
        qint64 produto = 0;
        qint64 entrada = 0;
        qint64 sequencia = 0;
        // Another batch of a product already written for this entry: its file takes the
        // line's traceability number after the name, so the first batch's file stays.
        bool repetido = false;
    };

    // config.ini [opuspac] pasta; without it the folder "Opuspac/ARQUIVOS" beside the program.
    static QString Pasta(const IniFile *config, const QString &pastaPrograma);
    // "ENTRADA_1520_87.TXT"; a repeated product "ENTRADA_1520_87_98766.TXT".
    static QString NomeArquivo(const Lote &lote);
    // The line without its CR LF; the product number zero-filled to `digitosProduto`.
    static QString Linha(const Lote &lote, int digitosProduto);
    // Makes the folder with its parents and writes the file, replacing one of that name. False,
    // writing nothing, when the folder cannot be made; a file that cannot be written throws
    // DataError naming it.
    static bool Grava(const QString &pasta, const Lote &lote, int digitosProduto);
};
