/*
 * Moves the stock items dispensed to an attendance, net of returns, into the bill lines of its
 * treatment. Executa checks the sheet and the treatment, asks the user, refreshes the sheet and
 * has SomaItens group exits and returns by product. Drena then locks the treatment through
 * Reserva, turns the products into priced lines with Prepara and posts them with Grava; Prepara
 * looks up what is already billed, so it must run under the lock. Lines the user declines to bill
 * again wait in m_puladas until Executa passes them to TextoFinal.
 */
#include "patientcare/DrenagemConta.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/MomentoDoLote.h"
#include "core/PrecosConvenioLote.h"
#include "core/RestricoesConvenioLote.h"
#include "core/TDados.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/TravaLinha.h"
#include "documento/UnidadeDeTrabalho.h"
#include "patientcare/TAuditConta.h"

#include <QHash>
#include <QSet>

#include <algorithm>

#include <limits>

namespace {

const QString NadaImportado = QStringLiteral("ATENÇÃO! NADA FOI IMPORTADO PARA CONTA");
const QString Impossivel = QStringLiteral("drenar itens de mat/med.");
// The bill's QUANTIDADE is a SMALLINT.
constexpr int QuantidadeMaxima = 32767;
// Longest list a question or refusal names line by line.
constexpr int ListaMaxima = 25;

// Joins the lines with carriage returns and cuts a long list: 30 lines show the first 25 and then
// "... e mais 5 itens".
QString lista(const QStringList &linhas)
{
    if (linhas.size() <= ListaMaxima)
        return linhas.join(u'\r');
    return linhas.mid(0, ListaMaxima).join(u'\r') + QStringLiteral("\r... e mais %1 itens").arg(linhas.size() - ListaMaxima);
}

QString rotulo(const DrenagemConta::Item &i)
{
    return QString::number(i.produto) + QStringLiteral(" - ") + i.nome.trimmed();
}

QString quantidade(Decimal q)
{
    return q.toString().replace(u'.', u',');
}

// A null field gives an invalid QDate, which Qt orders before every valid date; SomaItens compares
// the result without testing it.
QDate data(const Field &f)
{
    return f.isNull() ? QDate() : f.asDateTime().date();
}

} // namespace

// The data module and the billing connection are taken from the sheet once, here. m_dados may be
// null: Executa tests it before anything else, and the methods it calls use it without asking
// again.
DrenagemConta::DrenagemConta(TAuditConta &tela) : m_tela(tela), m_dados(tela.dados()), m_fatura(tela.fatura()) {}

// Gives one Item per product, in the order the products first appear, exits before returns. Exits
// 10 (quantity 5) and 12 (quantity 3) of a product with a return of 2 become saida 8, devolucao 2,
// sequencia 10 and saidas 10 and 12. A closed dataset counts as empty, and both are left at their
// end.
DrenagemConta::Itens DrenagemConta::SomaItens(Dataset &saidas, Dataset &devolucoes, const QDate &inicioTratamento)
{
    Itens r;
    // Holds positions in r.itens and not pointers, because an append may move the elements. For
    // the same reason the reference that item returns is good only until the next call to it.
    QHash<qint64, qsizetype> posicao;
    const auto item = [&](Dataset &ds, bool saida) -> Item & {
        const qint64 produto = ds.fieldByName("CODIGOMM").asLargeInt();
        const auto it = posicao.constFind(produto);
        if (it != posicao.constEnd())
            return r.itens[*it];
        Item novo;
        novo.produto = produto;
        novo.nome = ds.fieldByName("A_NOME").asString();
        // Name, exit number and cost centre come from the product's first row; later rows only add
        // to the quantities and to saidas. A product seen only among the returns has no exit to
        // name and keeps 0.
        novo.sequencia = saida ? ds.fieldByName("SEQUENCIA").asLargeInt() : 0;
        novo.ccusto = ds.fieldByName("CCUSTO").asInteger();
        posicao.insert(produto, r.itens.size());
        r.itens.append(novo);
        return r.itens.last();
    };
    if (saidas.active())
        for (saidas.first(); !saidas.eof(); saidas.next()) {
            Item &i = item(saidas, true);
            i.saida += saidas.fieldByName("QUANTIDADE").asDecimal();
            i.saidas.append(saidas.fieldByName("SEQUENCIA").asLargeInt());
            // An exit without a date counts as earlier than the treatment, since an invalid date
            // sorts first. When the treatment itself has no start date, no row is earlier and both
            // flags stay false.
            r.saidaAnterior = r.saidaAnterior || data(saidas.fieldByName("DATA")) < inicioTratamento;
        }
    if (devolucoes.active())
        for (devolucoes.first(); !devolucoes.eof(); devolucoes.next()) {
            item(devolucoes, false).devolucao += devolucoes.fieldByName("QUANTIDADE").asDecimal();
            r.devolucaoAnterior =
                r.devolucaoAnterior || data(devolucoes.fieldByName("DATA")) < inicioTratamento;
        }
    return r;
}

