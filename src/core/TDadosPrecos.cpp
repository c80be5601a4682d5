// Prices of materials and medicines charged to a patient's health plan: a special price agreed
// for the product, or the reference price of the billing catalogue corrected by the plan's
// percentage for the product's class, and for orthoses and prostheses a percentage by value
// band. Money is rounded to cents with halves to the even cent.

#include "core/TDados.h"

#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/PrecosConvenioLote.h"
#include "core/TDadosInterno.h"
#include "data/Dataset.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "base/Prompter.h"
#include "base/SilentAbort.h"

#include <QCoreApplication>

#include <algorithm>

using namespace tdados;

namespace {

const QString ClasseSimpro = QStringLiteral("72000000");
const QString ClasseSimproTabela = QStringLiteral("72140046");
const QString ClasseOrtProt = QStringLiteral("72000008");

// These two classes open the PFB price column and the restricted-use rules in the price routines
// below.
bool ehMedicamento(const QString &classe)
{
    return classe == u"72140011" || classe == u"72000002";
}

// Halves go to the even neighbour: 10.125 becomes 10.12 and 10.135 becomes 10.14.
Decimal centavos(Decimal v)
{
    return v.rounded(2, Decimal::Rounding::HalfEven);
}

// The reference price row of a product: the newest on or before the date.
struct Referencia {
    bool achou = false;
    Numero preco;
    Numero precoPfb;
};

// Takes over the query it is given, closing whatever was open on it. The table name is put into
// the text because SQL cannot bind an identifier; product and date are bound. Without a row, achou
// stays false and the prices keep their defaults.
Referencia leReferencia(Query &q, const QString &tabela, int codigo, const QDate &data)
{
    q.close();
    q.setSql(QStringLiteral("SELECT FIRST 1 CODIGOMM, PRECO, PRECOPFB FROM %1\n"
                            "WHERE CODIGOMM = :CODIGOMM AND DATA <= :DATA\n"
                            "ORDER BY DATA DESC")
                 .arg(tabela));
    q.setParam(QStringLiteral("CODIGOMM"), codigo);
    q.setParam(QStringLiteral("DATA"), data);
    q.open();
    Referencia r;
    if (!q.eof()) {
        r.achou = true;
        r.preco = Numero::de(q.field(1));
        r.precoPfb = Numero::de(q.field(2));
    }
    q.close();
    return r;
}

// What the price routines read of the plan and of the product.
struct DadosPrecoComum {
    int convenio = 0;
    int grupo = 0;
    // Kept as Numero rather than plain Decimal because a null percentage and a percentage of zero
    // choose different branches in fatorDaClasse.
    Numero simpro, brasindice, ortProt, indicePf, somentePf, pagSomentePf;
    bool simproX = false;
    bool pagaGenerico = false;
    QString versaoSchema;
    QString classe;
    // The first flag goes with the common table MATMEDP, the second with the generic table
    // MATMEDPG and with plans that pay generics.
    bool usoRestrito = false;
    bool usoRestrito1 = false;
    bool produtoSomentePf = false;
};

// The plan's part, from the plan's current row.
void lePlano(Dataset &plano, DadosPrecoComum &d)
{
    d.convenio = valorAtual(plano, "CONVENIO").toInt();
    d.grupo = valorAtual(plano, "FROMCONVENIO").toInt();
    // With no current plan row the percentages and flags keep their defaults, so no plan column is
    // read from an empty dataset.
    if (plano.active() && !plano.isEmpty()) {
        d.simpro = Numero::de(plano.fieldByName("SIMPRO"));
        d.brasindice = Numero::de(plano.fieldByName("BRASINDICE"));
        d.ortProt = Numero::de(plano.fieldByName("ORTPROT"));
        d.indicePf = Numero::de(plano.fieldByName("INDICEPF"));
        d.somentePf = Numero::de(plano.fieldByName("SOMENTEPF"));
        d.pagSomentePf = Numero::de(plano.fieldByName("PAG_SOMENTE_PF"));
        d.simproX = plano.fieldByName("SIMPROX").asString() == u"S";
        d.pagaGenerico = plano.fieldByName("PAGTGENERICO").asString() == u"S";
        // Compared later with exact version texts, so surrounding blanks would make the match
        // fail.
        d.versaoSchema = plano.fieldByName("VERSAO_SCHEMA").asString().trimmed();
    }
}

// The product's part, from its billing catalogue row (a dataset's or a query's).
template <class Linha>
void leProduto(Linha &produto, DadosPrecoComum &d)
{
    // Trimmed for the same reason: the class is matched by exact equality against the class
    // constants.
    d.classe = produto.fieldByName("A_CODAMB").asString().trimmed();
    d.usoRestrito = produto.fieldByName("USORESTRITO").asString() == u"S";
    d.usoRestrito1 = produto.fieldByName("USORESTRITO1").asString() == u"S";
    d.produtoSomentePf = produto.fieldByName("SOMENTEPF").asString() == u"S";
}

// The plan's own row for a product, valid at the date.
struct Especial {
    bool achou = false;
    // A blocked row still counts as found, so it must be tested before its price is used.
    bool bloqueado = false;
    Decimal valor;
    Numero acrescimo;
    Numero fator;
};

// The query must already stand on a row, since achou is set without testing for the end. Columns
// are read by name because the two queries that feed it list them in different orders.
Especial leEspecial(Query &q)
{
    Especial e;
    e.achou = true;
    e.bloqueado = q.fieldByName("BLOQUEADO").asString() == u"S";
    e.valor = q.fieldByName("VALOR").asDecimal();
    e.acrescimo = Numero::de(q.fieldByName("ACRESCDESCON"));
    e.fator = Numero::de(q.fieldByName("FATOR"));
    return e;
}

// The special price before rounding; the full price divides by the packing factor, the basic
// one bills the package as it stands.
Decimal precoEspecial(const Especial &e, bool basico)
{
    // A filled adjustment wins and the packing factor is then ignored, in both the full and the
    // basic price. With no adjustment, a value of 100 and a factor of 4, the full price is 25 and
    // the basic price stays 100.
    if (!e.acrescimo.nulo)
        return Fator::de(e.acrescimo.valor).aplica(e.valor);
    // A divisor of 0 is as good as none.
    if (!basico && !e.fator.zeroOuNulo())
        return e.valor / e.fator.valor;
    return e.valor;
}

// The plan's percentage for the product's class.
Fator fatorDaClasse(const DadosPrecoComum &d, bool faixaOrtProt, bool basico)
{
    // Stays at the default Fator when the class is none of those below or its conditions are not
    // met.
    Fator f;
    if (d.classe == ClasseSimpro || d.classe == ClasseSimproTabela) {
        // The basic price asks just for the plan's SIMPROX flag; the full price also needs the
        // percentage to be filled and the version test below to pass.
        if (basico) {
            if (d.simproX)
                f = Fator::de(d.simpro.valor);
        } else if (!d.simpro.nulo && d.simproX) {
            // For group 24 on one of these two schema versions, ClasseSimpro gets no percentage in
            // the full price, while ClasseSimproTabela keeps it.
            const bool tissNova = (d.versaoSchema == u"3.00.01" || d.versaoSchema == u"3.02.00") && d.grupo == 24;
            if (d.classe == ClasseSimproTabela || !tissNova)
                f = Fator::de(d.simpro.valor);
        }
    } else if (d.classe == ClasseOrtProt) {
        // Plans with value bands take their percentage later, in faixaDeValor. Applying ORTPROT
        // here as well would adjust the full price twice.
        if (faixaOrtProt)
            f = Fator();
        else if (basico || !d.ortProt.nulo)
            f = Fator::de(d.ortProt.valor);
    } else if (ehMedicamento(d.classe)) {
        // The first rule that matches wins, so the order matters. With INDICEPF 10, BRASINDICE 5
        // and the earlier rules not matching, a restricted product gets 10 and an unrestricted one
        // gets 5.
        const bool restrito = d.pagaGenerico ? d.usoRestrito1 : d.usoRestrito;
        if (!basico && !d.pagSomentePf.nulo && d.pagSomentePf.valor > Decimal())
            f = Fator::de(d.pagSomentePf.valor);
        else if (!d.somentePf.nulo && d.produtoSomentePf)
            f = Fator::de(d.somentePf.valor);
        else if (!d.indicePf.nulo && restrito)
            f = Fator::de(d.indicePf.valor);
        else if (!d.brasindice.nulo)
            f = Fator::de(d.brasindice.valor);
    }
    return f;
}

// The basic price from the reference rows, which `referencia(tabela)` gives (MATMEDP, MATMEDPG).
template <class Leitura>
Decimal referenciaBasica(const DadosPrecoComum &d, Fator f, Leitura referencia)
{
    // The table reader is passed in so that one set of rules serves both the single price, which
    // queries on demand, and the batch, which looks in tables already loaded.
    Referencia r;
    if (d.pagaGenerico) {
        r = referencia(QStringLiteral("MATMEDPG"));
        // The common table is tried when the generic one has no row at all. A generic row with a
        // null or zero price ends the search with a price of zero.
        if (!r.achou)
            r = referencia(QStringLiteral("MATMEDP"));
        return r.preco.zeroOuNulo() ? Decimal() : f.aplica(r.preco.valor);
    }
    r = referencia(QStringLiteral("MATMEDP"));
    if (!r.achou)
        return {};
    // Medicines of a plan with INDICEPF filled are priced from the PFB column here, without
    // looking at the product's restricted-use flag.
    if (ehMedicamento(d.classe) && !d.indicePf.nulo)
        return f.aplica(r.precoPfb.valor);
    return r.preco.zeroOuNulo() ? Decimal() : f.aplica(r.preco.valor);
}

// A product the plan blocks is not billed: the basic price only tells, the full one errs.
[[noreturn]] void avisaBloqueado(bool basico)
{
    // Control does not come back: after the message SilentAbort leaves the whole price
    // calculation, so callers need no return value for a blocked product.
    const QString texto = QStringLiteral("Material bloqueado para cobrança para esse convênio");
    if (basico)
        Prompter::current().message(Prompter::Kind::Information, texto, Prompter::Ok, QCoreApplication::applicationName());
    else
        Prompter::current().error(texto);
    throw SilentAbort();
}

// Plan 12, for example, is looked up under the key CONVENIO12; anything other than S means no
// value bands.
bool faixaOrtProtDoPlano(int convenio)
{
    return LeParametroSistema(QStringLiteral("CONVENIO") + QString::number(convenio), QStringLiteral("FaixaOrtProt")) == u"S";
}

} // namespace

