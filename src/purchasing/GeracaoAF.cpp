/*
 * Turns the lines of the quotation on screen into purchase orders: headers in PC1, with rows in
 * PC2, PC3, PC4 and PC_SERVICOS that carry the header's key. A command checks the right, asks the
 * user, and hands its work to executa, which resets the per-command state, claims the quotation
 * and commits at the end. Inside, the lines are first copied to a plain list and then walked by
 * percorre; the button goes on to geraServicos, which depends on the orders the walk has noted per
 * supplier. The hashes and lists in the members describe one command only and stay filled after
 * it, because the closing message still reads them.
 */
#include "purchasing/GeracaoAF.h"

#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "documento/TravaLinha.h"
#include "documento/UnidadeDeTrabalho.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "purchasing/ImpressaoMapaCotacao.h"
#include "purchasing/TCad_PC.h"
#include "purchasing/TCad_Pedido.h"

#include <QDateTime>

namespace {

using Kind = Prompter::Kind;

// Sorting by the supplier's name brings a supplier's lines together, which percorre needs to put
// them under one header. The name comes from the LEFT JOIN on CADASTRO, so lines without a
// registered supplier are read too, with a null name.
const QString kOrdemFornecedor = QStringLiteral("CADASTRO.NOME");

// The columns of the walk, over the same joins as the screen's line list, so the same lines
// take part and any order of the grid can be read.
const QString kLinhas = QStringLiteral(
    "SELECT PEDIDOITEM.FORNECEDOR, PEDIDOITEM.CODIGOMM, PEDIDOITEM.QTDEAUTORIZ, PEDIDOITEM.VALOR,\n"
    " PEDIDOITEM.MARCA, PEDIDOITEM.ENTREGA, PEDIDOITEM.DEPTO, PEDIDOITEM.CODMEDIDA, P.CONTAS\n"
    "FROM PEDIDOITEM\n"
    " JOIN PRODUTOS P ON P.NUMERO = PEDIDOITEM.CODIGOMM\n"
    " JOIN MEDIDAS M ON M.UNIDADE = P.COD_EMBALAGEM\n"
    " LEFT JOIN CADASTRO ON CADASTRO.FORNECEDOR = PEDIDOITEM.FORNECEDOR\n"
    "WHERE PEDIDOITEM.PEDIDO = :NUMERO");

// Today at midnight. The header's DATA, and the delivery date counted from it, thus carry no time
// of day, while the instalment and the PC4 stamps use the current time.
QVariant hoje()
{
    return QDateTime(QDate::currentDate(), QTime(0, 0));
}

// Whether a key column points to something. Null, zero and text that is no whole number all count
// as nothing, since toLongLong gives 0 for such text.
bool temValor(const QVariant &v)
{
    return v.isValid() && !v.isNull() && v.toLongLong() != 0;
}

} // namespace

GeracaoAF::GeracaoAF(TCad_Pedido &cotacao, TDados &dados)
    : QObject(&cotacao), m_cot(cotacao), m_dados(dados), m_tr(dados.sgbd().TransZelva())
{
    // The default can be replaced by assigning ArquivaMapa. SaidaMapa is read when a map is made,
    // not here, so it may be set at any time after construction.
    ArquivaMapa = [this](qint64 numero) {
        ImpressaoMapaCotacao mapa(m_tr, m_dados.sgbd().TransImagens(), &m_dados);
        mapa.saida = SaidaMapa;
        mapa.wSalvaNoGED = true;
        mapa.Imprime(numero, {});
    };
}

// Each command calls this before it touches the grid, asks a question or opens a unit of work, so
// a refused user has changed nothing.
void GeracaoAF::exigeDireito() const
{
    if (!m_cot.PodeGerarPedidos)
        recusa(Kind::Warning, QStringLiteral("Atenção\rPara gerar A.F. é necessário acesso a \"Gerar Pedidos de "
                                             "Compras\""));
}

