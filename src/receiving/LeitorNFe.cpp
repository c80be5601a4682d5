/*
 * Pulls an NF-e apart in one forward pass: a stack of open element names gives the path of each
 * element, and when a leaf closes that path decides which record takes its text and under which
 * name. Attributes and the records for items and duplicates are handled as elements open, so the
 * leaves inside them find their record last in the list. Both public reads feed the same loop,
 * from memory or from disk. Checks after the loop then accept the result or replace it with an
 * empty one that carries only the reason. Nothing is kept between reads.
 */
#include "receiving/LeitorNFe.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

namespace {

// Item and Duplicata mean the record opened last, so a leaf needs no index of its own.
enum class Destino { Nenhum, Nota, Item, Duplicata };

// As default-built it tells the caller to drop the text.
struct Alvo {
    Destino destino = Destino::Nenhum;
    QString campo;
};

Alvo nota(const QString &campo) { return {Destino::Nota, campo}; }
Alvo item(const QString &campo) { return {Destino::Item, campo}; }

// Where the text of a leaf element goes, from the element's path. The names are the flat
// names the screen and the import read; tags of the same name in different groups are told
// apart by a prefix (emit_CNPJ / dest_CNPJ, ICMS00_vBC / ICMS20_vBC / PISAliq_vBC).
Alvo alvo(const QStringList &caminho)
{
    const qsizetype n = caminho.size();
    // The root has no parent to be told apart by, so its own text is dropped.
    if (n < 2)
        return {};
    const QString &folha = caminho.at(n - 1);
    const QString &pai = caminho.at(n - 2);
    // Tested before the header groups, and the block ends in a return, so nothing inside an item
    // can fall through to the invoice's record.
    if (caminho.contains(u"det")) {
        if (pai == u"prod")
            return item(folha);
        if (pai == u"med" || pai == u"rastro")
            return folha == u"nLote" || folha == u"dVal" ? item(folha) : Alvo{};
        // For example ICMS20 with vBC gives "ICMS20_vBC", while pRedBC keeps its bare name. Leaves
        // of other ICMS groups match no test here and are dropped.
        if (pai == u"ICMS00" || pai == u"ICMS20")
            return item(folha == u"pRedBC" ? folha : pai + u'_' + folha);
        if (pai == u"IPI")
            return item(folha);
        if (pai == u"IPINT")
            return item(QStringLiteral("IPINT_") + folha);
        // CST and vBC also occur in the ICMS, PIS and COFINS groups of the same item; without the
        // prefix guarda would keep the first and lose the others. The remaining leaves pass with
        // their own names.
        if (pai == u"IPITrib")
            return item(folha == u"CST" || folha == u"vBC" ? QStringLiteral("IPITrib_") + folha : folha);
        if (pai == u"PISAliq" || pai == u"COFINSAliq")
            return item(folha == u"CST" || folha == u"vBC" ? pai + u'_' + folha : folha);
        return {};
    }
    if (pai == u"dup")
        return {Destino::Duplicata, folha};
    // The environment is given both here and in the protocol, and both land in the same record,
    // hence tpAmb1 here and tpAmb2 under infProt.
    if (pai == u"ide")
        return nota(folha == u"tpAmb" ? QStringLiteral("tpAmb1") : folha);
    if (pai == u"emit")
        return nota(folha == u"xFant" || folha == u"CRT" ? folha : QStringLiteral("emit_") + folha);
    if (pai == u"dest")
        return nota(QStringLiteral("dest_") + folha);
    if (pai == u"enderEmit" || pai == u"enderDest")
        return nota(pai + u'_' + folha);
    if (pai == u"ICMSTot")
        return nota(folha);
    if ((pai == u"transp" && folha == u"modFrete") || (pai == u"infAdic" && folha == u"infCpl")
        || (pai == u"compra" && folha == u"xPed"))
        return nota(folha);
    // These lie at different depths inside the signature, so the whole path is searched for
    // Signature instead of looking at the parent alone.
    if (folha == u"DigestValue" || folha == u"SignatureValue" || folha == u"X509Certificate")
        return caminho.contains(u"Signature") ? nota(folha) : Alvo{};
    if (pai == u"infProt")
        return nota(folha == u"tpAmb" ? QStringLiteral("tpAmb2") : folha);
    return {};
}

// The first value wins, even when it is empty, because only the presence of the name is tested.
void guarda(LeitorNFe::Registro &r, const QString &campo, const QString &valor)
{
    // A medicine item may carry several lots: the first one is the line's.
    if (!r.contains(campo))
        r.insert(campo, valor);
}

// Runs for each element opened on the path, before its text is known. Attributes go by element
// name alone, wherever the element stands.
void atributos(LeitorNFe::Nota &nf, const QXmlStreamReader &x)
{
    const QString nome = x.name().toString();
    const QXmlStreamAttributes a = x.attributes();
    // An absent attribute reads as empty and is skipped here, so it doesn't take the name from a
    // later element that does have it. With two Transform elements, the first non-empty Algorithm
    // stays.
    auto poe = [&nf](const char *campo, const QString &valor) {
        if (!valor.isEmpty())
            guarda(nf.nota, QString::fromLatin1(campo), valor);
    };
    for (const QXmlStreamNamespaceDeclaration &d : x.namespaceDeclarations()) {
        if (d.prefix() == u"ds")
            poe("ds", d.namespaceUri().toString());
        else if (d.prefix() == u"xsi")
            poe("xsi", d.namespaceUri().toString());
    }
    if (nome == u"nfeProc") {
        poe("versao1", a.value(QStringLiteral("versao")).toString());
    } else if (nome == u"infNFe") {
        poe("infNFe_Id", a.value(QStringLiteral("Id")).toString());
        poe("versao2", a.value(QStringLiteral("versao")).toString());
    } else if (nome == u"protNFe") {
        poe("versao3", a.value(QStringLiteral("versao")).toString());
    } else if (nome == u"infProt") {
        poe("infProt_Id", a.value(QStringLiteral("Id")).toString());
    } else if (nome == u"CanonicalizationMethod") {
        poe("Algorithm1", a.value(QStringLiteral("Algorithm")).toString());
    } else if (nome == u"SignatureMethod") {
        poe("SignatureMethod_Algorithm", a.value(QStringLiteral("Algorithm")).toString());
    } else if (nome == u"Reference") {
        poe("URI", a.value(QStringLiteral("URI")).toString());
    } else if (nome == u"Transform") {
        poe("Algorithm2", a.value(QStringLiteral("Algorithm")).toString());
    }
}

} // namespace

