/*
 * Checks a purchase order's values against the yearly budget of their accounts and records the
 * commitment in the finance database. wListaConta and wListaValor come in as parallel lists;
 * FormActivate turns them into the lines of Analise, and ConfirmarEmpenho works on those, so
 * activation has to come first. Purchase data is read from one database and the commitment is
 * written to another, through the datasets of a TEmpenho that is borrowed from the screen or
 * created here. That TEmpenho lives for one generation and is released whether the generation
 * succeeds or fails.
 */
#include "purchasing/TAnaliseOrcamento.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/UnidadeDeTrabalho.h"
#include "purchasing/TEmpenho.h"
#include "ui/ValorDigitado.h"

#include <QHash>
#include <QMap>

namespace {

using Kind = Prompter::Kind;

} // namespace

TAnaliseOrcamento::TAnaliseOrcamento(TDados &dados, QObject *parent) : QObject(parent), m_dados(dados) {}

// Defined here, where TEmpenho is a complete type, because destroying the one held by
// m_empenhoProprio requires it.
TAnaliseOrcamento::~TAnaliseOrcamento() = default;

// Callers use the reference without a test, so this relies on recusa not returning when there is
// no finance database.
Transaction &TAnaliseOrcamento::financeiro() const
{
    Transaction *t = m_dados.sgbd().TransFinanceiro();
    if (!t)
        recusa(Kind::Error, QStringLiteral("Banco de dados financeiro não configurado"));
    return *t;
}

// Merges the two lists into one entry per account, in order of first appearance. leLinhas depends
// on that uniqueness when it looks up an account's value.
QList<std::pair<qint64, Decimal>> TAnaliseOrcamento::ValoresPorConta() const
{
    QList<std::pair<qint64, Decimal>> r;
    for (qsizetype i = 0; i < wListaConta.size(); ++i) {
        bool ok = false;
        const qint64 conta = wListaConta[i].trimmed().toLongLong(&ok);
        const QString texto = i < wListaValor.size() ? wListaValor[i] : QString();
        const std::optional<Decimal> valor = ValorDigitado::numero(texto);
        if (!ok || !valor)
            recusa(Kind::Error, QStringLiteral("'%1' não é um valor numérico válido").arg(ok ? texto : wListaConta[i]));
        // Each value is rounded to three places, halves to the even digit, before it is added.
        // Twice 10.0005 on one account gives 10.000 + 10.000 = 20.000, not 20.001.
        const Decimal v = valor->rounded(3, Decimal::Rounding::HalfEven);
        auto it = std::find_if(r.begin(), r.end(), [conta](const auto &p) { return p.first == conta; });
        if (it == r.end())
            r.push_back({conta, v});
        else
            it->second += v;
    }
    return r;
}

QList<TAnaliseOrcamento::Linha> TAnaliseOrcamento::leLinhas(bool soDoPedido)
{
    const QList<std::pair<qint64, Decimal>> valores = ValoresPorConta();
    QList<Linha> linhas;
    QVariantMap params{{QStringLiteral("ANO"), wAno}};
    QString contas;
    if (soDoPedido) {
        // With no accounts the condition would read "IN ()", which is not valid SQL, so the empty
        // result is returned at once.
        if (valores.isEmpty())
            return linhas;
        QStringList marcas;
        for (qsizetype i = 0; i < valores.size(); ++i) {
            // One placeholder per account: two accounts give "O.CUSTOS IN (:C0,:C1)", and params
            // holds the matching values under the same names.
            marcas << QStringLiteral(":C%1").arg(i);
            params.insert(QStringLiteral("C%1").arg(i), valores[i].first);
        }
        contas = QStringLiteral(" AND O.CUSTOS IN (%1)").arg(marcas.join(u','));
    }
    Transaction &tr = financeiro();
    // One row per budget row, with its own budget and supplements; the balance before and after
    // the order is the account's, the one its commitment line stores.
    Query q(tr);
    // The outer join keeps a budget row whose account is missing from CUSTOS, with code and name
    // left blank. Supplements count only when dated within wAno.
    q.setSql(QStringLiteral("SELECT O.CUSTOS, C.CONTAS, SUBSTRING(C.A_NOME FROM 1 FOR 40), O.ORCAMENTO, "
                            "(SELECT SUM(L.VALOR) FROM ORCAMENTOLOG L WHERE L.ORCAMENTO_ID = O.INDICE "
                            " AND L.DATA1 BETWEEN :INICIO AND :FIM) "
                            "FROM ORCAMENTO O LEFT JOIN CUSTOS C ON C.CUSTOS = O.CUSTOS "
                            "WHERE O.ANO = :ANO")
             + contas + QStringLiteral(" ORDER BY O.CUSTOS, O.INDICE"));
    params.insert(QStringLiteral("INICIO"), QDate(wAno, 1, 1));
    params.insert(QStringLiteral("FIM"), QDate(wAno, 12, 31));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    for (q.open(); !q.eof(); q.next()) {
        Linha l;
        l.custos = q.field(0).asLargeInt();
        l.contas = q.field(1).asString().trimmed();
        l.nome = q.field(2).asString().trimmed();
        l.orcamento = q.field(3).asDecimal();
        l.suplementacao = q.field(4).asDecimal();
        linhas.push_back(l);
    }
    q.close();

    // Keeps each account's balance after its first lookup, so several budget rows of one account
    // cost one query and show the same figure.
    QHash<qint64, Decimal> saldos;
    for (Linha &l : linhas) {
        auto saldo = saldos.constFind(l.custos);
        if (saldo == saldos.cend())
            saldo = saldos.insert(l.custos, TEmpenho::SaldoDaConta(tr, l.custos, wAno).saldo());
        l.anterior = *saldo;
        for (const auto &[conta, valor] : valores)
            if (conta == l.custos)
                l.valor = valor;
        // A balance of 1000.00 and an order value of 250.00 leave 750.00. With two budget rows for
        // the account, both show these same figures; the value is not split between them.
        l.saldo = l.anterior - l.valor;
        wPodeEmpenhar = l.saldo >= Decimal();
    }
    return linhas;
}