void GeracaoAF::executa(const std::function<void()> &corpo)
{
    // Number and user are fixed once here, and the steps of the body use these copies instead of
    // asking the screen again. The state is cleared at the start and not at the end, because
    // informaGerados reads m_gerados after executa has returned.
    m_numero = m_cot.CotacaoMostrada();
    m_usuario = m_dados.contexto().UsuarioEmUso.toInt();
    m_contas.clear();
    m_fatores.clear();
    m_decisoes.clear();
    m_pedidoDoFornecedor.clear();
    m_comParcela.clear();
    m_gerados.clear();
    try {
        // The unit is declared inside the try block, so when an exception leaves it the unit is
        // destroyed before the handler runs, and the quotation is read again only after the unit
        // has ended.
        UnidadeDeTrabalho unidade(m_tr);
        reivindicaCotacao();
        corpo();
        // Reached only when the claim and the whole body returned normally.
        unidade.confirma();
    } catch (...) {
        // The screen's datasets showed rows that are no longer there.
        try {
            // An error of this reading is swallowed on purpose: the user should be told what
            // stopped the command, not that the refresh failed as well.
            m_cot.MostraCotacao(m_numero);
        } catch (...) {
        }
        // With the inner handler left, the current exception is again the one that ended the body,
        // and that is what the caller receives.
        throw;
    }
}

// The quotation's header row is locked before anything is read for the walk, and stays locked
// until the unit ends. Of two workstations generating from one quotation, the second is refused
// while the first is at work, and once the first has committed its check for an existing order
// sees the first's orders.
void GeracaoAF::reivindicaCotacao()
{
    TravaLinha(m_tr, QStringLiteral("SELECT NUMERO FROM PEDIDO WHERE NUMERO = :NUMERO WITH LOCK"),
               {{QStringLiteral("NUMERO"), m_numero}},
               QStringLiteral("Cotação nº ") + QString::number(m_numero)
                   + QStringLiteral(" está sendo atualizada neste momento em outra estação.\r"
                                    "Aguarde e tente novamente."));
}

// ---------------------------------------------------------------- commands

void GeracaoAF::GerarPedidos()
{
    exigeDireito();
    m_cot.EntraNasLinhas();
    if (m_cot.CotacaoMostrada() == 0)
        return;
    Prompter &p = Prompter::current();
    if (!p.confirm(QStringLiteral("Confirma Geração de Pedidos?")))
        return;
    // The parameter is kept in the screen's field once it has a value; only while the field is
    // empty is it read again.
    if (m_cot.xGerarAFItensMarcados.isEmpty())
        m_cot.xGerarAFItensMarcados = LeParametroEmpresa(QStringLiteral("GerarAFItensMarcados")).trimmed();
    // The second question appears only when the parameter is exactly S. Otherwise the whole
    // quotation is taken without asking.
    const bool soMarcados = m_cot.xGerarAFItensMarcados == u"S"
                            && p.confirm(QStringLiteral("Deseja gerar o pedido somente dos itens Marcados?"));
    // Kept in a variable because it is used twice: for reading the lines and for showing the list
    // again afterwards.
    const QString ordem = soMarcados ? m_cot.Ordem() : kOrdemFornecedor;
    executa([&] {
        // The two lists can differ in shape. The grid keeps its own order, so a supplier may
        // appear in several separate runs, while the query sorted by name groups the suppliers.
        const std::vector<Linha> linhas = soMarcados ? leLinhasDaGrade() : leLinhas({}, ordem, {});
        const bool completa = percorre(linhas, Comando::Botao);
        // Must follow the walk: service lines join the orders percorre has just made, found
        // through m_pedidoDoFornecedor. Run earlier, it would make service orders for suppliers
        // about to get a product order.
        geraServicos();
        // A walked line without supplier still needs a purchase, so the quotation stays open. A
        // supplier the user passed over does not prevent the closing.
        if (completa)
            fechaCotacao();
    });
    informaGerados(QStringLiteral("Geração de A.F. efetuada com Sucesso!"));
    m_cot.OrdenaLinhas(ordem);
    // Runs after the commit, so an error while making the map cannot undo the orders.
    if (m_cot.Depto1NasLinhas && ArquivaMapa)
        ArquivaMapa(m_numero);
}