// Business unit used when an item's cost centre gives none: the treatment's own, else that of the
// attendance's specialty, else 0. Plans other than 3 get 0 without a query.
int DrenagemConta::UnidadeTratamento(int plano, int tratamento, const QString &especialidade)
{
    if (plano != 3)
        return 0;
    Query q(m_fatura);
    q.setSql(QStringLiteral("select unidadenegocio from tratamento\n"
                            "where tratamento = :TRATAMENTO and unidadenegocio is not null "));
    q.setParam(QStringLiteral("TRATAMENTO"), tratamento);
    q.open();
    if (!q.eof())
        return q.field(0).asInteger();
    q.close();
    q.setSql(QStringLiteral("select unidadenegocioint from especialidade\n"
                            "where codesp = :CODESP and unidadenegocioint is not null "));
    q.setParam(QStringLiteral("CODESP"), especialidade);
    q.open();
    return q.eof() ? 0 : q.field(0).asInteger();
}

// Runs the whole drain from the sheet's current state. The steps after each recusa rely on it not
// returning: they use the values just checked without testing them again.
void DrenagemConta::Executa()
{
    TAuditConta &t = m_tela;
    if (!m_dados)
        return;
    // The queries would span every attendance, and their lines would all land in this bill.
    if (t.w_TodasContas)
        recusa(Prompter::Kind::Warning, QStringLiteral("Desmarque \"Todas as Contas\": a drenagem lança na conta somente os "
                                                       "itens do atendimento carregado."));
    bool numero = false;
    // Empty or non-numeric text leaves numero false. The number must also match the loaded patient
    // row, so a number typed over without loading its attendance is refused.
    const qint64 atendimento = t.Edit1.trimmed().toLongLong(&numero);
    if (!numero || atendimento <= 0 || !t.Paciente.active() || t.Paciente.isEmpty()
        || t.Paciente.fieldByName("CODIGOCPS").asLargeInt() != atendimento)
        recusa(Prompter::Kind::Warning, QStringLiteral("Carregue o atendimento antes de drenar os itens."));
    const int plano = t.Paciente.fieldByName("CODIGOPLA").asInteger();
    if (plano != 3 && plano != 7)
        recusa(Prompter::Kind::Warning, QStringLiteral("Somente atendimentos de internamento têm itens drenados para a "
                                                       "conta médica."));
    if (!t.AbaDrenarVisivel)
        recusa(Prompter::Kind::Warning, QStringLiteral("Usuário sem permissão para drenar itens para a conta médica."));
    Dataset &inter2 = m_dados->Inter2();
    if (!inter2.active() || inter2.isEmpty()
        || inter2.fieldByName("CODIGOINT").asLargeInt() != atendimento)
        recusa(Prompter::Kind::Warning, QStringLiteral("Escolha o tratamento do atendimento que receberá os itens."));

    // Reads the row Inter2 stands on at the moment of the call. The values needed later are
    // therefore copied into locals before the sheet is refreshed, which can leave the dataset on
    // another row.
    const auto campo = [&inter2](const char *nome) -> const Field & { return inter2.fieldByName(QString::fromLatin1(nome)); };
    const qint64 guia = campo("INTER2NO").asLargeInt();
    const QDate inicio = data(campo("A_DATA"));
    const QTime horaInicio = campo("A_HORA").isNull() ? QTime(0, 0) : campo("A_HORA").asDateTime().time();
    if (!campo("A_DATADIA").isNull())
        recusa(Prompter::Kind::Warning, QStringLiteral("Conta com data de fechamento. impossível\r") + Impossivel);
    if (!campo("A_ENVIO").isNull())
        recusa(Prompter::Kind::Warning, QStringLiteral("Conta com data de envio. Impossível\r") + Impossivel);
    if (campo("FATURANO").asLargeInt() > 0)
        recusa(Prompter::Kind::Warning,
               QStringLiteral("Conta Fechada Nº ") + campo("FATURANO").asString() + QStringLiteral(". impossível\r") + Impossivel);
    if (!campo("A_DATAFIM").isNull())
        recusa(Prompter::Kind::Warning, QStringLiteral("Conta com data final de tratamento. Impossível\r") + Impossivel);
    const QTime hora = QTime::fromString(t.w_hora.trimmed(), QStringLiteral("HH:mm"));
    if (!hora.isValid())
        recusa(Prompter::Kind::Warning, u'"' + t.w_hora.trimmed() + QStringLiteral("\" não é uma hora válida."));
    // The date the lines will carry is the one checked, whether the drain's or the period's end.
    const QDate dataLinhas = t.CheckBox4 ? t.DataConta : t.w_Fim;
    // The start time is cut to the minute because w_hora has no seconds: a treatment started at
    // 14:30:45 accepts lines at 14:30, which a comparison with seconds would refuse.
    if (inicio.isValid() && dataLinhas == inicio && hora < QTime(horaInicio.hour(), horaInicio.minute()))
        recusa(Prompter::Kind::Warning,
               QStringLiteral("Conta com Hora Inicial de tratamento > que Hora de importação. Impossível\r") + Impossivel);
    if (inicio.isValid() && dataLinhas < inicio)
        recusa(Prompter::Kind::Warning,
               QStringLiteral("Conta com data Inicial de tratamento < que data de importação. Impossível\r") + Impossivel);

    if (!Prompter::current().confirm(QStringLiteral("O procedimento irá importar dados do Estoque. Tem Certeza?")))
        return;

    Tratamento trat;
    trat.atendimento = atendimento;
    trat.numero = campo("TRATAMENTO").asInteger();
    trat.nome = campo("NOME").asString();
    trat.convenio = campo("CONVENIO").asInteger();
    t.w_Tratamento = QString::number(trat.numero);
    t.w_ImprimeClick();
    // The sheet reopened the treatments; the lines go to the guide that passed the checks.
    if (!inter2.active() || !inter2.locate(QStringLiteral("INTER2NO"), guia))
        recusa(Prompter::Kind::Warning, QStringLiteral("O tratamento escolhido não está mais no atendimento.\r") + NadaImportado);

    // Summed only after the refresh and after the guide was found again, so the totals come from
    // the queries as the refresh left them.
    const Itens itens = SomaItens(t.ConsultaSaida, t.ConsultaDevolucao, inicio);
    // Exits from before the treatment stop the drain outright, while early returns only raise a
    // question.
    if (itens.saidaAnterior) {
        Prompter::current().information(QStringLiteral("Atenção!\rExistem itens dispensados do estoque cuja data\r"
                                                       "é inferior a data inicial do tratamento\r")
                                        + NadaImportado);
        return;
    }
    if (itens.devolucaoAnterior
        && !Prompter::current().confirm(QStringLiteral("Atenção!\rExistem itens de Devolução do estoque cuja data\r"
                                                       "é inferior a data inicial do tratamento. Deseja Continuar")))
        return;

    // The bill lines carry the loaded attendance: the shared row may have moved since it loaded.
    t.PosicionaAtendimento(atendimento);
    trat.unidade = UnidadeTratamento(plano, trat.numero, t.Paciente.fieldByName("ESPECIALIDADE").asString());
    const QList<Linha> lancadas = Drena(guia, trat, itens.itens, dataLinhas, hora);

    // SomaItens walked both queries to their end; this puts the sheet's lists back on their first
    // row.
    if (t.ConsultaSaida.active())
        t.ConsultaSaida.first();
    if (t.ConsultaDevolucao.active())
        t.ConsultaDevolucao.first();
    Prompter::current().information(TextoFinal(trat.nome, lancadas, m_puladas));
}

