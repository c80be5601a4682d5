/*
 * Prints the supply authorisations of one quotation one after another. The rows are first read
 * into memory; then each order passes the signature, delivery and payment checks, is handed to a
 * TRelPC with its pictures and date, and is turned into a document that goes to the saida
 * callback. Installation parameters and the printing day are read once, before the loop, so one
 * run treats its orders alike. Within an order the sequence matters: value, checks, report
 * settings, prepare, and only then the question about payment terms.
 */
#include "purchasing/ImpressaoAutorizacoes.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/AssinaturaPedido.h"
#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "imagens/ImageStore.h"
#include "purchasing/TCad_PC.h"
#include "purchasing/TRelPC.h"

#include <QCoreApplication>

#include <optional>

#include <vector>

namespace {

using Kind = Prompter::Kind;

// One PC1 row with its nulls already replaced, so the printing loop tests plain values instead of
// fields.
struct Ordem {
    qint64 numero = 0;
    QString fornecedor;
    Decimal total;
    Decimal acrescimo;
    Decimal liquido;
    // User numbers of the three signatures; 0 stands for a signature not given, and a null column
    // is read as 0.
    qint64 assinatura[3] = {0, 0, 0};
    bool semEntrega = true;
    QString pag;
    bool empenho = false;
    // An invalid date when the column is null; the printing day then takes its place.
    QDate segundaAssinatura;
};

// Returns the whole list instead of an open query, because the caller processes events, asks
// questions and updates PC1 between orders. A quotation without orders gives an empty list.
std::vector<Ordem> ordens(Transaction &tr, qint64 cotacao)
{
    Query q(tr);
    q.setSql(QStringLiteral(
        "SELECT PC1.NUMERO, CADASTRO.NOME, PC1.LIQUIDO, PC1.ASSINATURA1, PC1.ASSINATURA2, PC1.ASSINATURA3,\n"
        " PC1.DATAENTR, PC1.PAG, PC1.EMPENHO, PC1.DATAASS2, PC1.TOTAL, PC1.ACRESCIMO\n"
        "FROM PC1 LEFT JOIN CADASTRO ON CADASTRO.FORNECEDOR = PC1.CLIFOR\n"
        "WHERE PC1.COTACAO = :C ORDER BY PC1.NUMERO"));
    q.setParam(QStringLiteral("C"), cotacao);
    std::vector<Ordem> r;
    for (q.open(); !q.eof(); q.next()) {
        Ordem o;
        // Fields are taken by position, so these indexes must follow the column order of the
        // SELECT: 3 to 5 are the signatures, while TOTAL and ACRESCIMO come last as 10 and 11.
        o.numero = q.field(0).asLargeInt();
        o.fornecedor = q.field(1).asString().trimmed();
        o.liquido = q.field(2).asDecimal();
        for (int i = 0; i < 3; ++i)
            o.assinatura[i] = q.field(3 + i).isNull() ? 0 : q.field(3 + i).asLargeInt();
        o.semEntrega = q.field(6).isNull();
        o.pag = q.field(7).isNull() ? QString() : q.field(7).asString();
        // Non-blank text of whatever content marks the order as under commitment; null and spaces
        // do not.
        o.empenho = !q.field(8).isNull() && !q.field(8).asString().trimmed().isEmpty();
        o.segundaAssinatura = q.field(9).isNull() ? QDate() : q.field(9).asDate();
        o.total = q.field(10).asDecimal();
        o.acrescimo = q.field(11).asDecimal();
        r.push_back(o);
    }
    return r;
}

QString parametro(const char *nome)
{
    return LeParametroEmpresa(QLatin1String(nome)).trimmed();
}

// Gives a null image when there is no images transaction, when nobody signed (usuario 0), or when
// the stored bytes are not a picture Qt can decode.
QImage figura(Transaction *imagens, qint64 usuario)
{
    if (!imagens || usuario == 0)
        return {};
    return QImage::fromData(ImageStore::assinatura(*imagens, int(usuario)));
}

} // namespace

// Only a reference is kept, so dados must outlive this object.
ImpressaoAutorizacoes::ImpressaoAutorizacoes(TDados &dados) : m_dados(dados) {}

