/*
 * Brings a purchase order into a stock entry and feeds the lists from which an order is picked.
 * PedidoDoCabecalho checks the order typed in the header and returns its columns with the delivery
 * date asked for; preencheCabecalho copies those columns into the header, copiaLinhas turns the
 * products into entry lines, and copiaDetalhes writes instalments, services and cost split under
 * the entry's number. SegundoPedido checks a further order for the same supplier. The lists share
 * the filter and ordering members, and the items list follows the current row of ListaPC.
 */
#include "receiving/ImportaPedidoEntrada.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/AssinaturaPedido.h"
#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "data/DbError.h"
#include "data/Decimal.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"

#include <QDateTime>

#include <string_view>

namespace {

// A tie goes to the even digit: at four places 0.12345 becomes 0.1234 and 0.12355 becomes 0.1236.
constexpr auto Par = Decimal::Rounding::HalfEven;

// A signature column counts as signed when it holds a number other than zero; null, zero and text
// that is no number all count as unsigned.
bool assinada(const QVariant &v)
{
    return !v.isNull() && v.toLongLong() != 0;
}

// Without a system context the answer is empty, so a check that compares it with "S" is not made.
QString parametro(const QString &nome)
{
    return ContextoSistema::existe() ? LeParametroEmpresa(nome).trimmed() : QString();
}

// Gives 0 when there is no context or the user's code is not a number.
int usuario()
{
    return ContextoSistema::existe() ? ContextoSistema::atual().UsuarioEmUso.toInt() : 0;
}

// Each row `origem` reads (all of them first) written by the statements of `destino`, whose
// parameters are the row's columns and `valores` by name; the caller's unit commits them.
void copiaDoPedido(Transaction &tr, const QString &origem, const QStringList &destino, const QVariantMap &valores)
{
    Query q(tr);
    q.setSql(origem);
    q.setParam(QStringLiteral("PEDIDO"), valores.value(QStringLiteral("PEDIDO")));
    QList<QVariantMap> linhas;
    for (q.open(); !q.eof(); q.next()) {
        // Starts from the shared values and adds the row's columns, so a column with the same name
        // as a shared value replaces it for that row.
        QVariantMap linha = valores;
        for (int i = 0; i < q.fieldCount(); ++i)
            linha.insert(q.field(i).fieldName(), q.value(i));
        linhas.append(linha);
    }
    q.close();
    for (const QVariantMap &linha : linhas) {
        for (const QString &sql : destino) {
            Query w(tr);
            w.setSql(sql);
            // Only parameters the statement really has are set. That lets one row serve several
            // statements, such as the ENTRA4 insert, which has no :SEQUENCIA, and the PC4 update,
            // which needs it.
            for (auto it = linha.begin(); it != linha.end(); ++it)
                if (w.params().find(it.key()))
                    w.setParam(it.key(), it.value());
            w.exec();
        }
    }
}

} // namespace

ImportaPedidoEntrada::ImportaPedidoEntrada(Transaction &tr, Dataset &cabecalho, Tela tela, QObject *dono)
    : ListaPC(tr, dono), ListaPCItens(tr, dono), PedidosPendentes(tr, dono), m_tr(tr), m_cabecalho(cabecalho),
      m_tela(std::move(tela))
{
    montaListas(dono);
}

// ---------------------------------------------------------------- the order of a new entry