void GeracaoAF::FechaAFItensMarcados()
{
    exigeDireito();
    m_cot.EntraNasLinhas();
    if (m_cot.CotacaoMostrada() == 0)
        return;
    // The list is narrowed before the question, so that the user sees the marked lines the
    // question is about.
    m_cot.FiltraMarcados(true);
    if (!Prompter::current().confirm(QStringLiteral("Confirma Geração de Pedido para os itens marcados?")))
        return;
    const QString ordem = m_cot.Ordem();
    // The result of percorre is ignored and geraServicos is not called: this command neither
    // closes the quotation nor handles its service lines.
    executa([&] { percorre(leLinhasDaGrade(), Comando::Popup); });
    // Every line is shown again for the buyer to check, while the box stays ticked: the next
    // reopening of the list keeps to the marked lines.
    m_cot.OrdenaLinhas(ordem);
    m_cot.SomenteMarcados = true;
    informaGerados(QStringLiteral("Geração de A.F. efetuada com Sucesso para o Item!"));
}

void GeracaoAF::FecharAFItem()
{
    exigeDireito();
    // Read before the question and kept, so the product that is confirmed is the product that is
    // ordered.
    const qint64 produto = m_cot.ProdutoSelecionado();
    if (m_cot.CotacaoMostrada() == 0 || produto == 0)
        return;
    if (!Prompter::current().confirm(QStringLiteral("Confirma Geração de Pedido para o item?")))
        return;
    executa([&] {
        // Takes every line of the quotation with this product. If three suppliers have a line for
        // it, three orders can come out of the one command.
        percorre(leLinhas(QStringLiteral(" AND PEDIDOITEM.CODIGOMM = :PRODUTO"), kOrdemFornecedor,
                          {{QStringLiteral("PRODUTO"), produto}}),
                 Comando::Popup);
    });
    m_cot.OrdenaLinhas(kOrdemFornecedor);
    informaGerados(QStringLiteral("Geração de A.F. efetuada com Sucesso para o Item!"));
}

// ---------------------------------------------------------------- the line list

std::vector<GeracaoAF::Linha> GeracaoAF::leLinhas(const QString &condicao, const QString &ordem,
                                                  const QVariantMap &params)
{
    std::vector<Linha> r;
    Query q(m_tr);
    // Both fragments are pasted into the statement as they stand: condicao has to begin with AND,
    // and ordem may name columns of the joined tables. Values belong in params.
    q.setSql(kLinhas + condicao + QStringLiteral("\nORDER BY ") + ordem);
    q.setParam(QStringLiteral("NUMERO"), m_numero);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    for (q.open(); !q.eof(); q.next()) {
        Linha l;
        // Fields are read by position, so these indexes must follow the column order of kLinhas. A
        // column added there in the middle shifts the ones after it.
        l.fornecedor = q.field(0).asLargeInt();
        l.produto = q.field(1).asLargeInt();
        l.autorizado = q.field(2).asDecimal();
        l.valor = q.field(3).asDecimal();
        l.marca = q.field(4).value();
        l.entrega = q.field(5).value();
        l.depto = q.field(6).value();
        l.medida = q.field(7).value();
        l.contas = q.field(8).asString().trimmed();
        r.push_back(l);
    }
    return r;
}

