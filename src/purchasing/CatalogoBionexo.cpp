/*
 * Reads the products from the stock database and exports them in two forms: an XML document that
 * is saved and posted in a SOAP envelope, and a workbook that is only saved. For the XML,
 * Documento builds the lines, ExportaXMLProdutosBioNexo writes them to disk, Envelope wraps the
 * same text and TextoResposta extracts the reply. Saving comes before sending, so a failure in the
 * settings or the network still leaves the copy on disk. For the workbook, Planilha supplies the
 * rows and the renderer writes them.
 */
#include "purchasing/CatalogoBionexo.h"

#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/HttpCliente.h"
#include "core/IniFile.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "purchasing/RequisicaoBionexo.h"
#include "report/XlsxRenderer.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>

namespace {

using Kind = Prompter::Kind;

// Inactive products are included and carry their flag; a null flag counts as "S". The inner join
// leaves out a product whose packaging code has no row in MEDIDAS.
const QString kProdutos = QStringLiteral(
    "select coalesce(p.ATIVO,'S') as ativo, trim(p.A_NOME) as a_nome, p.NUMERO, coalesce(p.CODPUBLICO,'') as "
    "codpublico, p.MARCA, medidas.NOME as embalagem, medidas.FATOR as qtd_embalagem from PRODUTOS p\n"
    "INNER JOIN MEDIDAS on (p.COD_EMBALAGEM = medidas.UNIDADE)\n"
    "order by p.a_nome");

// A third of what left every stock in the last 90 days is the monthly consumption; the
// division is made in decimals so the rounding below sees the fraction.
const QString kPlanilha = QStringLiteral(
    "select TRIM(trim(p.A_NOME)) as nome, p.NUMERO, coalesce(p.CODPUBLICO,'') as codpublico, p.MARCA, "
    "medidas.NOME as embalagem, medidas.FATOR as qtd_embalagem, C.A_NOME AS NOMECLASSE,\n"
    "COALESCE((SELECT SUM(QUANTIDADE)/3.0 FROM SAIDA2 WHERE CODIGOMM=P.NUMERO AND DATA>CURRENT_DATE-90),0) AS CONSUMO,\n"
    "COALESCE((SELECT FIRST 1 E2.UNITARIO FROM ENTRA2 E2 INNER JOIN ENTRA1 E1 ON (E1.NUMERO=E2.ENTRADA) WHERE "
    "E2.NUMERO=P.NUMERO ORDER BY E1.DATA DESC),0) AS ULTIMACOMPRA,\n"
    "(SELECT FIRST 1 E1.DATA FROM ENTRA2 E2 INNER JOIN ENTRA1 E1 ON (E1.NUMERO=E2.ENTRADA) WHERE E2.NUMERO=P.NUMERO "
    "ORDER BY E1.DATA DESC) AS DATAULTIMACOMPRA\n"
    "from PRODUTOS p\n"
    "INNER JOIN MEDIDAS on (p.COD_EMBALAGEM=medidas.UNIDADE)\n"
    "INNER JOIN GRUPO1 C on (p.GRUPO=C.A_GRUPO)\n"
    "WHERE p.ATIVO<>'N' OR p.ATIVO IS NULL\n"
    "order by p.a_nome");

QString e(const QString &v)
{
    return RequisicaoBionexo::Escapa(v);
}

QString pastaAcima()
{
    QDir d = QDir::current();
    d.cdUp();
    return d.absolutePath();
}

} // namespace

// Without a configuration file the four settings stay empty. Trimming makes a setting of blanks
// count as missing when the export checks them.
CatalogoBionexo::CatalogoBionexo(TDados &dados) : PastaBase(pastaAcima()), m_dados(dados)
{
    if (const IniFile *ini = dados.contexto().IniConfig()) {
        auto le = [ini](const char *chave) {
            return ini->readString(QStringLiteral("bionexo"), QLatin1String(chave)).trimmed();
        };
        Endereco = le("endereco");
        Namespace = le("namespace");
        Login = le("login");
        Senha = le("senha");
    }
}