std::optional<ImportaPedidoEntrada::Pedido> ImportaPedidoEntrada::PedidoDoCabecalho(const QString &soComPedido)
{
    // Only a header being inserted takes an order. Without one, or with order 0, the caller gets
    // nullopt and nothing is asked or changed.
    if (m_cabecalho.state() != Dataset::State::Insert)
        return std::nullopt;
    const Field &campo = m_cabecalho.fieldByName("PEDIDO");
    if (campo.isNull() || campo.asLargeInt() == 0)
        return std::nullopt;
    Pedido lido;
    lido.numero = campo.asLargeInt();
    const qint64 pedido = lido.numero;

    // Programmed deliveries: only the lines of the date the goods came for.
    {
        Query q(m_tr);
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM PC2 WHERE PC2.PEDIDOPC = :P AND PC2.ENTREGA IS NOT NULL"));
        q.setParam(QStringLiteral("P"), pedido);
        const bool programado = q.singleValue().toInt() > 0;
        Query s(m_tr);
        s.setSql(QStringLiteral("SELECT COUNT(*) FROM ENTRA_SERVICOS WHERE ENTRADA = :E"));
        s.setParam(QStringLiteral("E"), m_tela.numero());
        // The date is asked for when at least one line of the order has a delivery date, or when
        // the entry already has services.
        if (programado || s.singleValue().toInt() > 0) {
            QString resposta;
            Prompter::current().input(QStringLiteral("Data"),
                                      QStringLiteral("Informe da Data da Programação de Recebimento (dd/mm/yyyy)"),
                                      resposta);
            resposta = resposta.trimmed();
            if (!resposta.isEmpty()) {
                // A blank answer leaves the date invalid, which linhas reads as "take every line".
                // Anything typed must be a real date in this exact form: 31/02/2024 does not parse
                // and is refused below.
                lido.programacao = QDate::fromString(resposta, QStringLiteral("dd/MM/yyyy"));
                const QDate &programacao = lido.programacao;
                Query d(m_tr);
                d.setSql(QStringLiteral("SELECT COUNT(*) FROM PC2 WHERE PC2.PEDIDOPC = :P AND CAST(PC2.ENTREGA AS DATE) = :D"));
                d.setParam(QStringLiteral("P"), pedido);
                // An invalid date is bound as null but never queried, since the test below stops
                // at isValid first.
                d.setParam(QStringLiteral("D"), programacao.isValid() ? QVariant(programacao) : QVariant());
                if (!programacao.isValid() || d.singleValue().toInt() == 0)
                    recusa(Prompter::Kind::Warning,
                           QStringLiteral("Não Existe Nenhum Produto com data de programação de entrega\rpara ")
                               + resposta);
            }
        }
    }

    {
        Query q(m_tr);
        q.setSql(QStringLiteral("SELECT PC1.*, CADASTRO.NOME, CADASTRO.HTML, CADASTRO.EMAIL, CADASTRO.CGC FROM PC1 "
                                "LEFT JOIN CADASTRO ON (CADASTRO.FORNECEDOR = PC1.CLIFOR) WHERE PC1.NUMERO = :P"));
        q.setParam(QStringLiteral("P"), pedido);
        q.open();
        if (q.eof()) {
            // Said before the signatures: an order that is not there has none to check.
            m_tela.focaCampo(QStringLiteral("PEDIDO"));
            recusa(Prompter::Kind::Warning, QStringLiteral("Pedido não encontrado"));
        }
        // Keeps the whole row by column name, so the checks below and preencheCabecalho read the
        // order without querying it again.
        for (int i = 0; i < q.fieldCount(); ++i)
            lido.colunas.insert(q.field(i).fieldName(), q.value(i));
    }

    if (parametro(QStringLiteral("EXIGIRASSINATURA")) == u"S") {
        const bool a1 = assinada(lido.valor("ASSINATURA1")), a2 = assinada(lido.valor("ASSINATURA2")),
                   a3 = assinada(lido.valor("ASSINATURA3"));
        QString falta;
        if (Convert::toDecimal(lido.valor("LIQUIDO")) > Decimal(4999)) {
            if (!(a1 && a2 && a3) && !a3)
                falta = QStringLiteral("impossível dar entrada, notas com valor maior que R$ 5.000,00.\rnecessário 3 assinaturas");
        } else if (!(a1 && a2) && !a3) {
            falta = QStringLiteral("impossível dar entrada na nota\rnecessário no mínimo 2 assinaturas");
        }
        if (!falta.isEmpty()) {
            // The insert is cancelled before the message, so an order short of signatures does not
            // leave a half-made header behind.
            m_cabecalho.cancel();
            recusa(Prompter::Kind::Warning, falta);
        }
    }

    const qint64 fornecedor = lido.valor("CLIFOR").toLongLong();
    Query recebido(m_tr);
    recebido.setSql(QStringLiteral("select numero from entra1 where pedido = :P and clifor = :F"));
    recebido.setParam(QStringLiteral("P"), pedido);
    recebido.setParam(QStringLiteral("F"), fornecedor);
    // Looks for an earlier entry of this order from the same supplier. Unless soComPedido is "S"
    // that entry is enough to refuse; with "S" the order may come in again under another invoice.
    const QVariant anterior = recebido.singleValue();
    if (!anterior.isNull()) {
        if (soComPedido != u"S")
            recusa(Prompter::Kind::Warning,
                   QStringLiteral("Pedido já registrado para esse fornecedor.\rEntrada nº: ") + anterior.toString());
        // Blank and "0" both mean that no invoice number was given yet; a number already typed is
        // kept and not asked for again.
        const QString nfAtual = m_cabecalho.fieldByName("NUMERONF").asString().trimmed();
        if (nfAtual.isEmpty() || nfAtual == u"0") {
            // Partial deliveries of one order each come with an invoice of their own.
            QString nf;
            // Repeats until the number is not on an entry of this order and supplier. Each pass
            // offers "0" again, and dismissing the question cancels the insert and leaves
            // silently.
            for (;;) {
                nf = QStringLiteral("0");
                if (!Prompter::current().input(QStringLiteral("N.F."), QStringLiteral("Informe o número da nota fiscal."),
                                               nf)) {
                    m_cabecalho.cancel();
                    throw SilentAbort();
                }
                nf = nf.trimmed();
                Query q(m_tr);
                q.setSql(QStringLiteral("select numero from entra1 where pedido = :P and clifor = :F and numeronf = :NF"));
                q.setParam(QStringLiteral("P"), pedido);
                q.setParam(QStringLiteral("F"), fornecedor);
                q.setParam(QStringLiteral("NF"), nf);
                const QVariant usada = q.singleValue();
                if (usada.isNull())
                    break;
                Prompter::current().warning(
                    QStringLiteral("Pedido já registrado para esse fornecedor com esse número de nota fiscal.\rEntrada nº: ")
                    + usada.toString());
            }
            m_cabecalho.fieldByName("NUMERONF").setValue(nf);
        }
    }
    return lido;
}

