/*
 * Prints the stock card of a product: its movements in date order with a running balance, a unit
 * cost carried from row to row, and totals. Abre checks the request and sets query and title
 * without opening the dataset; laying out then runs iniciaSaida and preparaLinhas, and
 * concluiSaida after printing. With SaldoNegativo at "S" the same pass also changes the database,
 * as repara redates an entry or return that came after the balance fell below zero. CorrigeSaldo
 * carries from one run to the next whether another pass is worth making.
 */
#include "stockreports/TRelCardex.h"

#include "base/Prompter.h"
#include "core/TDados.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/UnidadeDeTrabalho.h"
#include "report/PrintContext.h"
#include "reportkit/RelatorioTabular.h"
#include "stockreports/PedidoProduto.h"

#include <QHash>

namespace {

// A code that is not in the table gives an empty name, not an error.
QString nomeDe(const QHash<QString, QString> &tabela, const QVariant &tipomov)
{
    return tabela.value(tipomov.toString().trimmed());
}

const QString Totais = QStringLiteral("Totais:");
// Replaces the caption once a date has been changed in the database. The rows above it still show
// the card as it was read before the change.
const QString TotaisReparado = QStringLiteral("*** Totais:");

} // namespace

// The three name tables are kept apart because a code depends on the kind of movement: "0" is
// "Troca" for an entry, "Valid" for an exit and "P.Val" for a return.
QString TRelCardex::NomeTipoEntrada(const QString &tipomov)
{
    static const QHash<QString, QString> nomes = {
        {QStringLiteral("1"), QStringLiteral("Compr")}, {QStringLiteral("2"), QStringLiteral("Empr.")}, {QStringLiteral("3"), QStringLiteral("Trans")}, {QStringLiteral("4"), QStringLiteral("D.Emp")},
        {QStringLiteral("5"), QStringLiteral("Frac.")}, {QStringLiteral("6"), QStringLiteral("Doaç.")}, {QStringLiteral("7"), QStringLiteral("Cons.")}, {QStringLiteral("8"), QStringLiteral("Como.")},
        {QStringLiteral("9"), QStringLiteral("Ajust")}, {QStringLiteral("0"), QStringLiteral("Troca")}, {QStringLiteral("P"), QStringLiteral("Tr.Pj")}};
    return nomeDe(nomes, tipomov);
}

QString TRelCardex::NomeTipoSaida(const QString &tipomov)
{
    static const QHash<QString, QString> nomes = {
        {QStringLiteral("1"), QStringLiteral("Saida")}, {QStringLiteral("2"), QStringLiteral("Empr.")}, {QStringLiteral("3"), QStringLiteral("Pag.E")}, {QStringLiteral("4"), QStringLiteral("Trans")},
        {QStringLiteral("5"), QStringLiteral("Frac.")}, {QStringLiteral("6"), QStringLiteral("Perda")}, {QStringLiteral("7"), QStringLiteral("Doaç.")}, {QStringLiteral("8"), QStringLiteral("PMN")},
        {QStringLiteral("9"), QStringLiteral("Ajust")}, {QStringLiteral("0"), QStringLiteral("Valid")}, {QStringLiteral("A"), QStringLiteral("Venda")}, {QStringLiteral("B"), QStringLiteral("Cons.")},
        {QStringLiteral("C"), QStringLiteral("Troca")}, {QStringLiteral("D"), QStringLiteral("Dev.F")}, {QStringLiteral("E"), QStringLiteral("Tr.Cl")}, {QStringLiteral("P"), QStringLiteral("Tr.Pj")}};
    return nomeDe(nomes, tipomov);
}

QString TRelCardex::NomeTipoDevolucao(const QString &tipomov)
{
    static const QHash<QString, QString> nomes = {{QStringLiteral("1"), QStringLiteral("Devol")}, {QStringLiteral("9"), QStringLiteral("Ajuste")}, {QStringLiteral("0"), QStringLiteral("P.Val")}};
    return nomeDe(nomes, tipomov);
}