// Turns the products into bill lines without posting any. Refusals are gathered over all items and
// reported together, then come the questions about fractions and about items already billed. The
// result holds the lines to post; those held back go to m_puladas, which is emptied first so that
// nothing from an earlier drain is reported.
QList<DrenagemConta::Linha> DrenagemConta::Prepara(const Tratamento &t, const QList<Item> &itens, const QDate &data,
                                                   const QTime &hora)
{
    m_puladas.clear();
    Dataset &convenio = m_dados->Convenio();
    if (!convenio.active())
        convenio.open();
    // The insurer of the treatment must be the current row before prices are asked for, and a
    // missing one ends the drain here.
    if (!convenio.locate(QStringLiteral("CONVENIO"), t.convenio))
        recusa(Prompter::Kind::Warning,
               QStringLiteral("O convênio %1 do tratamento não está cadastrado.\r").arg(t.convenio) + NadaImportado);

    Query unidade(m_fatura);
    unidade.setSql(QStringLiteral("SELECT CODIGO FROM UNIDADENEGOCIO WHERE CCUSTO = :CCUSTO"));

    // Priced all at once: a few statements for the drain, not a few per line.
    QList<qint64> aPrecificar;
    // Products returned in full have nothing to bill, so they are neither priced here nor turned
    // into lines below.
    for (const Item &i : itens)
        if (i.liquido() > Decimal())
            aPrecificar << i.produto;
    PrecosConvenioLote precos(*m_dados, data);
    precos.le(aPrecificar);

    QList<Linha> linhas;
    QStringList recusadas, fracionadas;
    // The items of an attendance come from a few cost centres.
    QHash<int, QVariant> unidades;
    for (const Item &i : itens) {
        const Decimal liquido = i.liquido();
        if (liquido <= Decimal())
            continue;
        Linha l;
        l.item = i;
        l.data = data;
        l.hora = hora;
        PrecosConvenioLote::Preco preco = precos.preco(i.produto);
        if (preco.bloqueado) {
            // Asked again one by one, which tells the user why it is refused.
            try {
                // When this call does return a price, the item goes on with it like the others;
                // only a SilentAbort refuses it.
                preco.valor = m_dados->PrecoMatMedConvenioBasico(int(i.produto), false, data);
            } catch (const SilentAbort &) {
                recusadas << rotulo(i) + QStringLiteral(": bloqueado para cobrança para esse convênio");
                continue;
            }
        }
        l.valor = preco.valor;
        // The insurer's own row valid at the line's date gave the price, so it decides both the
        // divisor and the packing factor of this line.
        const bool especial = preco.especial;
        Decimal multiplica = especial ? preco.fator : Decimal(1);
        // A factor of 0 would bill nothing of what was issued: it counts as none.
        if (multiplica <= Decimal())
            multiplica = Decimal(1);
        const Decimal d = preco.divisor.value_or(Decimal(1));
        // Without a special row the divisor splits the price and multiplies the quantity: a price
        // of 10.00 with divisor 4 and a net of 3 gives 12 units at 2.50. With a special row the
        // price stays whole and only the factor applies: factor 2 turns the same 3 into 6 units at
        // 10.00.
        if (!especial && d > Decimal() && d != Decimal(1)) {
            l.valor = (l.valor / d).rounded(2, Decimal::Rounding::HalfEven);
            multiplica = d;
        }
        l.exata = liquido * multiplica;
        // Tested after the division, so a price that rounds down to 0.00 is refused as well. The
        // three tests are independent, and one item may add several lines to the refusals.
        if (l.valor <= Decimal())
            recusadas << rotulo(i) + QStringLiteral(": sem preço para o convênio em ") + data.toString(QStringLiteral("dd/MM/yyyy"));
        if (l.exata > Decimal(QuantidadeMaxima))
            recusadas << rotulo(i) + QStringLiteral(": quantidade ") + quantidade(l.exata)
                    + QStringLiteral(" acima do limite da conta (%1)").arg(QuantidadeMaxima);
        if (i.sequencia > std::numeric_limits<qint32>::max())
            recusadas << rotulo(i) + QStringLiteral(": saída %1 fora da faixa da conta").arg(i.sequencia);
        // An amount over the limit becomes 0 so that the narrowing to int cannot overflow; the
        // item is already among the refusals by then.
        l.quantidade = l.exata > Decimal(QuantidadeMaxima) ? 0 : int(l.exata.toInt64());
        if (l.exata != Decimal(l.quantidade) && l.exata <= Decimal(QuantidadeMaxima))
            fracionadas << rotulo(i) + QStringLiteral(": ") + quantidade(l.exata) + QStringLiteral(" → ")
                    + QString::number(l.quantidade);
        if (i.ccusto > 0) {
            auto u = unidades.constFind(i.ccusto);
            // Each cost centre is looked up once. A centre without a unit is remembered as an
            // invalid QVariant, which also sends the line to the treatment's unit below.
            if (u == unidades.constEnd()) {
                unidade.close();
                unidade.setParam(QStringLiteral("CCUSTO"), i.ccusto);
                unidade.open();
                u = unidades.insert(i.ccusto, !unidade.eof() && !unidade.field(0).isNull()
                                                  ? QVariant(unidade.field(0).asInteger())
                                                  : QVariant());
                unidade.close();
            }
            l.unidade = *u;
        }
        if (!l.unidade.isValid() && t.unidade > 0)
            l.unidade = t.unidade;
        // A line whose whole quantity is 0 is not billed. Its exact amount was above zero, so the
        // question about fractions still names it.
        if (l.quantidade > 0)
            linhas << l;
    }
    // One refused item stops the drain for all of them, so the bill never receives part of the
    // list because of a refusal.
    if (!recusadas.isEmpty())
        recusa(Prompter::Kind::Warning, NadaImportado + QStringLiteral("\rItens recusados:\r") + lista(recusadas));
    if (!fracionadas.isEmpty()
        && !Prompter::current().confirm(QStringLiteral("Atenção!\rA conta recebe somente unidades inteiras; estes itens "
                                                       "têm quantidade fracionada:\r")
                                        + lista(fracionadas) + QStringLiteral("\rDeseja Continuar")))
        throw SilentAbort();

    // Nothing records a drain in the stock: the treatment's own lines tell what was billed.
    Query ja(m_fatura);
    // Keyed by product and exit within this treatment. Lines without an exit number are left out,
    // since they cannot be matched to a stock exit.
    ja.setSql(QStringLiteral("SELECT CODIGOMM, SAIDA, SUM(QUANTIDADE) FROM INTER32\n"
                             "WHERE CODIGOINT = :CODIGOINT AND TRATAMENTO = :TRATAMENTO AND SAIDA > 0\n"
                             "GROUP BY CODIGOMM, SAIDA"));
    ja.setParam(QStringLiteral("CODIGOINT"), t.atendimento);
    ja.setParam(QStringLiteral("TRATAMENTO"), t.numero);
    QHash<QPair<qint64, qint64>, qint64> lancadas;
    for (ja.open(); !ja.eof(); ja.next())
        lancadas.insert({ja.field(0).asLargeInt(), ja.field(1).asLargeInt()}, ja.field(2).asLargeInt());
    // A product's net spans all its exit lines, while a bill line names one of them: lines
    // drained a day or an exit at a time each name their own.
    QStringList repetidas;
    // All exits behind the net are checked, not just the one the new line will name. If exit 12 of
    // a product was billed earlier and the line now names exit 10, it is still reported, once for
    // each exit found.
    for (const Linha &l : linhas)
        for (const qint64 saida : l.item.saidas) {
            const auto it = lancadas.constFind({l.item.produto, saida});
            if (it != lancadas.constEnd())
                repetidas << rotulo(l.item) + QStringLiteral(" (saída %1): %2 já lançados").arg(saida).arg(*it);
        }
    if (!repetidas.isEmpty()
        && !Prompter::current().confirm(QStringLiteral("Atenção!\rEstes itens já foram drenados para o tratamento pela "
                                                       "mesma saída:\r")
                                        + lista(repetidas) + QStringLiteral("\rLançar novamente?"))) {
        // Declined: the products already billed stay as they are and the others still go to the
        // bill, which would otherwise never receive what was issued since the last drain.
        QList<Linha> restantes;
        for (const Linha &l : linhas) {
            // One billed exit is enough to hold back the product's line, because its quantity is a
            // single net for all the exits and cannot be split by exit here.
            const bool lancada = std::any_of(l.item.saidas.cbegin(), l.item.saidas.cend(), [&](qint64 saida) {
                return lancadas.contains({l.item.produto, saida});
            });
            if (lancada)
                m_puladas << l;
            else
                restantes << l;
        }
        linhas = restantes;
    }
    return linhas;
}