// Fills the header from the columns PedidoDoCabecalho has read. The date is today's and the user
// is the current one; neither comes from the order.
void ImportaPedidoEntrada::preencheCabecalho(const Pedido &pedido)
{
    auto poe = [this](const char *campo, const QVariant &v) {
        m_cabecalho.fieldByName(QString::fromLatin1(campo)).setValue(v);
    };
    poe("CLIFOR", pedido.valor("CLIFOR"));
    poe("DATA", QDate::currentDate());
    for (const char *c : {"TRANSPORTE", "EMPENHO", "TIPOFRETE", "VALORFRETE", "IMPOSTO", "PAG"})
        poe(c, pedido.valor(c));
    poe("CODIGO", usuario());
    // An order with a null or zero cost centre has the user choose one. Giving up the choice
    // aborts, with the other header fields already filled.
    const QVariant cc = pedido.valor("CCUSTO");
    if (!cc.isNull() && cc.toLongLong() != 0) {
        poe("CCUSTO", cc);
    } else {
        const auto escolhido = m_tela.escolhe(QStringLiteral("CCUSTO"));
        if (!escolhido)
            throw SilentAbort();
        poe("CCUSTO", *escolhido);
    }
}

// Turns the order's lines into entry lines, in the order's sequence. With a price of 24.00 per
// package, quantity 10, FATOR 12 and a discount of 12.00, the gross is 240.00, so DESCONTO becomes
// 5.0000 percent and UNITARIO 2.0000, while PRECOCOMPRA keeps 24.00.
QList<LinhasEntrada::Copiada> ImportaPedidoEntrada::linhas(qint64 pedido, const QDate &programacao,
                                                                      bool conferencia) const
{
    Query q(m_tr);
    q.setSql(QStringLiteral("SELECT PC2.NUMERO, PC2.QUANTIDADE, PC2.UNITARIO, PC2.FATOR, PC2.DESCONTO, PC2.IPI, "
                            "PC2.MARCA, PC2.ENTREGA FROM PC2 WHERE PC2.PEDIDOPC = :P ORDER BY PC2.SEQUENCIA"));
    q.setParam(QStringLiteral("P"), pedido);
    QList<LinhasEntrada::Copiada> r;
    for (q.open(); !q.eof(); q.next()) {
        // The time of day is dropped before comparing, as the CAST in PedidoDoCabecalho does. A
        // line without a delivery date never equals a valid date, so it is left out.
        if (programacao.isValid() && q.value(7).toDate() != programacao)
            continue;
        const Decimal quantidade = Convert::toDecimal(q.value(1)), unitario = Convert::toDecimal(q.value(2)),
                      desconto = Convert::toDecimal(q.value(4)), ipi = Convert::toDecimal(q.value(5));
        const qint64 fator = q.value(3).toLongLong();
        LinhasEntrada::Copiada l{q.value(0), {}};
        auto poe = [&l](const char *c, const QVariant &v) { l.campos.append({QString::fromLatin1(c), v}); };
        // The ordered quantity is kept apart from the received one, which starts at zero under
        // conferencia so that it has to be counted.
        poe("QUANTPEDIDO", QVariant::fromValue(quantidade));
        poe("QUANTIDADE", QVariant::fromValue(conferencia ? Decimal() : quantidade));
        // A package of no stated size holds one unit: dividing by it is never attempted, and
        // the stock moves what was counted.
        const bool fatorValido = fator > 0;
        poe("FATOR", fatorValido ? fator : 1);
        poe("PRECOCOMPRA", QVariant::fromValue(unitario));
        const Decimal bruto = unitario * quantidade;
        // The order holds the discount as an amount for the whole line and the entry takes a
        // percentage of the gross. A zero gross would divide by zero, so such a line gets no
        // DESCONTO, nor does one without a discount. The gross uses the ordered quantity, so
        // conferencia does not change the percentage.
        if (desconto > Decimal() && bruto != Decimal())
            poe("DESCONTO", QVariant::fromValue((desconto * Decimal(100) / bruto).rounded(4, Par)));
        poe("IPI", QVariant::fromValue(ipi));
        // Price of one unit out of the package: 10.00 with FATOR 3 gives 3.3333. With FATOR 1, or
        // none stated, the package price is only rounded.
        poe("UNITARIO", QVariant::fromValue(fatorValido && fator != 1 ? (unitario / Decimal(std::int64_t(fator))).rounded(4, Par)
                                                                      : unitario.rounded(4, Par)));
        // The brand is copied only when the lines were not picked by delivery date.
        if (!programacao.isValid())
            poe("MARCA", q.value(6));
        r.append(l);
    }
    q.close();
    return r;
}