// The marked lines as the grid shows them, in its order of the moment.
std::vector<GeracaoAF::Linha> GeracaoAF::leLinhasDaGrade()
{
    // Sets the filter itself instead of relying on the caller, since GerarPedidos comes here
    // without having narrowed the list.
    m_cot.FiltraMarcados(true);
    Dataset &d = m_cot.PedidoItem;
    const int n = d.recordCount();
    auto campo = [&d](const char *c) -> const Field & { return d.fieldByName(QLatin1String(c)); };
    std::vector<Linha> r;
    r.reserve(size_t(n));
    // Rows are read by index and not by moving through the dataset. The copy is complete before
    // percorre starts, so the walk does not depend on the grid's position.
    for (int i = 0; i < n; ++i) {
        Linha l;
        l.fornecedor = d.valueAt(i, campo("FORNECEDOR")).toLongLong();
        l.produto = d.valueAt(i, campo("CODIGOMM")).toLongLong();
        l.autorizado = Convert::toDecimal(d.valueAt(i, campo("QTDEAUTORIZ")));
        l.valor = Convert::toDecimal(d.valueAt(i, campo("VALOR")));
        l.marca = d.valueAt(i, campo("MARCA"));
        l.entrega = d.valueAt(i, campo("ENTREGA"));
        l.depto = d.valueAt(i, campo("DEPTO"));
        l.medida = d.valueAt(i, campo("CODMEDIDA"));
        l.contas = d.valueAt(i, campo("CONTAS")).toString().trimmed();
        r.push_back(l);
    }
    return r;
}

// ---------------------------------------------------------------- the walk