QStringList CatalogoBionexo::Documento() const
{
    QStringList l{QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>"),
                  QStringLiteral("<Cadastro_Produto>")};
    Query q(m_dados.sgbd().TransZelva());
    q.setSql(kProdutos);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString publico = q.fieldByName("CODPUBLICO").asString().trimmed();
        // An empty public code or a lone "." means there is none, and the product number is used
        // instead: CODPUBLICO "." with NUMERO 57 gives 57. The trimmed copy serves the test only;
        // a real public code is written as the field returns it.
        const QString codigo = publico.isEmpty() || publico == u"." ? q.fieldByName("NUMERO").asString()
                                                                    : q.fieldByName("CODPUBLICO").asString();
        // Tag and value go into one arg call, so a "%1" inside a product name stays as text and is
        // not taken for a placeholder.
        auto item = [&](const char *tag, const QString &v) {
            l << QStringLiteral("        <%1>%2</%1>").arg(QLatin1String(tag), e(v));
        };
        l << QStringLiteral("    <Produto>");
        item("Ativo", q.fieldByName("ATIVO").asString());
        item("Nome", TiraCaracteresEspeciais(q.fieldByName("A_NOME").asString().trimmed()));
        item("Codigo", codigo);
        item("Marca_Preferida", q.fieldByName("MARCA").asString());
        item("Embalagem", q.fieldByName("EMBALAGEM").asString());
        item("QTD_Embalagem", q.fieldByName("QTD_EMBALAGEM").asString());
        // These elements are the same for each product, with the standard brand left blank.
        l << QStringLiteral("        <Id_Unidade_Medida>1</Id_Unidade_Medida>")
          << QStringLiteral("        <Id_Categoria>100</Id_Categoria>") << QStringLiteral("        <Alternativa>S</Alternativa>")
          << QStringLiteral("        <Marca_Padrao>") << QStringLiteral("            <Ativo/>")
          << QStringLiteral("            <Codigo_Marca/>") << QStringLiteral("            <Nome_Marca/>")
          << QStringLiteral("        </Marca_Padrao>") << QStringLiteral("    </Produto>");
    }
    l << QStringLiteral("</Cadastro_Produto>");
    return l;
}

QString CatalogoBionexo::ArquivoCatalogo() const
{
    return PastaBase + QStringLiteral("/zelvaro/upload_cadastro_produto_marcas_homologadas_WI.xml");
}

// The catalogue is escaped as a whole because it travels as text inside the xml element, not as
// nested markup. Its values were already escaped in Documento, so they carry two layers here:
// reading the envelope removes one and reading the catalogue removes the other. A single arg call
// fills all four places, so a percent sign in a value cannot be mistaken for a placeholder.
QByteArray CatalogoBionexo::Envelope(const QString &xml) const
{
    const QString corpo =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                       "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                       "xmlns:bio=\"%1\">\r\n"
                       "<soapenv:Header/>\r\n"
                       "<soapenv:Body>\r\n"
                       "<bio:post>\r\n"
                       "<login>%2</login>\r\n"
                       "<password>%3</password>\r\n"
                       "<operation>WIP</operation>\r\n"
                       "<parameters></parameters>\r\n"
                       "<xml>%4</xml>\r\n"
                       "</bio:post>\r\n"
                       "</soapenv:Body>\r\n"
                       "</soapenv:Envelope>\r\n")
            .arg(e(Namespace), e(Login), e(Senha), e(xml));
    return corpo.toUtf8();
}