// The free functions above take the common base, while the private methods of TDados take this
// nested type, so one object serves both.
struct TDados::DadosPreco : DadosPrecoComum {};

// Gathers the plan and product data that the later steps work on, so they need not read the shared
// datasets again. It may open Convenio and move MatMed to another product as a side effect.
TDados::DadosPreco TDados::dadosPreco(int CodigoMM)
{
    Dataset &plano = Convenio();
    if (!plano.active())
        plano.open();
    DadosPreco d;
    lePlano(plano, d);
    Dataset &produto = MatMed();
    // A row already on the wanted product is reused and spares a reload. Closed, empty or on
    // another product, MatMed is moved first.
    if (!produto.active() || produto.isEmpty()
        || produto.fieldByName("CODIGOMM").asInteger() != CodigoMM)
        MudaMatMed(CodigoMM);
    // A product that was not found leaves the class empty, which later selects the default Fator
    // and none of the medicine or orthosis rules.
    if (!produto.isEmpty())
        leProduto(produto, d);
    return d;
}

Decimal TDados::PrecoMatMedConvenio(int CodigoMM, const QDate &Data)
{
    return precoConvenio(CodigoMM, Data, false);
}

// The unnamed flag has no effect on the result; it is accepted and dropped.
Decimal TDados::PrecoMatMedConvenioBasico(int CodigoMM, bool, const QDate &Data)
{
    return precoConvenio(CodigoMM, Data, true);
}

