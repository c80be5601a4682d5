/*
 * Selects the stock movements of a period for one of three kinds and sends the chosen selection to
 * a web service as an XML file. The constructor prepares one dataset per kind, setTipo decides
 * which of them Dados() returns, and FiltrarDadosClick opens it for the period De to Ate.
 * EnviarDadosClick needs that filter first, because it gives up on a closed or empty selection.
 * The mudou callback lets the screen follow each change of kind or result.
 */
#include "integrations/THorus.h"

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/CredencialConfig.h"
#include "core/FuncoesArquivo.h"
#include "core/IniFile.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Transaction.h"

#include <QDateTime>
#include <QDir>

namespace {

// The columns every kind selects, from its relation `r` joined with the product.
QString colunas(const QString &r)
{
    // Each %1 becomes the relation's name, so DSENTRADA yields DSENTRADA.DATA and so on. PRODUTOS
    // is named outright, so the statement around these columns must join it. The public code is
    // cut to its first 9 characters and the product type to its first one.
    return QStringLiteral("%1.DATA, %1.CCUSTO AS coUnidadeCnes, SUBSTRING(PRODUTOS.CODPUBLICO FROM 1 FOR 9) AS NUPRODUTO, "
                          "SUBSTRING(PRODUTOS.TP_PRODUTO_HORUS FROM 1 FOR 1) AS TPPRODUTO, %1.TOTAL AS VLITEM, "
                          "%1.VALIDADE AS DTVALIDADE, %1.LOTE AS NULOTE")
        .arg(r);
}

const QList<std::pair<const char *, const char *>> TitulosComuns = {
    {"NUPRODUTO", "N° CATMAT"}, {"TPPRODUTO", "Tipo Produto"}, {"VLITEM", "Valor"},
    {"DTVALIDADE", "Validade"}, {"NULOTE", "Lote"},           {"COUNIDADECNES", "CNES"},
};

} // namespace

THorus::THorus(TSGBD &sgbd, ContextoSistema &ctx, QObject *parent)
    : QObject(parent)
    , Entrada(sgbd.TransZelva())
    , Saida(sgbd.TransZelva())
    , DispensaPaciente(sgbd.TransZelva())
    , De(QDate::currentDate())
    , Ate(QDate::currentDate())
    , pasta(QDir::currentPath())
    , m_sgbd(sgbd)
    , m_ctx(ctx)
{
    Entrada.setObjectName(QStringLiteral("Entrada"));
    Saida.setObjectName(QStringLiteral("Saida"));
    DispensaPaciente.setObjectName(QStringLiteral("DispensaPaciente"));
    configura(Entrada,
              QStringLiteral("SELECT ") + colunas(QStringLiteral("DSENTRADA"))
                  + QStringLiteral(", DSENTRADA.QUANTIDADE AS QTENTRADA\nFROM DSENTRADA\n"
                                   "JOIN PRODUTOS ON (DSENTRADA.PRODUTO = PRODUTOS.NUMERO)\n"
                                   "WHERE (DSENTRADA.DATA BETWEEN :DATA1 AND :DATA2)\nORDER BY DSENTRADA.DATA"),
              {{"QTENTRADA", "Qtde"}});
    // Both exit selections read DSSAIDA and are split by CLIFOR: a row without it goes to Saida
    // and gets 'S', a row with it goes to DispensaPaciente and gets 'DP'. No exit can appear in
    // both.
    const QString tpXml =
        QStringLiteral(", CASE WHEN (DSSAIDA.CLIFOR IS NOT NULL) THEN 'DP' ELSE 'S' END AS TPXML");
    configura(Saida,
              QStringLiteral("SELECT ") + colunas(QStringLiteral("DSSAIDA"))
                  + QStringLiteral(", DSSAIDA.QUANTIDADE AS QTSAIDA") + tpXml
                  + QStringLiteral("\nFROM DSSAIDA\nJOIN PRODUTOS ON (DSSAIDA.PRODUTO = PRODUTOS.NUMERO)\n"
                                   "WHERE (DSSAIDA.CLIFOR IS NULL) AND (DSSAIDA.DATA BETWEEN :DATA1 AND :DATA2)\n"
                                   "ORDER BY DSSAIDA.DATA"),
              {{"QTSAIDA", "Qtde"}, {"TPXML", "Tipo Saída"}});
    configura(DispensaPaciente,
              QStringLiteral("SELECT DSSAIDA.CLIFOR, ") + colunas(QStringLiteral("DSSAIDA"))
                  + QStringLiteral(", DSSAIDA.QUANTIDADE AS QTSAIDA") + tpXml
                  + QStringLiteral("\nFROM DSSAIDA\nJOIN PRODUTOS ON (DSSAIDA.PRODUTO = PRODUTOS.NUMERO)\n"
                                   "WHERE (DSSAIDA.CLIFOR IS NOT NULL) AND (DSSAIDA.DATA BETWEEN :DATA1 AND :DATA2)\n"
                                   "ORDER BY DSSAIDA.DATA"),
              {{"QTSAIDA", "Qtde"}, {"TPXML", "Tipo de Dispensação"}});
    DispensaPaciente.addCalculatedField(QStringLiteral("Cns"), FieldType::String, 15).setDisplayLabel(QStringLiteral("Cns"));
    // The card number lives in another database, so it is looked up row by row instead of joined.
    // The query is created at the first calculated row and reused, changing only its parameter. A
    // row without CLIFOR gets an empty text, and the result is cut to the field's 15 characters.
    DispensaPaciente.onCalcFields.add(this, [this](Dataset &d) {
        if (!m_cns) {
            m_cns = std::make_unique<Query>(m_sgbd.TransFatura());
            m_cns->setSql(QStringLiteral("select matricula from paciente where codigopac = :CODIGOPAC"));
        }
        const Field &clifor = d.fieldByName("CLIFOR");
        QString cns;
        if (!clifor.isNull()) {
            m_cns->setParam(QStringLiteral("CODIGOPAC"), clifor.asLargeInt());
            cns = m_cns->singleValue().toString().trimmed().left(15);
        }
        d.fieldByName("Cns").setValue(cns);
    });
}

