/*
 * Reads the marketplace's answer XML in one forward pass into articles, their answers and extra
 * fields. Le loads the file and hands its bytes to LeTexto, which looks for Item elements at
 * whatever depth and lets leColunas split each into plain columns and nested rows. All helpers
 * share one reader, so each must leave it on the end tag of the element it was given. A parse
 * error discards the articles already read.
 */
#include "purchasing/RespostaBionexo.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {

bool mesmo(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The children of the current element as columns; an element with children of its own is a
// nested row handed to `aninhado`.
template <typename F>
void leColunas(QXmlStreamReader &x, RespostaBionexo::Colunas &c, F aninhado)
{
    // A callback that returns true must have consumed the whole element; on false the element is
    // still unread and is stored here as a column.
    while (x.readNextStartElement()) {
        const QString nome = x.name().toString();
        if (aninhado(nome))
            continue;
        // Text inside child elements is skipped, so unexpected markup in a column does not stop
        // the reading.
        c.valores.append({nome, x.readElementText(QXmlStreamReader::SkipChildElements).trimmed()});
    }
}

RespostaBionexo::Colunas leExtra(QXmlStreamReader &x)
{
    RespostaBionexo::Colunas c;
    leColunas(x, c, [](const QString &) { return false; });
    return c;
}

QString erroXml(const QXmlStreamReader &x)
{
    return QStringLiteral("Arquivo XML inválido (linha %1): %2").arg(x.lineNumber()).arg(x.errorString());
}

} // namespace

QString RespostaBionexo::ErroXml(const QString &texto)
{
    QXmlStreamReader x(texto);
    // As in LeTexto, the document ends with its root element.
    int nivel = 0;
    while (!x.atEnd()) {
        const QXmlStreamReader::TokenType t = x.readNext();
        if (t == QXmlStreamReader::StartElement)
            ++nivel;
        else if (t == QXmlStreamReader::EndElement && --nivel == 0)
            break;
    }
    return x.hasError() ? erroXml(x) : QString();
}

QString RespostaBionexo::Colunas::valor(const QString &nome) const
{
    // When a name occurs twice, the first one in the file counts; an absent name gives empty text.
    for (const auto &[n, v] : valores)
        if (mesmo(n, nome))
            return v;
    return {};
}

bool RespostaBionexo::Le(const QString &arquivo)
{
    Arquivo = arquivo;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        // Articles of an earlier reading are dropped here too, because LeTexto, which normally
        // clears them, is not reached.
        Artigos.clear();
        Erro = QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(arquivo, f.errorString());
        return false;
    }
    return LeTexto(f.readAll());
}

bool RespostaBionexo::LeTexto(const QByteArray &conteudo)
{
    Artigos.clear();
    Erro.clear();
    QXmlStreamReader x(conteudo);
    // The document ends with its root element: the reader would otherwise wait for more data
    // after it and call the file incomplete.
    int nivel = 0;
    while (!x.atEnd()) {
        const QXmlStreamReader::TokenType t = x.readNext();
        if (t == QXmlStreamReader::EndElement && --nivel == 0)
            break;
        if (t != QXmlStreamReader::StartElement)
            continue;
        // Item is not counted in nivel, since leColunas below consumes it up to its end tag. With
        // one root around the items, nivel stays at 1 between them and drops to 0 at the root's
        // end.
        if (!mesmo(x.name(), u"Item")) {
            ++nivel;
            continue;
        }
        Artigo a;
        a.linha = x.lineNumber();
        Colunas proprias;
        auto leResposta = [&] {
            Resposta r;
            leColunas(x, r.colunas, [&](const QString &n) {
                if (!mesmo(n, u"Campo_Extra"))
                    return false;
                r.camposExtra.append(leExtra(x));
                return true;
            });
            a.respostas.append(r);
        };
        leColunas(x, proprias, [&](const QString &nome) {
            if (mesmo(nome, u"Campo_Extra")) {
                a.camposExtra.append(leExtra(x));
                return true;
            }
            if (mesmo(nome, u"Resposta")) {
                leResposta();
                return true;
            }
            // A wrapper of the answers ("Respostas").
            if (mesmo(nome, u"Respostas")) {
                // Answers inside the wrapper are added to the article just like those directly
                // under Item; other elements there are skipped whole.
                while (x.readNextStartElement())
                    mesmo(x.name(), u"Resposta") ? leResposta() : x.skipCurrentElement();
                return true;
            }
            return false;
        });
        a.idArtigo = proprias.valor(QStringLiteral("Id_Artigo"));
        a.codProduto = proprias.valor(QStringLiteral("Cod_Produto"));
        a.quantidade = proprias.valor(QStringLiteral("Quantidade"));
        Artigos.append(a);
        // Level 0 here means that Item itself was the root, so the document is already complete.
        if (nivel == 0)
            break;
    }
    if (x.hasError()) {
        Artigos.clear();
        Erro = erroXml(x);
        return false;
    }
    return true;
}
