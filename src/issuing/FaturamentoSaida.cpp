// Posting an exit to the patient's bill in the main database: INTER32 for an inpatient account,
// CPS3 for every other attendance. Each bill line is inserted alone and committed in the main
// database before the stock database, and carries the exit line's SEQUENCIA in SAIDA, marked
// also in FATURASAIDA in the same transaction: a closing stopped halfway (a refusal, a failed
// statement, a killed program) leaves only whole lines behind, and the next closing skips
// every exit line that was billed, even when a return has since taken its bill line away.

#include "issuing/FaturamentoSaida.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/Decimal.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/SessaoDocumento.h"
#include "documento/CabecalhoGuardado.h"
#include "documento/UnidadeDeTrabalho.h"

#include <QDateTime>

#include <cmath>
#include <utility>

// Snapshot of the exit header, the attendance, its insurer and the chosen stock, filled by
// abreConta at the start of a pass. The passes work from this copy, so a change made to the
// attendance or the insurer while lines are being posted does not reach the lines still to come.
struct FaturamentoSaida::ContaPaciente {
    qint64 codsaida = 0;
    qint64 atendimento = 0;
    int tratamento = 0;
    int plano = 0;           // CPS1.CODIGOPLA
    int convenio = 0;        // the attendance's insurer
    // Stays 0 when the treatment has no insurer or the same one. Only the inpatient restriction
    // reads it; prices and agreement rows keep following convenio.
    int convenioTratamento = 0; // the treatment's own insurer when it differs
    QString pacote;          // CONVENIO.PACOTE
    // Three values change the billing: 1 selects its own OPME percentage bands, 3 applies the
    // agreement's ACRESCDESCON to the price, and 10 makes outpatient lines uncharged.
    int fromConvenio = 0;
    // An outpatient line whose total reaches this amount raises a warning; zero turns the warning
    // off.
    Decimal mmAviso;
    Decimal ortProt;
    // Tells a null ORTPROT from a stored zero, and stays true when the insurer has no row.
    bool ortProtVazio = true;
    QString faixaOpme;
    // A property of the chosen stock, not of a product: when set, it applies to each line of an
    // inpatient exit.
    bool opme = false;
    QString tipoEmpresa;
    QDate data;
    QDateTime hora;
    Decimal quantidadeUltimaLinha;
};

