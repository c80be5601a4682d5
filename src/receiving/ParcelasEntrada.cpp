/*
 * Splits an entry's value in two ways: into instalments (ENTRA3) and into an apportionment by
 * nature and department (ENTRA4). The constructor sets up both datasets, and their insert and
 * field handlers fill in suggestions computed from the header and from fresh queries. The entry
 * number is asked of the screen through m_tela at each use, while nature and department codes are
 * looked up through a separate financial transaction that may be absent. CopiarParaCCustos goes
 * round the datasets and inserts its ENTRA4 rows in a transaction of its own.
 */
#include "receiving/ParcelasEntrada.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TSGBD.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"

namespace {

// Without a system context the answer is empty, so a comparison with "S" takes its "not S" side.
QString parametro(const QString &nome)
{
    return ContextoSistema::existe() ? LeParametroEmpresa(nome).trimmed() : QString();
}

QString parametroUsuario(const QString &nome)
{
    return ContextoSistema::existe() ? LeParametroUsuario(nome, QStringLiteral("NADA")).trimmed() : QString();
}

// A typed whole number; the platform's conversion message otherwise.
qint64 inteiroDigitado(const QString &texto)
{
    // Blank text fails as well, because toLongLong leaves `ok` false for it: a prompt confirmed
    // empty is refused instead of being read as code 0.
    bool ok = false;
    const qint64 v = texto.trimmed().toLongLong(&ok);
    if (!ok)
        recusa(Prompter::Kind::Error, QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return v;
}

} // namespace

// Null when there is no system context or it has no sgbd. nomeFinanceiro then finds no name, so
// the CUSTOS and DEPTO validators refuse a non-null code.
Transaction *ParcelasEntrada::transFinanceiro()
{
    if (!ContextoSistema::existe() || !ContextoSistema::atual().sgbd)
        return nullptr;
    return ContextoSistema::atual().sgbd->TransFinanceiro();
}

// The handlers installed here capture `this` and are registered under `dono`, so this object must
// stay alive for as long as they can fire.
ParcelasEntrada::ParcelasEntrada(Transaction &tr, const Dataset &cabecalho, Tela tela, QObject *dono)
    : Entra3(tr, dono), Entra4(tr, dono), m_tr(tr), m_cabecalho(cabecalho), m_tela(std::move(tela))
{
    montaEntra3(dono);
    montaEntra4(dono);
}

// Suggests the whole net, and only while ENTRA3 has no saved row for the entry; after that nullopt
// leaves VALOR alone. Half-even rounding sends a tie to the even digit: 10.00005 gives 10.0000 and
// 10.00015 gives 10.0002.
std::optional<Decimal> ParcelasEntrada::ValorNovaParcela() const
{
    Query q(m_tr);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM ENTRA3 WHERE NUMERO = :E"));
    q.setParam(QStringLiteral("E"), m_tela.numero());
    if (q.singleValue().toInt() > 0)
        return std::nullopt;
    return m_cabecalho.fieldByName("LIQUIDO").asDecimal().rounded(4, Decimal::Rounding::HalfEven);
}

// Warns without refusing the date. The comparison needs both dates valid, and a due date equal to
// DATAENTR passes.
void ParcelasEntrada::Entra3VENCIMENTOValidate(const QDate &vencimento) const
{
    const QDate nf = m_cabecalho.fieldByName("DATAENTR").asDate();
    if (vencimento.isValid() && nf.isValid() && vencimento < nf)
        Prompter::current().warning(QStringLiteral("Data de Vencimento < que data de Entrada"));
}

void ParcelasEntrada::Entra3PREVISAOValidate(const QDate &previsao) const
{
    const QDate nf = m_cabecalho.fieldByName("DATAENTR").asDate();
    if (previsao.isValid() && nf.isValid() && previsao < nf)
        Prompter::current().warning(QStringLiteral("Data de Previsão < que data de Entrada"));
}

// The forecast suggested is the due date itself. An entry with no row in ENTRA1 yet gives a value
// of zero.
ParcelasEntrada::ParcelaNova ParcelasEntrada::ParcelaPeloVencimento(const QDate &vencimento) const
{
    // DIFERENCA is computed by the database: read it fresh rather than from the shown row.
    Query q(m_tr);
    q.setSql(QStringLiteral("SELECT DIFERENCA FROM ENTRA1 WHERE NUMERO = :E"));
    q.setParam(QStringLiteral("E"), m_tela.numero());
    q.open();
    return {vencimento, q.eof() ? Decimal() : q.fieldByName("DIFERENCA").asDecimal()};
}

// Suggests what is still to be apportioned: with a net of 500.00 and 300.00 already in ENTRA4, the
// new row gets 200.00. Department and nature stay unset when there is nothing to suggest, so the
// caller can leave those fields untouched.
ParcelasEntrada::Rateio ParcelasEntrada::NovoRateio() const
{
    Rateio r;
    const Decimal liquido =
        m_cabecalho.fieldByName("LIQUIDO").asDecimal().rounded(2, Decimal::Rounding::HalfEven);
    Query soma(m_tr);
    soma.setSql(QStringLiteral("SELECT SUM(VALOR) AS VALOR FROM ENTRA4 WHERE NUMEROCPR = :E"));
    soma.setParam(QStringLiteral("E"), m_tela.numero());
    // SUM over no rows is NULL, which counts here as nothing apportioned and so suggests the whole
    // net.
    const QVariant s = soma.singleValue();
    const Decimal jaRateado = s.isValid() && !s.isNull() ? Convert::toDecimal(s).rounded(2, Decimal::Rounding::HalfEven)
                                                         : Decimal();
    r.valor = jaRateado > Decimal() ? liquido - jaRateado : liquido;

    // The header's CCUSTO is suggested only if the stock has no financial centre of its own, where
    // null, invalid and 0 all count as none, and the user's parameter does not turn the suggestion
    // off.
    const qint64 ccusto = m_cabecalho.fieldByName("CCUSTO").asLargeInt();
    const QVariant centroFin = m_tela.estoque(QStringLiteral("CENTROCUSTOFIN"));
    const bool estoqueSemCentroFin = !centroFin.isValid() || centroFin.isNull() || centroFin.toLongLong() == 0;
    if (estoqueSemCentroFin && parametroUsuario(QStringLiteral("NaoAddCCustoNatOper")) != u"S" && ccusto > 0)
        r.depto = ccusto;

    Query f(m_tr);
    f.setSql(QStringLiteral("SELECT CUSTOS FROM CADASTRO WHERE FORNECEDOR = :F"));
    f.setParam(QStringLiteral("F"), m_cabecalho.fieldByName("CLIFOR").asLargeInt());
    // A null or invalid CUSTOS converts to 0, and the test below then leaves the nature unset.
    const qint64 custos = f.singleValue().toLongLong();
    if (custos > 0)
        r.custos = custos;
    return r;
}

// A row found gives its name even if that is empty, while no row or no financial transaction gives
// nullopt. The validators rely on this difference; NomeCustos and NomeDepto turn both cases into
// empty text. Table and key column are spliced into the SQL because identifiers cannot be bound,
// so they must be constants from the code, never typed text.
std::optional<QString> ParcelasEntrada::nomeFinanceiro(const QString &tabela, const QString &chave, qint64 codigo) const
{
    Transaction *tr = transFinanceiro();
    if (!tr)
        return std::nullopt;
    Query q(*tr);
    q.setSql(QStringLiteral("SELECT A_NOME FROM %1 WHERE %2 = :C").arg(tabela, chave));
    q.setParam(QStringLiteral("C"), codigo);
    q.open();
    if (q.eof())
        return std::nullopt;
    return q.fieldByName("A_NOME").asString();
}

QString ParcelasEntrada::NomeCustos(qint64 custos) const
{
    return nomeFinanceiro(QStringLiteral("CUSTOS"), QStringLiteral("CUSTOS"), custos).value_or(QString());
}

QString ParcelasEntrada::NomeDepto(qint64 depto) const
{
    return nomeFinanceiro(QStringLiteral("DEPARTAMENTO"), QStringLiteral("DEPTO"), depto).value_or(QString());
}

// Builds ENTRA4 rows by one of two routes. Unless RateioEntradaNatOp is "S", each instalment
// becomes a row under the one nature and department the user types. With "S" nothing is asked: the
// lines' net is summed by the product's CONTAS and placed under the stock's financial centre.
void ParcelasEntrada::CopiarParaCCustos()
{
    const qint64 numero = m_tela.numero();
    if (numero <= 0)
        return;
    Prompter &p = Prompter::current();
    struct Linha {
        qint64 depto, custos;
        Decimal valor;
    };
    // Collected in full before the writing transaction is created, so a cancelled prompt or a
    // refused code leaves nothing to undo.
    QList<Linha> novas;

    if (parametro(QStringLiteral("RateioEntradaNatOp")) != u"S") {
        Query existe(m_tr);
        existe.setSql(QStringLiteral("SELECT COUNT(*) FROM ENTRA4 WHERE NUMEROCPR = :E"));
        existe.setParam(QStringLiteral("E"), numero);
        if (existe.singleValue().toInt() > 0)
            recusa(Prompter::Kind::Error,
                          QStringLiteral("Já existe uma definicção de Centro de custos. Impossível copiar"));
        Query forn(m_tr);
        forn.setSql(QStringLiteral("SELECT CUSTOS FROM CADASTRO WHERE FORNECEDOR = :F"));
        forn.setParam(QStringLiteral("F"), m_cabecalho.fieldByName("CLIFOR").asLargeInt());
        const QVariant padrao = forn.singleValue();
        // The supplier's own nature is offered as the starting text; without one the box opens
        // empty.
        QString natureza = padrao.isValid() && !padrao.isNull() ? padrao.toString() : QString();
        if (!p.input(QStringLiteral("Código Nat. Operação"), QStringLiteral("Código"), natureza))
            return;
        const qint64 custos = inteiroDigitado(natureza);
        QString departamento;
        if (!p.input(QStringLiteral("Código Departamento"), QStringLiteral("Código"), departamento))
            return;
        const qint64 depto = inteiroDigitado(departamento);
        Query parcelas(m_tr);
        parcelas.setSql(QStringLiteral("SELECT VALOR FROM ENTRA3 WHERE NUMERO = :E ORDER BY VENCIMENTO, SEQUENCIA"));
        parcelas.setParam(QStringLiteral("E"), numero);
        for (parcelas.open(); !parcelas.eof(); parcelas.next())
            novas.append({depto, custos, parcelas.fieldByName("VALOR").asDecimal()});
    } else {
        // CONTAS becomes the row's nature, and text that is not a number becomes 0. Lines of 10.00
        // and 20.00 under CONTAS 7 and one of 5.00 under CONTAS 4 give two rows: 30.00 for 7, then
        // 5.00 for 4.
        const qint64 centroFin = m_tela.estoque(QStringLiteral("CENTROCUSTOFIN")).toLongLong();
        Query grupos(m_tr);
        grupos.setSql(QStringLiteral("SELECT P.CONTAS, SUM(E2.LIQUIDO) AS TOTAL FROM ENTRA2 E2 "
                                     "JOIN PRODUTOS P ON P.NUMERO = E2.NUMERO WHERE E2.ENTRADA = :E "
                                     "GROUP BY P.CONTAS ORDER BY P.CONTAS DESC"));
        grupos.setParam(QStringLiteral("E"), numero);
        for (grupos.open(); !grupos.eof(); grupos.next())
            novas.append({centroFin, grupos.fieldByName("CONTAS").asString().trimmed().toLongLong(),
                          grupos.fieldByName("TOTAL").asDecimal()});
    }

    // All the rows of one copy go in together: a failure leaves the apportionment as it was,
    // so pressing the button again never doubles what was already copied.
    Transaction tr(m_tr.database());
    UnidadeDeTrabalho unidade(tr);
    Query ins(tr);
    ins.setSql(QStringLiteral("INSERT INTO ENTRA4 (SEQUENCIA, NUMEROCPR, CUSTOS, DEPTO, VALOR) "
                              "VALUES (0, :E, :C, :D, :V)"));
    for (const Linha &l : novas) {
        ins.setParam(QStringLiteral("E"), numero);
        ins.setParam(QStringLiteral("C"), l.custos);
        ins.setParam(QStringLiteral("D"), l.depto);
        ins.setParam(QStringLiteral("V"), QVariant::fromValue(l.valor));
        ins.exec();
    }
    // Reached only after every insert has run, and before the success message, so the user is not
    // told of a copy that failed.
    unidade.confirma();
    if (parametro(QStringLiteral("RateioEntradaNatOp")) != u"S")
        p.warning(QStringLiteral("Cópia realizada com sucesso"));
}

void ParcelasEntrada::montaEntra3(QObject *dono)
{
    Entra3.setObjectName(QStringLiteral("Entra3"));
    Entra3.setSelectSql(QStringLiteral("SELECT * FROM ENTRA3\nWHERE NUMERO = :NUMERO\nORDER BY SEQUENCIA"));
    Entra3.setTable(QStringLiteral("ENTRA3"), QStringLiteral("SEQUENCIA"));
    Entra3.setGenerator(QStringLiteral("SEQUENCIA"), QStringLiteral("GEN_ENTRA3"));
    Entra3.setCommitAfterPost(true);
    Entra3.addField(QStringLiteral("VENCIMENTO")).setDisplayLabel(QStringLiteral("Vencimento"));
    Entra3.addField(QStringLiteral("PREVISAO")).setDisplayLabel(QStringLiteral("Previsão"));
    Entra3.addField(QStringLiteral("VALOR")).setDisplayLabel(QStringLiteral("Valor"));
    Entra3.fieldByName("VENCIMENTO").setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    Entra3.fieldByName("PREVISAO").setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    Entra3.fieldByName("VALOR").setDisplayFormat(QStringLiteral("#,##0.00"));
    // The first instalment starts with the full net. Later ones start with no suggested value
    // until a due date is entered.
    Entra3.afterInsert.add(dono, [this](Dataset &ds) {
        ds.fieldByName("NUMERO").setValue(m_tela.numero());
        if (const std::optional<Decimal> v = ValorNovaParcela())
            ds.fieldByName("VALOR").setAsDecimal(*v);
    });
    Entra3.fieldByName("VENCIMENTO").onValidate.add(dono, [this](Field &f) {
        Entra3VENCIMENTOValidate(f.asDate());
    });
    // Acts only on a row being inserted whose PREVISAO is still blank. Filling PREVISAO here also
    // closes that door: after 10/03 is entered, correcting it to 15/03 leaves the forecast at
    // 10/03 and keeps the value, so what the user has since typed is not overwritten. When it does
    // run, its value replaces the net set on insert.
    Entra3.fieldByName("VENCIMENTO").onChange.add(dono, [this](Field &f) {
        if (Entra3.state() != Dataset::State::Insert || !Entra3.fieldByName("PREVISAO").isNull()
            || !f.asDate().isValid())
            return;
        const ParcelaNova nova = ParcelaPeloVencimento(f.asDate());
        Entra3.fieldByName("PREVISAO").setAsDate(nova.previsao);
        // Instalments already above the net leave nothing to suggest: an instalment is never
        // negative, and its value is then the one the user (or the invoice file) gives.
        if (nova.valor >= Decimal())
            Entra3.fieldByName("VALOR").setAsDecimal(nova.valor);
    });
    Entra3.fieldByName("PREVISAO").onValidate.add(dono, [this](Field &f) {
        Entra3PREVISAOValidate(f.asDate());
    });
}

// In ENTRA4 the entry number is held in NUMEROCPR, not NUMERO as in ENTRA3.
void ParcelasEntrada::montaEntra4(QObject *dono)
{
    Entra4.setObjectName(QStringLiteral("Entra4"));
    Entra4.setSelectSql(QStringLiteral("SELECT * FROM ENTRA4\nWHERE NUMEROCPR = :NUMERO\nORDER BY SEQUENCIA"));
    Entra4.setTable(QStringLiteral("ENTRA4"), QStringLiteral("SEQUENCIA"));
    Entra4.setGenerator(QStringLiteral("SEQUENCIA"), QStringLiteral("GEN_ENTRA4"));
    Entra4.setCommitAfterPost(true);
    Entra4.addField(QStringLiteral("CUSTOS")).setDisplayLabel(QStringLiteral("Nat. Operação"));
    Entra4.addField(QStringLiteral("DEPTO")).setDisplayLabel(QStringLiteral("C. Custos"));
    Entra4.addField(QStringLiteral("VALOR")).setDisplayLabel(QStringLiteral("Valor"));
    Entra4.fieldByName("VALOR").setDisplayFormat(QStringLiteral("#,##0.00"));
    Entra4.afterInsert.add(dono, [this](Dataset &ds) {
        ds.fieldByName("NUMEROCPR").setValue(m_tela.numero());
        // Worked out once per new row, from rows already saved: the row being inserted is not part
        // of the sum.
        const Rateio r = NovoRateio();
        ds.fieldByName("VALOR").setAsDecimal(r.valor);
        if (r.depto)
            ds.fieldByName("DEPTO").setValue(*r.depto);
        if (r.custos)
            ds.fieldByName("CUSTOS").setValue(*r.custos);
    });
    // Tests whether a row was found, not what it is called, so a nature with an empty name is
    // still accepted. A null code skips the lookup and may stay blank.
    Entra4.fieldByName("CUSTOS").onValidate.add(dono, [this](Field &f) {
        if (!f.isNull() && !nomeFinanceiro(QStringLiteral("CUSTOS"), QStringLiteral("CUSTOS"), f.asLargeInt()))
            recusa(Prompter::Kind::Error, QStringLiteral("Natureza de Operação não Cadastrada"));
    });
    Entra4.fieldByName("DEPTO").onValidate.add(dono, [this](Field &f) {
        if (!f.isNull() && !nomeFinanceiro(QStringLiteral("DEPARTAMENTO"), QStringLiteral("DEPTO"), f.asLargeInt()))
            recusa(Prompter::Kind::Error, QStringLiteral("Departamento não Cadastrada"));
    });
}
