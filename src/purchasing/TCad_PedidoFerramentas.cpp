// The commands around the quotation's line grid: quantity copies, splitting a line, deducting
// what is in transit, the balances, the two stored totals, clearing a line's supplier, the
// line's audit, one supplier offered for every line, the product's history windows and the two
// printouts. Every change of a line goes through the line rules; a refusal stops the command at
// that line, the lines before it staying saved.

#include "purchasing/TCad_Pedido.h"

#include "core/Mensagem.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "data/Field.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "documento/SaldoDocumento.h"
#include "documento/UnidadeDeTrabalho.h"
#include "purchasing/TRelSolicitaCompra.h"
#include "purchasing/TRel_RequerimentoCompraServico.h"
#include "reportkit/RelatoriosProduto.h"
#include "ui/ValorDigitado.h"

namespace {

using Kind = Prompter::Kind;

// Changes the current quotation by two routes. Line commands edit and post the PedidoItem dataset,
// whole-grid ones through percorreLinhas, so the rules attached to posting apply.
// GravaTotalDoPainel and LancarFornecedor instead run SQL inside a UnidadeDeTrabalho and then
// bring the screen's datasets up to date. The printouts and history windows take their product or
// quotation number from the current selection, and GravaAntesDeImprimir has to come before a
// printout so that open edits are included.
QString formata(const Decimal &v)
{
    return Field::formatValue(QVariant::fromValue(v), FieldType::Numeric, QStringLiteral("#,##0.00"));
}

QString dataHora(const QVariant &v)
{
    return Convert::toDateTime(v).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// The sum of the quotation's authorised quantity times price, each line rounded to cents first
// or not; service lines are not in it.
Decimal somaDasLinhas(Transaction &tr, qint64 cotacao, bool arredondaCadaLinha)
{
    // Reads the table and not the PedidoItem dataset, so a line still being edited counts with its
    // last saved values.
    Query q(tr);
    q.setSql(QStringLiteral("SELECT QTDEAUTORIZ, VALOR FROM PEDIDOITEM WHERE PEDIDO = :C"));
    q.setParam(QStringLiteral("C"), cotacao);
    q.open();
    Decimal total;
    for (; !q.eof(); q.next()) {
        const Decimal linha = q.field(0).asDecimal() * q.field(1).asDecimal();
        // The two modes can differ by cents. Two lines of 1.5 at 0.35 give 0.525 each: rounded
        // half to even they are 0.52 and add up to 1.04, while unrounded they add up to 1.05.
        total += arredondaCadaLinha ? linha.rounded(2, Decimal::Rounding::HalfEven) : linha;
    }
    return total;
}

} // namespace

// Gives each line in turn to muda, between edit and post. muda only sets fields: it must not post
// or move the dataset. A closed dataset is ignored, and an empty one runs no step.
void TCad_Pedido::percorreLinhas(const std::function<void(Dataset &)> &muda)
{
    if (!PedidoItem.active())
        return;
    // Created before the first move and finished with conclui once the walk is over, including
    // after a failure that left no line in edit state.
    LinhasAdiadas adiadas(*this);
    try {
        for (PedidoItem.first(); !PedidoItem.eof(); PedidoItem.next()) {
            PedidoItem.edit();
            muda(PedidoItem);
            PedidoItem.post();
        }
    } catch (...) {
        // A refused line stays as the user sees it; the lines before it are already saved.
        if (!PedidoItem.isEditing())
            adiadas.conclui();
        // Passed on so that the caller learns of the refusal; the remaining lines are not visited.
        throw;
    }
    adiadas.conclui();
}

// Overwrites what was typed in each line: 4 ordered against 10 requested becomes 10.
void TCad_Pedido::DefineQtdePedidoIgualSolicitado()
{
    percorreLinhas([](Dataset &d) { d.fieldByName("QTDE").setValue(d.fieldByName("SOLICITADO").value()); });
}

// Works on every line like the copy above, but from QTDE to QTDEAUTORIZ, so it should follow any
// correction of the ordered quantities.
void TCad_Pedido::CopiaQtdePedidoParaAutorizado()
{
    percorreLinhas([](Dataset &d) { d.fieldByName("QTDEAUTORIZ").setValue(d.fieldByName("QTDE").value()); });
}

// Takes part of the current line's quantity into a new line of the same product. With 100 on the
// line and 30 typed, the line keeps 70 and the new one gets 30, so the sum stays 100. Cancelling
// or leaving the box blank changes nothing.
void TCad_Pedido::DividirQtdeProduto()
{
    if (!PedidoItem.active() || PedidoItem.isEmpty())
        return;
    QString texto;
    if (!Prompter::current().input(QStringLiteral("Divisão de produto"), QStringLiteral("Quantidade"), texto))
        return;
    texto = texto.trimmed();
    if (texto.isEmpty())
        return;
    // read as the line's quantity box reads it: "1.180" is a thousand one hundred and eighty
    const Decimal parte = Convert::toDecimal(ValorDigitado::valor(PedidoItem.fieldByName("QTDE"), texto));
    const Decimal quantidade = PedidoItem.fieldByName("QTDE").asDecimal();
    // Moving the whole quantity would leave a line of zero beside a copy of itself, so nothing is
    // done.
    if (parte == quantidade)
        return;
    // Read before append, which makes the new, still empty line the current one.
    const qint64 produto = ProdutoSelecionado();
    PedidoItem.edit();
    PedidoItem.fieldByName("QTDE").setAsDecimal(quantidade - parte);
    PedidoItem.post();
    PedidoItem.append();
    PedidoItem.fieldByName("CODIGOMM").setValue(produto);
    PedidoItem.fieldByName("QTDE").setAsDecimal(parte);
    PedidoItem.post();
}

// Leaves the line in edit state without posting, so the user sees the result and can still change
// or cancel it. With 50 authorised and 20 in transit the field shows 30.
void TCad_Pedido::AbaterEmTransito()
{
    if (!PedidoItem.active() || PedidoItem.isEmpty())
        return;
    if (!PedidoItem.isEditing())
        PedidoItem.edit();
    const Decimal autorizada = PedidoItem.fieldByName("QTDEAUTORIZ").asDecimal();
    const Decimal transito = PedidoItem.fieldByName("TRANSITO").asDecimal();
    PedidoItem.fieldByName("QTDEAUTORIZ").setAsDecimal(autorizada - transito);
}

void TCad_Pedido::VerSaldos()
{
    const qint64 produto = ProdutoSelecionado();
    if (produto == 0)
        return;
    QString texto;
    Decimal total;
    // Each stock adds one text line, ended by a carriage return, and its balance to the total.
    // With no stocks only the total line is shown.
    for (const SaldoDocumento::SaldoNoEstoque &s : SaldoDocumento::SaldosPorEstoque(transZelva(), produto)) {
        total += s.saldo;
        texto += QStringLiteral("Saldo Estoque ") + QString::number(s.estoque) + QStringLiteral(": ")
                 + formata(s.saldo) + u'\r';
    }
    texto += QStringLiteral("Saldo Total......: ") + formata(total);
    Prompter::current().information(texto);
}

// Rounds each line to cents before adding, unlike GravaTotalDoPainel. It saves through the Pedido
// dataset, so other header changes still open are posted together with the total.
void TCad_Pedido::RecalcularTotalAutorizacao()
{
    const qint64 numero = CotacaoMostrada();
    if (numero == 0)
        return;
    const Decimal total = somaDasLinhas(transZelva(), numero, true);
    if (!Pedido.isEditing())
        Pedido.edit();
    Pedido.fieldByName("TOTAL").setAsDecimal(total);
    Pedido.post();
}

// Adds the unrounded lines and rounds only the sum. The statement writes the total alone, so
// header changes still open on screen are neither saved nor lost.
void TCad_Pedido::GravaTotalDoPainel()
{
    const qint64 numero = CotacaoMostrada();
    if (numero == 0)
        return;
    const Decimal total = somaDasLinhas(transZelva(), numero, false);
    UnidadeDeTrabalho unidade(transZelva());
    Query q(transZelva());
    q.setSql(QStringLiteral("update pedido set total = :TOTAL where numero = :NUMERO"));
    q.setParam(QStringLiteral("TOTAL"), QVariant::fromValue(total.rounded(2, Decimal::Rounding::HalfEven)));
    q.setParam(QStringLiteral("NUMERO"), numero);
    q.exec();
    unidade.confirma();
    // Refreshing would collide with a header edit in progress, so in that case the dataset is left
    // as it is.
    if (!Pedido.isEditing())
        Pedido.refresh();
}

// Clears the supplier, its price and the brand but leaves the quantities. It posts at once, so
// other changes open on the line are saved too.
void TCad_Pedido::LimparFornecedorSelecionado()
{
    if (!PedidoItem.active() || PedidoItem.isEmpty())
        return;
    if (!PedidoItem.isEditing())
        PedidoItem.edit();
    PedidoItem.fieldByName("FORNECEDOR").setValue(QVariant());
    PedidoItem.fieldByName("VALOR").setValue(QVariant());
    PedidoItem.fieldByName("MARCA").setValue(QStringLiteral(" "));
    PedidoItem.post();
}

void TCad_Pedido::Auditoria()
{
    if (!PedidoItem.active() || PedidoItem.isEmpty())
        return;
    // Names come from the USUARIOS table through another transaction than the quotation's. An
    // unknown user gives an empty name rather than an error.
    auto nome = [this](const Field &usuario) {
        Query q(m_dados.sgbd().TransFatura());
        q.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :U"));
        q.setParam(QStringLiteral("U"), usuario.asLargeInt());
        q.open();
        return q.eof() ? QString() : q.field(0).asString().trimmed();
    };
    const Field &user1 = PedidoItem.fieldByName("USER1");
    const Field &user2 = PedidoItem.fieldByName("USER2");
    QString texto = QStringLiteral("Responsável pela inclusão:") + nome(user1) + u'.' + u'\r'
                    + QStringLiteral("Data da Inclusão:") + dataHora(PedidoItem.fieldByName("DATA1").value())
                    + u'.';
    // A line never changed since it was entered has USER2 null or 0, and the text then ends after
    // the inclusion part.
    if (!user2.isNull() && user2.asLargeInt() != 0)
        texto += u'\r' + QStringLiteral("Responsável pela Ultima Alteração:") + nome(user2) + u'.' + u'\r'
                 + QStringLiteral("Data da Alteração:") + dataHora(PedidoItem.fieldByName("DATA2").value());
    Mensagem(texto, 1);
}

void TCad_Pedido::LancarFornecedor()
{
    QString texto;
    const bool ok = Prompter::current().input(QStringLiteral("Qual o código do fornecedor?"),
                                              QStringLiteral("Informe o código do fornecedor ao qual deseja lançar "
                                                             "preços"),
                                              texto);
    texto = texto.trimmed();
    // Cancel, blank and "0" all mean no supplier: the quotes are just opened again.
    if (!ok || texto.isEmpty() || texto == u"0") {
        AbreCotacoes();
        return;
    }
    bool inteiro = false;
    const qint64 fornecedor = texto.toLongLong(&inteiro);
    // "12a" or a number too large for 64 bits fails the conversion. The code below relies on
    // recusa not returning; otherwise it would go on with a code of 0.
    if (!inteiro)
        recusa(Kind::Error, QStringLiteral("O valor digitado não é um código de fornecedor válido!"));
    if (!numeroDaConsulta(QStringLiteral("SELECT FORNECEDOR FROM CADASTRO WHERE FORNECEDOR = :F"), {{"F", fornecedor}}))
        recusa(Kind::Error, QStringLiteral("Fornecedor não encontrado, verifique o código do fornecedor e tente "
                                           "novamente!"));
    const qint64 cotacao = CotacaoMostrada();
    // A second run for the same supplier would list each of its quotes twice: the statement
    // refuses it as a whole, as it refuses any other failure.
    bool recusado = numeroDaConsulta(QStringLiteral("SELECT FIRST 1 V.NUMERO FROM VINCULO V JOIN PEDIDOITEM I\n"
                                            " ON I.PEDIDO = V.PEDIDO AND I.CODIGOMM = V.PRODUTO\n"
                                            "WHERE V.PEDIDO = :C AND V.FORNECEDOR = :F\n"
                                            " AND COALESCE(NULLIF(TRIM(V.TIPO), ''), 'P') = 'P'"),
                             {{"C", cotacao}, {"F", fornecedor}})
                        .has_value();
    // The search above counts a blank or null TIPO as 'P', and only quotes whose product is still
    // on a line of the quotation. A quote left from a removed line does not block the supplier.
    if (!recusado) {
        Query q(transZelva());
        // One statement makes one active quote with price 0 for each product line: 12 lines give
        // 12 quotes. Service lines are not in PEDIDOITEM and get none.
        q.setSql(QStringLiteral("INSERT INTO VINCULO (NUMERO, PRODUTO, FORNECEDOR, DATA, PRECO, ATIVO, PEDIDO, TIPO)\n"
                                "SELECT 0, I.CODIGOMM, :F, CURRENT_TIMESTAMP, 0, 'S', I.PEDIDO, 'P'\n"
                                "FROM PEDIDOITEM I WHERE I.PEDIDO = :C"));
        q.setParam(QStringLiteral("F"), fornecedor);
        q.setParam(QStringLiteral("C"), cotacao);
        // A database error is turned into the same refusal message; other exceptions go up to the
        // caller. The unit of work ends with the block, before the message is shown.
        try {
            UnidadeDeTrabalho unidade(transZelva());
            q.exec();
            unidade.confirma();
        } catch (const DbError &) {
            recusado = true;
        }
    }
    if (recusado)
        Prompter::current().information(QStringLiteral("Fornecedor já cadastrado!"));
    AbreCotacoes();
}

// Leaves the screen's datasets without open edits, since reports that query the database would not
// see them. A refused post throws, so the printing that follows does not start.
void TCad_Pedido::GravaAntesDeImprimir()
{
    EntraNasLinhas();
    for (Dataset *d : {&PedidoItem, &Servicos, &Vinculo})
        if (d->active() && d->isEditing())
            d->post();
}

void TCad_Pedido::AcompanhamentoDeSaldo(QWidget *pai)
{
    if (ProdutoSelecionado() == 0)
        return;
    RelatoriosProduto::PedidoGraficoSaldos p;
    p.produto = QString::number(ProdutoSelecionado());
    p.nome = NomeProdutoSelecionado();
    p.data2 = DataCotacao();
    // A fixed 365 days: when a leap day falls in between, the period starts one day later than the
    // same date a year before.
    p.data1 = p.data2.addDays(-365);
    p.estoque = m_dados.w_NumFarmacia;
    RelatoriosProduto::GraficoSaldos(p, pai);
}

void TCad_Pedido::GraficoDeConsumo(QWidget *pai)
{
    if (ProdutoSelecionado() != 0)
        RelatoriosProduto::GraficoConsumo(QString::number(ProdutoSelecionado()), NomeProdutoSelecionado(), pai);
}

void TCad_Pedido::UltimasCompras(QWidget *pai)
{
    if (ProdutoSelecionado() != 0)
        RelatoriosProduto::UltimasCompras(QString::number(ProdutoSelecionado()), NomeProdutoSelecionado(), pai);
}

// The report is built on first use and kept by this object, so callers get a reference and must
// not delete it. The number is set on every call, so a reused report follows the quotation now
// shown.
TRelSolicitaCompra &TCad_Pedido::SolicitacaoDeCompra()
{
    if (!m_solicitacao)
        m_solicitacao = std::make_unique<TRelSolicitaCompra>(transZelva(), &m_dados);
    m_solicitacao->Pedido.setParam(QStringLiteral("NUMERO"), CotacaoMostrada());
    return *m_solicitacao;
}

// Builds a new report on each call and gives it to the caller, who must keep it until the preview
// is done. The two contract flags are always opposite, so exactly one is set.
std::unique_ptr<TRel_RequerimentoCompraServico> TCad_Pedido::RequerimentoRCRS(bool comContrato)
{
    auto rel = std::make_unique<TRel_RequerimentoCompraServico>(transZelva(), m_dados.sgbd().TransFatura(), &m_dados);
    rel->CheckBox_ComContrato = comContrato;
    rel->CheckBox_SemContrato = !comContrato;
    rel->NumPedido = CotacaoMostrada();
    return rel;
}