THorus::~THorus() = default;

void THorus::configura(Dataset &ds, const QString &sql, const QList<std::pair<const char *, const char *>> &titulos)
{
    ds.setReadOnly(true);
    ds.setSelectSql(sql);
    // The common titles come first, then those of the kind. Texts such as "N° CATMAT" hold
    // characters outside Latin-1's single-byte ASCII range in the source, hence fromUtf8 for
    // titles and the plainer conversion for field names.
    for (const auto &lista : {TitulosComuns, titulos})
        for (const auto &[campo, titulo] : lista)
            ds.addField(QLatin1String(campo)).setDisplayLabel(QString::fromUtf8(titulo));
}

QStringList THorus::Tipos()
{
    return {QStringLiteral("Entrada"), QStringLiteral("Saída"), QStringLiteral("Dispensação Paciente")};
}

// The number is stored unchecked: outside 0 to 2, Dados() returns null and tituloTipo() an empty
// text. podeEnviar() is not touched here and still tells the result of the last filter.
void THorus::setTipo(int tipo)
{
    m_tipo = tipo;
    if (mudou)
        mudou();
}

Dataset *THorus::Dados()
{
    switch (m_tipo) {
    case 0: return &Entrada;
    case 1: return &Saida;
    case 2: return &DispensaPaciente;
    default: return nullptr;
    }
}

QString THorus::tituloTipo() const
{
    return m_tipo >= 0 && m_tipo < 3 ? Tipos().at(m_tipo) : QString();
}

void THorus::FiltrarDadosClick()
{
    Dataset *ds = Dados();
    if (!ds) {
        Prompter::current().information(QStringLiteral("por favor selecione um tipo de movimentação."));
        throw SilentAbort();
    }
    ds->close();
    ds->setParam(QStringLiteral("DATA1"), QDateTime(De, QTime(0, 0)));
    // The movements are stamped with their time: the last day counts to its end.
    ds->setParam(QStringLiteral("DATA2"), QDateTime(Ate, QTime(23, 59, 59, 999)));
    // Cleared before the opening, so that a query that fails cannot leave sending enabled by an
    // earlier filter.
    m_podeEnviar = false;
    ds->open();
    m_podeEnviar = !ds->isEmpty();
    if (mudou)
        mudou();
}

QString THorus::NomeArquivo(int tipo, const QDateTime &quando)
{
    // The bound keeps the index inside the array: -1 is named as "entrada" and 7 as
    // "saidapaciente". The stamp stops at the minute, so two sendings of one kind within the same
    // minute get the same name.
    static const char *const prefixos[] = {"entrada", "saida", "saidapaciente"};
    return QLatin1String(prefixos[qBound(0, tipo, 2)]) + quando.toString(QStringLiteral("ddMMyyHHmm"))
           + QStringLiteral(".xml");
}