void ImportaPedidoEntrada::copiaLinhas(qint64 pedido, const QDate &programacao, LinhasEntrada &linhas) const
{
    // The parameter hides the method of the same name, so this-> is needed to call it. The list's
    // own xconferencia flag decides whether quantities start at zero.
    linhas.acrescentaCopiadas(this->linhas(pedido, programacao, linhas.xconferencia == u"S"));
}

void ImportaPedidoEntrada::copiaDetalhes(qint64 pedido, qint64 entrada, const QDate &recebimento)
{
    // Names here must match the statements' parameters, since copiaDoPedido binds by name. ENTRADA
    // becomes the number of the new rows, so the entry's number must be known before this call.
    const QVariantMap valores = {
        {QStringLiteral("PEDIDO"), pedido},
        {QStringLiteral("ENTRADA"), entrada},
        {QStringLiteral("RECEBIMENTO"), recebimento},
        {QStringLiteral("USUARIO"), usuario()},
    };
    // The instalments, services and cost split of the order go in together: a failure leaves
    // none of them, not the instalments without the cost split.
    UnidadeDeTrabalho unidade(m_tr);
    copiaDoPedido(m_tr, QStringLiteral("SELECT VENCIMENTO, PREVISAO, VALOR FROM PC3 WHERE NUMERO = :PEDIDO ORDER BY SEQUENCIA"),
                  {QStringLiteral("INSERT INTO ENTRA3 (SEQUENCIA, NUMERO, VENCIMENTO, PREVISAO, VALOR) "
                                  "VALUES (0, :ENTRADA, :VENCIMENTO, :PREVISAO, :VALOR)")},
                  valores);
    // Services are a convenience of the order: one that cannot be copied is typed by hand.
    try {
        copiaDoPedido(m_tr,
                      QStringLiteral("SELECT DESCRICAO, QUANTIDADE, UNITARIO, DESCONTO FROM PC_SERVICOS "
                                     "WHERE PEDIDOPC = :PEDIDO ORDER BY SEQUENCIA"),
                      {QStringLiteral("INSERT INTO ENTRA_SERVICOS (SEQUENCIA, ENTRADA, DESCRICAO, QUANTIDADE, UNITARIO, "
                                      "DESCONTO, USER1, DATAUSER1) VALUES (0, :ENTRADA, :DESCRICAO, :QUANTIDADE, :UNITARIO, "
                                      ":DESCONTO, :USUARIO, CURRENT_TIMESTAMP)")},
                      valores);
    } catch (const DbError &) {
    }
    // Each cost row is handled twice: inserted under the entry, then its source row in PC4 is
    // stamped with the receiving date. SEQUENCIA is read only to find that source row again.
    copiaDoPedido(m_tr,
                  QStringLiteral("SELECT SEQUENCIA, CUSTOS, DEPTO, VALOR FROM PC4 WHERE NUMEROCPR = :PEDIDO ORDER BY SEQUENCIA"),
                  {QStringLiteral("INSERT INTO ENTRA4 (SEQUENCIA, NUMEROCPR, CUSTOS, DEPTO, VALOR) "
                                  "VALUES (0, :ENTRADA, :CUSTOS, :DEPTO, :VALOR)"),
                   QStringLiteral("UPDATE PC4 SET DATABAIXA = :RECEBIMENTO WHERE SEQUENCIA = :SEQUENCIA")},
                  valores);
    // Reached only if the instalments and the cost split went through; an exception from either
    // leaves before the confirmation.
    unidade.confirma();
}

