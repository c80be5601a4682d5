// Rules of single fields of the shared datasets (codes checked as they are typed, the exit
// date warning, cut texts, the restriction of a material per health plan) and their
// calculated fields.

#include "core/TDados.h"

#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/RestricoesConvenioLote.h"
#include "core/TDadosInterno.h"
#include "data/Dataset.h"
#include "data/Query.h"
#include "base/Prompter.h"
#include "base/SilentAbort.h"

using namespace tdados;

namespace {

// Keeps the first `n` characters of what was typed.
void corta(Dataset &ds, const char *campo, int n)
{
    // A value of exactly n characters fails the size test, so running the rule again on its own
    // result changes nothing. With n = 3, "ABCD" is cut to "ABC".
    ds.addField(QLatin1String(campo)).onChange.addRule([n](Field &f) {
        if (!f.isNull() && f.asString().size() > n)
            f.setAsString(f.asString().left(n));
    });
}

} // namespace

// Attaches the field rules that belong to one component; a component without a case gets none.
// Several rules capture this, so the TDados object must outlive the datasets that hold them.
void TDados::instalaRegrasCampos(Componente c, Dataset &ds)
{
    using C = Componente;
    switch (c) {
    case C::PC2:
        ds.addField(QStringLiteral("NUMERO")).onValidate.addRule([this](Field &f) {
            if (f.isNull())
                return;
            Query &q = PesquisaGeral();
            q.close();
            q.setSql(QStringLiteral("SELECT CODIGOMM, A_NOME FROM MATMED\n"
                                    "WHERE CODIGOMM = :CODIGOMM"));
            q.setParam(QStringLiteral("CODIGOMM"), f.value());
            q.open();
            if (q.eof()) {
                // The query is shared, so it is closed before the warning and the throw; otherwise
                // a refused code would leave it open.
                q.close();
                Prompter::current().warning(QStringLiteral("Produto não Cadastrado!"));
                throw SilentAbort();
            }
            // Copied out before the close, because the field belongs to the query's current row.
            // The shared query is then already free when setting A_NOME triggers whatever rules
            // that field has.
            const QVariant nome = q.field(1).value();
            q.close();
            f.dataset()->fieldByName("A_NOME").setValue(nome);
        });
        break;
    case C::Custo:
        ds.addField(QStringLiteral("CLIFOR")).onValidate.addRule([this](Field &f) {
            if (f.isNull())
                return;
            Query &q = PesquisaGeral3();
            // PesquisaGeral3 is shared with other callers, so a result still open there is closed
            // before the SQL is replaced.
            q.close();
            q.setSql(QStringLiteral("SELECT FORNECEDOR, NOME FROM CADASTRO\n"
                                    "WHERE FORNECEDOR = :FORNECEDOR"));
            q.setParam(QStringLiteral("FORNECEDOR"), f.value());
            q.open();
            if (q.eof()) {
                q.close();
                Prompter::current().error(QStringLiteral("Fornecedor não Cadastrado!"));
                throw SilentAbort();
            }
            const QVariant nome = q.field(1).value();
            q.close();
            f.dataset()->fieldByName("NOME").setValue(nome);
        });
        corta(ds, "ATIVO", 1);
        break;
    case C::Saida1:
        ds.addField(QStringLiteral("DATA")).onChange.addRule([](Field &f) {
            if (f.isNull())
                return;
            // The difference is signed, hence the two tests: exactly 5 days either way passes, 6
            // warns. The rule only shows the message and neither changes nor refuses the date.
            const qint64 dias = hoje().daysTo(f.asDate());
            if (dias > 5 || dias < -5)
                Prompter::current().error(QStringLiteral("Atenção! Observe da Data digitada.\r"
                                                         "Data c/ diferença significante em\r"
                                                         "relação a data atual"));
        });
        break;
    case C::Medidas:
        corta(ds, "BIONEXO_COD", 3);
        break;
    case C::Inter32:
        ds.addField(QStringLiteral("CODIGOMM")).onChange.addRule([this](Field &f) { Inter32CODIGOMMChange(f); });
        break;
    case C::CtrlProducaoItem:
        ds.addCalculatedField(QStringLiteral("SALDOFINAL"), FieldType::Numeric);
        ds.onCalcFields.addRule([](Dataset &d) {
            // Computed from the row's two stored values: SALDO 10 and QTDE 4 give 6.
            d.fieldByName("SALDOFINAL")
                .setValue(QVariant::fromValue(d.fieldByName("SALDO").asDecimal() - d.fieldByName("QTDE").asDecimal()));
        });
        break;
    case C::CtrlAmostra:
        ds.addCalculatedField(QStringLiteral("Ordem"), FieldType::Integer);
        // Numbers the rows from calcRow() plus one, so row 0 shows 1. The field is added as
        // "Ordem" and looked up as "ORDEM", which relies on fieldByName ignoring case.
        ds.onCalcFields.addRule([](Dataset &d) { d.fieldByName("ORDEM").setValue(d.calcRow() + 1); });
        break;
    default:
        break;
    }
}