namespace {

// Rounds to two places with ties going to the even digit: 0.125 becomes 0.12 and 0.135 becomes
// 0.14.
Decimal centavos(Decimal v)
{
    return v.rounded(2, Decimal::Rounding::HalfEven);
}

// A product missing from the billing catalogue refuses the closing, while a missing price only
// produces a message and leaves that product out.
const QString NaoCadastrado = QStringLiteral("Item de Mat/Med. não Cadastrado!");
const QString SemPreco = QStringLiteral("Item de Mat/Med. sem Preço!");
// What a company of type "3" charges for a product the insurer has no price for.
constexpr Decimal UmCentavo = Decimal::fromRaw(Decimal::Factor / 100);

// A code as the screen's boxes hold it; 0 for anything that is no whole number.
qint64 inteiro(const QVariant &v)
{
    // Going through text accepts both numbers and typed codes: " 12 " gives 12, while an empty
    // box, a null and "12,5" all give 0, which callers treat as no choice made.
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

bool agrupamentoEspecial(const QString &agrupamento)
{
    // Only the first eight characters are compared, so a longer code that starts with one of the
    // two groups also counts as special material.
    const QString a = agrupamento.left(8);
    return a == u"72000000" || a == u"72000008";
}

} // namespace

FaturamentoSaida::FaturamentoSaida(TDados &dados, Dataset &cabecalho, const Escolhas &escolhas)
    : m_dados(dados), m_ctx(dados.contexto()), m_cabecalho(cabecalho), m_escolhas(escolhas)
{
}

// The main database, which holds the bill tables, the billing catalogue, the insurers and the
// attendances.
Transaction &FaturamentoSaida::transFatura() const
{
    return m_dados.sgbd().TransFatura();
}

// The stock database, which holds the exit's header, lines and kits, the stocks and the purchases.
Transaction &FaturamentoSaida::transZelva() const
{
    return m_dados.sgbd().TransZelva();
}

int FaturamentoSaida::usuario() const
{
    return m_ctx.UsuarioEmUso.toInt();
}

// Reads the first company row; empty when there is none. Type "3" replaces a missing price with
// 0.01 and silences some messages, and type "4" lets PegaPrecoMatMed go on with a zero price.
QString FaturamentoSaida::TipoEmpresa()
{
    Query q(transFatura());
    q.setSql(QStringLiteral("SELECT FIRST 1 TIPOEMPRESA FROM EMPRESAS"));
    return Convert::toString(q.singleValue()).trimmed();
}

// Reads everything from the header's current row, so that row must be the exit being closed. It
// also moves the shared insurer list to the attendance's insurer, which the price routines depend
// on: call it before asking for a price.
FaturamentoSaida::ContaPaciente FaturamentoSaida::abreConta()
{
    ContaPaciente c;
    c.codsaida = m_cabecalho.fieldByName("CODSAIDA").asLargeInt();
    c.atendimento = m_cabecalho.fieldByName("CODIGOINT").asLargeInt();
    c.tratamento = m_cabecalho.fieldByName("TRATAMENTO").asInteger();
    c.data = m_cabecalho.fieldByName("DATA").value().toDateTime().date();
    c.hora = m_cabecalho.fieldByName("HORA").value().toDateTime();
    c.tipoEmpresa = TipoEmpresa();
    {
        Query q(transFatura());
        q.setSql(QStringLiteral("SELECT CONVENIO, CODIGOPLA FROM CPS1 WHERE CODIGOCPS = :A"));
        q.setParam(QStringLiteral("A"), c.atendimento);
        q.open();
        if (!q.eof()) {
            c.convenio = Convert::toInt(q.value(0));
            c.plano = Convert::toInt(q.value(1));
        }
    }
    // Without a treatment number there is no INTER2 row to look for, and the attendance's insurer
    // governs alone.
    if (c.tratamento > 0) {
        Query q(transFatura());
        q.setSql(QStringLiteral("SELECT FIRST 1 CONVENIO FROM INTER2 WHERE CODIGOINT = :A AND TRATAMENTO = :T"));
        q.setParam(QStringLiteral("A"), c.atendimento);
        q.setParam(QStringLiteral("T"), c.tratamento);
        const int conv = Convert::toInt(q.singleValue());
        // Stored only when it differs, so a value above zero by itself tells restricaoInternado to
        // switch insurers.
        if (conv > 0 && conv != c.convenio)
            c.convenioTratamento = conv;
    }
    // The price routines price for the current row of the shared insurer list.
    Dataset &conv = m_dados.Convenio();
    if (!conv.active())
        conv.open();
    conv.locate(QStringLiteral("CONVENIO"), c.convenio);
    {
        Query q(transFatura());
        q.setSql(QStringLiteral("SELECT PACOTE, FROMCONVENIO, MMAVISO, ORTPROT, FAIXAOPME FROM CONVENIO "
                                "WHERE CONVENIO = :C"));
        q.setParam(QStringLiteral("C"), c.convenio);
        q.open();
        if (!q.eof()) {
            c.pacote = Convert::toString(q.value("PACOTE")).trimmed();
            c.fromConvenio = Convert::toInt(q.value(1));
            c.mmAviso = Convert::toDecimal(q.value(2));
            // The null test is kept beside the value because the conversion to Decimal does not
            // preserve that difference for acrescimoOpme.
            c.ortProtVazio = q.value(3).isNull();
            c.ortProt = Convert::toDecimal(q.value(3));
            c.faixaOpme = Convert::toString(q.value("FAIXAOPME")).trimmed();
        }
    }
    {
        Query q(transZelva());
        q.setSql(QStringLiteral("SELECT OPME FROM ESTOQUE WHERE ESTOQUE = :E"));
        q.setParam(QStringLiteral("E"), m_escolhas.estoque.toInt());
        c.opme = Convert::toString(q.singleValue()).trimmed() == u"S";
    }
    return c;
}

// Plan 3 goes to the inpatient bill; every other plan goes to the outpatient bill, followed by the
// extra items of the exit's kits. Lines are committed one at a time, so an exception halfway
// leaves the earlier ones posted.
void FaturamentoSaida::LancaConta()
{
    ContaPaciente c = abreConta();
    if (c.plano == 3) {
        lancaInternado(c);
    } else {
        lancaAmbulatorial(c);
        LancaItensExtras();
    }
}

// True when both options ask for the attendance's unit and no valid one is chosen. ColocaUnNegocio
// has nothing else to derive the unit from in that case, so the answer is useful before posting
// starts.
bool FaturamentoSaida::FaltaUnidadeDoAtendimento() const
{
    return m_escolhas.unidadePelaAla == QLatin1String("S") && m_escolhas.unidadePelaEspecialidade == QLatin1String("S")
        && inteiro(m_escolhas.unidadeEscolhida) <= 0;
}

// Picks the business unit in increasing order of strength: the value passed in, then the chosen
// unit or the cost centre's unit as the options say, then the product's own unit. With 4 passed
// in, both options on and 7 chosen, the result is 7; if the catalogue gives the product unit 9, it
// is 9.
QVariant FaturamentoSaida::ColocaUnNegocio(const QVariant &atual, const QVariant &ccustoLinha, const QVariant &unMatMed)
{
    QVariant un = atual;
    const bool pelaAla = m_escolhas.unidadePelaAla == QLatin1String("S");
    const bool pelaEspecialidade = m_escolhas.unidadePelaEspecialidade == QLatin1String("S");
    const qint64 escolhida = inteiro(m_escolhas.unidadeEscolhida);
    if (pelaAla && pelaEspecialidade) {
        if (escolhida > 0)
            un = escolhida;
    } else if (!pelaAla) {
        // The unit comes from the cost centre unless the configuration enables the selection list
        // and that list is visible. Only then does the operator's choice count here.
        if (IniMain(m_ctx, true, "mostraselecaounidnegocio") != QLatin1String("1") || !m_escolhas.listaUnidadeVisivel) {
            // The units are read where the business-unit list reads them: the main database
            // holds the same units as the stock database.
            Query q(transFatura());
            q.setSql(QStringLiteral("SELECT FIRST 1 CODIGO FROM UNIDADENEGOCIO WHERE CCUSTO = :CCUSTO ORDER BY CODIGO"));
            // A null or non-numeric cost centre is searched as 0.
            q.setParam(QStringLiteral("CCUSTO"), inteiro(ccustoLinha));
            const QVariant v = q.singleValue();
            // No unit for the cost centre keeps the value passed in instead of erasing it.
            if (!v.isNull())
                un = v;
        } else if (escolhida > 0) {
            un = escolhida;
        }
    }
    // Comes last so that a unit set on the product in the billing catalogue overrides every other
    // source.
    if (inteiro(unMatMed) > 0)
        un = inteiro(unMatMed);
    return un;
}

// Tries the chosen unit first, then the unit of the patient's bed, then the line's cost centre.
// Each candidate still passes through ColocaUnNegocio, so the options and the product's own unit
// keep the last word.
QVariant FaturamentoSaida::unidadeLinha(ContaPaciente &c, const QVariant &ccustoLinha, const QVariant &unMatMed)
{
    const QString escolhida = m_escolhas.unidadeEscolhida.trimmed();
    // The chosen unit is taken here only when a default unit is configured as well. No cost centre
    // is passed, so a lookup by cost centre searches for 0 and normally leaves the chosen unit
    // standing.
    if (!m_escolhas.unidadePadrao.trimmed().isEmpty() && escolhida.toInt() > 0)
        return ColocaUnNegocio(escolhida.toInt(), QVariant(), unMatMed);
    // Only inpatient lines with the ward option alone use the bed; with the specialty option also
    // on, the operator's choice decides instead.
    if (c.plano == 3 && m_escolhas.unidadePelaAla == QLatin1String("S")
        && m_escolhas.unidadePelaEspecialidade != QLatin1String("S")) {
        Query q(transFatura());
        q.setSql(QStringLiteral("SELECT FIRST 1 L.UNIDADENEGOCIO FROM OCUPLEITO2020(:D, 'S') O "
                                "JOIN LEITOS L ON L.LEITO = O.CODLEITO WHERE O.CODIGOCPS = :A"));
        // The bed is looked up for the exit's date, not for today, so a late closing still bills
        // the unit where the patient was.
        q.setParam(QStringLiteral("D"), c.data);
        q.setParam(QStringLiteral("A"), c.atendimento);
        const QVariant un = q.singleValue();
        if (Convert::toInt(un) > 0)
            return ColocaUnNegocio(un, QVariant(), unMatMed);
    }
    // With the ward option alone, ColocaUnNegocio ignores the cost centre, so the line goes
    // without a unit when no bed gave one and the product has none.
    return ColocaUnNegocio(QVariant(), ccustoLinha, unMatMed);
}

// The restriction of an outpatient bill line: never refuses, only decides COBRAR.
void FaturamentoSaida::restricaoAmbulatorial(ContaPaciente &c, qint64 produto, QString &cobrar)
{
    // The catalogue is consulted first and the insurer's restriction second, so a restriction code
    // recognised below replaces what the catalogue decided. A product absent from the catalogue
    // goes straight to the restriction.
    Query mm(transFatura());
    mm.setSql(QStringLiteral("SELECT A_NOME, A_CODAMB, A_ATIVO FROM MATMED WHERE CODIGOMM = :P"));
    mm.setParam(QStringLiteral("P"), produto);
    mm.open();
    if (!mm.eof()) {
        const QString item = QStringLiteral("Item de Mat/Med. ") + QString::number(produto) + QStringLiteral("-")
                             + Convert::toString(mm.value("A_NOME")).trimmed() + QStringLiteral("\r");
        // This code marks a product that is not to be charged. The line is still posted, with
        // COBRAR "N"; a company of type "3" gets no message about it.
        if (Convert::toString(mm.value("A_CODAMB")).trimmed() == u"99999999") {
            cobrar = QStringLiteral("N");
            if (c.tipoEmpresa != u"3")
                Prompter::current().warning(item + QStringLiteral("não deve ser cobrado!, Codigo AMB p/ Mat/Med = 99999999"));
        }
        if (Convert::toString(mm.value("A_ATIVO")).trimmed() == u"N") {
            cobrar = QStringLiteral("N");
            Prompter::current().warning(item + QStringLiteral("está desativado para cobrança."));
        }
    }
    mm.close();
    Query r(transFatura());
    r.setSql(QStringLiteral("SELECT FIRST 1 AMBUL, EMERG FROM MATMEDCONVREST WHERE CODIGOMM = :P AND CONVENIO = :C"));
    r.setParam(QStringLiteral("P"), produto);
    r.setParam(QStringLiteral("C"), c.convenio);
    r.open();
    // No restriction for this product and insurer: COBRAR stays as the catalogue left it.
    if (r.eof())
        return;
    // Plan 1 reads the outpatient column; any other plan that reaches this pass reads the
    // emergency one.
    const QString codigo =
        (c.plano == 1 ? Convert::toString(r.value("AMBUL")) : Convert::toString(r.value("EMERG"))).trimmed();
    // The letters do not mean the same as in restricaoInternado: here X gives "B" and both N and S
    // give "N", while there X gives "N", S gives "B" and N refuses the line. Any other code
    // changes nothing here.
    if (codigo == u"X")
        cobrar = QStringLiteral("B");
    else if (codigo == u"N" || codigo == u"S")
        cobrar = QStringLiteral("N");
}

// The restriction of an inpatient bill line; false refuses the line.
bool FaturamentoSaida::restricaoInternado(ContaPaciente &c, qint64 produto, QString &cobrar)
{
    // Restrictions follow the treatment's own insurer when it has one, although the price was
    // asked for the attendance's insurer.
    const int convenio = c.convenioTratamento > 0 ? c.convenioTratamento : c.convenio;
    Query r(transFatura());
    r.setSql(QStringLiteral("SELECT FIRST 1 INTER FROM MATMEDCONVREST WHERE CODIGOMM = :P AND CONVENIO = :C"));
    r.setParam(QStringLiteral("P"), produto);
    r.setParam(QStringLiteral("C"), convenio);
    const QString codigo = Convert::toString(r.singleValue()).trimmed();
    // Refused without a message and before the catalogue is read.
    if (codigo == u"N")
        return false;
    // No restriction row reads as an empty code and so gives "S", the normal charge.
    cobrar = codigo == u"X" ? QStringLiteral("N") : codigo == u"S" ? QStringLiteral("B") : QStringLiteral("S");
    Query mm(transFatura());
    mm.setSql(QStringLiteral("SELECT A_CODAMB, A_ATIVO FROM MATMED WHERE CODIGOMM = :P"));
    mm.setParam(QStringLiteral("P"), produto);
    mm.open();
    // A product missing from the catalogue is not refused here; lancaInternado has already checked
    // for that before calling.
    if (mm.eof())
        return true;
    // Unlike the outpatient rule, which posts the line uncharged, this one keeps the line off the
    // bill, after telling the operator why.
    if (Convert::toString(mm.value("A_CODAMB")).trimmed() == u"99999999") {
        Prompter::current().warning(
            QStringLiteral("Item de Mat/Med. não deve ser cobrado!, Codigo AMB p/ Mat/Med = 99999999"));
        cobrar = QStringLiteral("N");
        return false;
    }
    if (Convert::toString(mm.value("A_ATIVO")).trimmed() == u"N") {
        Prompter::current().warning(QStringLiteral("Item de Mat/Med. está desativado para cobrança."));
        cobrar = QStringLiteral("N");
        return false;
    }
    return true;
}

namespace {

// One exit line copied out of the stock database, so the passes can work on it without the query
// that read it.
struct LinhaSaida {
    qint64 sequencia = 0;
    qint64 produto = 0;
    Decimal quantidade;
    int kit = 0;
    QVariant ccusto;
    QDate data;
};

// Loads all the lines before any is posted. The passes commit after each bill line, so the loop
// must not depend on a cursor staying open across those commits.
std::vector<LinhaSaida> linhasDaSaida(Transaction &tr, qint64 codsaida)
{
    Query q(tr);
    // The order by SEQUENCIA fixes the posting order and also defines which line is the last one,
    // whose quantity LancaItensExtras tests.
    q.setSql(QStringLiteral("SELECT SEQUENCIA, CODIGOMM, QUANTIDADE, COD_KIT, CCUSTO, DATA FROM SAIDA2 "
                            "WHERE CODSAIDA = :C ORDER BY SEQUENCIA"));
    q.setParam(QStringLiteral("C"), codsaida);
    q.open();
    std::vector<LinhaSaida> v;
    for (; !q.eof(); q.next()) {
        LinhaSaida l;
        l.sequencia = Convert::toInt64(q.value(0));
        l.produto = Convert::toInt64(q.value(1));
        l.quantidade = Convert::toDecimal(q.value(2));
        l.kit = Convert::toInt(q.value(3));
        l.ccusto = q.value(4);
        // A null date becomes an invalid QDate, which the outpatient pass replaces with the
        // header's date.
        l.data = q.value(5).toDateTime().date();
        v.push_back(l);
    }
    return v;
}

// Tells whether an exit line was billed before. The table and column names are pasted into the
// SQL, so callers must pass fixed names; the values go as parameters. The bill table is searched
// within one attendance, but the mark is searched by line alone, whatever the attendance or table
// it was billed to.
bool jaNaConta(Transaction &tr, const QString &tabela, const QString &atendimento, qint64 conta, qint64 sequencia)
{
    Query q(tr);
    // Its bill line, or the mark written with it: a return may have deleted the bill line since.
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM %1 WHERE %2 = :A AND SAIDA = :S)\n"
                            "OR EXISTS (SELECT 1 FROM FATURASAIDA WHERE SEQUENCIA = :S)")
                 .arg(tabela, atendimento));
    q.setParam(QStringLiteral("A"), conta);
    q.setParam(QStringLiteral("S"), sequencia);
    // RDB$DATABASE is Firebird's one-row system table, so the count is 1 when either condition
    // holds and 0 otherwise.
    return Convert::toInt(q.singleValue()) > 0;
}

