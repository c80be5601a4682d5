#include "receiving/TCad_Entrada.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "data/DbError.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"

#include <QDateTime>

// A new entry filled from the purchase order it answers, and the two side pages that list the
// orders still waiting for an entry.

namespace {

constexpr auto Par = Decimal::Rounding::HalfEven;

bool assinada(const QVariant &v)
{
    return !v.isNull() && v.toLongLong() != 0;
}

// The line rules' own writes: the field rules stay quiet while the copy fills a line.
struct RegrasSuspensas {
    int &n;
    explicit RegrasSuspensas(int &c) : n(c) { ++n; }
    ~RegrasSuspensas() { --n; }
};

// Each row `origem` reads (all of them first) written by the statements of `destino`, whose
// parameters are the row's columns and `valores` by name; the caller's unit commits them.
void copiaDoPedido(Transaction &tr, const QString &origem, const QStringList &destino, const QVariantMap &valores)
{
    Query q(tr);
    q.setSql(origem);
    q.setParam(QStringLiteral("PEDIDO"), valores.value(QStringLiteral("PEDIDO")));
    QList<QVariantMap> linhas;
    for (q.open(); !q.eof(); q.next()) {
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
            for (auto it = linha.begin(); it != linha.end(); ++it)
                if (w.params().find(it.key()))
                    w.setParam(it.key(), it.value());
            w.exec();
        }
    }
}

} // namespace

struct TCad_Entrada::PedidoLido {
    qint64 numero = 0;
    QVariantMap colunas;
    QVariant valor(const char *coluna) const { return colunas.value(QString::fromLatin1(coluna)); }
};

void TCad_Entrada::montaPedidos()
{
    ListaPC.setObjectName(QStringLiteral("ListaPC"));
    ListaPC.setReadOnly(true);
    ListaPCItens.setObjectName(QStringLiteral("ListaPCItens"));
    ListaPCItens.setReadOnly(true);
    ListaPCItens.setSelectSql(QStringLiteral(
        "SELECT Pc2.QUANTIDADE, Pc2.UNITARIO, Pc2.UNIDADE,  PC2.LIQUIDO, PC2.MARCA, PC2.DESCONTO, Produtos.NUMERO, "
        "Produtos.A_NOME FROM PC2 INNER JOIN PRODUTOS ON (PRODUTOS.NUMERO = PC2.NUMERO)\n"
        "WHERE PC2.PEDIDOPC = :NUMERO\nORDER BY PC2.SEQUENCIA\nASC"));
    connect(&ListaPC, &Dataset::currentRowChanged, this, [this] { ListaPCAfterOpen(); });

    PedidosPendentes.setObjectName(QStringLiteral("PedidosPendentes"));
    PedidosPendentes.setReadOnly(true);
    PedidosPendentes.setSelectSql(QStringLiteral(
        "SELECT PC1.NUMERO, Entra1.NUMERO AS ENTRADA, PC1.DATAENTR, PC1.CLIFOR, Cadastro.NOME, PC1.DATA, PC1.TOTAL\n"
        "FROM PC1 pc1\nLEFT JOIN ENTRA1 Entra1 ON ( Entra1.PEDIDO = PC1.NUMERO )\n"
        "LEFT JOIN CADASTRO Cadastro ON  ( PC1.CLIFOR = CADASTRO.FORNECEDOR )\n"
        "WHERE Entra1.PEDIDO IS NULL AND (PC1.DATA>=CURRENT_DATE-180 )\nORDER BY PC1.DATA\nDESC"));
    static const std::pair<const char *, const char *> rotulos[] = {
        {"NUMERO", "Pedido"}, {"EMPENHO", "Empenho"}, {"CLIFOR", "Fornecedor"}, {"NOME", "Nome"}, {"DATA", "Data"},
        {"TOTAL", "Total"},   {"LIQUIDO", "Líquido"}, {"DATAENTR", "Entrega"},  {"STATUS", "Status"},
    };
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
    montaTransferencias();
}

// ---------------------------------------------------------------- the order lists