int ImpressaoAutorizacoes::Imprime(qint64 cotacao, bool direto)
{
    Transaction &tr = m_dados.sgbd().TransZelva();
    const bool exigeAssinatura = parametro("EXIGIRASSINATURA") == u"S";
    const bool exigePrevisao = parametro("NaoPermiteAFsemPrevisaoOBS") == u"S";
    const bool controladoria = !parametro("CONTROLADORIA").isEmpty();
    // The default "0" stays when there is no system context, no ini file or no such entry; only
    // "1" turns on the commitment pictures below.
    QString assinaturaPC = QStringLiteral("0");
    if (ContextoSistema::existe())
        if (const IniFile *ini = ContextoSistema::atual().IniConfig())
            assinaturaPC = ini->readString(QStringLiteral("main"), QStringLiteral("assinaturaPC"), assinaturaPC).trimmed();
    // Fixed before the loop, so a run that passes midnight still prints one day on its orders.
    const QDate hoje = Hoje.isValid() ? Hoje : QDate::currentDate();
    Transaction *imagens = m_dados.sgbd().TransImagens();

    int impressas = 0;
    // Each order is a copy because its net value may be adjusted below, in memory only.
    for (Ordem o : ordens(tr, cotacao)) {
        // An authorisation generated from the quotation carries a total of 0 until the
        // purchase-order screen totals it: its lines give the value the signatures are checked
        // against and the printout shows. The order itself is totalled by that screen alone.
        std::optional<Decimal> brutoDasLinhas;
        // Only an order without its third signature is valued from its lines. For example, a total
        // of 0, a net of 0 and lines worth 150 give a net of 150 for the signature check. A sum of
        // 0 or less leaves the net as read and the optional empty.
        if (o.total == Decimal() && o.assinatura[2] == 0) {
            const Decimal bruto = TotalBrutoPC(tr, o.numero, o.acrescimo);
            if (bruto > Decimal()) {
                brutoDasLinhas = bruto;
                o.liquido = o.liquido + bruto;
            }
        }
        if (exigeAssinatura) {
            // The text names what is missing for this value; an empty text means the order may be
            // printed.
            const QString falta = RecusaAssinaturaPedido(o.liquido, o.assinatura[0] != 0, o.assinatura[1] != 0,
                                                         o.assinatura[2] != 0);
            if (!falta.isEmpty())
                recusa(Kind::Error, falta);
        }
        if (exigePrevisao) {
            if (o.semEntrega)
                recusa(Kind::Error, QStringLiteral("Data de Previsão Esta Vazia. Atenção!! Necessário preenchimento."));
            // PAG is compared untrimmed here: an empty value and one of exactly 40 spaces count as
            // not filled in.
            if (o.pag.isEmpty() || o.pag == QString(40, u' '))
                recusa(Kind::Warning, QStringLiteral("Forma de pagamento obrigatória\rAtenção!! Necessário preenchimento."));
        }

        TRelPC rel(m_dados);
        rel.FechaConsultas();
        rel.Pedido(o.numero);
        // An engaged optional means the stored totals were not usable, so the report gets the same
        // figures the signature check used.
        if (brutoDasLinhas)
            rel.TotaisNoLugarDosGravados(*brutoDasLinhas, o.liquido);
        // An order under commitment carries the buyer's and the direction's pictures where the
        // installation signs such orders on paper by default.
        const bool porEmpenho = o.empenho && assinaturaPC == u"1";
        if (porEmpenho || o.assinatura[0])
            rel.imgEmitente = figura(imagens, o.assinatura[0]);
        // The second signature's picture needs both the signature and a non-empty CONTROLADORIA
        // parameter.
        if (o.assinatura[1] && controladoria)
            rel.imgControladoria = figura(imagens, o.assinatura[1]);
        if (porEmpenho || o.assinatura[2]) {
            rel.imgPresidente = figura(imagens, o.assinatura[2]);
            rel.Separador1 = hoje.toString(QStringLiteral("dd/MM/yyyy"));
            rel.Separador2.clear();
        }
        // Must come after the block above, since it replaces the date set there, and it also dates
        // an order that has no third signature.
        if (DataSegundaAssinatura)
            rel.Separador1 = (o.segundaAssinatura.isValid() ? o.segundaAssinatura : hoje).toString(QStringLiteral("dd/MM/yyyy"));
        // Runs after the last setting and before prepare, so the callback sees the report exactly
        // as it will be laid out.
        if (antesDePreparar)
            antesDePreparar(rel);
        ReportDocument documento = rel.prepare();

        // Read before the question: the printout shows the order as it stood.
        if (o.pag.trimmed().isEmpty()) {
            QCoreApplication::processEvents();
            QString resposta;
            // A cancelled question leaves PAG untouched, and the document prepared above is
            // delivered either way.
            if (Prompter::current().input(o.fornecedor, QStringLiteral("Cond. Pagamento"), resposta)) {
                try {
                    m_dados.ExecutaSQL(QStringLiteral("UPDATE PC1 SET PAG = :PAG WHERE NUMERO = :NUMERO"),
                                       {{QStringLiteral("PAG"), resposta}, {QStringLiteral("NUMERO"), o.numero}},
                                       &m_dados.sgbd().Zelva());
                } catch (const DbError &) {
                    // The terms are a convenience of the print; the order prints without them.
                }
            }
        }
        if (saida)
            saida(std::move(documento), direto);
        ++impressas;
        QCoreApplication::processEvents();
    }
    return impressas;
}
