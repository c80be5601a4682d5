// Both files are written line by line (one element per line, CR LF, UTF-8), because their
// readers compare them as text.

#include "receiving/XmlEntrada.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "data/FieldType.h"
#include "data/Dataset.h"
#include "data/Query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using Kind = Prompter::Kind;

// Written on the nfeProc, NFe and infProt elements of the goods note.
const QString NamespaceNFe = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
// Passed to the callback of checaRateio, which uses it to bring up the page where the missing
// codes are typed.
const QString PaginaRateio = QStringLiteral("C. Custos/Nat. de Operação");

// Markup characters of typed text would break the file for its reader; quotes only matter
// inside attribute values.
QString escapa(const QString &texto, bool atributo = false)
{
    // The text is copied in a single pass, so the ampersand that an escape brings in is not
    // escaped again, as could happen with successive replacements.
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case '&': r += QStringLiteral("&amp;"); break;
        case '<': r += QStringLiteral("&lt;"); break;
        case '>': r += QStringLiteral("&gt;"); break;
        case '"':
            // As element text the quote falls through to the plain copy below; only an attribute
            // value, which a quote would end, gets the escaped form.
            if (atributo) {
                r += QStringLiteral("&quot;");
                break;
            }
            r += c;
            break;
        default: r += c;
        }
    }
    return r;
}

// The file as its lines; every line, the last one too, ends in CR LF.
class Linhas {
public:
    // Adds the line as it is, with no escaping: typed text must pass through elemento or escapa
    // first.
    void linha(const QString &l)
    {
        m_texto += l;
        m_texto += QStringLiteral("\r\n");
    }
    // For constant markup only. The literals are read as UTF-8 and written unescaped, one line for
    // each.
    void fixas(std::initializer_list<const char *> ls)
    {
        for (const char *l : ls)
            linha(QString::fromUtf8(l));
    }
    // The normal way for a value to enter the file, as it escapes the text. The tag name is
    // written as given. An empty value still yields its opening and closing tags, so callers that
    // want an element left out must test for it themselves.
    void elemento(const QString &tag, const QString &valor)
    {
        linha(QLatin1Char('<') + tag + QLatin1Char('>') + escapa(valor) + QStringLiteral("</") + tag
              + QLatin1Char('>'));
    }
    const QString &texto() const { return m_texto; }

private:
    QString m_texto;
};

// A missing or invalid date gives an empty text rather than a malformed one.
QString data(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString fix(const Decimal &v, int casas)
{
    return v.toString(casas);
}

// Rounds half to even before formatting, so 2.345 becomes 2.34 and 2.355 becomes 2.36. Used for
// the entry totals and the cost split of the goods note.
QString fix2(const QVariant &v)
{
    return fix(Convert::toDecimal(v).rounded(2, Decimal::Rounding::HalfEven), 2);
}

// Four decimals without a rounding step of its own; used for unit prices and taxes of the lines,
// and for instalments and cost split in the service note.
QString fix4(const QVariant &v)
{
    return fix(Convert::toDecimal(v), 4);
}

// Trims and then applies TiraAcentos. Only some of the names, addresses and descriptions go
// through it; the other fields are trimmed and keep their text, so swapping one for the other
// changes the file.
QString plano(const QVariant &v)
{
    return TiraAcentos(Convert::toString(v).trimmed());
}

// A finance code (cost centre, nature of operation) not given: null, blank or zero.
bool semCodigo(const QVariant &v)
{
    // The test is made on the text, so null, spaces and " 0 " all count as not given, while "00"
    // counts as a code.
    const QString t = Convert::toString(v).trimmed();
    return t.isEmpty() || t == u"0";
}

// One row of ENTRA4. The fields stay variants, so a default-made row with nothing in it can stand
// for an entry that has no split.
struct LinhaRateio {
    QVariant depto, custos, valor;
};

// A field of the company record, or an empty text when there is no context, no data module, or the
// dataset is closed or empty. It does not open the dataset, so the company must have been loaded
// before. The value comes untrimmed.
QString empresa(const char *campo)
{
    if (!ContextoSistema::existe() || !ContextoSistema::atual().dados)
        return {};
    Dataset &e = ContextoSistema::atual().dados->Empresas();
    if (!e.active() || e.isEmpty())
        return {};
    return e.fieldByName(QString::fromLatin1(campo)).asString();
}

// Reads the "entrada" section of the configuration. The value is trimmed, so a key holding only
// spaces counts as unset.
QString iniEntrada(const char *chave)
{
    if (!ContextoSistema::existe() || !ContextoSistema::atual().IniConfig())
        return {};
    return ContextoSistema::atual().IniConfig()->readString(QStringLiteral("entrada"), QString::fromLatin1(chave)).trimmed();
}

// Without a system context the answer is empty, which checaRateio takes as the parameter being
// off.
QString parametro(const char *nome)
{
    return ContextoSistema::existe() ? LeParametroEmpresa(QString::fromLatin1(nome)).trimmed() : QString();
}

} // namespace