// Runs in a unit of work of its own after the bill line is committed, so a failure here cannot
// undo the billing.
void gravaValorSaida(Transaction &tr, qint64 sequencia, qint64 produto, Decimal valor)
{
    try {
        UnidadeDeTrabalho unidade(tr);
        Query q(tr);
        // The product is part of the condition so that a line whose product has changed since it
        // was read does not receive the other product's price.
        q.setSql(QStringLiteral("UPDATE SAIDA2 SET VALORSAIDA = :V WHERE SEQUENCIA = :S AND CODIGOMM = :P"));
        q.setParam(QStringLiteral("V"), QVariant::fromValue(valor));
        q.setParam(QStringLiteral("S"), sequencia);
        q.setParam(QStringLiteral("P"), produto);
        q.exec();
        unidade.confirma();
    } catch (const std::exception &) {
        // The price on the exit line is informative; the bill line already stands.
    }
}

// The billing catalogue's row of a product, as both passes read it.
struct ItemMatMed {
    // Separates a product missing from the catalogue from one whose columns are null.
    bool achou = false;
    // Kept as a QVariant because null and zero act differently: null counts as a divisor of 1,
    // while zero turns the conversion off.
    QVariant divisor;
    QString codAmb;
    QVariant un;
};

ItemMatMed itemMatMed(Transaction &fatura, qint64 produto)
{
    Query q(fatura);
    q.setSql(QStringLiteral("SELECT DIVISOR, A_CODAMB, UN FROM MATMED WHERE CODIGOMM = :P"));
    q.setParam(QStringLiteral("P"), produto);
    q.open();
    ItemMatMed i;
    if (q.eof())
        return i;
    i.achou = true;
    i.divisor = q.value(0);
    i.codAmb = Convert::toString(q.value("A_CODAMB")).trimmed();
    i.un = q.value(2);
    return i;
}

} // namespace