// Tries the sources in order and stops at the first that answers: purchase cost for group 10 plans
// (full price only), the plan's special price, then the reference price. Value bands come last and
// again only for the full price.
Decimal TDados::precoConvenio(int CodigoMM, const QDate &Data, bool basico)
{
    if (!basico) {
        // The parameter is kept in a member after the first read. A blank answer is stored as N,
        // otherwise the parameter would be read again on each call.
        if (CustoMatMedSUS.isEmpty()) {
            LeParametroEmpresa(m_ctx, QStringLiteral("CustoMatMedSUS"), CustoMatMedSUS);
            if (CustoMatMedSUS.isEmpty())
                CustoMatMedSUS = QStringLiteral("N");
        }
        Dataset &plano = Convenio();
        if (!plano.active())
            plano.open();
        // Here the charge is the unit cost of the latest purchase entry with a non-zero cost, and
        // the plan's special prices and percentages are not consulted.
        if (CustoMatMedSUS == u"S" && valorAtual(plano, "FROMCONVENIO").toInt() == 10) {
            Query q(transacaoDe(Banco::Zelva));
            q.setSql(QStringLiteral("SELECT FIRST 1 Entra2.UNITARIO\n"
                                    "FROM ENTRA2 Entra2\n"
                                    "INNER JOIN ENTRA1 Entra1 ON (Entra2.ENTRADA=Entra1.NUMERO)\n"
                                    "WHERE Entra2.NUMERO = :NUMERO AND Entra2.UNITARIO<>0\n"
                                    "ORDER BY Entra1.DATA DESC"));
            q.setParam(QStringLiteral("NUMERO"), CodigoMM);
            q.open();
            // A product with no such entry gets a fixed fallback instead of zero.
            const Decimal custo = q.eof() ? Decimal::fromRaw(100) : centavos(q.field(0).asDecimal());
            q.close();
            return custo;
        }
    }
    // The basic price asks for the product even if MatMed already stands on it; dadosPreco moves
    // the dataset just when the product differs.
    if (basico)
        MudaMatMed(CodigoMM);
    const DadosPreco d = dadosPreco(CodigoMM);
    const bool faixaOrtProt = faixaOrtProtDoPlano(d.convenio);

    // Special price of the product for the plan.
    {
        // Rows dated after the requested date are left out. Sorting by date downwards puts undated
        // rows last, so one of them is used when no dated row applies.
        Query q(transacaoDe(Banco::Fatura));
        q.setSql(QStringLiteral("SELECT FIRST 1 CONVENIO, CODIGOMM, VALOR, BLOQUEADO, ACRESCDESCON, FATOR\n"
                                "FROM MATMEDCONV\n"
                                "WHERE CODIGOMM = :CODIGOMM AND CONVENIO = :CONVENIO AND (VALOR>0)"
                                " AND ((DATA <= :DATA) OR (DATA IS NULL))\n"
                                "ORDER BY DATA DESC"));
        q.setParam(QStringLiteral("CODIGOMM"), CodigoMM);
        q.setParam(QStringLiteral("CONVENIO"), d.convenio);
        q.setParam(QStringLiteral("DATA"), Data);
        q.open();
        if (!q.eof()) {
            const Especial e = leEspecial(q);
            q.close();
            // Tested before pricing, and after the query is closed, because avisaBloqueado throws.
            if (e.bloqueado)
                avisaBloqueado(basico);
            const Decimal preco = centavos(precoEspecial(e, basico));
            if (basico)
                return preco;
            // Tells the caller that the price came from the plan's own row. The basic price
            // returns before this point, and the reference path below leaves the member as it was.
            PrecoEspecial = true;
            return faixaDeValor(d, faixaOrtProt, preco, Data);
        }
    }

    const Fator f = fatorDaClasse(d, faixaOrtProt, basico);
    Decimal preco = basico ? precoReferenciaBasico(d, CodigoMM, Data, f) : precoReferencia(d, CodigoMM, Data, f);
    // Rounded before the bands are searched, so a price of 1000.004 is looked up as 1000.00 and
    // still fits a band that ends at 1000.00.
    preco = centavos(preco);
    if (basico)
        return preco;
    return faixaDeValor(d, faixaOrtProt, preco, Data);
}