// Columns are read by name, so this serves both the batch query, which also selects CODIGOMM, and
// the single-product query. The braces fill the struct by position, so their order must follow its
// declaration.
RestricoesConvenioLote::Restricao RestricoesConvenioLote::Restricao::de(Query &q)
{
    const auto coluna = [&q](const char *nome) { return q.fieldByName(QLatin1String(nome)).asString(); };
    return {coluna("INTER"), coluna("CCIRURG"), coluna("APART"), coluna("ENFER"), coluna("UTI"), coluna("OBSERVACAO")};
}

// Innermost live batch of this thread; m_anterior links it to the ones around it.
thread_local RestricoesConvenioLote *RestricoesConvenioLote::s_atual = nullptr;

// Reads the restrictions of many products at once for the guide's current health plan, so that
// Inter32CODIGOMMChange can answer from memory. With no plan nothing is read, m_lidos stays empty
// and each product falls back to its own query.
RestricoesConvenioLote::RestricoesConvenioLote(TDados &dados, const QList<qint64> &produtos)
    : m_dados(dados), m_anterior(s_atual), m_convenio(valorAtual(dados.Inter2(), "CONVENIO"))
{
    if (m_convenio.isValid() && !m_convenio.isNull()) {
        // Several rows of one product: the first read counts, as with the check's own read.
        porBlocos(dados.PesquisaGeral2().transaction(),
                  QStringLiteral("SELECT CODIGOMM, INTER, CCIRURG, APART, ENFER, UTI, OBSERVACAO FROM MatMedConvRest\n"
                                 "WHERE CONVENIO = :CONVENIO AND CODIGOMM IN (%1)"),
                  produtos, {{QStringLiteral("CONVENIO"), m_convenio}}, [this](Query &q) {
                      const qint64 produto = q.field(0).asLargeInt();
                      if (!m_restricoes.contains(produto))
                          m_restricoes.insert(produto, Restricao::de(q));
                  });
        // Holds every product asked for, including those without a row. That is how responde tells
        // "read, no restriction" from "not read".
        m_lidos = QSet<qint64>(produtos.cbegin(), produtos.cend());
    }
    // Registered last: if the reading throws, the destructor does not run, and s_atual would
    // otherwise keep pointing at a dead object.
    s_atual = this;
}

RestricoesConvenioLote::~RestricoesConvenioLote()
{
    // Puts back the enclosing batch, so batches must be destroyed in reverse order of creation and
    // on the thread that created them.
    s_atual = m_anterior;
}

const RestricoesConvenioLote *RestricoesConvenioLote::atual(const TDados &dados)
{
    // Walks outwards because an inner batch may belong to another TDados; the nearest one of this
    // object wins.
    for (const RestricoesConvenioLote *l = s_atual; l; l = l->m_anterior)
        if (&l->m_dados == &dados)
            return l;
    return nullptr;
}