// A bill line about to be inserted: its table and its columns in order.
struct FaturamentoSaida::LinhaConta {
    QString tabela;
    // The column names also serve as the parameter names of the INSERT, so a column must be added
    // only once.
    std::vector<std::pair<QString, QVariant>> colunas;

    explicit LinhaConta(const char *t) : tabela(QString::fromLatin1(t)) {}
    // Returns the same object so that calls can be chained; the factories below give the common
    // columns and the callers append the link, the kit and the unit.
    LinhaConta &com(const char *coluna, const QVariant &valor)
    {
        colunas.emplace_back(QString::fromLatin1(coluna), valor);
        return *this;
    }

    // An outpatient bill line of `produto`, dated as the posting.
    static LinhaConta ambulatorial(const ContaPaciente &c, qint64 produto, const QVariant &quantidade,
                                   const QVariant &unitario, const QVariant &total, const QString &cobrar)
    {
        // Quantity, unit price and total are stored as given, so the caller must have converted
        // and rounded them already.
        return LinhaConta("CPS3")
            .com("INDICE", 0)
            .com("CODIGOCPS", c.atendimento)
            .com("CODIGOMM", produto)
            .com("DATA", c.data)
            .com("HORA", c.hora)
            .com("QUANTIDADE", quantidade)
            .com("UNITARIO", unitario)
            .com("TOTAL", total)
            .com("GLOSA", 0)
            .com("COBRAR", cobrar);
    }
    // An inpatient bill line of `produto` at the unit price `preco`, dated as the posting.
    static LinhaConta internado(const ContaPaciente &c, qint64 produto, qint64 quantidade, Decimal preco, int usuario,
                                const QString &cobrar)
    {
        // Takes the quantity in the exit's own units, with no divisor, and rounds the unit price
        // to two places. No total is written, only the price in VALOR.
        return LinhaConta("INTER32")
            .com("INTER3NO", 0)
            .com("CODIGOINT", c.atendimento)
            .com("TRATAMENTO", c.tratamento)
            .com("CODIGOMM", produto)
            .com("QUANTIDADE", quantidade)
            .com("A_DATA", c.data)
            .com("A_HORA", c.hora)
            .com("VALOR", QVariant::fromValue(centavos(preco)))
            .com("CODIGO", usuario)
            .com("COBRAR", cobrar);
    }
};

// Describes the exit header to LeCabecalhoGuardado: table, key, the columns to read and the
// messages for an exit that is gone or held elsewhere. It is built once, on the first call, and
// shared afterwards.
const CabecalhoGuardado &SaidaGuardada()
{
    static const CabecalhoGuardado c{
        QStringLiteral("SAIDA1"),
        QStringLiteral("CODSAIDA"),
        {QStringLiteral("IMPRESSO"), QStringLiteral("ASSINATURA1"), QStringLiteral("STOK"), QStringLiteral("TIPOSAIDA"),
         QStringLiteral("DATA"), QStringLiteral("CODIGOINT"), QStringLiteral("TRATAMENTO")},
        QStringLiteral("Saída nº %1 foi excluída em outra estação.\rImpossível modificar."),
        QStringLiteral("Saída em uso em outra estação (sendo fechada, alterada ou excluída).\r"
                       "Tente novamente em instantes.")};
    return c;
}