// Shows the quantities as billed, after divisor or factor and without fractions, so they can
// differ from those issued by the stock. An empty list of posted lines reads "nenhum", and the
// held-back section appears only when there is something in it.
QString DrenagemConta::TextoFinal(const QString &tratamento, const QList<Linha> &lancadas, const QList<Linha> &puladas)
{
    const auto nomes = [](const QList<Linha> &linhas) {
        QStringList r;
        for (const Linha &l : linhas)
            r << rotulo(l.item) + QStringLiteral(": ") + QString::number(l.quantidade);
        return r;
    };
    QString texto = QStringLiteral("Final da Importação de Itens.\rItens Drenados para o Tratamento:\r") + tratamento;
    texto += QStringLiteral("\r\rItens lançados:\r")
             + (lancadas.isEmpty() ? QStringLiteral("nenhum") : lista(nomes(lancadas)));
    if (!puladas.isEmpty())
        texto += QStringLiteral("\r\rItens não lançados, já drenados pela mesma saída:\r") + lista(nomes(puladas));
    return texto;
}

// Locks the treatment's row in the transaction that also posts the lines, so the lock lasts until
// that transaction ends. It must come before Prepara reads what is already billed. A false result
// means the row no longer exists.
void DrenagemConta::Reserva(qint64 guia)
{
    // A lock, not a write: the treatment row belongs to the billing system, whose triggers and
    // columns stay untouched.
    const bool existe =
        TravaLinha(m_dados->Inter32().transaction(),
                   QStringLiteral("SELECT INTER2NO FROM INTER2 WHERE INTER2NO = :INTER2NO WITH LOCK"),
                   {{QStringLiteral("INTER2NO"), guia}},
                   QStringLiteral("Este tratamento está sendo drenado ou alterado em outra estação. "
                                  "Aguarde o término e drene novamente.\r")
                       + NadaImportado);
    if (!existe)
        recusa(Prompter::Kind::Warning, QStringLiteral("O tratamento escolhido não está mais no atendimento.\r") + NadaImportado);
}