TRelCardex::TRelCardex(Transaction &TransZelva, TDados *dados)
    : Produtos(TransZelva), m_dados(dados), m_mobilia(*this, dados)
{
    Produtos.setObjectName(QStringLiteral("Produtos"));
    Produtos.setReadOnly(true);
    // Abre overwrites entries 3 (WHERE) and 4 (ORDER BY) by index, so the empty strings hold
    // places and must stay.
    Produtos.selectSql() = QStringList{
        QStringLiteral("SELECT TIPOMOV, CARDEX.INDICE, CARDEX.DATA, CARDEX.CCUSTO, CCUSTO.A_NOME, CARDEX.CPS, "
                       "CARDEX.QUANTIDADE, CARDEX.USUARIO, CARDEX.TIPO, CARDEX.UNITARIO FROM CARDEX ( :PRODUTO, "
                       ":DATA1, :DATA2, :ESTOQUE )"),
        QStringLiteral("LEFT JOIN CCUSTO ON (CCUSTO.CCUSTO=CARDEX.CCUSTO)"),
        QString(),
        QStringLiteral("WHERE CARDEX.DATA IS NOT NULL"),
        QStringLiteral("ORDER BY cardex.DATA ASC, cardex.TIPO ASC, cardex.INDICE"),
        QString(),
    };
    // Ten columns read from the query, then twelve computed ones. preparaLinhas appends its values
    // in this order, so both lists change together.
    for (const char *c : {"TIPOMOV", "INDICE", "DATA", "CCUSTO", "A_NOME", "CPS", "QUANTIDADE", "USUARIO", "TIPO",
                          "UNITARIO", "ENTRADA", "SAIDA", "DEVOLUCAO", "SALDO", "UNITSAIDA", "UNITDEVOLUCAO",
                          "UNITSALDO", "TOTALENTRADA", "TOTALSAIDA", "TOTALDEV", "TOTALSALDO", "NOMETIPO"})
        m_linhas.addColumn(QString::fromLatin1(c));

    title = QStringLiteral("Ficha de Cardex Estoque");
    font.pointSize = 6.5;
    m_mobilia.Titulo(QStringLiteral("Ficha de Cardex Estoque"));

    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Tipo"), .campo = QStringLiteral("NOMETIPO"), .x = 0, .largura = 9},
                 {.titulo = QStringLiteral("Número"), .campo = QStringLiteral("INDICE"), .x = 9, .largura = 12, .alinhamento = Qt::AlignRight},
                 {.titulo = QStringLiteral("Data"), .campo = QStringLiteral("DATA"), .x = 22, .largura = 12, .formato = QStringLiteral("dd/mm/yy")}};
    // The last argument names the printed element. Some names are looked up later: w_Saldo for its
    // colour, and the three Produtos names in FormatoQuantidades.
    const auto coluna = [](const char *titulo, const char *campo, double x, double largura, const char *formato, const char *nome) {
        return ColunaTabular{.titulo = QString::fromUtf8(titulo), .campo = QString::fromLatin1(campo), .x = x, .largura = largura,
                             .alinhamento = Qt::AlignRight, .formato = QString::fromLatin1(formato), .nome = QString::fromLatin1(nome)};
    };
    t.colunas.push_back(coluna("Qtde", "ENTRADA", 34, 12, "#,##0.###", "ProdutosENTRADA"));
    ColunaTabular unitario = coluna("Unitário", "", 46, 13, "0.000", "w_Unitario");
    // The opening balance has no document, so no unit value of its own.
    unitario.funcao = [](const PrintContext &c) -> QVariant {
        return c.value(QStringLiteral("INDICE")).isValid() ? c.value(QStringLiteral("UNITARIO")) : QVariant();
    };
    t.colunas.push_back(unitario);
    t.colunas.push_back(coluna("Total", "TOTALENTRADA", 59, 14, "0.000", "w_TotalEntrada"));
    t.colunas.push_back(coluna("Qtde", "SAIDA", 73, 12, "#,##0.###", "ProdutosSAIDA"));
    t.colunas.push_back(coluna("Unitário", "UNITSAIDA", 85, 13, "0.000", "w_UnitSaida"));
    t.colunas.push_back(coluna("Total", "TOTALSAIDA", 98, 14, "0.000", "w_TotalSaidaLinha"));
    t.colunas.push_back(coluna("Qtde", "DEVOLUCAO", 112, 12, "#,##0.###", "ProdutosDEVOLUCAO"));
    t.colunas.push_back(coluna("Unitário", "UNITDEVOLUCAO", 124, 13, "0.000", "w_UnitDevolucao"));
    t.colunas.push_back(coluna("Total", "TOTALDEV", 137, 14, "0.000", "w_TotalDev"));
    t.colunas.push_back(coluna("Qtde", "SALDO", 151, 12, "0.###", "w_Saldo"));
    t.colunas.push_back(coluna("Unitário", "UNITSALDO", 163, 13, "0.0000", "w_UnitSaldo"));
    t.colunas.push_back(coluna("Total", "TOTALSALDO", 176, 14, "0.00", "w_TotalSaldo"));
    // The card's header, once at its top: the product and the captions of the blocks of columns.
    t.faixaTitulos = {15, {}, {}, {{.texto = QStringLiteral("Nome do Produto"), .rect = Milimetros::r(0, 0.5, 190, 4.5), .negrito = true,
                                    .nome = QStringLiteral("w_Produto")}}};
    // Each block is 39 mm wide, the sum of its quantity (12), unit value (13) and total (14), so
    // the starts run 34, 73, 112, 151 and the last block ends at 190.
    for (const auto &[bloco, x] : {std::pair{"Entrada", 34.0}, {"Saída", 73.0}, {"Devolução", 112.0}, {"Saldo", 151.0}})
        t.faixaTitulos.celulas.push_back({.texto = QString::fromUtf8(bloco), .rect = Milimetros::r(x, 5.5, 39),
                                          .alinhamento = Qt::AlignHCenter, .negrito = true});
    t.yTitulos = 10;
    t.fonte = &m_linhas;
    t.alturaLinha = 4;
    const auto soma = [](const char *campo, double x, double largura, const char *formato) {
        return CelulaTabular{.campo = QString::fromLatin1(campo), .rect = Milimetros::r(x, 1.5, largura), .alinhamento = Qt::AlignRight,
                             .formato = QString::fromLatin1(formato), .negrito = true, .soma = true};
    };
    // For totals that are not a plain sum of a column: the function is evaluated when the summary
    // prints, after preparaLinhas has set the members it reads.
    const auto valor = [](ValueFunction f, double x, double largura, const char *formato, const char *nome) {
        return CelulaTabular{.funcao = std::move(f), .rect = Milimetros::r(x, 1.5, largura), .alinhamento = Qt::AlignRight,
                             .formato = QString::fromLatin1(formato), .negrito = true, .nome = QString::fromLatin1(nome)};
    };
    t.sumario = {7,
                 {},
                 {QLineF(0, 0.5, 190, 0.5)},
                 {{.texto = Totais, .rect = Milimetros::r(0, 1.5, 33), .negrito = true, .nome = QStringLiteral("w_Totais")},
                  soma("ENTRADA", 34, 12, "#,##0.###"),
                  soma("TOTALENTRADA", 59, 14, "0.000"),
                  valor([this](const PrintContext &) -> QVariant { return QVariant::fromValue(x_TotalSaida); }, 73, 12, "#,##0.####",
                        "x_TotalSaida"),
                  soma("TOTALSAIDA", 98, 14, "0.000"),
                  soma("DEVOLUCAO", 112, 12, "#,##0.###"),
                  soma("TOTALDEV", 137, 14, "0.000"),
                  valor([this](const PrintContext &) -> QVariant {
                      // A balance is not additive, so the summary repeats that of the last row; a
                      // card without rows leaves the cell blank.
                      return m_linhas.rowCount() ? QVariant::fromValue(m_ultimoSaldo) : QVariant();
                  }, 151, 12, "0.###", "w_SaldoFinal"),
                  valor([this](const PrintContext &) -> QVariant {
                      const int n = m_linhas.rowCount();
                      return n ? m_linhas.at(n - 1, m_linhas.indexOf(QStringLiteral("TOTALSALDO"))) : QVariant();
                  }, 176, 14, "0.00", "w_TotalSaldoFinal")}};
    t.rodape = QStringLiteral("RelCardex");
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    bandas.titulos->element(QStringLiteral("w_Produto"))->fontSize(8);

    ReportBand &linha = bandas.dados->band();
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::CorRelatorio1);
    ReportElement *saldo = linha.element(QStringLiteral("w_Saldo"));
    // The handler already on the band is kept and called first, as assigning a new one would
    // otherwise drop it, and with it any work Zebrado does there.
    auto anterior = linha.beforePrint;
    linha.beforePrint = [this, anterior, saldo](ReportBand &b, bool &imprime) {
        if (anterior)
            anterior(b, imprime);
        // Both colours are set on each row because one element prints them all; setting red alone
        // would colour the rows after a negative one too.
        saldo->color = m_linhas.value(QStringLiteral("SALDO")).value<Decimal>() < Decimal() ? Qt::red : Qt::black;
    };
    ReportElement &saldoFinal = *bandas.sumario->element(QStringLiteral("w_SaldoFinal"));
    bandas.sumario->beforePrint = [this, &saldoFinal](ReportBand &, bool &) {
        saldoFinal.color = m_ultimoSaldo < Decimal() ? Qt::red : Qt::black;
    };
    // iniciaSaida has to come first: it clears the state of the last run, opens the dataset and
    // sets the decimals that preparaLinhas rounds with.
    beforePrint = [this](Report &) {
        iniciaSaida();
        preparaLinhas();
    };
    afterPrint = [this](Report &) { concluiSaida(); };
}