bool GeracaoAF::percorre(const std::vector<Linha> &linhas, Comando comando)
{
    const bool botao = comando == Comando::Botao;
    QSet<qint64> comAutorizado;
    // Needs its own pass over the whole list: a supplier's first line may have no authorised
    // quantity while a later one has, and the walk must know this when it meets the first.
    for (const Linha &l : linhas)
        if (l.autorizado > Decimal())
            comAutorizado.insert(l.fornecedor);
    // The button always splits the cost; the pop-up commands do so only while the screen shows the
    // department.
    const bool comRateio = botao || m_cot.DeptoVisivel;
    const QString natureza = botao ? naturezaBotao() : naturezaPopup();

    Query pc2(m_tr), pc3(m_tr), pc4(m_tr);
    pc2.setSql(QStringLiteral("INSERT INTO PC2 (SEQUENCIA, PEDIDOPC, NUMERO, QUANTIDADE, QUANTPEDIDO, MARCA, UNITARIO, "
                              "ENTREGA, DESCONTO, FATOR) VALUES (0, :PEDIDOPC, :NUMERO, :QUANTIDADE, :QUANTPEDIDO, "
                              ":MARCA, :UNITARIO, :ENTREGA, 0, :FATOR)"));
    pc3.setSql(QStringLiteral("INSERT INTO PC3 (SEQUENCIA, NUMERO, PREVISAO, VENCIMENTO, VALOR) "
                              "VALUES (0, :NUMERO, :AGORA, :AGORA, :VALOR)"));
    pc4.setSql(QStringLiteral("INSERT INTO PC4 (SEQUENCIA, NUMEROCPR, DEPTO, CUSTOS, VALOR, USER1, DATAUSER1) "
                              "VALUES (0, :NUMEROCPR, :DEPTO, :CUSTOS, :VALOR, :USER1, :DATAUSER1)"));

    bool completa = true;
    size_t i = 0;
    // The index only moves forward: by one for a line passed over, by a whole run when an order is
    // made. Suppliers 5, 5, 8, 5 give three headers, with two, one and one lines; supplier 5 then
    // has two orders, of which the first is the one service lines go to.
    while (i < linhas.size()) {
        const Linha &inicio = linhas[i];
        if (inicio.fornecedor < 1)
            completa = false;
        // The button leaves out a supplier with no authorised quantity in the list. The pop-up
        // commands do not ask for one and make the header all the same.
        const bool pode = inicio.fornecedor > 0 && (!botao || comAutorizado.contains(inicio.fornecedor));
        // The order of the tests matters: confirmaSeExiste may open a question, so it is reached
        // only for a supplier that qualifies otherwise.
        if (!pode || !confirmaSeExiste(inicio.fornecedor)) {
            ++i;
            continue;
        }
        Decimal total;
        const qint64 cabecalho = novoCabecalho(inicio.fornecedor, natureza, QVariant(), &total);
        struct Rateio {
            qint64 depto, custos;
            Decimal valor;
        };
        std::vector<Rateio> rateios;
        // True here means that no instalment is wanted any more. Pop-up commands start that way
        // and never write PC3; for the button it turns true at the first line having both a
        // department and a CONTAS text, so an order gets at most one.
        bool comParcela = !botao;
        bool parcela = false;
        for (; i < linhas.size() && linhas[i].fornecedor == inicio.fornecedor; ++i) {
            const Linha &l = linhas[i];
            // A line with nothing authorised gives no PC2 row, but it is still looked at below for
            // the cost split and the instalment.
            if (l.autorizado > Decimal()) {
                pc2.setParam(QStringLiteral("PEDIDOPC"), cabecalho);
                pc2.setParam(QStringLiteral("NUMERO"), l.produto);
                pc2.setParam(QStringLiteral("QUANTIDADE"), QVariant::fromValue(l.autorizado));
                pc2.setParam(QStringLiteral("QUANTPEDIDO"), botao ? QVariant::fromValue(l.autorizado) : QVariant());
                pc2.setParam(QStringLiteral("MARCA"), l.marca);
                // Half-even rounding sends a tie to the even digit: 1.23445 becomes 1.2344 and
                // 1.23455 becomes 1.2346. The pop-up commands store the price as it was read.
                pc2.setParam(QStringLiteral("UNITARIO"),
                             QVariant::fromValue(botao ? l.valor.rounded(4, Decimal::Rounding::HalfEven) : l.valor));
                pc2.setParam(QStringLiteral("ENTREGA"), l.entrega);
                pc2.setParam(QStringLiteral("FATOR"), botao ? fator(l.medida) : QVariant(1));
                pc2.exec();
            }
            if (comRateio && temValor(l.depto) && !l.contas.isEmpty()) {
                // A line whose CONTAS names no existing account stays out of the split, so the PC4
                // rows can add up to less than the order's total.
                if (const auto custos = contaDeCusto(l.contas)) {
                    const qint64 depto = l.depto.toLongLong();
                    // Lines of the same department and account share one row: 10 at 2.50 and 4 at
                    // 1.25 make a single PC4 row of 30.00.
                    auto it = std::find_if(rateios.begin(), rateios.end(),
                                           [&](const Rateio &r) { return r.depto == depto && r.custos == *custos; });
                    if (it == rateios.end())
                        it = rateios.insert(rateios.end(), Rateio{depto, *custos, Decimal()});
                    it->valor += l.autorizado * l.valor;
                }
            }
            if (!comParcela && temValor(l.depto) && !l.contas.isEmpty())
                parcela = comParcela = true;
        }
        // The header's total is its lines' as the order screen computes it: the signatures an
        // order needs and the first instalment both go by it.
        total = TotalBrutoPC(m_tr, cabecalho, Decimal());
        {
            Query t(m_tr);
            t.setSql(QStringLiteral("UPDATE PC1 SET TOTAL = :TOTAL WHERE NUMERO = :NUMERO"));
            t.setParam(QStringLiteral("TOTAL"), QVariant::fromValue(total));
            t.setParam(QStringLiteral("NUMERO"), cabecalho);
            t.exec();
        }
        if (parcela) {
            pc3.setParam(QStringLiteral("NUMERO"), cabecalho);
            pc3.setParam(QStringLiteral("AGORA"), QDateTime::currentDateTime());
            pc3.setParam(QStringLiteral("VALOR"), QVariant::fromValue(total));
            pc3.exec();
            // Tells geraServicos which orders have an instalment to raise once services are added.
            m_comParcela.insert(cabecalho);
        }
        for (const Rateio &r : rateios) {
            pc4.setParam(QStringLiteral("NUMEROCPR"), cabecalho);
            pc4.setParam(QStringLiteral("DEPTO"), r.depto);
            pc4.setParam(QStringLiteral("CUSTOS"), r.custos);
            // Rounded once, on the sum. Two lines of 0.125 give 0.25 this way; rounded one by one
            // they would give 0.12 twice, that is 0.24.
            pc4.setParam(QStringLiteral("VALOR"), QVariant::fromValue(r.valor.rounded(2, Decimal::Rounding::HalfEven)));
            pc4.setParam(QStringLiteral("USER1"), m_usuario);
            pc4.setParam(QStringLiteral("DATAUSER1"), QDateTime::currentDateTime());
            pc4.exec();
        }
    }
    return completa;
}