namespace {

// Builds the invoice from the token stream, then applies the acceptance checks. The reader must be
// fresh, since the first element met is taken as the root.
LeitorNFe::Nota leitura(QXmlStreamReader &x, LeitorNFe::Parte parte)
{
    LeitorNFe::Nota nf;
    QStringList caminho;
    QString texto;
    // True from an opening tag to the next closing one, which singles out elements without
    // children. In <ide><nNF>12</nNF></ide>, closing nNF stores "12" and clears the flag, so
    // closing ide stores nothing.
    bool folha = false;
    bool temInfNFe = false, temDest = false, demais = false;
    QString raiz;
    while (!x.atEnd()) {
        // In this switch `continue` goes on to the next token, while `break` reaches the one after
        // the switch and ends the whole read.
        switch (x.readNext()) {
        case QXmlStreamReader::DTD:
            // An invoice has no document type: a declaration could only bring entities that
            // name other files or swell the text, and dropping them would import a changed
            // invoice without telling.
            x.raiseError(QStringLiteral("O arquivo traz uma declaração DOCTYPE, que uma NF-e não tem."));
            break;
        case QXmlStreamReader::StartElement: {
            const QString nome = x.name().toString();
            // Leaves before the item goes on the path. The reader has no error at this point, so
            // damage further down the file goes unnoticed in a header read.
            if (nome == u"det" && parte == LeitorNFe::Parte::Cabecalho && caminho.contains(u"infNFe"))
                break;
            if (caminho.isEmpty())
                raiz = nome;
            caminho << nome;
            texto.clear();
            folha = true;
            if (nome == u"infNFe")
                temInfNFe = true;
            else if (nome == u"dest" && caminho.contains(u"infNFe"))
                temDest = true;
            else if (nome == u"det" && nf.itens.size() >= LeitorNFe::MaximoItens) {
                // A flag and not a reader error, so that the refusal can state the limit instead
                // of calling the XML invalid. With 990 items held, the 991st "det" ends the read.
                demais = true;
                break;
            } else if (nome == u"det")
                nf.itens.append(LeitorNFe::Registro{{QStringLiteral("nItem"), x.attributes().value(QStringLiteral("nItem")).toString()}});
            else if (nome == u"dup")
                nf.duplicatas.append(LeitorNFe::Registro());
            atributos(nf, x);
            continue;
        }
        case QXmlStreamReader::Characters:
            // The reader may hand over one text in several pieces, so they are joined until the
            // element closes.
            texto += x.text();
            continue;
        case QXmlStreamReader::EndElement: {
            if (folha) {
                const Alvo a = alvo(caminho);
                switch (a.destino) {
                case Destino::Nota: guarda(nf.nota, a.campo, texto); break;
                case Destino::Item:
                    if (!nf.itens.isEmpty())
                        guarda(nf.itens.last(), a.campo, texto);
                    break;
                case Destino::Duplicata:
                    if (!nf.duplicatas.isEmpty())
                        guarda(nf.duplicatas.last(), a.campo, texto);
                    break;
                case Destino::Nenhum: break;
                }
            }
            // Clearing both here keeps the line breaks and indentation between tags out of the
            // next element's value.
            folha = false;
            texto.clear();
            caminho.removeLast();
            continue;
        }
        default: continue;
        }
        // The DOCTYPE or an item past the limit refused, or the first item of a read of the header.
        break;
    }

    // Starts from a blank invoice so that a refused file leaves no half-read values next to its
    // reason.
    auto recusa = [&nf](const QString &motivo) {
        nf = LeitorNFe::Nota();
        nf.erro = motivo;
        return nf;
    };
    if (demais)
        return recusa(QStringLiteral("A Nota Fiscal tem mais de %1 itens, o máximo de uma NF-e.").arg(LeitorNFe::MaximoItens));
    // Catches malformed XML, a file cut short and the DOCTYPE error raised in the loop.
    if (x.hasError())
        return recusa(QStringLiteral("Arquivo XML inválido ou incompleto (linha %1):\r%2")
                          .arg(x.lineNumber())
                          .arg(x.errorString()));
    if ((raiz != u"nfeProc" && raiz != u"NFe") || !temInfNFe)
        return recusa(QStringLiteral("O arquivo não é uma Nota Fiscal eletrônica (NF-e)."));

    // Layouts from 3.10 on give the issue as a date-time.
    if (nf.nota.value(QStringLiteral("dEmi")).trimmed().isEmpty()) {
        const QString dh = nf.nota.value(QStringLiteral("dhEmi")).trimmed();
        // "2024-05-10T08:30:00-03:00" gives "2024-05-10". It uses insert and not guarda because a
        // blank dEmi may already hold the name.
        if (!dh.isEmpty())
            nf.nota.insert(QStringLiteral("dEmi"), dh.left(10));
    }
    // An invoice without its protocol still names its key in the Id ("NFe" + 44 digits).
    if (nf.nota.value(QStringLiteral("chNFe")).trimmed().isEmpty()) {
        // A header read needs this too, as the protocol that carries chNFe comes after the items.
        // The digits are checked below like those of any other key.
        const QString id = nf.nota.value(QStringLiteral("infNFe_Id")).trimmed();
        if (id.startsWith(u"NFe"))
            nf.nota.insert(QStringLiteral("chNFe"), id.mid(3));
    }
    static const QRegularExpression chave(QStringLiteral("^\\d{44}$"));
    const QString ch = nf.nota.value(QStringLiteral("chNFe")).trimmed();
    if (ch.isEmpty())
        return recusa(QStringLiteral("A Nota Fiscal não tem a chave de acesso (chNFe)."));
    if (!chave.match(ch).hasMatch())
        return recusa(QStringLiteral("A chave de acesso da Nota Fiscal é inválida: %1").arg(ch));
    // Stored back trimmed, so callers get exactly the 44 digits that were checked.
    nf.nota.insert(QStringLiteral("chNFe"), ch);
    if (!temDest)
        return recusa(QStringLiteral("A Nota Fiscal não tem o destinatário (dest)."));
    return nf;
}

} // namespace