// Resets what an earlier activation left and loads the order's accounts. PodeConfirmar says only
// that budget rows were found; whether the balance suffices is decided in ConfirmarEmpenho.
void TAnaliseOrcamento::FormActivate()
{
    Historico.clear();
    wPodeEmpenhar = false;
    w_Lista = wListaConta.join(u',');
    Analise = leLinhas(true);
    PodeConfirmar = !Analise.isEmpty();
    if (Analise.isEmpty())
        Prompter::current().warning(QStringLiteral("Não encontrado Orçamento para as Contas Informadas!"));
}

void TAnaliseOrcamento::LeOrcamentoDoAno()
{
    Orcamento = leLinhas(false);
}

bool TAnaliseOrcamento::ConfirmarEmpenho()
{
    // The history is required because it opens the OBS text of the commitment.
    if (Historico.trimmed().isEmpty()) {
        Prompter::current().information(QStringLiteral("Por favor informe um histórico para o Empenho!"));
        return false;
    }
    for (const Linha &l : Analise)
        if (l.saldo < Decimal()) {
            Prompter::current().warning(QStringLiteral("Não é possível gerar empenho pois não há saldo suficiente!"));
            return false;
        }
    try {
        // A SilentAbort ends with false and no further message, whereas a plain false from the
        // generation falls through to the general error below.
        if (GeraEmpenhoPedido())
            return true;
    } catch (const SilentAbort &) {
        return false;
    }
    Prompter::current().message(Kind::Error, QStringLiteral("Problames ao gerar o registro de empenho!"));
    return false;
}

int TAnaliseOrcamento::DepartamentoPedido()
{
    Query q(m_dados.sgbd().TransZelva());
    q.setSql(QStringLiteral("SELECT FIRST 1 DEPTO FROM PC4 WHERE NUMEROCPR = :N ORDER BY SEQUENCIA"));
    q.setParam(QStringLiteral("N"), wPedidoCompra);
    q.open();
    // Takes the department of the order's first cost row; a missing row, a null or a negative
    // number all give 0.
    const int depto = q.eof() || q.field(0).isNull() ? 0 : int(q.field(0).asLargeInt());
    return depto > 0 ? depto : 0;
}