// Reads m_gerados, where orders made only for service lines are listed too, so it has to run after
// executa and before another command clears the list. With nothing made, the success text is not
// shown at all.
void GeracaoAF::informaGerados(const QString &sucesso) const
{
    if (m_gerados.isEmpty()) {
        Prompter::current().information(QStringLiteral("Nenhuma A.F. foi gerada."));
        return;
    }
    QStringList numeros;
    for (qint64 n : m_gerados)
        numeros << QString::number(n);
    Prompter::current().information(sucesso + u'\r'
                                    + (numeros.size() == 1 ? QStringLiteral("A.F. gerada: ") : QStringLiteral("A.F. geradas: "))
                                    + numeros.join(QStringLiteral(", ")));
}

// The answer holds for the whole command: a supplier whose lines lie in several runs, or who
// has service lines too, is asked once, and a supplier passed over gets nothing of this
// command, product lines and service lines alike.
bool GeracaoAF::confirmaSeExiste(qint64 fornecedor)
{
    // The stored answer also keeps the query from finding this command's own work: when a
    // supplier's second run comes up, the order made for the first is already in PC1 under the
    // same quotation and would raise the question.
    if (const auto it = m_decisoes.constFind(fornecedor); it != m_decisoes.cend())
        return *it;
    Query q(m_tr);
    q.setSql(QStringLiteral("SELECT FIRST 1 NUMERO FROM PC1 WHERE CLIFOR = :F AND COTACAO = :C"));
    q.setParam(QStringLiteral("F"), fornecedor);
    q.setParam(QStringLiteral("C"), m_numero);
    q.open();
    // The user is asked only when a row was found, and any answer but Yes counts as no.
    const bool gera = q.eof()
                      || Prompter::current().message(Kind::Warning,
                                                     QStringLiteral("Pedido já encontrado para o fornecedor ")
                                                         + QString::number(fornecedor) + u'\r'
                                                         + QStringLiteral("Deseja gerar pedido novamente?"),
                                                     Prompter::Yes | Prompter::No)
                             == Prompter::mrYes;
    m_decisoes.insert(fornecedor, gera);
    return gera;
}

// Inserts a header and records it in m_gerados and, if it is the supplier's first, in
// m_pedidoDoFornecedor. Both the walk and the service lines come through here, so the two records
// stay complete.
qint64 GeracaoAF::novoCabecalho(qint64 fornecedor, const QString &natureza, const QVariant &observacao, Decimal *total)
{
    Query q(m_tr);
    // NUMERO goes in as 0, and the key used from then on is the one RETURNING gives back. The
    // delivery date is the order's day plus the supplier's PRAZOENTREGA: 10 March with 5 days
    // gives 15 March, and a null term gives a null date. The cast gives the parameter a definite
    // type inside DATEADD.
    q.setSql(QStringLiteral(
        "INSERT INTO PC1 (NUMERO, COTACAO, CODIGO, A_CODIGO1, TIPO, TOTAL, DESCONTO, IMPOSTO, PARCELA, CLIFOR, DATA,\n"
        " DATAENTR, NATUREZA, DATAUSER1, OBSERVACAO)\n"
        "VALUES (0, :COTACAO, :USUARIO, :USUARIO, 'P-Pedido', 0, 0, 0, 0, :CLIFOR, :DATA,\n"
        " DATEADD(DAY, (SELECT PRAZOENTREGA FROM CADASTRO WHERE FORNECEDOR = :CLIFOR), CAST(:DATA AS TIMESTAMP)),\n"
        " :NATUREZA, :DATA, :OBSERVACAO)\n"
        "RETURNING NUMERO, TOTAL"));
    q.setParam(QStringLiteral("COTACAO"), m_numero);
    q.setParam(QStringLiteral("USUARIO"), m_usuario);
    q.setParam(QStringLiteral("CLIFOR"), fornecedor);
    q.setParam(QStringLiteral("DATA"), hoje());
    q.setParam(QStringLiteral("NATUREZA"), natureza);
    q.setParam(QStringLiteral("OBSERVACAO"), observacao);
    q.exec();
    if (total)
        *total = q.field(1).asDecimal();
    const qint64 numero = q.field(0).asLargeInt();
    m_gerados.push_back(numero);
    // Only the first order is kept, so a supplier with several runs has its service lines gathered
    // on one order.
    if (!m_pedidoDoFornecedor.contains(fornecedor))
        m_pedidoDoFornecedor.insert(fornecedor, numero);
    return numero;
}