bool TRelCardex::Abre(const QString &produto, const QString &nome, const QDate &data1, const QDate &data2,
                      int estoque)
{
    // A refused request returns before anything is touched, so the previous query, title and
    // parameters stay as they were.
    const auto pedido = PedidoProduto::valida(produto, data1, data2, estoque);
    if (!pedido)
        return false;
    Produtos.close();
    if (ReportElement *p = element(QStringLiteral("w_Produto")))
        p->text = nome;
    QVariant movHora;
    {
        Query q(Produtos.transaction());
        // A step of 0 reads the generator without advancing it. Its value is used as a switch: 1
        // means movements are also ordered by HORA within the day.
        q.setSql(QStringLiteral("select gen_id(gen_movhora,0) gen_movhora from rdb$database"));
        movHora = q.singleValue();
    }
    Produtos.selectSql()[4] = movHora.toLongLong() == 1
                                  ? QStringLiteral("ORDER BY cardex.DATA, cardex.HORA, cardex.TIPO, cardex.INDICE")
                                  : QStringLiteral("ORDER BY cardex.DATA, cardex.TIPO, cardex.INDICE");
    Produtos.selectSql()[3] = QStringLiteral(" WHERE CARDEX.DATA IS NOT NULL");
    Produtos.setParam(QStringLiteral("PRODUTO"), pedido->filtro());
    // The dates travel as text, and iniciaSaida parses DATA2 back as dd/MM/yyyy, so both ends must
    // keep the same format.
    Produtos.setParam(QStringLiteral("DATA1"), PedidoProduto::texto(data1));
    Produtos.setParam(QStringLiteral("DATA2"), PedidoProduto::texto(data2));
    Produtos.setParam(QStringLiteral("ESTOQUE"), estoque);
    // Stock 0 gets the general title; any other number is shown in it.
    const QString titulo = estoque == 0 ? QStringLiteral("Ficha de Cardex Estoque Geral")
                                        : QStringLiteral("Ficha de Cardex Estoque ") + QString::number(estoque);
    m_mobilia.TituloPeriodo(titulo, data1, data2);
    return true;
}

