// The rules an item line must pass: the product (registered, allowed to move and to be asked
// for, fit for the attendance and its insurer, with balance where the installation wants it),
// the quantity (above zero, within the product's request maximum and the cost centre's maximum
// balance) and, before the line is saved, the nursing-technician rule and the room left in the
// asked stock. Whoever writes a line goes through them.

#include "requests/TCad_PV.h"

#include "base/SilentAbort.h"
#include "core/Auditoria.h"
#include "core/ContextoSistema.h"
#include "core/Mensagem.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Decimal.h"
#include "data/Query.h"
#include "documento/SaldoDocumento.h"

#include <QRegularExpression>

namespace {

using Kind = Prompter::Kind;

// These texts are joined to others: this one starts with a line break to follow a message, while
// the next two end with one so that the insurer's remark falls on its own line.
const QString kDuvidas = QStringLiteral("\rDúvidas, entre em contato com o setor\rdo Estoque");
const QString kNaoCobrar = QStringLiteral("Item de Mat/Med. não deve ser cobrado para o Convênio!\r");
const QString kRestricao = QStringLiteral("Item de Mat/Med. com restrição para o Convênio!\r");

// The smallest quantity a line may ask for.
const Decimal kMenorQuantidade = Decimal::fromRaw(Decimal::Factor / 1000); // 0,001

// A query result can be an invalid QVariant or a valid one holding null; both count as no value.
bool vazio(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

} // namespace

// Read from the company parameters at the first call and kept in this object, so a later change to
// the parameter is not seen by it. N is the default.
QString TCad_PV::TravaSaldoMaximo()
{
    if (!m_travaSaldoMaximo)
        m_travaSaldoMaximo = LeParametroEmpresa(QStringLiteral("TravaSaldoMaximo"), QStringLiteral("N")).trimmed();
    return *m_travaSaldoMaximo;
}

// Attaches the rules to the dataset itself and not to the grid, so a line written by code, as in
// IncluiItem, meets the same checks as a typed one. The calculated columns are added here because
// calculaSaldos looks them up by name.
void TCad_PV::instalaRegrasItens()
{
    for (const char *campo : {"SALDOLIBERADO", "SALDOPRODSTOK", "SALDOMAX"})
        PV2.addCalculatedField(QLatin1String(campo), FieldType::Numeric);
    PV2.addField(QStringLiteral("CODIGO")).onValidate.add(this, [this](Field &f) { validaProduto(f); });
    PV2.addField(QStringLiteral("QUANTIDADE")).onValidate.add(this, [this](Field &f) { validaQuantidade(f); });
    PV2.beforePost.add(this, [this](Dataset &d) { antesGravarItem(d); });
    PV2.onCalcFields.add(this, [this](Dataset &d) { calculaSaldos(d); });
}

// Fills the balance columns of one row. They are zeroed first, so a row outside the rule, or
// without product or quantity, shows zeros and not the values of another row.
void TCad_PV::calculaSaldos(Dataset &d)
{
    for (const char *campo : {"SALDOLIBERADO", "SALDOPRODSTOK", "SALDOMAX"})
        d.fieldByName(QLatin1String(campo)).setAsDecimal(Decimal());
    if (LiberaSaldoMaxporEst != u"S" || campoCabecalho("TIPOSOLPROD") != u"4")
        return;
    const qint64 produto = inteiro(d.fieldByName("CODIGO"));
    const Decimal quantidade = d.fieldByName("QUANTIDADE").asDecimal();
    // Called for the columns it fills, and the result is dropped. The N keeps it from refusing, as
    // merely showing a row must not raise a message.
    if (produto > 0 && quantidade > Decimal())
        ChecaQuantSaldoMax(campoCabecalho("CCUSTO").toLongLong(), produto, QStringLiteral("N"), quantidade);
}

// Returns the quantity that may be asked for, and fills the balance columns on the way. Without
// balances or without a limit the quantity comes back unchanged. If 6 are asked and the limit
// found is 4, aviso S refuses the quantity, and any other value returns 4 for the caller to use.
Decimal TCad_PV::ChecaQuantSaldoMax(qint64 ccusto, qint64 produto, const QString &aviso, Decimal quantidade)
{
    // The columns are written while the row is computed or the line edited; a browsing grid
    // only wants the answer.
    const bool escreve = PV2.active() && (PV2.isEditing() || PV2.state() == Dataset::State::CalcFields);
    auto poeColuna = [this, escreve](const char *campo, Decimal v) {
        if (escreve)
            PV2.fieldByName(QLatin1String(campo)).setAsDecimal(v);
    };
    poeColuna("SALDOLIBERADO", Decimal());
    poeColuna("SALDOPRODSTOK", Decimal());
    poeColuna("SALDOMAX", Decimal());
    const auto limite = SaldoDocumento::ChecaSaldoMaximo(transZelva(), ccusto, produto, quantidade);
    if (!limite.saldos)
        return quantidade;
    poeColuna("SALDOPRODSTOK", limite.saldos->saldo);
    poeColuna("SALDOMAX", limite.saldos->maximo);
    poeColuna("SALDOLIBERADO", limite.saldos->espaco());
    if (!limite.permitida)
        return quantidade;
    if (aviso == u"S")
        recusa(Kind::Warning, QStringLiteral("Quantidade Solicitada está maior que a permitida.\rSolicitado: ")
                                  + quantidade.toString() + QStringLiteral(" Permitida: ")
                                  + limite.permitida->toString());
    return *limite.permitida;
}

// A blank code gives 0 without a query, and an empty query result converts to 0 as well, so
// callers must treat 0 as no product.
qint64 TCad_PV::ProdutoPorCodPublico(const QString &codigo)
{
    if (codigo.trimmed().isEmpty())
        return 0;
    Query q(*m_trPedido);
    q.setSql(QStringLiteral("select numero from produtos where codpublico = :CODPUBLICO"));
    q.setParam(QStringLiteral("CODPUBLICO"), codigo);
    return q.singleValue().toLongLong();
}

// The product is set before the quantity because validaQuantidade reads CODIGO to find the
// product's maximum. Setting each field runs its validation and post runs antesGravarItem, so any
// of the three steps can stop the insert and leave the line in edit.
void TCad_PV::IncluiItem(qint64 produto, Decimal quantidade)
{
    PV2.append();
    PV2.fieldByName("CODIGO").setValue(produto);
    PV2.fieldByName("QUANTIDADE").setAsDecimal(quantidade);
    PV2.post();
}

namespace {

// Turns the direction round and then rewrites the ORDER BY line of the query. With the flag at
// false the first call sorts DESC and the next ASC. The flag belongs to the dataset and not to the
// column, so sorting by another column also turns it.
QString ordena(Dataset &ds, const QString &ordem, bool &descendente)
{
    descendente = !descendente;
    const QString linha = ordem + (descendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    QStringList &sql = ds.selectSql();
    // Only a last line starting with ORDER BY in capitals is replaced; otherwise a line is added.
    // The clause must therefore stay alone on the last line of the query, or a second one would be
    // appended.
    if (!sql.isEmpty() && sql.last().startsWith(QStringLiteral("ORDER BY")))
        sql.last() = linha;
    else
        sql << linha;
    // An open dataset has to be reopened to run the changed SQL; a closed one picks it up at its
    // next open.
    if (ds.active()) {
        ds.close();
        ds.open();
    }
    return linha;
}

} // namespace

// Maps a grid column to what the query can sort by. The SALDO columns added in instalaRegrasItens
// are calculated on the client and unknown to the database, so each name starting with SALDO sorts
// by the product's balance. Any other name must be a column of PV2.
QString TCad_PV::OrdenaItens(const QString &campo)
{
    const QString c = campo.toUpper();
    QString ordem;
    if (c == u"A_NOME")
        ordem = QStringLiteral("ORDER BY P.A_NOME");
    else if (c == u"NOMEMEDIDA")
        ordem = QStringLiteral("ORDER BY NOMEMEDIDA");
    else if (c.startsWith(QStringLiteral("SALDO")))
        ordem = QStringLiteral("ORDER BY P.SALDO");
    else
        ordem = QStringLiteral("ORDER BY PV2.") + c;
    return ordena(PV2, ordem, m_itensDescendente);
}

QString TCad_PV::OrdenaKits(const QString &campo)
{
    const QString linha = ordena(PV3, QStringLiteral("ORDER BY ") + campo.toUpper(), m_kitsDescendente);
    // Reopening PV3 may change its current kit, so the open contents are loaded again to match.
    if (ConteudoKit.active())
        AbreConteudoKit();
    return linha;
}

void TCad_PV::AuditoriaLinha(Dataset &linhas)
{
    if (!linhas.active() || linhas.isEmpty())
        return;
    auto t = [&linhas](const char *campo) {
        const Field &f = linhas.fieldByName(QLatin1String(campo));
        return f.isNull() ? QString() : f.displayText();
    };
    MostraAuditoria(t("USER1"), t("USER2"), t("DATAUSER1"), t("DATAUSER2"), t("IP"), t("VERSAO"), t("IP1"),
                    t("VERSAO1"));
}

// Saves the line when the grid loses focus, but only once key and quantity are both filled. A
// half-typed line is neither posted nor cancelled and stays in edit for the user to finish.
void TCad_PV::SaiDaGrade(Dataset &linhas, const QString &chave)
{
    if (!linhas.active() || !linhas.isEditing())
        return;
    if (!linhas.fieldByName(chave).isNull() && !linhas.fieldByName("QUANTIDADE").isNull())
        linhas.post();
}

// Checks run from the product itself to its stock, the patient and the insurer, and the balance
// comes last. An empty code passes here and is dealt with by antesGravarItem. ChecaProduto at
// false turns off the whole rule, including the filling of the name and unit.
void TCad_PV::validaProduto(Field &f)
{
    if (!ChecaProduto || f.isNull() || f.asString().trimmed().isEmpty())
        return;
    const qint64 produto = inteiro(f);
    const int estoque = campoCabecalho("ESTOQUE").toInt();
    const QString tipo = campoCabecalho("TIPOSOLPROD");
    const qint64 atendimento = campoCabecalho("CODIGOINT").toLongLong();

    Query q(*m_trPedido);
    // The left join keeps a product that has no row for this stock; its MOVIMENTO and PRODATIVO
    // are then null and the tests for N pass. The join to MEDIDAS is an inner one, so a product
    // whose packaging code has no match there is reported as not registered.
    q.setSql(QStringLiteral("SELECT P.NUMERO, P.A_NOME, M.NOME, P.ATIVO, P.EMERGENCIA, P.PODESOLICITAR, "
                            "P.PODEPACIENTE, P.TEMPO, S.STOK, S.MOVIMENTO, S.ATIVO AS PRODATIVO\n"
                            "FROM PRODUTOS P\n"
                            "JOIN MEDIDAS M ON M.UNIDADE = P.COD_EMBALAGEM\n"
                            "LEFT JOIN PRODSTOK S ON S.PRODUTO = P.NUMERO AND S.STOK = :ESTOQUE\n"
                            "WHERE P.NUMERO = :PRODUTO"));
    q.setParam(QStringLiteral("ESTOQUE"), estoque);
    q.setParam(QStringLiteral("PRODUTO"), produto);
    q.open();
    if (q.eof())
        recusa(Kind::Information, QStringLiteral("Produto não Cadastrado!"));
    const QString nome = q.fieldByName("A_NOME").asString().trimmed();
    // A transfer, type 4, may carry a product whose movement is blocked in this stock.
    if (q.fieldByName("MOVIMENTO").asString().trimmed() == u"N" && tipo != u"4")
        recusa(Kind::Information, QStringLiteral("Não é permitida movimentação deste produtos\r") + nome
                                      + QStringLiteral("\rpara o estoque ") + QString::number(estoque));
    // Stricter than the tests around it: anything other than S refuses, null included, while the
    // stock's own flag refuses only on N.
    if (q.fieldByName("ATIVO").asString().trimmed() != u"S")
        recusa(Kind::Information, QStringLiteral("Produto encontra-se desativado.") + kDuvidas);
    if (q.fieldByName("PRODATIVO").asString().trimmed() == u"N")
        recusa(Kind::Information,
               QStringLiteral("Produto encontra-se desativado.\rPara o Estoque ") + QString::number(estoque));
    if (q.fieldByName("PODESOLICITAR").asString().trimmed() == u"N")
        recusa(Kind::Information, QStringLiteral("Produto Bloqueado para ser Solicitado.") + kDuvidas);
    // N bars the product from patients and P reserves it for them; any other value puts no
    // condition on the attendance.
    const QString paciente = q.fieldByName("PODEPACIENTE").asString().trimmed();
    if (paciente == u"N" && atendimento > 0)
        recusa(Kind::Information, QStringLiteral("Produto não pode ser solicitado para Paciente") + kDuvidas);
    if (paciente == u"P" && atendimento <= 0)
        recusa(Kind::Information, QStringLiteral("Produto só pode ser dispensado para Paciente") + kDuvidas);
    if (atendimento > 0) {
        const int plano = LeAtendimento(atendimento).plano;
        if (plano == 2 && q.fieldByName("EMERGENCIA").asString().trimmed() == u"N")
            recusa(Kind::Information,
                   QStringLiteral("Atenção!\r") + nome
                       + QStringLiteral("\rEsse Item Não Pode ser dispensado para o Setor de Emergência\r"
                                        "Imcompátivel com tipo de Atendimento"));
        // The interval is only announced; earlier requests are not looked up here.
        const qint64 tempo = Convert::toDecimal(q.value(QStringLiteral("TEMPO"))).toInt64();
        if (tempo != 0)
            Prompter::current().warning(QStringLiteral("Atenção esse produto só pode ser dispensados a cada ")
                                        + QString::number(tempo) + QStringLiteral(" dias"));
        restricaoConvenio(produto, atendimento, campoCabecalho("TRATAMENTO").toInt());
    }
    // Name and unit are copied only after the refusals above, so a product turned down by them
    // does not leave its description on the line.
    if (PV2.isEditing()) {
        PV2.fieldByName("A_NOME").setValue(nome);
        PV2.fieldByName("NOMEMEDIDA").setValue(q.fieldByName("NOME").asString().trimmed());
    }
    // Matters when the product is changed on a line that already has a quantity. On a new line the
    // quantity is still empty, and validaQuantidade makes this check later.
    const Decimal quantidade = PV2.fieldByName("QUANTIDADE").asDecimal();
    if (LiberaSaldoMaxporEst == u"S" && tipo == u"4" && quantidade > Decimal())
        ChecaQuantSaldoMax(campoCabecalho("CCUSTO").toLongLong(), produto, QStringLiteral("S"), quantidade);

    // S blocks and A only warns; with any other setting the balance is not read.
    if (SaldoNegPedido != u"S" && SaldoNegPedido != u"A")
        return;
    // The balance is compared with one unit and not with the quantity asked: a balance of 1 passes
    // even for a larger request, while 0.5 does not.
    if (SaldoDocumento::Saldo(*m_trPedido, produto, estoque) >= Decimal(1))
        return;
    const QString item = QStringLiteral("O item ") + QString::number(produto) + QStringLiteral(" - ") + nome;
    if (SaldoNegPedido == u"A") {
        Prompter::current().warning(item
                                    + QStringLiteral("\rnão deve ser solicitado ao estoque, pois deixará o saldo "
                                                     "negativo.\rIsto somente é uma Aviso."));
        return;
    }
    // The name was already written above, so it is cleared before the refusal; otherwise the line
    // would go on showing the refused product.
    if (PV2.isEditing())
        PV2.fieldByName("A_NOME").setValue(QVariant());
    recusa(Kind::Error, item
                            + QStringLiteral("\rnão pode ser solicitado ao estoque, pois deixará\ro saldo negativo.\r"
                                             "O sistema no momento está configurado para não\rpermitir deixar os "
                                             "saldos do estoque negativos.\rParametro = SaldoNegPedido"));
}

// Finds the insurer that applies and then its rule for this product under the kind of attendance.
// With no attendance row or no rule for the pair there is no restriction.
void TCad_PV::restricaoConvenio(qint64 produto, qint64 atendimento, int tratamento)
{
    Query a(transFatura());
    a.setSql(QStringLiteral("SELECT C.CODIGOPLA, C.CONVENIO,\n"
                            "(SELECT FIRST 1 I.CONVENIO FROM INTER2 I WHERE I.CODIGOINT = C.CODIGOCPS "
                            "AND I.TRATAMENTO = :TRATAMENTO) AS CONVTRAT\n"
                            "FROM CPS1 C WHERE C.CODIGOCPS = :CODIGOCPS"));
    a.setParam(QStringLiteral("TRATAMENTO"), tratamento);
    a.setParam(QStringLiteral("CODIGOCPS"), atendimento);
    a.open();
    if (a.eof())
        return;
    const int plano = a.value(QStringLiteral("CODIGOPLA")).toInt();
    const QVariant convAtend = a.value(QStringLiteral("CONVENIO"));
    const QVariant convTrat = tratamento > 0 ? a.value(QStringLiteral("CONVTRAT")) : QVariant();
    // The treatment's insurer takes the place of the attendance's only when a treatment is chosen
    // and its insurer is filled, not 0 and different. With 5 on the attendance and 8 on the
    // treatment, 8 is used; with 0 on the treatment, 5 stays.
    const bool usaTratamento = convTrat.isValid() && !convTrat.isNull() && convTrat.toString().trimmed() != u"0"
                               && convTrat.toString().trimmed() != convAtend.toString().trimmed();
    const qint64 convenio = (usaTratamento ? convTrat : convAtend).toLongLong();

    Query r(transFatura());
    r.setSql(QStringLiteral("SELECT INTER, AMBUL, EMERG, OBSERVACAO FROM MATMEDCONVREST\n"
                            "WHERE CODIGOMM = :PRODUTO AND CONVENIO = :CONVENIO"));
    r.setParam(QStringLiteral("PRODUTO"), produto);
    r.setParam(QStringLiteral("CONVENIO"), convenio);
    r.open();
    if (r.eof())
        return;
    const QString obs = r.fieldByName("OBSERVACAO").asString().trimmed();
    // Inpatient rule, for any plano other than 1 and 2: N refuses, M and X warn, and other values
    // pass in silence.
    if (plano != 1 && plano != 2) {
        const QString inter = r.fieldByName("INTER").asString().trimmed();
        if (inter == u"N")
            recusa(Kind::Warning, kNaoCobrar + obs);
        if (inter == u"M")
            Prompter::current().warning(kRestricao + obs);
        else if (inter == u"X")
            Prompter::current().warning(kNaoCobrar + obs);
        return;
    }
    const QString regra = r.fieldByName(plano == 1 ? "AMBUL" : "EMERG").asString().trimmed();
    if (regra == u"N")
        recusa(Kind::Warning, kNaoCobrar + obs);
    // Here each value other than N gives a warning, a blank one included, unlike the inpatient
    // branch.
    Prompter::current().warning((regra == u"M" ? kRestricao : kNaoCobrar) + obs);
}

// Checks the quantity against the smallest allowed, then the product's maximum per request in the
// asked stock, then the cost centre's balance for transfers. An empty quantity passes.
void TCad_PV::validaQuantidade(Field &f)
{
    if (f.isNull())
        return;
    const Decimal quantidade = f.asDecimal();
    if (quantidade < kMenorQuantidade)
        recusa(Kind::Information, QStringLiteral("Valores validos > 0"));
    const qint64 produto = inteiro(PV2.fieldByName("CODIGO"));
    Query q(transZelva());
    q.setSql(QStringLiteral("select prodstok.qtdsolmax from prodstok\n"
                            "where prodstok.produto = :PRODUTO and prodstok.stok = :ESTOQUE and prodstok.qtdsolmax is not null"));
    q.setParam(QStringLiteral("PRODUTO"), produto);
    q.setParam(QStringLiteral("ESTOQUE"), campoCabecalho("ESTOQUE").toInt());
    const QVariant maximo = q.singleValue();
    // Whole units compared, halves rounded up, as the maximum is kept.
    const auto inteiras = [](Decimal v) { return v.rounded(0, Decimal::Rounding::HalfAwayFromZero); };
    // Both sides are rounded before comparing. With a maximum of 10, a quantity of 10.4 becomes 10
    // and passes, while 10.5 becomes 11 and gets the message. A product without a maximum skips
    // the test.
    if (!vazio(maximo) && inteiras(quantidade) > inteiras(Convert::toDecimal(maximo))) {
        Mensagem(QStringLiteral("Quantidade solicitada do produto maior que a quantidade liberada.\rSaldo Máximo do "
                                "produto para este estoque = ")
                     + Convert::toDecimal(maximo).toString(),
                 2);
        if (TravaSaldoMaximo() == u"N")
            throw SilentAbort();
    }
    if (LiberaSaldoMaxporEst == u"S" && campoCabecalho("TIPOSOLPROD") == u"4" && produto > 0 && quantidade > Decimal(1))
        ChecaQuantSaldoMax(campoCabecalho("CCUSTO").toLongLong(), produto, QStringLiteral("S"), quantidade);
}

// Last check before an item is written. It covers what field validation cannot see, such as a line
// whose product was never filled in.
void TCad_PV::antesGravarItem(Dataset &d)
{
    const Field &codigo = d.fieldByName("CODIGO");
    const qint64 produto = codigo.isNull() ? 0 : inteiro(codigo);
    QString cnpj;
    // The company's number is read only when the list has entries. It is stripped to its digits,
    // so the entries must be digits alone to match.
    if (!CnpjsTecnicoSemMedicacao.isEmpty()) {
        Query e(transFatura());
        e.setSql(QStringLiteral("SELECT FIRST 1 CNPJ FROM EMPRESAS"));
        cnpj = e.singleValue().toString().remove(QRegularExpression(QStringLiteral("\\D")));
    }
    if (produto > 0 && !cnpj.isEmpty() && CnpjsTecnicoSemMedicacao.contains(cnpj)) {
        const QString funcao = nomeUsuario(campoCabecalho("A_CODIGO1").toInt(), "FUNCAO");
        Query m(*m_trPedido);
        m.setSql(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE NUMERO = :PRODUTO AND "
                                "(SELECT FIRST 1 NOME FROM CLASSES WHERE CLASSE=PRODUTOS.TIPO AND NOME='MEDICAMENTO') "
                                "IS NOT NULL"));
        m.setParam(QStringLiteral("PRODUTO"), produto);
        // The role comes from the user in the header's A_CODIGO1. It is tested first, so the query
        // on the product's class runs only for that role.
        if (funcao == u"TEC DE ENFERMAGEM" && m.singleValue().toInt() > 0)
            recusa(Kind::Warning, QStringLiteral("Você não está autorizado(a) a solicitar medicação. Por favor, solicite "
                                                 "a um enfermeiro(a). Para informações informe ao administrador do "
                                                 "sistema!"));
    }
    if (produto <= 0) {
        // A line without a product is thrown away, and the exception then stops the post that was
        // under way. The user gets no message, as an empty line is not an error.
        d.cancel();
        throw SilentAbort();
    }
    // A request for a patient is not held to the stock's maximum balance.
    if (LiberaSaldoMaxporEst != u"S" || campoCabecalho("CODIGOINT").toLongLong() > 0)
        return;
    // The room of the product in the asked stock, when the request's cost centre owns a stock;
    // a product the stock has no row for has no maximum there, so nothing to check.
    Query q(*m_trPedido);
    q.setSql(QStringLiteral("SELECT COALESCE(MAXSALDO - SALDO, 0) FROM PRODSTOK\n"
                            "WHERE STOK = :ESTOQUE AND PRODUTO = :PRODUTO\n"
                            "AND EXISTS (SELECT 1 FROM ESTOQUE WHERE CCUSTO = :CCUSTO)"));
    q.setParam(QStringLiteral("ESTOQUE"), campoCabecalho("ESTOQUE").toInt());
    q.setParam(QStringLiteral("PRODUTO"), produto);
    q.setParam(QStringLiteral("CCUSTO"), campoCabecalho("CCUSTO").toLongLong());
    const QVariant espaco = q.singleValue();
    // COALESCE turns a missing maximum into 0, so such a product leaves here unchecked, as does
    // one for which the query returns nothing.
    if (vazio(espaco) || Convert::toDecimal(espaco).isZero())
        return;
    // With a maximum of 100 and a balance of 80 the room is 20: asking for 20 passes and 21 is
    // refused. A balance above the maximum gives a negative room, which refuses any quantity above
    // zero.
    if (d.fieldByName("QUANTIDADE").asDecimal() > Convert::toDecimal(espaco))
        recusa(Kind::Warning, QStringLiteral("A quantidade solicitada + o saldo do estoque é maior que o limite máximo "
                                             "de saldo. Favor checar na tela de cad. produtos."));
}
