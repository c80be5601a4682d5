/*
 * Turns the rows of a dataset into the XML movement document and saves it to a file.
 * DocumentoHorus writes one identification block and then one record per row, taking the element
 * list for the kind from elementos() and passing the field values through ValorHorus. Escritor
 * appends the lines to a single byte array, which GeraXMLHorus writes out whole.
 */
#include "integrations/xmlHorus.h"

#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/Decimal.h"

#include <QFile>
#include <QXmlStreamWriter>

namespace {

struct Elemento {
    const char *nome;
    // The field it takes, or nullptr for an element written empty.
    const char *campo;
};

// The order of the list is the order of writing: six elements shared by the kinds, then three of
// the kind's own. Kind 1, for example, ends with qtSaida, tpMovimentacao and dtSaida.
QList<Elemento> elementos(int tipo)
{
    QList<Elemento> e{{"coUnidadeCnes", "coUnidadeCnes"}, {"nuProduto", "NUPRODUTO"},  {"tpProduto", "TPPRODUTO"},
                      {"vlItem", "VLITEM"},               {"dtValidade", "DTVALIDADE"}, {"nuLote", "NULOTE"}};
    switch (tipo) {
    case 0:
        e << Elemento{"qtAdquirida", "QTENTRADA"} << Elemento{"dtRecebimento", nullptr}
          << Elemento{"tpMovimentacao", nullptr};
        break;
    case 1:
        e << Elemento{"qtSaida", "QTSAIDA"} << Elemento{"tpMovimentacao", nullptr} << Elemento{"dtSaida", nullptr};
        break;
    default:
        e << Elemento{"qtMedicamentoDispensada", "QTSAIDA"} << Elemento{"dtDispensacao", "DATA"}
          << Elemento{"nuCnsPaciente", nullptr};
        break;
    }
    return e;
}

// The line layout is the service's: element lines written as they stand, each value element
// through QXmlStreamWriter, which escapes the value and writes it UTF-8.
class Escritor {
public:
    explicit Escritor(QByteArray *destino) : m_destino(destino) {}

    void abre(int recuo, const char *nome) { linha(recuo, QByteArray("<") + nome + '>'); }
    void fecha(int recuo, const char *nome) { linha(recuo, QByteArray("</") + nome + '>'); }
    void valor(const char *nome, const QString &v)
    {
        // A fresh buffer per value keeps the writer to this one element, with no declaration;
        // indentation and line end are added by linha().
        QByteArray elemento;
        QXmlStreamWriter w(&elemento);
        w.writeTextElement(QLatin1String(nome), v);
        linha(6, elemento);
    }

private:
    void linha(int recuo, const QByteArray &texto) { *m_destino += QByteArray(recuo, ' ') + texto + "\r\n"; }

    QByteArray *m_destino;
};

} // namespace

QString ValorHorus(const Field &f)
{
    // A null field gives empty text, so its element is still written and keeps its place in the
    // record.
    if (f.isNull())
        return {};
    switch (f.dataType()) {
    case FieldType::Numeric:
    case FieldType::Float:
        return f.asDecimal().toString().replace(u'.', u',');
    case FieldType::Date:
    case FieldType::DateTime: {
        const QDateTime d = f.asDateTime();
        QString texto = d.date().toString(QStringLiteral("dd/MM/yyyy"));
        // 5 March at 14:30 becomes "05/03/yyyy 14:30:00" with its year; the same day at midnight
        // gives the date alone.
        if (d.time() != QTime(0, 0))
            texto += d.time().toString(QStringLiteral(" HH:mm:ss"));
        return texto;
    }
    default:
        return f.asString();
    }
}

QByteArray DocumentoHorus(Dataset &dados, int tipo, const CabecalhoHorus &cabecalho)
{
    QByteArray xml;
    Escritor w(&xml);
    const Dataset::Bookmark marca = dados.bookmark();
    dados.first();
    w.abre(0, "root");
    w.abre(2, "identificador");
    w.valor("stEsferaEnvio", QStringLiteral("M"));
    w.valor("coMunicipioIbge", cabecalho.coMunicipioIbge);
    w.valor("noUsuario", cabecalho.noUsuario);
    // Entries carry no kind column of their own: "E", beside the exits' "S" and "DP".
    const Field *tpXml = dados.findField("TPXML");
    // Read after first() and before the loop, so the kind comes from the first row and stands for
    // the whole document.
    w.valor("tpXML", tpXml ? ValorHorus(*tpXml) : QStringLiteral("E"));
    w.valor("stHorus", QStringLiteral("N"));
    w.fecha(2, "identificador");
    const char *registro = tipo == 2 ? "dispensacao" : "registro";
    const QList<Elemento> lista = elementos(tipo);
    for (; !dados.eof(); dados.next()) {
        w.abre(2, registro);
        for (const Elemento &e : lista)
            w.valor(e.nome, e.campo ? ValorHorus(dados.fieldByName(QLatin1String(e.campo))) : QString());
        w.fecha(2, registro);
    }
    w.fecha(0, "root");
    dados.gotoBookmark(marca);
    return xml;
}

void GeraXMLHorus(Dataset &dados, const QString &arquivo, int tipo, const CabecalhoHorus &cabecalho)
{
    // The document is complete before the file is opened, so an error while reading the rows
    // leaves an existing file untouched.
    const QByteArray documento = DocumentoHorus(dados, tipo, cabecalho);
    QFile f(arquivo);
    // Opened without the Text flag, since the lines already carry CR LF and a translated line end
    // would double the CR on Windows. A short write counts as a failure, like a file that does not
    // open.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(documento) != documento.size())
        throw DataError(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo + QStringLiteral(": ")
                        + f.errorString());
}
