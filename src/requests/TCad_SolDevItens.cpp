// The return request's product and kit lines: the product, quantity, expiry and post rules that
// keep a request within what the attendance or the cost centre consumed, kits and their
// expansion, the public-code look-up, and printing, which locks the products.

#include "requests/TCad_SolDev.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "documento/CabecalhoGuardado.h"
#include "documento/FuncoesDocumento.h"
#include "documento/QuantidadeLinha.h"
#include "documento/SaldoDocumento.h"
#include "documento/UnidadeDeTrabalho.h"
#include "estoque/TSelecionaLoteValidade.h"

#include <algorithm>

namespace {

using Kind = Prompter::Kind;

const QString Excede = QStringLiteral("Não pode solicitar devolução em quantidade superior a dispensada");
const QString SaldoZero = QStringLiteral("Não é possivel solicitar a devolução. O Saldo \rdas Saidas-Devoluções(Consumo) é no momento = 0");

} // namespace

// Sets up the two line lists: required fields, starting values of a new line, field validators,
// the check before a product is posted, and one guard per list that judges writes against the
// stored header. A new line copies NUMERO from the header shown, so the header needs its number
// before a line is begun.
void TCad_SolDev::instalaItens()
{
    for (const char *campo : {"NUMERO", "CODIGO", "QUANTIDADE"})
        SOLDEV2.addField(QLatin1String(campo)).setRequired(true);
    SOLDEV2.addField(QStringLiteral("VALIDADE")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    SOLDEV2.onNewRecord.add(this, [this](Dataset &d) {
        d.fieldByName("SEQUENCIA").setValue(0);
        d.fieldByName("NUMERO").setValue(SOLDEV1.fieldByName("NUMERO").value());
        // The starting quantity of 1 is set with validaQuantidade silenced. antesGravarProduto
        // makes up for it by checking a line that still has 1 when it is posted; the two belong
        // together.
        m_semChecaQuantidade = true;
        // The destructor lowers the flag even when setting the quantity throws. Were it left
        // raised, later quantities would be accepted without a check.
        struct Religa {
            bool &flag;
            ~Religa() { flag = false; }
        } religa{m_semChecaQuantidade};
        d.fieldByName("QUANTIDADE").setValue(1);
    });
    SOLDEV2.addField(QStringLiteral("CODIGO")).onValidate.add(this, [this](Field &f) { validaProduto(f); });
    LimitaQuantidade(SOLDEV2, QStringLiteral("QUANTIDADE"), {.minimo = {}, .maximo = {}});
    SOLDEV2.addField(QStringLiteral("QUANTIDADE")).onValidate.add(this, [this](Field &f) { validaQuantidade(f); });
    SOLDEV2.addField(QStringLiteral("VALIDADE")).onValidate.add(this, [this](Field &f) { validaValidade(f); });
    SOLDEV2.beforePost.add(this, [this](Dataset &d) { antesGravarProduto(d); });

    for (const char *campo : {"NUMERO", "KIT", "QUANTIDADE"})
        SOLDEV3.addField(QLatin1String(campo)).setRequired(true);
    SOLDEV3.onNewRecord.add(this, [this](Dataset &d) {
        d.fieldByName("SEQUENCIA").setValue(0);
        d.fieldByName("NUMERO").setValue(SOLDEV1.fieldByName("NUMERO").value());
        d.fieldByName("QUANTIDADE").setValue(1);
    });
    SOLDEV3.addField(QStringLiteral("KIT")).onValidate.add(this, [this](Field &f) { validaKit(f); });

    // Every line written is judged on the request as stored, the one the line names: the
    // screen may show another request by then (a new one begun with the line still open), or
    // its copy may predate another workstation's print. A printed request takes no product
    // saved; its lines may still go, and its kits stay open.
    const CabecalhoGuardado guardado{QStringLiteral("SOLDEV1"), QStringLiteral("NUMERO"), {QStringLiteral("IMPRESSO")},
                                     QStringLiteral("Solicitação de devolução nº %1 foi excluída em outra estação.\r"
                                                    "Impossível modificar."),
                                     QStringLiteral("Solicitação de devolução em uso em outra estação.\r"
                                                    "Tente novamente em instantes.")};
    for (Dataset *linhas : {&SOLDEV2, &SOLDEV3}) {
        // Captured by value in julga, because the guard runs long after this loop variable is
        // gone.
        const bool produtos = linhas == &SOLDEV2;
        InstalaGuardaDasLinhas(this, {.cabecalho = SOLDEV1,
                                      .linhas = *linhas,
                                      .campoDaLinha = QStringLiteral("NUMERO"),
                                      .guardado = guardado,
                                      .julga = [produtos](AcaoDocumento acao, const QVariantMap &cabecalho,
                                                          Dataset &) -> std::optional<Recusa> {
                                          // For products, inserting and changing are refused once
                                          // IMPRESSO is S, while Excluir passes. For kits the
                                          // condition is false whatever the action, so a printed
                                          // request still takes them.
                                          if (produtos && acao != AcaoDocumento::Excluir
                                              && Convert::toString(cabecalho.value(QStringLiteral("IMPRESSO"))).trimmed() == u"S")
                                              return Recusa{Kind::Warning,
                                                            QStringLiteral("Não é possivel fazer edição com a solicitação travada.")};
                                          return std::nullopt;
                                      },
                                      .oQue = produtos ? QStringLiteral("Item") : QStringLiteral("Kit"),
                                      .aoComecar = false});
    }
}

// What the patient of the request consumed of the product, for the header's treatment and counted
// with the admission date of the attendance. The attendance is read again on each call, so
// validaKit reads it once per kit item.
Decimal TCad_SolDev::consumoPaciente(qint64 produto)
{
    const qint64 atendimento = InteiroDoCampo(SOLDEV1.fieldByName("CODIGOINT"));
    return SaldoDocumento::ConsumoDoPaciente(transZelva(), atendimento, produto,
                                             int(InteiroDoCampo(SOLDEV1.fieldByName("TRATAMENTO"))),
                                             LeAtendimento(atendimento).admissao);
}

// The cost centre's consumption is taken for Estoque, the stock the request is typed in, and not
// for the ESTOQUE field of the header.
Decimal TCad_SolDev::consumoCentroCusto(qint64 produto)
{
    return SaldoDocumento::ConsumoDoCentroDeCusto(transZelva(), InteiroDoCampo(SOLDEV1.fieldByName("CCUSTO")),
                                                  produto, Estoque.toInt());
}

// Runs when CODIGO receives a value: finds the product, applies the controlled-drug and active
// rules, fills the descriptive columns, then compares the quantity already on the line with the
// consumption. Each refusal throws, so the steps after it do not run. An empty code passes, as the
// field is required anyway.
void TCad_SolDev::validaProduto(Field &f)
{
    if (f.isNull() || f.asString().trimmed().isEmpty())
        return;
    const qint64 produto = InteiroDoCampo(f);
    Query q(transZelva());
    q.setSql(QStringLiteral("SELECT A_NOME, ATIVO, CONTROLADO, ANTIBIOTICO FROM PRODUTOS WHERE NUMERO = :P"));
    q.setParam(QStringLiteral("P"), produto);
    q.open();
    // Kept apart because the controlled-drug rule comes before the message for an unknown product,
    // and the row's values may be read only when there is a row.
    const bool existe = !q.eof();
    // The stock the request is typed in decides, not the stock it is addressed to.
    if ((!xERDC.isEmpty() || !xERDC2.isEmpty()) && existe && Convert::toString(q.value(2)).trimmed() == u"S"
        && Estoque != xERDC && Estoque != xERDC2)
        recusa(Kind::Warning, QStringLiteral("Só pode receber devolução de controlado\rno estoque ") + xERDC
                                  + QStringLiteral(" ou ") + xERDC2
                                  + QStringLiteral("\rDuvidas procure o farmaceutico\rParametro: ERDC e ERDC2"));
    if (!existe)
        recusa(Kind::Warning, QStringLiteral("Produto não Cadastrado!"));
    if (Convert::toString(q.value(1)).trimmed() != u"S")
        recusa(Kind::Warning, QStringLiteral("Produto encontra-se desativado.\rDúvidas entre em contato com o setor\rdo Estoque"));
    const QString nome = Convert::toString(q.value(0)).trimmed();
    // The descriptive columns are filled here so that the line shows them before it is saved. Each
    // is set only if the list has that column.
    if (Field *n = SOLDEV2.findField("A_NOME"))
        n->setValue(nome);
    if (Field *c = SOLDEV2.findField("CONTROLADO"))
        c->setValue(q.value(2));
    if (Field *a = SOLDEV2.findField("ANTIBIOTICO"))
        a->setValue(q.value(3));

    // Only this line's own quantity is compared here, without the request's other lines;
    // checaQuantidade adds those. With a consumption of 3, a line of 3 passes and a line of 4 is
    // refused.
    const Decimal quantidade = SOLDEV2.fieldByName("QUANTIDADE").asDecimal();
    const bool comAtendimento = InteiroDoCampo(SOLDEV1.fieldByName("CODIGOINT")) > 0;
    // The patient's rule goes first. A request with an attendance still falls to the cost centre
    // rule when xchecasaida is not S, xchecasaidacc is S and a cost centre is filled in.
    if (xchecasaida == u"S" && comAtendimento) {
        const Decimal qtde = consumoPaciente(produto);
        // Zero has its own message. A negative balance is not zero and goes on to the comparison
        // below, which refuses it for a positive quantity.
        if (qtde.isZero())
            recusa(Kind::Warning, SaldoZero);
        if (qtde < quantidade)
            recusa(Kind::Warning, Excede + QStringLiteral("\rProduto ") + nome + QStringLiteral("\rpara o Paciente."));
    } else if (xchecasaidacc == u"S" && InteiroDoCampo(SOLDEV1.fieldByName("CCUSTO")) > 0) {
        const Decimal qtde = consumoCentroCusto(produto);
        if (qtde.isZero())
            recusa(Kind::Warning, QStringLiteral("Não pode devolver. Saida-Devolução(Consumo) = 0"));
        if (quantidade > qtde)
            recusa(Kind::Warning, Excede + QStringLiteral("\rProduto ") + nome + QStringLiteral("\rpara o centro de custo"));
    }
}

// Adds up the stored lines of the same product, so a line typed but not yet posted does not count.
// SEQUENCIA leaves out the stored copy of the line being changed; a new line carries 0, given to
// it in onNewRecord. With no other line the sum is 0 rather than null.
Decimal TCad_SolDev::jaSolicitado(qint64 produto)
{
    Query q(transZelva());
    q.setSql(QStringLiteral("SELECT COALESCE(SUM(QUANTIDADE), 0) FROM SOLDEV2 WHERE NUMERO = :N AND CODIGO = :P "
                            "AND SEQUENCIA <> :S"));
    q.setParam(QStringLiteral("N"), inteiroCabecalho("NUMERO"));
    q.setParam(QStringLiteral("P"), produto);
    q.setParam(QStringLiteral("S"), InteiroDoCampo(SOLDEV2.fieldByName("SEQUENCIA")));
    return Convert::toDecimal(q.singleValue());
}

// Holds the whole request, and not just one line, within the patient's consumption. With a
// consumption of 10 and 4 units on other lines, a quantity of 6 passes (4 + 6 = 10) and 7 is
// refused with a message that quotes both the 10 and the 4. It returns without checking when there
// is no attendance or the line has no product yet.
void TCad_SolDev::checaQuantidade(Decimal quantidade)
{
    // Only N turns this check off; an empty setting leaves it on.
    if (xchecasaida == u"N" || InteiroDoCampo(SOLDEV1.fieldByName("CODIGOINT")) <= 0)
        return;
    const qint64 produto = InteiroDoCampo(SOLDEV2.fieldByName("CODIGO"));
    if (produto <= 0)
        return;
    const Decimal qtde = consumoPaciente(produto);
    if (qtde.isZero())
        recusa(Kind::Warning, SaldoZero);
    // The line being edited is left out of the sum: it is counted once, with its new quantity.
    const Decimal soma = jaSolicitado(produto);
    if (soma + quantidade <= qtde)
        return;
    // When other lines already hold part of the balance, the message says how much, since the
    // quantity typed may look acceptable by itself.
    if (!soma.isZero())
        recusa(Kind::Warning, Excede
                                  + QStringLiteral("\rpara o Paciente. Também já Existe o item registrado na "
                                                   "Solicitação\rO total das Saidas-Devoluções(Consumo) é de ")
                                  + qtde.toString() + QStringLiteral(" unidades\rExiste ainda ") + soma.toString()
                                  + QStringLiteral(" unidades nesta solicitação"));
    recusa(Kind::Warning, Excede + QStringLiteral("\rpara o Paciente.\rO total das Saidas-Devoluções(Consumo) é de ")
                              + qtde.toString() + QStringLiteral(" unidades"));
}

void TCad_SolDev::validaQuantidade(Field &f)
{
    if (m_semChecaQuantidade || f.isNull())
        return;
    checaQuantidade(f.asDecimal());
}

void TCad_SolDev::validaValidade(Field &f)
{
    if (f.isNull())
        return;
    // An expiry of today already counts as expired; tomorrow is the earliest date accepted.
    // SilentAbort ends the assignment with no second message, as the user has just seen one.
    if (f.asDateTime().date() <= QDate::currentDate()) {
        Prompter::current().message(Kind::Confirmation, QStringLiteral("Produto com validade vencida"),
                                    Prompter::Yes | Prompter::No);
        throw SilentAbort();
    }
}

// Last check before a product line is written. It covers what the field validators cannot see by
// themselves: the untouched starting quantity, and the lot and expiry that depend on the product.
void TCad_SolDev::antesGravarProduto(Dataset &d)
{
    // A line left at its starting 1 has not been through checaQuantidade. Take a consumption of 5
    // already used up by other lines: validaProduto accepts the new line, because 1 is within 5,
    // and only this call refuses it, because 5 + 1 is above 5.
    if (d.fieldByName("QUANTIDADE").asDecimal() == Decimal(1))
        checaQuantidade(Decimal(1));
    if (LoteVal == u"S") {
        const qint64 produto = InteiroDoCampo(d.fieldByName("CODIGO"));
        Query q(transZelva());
        q.setSql(QStringLiteral("SELECT A_NOME, CONTROLADO, ANTIBIOTICO FROM PRODUTOS WHERE NUMERO = :P"));
        q.setParam(QStringLiteral("P"), produto);
        q.open();
        // Either flag is enough to demand both the lot and the expiry. They are read from PRODUTOS
        // again, so the rule does not depend on the list having those columns.
        const bool exige = !q.eof()
                           && (Convert::toString(q.value(1)).trimmed() == u"S" || Convert::toString(q.value(2)).trimmed() == u"S");
        if (exige && (d.fieldByName("LOTE").asString().trimmed().isEmpty()
                      || d.fieldByName("VALIDADE").isNull()))
            recusa(Kind::Warning, QStringLiteral("Item de antibiotico/controlado sem lote e validade\r")
                                      + QString::number(produto) + QStringLiteral(" - ")
                                      + Convert::toString(q.value(0)).trimmed()
                                      + QStringLiteral("\rÉ obrigatorio informar lote e validade para este produto\r"
                                                       "conf. parametro empresa \"Lote/ValidadeObrigControlado\""));
    }
}

// Runs when KIT receives a value. For an attendance, each product of the kit must be active and
// covered by the patient's consumption, and one failing item refuses the whole kit line. The kit
// and its items come from the main database, the consumption from the stock's.
void TCad_SolDev::validaKit(Field &f)
{
    if (f.isNull() || f.asString().trimmed().isEmpty())
        return;
    const int kit = int(InteiroDoCampo(f));
    Query k(transFatura());
    k.setSql(QStringLiteral("SELECT NOME FROM PACOTE1 WHERE PACOTE = :K"));
    k.setParam(QStringLiteral("K"), kit);
    k.open();
    if (k.eof())
        recusa(Kind::Warning, QStringLiteral("Kit não Cadastrado!"));
    const QString nomeKit = Convert::toString(k.value(0)).trimmed();
    if (xchecasaida != u"N" && InteiroDoCampo(SOLDEV1.fieldByName("CODIGOINT")) > 0) {
        // Each item is held against what its whole share of this kit line would return.
        const Decimal vezes = std::max(Decimal(1), SOLDEV3.fieldByName("QUANTIDADE").asDecimal());
        Query i(transFatura());
        i.setSql(QStringLiteral("SELECT P.CODIGO, P.QUANTIDADE, M.A_NOME, M.A_ATIVO FROM PACOTE2 P\n"
                                "LEFT JOIN MATMED M ON M.CODIGOMM = P.CODIGO WHERE P.PACOTE = :K ORDER BY P.INDICE"));
        i.setParam(QStringLiteral("K"), kit);
        for (i.open(); !i.eof(); i.next()) {
            const qint64 produto = Convert::toInt64(i.value(0));
            const QString item = QStringLiteral("O produto ") + QString::number(produto) + u'-'
                                 + Convert::toString(i.value(2)).trimmed() + QStringLiteral(" do KIT");
            // The LEFT JOIN keeps an item that has no row in MATMED. Its A_ATIVO is then null, not
            // S, and the kit is refused instead of the item being skipped.
            if (Convert::toString(i.value(3)).trimmed() != u"S")
                recusa(Kind::Warning,
                       QStringLiteral("Produto encontra-se desativado.\rDúvidas entre em contato com o setor\rdo Estoque"));
            const Decimal qtde = consumoPaciente(produto);
            if (qtde.isZero())
                recusa(Kind::Warning, item + QStringLiteral("\rNão pode devolve. O Saldo Saida - Devolucao = 0"));
            const Decimal quer = std::max(Decimal(1), Convert::toDecimal(i.value(1))) * vezes;
            if (quer > qtde)
                recusa(Kind::Warning, item + QStringLiteral("\rNão pode ser devolvido quantidade superior a dispensada "
                                                            "\r- a devolução, para o Paciente. Favor utilizar a aba "
                                                            "Produtos\rpara solicitar a devolução de Produtos"));
        }
    }
    SOLDEV3.fieldByName("NOMEKIT").setValue(nomeKit.left(60));
}

void TCad_SolDev::IncluiProduto(qint64 produto, Decimal quantidade, const QString &lote, const QDate &validade)
{
    SOLDEV2.append();
    try {
        // The product goes in before the quantity: checaQuantidade does nothing while the line has
        // no product. validaProduto therefore sees the starting quantity of 1, and the real
        // quantity is judged by the next assignment.
        SOLDEV2.fieldByName("CODIGO").setValue(produto);
        SOLDEV2.fieldByName("QUANTIDADE").setAsDecimal(quantidade);
        if (!lote.isEmpty())
            SOLDEV2.fieldByName("LOTE").setValue(lote);
        if (validade.isValid())
            SOLDEV2.fieldByName("VALIDADE").setValue(QDateTime(validade, QTime(0, 0)));
        SOLDEV2.post();
    } catch (...) {
        // Without the cancel, a refused line would stay open in the list and the next append would
        // meet it. The exception goes on to the caller, who shows the reason.
        if (SOLDEV2.isEditing())
            SOLDEV2.cancel();
        throw;
    }
}

void TCad_SolDev::IncluiKit(int kit, int quantidade)
{
    SOLDEV3.append();
    try {
        // Reverse order of IncluiProduto: validaKit multiplies the items by the quantity of the
        // line, so the quantity must be there before KIT is set.
        SOLDEV3.fieldByName("QUANTIDADE").setValue(quantidade);
        SOLDEV3.fieldByName("KIT").setValue(kit);
        SOLDEV3.post();
    } catch (...) {
        if (SOLDEV3.isEditing())
            SOLDEV3.cancel();
        throw;
    }
}

// Writes the kit as ordinary product lines, one per item and round: a kit of 3 items taken twice
// gives 6 lines. Each line is posted before the next starts, so checaQuantidade counts the earlier
// rounds. For an item of 2 units with a consumption of 5, the third round is refused, since 4 + 2
// is above 5. Lines posted before a refusal are not undone here.
void TCad_SolDev::IncluiItensKit(int kit, int vezes)
{
    if (!SaldoDocumento::QuantidadeDeKitsValida(vezes))
        return;
    const QList<ItemDeKit> itens = ItensDeKit(transFatura(), kit);
    for (int i = 0; i < vezes; ++i)
        for (const ItemDeKit &item : itens)
            IncluiProduto(item.produto, item.quantidade);
}

bool TCad_SolDev::PoeCodPublico(const QString &codigo)
{
    if (codigo.trimmed().isEmpty())
        return false;
    const qint64 produto = ::ProdutoPorCodPublico(transZelva(), codigo.trimmed());
    if (produto <= 0)
        return false;
    // A line already open receives the product; otherwise the current line is opened for change,
    // or a first one begun in an empty list. The line is not posted here, so the quantity can
    // still be typed, and validaProduto may refuse the code.
    if (!SOLDEV2.isEditing()) {
        if (SOLDEV2.isEmpty())
            SOLDEV2.append();
        else
            SOLDEV2.edit();
    }
    SOLDEV2.fieldByName("CODIGO").setValue(produto);
    return true;
}

void TCad_SolDev::PreparaLotes(TSelecionaLoteValidade &seletor)
{
    seletor.Estoque = campoCabecalho("ESTOQUE");
    const qint64 atendimento = inteiroCabecalho("CODIGOINT");
    // With no attendance the chooser keeps its own query and only its stock is set. For a patient
    // the query is replaced below.
    if (atendimento <= 0)
        return;
    seletor.LoteValidade.close();
    // Issues count as positive and returns as negative, added up by lot and expiry. A lot issued
    // as 6 and 4 with 3 returned shows 7; with 10 returned it sums to 0 and HAVING drops it. TRIM
    // and the cast to DATE make both sides group alike. In DEV2 the product is in NUMERO and the
    // note in CODDEV. The numero and stok parameters are not bound here, so their names must stay.
    seletor.LoteValidade.setSelectSql(QStringLiteral(
        "SELECT X.LOTE, X.VALIDADE, SUM(X.QTDE) QTDE FROM (\n"
        "SELECT TRIM(S2.LOTE) LOTE, CAST(S2.VALIDADE AS DATE) VALIDADE, S2.QUANTIDADE QTDE FROM SAIDA2 S2\n"
        "JOIN SAIDA1 S1 ON S1.CODSAIDA = S2.CODSAIDA\n"
        "WHERE S1.CODIGOINT = :ATENDIMENTO AND S2.CODIGOMM = :numero AND S2.MOVSTOK = :stok AND TRIM(S2.LOTE) <> ''\n"
        "UNION ALL\n"
        "SELECT TRIM(D2.LOTE), CAST(D2.VALIDADE AS DATE), -D2.QUANTIDADE FROM DEV2 D2\n"
        "JOIN DEV1 D1 ON D1.NUMERO = D2.CODDEV\n"
        "WHERE D1.CODIGOINT = :ATENDIMENTO AND D2.NUMERO = :numero AND D2.MOVSTOK = :stok AND TRIM(D2.LOTE) <> '') X\n"
        "GROUP BY 1, 2\nHAVING SUM(X.QTDE) > 0\nORDER BY 2, 1"));
    seletor.LoteValidade.setParam(QStringLiteral("ATENDIMENTO"), atendimento);
}

void TCad_SolDev::SaiDaGrade()
{
    // A line still without its product is left as it is: there is nothing of it to save yet.
    if (SOLDEV2.active() && SOLDEV2.isEditing() && !SOLDEV2.fieldByName("QUANTIDADE").isNull()
        && !SOLDEV2.fieldByName("CODIGO").isNull())
        SOLDEV2.post();
}

// Saves what is still open, refuses an empty request, locks the products and only then hands the
// request to ImprimePedido. The order matters: a product line could not be posted after the lock,
// and the number is read after Gravar because a new request gets its real key there.
void TCad_SolDev::Imprimir()
{
    if (!SOLDEV1.active() || SOLDEV1.isEmpty())
        return;
    if (SOLDEV1.isEditing())
        Gravar();
    if (SOLDEV2.state() == Dataset::State::Insert && !SOLDEV2.fieldByName("CODIGO").isNull())
        SOLDEV2.post();
    const qint64 numero = PedidoMostrado();
    if (numero <= 0)
        return;
    if ((!SOLDEV2.active() || SOLDEV2.isEmpty()) && (!SOLDEV3.active() || SOLDEV3.isEmpty()))
        recusa(Kind::Warning, QStringLiteral("Pedido sem nenhum Item de Mat/Medicamento ou \rKit de Mat/Med. Impossível Imprimir"));
    // A request already locked skips this step and goes straight to the sheet, so it can be
    // printed again.
    if (campoCabecalho("IMPRESSO") != u"S") {
        // Printing locks the products; it is no change of the request's content, so neither
        // the author's question nor the processed guard applies.
        UnidadeDeTrabalho unidade(transZelva());
        Query q(transZelva());
        q.setSql(QStringLiteral("UPDATE SOLDEV1 SET IMPRESSO = 'S' WHERE NUMERO = :N"));
        q.setParam(QStringLiteral("N"), numero);
        q.exec();
        unidade.confirma();
        // Reads the request again after the lock is confirmed, so the header shown has IMPRESSO as
        // stored.
        abre(numero);
    }
    if (ImprimePedido)
        ImprimePedido(numero, ImprimeDireto);
}

// ---------------------------------------------------------------- ordering

QString TCad_SolDev::OrdenaItens(const QString &campo)
{
    // The column names come from the grid, but only known columns reach the statement.
    const QString c = campo.toUpper();
    QString ordem;
    // Columns that come from other tables need their own table in the ORDER BY. Others are
    // accepted only if SOLDEV2 has the field: "quantidade" becomes ORDER BY SOLDEV2.QUANTIDADE,
    // while an unknown name, CONTROLADO or ANTIBIOTICO falls back to SEQUENCIA.
    if (c == u"A_NOME")
        ordem = QStringLiteral("ORDER BY PRODUTOS.A_NOME");
    else if (c == u"SALDO")
        ordem = QStringLiteral("ORDER BY PS.SALDO");
    else if (c == u"NOMEMEDIDA")
        ordem = QStringLiteral("ORDER BY MEDIDAS.NOME");
    else if (c != u"CONTROLADO" && c != u"ANTIBIOTICO" && SOLDEV2.findField(c))
        ordem = QStringLiteral("ORDER BY SOLDEV2.") + c;
    else
        ordem = QStringLiteral("ORDER BY SOLDEV2.SEQUENCIA");
    return AlternaOrdem(SOLDEV2, ordem, m_itensDescendente);
}

QString TCad_SolDev::OrdenaKits(const QString &campo)
{
    const QString c = campo.toUpper();
    const QString ordem = SOLDEV3.findField(c) ? QStringLiteral("ORDER BY ") + c : QStringLiteral("ORDER BY SEQUENCIA");
    const QString linha = AlternaOrdem(SOLDEV3, ordem, m_kitsDescendente);
    // Reordering can leave another kit line current, so contents being shown are read again.
    if (ConteudoKit.active())
        ConteudoKit.abre();
    return linha;
}