// Gives the unrounded full price and zero when no reference row exists; precoConvenio rounds it
// afterwards.
Decimal TDados::precoReferencia(const DadosPreco &d, int CodigoMM, const QDate &Data, Fator f)
{
    Query &q = PesquisaGeral2();
    const bool medicamento = ehMedicamento(d.classe);
    // The restricted-use price on the PFB column; a row without that price charges its plain
    // price as it stands.
    auto restrito = [&](const Referencia &r, bool flag, Decimal &preco) {
        // A null PFB and a PFB of zero differ. With a plain price of 50, null charges 50 without
        // the percentage, while zero makes this rule decline, so that the next rules decide and
        // may apply the percentage to the 50.
        if (!(medicamento && !d.indicePf.nulo && flag && !(r.precoPfb.valor.isZero() && !r.precoPfb.nulo)))
            return false;
        preco = r.precoPfb.nulo ? r.preco.valor : f.aplica(r.precoPfb.valor);
        return true;
    };
    // A null or zero price is returned as zero without passing through the percentage.
    auto simples = [&](const Referencia &r) {
        return r.preco.zeroOuNulo() ? Decimal() : f.aplica(r.preco.valor);
    };

    Decimal preco;
    // Plans that do not pay generics read MATMEDP alone. The tests run from the restricted-use
    // price, through the two PFB rules, to the plain price.
    if (!d.pagaGenerico) {
        const Referencia r = leReferencia(q, QStringLiteral("MATMEDP"), CodigoMM, Data);
        if (!r.achou)
            return {};
        if (restrito(r, d.usoRestrito, preco))
            return preco;
        // PAG_SOMENTE_PF just has to be filled to select the PFB column, whatever the class;
        // fatorDaClasse also wants it above zero before using it as the percentage.
        if (!d.pagSomentePf.nulo && !r.precoPfb.zeroOuNulo())
            return f.aplica(r.precoPfb.valor);
        if (!r.precoPfb.zeroOuNulo() && !d.somentePf.nulo && d.produtoSomentePf)
            return f.aplica(r.precoPfb.valor);
        return simples(r);
    }

    const Referencia g = leReferencia(q, QStringLiteral("MATMEDPG"), CodigoMM, Data);
    if (g.achou) {
        const QString planoChave = QStringLiteral("CONVENIO") + QString::number(d.convenio);
        // With the parameter at N a percentage that lowers the price is dropped for generics,
        // while one that raises it stays. The lambdas above hold f by reference, so the replaced
        // value reaches them; capturing it by value would undo this step.
        if (f.abaixoDeUm() && LeParametroSistema(planoChave, QStringLiteral("DeflatorBrasindiceGenerico")) == u"N")
            f = Fator();
        if (restrito(g, d.usoRestrito1, preco))
            return preco;
        return simples(g);
    }
    // No generic row: the common table is used with the percentage as received, because the reset
    // above happens just when a generic row exists.
    const Referencia r = leReferencia(q, QStringLiteral("MATMEDP"), CodigoMM, Data);
    if (!r.achou)
        return {};
    if (restrito(r, d.usoRestrito, preco))
        return preco;
    return simples(r);
}