// Runs no query yet. The file methods take the entry's header values from this dataset and its
// lines through the transaction, so the number later passed to them must be that of the same
// entry.
XmlEntrada::XmlEntrada(Transaction &tr, const Dataset &cabecalho) : m_tr(tr), m_cabecalho(cabecalho) {}

// Picks the first folder that is set: the shared one, then the local one, then a default beside
// the working directory. It does not check that the folder exists; grava does that.
QString XmlEntrada::Pasta()
{
    const QString compartilhada = iniEntrada("xml_compras");
    if (!compartilhada.isEmpty())
        return compartilhada;
    const QString pasta = iniEntrada("pastaxml");
    if (!pasta.isEmpty())
        return pasta;
    // Depends on the current directory of the process: run from /srv/app/bin, it gives
    // /srv/app/zelvaro/xml.
    return QDir::cleanPath(QDir::currentPath() + QStringLiteral("/../zelvaro/xml"));
}

// Refuses an entry whose cost centre or nature of operation is required and not given. The
// parameters and the entry type are tested first, so an entry that needs no check costs no query
// on ENTRA4.
void XmlEntrada::checaRateio(qint64 numero, const std::function<void(const QString &pagina)> &mostraPagina) const
{
    // The first parameter demands both codes, the second only the cost centre. With both on, the
    // stricter test runs first.
    const bool obrigaAmbos = parametro("NatOperacaoEntrada") == u"S";
    const bool obrigaCentro = parametro("NatOperacaoEntrada2") == u"S";
    if (!obrigaAmbos && !obrigaCentro)
        return;
    // Only purchases are charged to a cost centre; transfers, loans and donations are not.
    if (Convert::toString(m_cabecalho.fieldByName("TIPOENTRADA").value()).trimmed() != u"1")
        return;
    // Only the first row by SEQUENCIA is examined. An entry with no row at all leaves both values
    // null, which semCodigo treats as missing.
    Query q(m_tr);
    q.setSql(QStringLiteral("SELECT FIRST 1 DEPTO, CUSTOS FROM ENTRA4 WHERE NUMEROCPR = :N ORDER BY SEQUENCIA"));
    q.setParam(QStringLiteral("N"), numero);
    q.open();
    const QVariant depto = q.eof() ? QVariant() : q.value(QStringLiteral("DEPTO"));
    const QVariant custos = q.eof() ? QVariant() : q.value(QStringLiteral("CUSTOS"));
    q.close();
    // With DEPTO 12 and CUSTOS 0 the entry is refused when both codes are required, yet passes
    // when only the cost centre is. The page is brought up before the message, so the user already
    // has the field in view.
    if (obrigaAmbos && (semCodigo(depto) || semCodigo(custos))) {
        mostraPagina(PaginaRateio);
        recusa(Kind::Error, QStringLiteral("O Centro de custo e Natureza de Operação são campos obrigatórios"),
               QStringLiteral("Centro de custo/Natureza de Operação não está preenchido"));
    }
    if (obrigaCentro && semCodigo(depto)) {
        mostraPagina(PaginaRateio);
        recusa(Kind::Error, QStringLiteral("O Centro de custo é obrigatório"),
               QStringLiteral("Centro de custo não está preenchido"));
    }
}

// Writes a file built by NotaFiscal or NotaServico into the export folder. The folder is not
// created when missing, and a file of the same name is replaced, so exporting an entry again
// overwrites its earlier file. The steps rely on recusa not returning.
void XmlEntrada::grava(const Arquivo &arquivo)
{
    const QString pasta = Pasta();
    if (!QFileInfo(pasta).isDir())
        recusa(Kind::Error, QStringLiteral("A pasta de exportação %1 não existe.").arg(QDir::toNativeSeparators(pasta)));
    QFile f(QDir(pasta).filePath(arquivo.nome));
    // Converted beforehand so that the written count is compared in bytes: an accented letter
    // takes two in UTF-8, and the length of the text would not match.
    const QByteArray bytes = arquivo.conteudo.toUtf8();
    // Stops at the first step that fails. The flush is part of the test because written data may
    // still sit in a buffer, and a full disk would show only there; the message is built while the
    // file still holds its error.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
        recusa(Kind::Error, QStringLiteral("Não foi possível gravar o arquivo %1.\r%2")
                                .arg(QDir::toNativeSeparators(f.fileName()), f.errorString()));
    f.close();
}