// Each service line goes with the order this command made for its supplier; a supplier that got
// none has one made for its service lines, marked as a service order, unless the quotation
// already has an order of the supplier and the user passed the supplier over. A line without
// supplier is passed over.
void GeracaoAF::geraServicos()
{
    Query s(m_tr);
    s.setSql(QStringLiteral("SELECT S.FORNECEDOR, S.QUANTIDADE, S.UNITARIO, S.DESCONTO, S.DESCRICAO\n"
                            "FROM SERVICOS_AF S LEFT JOIN CADASTRO ON CADASTRO.FORNECEDOR = S.FORNECEDOR\n"
                            "WHERE S.AF = :C ORDER BY CADASTRO.NOME, S.SEQUENCIA"));
    s.setParam(QStringLiteral("C"), m_numero);
    Query linha(m_tr);
    linha.setSql(QStringLiteral("INSERT INTO PC_SERVICOS (SEQUENCIA, PEDIDOPC, QUANTIDADE, UNITARIO, DESCONTO, "
                                "DESCRICAO) VALUES (0, :PEDIDOPC, :QUANTIDADE, :UNITARIO, :DESCONTO, :DESCRICAO)"));
    const QString natureza = naturezaBotao();
    QSet<qint64> servidos;
    for (s.open(); !s.eof(); s.next()) {
        const qint64 fornecedor = s.field(0).asLargeInt();
        if (fornecedor < 1)
            continue;
        // A supplier without an order gives 0, the default of value().
        qint64 pedido = m_pedidoDoFornecedor.value(fornecedor);
        if (pedido == 0) {
            // Answered from m_decisoes if the walk has already asked, so a supplier passed over
            // there is passed over here without a second question.
            if (!confirmaSeExiste(fornecedor))
                continue;
            // Also enters the order in m_pedidoDoFornecedor, so the supplier's next service line
            // finds it instead of making another header.
            pedido = novoCabecalho(fornecedor, natureza, QStringLiteral("A.F. de serviço"), nullptr);
        }
        linha.setParam(QStringLiteral("PEDIDOPC"), pedido);
        linha.setParam(QStringLiteral("QUANTIDADE"), s.field(1).value());
        linha.setParam(QStringLiteral("UNITARIO"), s.field(2).value());
        linha.setParam(QStringLiteral("DESCONTO"), s.field(3).value());
        linha.setParam(QStringLiteral("DESCRICAO"), s.field(4).value());
        linha.exec();
        // A set, so an order with several service lines has its instalment updated once, after the
        // last line is in.
        servidos.insert(pedido);
    }
    // The order's one instalment covers what it commits, its services included.
    Query parcela(m_tr);
    parcela.setSql(QStringLiteral("UPDATE PC3 SET VALOR = (SELECT LIQUIDO FROM PC1 WHERE NUMERO = :N) WHERE NUMERO = :N"));
    for (const qint64 pedido : std::as_const(servidos)) {
        // Orders made for services alone, and product orders without an instalment, have no PC3
        // row from this command to update.
        if (!m_comParcela.contains(pedido))
            continue;
        parcela.setParam(QStringLiteral("N"), pedido);
        parcela.exec();
    }
}