void TRelCardex::iniciaSaida()
{
    Fechando = false;
    // Remembers whether this run was asked for as a repeating one, since concluiSaida overwrites
    // CorrigeSaldo at the end.
    m_repeticao = CorrigeSaldo == u"S";
    m_houveNegativo = false;
    m_interrompido = false;
    // Undoes the red colour and the asterisks that an earlier run may have left on the element.
    if (ReportElement *t = element(QStringLiteral("w_Totais"))) {
        t->color = Qt::black;
        t->text = Totais;
    }
    m_data2 = QDate::fromString(Produtos.paramByName(QStringLiteral("DATA2")).value().toString(),
                                QStringLiteral("dd/MM/yyyy"));
    // One day past the end of the period means that no repair is pending. repara compares
    // DataInicial with m_data2 to tell the two states apart, and returns to this value after each
    // change.
    DataInicial = m_data2.addDays(1);
    if (!Produtos.active())
        Produtos.open();
    x_TotalSaida = Decimal();
    QString casas;
    // The callback wins over the stock record; with neither, the text stays empty and doEstoque
    // decides from that.
    if (casaDecimal)
        casas = casaDecimal();
    else if (m_dados && m_dados->Estoque().active() && !m_dados->Estoque().isEmpty())
        casas = m_dados->Estoque().fieldByName("CASADECIMAL").asString();
    // The member has the same name as the type and hides it here, hence the leading colons.
    CasaDecimal = ::CasaDecimal::doEstoque(casas);
}