void TCad_Entrada::ListaPCBeforeOpen()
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
    if (ListaPedidosFornecedor)
        sql << QStringLiteral(" and pc1.clifor = :CLIFOR");
    if (ListaPedidosSomenteEmpenho)
        sql << QStringLiteral(" and pc1.empenho is not null");
    if (!ListaPedidosOrdem.isEmpty())
        sql << QStringLiteral("ORDER BY ") + ListaPedidosOrdem;
    else if (!ListaPedidosFornecedor && !ListaPedidosSomenteEmpenho)
        sql << QStringLiteral("ORDER BY PC1.DATA DESC");
    ListaPC.close();
    ListaPC.setSelectSql(sql.join(u'\n'));
    ListaPC.setParam(QStringLiteral("data1"), QDateTime(ListaPedidosInicio, QTime(0, 0)));
    ListaPC.setParam(QStringLiteral("data2"), QDateTime(ListaPedidosFim, QTime(23, 59, 59)));
    ListaPC.setParam(QStringLiteral("TIPO"), QStringLiteral("P-Pedido"));
    if (ListaPedidosFornecedor)
        ListaPC.setParam(QStringLiteral("CLIFOR"), *ListaPedidosFornecedor);
    ListaPC.open();
    ListaPCAfterOpen();
}

void TCad_Entrada::ListaPCAfterOpen()
{
    ListaPCItens.close();
    if (!ListaPC.active() || ListaPC.isEmpty())
        return;
    ListaPCItens.setParam(QStringLiteral("NUMERO"), ListaPC.fieldByName("NUMERO").value());
    ListaPCItens.open();
}

// ---------------------------------------------------------------- leaving the order box

void TCad_Entrada::w_PedidoExit()
{
    if (Entra1.state() != Dataset::State::Insert)
        return;
    const Field &campo = Entra1.fieldByName("PEDIDO");
    if (campo.isNull() || campo.asLargeInt() == 0)
        return;
    const qint64 pedido = campo.asLargeInt();

    // Programmed deliveries: only the lines of the date the goods came for.
    QDate programacao;
    {
        Query q(m_trZelva);
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM PC2 WHERE PC2.PEDIDOPC = :P AND PC2.ENTREGA IS NOT NULL"));
        q.setParam(QStringLiteral("P"), pedido);
        const bool programado = q.singleValue().toInt() > 0;
        Query s(m_trZelva);
        s.setSql(QStringLiteral("SELECT COUNT(*) FROM ENTRA_SERVICOS WHERE ENTRADA = :E"));
        s.setParam(QStringLiteral("E"), NumeroAtual());
        if (programado || s.singleValue().toInt() > 0) {
            QString resposta;
            Prompter::current().input(QStringLiteral("Data"),
                                      QStringLiteral("Informe da Data da Programação de Recebimento (dd/mm/yyyy)"),
                                      resposta);
            resposta = resposta.trimmed();
            if (!resposta.isEmpty()) {
                programacao = QDate::fromString(resposta, QStringLiteral("dd/MM/yyyy"));
                Query d(m_trZelva);
                d.setSql(QStringLiteral("SELECT COUNT(*) FROM PC2 WHERE PC2.PEDIDOPC = :P AND CAST(PC2.ENTREGA AS DATE) = :D"));
                d.setParam(QStringLiteral("P"), pedido);
                d.setParam(QStringLiteral("D"), programacao.isValid() ? QVariant(programacao) : QVariant());
                if (!programacao.isValid() || d.singleValue().toInt() == 0)
                    recusa(Prompter::Kind::Warning,
                           QStringLiteral("Não Existe Nenhum Produto com data de programação de entrega\rpara ")
                               + resposta);
            }
        }
    }

    PedidoLido lido;
    lido.numero = pedido;
    {
        Query q(m_trZelva);
        q.setSql(QStringLiteral("SELECT PC1.*, CADASTRO.NOME, CADASTRO.HTML, CADASTRO.EMAIL, CADASTRO.CGC FROM PC1 "
                                "LEFT JOIN CADASTRO ON (CADASTRO.FORNECEDOR = PC1.CLIFOR) WHERE PC1.NUMERO = :P"));
        q.setParam(QStringLiteral("P"), pedido);
        q.open();
        if (q.eof()) {
            // Said before the signatures: an order that is not there has none to check.
            emit focaCampo(QStringLiteral("PEDIDO"));
            recusa(Prompter::Kind::Warning, QStringLiteral("Pedido não encontrado"));
        }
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
            Entra1.cancel();
            recusa(Prompter::Kind::Warning, falta);
        }
    }

    const qint64 fornecedor = lido.valor("CLIFOR").toLongLong();
    Query recebido(m_trZelva);
    recebido.setSql(QStringLiteral("select numero from entra1 where pedido = :P and clifor = :F"));
    recebido.setParam(QStringLiteral("P"), pedido);
    recebido.setParam(QStringLiteral("F"), fornecedor);
    const QVariant anterior = recebido.singleValue();
    if (!anterior.isNull()) {
        if (xSoComPedido != u"S")
            recusa(Prompter::Kind::Warning,
                   QStringLiteral("Pedido já registrado para esse fornecedor.\rEntrada nº: ") + anterior.toString());
        const QString nfAtual = Entra1.fieldByName("NUMERONF").asString().trimmed();
        if (nfAtual.isEmpty() || nfAtual == u"0") {
            // Partial deliveries of one order each come with an invoice of their own.
            QString nf;
            for (;;) {
                nf = QStringLiteral("0");
                if (!Prompter::current().input(QStringLiteral("N.F."), QStringLiteral("Informe o número da nota fiscal."),
                                               nf)) {
                    Entra1.cancel();
                    throw SilentAbort();
                }
                nf = nf.trimmed();
                Query q(m_trZelva);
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
            Entra1.fieldByName("NUMERONF").setValue(nf);
        }
    }

    preenchePedido(lido, programacao);
}