// Checks an additional order against the signature rule and against earlier entries of the
// header's supplier. Returns whether the order exists: a missing one is not refused for that, it
// skips the signatures and yields false.
bool ImportaPedidoEntrada::SegundoPedido(qint64 pedido) const
{
    Query pc(m_tr);
    pc.setSql(QStringLiteral("SELECT PC1.LIQUIDO, PC1.ASSINATURA1, PC1.ASSINATURA2, PC1.ASSINATURA3 FROM PC1 "
                             "WHERE PC1.NUMERO = :P"));
    pc.setParam(QStringLiteral("P"), pedido);
    pc.open();
    const bool existe = !pc.eof();
    if (existe && parametro(QStringLiteral("EXIGIRASSINATURA")) == u"S") {
        const bool a1 = assinada(pc.value(1)), a2 = assinada(pc.value(2)), a3 = assinada(pc.value(3));
        // A null net value counts as zero for the signature rule.
        const Decimal liquido = pc.value(0).isNull() ? Decimal() : Convert::toDecimal(pc.value(0));
        const QString falta = RecusaAssinaturaPedido(liquido, a1, a2, a3);
        if (!falta.isEmpty())
            recusa(Prompter::Kind::Error, falta);
    }
    pc.close();
    {
        Query q(m_tr);
        // Compares PEDIDO1, not the PEDIDO column PedidoDoCabecalho looks at, so only entries that
        // hold this order in PEDIDO1 are found. CLIFOR must already be in the header.
        q.setSql(QStringLiteral("SELECT FIRST 1 NUMERO FROM ENTRA1 WHERE PEDIDO1 = :P AND CLIFOR = :F"));
        q.setParam(QStringLiteral("P"), pedido);
        q.setParam(QStringLiteral("F"), m_cabecalho.fieldByName("CLIFOR").value());
        const QVariant anterior = q.singleValue();
        if (anterior.isValid() && !anterior.isNull())
            recusa(Prompter::Kind::Warning, QStringLiteral("Pedido já registrado para esse fornecedor."));
    }
    return existe;
}