void TRelCardex::preparaLinhas()
{
    // The whole card is read before any repair commits, so the rows printed are the ones read.
    std::vector<QVariantList> lidas;
    std::vector<Field *> campos;
    for (const char *c : {"TIPOMOV", "INDICE", "DATA", "CCUSTO", "A_NOME", "CPS", "QUANTIDADE", "USUARIO", "TIPO",
                          "UNITARIO"})
        campos.push_back(&Produtos.fieldByName(c));
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        QVariantList l;
        // Ten values read and twelve computed.
        l.reserve(22);
        for (Field *f : campos)
            l << f->value();
        lidas.push_back(std::move(l));
    }

    m_linhas.clear();
    // The stock's decimals are those of its quantities; costs and values keep at least cents.
    const ::CasaDecimal k = CasaDecimal.dinheiro();
    // B is the running balance and C the current unit cost. Both pass from row to row, so the
    // result depends on the order of the query.
    Decimal B, C;
    bool primeira = true;
    ReportElement *totais = element(QStringLiteral("w_Totais"));
    for (QVariantList &l : lidas) {
        const QString tipomov = l.at(0).toString().trimmed();
        const QString tipo = l.at(8).toString().trimmed();
        // Half-even rounding sends a tie to the even digit: 0.00005 becomes 0.0000 and 0.00015
        // becomes 0.0002.
        const Decimal q = Convert::toDecimal(l.at(6)).rounded(4, Decimal::Rounding::HalfEven);
        const Decimal unitario = k.arredonda(Convert::toDecimal(l.at(9)));
        // The first row starts from a zero balance and its own unit value, so an exit or an
        // opening balance in first place already has a cost.
        if (primeira) {
            B = Decimal();
            C = unitario;
            primeira = false;
        }
        QVariant entrada, saida, devolucao, unitSaida, unitDev, totalEntrada, totalSaida, totalDev;
        QString nomeTipo;
        if (tipo == u"E") {
            entrada = QVariant::fromValue(q);
            totalEntrada = QVariant::fromValue(unitario * q);
            // Uses the balance before this entry, so it must run before B grows below. With
            // nothing in stock there is no old cost to blend in: a balance of -3 and an entry of
            // 10 at 2.50 set C to 2.50, and the balance then becomes 7.
            C = B > Decimal() ? k.media(q, unitario, B, C) : unitario;
            nomeTipo = NomeTipoEntrada(tipomov);
        }
        if (tipo == u"S") {
            // Exits are valued at the cost in force and leave it unchanged: from 7 units at 2.50,
            // an exit of 4 is worth 10.00 and leaves 3 units at 2.50.
            B -= q;
            nomeTipo = NomeTipoSaida(tipomov);
            saida = QVariant::fromValue(q);
            unitSaida = QVariant::fromValue(C);
            totalSaida = QVariant::fromValue(q * C);
        } else {
            // Whatever is not an exit adds to the balance: entries, returns, and rows of another
            // TIPO such as an opening balance, which fill none of the three quantity columns.
            B += q;
        }
        if (tipo == u"D") {
            nomeTipo = NomeTipoDevolucao(tipomov);
            devolucao = QVariant::fromValue(q);
            unitDev = QVariant::fromValue(C);
            totalDev = QVariant::fromValue(q * C);
        }
        // A zero or negative balance shows no unit cost, which makes its total value zero as well
        // instead of negative.
        const Decimal unitSaldo = B > Decimal() ? C : Decimal();
        const Decimal totalSaldo = k.multiplica(B, unitSaldo);

        // One negative row is enough to mark the whole run, even if the balance recovers later;
        // concluiSaida reads the mark.
        if (B < Decimal()) {
            m_houveNegativo = true;
            if (totais)
                totais->color = Qt::red;
        }
        // Adds exits already rounded to the stock's decimals, so it can differ from the sum of the
        // column: with one decimal, two exits of 1.24 add 1.2 + 1.2 = 2.4, not 2.48.
        if (tipo == u"S")
            x_TotalSaida += CasaDecimal.arredonda(q);
        // Called on exits too, because they are what takes the balance below zero; the two
        // quantities tell repara whether this row is one it can move.
        if (SaldoNegativo == u"S" && !m_interrompido)
            repara(tipomov, l.at(1), l.at(2).toDate(), B, tipo == u"E" ? q : Decimal(), tipo == u"D" ? q : Decimal());

        l << entrada << saida << devolucao << QVariant::fromValue(B) << unitSaida << unitDev
          << QVariant::fromValue(unitSaldo) << totalEntrada << totalSaida << totalDev << QVariant::fromValue(totalSaldo)
          << nomeTipo;
        m_linhas.addRow(l);
        m_ultimoSaldo = B;
    }
    // Without rows the loop never sets the last balance, and that of the previous card would
    // remain.
    if (lidas.empty())
        m_ultimoSaldo = Decimal();
    // Adding rows is done; the layout and the colour test on SALDO read from the current row, so
    // the cursor goes back to the start.
    m_linhas.first();
}