void TCad_Entrada::preenchePedido(const PedidoLido &pedido, const QDate &programacao)
{
    auto poe = [this](const char *campo, const QVariant &v) { Entra1.fieldByName(QString::fromLatin1(campo)).setValue(v); };
    poe("CLIFOR", pedido.valor("CLIFOR"));
    poe("DATA", QDate::currentDate());
    for (const char *c : {"TRANSPORTE", "EMPENHO", "TIPOFRETE", "VALORFRETE", "IMPOSTO", "PAG"})
        poe(c, pedido.valor(c));
    poe("CODIGO", usuario().toInt());
    const QVariant cc = pedido.valor("CCUSTO");
    if (!cc.isNull() && cc.toLongLong() != 0) {
        poe("CCUSTO", cc);
    } else {
        const auto escolhido = escolhe ? escolhe(QStringLiteral("CCUSTO")) : std::nullopt;
        if (!escolhido)
            throw SilentAbort();
        poe("CCUSTO", *escolhido);
    }
    // From here on every row is committed as it is saved: a refusal keeps what came before.
    ActGravarExecute();
    copiaLinhasPedido(pedido.numero, programacao);
    copiaDetalhesPedido(pedido.numero);
    emit focaCampo(QStringLiteral("NUMERONF"));
}

void TCad_Entrada::copiaLinhasPedido(qint64 pedido, const QDate &programacao)
{
    if (!Entra2.active())
        Entra2.open();
    Query q(m_trZelva);
    q.setSql(QStringLiteral("SELECT PC2.NUMERO, PC2.QUANTIDADE, PC2.UNITARIO, PC2.FATOR, PC2.DESCONTO, PC2.IPI, "
                            "PC2.MARCA, PC2.ENTREGA FROM PC2 WHERE PC2.PEDIDOPC = :P ORDER BY PC2.SEQUENCIA"));
    q.setParam(QStringLiteral("P"), pedido);
    struct LinhaPedido {
        QVariant produto, marca;
        Decimal quantidade, unitario, desconto, ipi;
        qint64 fator;
    };
    QList<LinhaPedido> linhas;
    for (q.open(); !q.eof(); q.next()) {
        if (programacao.isValid() && q.value(7).toDate() != programacao)
            continue;
        linhas.append({q.value(0), q.value(6), Convert::toDecimal(q.value(1)), Convert::toDecimal(q.value(2)),
                       Convert::toDecimal(q.value(4)), Convert::toDecimal(q.value(5)), q.value(3).toLongLong()});
    }
    q.close();

    const QStringList opcionais = {QStringLiteral("LOTE"), QStringLiteral("VALIDADE"), QStringLiteral("MARCA")};
    QList<bool> exigidos;
    for (const QString &c : opcionais) {
        exigidos << Entra2.fieldByName(c).required();
        Entra2.fieldByName(c).setRequired(false);
    }
    const bool buscaloteAntes = buscalote;
    buscalote = false;
    struct Restaura {
        TCad_Entrada &t;
        const QStringList &campos;
        const QList<bool> &exigidos;
        bool busca;
        ~Restaura()
        {
            for (int i = 0; i < campos.size(); ++i)
                t.Entra2.fieldByName(campos.at(i)).setRequired(exigidos.at(i));
            t.buscalote = busca;
        }
    } restaura{*this, opcionais, exigidos, buscaloteAntes};

    for (const LinhaPedido &l : linhas) {
        try {
            Entra2.append();
            Entra2.fieldByName("NUMERO").setValue(l.produto);
            RegrasSuspensas suspensas(m_regrasInternas);
            auto poe = [this](const char *c, const QVariant &v) { Entra2.fieldByName(QString::fromLatin1(c)).setValue(v); };
            poe("QUANTPEDIDO", QVariant::fromValue(l.quantidade));
            poe("QUANTIDADE", QVariant::fromValue(xconferencia == u"S" ? Decimal() : l.quantidade));
            // A package of no stated size holds one unit: dividing by it is never attempted,
            // and the stock moves what was counted.
            const bool fatorValido = l.fator > 0;
            poe("FATOR", fatorValido ? l.fator : 1);
            poe("PRECOCOMPRA", QVariant::fromValue(l.unitario));
            const Decimal bruto = l.unitario * l.quantidade;
            if (l.desconto > Decimal() && bruto != Decimal())
                poe("DESCONTO", QVariant::fromValue((l.desconto * Decimal(100) / bruto).rounded(4, Par)));
            poe("IPI", QVariant::fromValue(l.ipi));
            poe("UNITARIO", QVariant::fromValue(fatorValido && l.fator != 1 ? (l.unitario / Decimal(std::int64_t(l.fator))).rounded(4, Par)
                                                                           : l.unitario.rounded(4, Par)));
            if (!programacao.isValid())
                poe("MARCA", l.marca);
            Entra2.post();
        } catch (...) {
            if (Entra2.isEditing())
                Entra2.cancel();
            throw;
        }
    }
}