// Returns the lines actually posted, which may be fewer than the products given, or none. The
// questions in Prepara are asked while the lock is held, and any exception from the three steps
// leaves before confirma.
QList<DrenagemConta::Linha> DrenagemConta::Drena(qint64 guia, const Tratamento &t, const QList<Item> &itens,
                                                 const QDate &data, const QTime &hora)
{
    // Without a claim, workstations draining the same treatment at once would each find nothing
    // posted yet and each post every line: the check of what is billed and the posting go
    // under one.
    UnidadeDeTrabalho unidade(m_dados->Inter32().transaction());
    // Every line of one drain carries the same moment of entry.
    const MomentoDoLote momento;
    Reserva(guia);
    QList<Linha> linhas = Prepara(t, itens, data, hora);
    Grava(linhas);
    unidade.confirma();
    return linhas;
}

// Posts the prepared lines through the Inter32 dataset, so that its field events run as they do
// for lines typed by hand. An empty list just opens and closes the dataset.
void DrenagemConta::Grava(const QList<Linha> &linhas)
{
    Dataset &inter32 = m_dados->Inter32();
    // The bill lines close at the end, whatever happened: rows of a rolled back drain never
    // stay on show.
    struct Fecha {
        // Declared before the unit of work and so destroyed after it: the dataset closes once that
        // unit has ended. A half-filled row is cancelled first, and nothing may escape the
        // destructor, because an exception thrown during unwinding would end the program.
        Dataset &ds;
        ~Fecha()
        {
            try {
                if (ds.isEditing())
                    ds.cancel();
                ds.close();
            } catch (...) {
                qWarning("zelvaro: the bill lines could not be closed");
            }
        }
    } fecha{inter32};
    if (!inter32.active())
        inter32.open();
    UnidadeDeTrabalho unidade(inter32.transaction());
    QList<qint64> produtos;
    for (const Linha &l : linhas)
        produtos << l.item.produto;
    // Takes all the products at once and exists before the first CODIGOMM is set, which is when
    // the restriction check runs.
    const RestricoesConvenioLote restricoes(*m_dados, produtos);
    // Looked up once: the fields stay while the lines are open.
    Field &cobrar = inter32.fieldByName("COBRAR");
    Field &produto = inter32.fieldByName("CODIGOMM");
    Field &saida = inter32.fieldByName("SAIDA");
    Field &dataLinha = inter32.fieldByName("A_DATA");
    Field &valor = inter32.fieldByName("VALOR");
    Field &unidadeNegocio = inter32.fieldByName("UNIDADENEGOCIO");
    Field &horaLinha = inter32.fieldByName("A_HORA");
    Field &quantidadeLinha = inter32.fieldByName("QUANTIDADE");
    for (const Linha &l : linhas) {
        inter32.append();
        // Set before the product, whose check may change it; the other way round this "S" would
        // overwrite the outcome of the check.
        cobrar.setValue(QStringLiteral("S"));
        // Runs the insurer's restriction check, which may warn and change COBRAR.
        produto.setValue(l.item.produto);
        // Prepara has already refused exit numbers beyond 32 bits and quantities beyond the
        // column's limit, so both are written here without a test.
        saida.setValue(l.item.sequencia);
        dataLinha.setValue(l.data);
        valor.setAsDecimal(l.valor);
        // Without a unit from the cost centre or the treatment, the field is left as the append
        // set it.
        if (l.unidade.isValid())
            unidadeNegocio.setValue(l.unidade);
        horaLinha.setValue(l.hora);
        quantidadeLinha.setValue(l.quantidade);
        inter32.post();
    }
    // Drena holds another unit of work on the same transaction and confirms it only after this
    // one.
    unidade.confirma();
}