// ---------------------------------------------------------------- the side pages' lists

void ImportaPedidoEntrada::montaListas(QObject *dono)
{
    // Sets up the three lists without opening them. The SQL of ListaPC is missing here because
    // ListaPCBeforeOpen builds it from the filters at each opening.
    ListaPC.setObjectName(QStringLiteral("ListaPC"));
    ListaPC.setReadOnly(true);
    ListaPCItens.setObjectName(QStringLiteral("ListaPCItens"));
    ListaPCItens.setReadOnly(true);
    ListaPCItens.setSelectSql(QStringLiteral(
        "SELECT Pc2.QUANTIDADE, Pc2.UNITARIO, Pc2.UNIDADE,  PC2.LIQUIDO, PC2.MARCA, PC2.DESCONTO, Produtos.NUMERO, "
        "Produtos.A_NOME FROM PC2 INNER JOIN PRODUTOS ON (PRODUTOS.NUMERO = PC2.NUMERO)\n"
        "WHERE PC2.PEDIDOPC = :NUMERO\nORDER BY PC2.SEQUENCIA\nASC"));
    // Moving to another order reloads its items. The owner is the connection's context, so the
    // connection ends when the owner is destroyed.
    QObject::connect(&ListaPC, &Dataset::currentRowChanged, dono, [this] { ListaPCAfterOpen(); });

    PedidosPendentes.setObjectName(QStringLiteral("PedidosPendentes"));
    PedidosPendentes.setReadOnly(true);
    // The line breaks matter: PedidosPendentesTituloClick rewrites the last line as the direction
    // and the one before it as the ordering. The left join with the null test keeps orders that no
    // entry names in PEDIDO, dated within the last 180 days.
    PedidosPendentes.setSelectSql(QStringLiteral(
        "SELECT PC1.NUMERO, Entra1.NUMERO AS ENTRADA, PC1.DATAENTR, PC1.CLIFOR, Cadastro.NOME, PC1.DATA, PC1.TOTAL\n"
        "FROM PC1 pc1\nLEFT JOIN ENTRA1 Entra1 ON ( Entra1.PEDIDO = PC1.NUMERO )\n"
        "LEFT JOIN CADASTRO Cadastro ON  ( PC1.CLIFOR = CADASTRO.FORNECEDOR )\n"
        "WHERE Entra1.PEDIDO IS NULL AND (PC1.DATA>=CURRENT_DATE-180 )\nORDER BY PC1.DATA\nDESC"));
    static const std::pair<const char *, const char *> rotulos[] = {
        {"NUMERO", "Pedido"}, {"EMPENHO", "Empenho"}, {"CLIFOR", "Fornecedor"}, {"NOME", "Nome"}, {"DATA", "Data"},
        {"TOTAL", "Total"},   {"LIQUIDO", "Líquido"}, {"DATAENTR", "Entrega"},  {"STATUS", "Status"},
    };
    // One table labels both lists; EMPENHO, LIQUIDO and STATUS are passed over for
    // PedidosPendentes because its query does not select them.
    for (const auto &[campo, rotulo] : rotulos) {
        ListaPC.addField(QString::fromLatin1(campo)).setDisplayLabel(QString::fromUtf8(rotulo));
        if (std::string_view(campo) != "EMPENHO" && std::string_view(campo) != "LIQUIDO"
            && std::string_view(campo) != "STATUS")
            PedidosPendentes.addField(QString::fromLatin1(campo)).setDisplayLabel(QString::fromUtf8(rotulo));
    }
    static const std::pair<const char *, const char *> itens[] = {
        {"NUMERO", "Código"},      {"A_NOME", "Produto"},    {"QUANTIDADE", "Quant."}, {"UNITARIO", "Unitário"},
        {"DESCONTO", "Desconto"}, {"LIQUIDO", "Total"},      {"MARCA", "Marca"},
    };
    for (const auto &[campo, rotulo] : itens)
        ListaPCItens.addField(QString::fromLatin1(campo)).setDisplayLabel(QString::fromUtf8(rotulo));
    for (const char *c : {"UNITARIO", "DESCONTO", "LIQUIDO"})
        ListaPCItens.fieldByName(QString::fromLatin1(c)).setDisplayFormat(QStringLiteral("#,##0.00"));
    ListaPC.fieldByName("LIQUIDO").setDisplayFormat(QStringLiteral("#,##0.00"));
    ListaPC.fieldByName("DATAENTR").setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    for (Dataset *ds : {&ListaPC, &PedidosPendentes}) {
        ds->fieldByName("DATA").setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
        ds->fieldByName("TOTAL").setDisplayFormat(QStringLiteral("#,##0.00"));
    }
}