RecebeDadosWS::Conexao THorus::ConexaoConfig(const IniFile *config)
{
    RecebeDadosWS::Conexao c;
    // Without a configuration the connection keeps its default values.
    if (!config)
        return c;
    const QString secao = QStringLiteral("horus");
    c.endereco = config->readString(secao, QStringLiteral("url")).trimmed();
    c.espaco = config->readString(secao, QStringLiteral("namespace")).trimmed();
    c.usuario = config->readString(secao, QStringLiteral("usuario")).trimmed();
    c.senha = LeCredencialConfig(*config, secao, QStringLiteral("senha"));
    // Only "N" or "n" turns the check off; an empty value or any other text leaves it on.
    c.verificaCertificado =
        config->readString(secao, QStringLiteral("verificacertificado")).trimmed().compare(u"N", Qt::CaseInsensitive)
        != 0;
    return c;
}

CabecalhoHorus THorus::cabecalho() const
{
    CabecalhoHorus c;
    // The municipality code stays empty while the company dataset is closed; it is not opened from
    // here.
    if (m_ctx.dados) {
        Dataset &empresas = m_ctx.dados->Empresas();
        if (empresas.active())
            c.coMunicipioIbge = empresas.fieldByName("CIDADEIBGE").asString().trimmed();
    }
    Transaction tr(m_sgbd.Fatura());
    Query q(tr);
    q.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :CODIGO"));
    bool numero = false;
    const int usuario = m_ctx.UsuarioEmUso.toInt(&numero);
    // A login that is not a number is replaced by -1, so the query still runs with a valid
    // integer.
    q.setParam(QStringLiteral("CODIGO"), numero ? usuario : -1);
    c.noUsuario = q.singleValue().toString().trimmed();
    return c;
}

bool THorus::DescreveResposta(const horus_ws_resposta &r, QString &texto)
{
    // Counters the service left out count as zero. The batch is taken as accepted only with no
    // refused record and no file inconsistency: 10 accepted and 2 refused gives false, and so does
    // a single inconsistency with 0 refused.
    const qint64 insucessos = r.quantidadeInsucessos.value_or(0);
    const bool aceito = insucessos == 0 && r.inconsistenciasArquivo.isEmpty();
    QStringList linhas;
    linhas << (aceito ? QStringLiteral("Dados enviados ao Horus.") : QStringLiteral("O Horus recusou dados do envio."));
    if (!r.mensagem.mensagemGlobal.isEmpty())
        linhas << r.mensagem.mensagemGlobal;
    for (const mensagem &m : r.mensagem.mensagens)
        linhas << m.texto;
    if (r.numeroProtocolo)
        linhas << QStringLiteral("Protocolo: %1").arg(*r.numeroProtocolo);
    linhas << QStringLiteral("Registros aceitos: %1").arg(r.quantidadeSucessos.value_or(0))
           << QStringLiteral("Registros recusados: %1").arg(insucessos);
    for (const inconsistencia_arquivo &i : r.inconsistenciasArquivo)
        linhas << QStringLiteral("%1: %2 (%3)").arg(i.dsCampo, i.dsMotivo, i.valorInconsistente);
    texto = linhas.join(u'\r');
    return aceito;
}

QString THorus::EnviarDadosClick()
{
    Dataset *ds = Dados();
    if (!ds || !ds->active() || ds->isEmpty())
        throw SilentAbort();
    const QString arquivo = QDir(pasta).filePath(NomeArquivo(m_tipo, QDateTime::currentDateTime()));
    // The document goes to disk first and is read back, so the bytes sent are the ones in the
    // file. Nothing here deletes it, so it also remains after a refusal or a failed sending.
    GeraXMLHorus(*ds, arquivo, m_tipo, cabecalho());
    const QByteArray bytes = LeArquivoBytes(arquivo);
    RecebeDadosWS ws(ConexaoConfig(m_ctx.IniConfig()));
    const horus_ws_resposta resposta = ws.recebeDados(bytes);
    QString texto;
    if (DescreveResposta(resposta, texto))
        Prompter::current().information(texto);
    else
        Prompter::current().error(texto);
    return arquivo;
}