// Inserts one bill line with the posting's audit columns and commits it, main database first
// (with its mark), then the stock database.
void FaturamentoSaida::gravaLinhaConta(LinhaConta l)
{
    // Covers both databases, so an exception before confirma undoes the claim, the bill line and
    // its mark together.
    UnidadeDeTrabalho unidade({&transFatura(), &transZelva()});
    // The exit is claimed while its line goes to the bill: a delete on another workstation
    // either came first (and this posting is refused: the exit is gone) or waits for this one
    // and then finds the line billed. Another closing of the same exit holds the claim only
    // while one of its lines is written: this one waits its turn, and then finds that line
    // billed (below) and stops, instead of each refusing the other halfway with the exit left
    // half billed and nobody's.
    LeCabecalhoGuardado(transZelva(), SaidaGuardada(), m_cabecalho.fieldByName("CODSAIDA").asLargeInt(), true,
                        EsperaPelaOutraLinha);
    // The audit columns are added here and not in the factories, so lines of both bill tables get
    // them whichever pass built them.
    l.com("USER1", usuario())
        .com("DATA1", QDateTime::currentDateTime())
        .com("IP", m_ctx.IPMaquina)
        .com("VERSAO", m_ctx.VersaoSistema);
    QStringList nomes;
    QStringList valores;
    for (const auto &[coluna, valor] : l.colunas) {
        nomes << coluna;
        // Each value is the column name behind a colon, giving for example INSERT INTO CPS3
        // (INDICE, CODIGOCPS) VALUES (:INDICE, :CODIGOCPS) for the first two columns.
        valores << u':' + coluna;
    }
    Query ins(transFatura());
    ins.setSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(l.tabela, nomes.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))));
    for (const auto &[coluna, valor] : l.colunas)
        ins.setParam(coluna, valor);
    ins.exec();
    for (const auto &[coluna, valor] : l.colunas) {
        // Only a line tied to an exit line gets a mark. Kit extras and surgical completion lines
        // have no SAIDA column, so each of those passes makes its own check for lines already
        // posted.
        if (coluna != u"SAIDA" || valor.isNull())
            continue;
        Query marca(transFatura());
        marca.setSql(QStringLiteral("INSERT INTO FATURASAIDA (SEQUENCIA, TABELA) VALUES (:S, :T)"));
        marca.setParam(QStringLiteral("S"), valor);
        marca.setParam(QStringLiteral("T"), l.tabela);
        try {
            marca.exec();
        } catch (const DbError &e) {
            // The line was not on the bill when this closing looked: another workstation closing
            // the same exit has just posted it (or is posting it now). This closing stops here,
            // its bill line undone with the unit, and the exit is left to the other one.
            if (e.category() != DbError::Category::UniqueViolation)
                throw;
            recusa(Prompter::Kind::Warning,
                   QStringLiteral("Saída nº ") + m_cabecalho.fieldByName("CODSAIDA").asString().trimmed()
                       + QStringLiteral(" já foi fechada em outra estação: seus itens já estão na conta do paciente "
                                        "e não foram lançados de novo."));
        }
    }
    // Confirmed only after both the bill line and its mark are in, because jaNaConta relies on the
    // mark surviving when the bill line is later deleted.
    unidade.confirma();
}

// The insurer's price of a product on `data`; a company of type "3" charges 0.01 for a product
// without one.
Decimal FaturamentoSaida::precoDaLinha(const ContaPaciente &c, qint64 produto, const QDate &data)
{
    // Prices for the insurer on the shared list's current row, which abreConta has positioned; the
    // insurer is not a parameter.
    Decimal preco = m_dados.PrecoMatMedConvenio(int(produto), data);
    if (preco.isZero() && c.tipoEmpresa == u"3")
        preco = UmCentavo;
    return preco;
}

// For each line it finds the divisor, the price, the charge code and the unit, then posts it.
// Lines without a price, without a whole positive quantity or already billed are passed over
// without a message, so running it again posts only what is missing.
void FaturamentoSaida::lancaAmbulatorial(ContaPaciente &c)
{
    Transaction &zelva = transZelva();
    for (const LinhaSaida &l : linhasDaSaida(zelva, c.codsaida)) {
        c.quantidadeUltimaLinha = l.quantidade;
        Decimal divisor(1);
        QString codAmb;
        bool especial = false;
        QVariant unMatMed;
        {
            Query q(transFatura());
            // Takes the most recent agreement row of the product; undated rows are used only when
            // there is no dated one.
            q.setSql(QStringLiteral("SELECT FIRST 1 FATOR, A_CODAMB FROM MATMEDCONV WHERE CODIGOMM = :P AND CONVENIO = :C "
                                    "ORDER BY DATA DESC NULLS LAST"));
            q.setParam(QStringLiteral("P"), l.produto);
            q.setParam(QStringLiteral("C"), c.convenio);
            q.open();
            if (!q.eof()) {
                // An agreement row takes over both the factor and the AMB code from the catalogue,
                // even if its factor is null. The business unit still comes from the catalogue.
                especial = true;
                divisor = q.value(0).isNull() ? Decimal(1) : Convert::toDecimal(q.value(0));
                codAmb = Convert::toString(q.value("A_CODAMB")).trimmed();
            }
        }
        const ItemMatMed mm = itemMatMed(transFatura(), l.produto);
        if (mm.achou) {
            unMatMed = mm.un;
            if (!especial) {
                divisor = mm.divisor.isNull() ? Decimal(1) : Convert::toDecimal(mm.divisor);
                codAmb = mm.codAmb;
            }
        } else if (!especial) {
            // Refused only when the product is in neither the catalogue nor the insurer's
            // agreement. Lines posted before this one stay on the bill.
            recusa(Prompter::Kind::Warning, NaoCadastrado);
        }
        // Each outpatient line is priced on its own date when it has one; the inpatient pass
        // prices on the header's date.
        const Decimal preco = precoDaLinha(c, l.produto, l.data.isValid() ? l.data : c.data);
        const qint64 qtd = l.quantidade.toInt64();
        if (qtd <= 0 || preco <= Decimal() || jaNaConta(transFatura(), QStringLiteral("CPS3"), QStringLiteral("CODIGOCPS"),
                                                c.atendimento, l.sequencia))
            continue;
        QString cobrar = QStringLiteral("S");
        restricaoAmbulatorial(c, l.produto, cobrar);
        // Converts stock units to billing units and rounds to a whole number, halves going up: 3
        // with divisor 10 becomes 30, and 5 with factor 0.5 is 2.5 and becomes 3. The zero test
        // leaves the quantity unconverted.
        const qint64 quantidade = divisor.isZero()
            ? qtd
            : (Decimal(std::int64_t(qtd)) * divisor).rounded(0, Decimal::Rounding::HalfAwayFromZero).toInt64();
        // A catalogue price is split by the divisor, while an agreement price is used as it comes.
        // With a price of 12.50 and divisor 10 the unit price is 1.25, and 3 stock units are
        // billed as 30 x 1.25 = 37.50. The zero test also keeps the division from running on zero.
        const Decimal unitario = especial || divisor.isZero() ? preco : centavos(preco / divisor);
        const Decimal total = centavos(unitario * Decimal(std::int64_t(quantidade)));
        // For an insurer with PACOTE "S", plan 2 lines are posted uncharged unless the AMB code
        // starts with 721. This comes after the restrictions and so overrides a "B".
        if (c.pacote == u"S" && c.plano == 2 && !codAmb.startsWith(QLatin1String("721")))
            cobrar = QStringLiteral("N");
        if (c.fromConvenio == 10)
            cobrar = QStringLiteral("N");
        gravaLinhaConta(LinhaConta::ambulatorial(c, l.produto, quantidade, QVariant::fromValue(unitario),
                                                 QVariant::fromValue(total), cobrar)
                            .com("SAIDA", l.sequencia)
                            .com("UNIDADENEGOCIO", unidadeLinha(c, l.ccusto, unMatMed)));
        // Shown once the line is already committed: it informs the operator and does not hold the
        // billing back.
        if (c.mmAviso > Decimal() && total >= c.mmAviso)
            Prompter::current().warning(
                QStringLiteral("Mat/Med com valor acima do normal. Favor entrar em contato com o convênio"));
        // The exit line receives the price before the divisor, since its quantity is in stock
        // units: 12.50 in the example above, not 1.25.
        gravaValorSaida(zelva, l.sequencia, l.produto, centavos(preco));
    }
}