void GeracaoAF::fechaCotacao()
{
    Dataset &p = m_cot.Pedido;
    if (!p.active() || p.isEmpty())
        return;
    // Written through the screen's dataset, so the quotation on display carries the mark. It is
    // the last step of the body: an error in the walk or the services leaves the quotation
    // unclosed.
    p.edit();
    p.fieldByName("FECHADO").setValue(QStringLiteral("S"));
    p.post();
}

// ---------------------------------------------------------------- lookups

std::optional<qint64> ContaDeCusto(TDados &dados, const QString &contas)
{
    // The whole text has to be a number: an empty text or 12.3 fails the conversion and names no
    // account.
    bool ok = false;
    const qint64 chave = contas.toLongLong(&ok);
    Transaction *fin = dados.sgbd().TransFinanceiro();
    if (!ok || !fin)
        return std::nullopt;
    Query q(*fin);
    q.setSql(QStringLiteral("SELECT CUSTOS FROM CUSTOS WHERE CUSTOS = :K"));
    q.setParam(QStringLiteral("K"), chave);
    q.open();
    if (q.eof())
        return std::nullopt;
    // The query only proves that the account exists; the key returned is the number read from the
    // text.
    return chave;
}

std::optional<qint64> GeracaoAF::contaDeCusto(const QString &contas)
{
    // A missing account is stored too, as an empty optional, so it is looked up once per command
    // and not again for each line naming it.
    if (auto it = m_contas.constFind(contas); it != m_contas.constEnd())
        return *it;
    const std::optional<qint64> r = ContaDeCusto(m_dados, contas);
    m_contas.insert(contas, r);
    return r;
}

QVariant GeracaoAF::fator(const QVariant &medida)
{
    if (medida.isNull() || !medida.isValid())
        return 1;
    const int unidade = medida.toInt();
    if (auto it = m_fatores.constFind(unidade); it != m_fatores.constEnd())
        return *it;
    Query q(m_tr);
    q.setSql(QStringLiteral("SELECT FATOR FROM MEDIDAS WHERE UNIDADE = :U"));
    q.setParam(QStringLiteral("U"), unidade);
    q.open();
    // A unit that is not in MEDIDAS, or has a null factor, counts as 1, and that answer is cached
    // like a real one.
    const QVariant f = q.eof() || q.field(0).isNull() ? QVariant(1) : q.field(0).value();
    m_fatores.insert(unidade, f);
    return f;
}

// For the button: the text of the ESTOQUE column itself, cut to ten characters and then trimmed.
// Empty when no quotation is open or the column is null.
QString GeracaoAF::naturezaBotao() const
{
    const Dataset &p = m_cot.Pedido;
    if (!p.active() || p.isEmpty() || p.fieldByName("ESTOQUE").isNull())
        return {};
    return p.fieldByName("ESTOQUE").asString().left(10).trimmed();
}

// For the pop-up commands: the name of the stock, and only of an active one; otherwise empty. It
// trims before cutting, so leading blanks do not use up any of the ten characters.
QString GeracaoAF::naturezaPopup() const
{
    const Dataset &p = m_cot.Pedido;
    if (!p.active() || p.isEmpty() || p.fieldByName("ESTOQUE").isNull())
        return {};
    Query q(m_tr);
    q.setSql(QStringLiteral("SELECT A_NOME FROM ESTOQUE WHERE ESTOQUE = :E AND ATIVO = 'S'"));
    q.setParam(QStringLiteral("E"), p.fieldByName("ESTOQUE").asLargeInt());
    q.open();
    return q.eof() ? QString() : q.field(0).asString().trimmed().left(10);
}