// The bytes are parsed in place of a file; refusals come back in `erro`.
LeitorNFe::Nota LeitorNFe::le(const QByteArray &xml, Parte parte)
{
    QXmlStreamReader x(xml);
    return leitura(x, parte);
}

LeitorNFe::Nota LeitorNFe::leArquivo(const QString &caminho, Parte parte)
{
    // Declared before the reader so that it stays open for as long as the reader pulls from it. A
    // file that can't be opened is reported through `erro`, like any other refusal.
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        Nota nf;
        nf.erro = QStringLiteral("Não foi possível abrir o arquivo %1.\r%2").arg(caminho, f.errorString());
        return nf;
    }
    // Read from the file as it goes: a read of the header stops at the first item, however
    // large the file.
    QXmlStreamReader x(&f);
    return leitura(x, parte);
}

std::optional<Decimal> LeitorNFe::numero(const QString &texto, int decimals)
{
    // Checked before parsing so that "1.234,56", "1,5", ".5" and "1e3" are turned away instead of
    // being read as some other number.
    static const QRegularExpression forma(QStringLiteral("^[+-]?\\d+(\\.\\d+)?$"));
    const QString t = texto.trimmed();
    if (!forma.match(t).hasMatch())
        return std::nullopt;
    return Decimal::parse(t, decimals);
}

QDate LeitorNFe::data(const QString &texto)
{
    // Text that isn't such a date gives an invalid QDate, which callers can test with isValid().
    return QDate::fromString(texto.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
}