// Returns the price of an extra item on the header's date, or zero when there is none. It depends
// on the insurer list being positioned, and a code that is no number is priced as product 0.
Decimal FaturamentoSaida::PegaPrecoMatMed(const QString &codigo)
{
    const int produto = codigo.trimmed().toInt();
    const QDate data = m_cabecalho.fieldByName("DATA").value().toDateTime().date();
    m_dados.MudaMatMed(produto);
    Decimal preco = m_dados.PrecoMatMedConvenioBasico(produto, false, data);
    const QString tipo = TipoEmpresa();
    const bool sus = m_escolhas.matMedSus == QLatin1String("S");
    // A zero price ends the search except for a type "4" company or when matMedSus is "S", which
    // may still get a value below. A type "3" company receives the zero without an error message.
    if (preco == Decimal() && !(tipo == u"4" || sus)) {
        if (tipo != u"3")
            Prompter::current().error(SemPreco);
        return {};
    }
    Dataset &conv = m_dados.Convenio();
    // The insurer is the current row of the shared list; a closed or empty list gives 0, and
    // neither adjustment below then applies.
    const int convenio = conv.active() && !conv.isEmpty() ? conv.fieldByName("CONVENIO").asInteger() : 0;
    const int from = conv.active() && !conv.isEmpty() ? conv.fieldByName("FROMCONVENIO").asInteger() : 0;
    if (from == 3) {
        Query q(transFatura());
        q.setSql(QStringLiteral("SELECT FIRST 1 GENERICO, GENER_ETICO, ACRESCDESCON FROM MATMEDCONV "
                                "WHERE CODIGOMM = :P AND CONVENIO = :C ORDER BY DATA DESC NULLS LAST"));
        q.setParam(QStringLiteral("P"), produto);
        q.setParam(QStringLiteral("C"), convenio);
        q.open();
        // ACRESCDESCON is a percentage added to the price, negative for a discount: 20.00 with 5
        // becomes 21.00, and with -10 becomes 18.00. A product marked as generic, or with
        // GENER_ETICO filled in, keeps its price.
        if (!q.eof() && Convert::toString(q.value("GENERICO")) != u"S"
            && Convert::toString(q.value("GENER_ETICO")).isEmpty())
            preco += preco * Convert::toDecimal(q.value(2)) / Decimal(100);
    } else if (from == 10 && sus) {
        // The price found so far is discarded for the cost that the stock database returns for
        // that single day, passed as both ends of the period.
        Query q(transZelva());
        q.setSql(QStringLiteral("SELECT CUSTO2 FROM PRODUTOCMU(:P, :D1, :D2, 0)"));
        q.setParam(QStringLiteral("P"), produto);
        q.setParam(QStringLiteral("D1"), data.toString(QStringLiteral("yyyy-MM-dd")));
        q.setParam(QStringLiteral("D2"), data.toString(QStringLiteral("yyyy-MM-dd")));
        preco = Convert::toDecimal(q.singleValue());
    }
    return preco;
}

