#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QtEndian>

// Zip archives written byte by byte, so that a test can state sizes the data do not have.
struct MembroZip {
    QByteArray nome;
    QByteArray dados;
    // The uncompressed size the headers state; -1 for the real one.
    qint64 tamanhoDeclarado = -1;
};

namespace zipamao {

inline void poe16(QByteArray &b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

inline void poe32(QByteArray &b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

// Raw deflate (method 8): qCompress's zlib stream without its size prefix, header and checksum.
inline QByteArray deflate(const QByteArray &dados)
{
    const QByteArray z = qCompress(dados, 9);
    return z.mid(4 + 2, z.size() - 4 - 2 - 4);
}

} // namespace zipamao

inline QByteArray zipAMao(const QList<MembroZip> &membros)
{
    using namespace zipamao;
    QByteArray arquivo, central;
    for (const MembroZip &m : membros) {
        const QByteArray comprimido = deflate(m.dados);
        const quint32 tamanho = quint32(m.tamanhoDeclarado < 0 ? m.dados.size() : m.tamanhoDeclarado);
        const quint32 local = quint32(arquivo.size());
        const auto cabecalho = [&](QByteArray &b) {
            poe16(b, 20);   // version needed
            poe16(b, 0);    // flags
            poe16(b, 8);    // deflate
            poe32(b, 0);    // time and date
            poe32(b, 0);    // CRC, not checked by the reader
            poe32(b, quint32(comprimido.size()));
            poe32(b, tamanho);
            poe16(b, quint16(m.nome.size()));
            poe16(b, 0);    // extra
        };
        poe32(arquivo, 0x04034b50);
        cabecalho(arquivo);
        arquivo += m.nome + comprimido;

        poe32(central, 0x02014b50);
        poe16(central, 20); // made by
        cabecalho(central);
        poe16(central, 0);  // comment
        poe16(central, 0);  // disk
        poe16(central, 0);  // internal attributes
        poe32(central, 0);  // external attributes
        poe32(central, local);
        central += m.nome;
    }
    const quint32 inicioCentral = quint32(arquivo.size());
    arquivo += central;
    poe32(arquivo, 0x06054b50);
    poe16(arquivo, 0);
    poe16(arquivo, 0);
    poe16(arquivo, quint16(membros.size()));
    poe16(arquivo, quint16(membros.size()));
    poe32(arquivo, quint32(central.size()));
    poe32(arquivo, inicioCentral);
    poe16(arquivo, 0);
    return arquivo;
}

// A workbook of one worksheet whose <sheetData> is `linhas`, written to `caminho`.
inline bool gravaPlanilhaAMao(const QString &caminho, const QByteArray &linhas, qint64 tamanhoDeclarado = -1)
{
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                           "<sheetData>"
        + linhas + "</sheetData></worksheet>";
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly)
        && f.write(zipAMao({{"xl/worksheets/sheet1.xml", xml, tamanhoDeclarado}})) > 0;
}