// Elements are matched by local name, so the namespace prefixes the service uses do not matter.
QString CatalogoBionexo::TextoResposta(const QByteArray &corpo)
{
    QXmlStreamReader x(corpo);
    QString retorno, falha;
    bool achouRetorno = false;
    while (!x.atEnd()) {
        // False also comes back at each closing tag, so it does not mean the end of the document.
        // The loop ends through atEnd, which is true after a parse error as well.
        if (!x.readNextStartElement())
            continue;
        const QStringView nome = x.name();
        if (nome == u"return") {
            retorno = x.readElementText(QXmlStreamReader::IncludeChildElements);
            achouRetorno = true;
        } else if (nome == u"faultstring") {
            falha = x.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    // A fault takes precedence over any return element found in the same reply.
    if (!falha.isEmpty())
        recusa(Kind::Error, QStringLiteral("O Bionexo recusou o catálogo:\r") + falha);
    // The flag tells an empty return, which is a valid answer, from a reply that has none.
    if (achouRetorno)
        return retorno;
    // A body without either element, such as a plain error page, is passed on as it came.
    return QString::fromUtf8(corpo);
}

// The steps run in a fixed order: read, save, check settings, send, read the reply. Each refusal
// relies on recusa not returning, so no later step runs after a failed one.
void CatalogoBionexo::ExportaXMLProdutosBioNexo()
{
    const QStringList linhas = Documento();
    const QString arquivo = QFileInfo(ArquivoCatalogo()).absoluteFilePath();
    // The copy is written in the encoding its declaration names, so the marketplace reads
    // brands and units with accents as they are.
    const QFileInfo info(arquivo);
    // The folder is not created here. Testing it before anything is written is what lets the
    // message state that no file was saved and nothing was sent.
    if (!info.absoluteDir().exists())
        recusa(Kind::Error, QStringLiteral("A pasta %1 não existe.\rNenhum arquivo foi gravado e nada foi enviado.")
                                .arg(QDir::toNativeSeparators(info.absolutePath())));
    const QString texto = linhas.join(QStringLiteral("\r\n"));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an earlier copy intact.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write((texto + QStringLiteral("\r\n")).toUtf8()) < 0 || !f.commit())
        recusa(Kind::Error, QStringLiteral("Não foi possível gravar o arquivo %1:\r%2").arg(arquivo, f.errorString()));

    // All four settings are needed to send. This is a warning rather than an error because the
    // file has already been saved.
    if (Endereco.isEmpty() || Namespace.isEmpty() || Login.isEmpty() || Senha.isEmpty())
        recusa(Kind::Warning, QStringLiteral("O catálogo foi gravado em %1, mas não foi enviado: o endereço, o "
                                             "namespace, o login e a senha do Bionexo não estão definidos "
                                             "(config.ini, seção [bionexo]).")
                                  .arg(arquivo));
    HttpCliente http;
    // The header value is a pair of quotes, which is how SOAP 1.1 over HTTP writes an empty
    // action.
    http.cabecalhos = {{QByteArrayLiteral("SOAPAction"), QByteArrayLiteral("\"\"")}};
    const HttpCliente::Resposta r = http.post(Endereco, Envelope(texto), QByteArrayLiteral("text/xml; charset=utf-8"));
    if (!r.transferiu())
        recusa(Kind::Error, QStringLiteral("Não foi possível enviar o catálogo ao Bionexo (%1):\r%2").arg(Endereco, r.erro));
    // The body is read before the status is judged, because a SOAP 1.1 fault normally arrives with
    // HTTP status 500; this way the user sees the service's own fault text. The status message
    // below is left for errors without one.
    const QString resposta = TextoResposta(r.corpo);
    if (!r.ok())
        recusa(Kind::Error, QStringLiteral("O Bionexo respondeu com o erro %1:\r%2").arg(r.status).arg(resposta));
    Prompter &p = Prompter::current();
    p.information(resposta);
    p.information(QStringLiteral("Arquivo xml exportado com sucesso na pasta: ") + arquivo);
}

// The first row holds the titles, and the values of each product row must keep the same order.
QList<QVariantList> CatalogoBionexo::Planilha() const
{
    QList<QVariantList> linhas{{QStringLiteral("Descrição do Item"), QStringLiteral("Codigo Interno"),
                                QStringLiteral("Unidade de Compra"), QStringLiteral("Marca"),
                                QStringLiteral("Consumo Médio Mensal"), QStringLiteral("Ultimo Preço de Compra"),
                                QStringLiteral("Familia"), QStringLiteral("Data Ultima Compra")}};
    Query q(m_dados.sgbd().TransZelva());
    q.setSql(kPlanilha);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString nome = q.fieldByName("NOME").asString();
        if (nome.isEmpty())
            continue;
        // Null when the product has no recorded purchase; the date cell is then empty and the
        // price is 0 from the query.
        const QVariant data = q.fieldByName("DATAULTIMACOMPRA").value();
        // Consumption is rounded to a whole number and the price to two decimals, with ties going
        // to the even digit. An outflow of 100 in the period gives 33.33 and shows 33; one of 7.5
        // gives 2.5 and shows 2.
        linhas.append({nome, q.fieldByName("NUMERO").asString(),
                       q.fieldByName("EMBALAGEM").asString(), q.fieldByName("MARCA").asString(),
                       QVariant::fromValue(q.fieldByName("CONSUMO").asDecimal().rounded(0, Decimal::Rounding::HalfEven)),
                       QVariant::fromValue(q.fieldByName("ULTIMACOMPRA").asDecimal().rounded(2, Decimal::Rounding::HalfEven)),
                       q.fieldByName("NOMECLASSE").asString(),
                       data.isNull() ? QString() : Convert::toDate(data).toString(QStringLiteral("dd/MM/yyyy"))});
    }
    return linhas;
}

QString CatalogoBionexo::ArquivoPlanilha() const
{
    return PastaBase + QStringLiteral("/bionexo.xlsx");
}

// The path is made absolute so that the message names the full location, whatever form PastaBase
// has.
void CatalogoBionexo::ExportaExcelProdutosBioNexo()
{
    const QString arquivo = QFileInfo(ArquivoPlanilha()).absoluteFilePath();
    const ExportResult r = XlsxRenderer::renderRows(Planilha(), arquivo);
    if (!r.ok)
        recusa(Kind::Error, r.message);
    Prompter::current().information(QStringLiteral("Arquivo Excel exportado com sucesso na pasta: ") + arquivo);
}