// Posts the extra items that the insurer's packages add to the kits of the exit. It opens the
// account itself, so it does not need values from a previous pass.
void FaturamentoSaida::LancaItensExtras()
{
    ContaPaciente c = abreConta();
    Decimal qtdUltima;
    // Ends up with the quantity of the last line by SEQUENCIA. An exit with no lines, or whose
    // last line is zero or negative, gets no extras.
    for (const LinhaSaida &l : linhasDaSaida(transZelva(), c.codsaida))
        qtdUltima = l.quantidade;
    // The kits, like the extras further down, are read in full before posting, because each posted
    // line commits both databases.
    std::vector<int> kits;
    {
        Query k(transZelva());
        k.setSql(QStringLiteral("SELECT KIT FROM SAIDA3 WHERE CODSAIDA = :C ORDER BY SEQUENCIA"));
        k.setParam(QStringLiteral("C"), c.codsaida);
        k.open();
        for (; !k.eof(); k.next())
            kits.push_back(Convert::toInt(k.value(0)));
    }
    for (int kit : kits) {
        struct Extra {
            qint64 produto;
            int quantidade;
        };
        std::vector<Extra> extras;
        {
            // The package is looked up for the attendance's insurer, so the same kit can bring
            // different extras for different insurers, or none.
            Query q(transFatura());
            q.setSql(QStringLiteral("SELECT CODIGOMM, QUANTIDADE FROM PACOTEEXTRA WHERE PACOTE = :K AND CONVENIO = :C "
                                    "AND TIPO = '+' ORDER BY INDICE"));
            q.setParam(QStringLiteral("K"), kit);
            q.setParam(QStringLiteral("C"), c.convenio);
            q.open();
            for (; !q.eof(); q.next())
                extras.push_back({Convert::toInt64(q.value(0)), Convert::toInt(q.value(1))});
        }
        for (const Extra &e : extras) {
            const Decimal preco = PegaPrecoMatMed(QString::number(e.produto));
            if (preco <= Decimal() || qtdUltima <= Decimal())
                continue;
            // Extra items carry no exit-line link: one already posted for this exit's date and
            // time is this exit's, and a second closing after an unlock must not bill it again.
            Query ja(transFatura());
            // Requiring a null SAIDA keeps an ordinary line of the same product, date and time
            // from being mistaken for the extra.
            ja.setSql(QStringLiteral("SELECT COUNT(*) FROM CPS3 WHERE CODIGOCPS = :A AND CODIGOMM = :P AND DATA = :D "
                                     "AND HORA = :H AND SAIDA IS NULL"));
            ja.setParam(QStringLiteral("A"), c.atendimento);
            ja.setParam(QStringLiteral("P"), e.produto);
            ja.setParam(QStringLiteral("D"), c.data);
            ja.setParam(QStringLiteral("H"), c.hora);
            if (Convert::toInt(ja.singleValue()) > 0)
                continue;
            QString cobrar = QStringLiteral("S");
            restricaoAmbulatorial(c, e.produto, cobrar);
            if (c.fromConvenio == 10)
                cobrar = QStringLiteral("N");
            // The quantity is the package's own, with no divisor applied. No SAIDA is given, so no
            // mark is written and the query above is what prevents a second posting.
            gravaLinhaConta(LinhaConta::ambulatorial(c, e.produto, e.quantidade, QVariant::fromValue(preco),
                                                     QVariant::fromValue(preco * Decimal(e.quantidade)), cobrar)
                                .com("UNIDADENEGOCIO", unidadeLinha(c, QVariant(), QVariant())));
        }
    }
}

namespace {

struct UltimaCompra {
    bool achou = false;
    // True for a null price and also for a zero one; both mean that no price can be built from the
    // purchase.
    bool unitarioVazio = true;
    Decimal unitario;
    QString agrupamento;
};

UltimaCompra ultimaCompra(Transaction &tr, qint64 produto, const QString &estoque)
{
    Query q(tr);
    // Takes the entry of type '1' with the highest SEQUENCIA in the given stock. The outer joins
    // keep a purchase whose product has no class: it is found, with an empty group, and is then
    // treated as not special.
    q.setSql(QStringLiteral("SELECT FIRST 1 E2.UNITARIO, C.AGRUPAMENTO FROM ENTRA2 E2 "
                            "JOIN ENTRA1 E1 ON E1.NUMERO = E2.ENTRADA "
                            "LEFT JOIN PRODUTOS P ON P.NUMERO = E2.NUMERO "
                            "LEFT JOIN CLASSES C ON C.CLASSE = P.TIPO "
                            "WHERE E2.NUMERO = :P AND E1.TIPOENTRADA = '1' AND E1.STOK = :E "
                            "ORDER BY E2.SEQUENCIA DESC"));
    q.setParam(QStringLiteral("P"), produto);
    q.setParam(QStringLiteral("E"), estoque);
    q.open();
    UltimaCompra u;
    if (q.eof())
        return u;
    u.achou = true;
    u.unitario = Convert::toDecimal(q.value(0));
    u.unitarioVazio = q.value(0).isNull() || u.unitario.isZero();
    u.agrupamento = Convert::toString(q.value(1)).trimmed();
    return u;
}

// Returns a percentage, not an amount; lancaInternado applies it to the last purchase price.
Decimal acrescimoOpme(Decimal p, const QString &faixa, int from, bool ortVazio, Decimal ortProt)
{
    if (faixa == u"S") {
        // The band is chosen by the whole price and its percentage applies to all of it, limits
        // included: 5000 falls in the 18 band and 5001 in the 13 band. A price of 4000 takes 18
        // percent here, giving 4720, but 28 percent under the other table, giving 5120.
        if (from == 1)
            return p <= Decimal(5000) ? 18 : p <= Decimal(15000) ? 13 : 8;
        return p <= Decimal(1000) ? 34 : p <= Decimal(5000) ? 28 : p <= Decimal(10000) ? 24 : 16;
    }
    // Without the bands the insurer's single percentage applies, or nothing is added when it is
    // null.
    return ortVazio ? Decimal() : ortProt;
}

} // namespace