// The reader queries as it is called, so the second table is read only when referenciaBasica asks
// for it.
Decimal TDados::precoReferenciaBasico(const DadosPreco &d, int CodigoMM, const QDate &Data, Fator f)
{
    Query &q = PesquisaGeral2();
    return referenciaBasica(d, f, [&](const QString &tabela) { return leReferencia(q, tabela, CodigoMM, Data); });
}

// Orthoses and prostheses of plans priced by value band: the band's percentage on the price.
Decimal TDados::faixaDeValor(const DadosPreco &d, bool faixaOrtProt, Decimal preco, const QDate &Data)
{
    // Other classes and plans without bands pass through unchanged, which lets precoConvenio call
    // this on both of its full-price paths.
    if (d.classe != ClasseOrtProt || !faixaOrtProt)
        return preco;
    Query q(transacaoDe(Banco::Fatura));
    // Both date and value limits are inclusive. Where bands overlap, the one whose period ends
    // last is taken.
    q.setSql(QStringLiteral("select first 1 percentual from convmatmedfaixa\n"
                            "where (convenio=:convenio) and (:data between inicio and fim)"
                            " and (:valor between valor1 and valor2) and (TipoMatMed=:TipoMatMed) \n"
                            "order by fim desc"));
    q.setParam(QStringLiteral("convenio"), d.convenio);
    q.setParam(QStringLiteral("data"), Data);
    q.setParam(QStringLiteral("valor"), QVariant::fromValue(preco));
    q.setParam(QStringLiteral("TipoMatMed"), d.classe);
    q.open();
    // With no matching band, or a band without a percentage, the price stays as it came in.
    // Otherwise it is rounded again, since the percentage can bring back fractions of a cent.
    if (!q.eof() && !q.field(0).isNull())
        preco = centavos(Fator::de(q.field(0).asDecimal()).aplica(preco));
    q.close();
    return preco;
}