void TCad_Entrada::copiaDetalhesPedido(qint64 pedido)
{
    const QVariantMap valores = {
        {QStringLiteral("PEDIDO"), pedido},
        {QStringLiteral("ENTRADA"), NumeroAtual()},
        {QStringLiteral("RECEBIMENTO"), Entra1.fieldByName("DATA").asDate()},
        {QStringLiteral("USUARIO"), usuario().toInt()},
    };
    // The instalments, services and cost split of the order go in together: a failure leaves
    // none of them, not the instalments without the cost split.
    {
        UnidadeDeTrabalho unidade(m_trZelva);
        copiaDoPedido(m_trZelva, QStringLiteral("SELECT VENCIMENTO, PREVISAO, VALOR FROM PC3 WHERE NUMERO = :PEDIDO ORDER BY SEQUENCIA"),
                      {QStringLiteral("INSERT INTO ENTRA3 (SEQUENCIA, NUMERO, VENCIMENTO, PREVISAO, VALOR) "
                                      "VALUES (0, :ENTRADA, :VENCIMENTO, :PREVISAO, :VALOR)")},
                      valores);
        // Services are a convenience of the order: one that cannot be copied is typed by hand.
        try {
            copiaDoPedido(m_trZelva,
                          QStringLiteral("SELECT DESCRICAO, QUANTIDADE, UNITARIO, DESCONTO FROM PC_SERVICOS "
                                         "WHERE PEDIDOPC = :PEDIDO ORDER BY SEQUENCIA"),
                          {QStringLiteral("INSERT INTO ENTRA_SERVICOS (SEQUENCIA, ENTRADA, DESCRICAO, QUANTIDADE, UNITARIO, "
                                          "DESCONTO, USER1, DATAUSER1) VALUES (0, :ENTRADA, :DESCRICAO, :QUANTIDADE, :UNITARIO, "
                                          ":DESCONTO, :USUARIO, CURRENT_TIMESTAMP)")},
                          valores);
        } catch (const DbError &) {
        }
        copiaDoPedido(m_trZelva,
                      QStringLiteral("SELECT SEQUENCIA, CUSTOS, DEPTO, VALOR FROM PC4 WHERE NUMEROCPR = :PEDIDO ORDER BY SEQUENCIA"),
                      {QStringLiteral("INSERT INTO ENTRA4 (SEQUENCIA, NUMEROCPR, CUSTOS, DEPTO, VALOR) "
                                      "VALUES (0, :ENTRADA, :CUSTOS, :DEPTO, :VALOR)"),
                       QStringLiteral("UPDATE PC4 SET DATABAIXA = :RECEBIMENTO WHERE SEQUENCIA = :SEQUENCIA")},
                      valores);
        unidade.confirma();
    }

    // The services count into the header's total.
    CalculaTotaisEntrada();
    AbreEntrada(valores.value(QStringLiteral("ENTRADA")).toLongLong());
}