bool TAnaliseOrcamento::GeraEmpenhoPedido()
{
    // Fetched first, so a missing finance database is refused before a commitment screen is
    // opened.
    Transaction &tr = financeiro();
    TEmpenho &e = telaEmpenho();
    // A generation that ends without its note does not leave the screen behind.
    struct Libera {
        TAnaliseOrcamento *a;
        ~Libera()
        {
            if (a)
                a->liberaTelaEmpenho();
        }
    } libera{this};
    {
        Query q(tr);
        // An order that already has a commitment gets no second one: its note is shown, the one
        // with the lowest id if there are several, and that counts as success.
        q.setSql(QStringLiteral("SELECT EMPENHO_ID FROM EMPENHO WHERE PC1_ID = :N ORDER BY EMPENHO_ID"));
        q.setParam(QStringLiteral("N"), wPedidoCompra);
        q.open();
        if (!q.eof()) {
            libera.a = nullptr;
            ImprimeNotaEmpenho(q.field(0).asLargeInt());
            return true;
        }
    }

    Query pc(m_dados.sgbd().TransZelva());
    pc.setSql(QStringLiteral("SELECT CLIFOR, DATA, TOTAL, DATAENTR, COTACAO FROM PC1 WHERE NUMERO = :N"));
    pc.setParam(QStringLiteral("N"), wPedidoCompra);
    pc.open();
    if (pc.eof()) {
        Prompter::current().warning(QStringLiteral("Pedido de compra não encontrado impossível gerar empenho!"));
        return false;
    }

    // Every account is checked before anything is written: a commitment is never left with
    // part of its lines.
    for (const Linha &l : Analise)
        if (l.custos < 1)
            recusa(Kind::Warning, QStringLiteral("Não foi encontrada a conta contábil para fazer o empenho, por favor "
                                                 "checar no Módulo Financeiro >> Cadastros >> Natureza de Operações."));

    const QDateTime agora = QDateTime::currentDateTime();
    // For order 45 from quotation 12 the text is the history, then "Pedido de Compra nº:45", then
    // "Cotação nº:12", each on its own line.
    const QString obs = Historico.trimmed() + QStringLiteral("\r\nPedido de Compra nº:") + QString::number(wPedidoCompra)
                        + QStringLiteral("\r\nCotação nº:") + (pc.field(4).isNull() ? QString() : pc.field(4).asString().trimmed());
    {
        UnidadeDeTrabalho unidade(tr);
        try {
            e.Incluir();
            Dataset &cab = e.Empenho;
            // The budget year comes from the order's date, not from today or from wAno.
            cab.fieldByName("ORCAMENTO_ANO").setValue(pc.field(1).asDateTime().date().year());
            cab.fieldByName("FORNECEDOR").setValue(pc.field(0).value());
            cab.fieldByName("DEPTO_ID").setValue(DepartamentoPedido());
            cab.fieldByName("TP_EMPENHO").setValue(1);
            cab.fieldByName("DATA").setValue(agora);
            // Thirty calendar days: a commitment made on 10 March is valid until 9 April.
            cab.fieldByName("VALIDADE").setValue(agora.addDays(30));
            cab.fieldByName("VALOR").setValue(pc.field(2).value());
            cab.fieldByName("DATA_ENTREGA").setValue(pc.field(3).value());
            cab.fieldByName("OBS").setValue(obs);
            cab.fieldByName("PC1_ID").setValue(wPedidoCompra);
            cab.fieldByName("STATUS").setValue(1);
            // The header is saved before the first line is appended, and both belong to the same
            // unit of work.
            e.Gravar();
            // One line per account, however many budget rows it has: the order's value on it
            // is committed once.
            QList<qint64> feitas;
            for (const Linha &l : Analise) {
                // With two budget rows for an account worth 250.00, this writes one line of 250.00
                // instead of two adding up to 500.00.
                if (feitas.contains(l.custos))
                    continue;
                feitas << l.custos;
                e.Empenho2.append();
                e.Empenho2.fieldByName("CUSTOS_ID").setValue(l.custos);
                e.Empenho2.fieldByName("VALOR").setAsDecimal(l.valor);
                e.Empenho2.post();
            }
            unidade.confirma();
        } catch (...) {
            // Drops half-entered rows, lines before header, so the datasets do not stay in edit
            // mode. The exception then goes on and the unit ends without its confirma.
            for (Dataset *d : {&e.Empenho2, &e.Empenho})
                if (d->isEditing())
                    d->cancel();
            throw;
        }
    }
    libera.a = nullptr;
    // The id is read before the call starts. The call releases the TEmpenho, so e must not be used
    // after this line.
    ImprimeNotaEmpenho(e.EmpenhoMostrado());
    return true;
}

void TAnaliseOrcamento::ImprimeNotaEmpenho(qint64 empenhoId)
{
    // The order matters: the commitment is loaded and its note shown while the screen still
    // exists, then the screen is released, and only then is the purchase order displayed again.
    if (m_empenho)
        m_empenho->MostraEmpenho(empenhoId);
    if (mostraNota)
        mostraNota(empenhoId);
    liberaTelaEmpenho();
    if (wPedidoCompra > 0 && reapresentaPedido)
        reapresentaPedido();
}

// Returns the TEmpenho already in use, or else one opened by the screen's callback, or else an own
// one, which needs Cria before use. Only the last fills m_empenhoProprio, and that is how the
// release tells them apart.
TEmpenho &TAnaliseOrcamento::telaEmpenho()
{
    if (m_empenho)
        return *m_empenho;
    if (abreTelaEmpenho) {
        m_empenho = &abreTelaEmpenho();
    } else {
        m_empenhoProprio = std::make_unique<TEmpenho>(m_dados);
        m_empenhoProprio->Cria();
        m_empenho = m_empenhoProprio.get();
    }
    return *m_empenho;
}

void TAnaliseOrcamento::liberaTelaEmpenho()
{
    // The screen keeps nothing from one generation to the next.
    const bool daTela = m_empenho && !m_empenhoProprio;
    m_empenho = nullptr;
    m_empenhoProprio.reset();
    if (daTela && fechaTelaEmpenho)
        fechaTelaEmpenho();
}