// The catalogue price alone, with no plan percentage. Zero stands for a missing row as well as for
// a zero price, so callers cannot tell the two apart.
Decimal TDados::PrecoMatMedP(int CodigoMM, const QDate &Data)
{
    const Referencia r = leReferencia(PesquisaGeral2(), QStringLiteral("MATMEDP"), CodigoMM, Data);
    return r.achou ? centavos(r.preco.valor) : Decimal();
}

// Does not fall back to MATMEDP when the generic table has no row, unlike the plan prices.
Decimal TDados::PrecoMatMedPG(int CodigoMM, const QDate &Data)
{
    const Referencia r = leReferencia(PesquisaGeral2(), QStringLiteral("MATMEDPG"), CodigoMM, Data);
    return r.achou ? centavos(r.preco.valor) : Decimal();
}

// Goes from the product to its medicine and presentation codes, then to the guide's package price
// and quantity. A package of 20 units at 30.00 gives 1.50. The quotient is not rounded here, and
// zero means that no unit price could be formed.
Decimal TDados::PrecoUnitarioBrasindice(int CodigoMM)
{
    Query &produto = PesquisaGeral2();
    produto.close();
    produto.setSql(QStringLiteral("SELECT MED_CODI, APR_CODI FROM MATMED\n"
                                  "WHERE CODIGOMM = :CODIGOMM"));
    produto.setParam(QStringLiteral("CODIGOMM"), CodigoMM);
    produto.open();
    if (produto.eof()) {
        produto.close();
        return {};
    }
    // Both codes are taken out before the query is closed, as they become the parameters of the
    // next one.
    const QVariant medicamento = produto.field(0).value();
    const QVariant apresentacao = produto.field(1).value();
    produto.close();

    Query &guia = PesquisaGeral();
    guia.close();
    guia.setSql(QStringLiteral("SELECT Brasindice2.APR_QTDE, BrasIndice3.PRE_EX2\n"
                               "FROM BRASINDICE2 Brasindice2\n"
                               "INNER JOIN BRASINDICE3 Brasindice3 ON (Brasindice3.PRE_APRE = Brasindice2.APR_CODI)\n"
                               "WHERE BrasIndice3.PRE_MEDI = :PRE_MEDI\n"
                               "  AND BrasIndice3.PRE_APRE = :PRE_APRE"));
    guia.setParam(QStringLiteral("PRE_MEDI"), medicamento);
    guia.setParam(QStringLiteral("PRE_APRE"), apresentacao);
    guia.open();
    Decimal unitario;
    // A package of no units has no unit price.
    if (!guia.eof() && !guia.field(0).isNull() && !guia.field(0).asDecimal().isZero() && !guia.field(1).isNull())
        unitario = guia.field(1).asDecimal() / guia.field(0).asDecimal();
    guia.close();
    return unitario;
}

namespace {

// The newest reference row of each product on or before the date.
QHash<qint64, Referencia> referencias(Transaction &tr, const QString &tabela, const QList<qint64> &produtos, const QDate &data)
{
    // The table name is joined with + rather than arg so that %1 stays in the text for porBlocos,
    // which puts the product codes there.
    QHash<qint64, Referencia> r;
    porBlocos(tr,
              QStringLiteral("SELECT CODIGOMM, PRECO, PRECOPFB FROM ") + tabela
                  + QStringLiteral("\nWHERE DATA <= :DATA AND CODIGOMM IN (%1)\nORDER BY CODIGOMM, DATA DESC"),
              produtos, {{QStringLiteral("DATA"), data}}, [&r](Query &q) {
                  const qint64 produto = q.field(0).asLargeInt();
                  // Rows come newest first within a product, so the first one seen is kept and the
                  // older ones are skipped. Changing the sort order would change the price.
                  if (!r.contains(produto))
                      r.insert(produto, Referencia{true, Numero::de(q.field(1)), Numero::de(q.field(2))});
              });
    return r;
}

} // namespace

PrecosConvenioLote::PrecosConvenioLote(TDados &dados, const QDate &data) : m_dados(dados), m_data(data) {}