void ImportaPedidoEntrada::ListaPCBeforeOpen(const QDate &inicio, const QDate &fim)
{
    // The filters take the place of the ordering line, as the list has always shown them.
    QStringList sql = {
        QStringLiteral("SELECT PC1.NUMERO, PC1.EMPENHO, PC1.CLIFOR, PC1.DATA, PC1.PAG, PC1.TOTAL, PC1.DATAENTR, "
                       "PC1.LIQUIDO, PC1.HORA, PC1.COTACAO, CADASTRO.NOME, CADASTRO.TELEFONE2, CADASTRO.TELEFONE, "
                       "PC1.NATUREZA, PC1.STATUS"),
        QStringLiteral("FROM PC1 LEFT JOIN CADASTRO ON (CADASTRO.FORNECEDOR = PC1.CLIFOR) "
                       "LEFT JOIN ENTRA1 ON (ENTRA1.PEDIDO = PC1.NUMERO)"),
        QStringLiteral("WHERE (PC1.DATA BETWEEN :data1 and :data2) and (ENTRA1.PEDIDO IS NULL) and PC1.TIPO = :TIPO"),
    };
    // The condition and its parameter go together: CLIFOR is bound further down only when this
    // line has put it in the SQL.
    if (ListaPedidosFornecedor)
        sql << QStringLiteral(" and pc1.clifor = :CLIFOR");
    if (ListaPedidosSomenteEmpenho)
        sql << QStringLiteral(" and pc1.empenho is not null");
    // A column chosen by a title click wins over the default. Newest first applies only with
    // neither a chosen column nor a filter.
    if (!ListaPedidosOrdem.isEmpty())
        sql << QStringLiteral("ORDER BY ") + ListaPedidosOrdem;
    else if (!ListaPedidosFornecedor && !ListaPedidosSomenteEmpenho)
        sql << QStringLiteral("ORDER BY PC1.DATA DESC");
    ListaPC.close();
    ListaPC.setSelectSql(sql.join(u'\n'));
    // The range covers whole days, from midnight of the first to 23:59:59 of the last, so an order
    // dated on the last day with a time of day is still listed.
    ListaPC.setParam(QStringLiteral("data1"), QDateTime(inicio, QTime(0, 0)));
    ListaPC.setParam(QStringLiteral("data2"), QDateTime(fim, QTime(23, 59, 59)));
    ListaPC.setParam(QStringLiteral("TIPO"), QStringLiteral("P-Pedido"));
    if (ListaPedidosFornecedor)
        ListaPC.setParam(QStringLiteral("CLIFOR"), *ListaPedidosFornecedor);
    ListaPC.open();
    // Called here as well as on row changes, so that an empty result leaves the items closed and
    // not showing those of an earlier order.
    ListaPCAfterOpen();
}