// True means the batch knows the answer, and a null restricao then means no restriction. False
// leaves restricao untouched and the caller must query. The pointer refers into m_restricoes, so
// it is valid only while the batch lives.
bool RestricoesConvenioLote::responde(const QVariant &convenio, const QVariant &produto, const Restricao *&restricao) const
{
    bool numero = false;
    const qint64 p = produto.toLongLong(&numero);
    // A null of a numeric type can convert to 0 with the flag set, so null is tested apart. A plan
    // changed since the batch was read does not match m_convenio and gets no answer from it.
    if (!numero || produto.isNull() || convenio.isNull() || convenio != m_convenio || !m_lidos.contains(p))
        return false;
    const auto it = m_restricoes.constFind(p);
    restricao = it == m_restricoes.constEnd() ? nullptr : &*it;
    return true;
}

// Whether a material may be charged to the guide's health plan: the first restriction column
// that applies to the guide and holds a known value decides.
void TDados::Inter32CODIGOMMChange(Field &f)
{
    Dataset &linha = *f.dataset();
    Dataset &guia = Inter2();
    const QVariant convenio = valorAtual(guia, "CONVENIO");
    using Restricao = RestricoesConvenioLote::Restricao;
    const Restricao *restricao = nullptr;
    Restricao lida;
    const RestricoesConvenioLote *lote = RestricoesConvenioLote::atual(*this);
    if (!lote || !lote->responde(convenio, f.value(), restricao)) {
        Query &q = PesquisaGeral2();
        q.close();
        q.setSql(QStringLiteral("SELECT INTER, CCIRURG, APART, ENFER, UTI, OBSERVACAO FROM MatMedConvRest\n"
                                "WHERE CODIGOMM = :CODIGOMM AND CONVENIO = :CONVENIO"));
        q.setParam(QStringLiteral("CODIGOMM"), f.value());
        q.setParam(QStringLiteral("CONVENIO"), convenio);
        q.open();
        if (!q.eof()) {
            // The values are copied into lida, which lives to the end of the method, so restricao
            // stays usable after the query is closed.
            lida = Restricao::de(q);
            restricao = &lida;
        }
        q.close();
    }
    if (!restricao)
        return;
    const QString fatura = valorAtual(guia, "FATURA").toString().trimmed();
    const QString tipoGuia = valorAtual(guia, "TIPOGUIA").toString().trimmed();
    // The order is the priority. INTER applies to every guide, so a known value there hides the
    // rest. With INTER blank, FATURA not "5", TIPOGUIA "3" and UTI "X", the decision is X.
    const struct {
        const QString &valor;
        bool aplica;
    } colunas[] = {
        {restricao->inter, true},
        {restricao->ccirurg, fatura == u"5"},
        {restricao->apart, tipoGuia == u"2"},
        {restricao->enfer, tipoGuia == u"1"},
        {restricao->uti, tipoGuia == u"3"},
    };
    QString decisao;
    for (const auto &c : colunas) {
        if (!c.aplica)
            continue;
        const QString v = c.valor.trimmed();
        // A blank or unknown value does not decide; the search goes on to the next column that
        // applies.
        if (v == u"N" || v == u"S" || v == u"M" || v == u"X") {
            decisao = v;
            break;
        }
    }
    const QString observacao = restricao->observacao;
    if (decisao.isEmpty())
        return;

    const QString produto = QStringLiteral("Produto:") + f.asString() + u'\r';
    // N and S have the same effect here: COBRAR becomes "N".
    if (decisao == u"N" || decisao == u"S") {
        linha.fieldByName("COBRAR").setValue(QStringLiteral("N"));
        Prompter::current().warning(produto + QStringLiteral("Item de Mat/Med. não deve ser cobrado para o Convênio!\r")
                                    + observacao);
        return;
    }
    // Only M and X get this far. M just warns and leaves COBRAR as it was.
    Prompter::current().warning(produto + QStringLiteral("Item de Mat/Med. com restrição para o Convênio!\r")
                                + observacao);
    if (decisao == u"X") {
        QString comoN;
        LeParametroEmpresa(m_ctx, QStringLiteral("MatmedPacoteComoCobrarN"), comoN);
        // For X the company parameter chooses: "S" gives "N", and any other value, including one
        // left empty, gives "B".
        linha.fieldByName("COBRAR").setValue(comoN == u"S" ? QStringLiteral("N") : QStringLiteral("B"));
    }
}