// Called row by row, it works in two stages: a negative balance fixes a target date, and the next
// entry or return with a document is moved to it. With a period ending 31/03, an exit of 10/03
// that leaves -5 sets DataInicial to 09/03; the entry of 12/03 is then redated to 09/03, and
// DataInicial goes back to 01/04.
void TRelCardex::repara(const QString &tipomov, const QVariant &indice, const QDate &data, Decimal saldo,
                        Decimal entrada, Decimal devolucao)
{
    // Only the first negative row sets the date, as the condition fails while a repair is pending.
    // The day before puts the moved document ahead of the exit whatever the order within the day.
    if (saldo < Decimal() && m_data2 < DataInicial)
        DataInicial = data.addDays(-1);
    const bool pendente = m_data2 > DataInicial;
    // A row without a document number, such as the opening balance, has nothing to update; the
    // repair stays pending for a later row.
    if (!pendente || !indice.isValid())
        return;
    enum class Acao { Nenhuma, Entrada, Devolucao, Transferencia } acao = Acao::Nenhuma;
    // An entry of type "3" is a transfer and goes through a stored procedure, while other entries
    // and returns have the date changed in their own table.
    if (entrada > Decimal() && tipomov != u"3")
        acao = Acao::Entrada;
    else if (devolucao > Decimal())
        acao = Acao::Devolucao;
    else if (entrada > Decimal() && tipomov == u"3")
        acao = Acao::Transferencia;
    // Exits end here and leave the target date in place for the rows that follow.
    if (acao == Acao::Nenhuma)
        return;

    // Parameters are bound by name, so one map serves the three statements although the procedure
    // takes them in the other order.
    const QVariantMap valores{{QStringLiteral("DATA"), DataInicial}, {QStringLiteral("NUMERO"), indice.toLongLong()}};
    const QString sql = acao == Acao::Entrada     ? QStringLiteral("update entra1 set data=:DATA where numero =:NUMERO")
                        : acao == Acao::Devolucao ? QStringLiteral("update dev1 set data=:DATA where numero =:NUMERO")
                                                  : QStringLiteral("execute procedure cpc_mudadatatransf(:NUMERO, :DATA)");
    // Uses TDados when there is one; otherwise the statement runs in its own unit of work on the
    // default transaction of the same database. confirma is reached only if exec did not throw.
    const auto executa = [&] {
        Database &zelva = Produtos.transaction().database();
        if (m_dados) {
            m_dados->ExecutaSQL(sql, valores, &zelva);
            return;
        }
        UnidadeDeTrabalho unidade(zelva.defaultTransaction());
        Query q(zelva.defaultTransaction());
        q.setSql(sql);
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.exec();
        unidade.confirma();
    };
    if (acao == Acao::Transferencia) {
        // Moving the next document instead would date the wrong movement back: the card's
        // repair stops here and the user learns which transfer could not move.
        try {
            executa();
        } catch (const DbError &e) {
            // preparaLinhas stops calling repara once this is set, but goes on computing the rows,
            // so the card still prints in full.
            m_interrompido = true;
            Prompter::current().warning(
                QStringLiteral("Não foi possível mudar a data da entrada de transferência %1 para %2.\n%3\n"
                               "A correção do saldo negativo deste produto foi interrompida.")
                    .arg(indice.toLongLong())
                    .arg(PedidoProduto::texto(DataInicial), e.message().trimmed()));
            return;
        }
    } else {
        // A database error here is not caught, unlike that of a transfer: it leaves preparaLinhas
        // and ends the run.
        executa();
    }
    // Back to the state without a pending repair. The balance in memory does not take the move
    // into account, so a following row that is still negative starts a new one.
    DataInicial = m_data2.addDays(1);
    if (ReportElement *t = element(QStringLiteral("w_Totais")))
        t->text = TotaisReparado;
}