// Closes the items first, so they stay closed when there is no order to show, then opens them for
// the current one.
void ImportaPedidoEntrada::ListaPCAfterOpen()
{
    ListaPCItens.close();
    if (!ListaPC.active() || ListaPC.isEmpty())
        return;
    ListaPCItens.setParam(QStringLiteral("NUMERO"), ListaPC.fieldByName("NUMERO").value());
    ListaPCItens.open();
}

void ImportaPedidoEntrada::ListaPCTituloClick(const QString &coluna, const QDate &inicio, const QDate &fim)
{
    // The PC1 prefix added below is needed because the joined ENTRA1 has columns of the same
    // names, such as NUMERO and CLIFOR; TOTAL becomes PC1.TOTAL. A column outside this list leaves
    // both the ordering and the open list untouched.
    static const QStringList colunas = {
        QStringLiteral("NUMERO"),   QStringLiteral("EMPENHO"), QStringLiteral("CLIFOR"),  QStringLiteral("DATA"),
        QStringLiteral("PAG"),      QStringLiteral("TOTAL"),   QStringLiteral("DATAENTR"), QStringLiteral("LIQUIDO"),
        QStringLiteral("HORA"),     QStringLiteral("COTACAO"), QStringLiteral("NATUREZA"), QStringLiteral("STATUS"),
    };
    // Only a column of the list may name the ordering; the name column is the supplier's.
    if (coluna == u"NOME")
        ListaPedidosOrdem = QStringLiteral("CADASTRO.NOME");
    else if (colunas.contains(coluna))
        ListaPedidosOrdem = QStringLiteral("PC1.") + coluna;
    else
        return;
    // The list is rebuilt for the dates passed in, and the chosen ordering stays in
    // ListaPedidosOrdem for later openings.
    ListaPCBeforeOpen(inicio, fim);
}

QList<QPair<qint64, QString>> ImportaPedidoEntrada::FornecedoresListaPedidos() const
{
    Query q(m_tr);
    q.setSql(QStringLiteral("SELECT FORNECEDOR, NOME FROM CADASTRO ORDER BY NOME"));
    QList<QPair<qint64, QString>> r;
    for (q.open(); !q.eof(); q.next())
        r.append({q.field(0).asLargeInt(), q.field(1).asString().trimmed()});
    q.close();
    return r;
}

void ImportaPedidoEntrada::PedidosPendentesTituloClick(const QString &coluna)
{
    // A click before the list has been opened changes nothing, not even the direction.
    if (!PedidosPendentes.active())
        return;
    PedidosPendentes.close();
    // Each click reverses the direction, also when another column is chosen. From descending, a
    // click on CLIFOR ends the SQL with "ORDER BY PC1.CLIFOR" and "ASC".
    PedidosPendentesDescendente = !PedidosPendentesDescendente;
    QStringList &sql = PedidosPendentes.selectSql();
    sql.last() = PedidosPendentesDescendente ? QStringLiteral("DESC") : QStringLiteral("ASC");
    static const QStringList colunas = {QStringLiteral("DATAENTR"), QStringLiteral("NUMERO"), QStringLiteral("DATA"),
                                        QStringLiteral("CLIFOR")};
    // A column outside the list keeps the previous ordering column, so the click only reverses it.
    // The name is joined into the SQL, which is why it has to be one of these.
    if (colunas.contains(coluna))
        sql[sql.size() - 2] = QStringLiteral("ORDER BY PC1.") + coluna;
    PedidosPendentes.open();
}