// Builds the price in stages (insurer's price, agreement percentage, OPME rule), then checks for
// an earlier posting and for restrictions before it writes. The order matters, because the OPME
// stage replaces the result of the earlier ones.
void FaturamentoSaida::lancaInternado(ContaPaciente &c)
{
    // An inpatient line needs both the attendance and the treatment; without them nothing is
    // posted and no message is shown.
    if (c.tratamento <= 0 || c.atendimento <= 0)
        return;
    Transaction &zelva = transZelva();
    const std::vector<LinhaSaida> linhas = linhasDaSaida(zelva, c.codsaida);
    // A line that fails ends the closing before the exit is marked printed, which would keep
    // the remaining lines off the bill for good; the exit stays open and the next closing posts
    // what is missing. The error itself goes to the one translation of database errors.
    for (const LinhaSaida &l : linhas) {
        const ItemMatMed mm = itemMatMed(transFatura(), l.produto);
        if (!mm.achou) {
            recusa(Prompter::Kind::Warning, NaoCadastrado);
        }
        Decimal preco = precoDaLinha(c, l.produto, c.data);
        if (preco.isZero() && c.opme) {
            const UltimaCompra u = ultimaCompra(zelva, l.produto, m_escolhas.estoque);
            // The last purchase price stands in only when the product belongs to a special group.
            // It also lets the line pass the zero-price test below and reach the OPME markup.
            if (!u.unitarioVazio && agrupamentoEspecial(u.agrupamento))
                preco = u.unitario;
            else
                Prompter::current().warning(QStringLiteral(
                    "Atenção! Este item não esta agrupado como Material Especial no cadastro de produtos.\r"
                    "Não foi possível calcular o preço do material conforme a regra do OPME."));
            if (preco.isZero() && c.tipoEmpresa == u"3")
                preco = UmCentavo;
        }
        // Only this product is left out; the closing goes on with the next line.
        if (preco.isZero()) {
            Prompter::current().warning(SemPreco);
            continue;
        }
        if (c.fromConvenio == 3) {
            Query q(transFatura());
            q.setSql(QStringLiteral("SELECT FIRST 1 GENERICO, GENER_ETICO, ACRESCDESCON FROM MATMEDCONV "
                                    "WHERE CODIGOMM = :P AND CONVENIO = :C ORDER BY DATA DESC NULLS LAST"));
            q.setParam(QStringLiteral("P"), l.produto);
            q.setParam(QStringLiteral("C"), c.convenio);
            q.open();
            if (!q.eof() && Convert::toString(q.value("GENERICO")) != u"S"
                && Convert::toString(q.value("GENER_ETICO")).trimmed().isEmpty())
                preco += preco * Convert::toDecimal(q.value(2)) / Decimal(100);
        }
        // When the last purchase qualifies, the price is rebuilt from its cost and whatever was
        // computed above is dropped. With no purchase found the price stays as it was, without a
        // message; with one that does not qualify it also stays, after a warning.
        if (c.opme) {
            const UltimaCompra u = ultimaCompra(zelva, l.produto, m_escolhas.estoque);
            if (u.achou) {
                if (u.unitarioVazio || !agrupamentoEspecial(u.agrupamento)) {
                    Prompter::current().warning(QStringLiteral(
                        "Atenção! Este item não esta agrupado como Material Especial no cadastro de produtos.\r"
                        "Não foi possivel calcular o preço do material como especial."));
                } else {
                    const Decimal p = u.unitario;
                    // A purchase at 1200 with the bands on and FROMCONVENIO 1 takes 18 percent:
                    // 1200 + 1200 x 18 / 100 = 1416.
                    preco = p + p * acrescimoOpme(p, c.faixaOpme, c.fromConvenio, c.ortProtVazio, c.ortProt) / Decimal(100);
                    Prompter::current().warning(QStringLiteral("Atenção! Valor faturado em CPS= R$ ")
                                                + preco.toString()
                                                + QStringLiteral("; Conforme definição da regra de Opme."));
                }
            }
        }
        if (l.produto < 1) {
            recusa(Prompter::Kind::Warning, QStringLiteral("Produto sem código."));
        }
        const qint64 qtd = l.quantidade.toInt64();
        if (qtd <= 0
            || jaNaConta(transFatura(), QStringLiteral("INTER32"), QStringLiteral("CODIGOINT"), c.atendimento,
                         l.sequencia))
            continue;
        QString cobrar = QStringLiteral("S");
        // A refused line is skipped without a mark in FATURASAIDA, so a later closing examines it
        // again.
        if (!restricaoInternado(c, l.produto, cobrar))
            continue;
        // The package rule here uncharges codes that start with 7214, whereas the outpatient rule
        // spares codes that start with 721.
        if (c.pacote == u"S" && mm.codAmb.startsWith(QLatin1String("7214")))
            cobrar = QStringLiteral("N");
        // PACOTE receives the kit number, or null when the exit line came from no kit, so that 0
        // is not stored as a package.
        gravaLinhaConta(LinhaConta::internado(c, l.produto, qtd, preco, usuario(), cobrar)
                            .com("SAIDA", l.sequencia)
                            .com("PACOTE", l.kit != 0 ? QVariant(l.kit) : QVariant())
                            .com("UNIDADENEGOCIO", unidadeLinha(c, l.ccusto, mm.un)));
        // Inpatient prices are copied to the exit line only when this option is on; the outpatient
        // pass copies them for each line it posts.
        if (m_escolhas.gravaValorNaSaida == QLatin1String("S"))
            gravaValorSaida(zelva, l.sequencia, l.produto, preco);
    }
}

// Posts, for the header's attendance and treatment, each product with a positive stock balance and
// no line yet on the inpatient bill. It works from the balance of the whole treatment, not from
// the lines of the current exit.
void FaturamentoSaida::LancaCompletaCirurgico()
{
    ContaPaciente c = abreConta();
    struct Saldo {
        qint64 produto;
        Decimal quantidade;
    };
    std::vector<Saldo> saldos;
    {
        Query q(transZelva());
        // Sums issues less returns per product, with nulls as zero so that one missing figure does
        // not void a row: 8 issued and 3 returned leave 5 to post.
        q.setSql(QStringLiteral("SELECT CODIGOMM, SUM(COALESCE(QTDE, 0) - COALESCE(DEVQTDE, 0)) FROM "
                                "INTEGRA_SD_SALDO_CONTA(:A, :T) GROUP BY CODIGOMM ORDER BY CODIGOMM"));
        q.setParam(QStringLiteral("A"), c.atendimento);
        q.setParam(QStringLiteral("T"), c.tratamento);
        q.open();
        for (; !q.eof(); q.next())
            saldos.push_back({Convert::toInt64(q.value(0)), Convert::toDecimal(q.value(1))});
    }
    for (const Saldo &s : saldos) {
        const qint64 qtd = s.quantidade.toInt64();
        if (qtd <= 0)
            continue;
        // Any line of the product in this treatment rules out the completion, whatever its
        // quantity: with a balance of 5 and 2 already billed, nothing is added. This is also what
        // keeps a second run from posting the same product twice.
        Query ja(transFatura());
        ja.setSql(QStringLiteral("SELECT COUNT(*) FROM INTER32 WHERE CODIGOINT = :A AND TRATAMENTO = :T AND CODIGOMM = :P"));
        ja.setParam(QStringLiteral("A"), c.atendimento);
        ja.setParam(QStringLiteral("T"), c.tratamento);
        ja.setParam(QStringLiteral("P"), s.produto);
        if (Convert::toInt(ja.singleValue()) > 0)
            continue;
        QString cobrar = QStringLiteral("S");
        // A refused product ends the whole completion here, unlike the inpatient pass, which moves
        // on to the next line. Products posted before it stay on the bill.
        if (!restricaoInternado(c, s.produto, cobrar))
            throw SilentAbort();
        const QVariant unMatMed = itemMatMed(transFatura(), s.produto).un;
        // Each completion line is priced for its own product, as the pass prices a line.
        const Decimal preco = m_dados.PrecoMatMedConvenio(int(s.produto), c.data);
        // The line stands for a balance and not for one exit line, so it carries no SAIDA and
        // leaves no mark, and its unit is worked out without a cost centre.
        gravaLinhaConta(LinhaConta::internado(c, s.produto, qtd, preco, usuario(), cobrar)
                            .com("UNIDADENEGOCIO", unidadeLinha(c, QVariant(), unMatMed)));
    }
}