void TRelCardex::concluiSaida()
{
    Produtos.close();
    // A run not started with CorrigeSaldo at "S" leaves it untouched. Fechando lets the decision
    // below be taken once per run.
    if (!m_repeticao || Fechando)
        return;
    // Redating changes the order of movements, not their sum, so another pass can help only if the
    // final balance is not negative. Balances 5, -2, 8 give "S"; 5, -2, -1 give "N", as do a card
    // that never went negative and a run stopped by a refused transfer.
    CorrigeSaldo = m_houveNegativo && !(m_ultimoSaldo < Decimal()) && !m_interrompido ? QStringLiteral("S")
                                                                                       : QStringLiteral("N");
    Fechando = true;
}

// Sets the decimals of the three quantity columns in the rows; the balance and the totals keep
// their own formats.
void TRelCardex::FormatoQuantidades(const QString &casaDecimal)
{
    // Empty counts as "0", no decimals. A value outside the table leaves the present formats as
    // they are.
    static const QHash<QString, QString> formatos = {{QString(), QStringLiteral("#,##0")},     {QStringLiteral("0"), QStringLiteral("#,##0")},
                                                     {QStringLiteral("1"), QStringLiteral("#,##0.#")},      {QStringLiteral("2"), QStringLiteral("#,##0.##")},
                                                     {QStringLiteral("3"), QStringLiteral("#,##0.###")}};
    const auto f = formatos.constFind(casaDecimal.trimmed());
    if (f == formatos.cend())
        return;
    for (const char *nome : {"ProdutosENTRADA", "ProdutosSAIDA", "ProdutosDEVOLUCAO"})
        if (ReportElement *e = element(QString::fromLatin1(nome)))
            e->displayFormat = f.value();
}