// Works out basic prices for many products with a few block queries instead of several queries per
// product. It follows the basic path of precoConvenio, but a blocked product is marked in the
// result, with no message and no exception, so one of them does not stop the rest.
void PrecosConvenioLote::le(const QList<qint64> &produtos)
{
    if (produtos.isEmpty())
        return;
    Dataset &plano = m_dados.Convenio();
    if (!plano.active())
        plano.open();
    DadosPrecoComum doPlano;
    lePlano(plano, doPlano);
    // Depends on the plan alone, so it is read once for the whole list.
    const bool faixaOrtProt = faixaOrtProtDoPlano(doPlano.convenio);
    Transaction &tr = m_dados.MatMed().transaction();

    struct Produto {
        DadosPrecoComum d;
        // Optional so that a product without a divisor stays distinct from one whose divisor is
        // zero.
        std::optional<Decimal> divisor;
    };
    QHash<qint64, Produto> catalogo;
    porBlocos(tr,
              QStringLiteral("SELECT CODIGOMM, A_CODAMB, USORESTRITO, USORESTRITO1, SOMENTEPF, DIVISOR FROM MATMED\n"
                             "WHERE CODIGOMM IN (%1)"),
              produtos, {}, [&](Query &q) {
                  // Starts from a copy of the plan's data; leProduto then fills in the product's
                  // part.
                  Produto p{doPlano, {}};
                  leProduto(q, p.d);
                  if (!q.fieldByName("DIVISOR").isNull())
                      p.divisor = q.fieldByName("DIVISOR").asDecimal();
                  catalogo.insert(q.field(0).asLargeInt(), p);
              });
    // The plan's own row valid at the date: the newest dated one, else the undated.
    QHash<qint64, Especial> especiais;
    porBlocos(tr,
              QStringLiteral("SELECT CODIGOMM, VALOR, BLOQUEADO, ACRESCDESCON, FATOR FROM MATMEDCONV\n"
                             "WHERE CONVENIO = :CONVENIO AND (VALOR>0) AND ((DATA <= :DATA) OR (DATA IS NULL))"
                             " AND CODIGOMM IN (%1)\n"
                             "ORDER BY CODIGOMM, DATA DESC"),
              produtos, {{QStringLiteral("CONVENIO"), doPlano.convenio}, {QStringLiteral("DATA"), m_data}},
              [&especiais](Query &q) {
                  const qint64 produto = q.field(0).asLargeInt();
                  if (!especiais.contains(produto))
                      especiais.insert(produto, leEspecial(q));
              });
    // Products with a special price never reach the reference rules, so their codes are left out
    // of the reference queries.
    QList<qint64> semEspecial;
    for (const qint64 p : produtos)
        if (!especiais.contains(p))
            semEspecial << p;
    const QHash<qint64, Referencia> comuns = referencias(tr, QStringLiteral("MATMEDP"), semEspecial, m_data);
    // Skipped for plans that do not pay generics, because referenciaBasica then never asks for
    // this table.
    const QHash<qint64, Referencia> genericos = doPlano.pagaGenerico
                                                    ? referencias(tr, QStringLiteral("MATMEDPG"), semEspecial, m_data)
                                                    : QHash<qint64, Referencia>();

    for (const qint64 p : produtos) {
        // A code missing from the catalogue still gets an entry, with the plan's data, an empty
        // class and no divisor.
        const Produto produto = catalogo.value(p, Produto{doPlano, {}});
        Preco r;
        r.divisor = produto.divisor;
        const auto e = especiais.constFind(p);
        if (e != especiais.constEnd()) {
            r.especial = true;
            // A null factor is reported as 1. The factor is handed over beside the price, which is
            // the basic one and so has not been divided by it.
            r.fator = e->fator.nulo ? Decimal(1) : e->fator.valor;
            r.bloqueado = e->bloqueado;
            // A blocked product keeps the default value of Preco; test bloqueado before using it.
            if (!r.bloqueado)
                r.valor = centavos(precoEspecial(*e, true));
        } else {
            const Fator f = fatorDaClasse(produto.d, faixaOrtProt, true);
            // A product without a row yields a default Referencia whose achou is false, which sets
            // off the same fallback from the generic to the common table as a query without rows.
            r.valor = centavos(referenciaBasica(produto.d, f, [&](const QString &tabela) {
                return (tabela == u"MATMEDPG" ? genericos : comuns).value(p);
            }));
        }
        // Reading a product again replaces its earlier entry, so repeated codes do no harm.
        m_precos.insert(p, r);
    }
}