// Builds the goods note in memory and returns it with its file name; nothing reaches the disk
// until grava is called. As the file is compared as text, the order of the elements, the fixed
// values and the number of decimals are all part of its format.
XmlEntrada::Arquivo XmlEntrada::NotaFiscal(qint64 numero) const
{

    // The left join keeps a line whose product is no longer registered; it would come out with an
    // empty name instead of disappearing from the note.
    Query itens(m_tr);
    itens.setSql(QStringLiteral(
        "SELECT E2.NUMERO, E2.EAN, E2.NCM, E2.CFOP, P.A_NOME, E2.FATOR, E2.QUANTIDADE, E2.UNITARIO, E2.LIQUIDO,\n"
        "E2.LOTE, E2.VALIDADE, E2.DEPTO, E2.CUSTOS, E2.BASECALCULOICMS, E2.ALIQUOTAICMS, E2.VALORICMS,\n"
        "E2.BASECALCULOPIS, E2.ALIQUOTAPIS, E2.VALORPIS, E2.BASECALCULOCOFINS, E2.ALIQUOTACOFINS, E2.VALORCOFINS\n"
        "FROM ENTRA2 E2 LEFT JOIN PRODUTOS P ON (P.NUMERO = E2.NUMERO)\n"
        "WHERE E2.ENTRADA = :N ORDER BY E2.SEQUENCIA"));
    itens.setParam(QStringLiteral("N"), numero);
    itens.open();
    // Checked before any text is built, so an entry without product lines produces no file.
    if (itens.eof())
        recusa(Kind::Warning, QStringLiteral("impossível gerar xml sem indicação de Produtos"));

    auto h = [this](const char *campo) { return m_cabecalho.fieldByName(QString::fromLatin1(campo)).value(); };
    // Used twice, in the Id of infNFe and in chNFe at the end; both must carry the same key.
    const QString chave = Convert::toString(h("CHNFE")).trimmed();
    const QString numeroNF = Convert::toString(h("NUMERONF")).trimmed();
    Linhas x;
    x.linha(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    x.linha(QStringLiteral("<nfeProc versao=\"4.00\" xmlns=\"%1\">").arg(NamespaceNFe));
    x.linha(QStringLiteral("<NFe xmlns=\"%1\">").arg(NamespaceNFe));
    // The key goes inside quotes and linha does not escape, hence the attribute form of escapa.
    x.linha(QStringLiteral("<infNFe versao=\"4.00\" Id=\"NFe%1\">").arg(escapa(chave, true)));
    x.fixas({"<ide>", "<cUF>29</cUF>"});
    // cNF carries the number of the entry in this system, while nNF below carries the number of
    // the invoice itself.
    x.elemento(QStringLiteral("cNF"), QString::number(numero));
    x.fixas({"<natOp>Venda</natOp>", "<mod>55</mod>", "<serie>1</serie>"});
    x.elemento(QStringLiteral("nNF"), numeroNF);
    // The issue date comes from DATAENTR and the date of entry from DATA, the reverse of what the
    // column names suggest. The time is a fixed midnight.
    x.elemento(QStringLiteral("dhEmi"), data(Convert::toDate(h("DATAENTR"))) + QStringLiteral("T00:00:00"));
    x.elemento(QStringLiteral("dhSaiEnt"), data(Convert::toDate(h("DATA"))) + QStringLiteral("T00:00:00"));
    x.fixas({"<tpNF>1</tpNF>", "<idDest>1</idDest>"});
    x.elemento(QStringLiteral("cMunFG"), Convert::toString(h("IBGE")).trimmed());
    x.fixas({"<tpImp>1</tpImp>", "<tpEmis>1</tpEmis>", "<cDV>7</cDV>", "<tpAmb>1</tpAmb>", "<finNFe>1</finNFe>",
             "<indFinal>1</indFinal>", "<indPres>1</indPres>", "<procEmi>0</procEmi>"});
    x.elemento(QStringLiteral("verProc"), QStringLiteral("Zelvaro"));
    x.fixas({"</ide>", "<emit>"});
    // The issuer is the supplier, taken from the entry's header; the company running the system is
    // the recipient and is read through empresa further down.
    x.elemento(QStringLiteral("CNPJ"), Convert::toString(h("CGC")).trimmed());
    x.elemento(QStringLiteral("xNome"), plano(h("NOME")));
    x.elemento(QStringLiteral("xFant"), plano(h("FANTASIA")));
    x.linha(QStringLiteral("<enderEmit>"));
    x.elemento(QStringLiteral("xLgr"), plano(h("ENDERECO")));
    x.elemento(QStringLiteral("nro"), Convert::toString(h("NRO")).trimmed());
    x.elemento(QStringLiteral("xCpl"), Convert::toString(h("REFERC")).trimmed());
    x.elemento(QStringLiteral("xBairro"), Convert::toString(h("BAIRRO")).trimmed());
    x.elemento(QStringLiteral("cMun"), Convert::toString(h("IBGE")).trimmed());
    x.elemento(QStringLiteral("xMun"), Convert::toString(h("CIDADE")).trimmed());
    x.elemento(QStringLiteral("UF"), Convert::toString(h("UF")).trimmed());
    x.elemento(QStringLiteral("CEP"), Convert::toString(h("CEP")).trimmed());
    x.fixas({"<cPais>1058</cPais>", "<xPais>Brasil</xPais>"});
    x.elemento(QStringLiteral("fone"), Convert::toString(h("TELEFONE")).trimmed());
    x.linha(QStringLiteral("</enderEmit>"));
    x.elemento(QStringLiteral("IE"), Convert::toString(h("ESTADUAL")).trimmed());
    x.fixas({"<CRT>3</CRT>", "</emit>", "<dest>"});
    // From here to the e-mail the values come from the company record; if it is not open, each of
    // these elements is written empty.
    x.elemento(QStringLiteral("CNPJ"), empresa("CNPJ").trimmed());
    x.elemento(QStringLiteral("xNome"), plano(empresa("RAZAOSOCIAL")));
    x.linha(QStringLiteral("<enderDest>"));
    x.elemento(QStringLiteral("xLgr"), plano(empresa("ENDERECO")));
    x.elemento(QStringLiteral("nro"), empresa("NUMERO").trimmed());
    x.linha(QStringLiteral("<xCpl>Sem Comp.</xCpl>"));
    x.elemento(QStringLiteral("xBairro"), plano(empresa("BAIRRO")));
    x.elemento(QStringLiteral("cMun"), empresa("CIDADEIBGE").trimmed());
    x.elemento(QStringLiteral("xMun"), plano(empresa("CIDADE")));
    x.elemento(QStringLiteral("UF"), empresa("UF").trimmed());
    x.elemento(QStringLiteral("CEP"), empresa("CEP").trimmed());
    x.fixas({"<cPais>1058</cPais>", "<xPais>BRASIL</xPais>"});
    x.elemento(QStringLiteral("fone"), empresa("TELEFONE").trimmed());
    x.fixas({"</enderDest>", "<indIEDest>9</indIEDest>"});
    x.elemento(QStringLiteral("email"), empresa("EMAIL").trimmed());
    x.fixas({"</dest>", "<autXML>"});
    x.elemento(QStringLiteral("CNPJ"), Convert::toString(h("CGC")).trimmed());
    x.linha(QStringLiteral("</autXML>"));

    // Items are numbered from 1 in the order of SEQUENCIA, whatever gaps that column has.
    int n = 0;
    for (; !itens.eof(); itens.next()) {
        auto v = [&itens](const char *campo) { return itens.value(QString::fromLatin1(campo)); };
        // The quantity in single units: 2.5 packages with a factor of 12 give 30. The factor is
        // read as a whole number.
        const Decimal qtd = Decimal(Convert::toInt(v("FATOR"))) * Convert::toDecimal(v("QUANTIDADE"));
        // Rounded to two decimals but written with four: 10.125 becomes 10.12 and is printed as
        // 10.1200.
        const QString total = fix(Convert::toDecimal(v("LIQUIDO")).rounded(2, Decimal::Rounding::HalfEven), 4);
        x.linha(QStringLiteral("<det nItem=\"%1\">").arg(++n));
        x.linha(QStringLiteral("<prod>"));
        x.elemento(QStringLiteral("cProd"), Convert::toString(v("NUMERO")).trimmed());
        x.elemento(QStringLiteral("cEAN"), Convert::toString(v("EAN")).trimmed());
        x.elemento(QStringLiteral("xProd"), Convert::toString(v("A_NOME")).trimmed());
        x.elemento(QStringLiteral("NCM"), Convert::toString(v("NCM")).trimmed());
        x.elemento(QStringLiteral("CFOP"), Convert::toString(v("CFOP")).trimmed());
        x.linha(QStringLiteral("<uCom>UNID</uCom>"));
        x.elemento(QStringLiteral("qCom"), fix(qtd, 4));
        x.elemento(QStringLiteral("vUnCom"), fix4(v("UNITARIO")));
        x.elemento(QStringLiteral("vProd"), total);
        x.fixas({"<cEANTrib>SEM GTIN</cEANTrib>", "<uTrib>UNID</uTrib>"});
        // Unlike qCom above, written without a fixed number of decimals, although both come from
        // the same quantity.
        x.elemento(QStringLiteral("qTrib"), qtd.toString());
        x.elemento(QStringLiteral("vUnTrib"), total);
        x.linha(QStringLiteral("<indTot>1</indTot>"));
        const QString lote = Convert::toString(v("LOTE")).trimmed();
        // The tracking block exists only for a line with a lot; a validity date on a line without
        // one is not written.
        if (!lote.isEmpty()) {
            x.linha(QStringLiteral("<rastro>"));
            x.elemento(QStringLiteral("nLote"), lote);
            x.elemento(QStringLiteral("qLote"), qtd.toString());
            const QDate validade = Convert::toDate(v("VALIDADE"));
            // A lot without a valid date keeps its block and merely lacks this element.
            if (validade.isValid())
                x.elemento(QStringLiteral("dVal"), data(validade));
            x.linha(QStringLiteral("</rastro>"));
        }
        // These warnings do not stop the export: the line is still written, with the element
        // empty. They appear for each such line and look only for null, so a stored 0 passes
        // without one.
        if (v("DEPTO").isNull())
            Prompter::current().warning(QStringLiteral("Item sem Centro de Custos"));
        if (v("CUSTOS").isNull())
            Prompter::current().warning(QStringLiteral("Item sem Natureza de Operação"));
        x.elemento(QStringLiteral("CentrodeCusto"), Convert::toString(v("DEPTO")).trimmed());
        // This spelling of the tag is also used in the rateio blocks; since the readers compare
        // text, it belongs to the format and must stay the same.
        x.elemento(QStringLiteral("NaturazaOperacao"), Convert::toString(v("CUSTOS")).trimmed());
        x.fixas({"</prod>", "<imposto>", "<ICMS>", "<ICMS00>", "<orig>2</orig>", "<CST>00</CST>", "<modBC>0</modBC>"});
        // Taxes of a line are written as stored, with four decimals; nothing is recalculated from
        // base and rate.
        x.elemento(QStringLiteral("vBC"), fix4(v("BASECALCULOICMS")));
        x.elemento(QStringLiteral("pICMS"), fix4(v("ALIQUOTAICMS")));
        x.elemento(QStringLiteral("vICMS"), fix4(v("VALORICMS")));
        x.fixas({"</ICMS00>", "</ICMS>", "<PIS>", "<PISAliq>", "<CST>01</CST>"});
        x.elemento(QStringLiteral("vBC"), fix4(v("BASECALCULOPIS")));
        x.elemento(QStringLiteral("pPIS"), fix4(v("ALIQUOTAPIS")));
        x.elemento(QStringLiteral("vPIS"), fix4(v("VALORPIS")));
        x.fixas({"</PISAliq>", "</PIS>", "<COFINS>", "<COFINSAliq>", "<CST>01</CST>"});
        x.elemento(QStringLiteral("vBC"), fix4(v("BASECALCULOCOFINS")));
        x.elemento(QStringLiteral("pCOFINS"), fix4(v("ALIQUOTACOFINS")));
        x.elemento(QStringLiteral("vCOFINS"), fix4(v("VALORCOFINS")));
        x.fixas({"</COFINSAliq>", "</COFINS>", "</imposto>", "</det>"});
    }
    itens.close();

    x.fixas({"<total>", "<ICMSTot>"});
    // The totals are taken from the entry's header with two decimals, not added up from the lines
    // above, so they agree with the lines only as far as the saved entry does.
    x.elemento(QStringLiteral("vBC"), fix2(h("BASEICMS")));
    x.elemento(QStringLiteral("vICMS"), fix2(h("VALORICMS")));
    x.fixas({"<vICMSDeson>0.00</vICMSDeson>", "<vFCPUFDest>0.00</vFCPUFDest>", "<vICMSUFDest>0.00</vICMSUFDest>",
             "<vICMSUFRemet>0.00</vICMSUFRemet>", "<vFCP>0.00</vFCP>"});
    x.elemento(QStringLiteral("vBCST"), fix2(h("BASEICMSSUB")));
    x.elemento(QStringLiteral("vST"), fix2(h("VALORICMSSUB")));
    x.fixas({"<vFCPST>0.00</vFCPST>", "<vFCPSTRet>0.00</vFCPSTRet>"});
    x.elemento(QStringLiteral("vProd"), fix2(h("LIQUIDO")));
    x.elemento(QStringLiteral("vFrete"), fix2(h("FRETE")));
    x.linha(QStringLiteral("<vSeg>0.00</vSeg>"));
    x.elemento(QStringLiteral("vDesc"), fix2(h("DESCONTO")));
    x.fixas({"<vII>0.00</vII>", "<vIPI>0.00</vIPI>", "<vIPIDevol>0.00</vIPIDevol>"});
    x.elemento(QStringLiteral("vPIS"), fix2(h("VALORPIS")));
    x.elemento(QStringLiteral("vCOFINS"), fix2(h("VALORCOFINS")));
    x.linha(QStringLiteral("<vOutro>0.00</vOutro>"));
    x.elemento(QStringLiteral("vNF"), fix2(h("LIQUIDO")));
    x.linha(QStringLiteral("</ICMSTot>"));
    x.elemento(QStringLiteral("vDespesaaces"), fix2(h("IMPOSTO")));
    x.fixas({"</total>", "<transp>", "<modFrete>0</modFrete>", "</transp>"});
    // The split of the entry over cost centres, one block for each row. An entry without rows
    // simply gets none: requiring the codes is the task of checaRateio, which this method does not
    // call.
    Query rateio(m_tr);
    rateio.setSql(QStringLiteral("SELECT DEPTO, CUSTOS, VALOR FROM ENTRA4 WHERE NUMEROCPR = :N ORDER BY SEQUENCIA"));
    rateio.setParam(QStringLiteral("N"), numero);
    for (rateio.open(); !rateio.eof(); rateio.next()) {
        x.linha(QStringLiteral("<rateio>"));
        x.elemento(QStringLiteral("CentrodeCusto"), Convert::toString(rateio.value(QStringLiteral("DEPTO"))).trimmed());
        x.elemento(QStringLiteral("NaturazaOperacao"),
                   Convert::toString(rateio.value(QStringLiteral("CUSTOS"))).trimmed());
        x.elemento(QStringLiteral("vValor"), fix2(rateio.value(QStringLiteral("VALOR"))));
        x.linha(QStringLiteral("</rateio>"));
    }
    rateio.close();
    x.elemento(QStringLiteral("codPagamento"), Convert::toString(h("PAG2")).trimmed());
    x.fixas({"<infAdic>", "<infCpl></infCpl>", "</infAdic>", "</infNFe>", "</NFe>", "<protNFe versao=\"4.00\">"});
    x.linha(QStringLiteral("<infProt xmlns=\"%1\">").arg(NamespaceNFe));
    x.fixas({"<tpAmb>1</tpAmb>", "<verAplic>6.0</verAplic>"});
    // The same key as in the Id above, here without the NFe prefix.
    x.elemento(QStringLiteral("chNFe"), chave);
    x.fixas({"<xMotivo>Autorizado o uso da NF-e</xMotivo>", "</infProt>", "</protNFe>", "</nfeProc>"});

    // Entry 42 with invoice 1001 gives exporta_nf_42_1001.xml.
    return {QStringLiteral("exporta_nf_%1_%2.xml").arg(numero).arg(numeroNF), x.texto()};
}

// Builds the service note in the same way: lines refused when missing, text kept in memory, name
// returned with it. Instalments and cost split are written after the parties.
XmlEntrada::Arquivo XmlEntrada::NotaServico(qint64 numero) const
{

    Query servicos(m_tr);
    servicos.setSql(QStringLiteral(
        "SELECT ATIVIDADEFEDERAL, DESCRICAO FROM ENTRA_SERVICOS WHERE ENTRADA = :N ORDER BY SEQUENCIA"));
    servicos.setParam(QStringLiteral("N"), numero);
    servicos.open();
    if (servicos.eof())
        recusa(Kind::Warning, QStringLiteral("impossível gerar xml sem indicação de serviços"));

    // Read before the text is built because the rows serve twice: the first one fills every
    // service block, and the whole list is written near the end of the file.
    std::vector<LinhaRateio> rateios;
    Query r(m_tr);
    r.setSql(QStringLiteral("SELECT DEPTO, CUSTOS, VALOR FROM ENTRA4 WHERE NUMEROCPR = :N ORDER BY SEQUENCIA"));
    r.setParam(QStringLiteral("N"), numero);
    for (r.open(); !r.eof(); r.next())
        rateios.push_back({r.value(QStringLiteral("DEPTO")), r.value(QStringLiteral("CUSTOS")), r.value(QStringLiteral("VALOR"))});
    r.close();

    auto h = [this](const char *campo) { return m_cabecalho.fieldByName(QString::fromLatin1(campo)).value(); };
    // The net value of the entry as a whole; each service block below repeats it, as the services
    // carry no value of their own here.
    const Decimal liquido = Convert::toDecimal(h("LIQUIDO"));
    Linhas x;
    x.linha(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    x.fixas({"<EnviarLoteRpsEnvio>", "<LoteRps>"});
    x.elemento(QStringLiteral("NumeroLote"), QString::number(numero));
    x.fixas({"<CpfCnpj>"});
    x.elemento(QStringLiteral("Cnpj"), empresa("CNPJ").trimmed());
    x.fixas({"</CpfCnpj>"});
    x.elemento(QStringLiteral("InscricaoMunicipal"), empresa("IM").trimmed());
    x.fixas({"<QuantidadeRps>1</QuantidadeRps>", "<ListaRps>", "<Rps>", "<InfDeclaracaoPrestacaoServico>", "<id>1</id>",
             "<IdentificacaoRps>"});
    x.elemento(QStringLiteral("Numero"), Convert::toString(h("NUMERONF")).trimmed());
    x.fixas({"<Serie>UNICA</Serie>", "<Tipo>1</Tipo>", "</IdentificacaoRps>"});
    x.elemento(QStringLiteral("DataEmissao"), data(Convert::toDate(h("DATAENTR"))) + QStringLiteral("T00:00:00"));
    x.linha(QStringLiteral("<Status>1</Status>"));
    x.elemento(QStringLiteral("Competencia"), data(Convert::toDate(h("DATA"))) + QStringLiteral("T00:00:00"));
    x.linha(QStringLiteral("<Servico>"));
    // Each block carries the whole entry's values; the withheld taxes are the amounts typed
    // on the services tab.
    const struct {
        const char *tag, *campo;
    } retencoes[] = {{"ValorIRRF", "IRRF"}, {"ValorPIS", "VALORPIS"}, {"ValorCOFINS", "VALORCOFINS"},
                     {"ValorCSLL", "CSLL"}, {"ValorINSS", "INSS"}};
    // Calling front on an empty vector is undefined, so an entry without a split uses a blank row
    // and its two codes come out empty.
    const LinhaRateio primeiro = rateios.empty() ? LinhaRateio{} : rateios.front();
    // The services are numbered from 1 in the order of SEQUENCIA, and that position is what
    // ItemListaServico receives.
    for (int k = 1; !servicos.eof(); servicos.next(), ++k) {
        x.linha(QStringLiteral("<Valores>"));
        x.elemento(QStringLiteral("ValorServicos"), fix(liquido, 4));
        // The raw 250 matches the 0.0250 written as Aliquota below, so a net value of 1000 gives
        // 25. A new rate has to be changed in both places.
        x.elemento(QStringLiteral("ValorIss"), fix(liquido * Decimal::fromRaw(250), 4));
        for (const auto &t : retencoes) {
            // A tax that is zero or negative is left out altogether, unlike the text fields, which
            // are written even when empty.
            const Decimal valor = Convert::toDecimal(h(t.campo));
            if (valor > Decimal())
                x.elemento(QString::fromLatin1(t.tag), fix(valor, 4));
        }
        x.fixas({"<Aliquota>0.0250</Aliquota>", "</Valores>"});
        x.elemento(QStringLiteral("CodigoTributacaoMunicipio"),
                   Convert::toString(servicos.value(QStringLiteral("ATIVIDADEFEDERAL"))).trimmed());
        x.elemento(QStringLiteral("ItemListaServico"), QString::number(k));
        x.elemento(QStringLiteral("Discriminacao"), plano(servicos.value(QStringLiteral("DESCRICAO"))));
        x.elemento(QStringLiteral("CodigoMunicipio"), Convert::toString(h("IBGE")).trimmed());
        x.fixas({"<CodigoPais>1058</CodigoPais>", "<ExigibilidadeISS>1</ExigibilidadeISS>"});
        x.elemento(QStringLiteral("MunicipioIncidencia"), empresa("CIDADEIBGE").trimmed());
        x.elemento(QStringLiteral("CentroCusto"), Convert::toString(primeiro.depto).trimmed());
        x.elemento(QStringLiteral("NaturezaOperacao"), Convert::toString(primeiro.custos).trimmed());
    }
    servicos.close();
    x.linha(QStringLiteral("</Servico>"));

    // Writes the contact block from the entry's header, with the same content on both calls. The
    // phone element is present even when blank, while the e-mail is dropped.
    auto contato = [&] {
        x.linha(QStringLiteral("<Contato>"));
        x.elemento(QStringLiteral("Telefone"), Convert::toString(h("TELEFONE")).trimmed());
        const QString email = Convert::toString(h("EMAIL")).trimmed();
        if (!email.isEmpty())
            x.elemento(QStringLiteral("Email"), email);
        x.linha(QStringLiteral("</Contato>"));
    };
    // Expects values already trimmed or passed through plano; escaping is left to elemento. The
    // municipality is its code, not its name.
    auto endereco = [&x](const QString &rua, const QString &nro, const QString &bairro, const QString &municipio,
                         const QString &uf, const QString &cep) {
        x.linha(QStringLiteral("<Endereco>"));
        x.elemento(QStringLiteral("Endereco"), rua);
        x.elemento(QStringLiteral("Numero"), nro);
        x.elemento(QStringLiteral("Bairro"), bairro);
        x.elemento(QStringLiteral("CodigoMunicipio"), municipio);
        x.elemento(QStringLiteral("Uf"), uf);
        x.linha(QStringLiteral("<CodigoPais>1058</CodigoPais>"));
        x.elemento(QStringLiteral("Cep"), cep);
        x.linha(QStringLiteral("</Endereco>"));
    };

    x.fixas({"<PrestadorServico>", "<IdentificacaoPrestador>", "<CpfCnpj>"});
    x.elemento(QStringLiteral("Cnpj"), empresa("CNPJ").trimmed());
    x.linha(QStringLiteral("</CpfCnpj>"));
    x.elemento(QStringLiteral("InscricaoMunicipal"), empresa("IM").trimmed());
    x.linha(QStringLiteral("</IdentificacaoPrestador>"));
    x.elemento(QStringLiteral("RazaoSocial"), empresa("RAZAOSOCIAL"));
    x.elemento(QStringLiteral("NomeFantasia"), empresa("APELIDO"));
    endereco(plano(empresa("ENDERECO")), empresa("NUMERO").trimmed(), plano(empresa("BAIRRO")),
             empresa("CIDADEIBGE").trimmed(), empresa("UF").trimmed(), empresa("CEP").trimmed());
    contato();
    x.fixas({"</PrestadorServico>", "<Tomador>", "<IdentificacaoTomador>", "<CpfCnpj>"});
    // Exactly one of the two documents is written: the CNPJ if there is one, else the CPF, even
    // when that is blank too.
    const QString cnpj = Convert::toString(h("CGC")).trimmed();
    if (!cnpj.isEmpty())
        x.elemento(QStringLiteral("Cnpj"), cnpj);
    else
        x.elemento(QStringLiteral("Cpf"), Convert::toString(h("CPF")).trimmed());
    x.fixas({"</CpfCnpj>", "</IdentificacaoTomador>"});
    x.elemento(QStringLiteral("RazaoSocial"), Convert::toString(h("NOME")).trimmed());
    endereco(plano(h("ENDERECO")), Convert::toString(h("NRO")).trimmed(), plano(h("BAIRRO")),
             Convert::toString(h("IBGE")).trimmed(), Convert::toString(h("UF")).trimmed(),
             Convert::toString(h("CEP")).trimmed());
    contato();
    x.fixas({"</Tomador>", "<OptanteSimplesNacional>2</OptanteSimplesNacional>", "<IncentivoFiscal>2</IncentivoFiscal>"});

    // One pag block for each instalment, in order: tPag holds the due date and vPag the value. An
    // entry without instalments writes none.
    Query parcelas(m_tr);
    parcelas.setSql(QStringLiteral("SELECT VENCIMENTO, VALOR FROM ENTRA3 WHERE NUMERO = :N ORDER BY SEQUENCIA"));
    parcelas.setParam(QStringLiteral("N"), numero);
    for (parcelas.open(); !parcelas.eof(); parcelas.next()) {
        x.fixas({"<pag>", "<detPag>"});
        x.elemento(QStringLiteral("tPag"), data(Convert::toDate(parcelas.value(QStringLiteral("VENCIMENTO")))));
        x.elemento(QStringLiteral("vPag"), fix4(parcelas.value(QStringLiteral("VALOR"))));
        x.fixas({"</detPag>", "</pag>"});
    }
    parcelas.close();
    // The same blocks as in the goods note, but with four decimals where that one rounds to two.
    for (const LinhaRateio &l : rateios) {
        x.linha(QStringLiteral("<rateio>"));
        x.elemento(QStringLiteral("CentrodeCusto"), Convert::toString(l.depto).trimmed());
        x.elemento(QStringLiteral("NaturazaOperacao"), Convert::toString(l.custos).trimmed());
        x.elemento(QStringLiteral("vValor"), fix4(l.valor));
        x.linha(QStringLiteral("</rateio>"));
    }
    // Closes the elements in the reverse of the order in which they were opened at the top.
    x.fixas({"</InfDeclaracaoPrestacaoServico>", "</Rps>", "</ListaRps>", "</LoteRps>", "</EnviarLoteRpsEnvio>"});

    // The same key that Pasta tries first. In a shared folder the name also carries the invoice
    // number: entry 42 with invoice 1001 gives exporta_nfs_42_1001.xml there, and
    // exporta_nfs_42.xml elsewhere.
    const bool compartilhada = !iniEntrada("xml_compras").isEmpty();
    return {compartilhada
                ? QStringLiteral("exporta_nfs_%1_%2.xml").arg(numero).arg(Convert::toString(h("NUMERONF")).trimmed())
                : QStringLiteral("exporta_nfs_%1.xml").arg(numero),
            x.texto()};
}
