/*
 * Keeps two linked datasets, the items of one stock adjustment and the lot lines of the current
 * item, and puts the item rules in dataset events, so that typed entries and IncluiItem pass
 * through the same handlers. Abre sets the adjustment and the counter rank, and montaSelect turns
 * the rank into the SELECT and write statements before the list opens. A posted item is committed
 * and reabre reads both lists again, so a row position or field value held across a post may be
 * out of date. IncluiDaSelecao is the exception: it writes its rows straight to the table, past
 * the item events.
 */
#include "inventory/ItensAjuste.h"

#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"
#include "documento/SaldoDocumento.h"
#include "estoque/RecalculoEstoque.h"
#include "inventory/ContagemAjuste.h"
#include "ui/ValorDigitado.h"

namespace {

using Kind = Prompter::Kind;

// Starts with a line break because it is appended to the end of another message.
const QString kDuvidas = QStringLiteral("\rDúvidas, entre em contato com o setor\rdo Estoque");
const QString kJaIncluso = QStringLiteral("Produto já incluso na listagem para ajuste.");

// The current local time cut to whole seconds: 10:15:30.750 becomes 10:15:30.
QDateTime agora()
{
    const QDateTime t = QDateTime::currentDateTime();
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}

// Keeps an empty count apart from a counted 0, so that ContagemAjuste::Quantidade can tell a count
// not yet made from one that found nothing.
std::optional<Decimal> contagem(const Field &f)
{
    if (f.isNull())
        return std::nullopt;
    return f.asDecimal();
}

// The way back from contagem: no value becomes a null QVariant, which empties the field instead of
// writing 0.
QVariant decimal(std::optional<Decimal> d)
{
    return d ? QVariant::fromValue(*d) : QVariant();
}

} // namespace

// The two datasets are declared ahead of m_dados and so are built before it, which is why they
// take the transaction from the parameter and not through trZelva(). Only references to `dados`,
// its context and `cabecalho` are kept, so all of them must outlive this object.
ItensAjuste::ItensAjuste(TDados &dados, Dataset &cabecalho, QObject *parent)
    : QObject(parent), AjusteItem(dados.sgbd().TransZelva(), this), AjusteLote(dados.sgbd().TransZelva(), this),
      m_dados(dados), m_ctx(dados.contexto()), m_cabecalho(cabecalho)
{
    AjusteItem.setObjectName(QStringLiteral("AjusteItem"));
    AjusteItem.setTable(QStringLiteral("AJUSTEITEM"), QStringLiteral("SEQUENCIA"));
    AjusteLote.setObjectName(QStringLiteral("AjusteLote"));
    instalaItens();
    instalaLotes();
    montaSelect();
}

ItensAjuste::~ItensAjuste() = default;

// Gives 0 when the logged user's code is not a number. Being an int, it can stand unquoted in the
// procedure text that montaSelect builds.
int ItensAjuste::usuario() const
{
    return m_ctx.UsuarioEmUso.toInt();
}

Transaction &ItensAjuste::trZelva() const
{
    return m_dados.sgbd().TransZelva();
}

// "3" gives "0.###"; "0", a blank or a text that is no number gives "0", since toInt then returns
// 0.
QString ItensAjuste::FormatoAjusteNecessario(const QString &casaDecimal)
{
    const int casas = casaDecimal.trimmed().toInt();
    return casas > 0 ? QStringLiteral("0.") + QString(casas, u'#') : QStringLiteral("0");
}

// ---------------------------------------------------------------- the list

void ItensAjuste::montaSelect()
{
    // A counter's list carries neither the quantity, the balance nor another rank's count: what
    // he must not see never reaches his screen. It holds every item of the adjustment, whoever
    // made it, so that he types his count on the row the inclusion or an earlier counter made.
    const bool contador = m_ordem > 0;
    // A hidden column stays in the SELECT as a typed NULL under its own name, so the fields and
    // handlers set up in instalaItens find it whatever the rank.
    auto oculta = [](const char *coluna) { return QStringLiteral("CAST(NULL AS NUMERIC(18,4)) AS %1").arg(QLatin1String(coluna)); };
    QStringList colunas{QStringLiteral("AJUSTEITEM.SEQUENCIA"), QStringLiteral("AJUSTEITEM.NUMERO"),
                        QStringLiteral("AJUSTEITEM.CODIGO")};
    colunas << (contador ? oculta("QUANTIDADE") : QStringLiteral("AJUSTEITEM.QUANTIDADE"));
    colunas << (contador ? oculta("SALDO") : QStringLiteral("AJUSTEITEM.SALDO"));
    // For rank 2 this yields a NULL CONT01, the real CONT02 and a NULL CONT03; for rank 0 it
    // yields all three real counts.
    for (int r = 1; r <= 3; ++r) {
        const QByteArray c = "CONT0" + QByteArray::number(r);
        colunas << (!contador || r == m_ordem ? QStringLiteral("AJUSTEITEM.") + QLatin1String(c) : oculta(c.constData()));
    }
    colunas << QStringLiteral("AJUSTEITEM.USER1") << QStringLiteral("AJUSTEITEM.DATA1") << QStringLiteral("AJUSTEITEM.USER2")
            << QStringLiteral("AJUSTEITEM.DATA2") << QStringLiteral("PRODUTOS.A_NOME") << QStringLiteral("PRODUTOS.TIPO")
            << QStringLiteral("MEDIDAS.NOME AS NOMEMEDIDA");
    AjusteItem.selectSql() = {
        QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")),
        QStringLiteral("FROM AJUSTEITEM"),
        QStringLiteral("INNER JOIN PRODUTOS ON (PRODUTOS.NUMERO = AJUSTEITEM.CODIGO)"),
        QStringLiteral("INNER JOIN MEDIDAS ON (MEDIDAS.UNIDADE = PRODUTOS.COD_EMBALAGEM)"),
        QStringLiteral("WHERE AJUSTEITEM.NUMERO = :NUMERO"),
        contador ? QString() : m_condicao,
        m_ordemSql,
    };
    // A counter's writes go through the procedure and carry only the adjustment, the product, his
    // own count, his rank, a delete mark, his user and the balance. For rank 2 and user 7 the
    // insert reads ajusta(:numero,:codigo,:cont02,2,'N',7,:saldo), and the delete differs only in
    // its 'S'. The first arg fills both places marked %1.
    if (contador) {
        const QString base = QStringLiteral("execute procedure ajusta(:numero,:codigo,:cont0%1,%1,'%2',%3,:saldo)");
        AjusteItem.setInsertSql(base.arg(m_ordem).arg(QStringLiteral("N")).arg(usuario()));
        AjusteItem.setModifySql(base.arg(m_ordem).arg(QStringLiteral("N")).arg(usuario()));
        AjusteItem.setDeleteSql(base.arg(m_ordem).arg(QStringLiteral("S")).arg(usuario()));
    } else {
        // montaSelect runs on every Abre, so the plain list has to clear the procedure calls that
        // an earlier counter's list may have left.
        AjusteItem.setInsertSql(QString());
        AjusteItem.setModifySql(QString());
        AjusteItem.setDeleteSql(QString());
    }
    // A counter's rows come with a NULL quantity, and a required field would then block the post
    // of his count.
    AjusteItem.addField(QStringLiteral("QUANTIDADE")).setRequired(!contador);
}

// An item still being written is cancelled, not saved, and this also holds for a new filter or
// sort order, which reopens through here. The number and rank must be set before montaSelect,
// which reads the rank. The lot lines close before the items they depend on and open after them.
void ItensAjuste::Abre(qint64 numero, int ordem)
{
    if (AjusteItem.isEditing())
        AjusteItem.cancel();
    m_numero = numero;
    m_ordem = ordem;
    AjusteLote.close();
    AjusteItem.close();
    montaSelect();
    AjusteItem.setParam(QStringLiteral("NUMERO"), numero);
    AjusteItem.open();
    AjusteLote.open();
}

QStringList ItensAjuste::ColunasGravadas() const
{
    if (m_ordem <= 0)
        return {};
    return {ColunaDaContagem()};
}

void ItensAjuste::Fecha()
{
    AjusteLote.close();
    AjusteItem.close();
}

// Reads both lists again with the statements already set, unlike Abre, which rebuilds them. The
// row is found again by product because a new item holds SEQUENCIA 0 until it is read back, and
// validaProduto lets a product in only once per adjustment. A `codigo` of 0 looks for no row.
void ItensAjuste::reabre(qint64 codigo)
{
    m_reabrindo = true;
    // Clears the flag on every way out. If an exception left it set, later posts and deletes would
    // no longer refresh the list.
    struct Fim {
        bool &f;
        ~Fim() { f = false; }
    } fim{m_reabrindo};
    AjusteLote.close();
    AjusteItem.close();
    AjusteItem.open();
    if (codigo > 0)
        AjusteItem.locate(QStringLiteral("CODIGO"), codigo);
    AjusteLote.open();
}

// Both filters store their line here, so choosing one replaces the other; they do not add up.
// While the list is closed the line is only kept, and the next Abre uses it.
void ItensAjuste::DefineCondicao(const QString &condicao)
{
    m_condicao = condicao;
    if (AjusteItem.active())
        Abre(m_numero, m_ordem);
}

void ItensAjuste::FiltraComparacao(int indice)
{
    DefineCondicao(ContagemAjuste::CondicaoComparacao(indice));
}

void ItensAjuste::FiltraQuantidade(int indice)
{
    DefineCondicao(ContagemAjuste::CondicaoQuantidade(indice));
}

void ItensAjuste::Ordena(const QString &campo)
{
    const QString ordem = ContagemAjuste::OrdemDaColuna(campo);
    if (ordem.isEmpty())
        return;
    m_ordemSql = ordem;
    if (AjusteItem.active())
        Abre(m_numero, m_ordem);
}

bool ItensAjuste::Busca(qint64 codigo)
{
    return AjusteItem.active() && AjusteItem.locate(QStringLiteral("CODIGO"), codigo);
}

// ---------------------------------------------------------------- items

void ItensAjuste::instalaItens()
{
    AjusteItem.addField(QStringLiteral("NUMERO")).setRequired(true);
    AjusteItem.addField(QStringLiteral("CODIGO")).setRequired(true);
    for (const char *c : {"QUANTIDADE", "SALDO", "CONT01", "CONT02", "CONT03"})
        AjusteItem.addField(QLatin1String(c)).setDisplayFormat(QStringLiteral("#,##0.####"));
    AjusteItem.addCalculatedField(QStringLiteral("AJUSTENECESSARIO"), FieldType::Numeric);
    AjusteItem.addCalculatedField(QStringLiteral("SALDOAGORA"), FieldType::Numeric)
        .setDisplayFormat(QStringLiteral("#,##0.####"));

    // The number is tested after the callback, because saving the header there can lead to an Abre
    // that sets m_numero. Without an adjustment number the insertion is dropped without a message.
    AjusteItem.beforeInsert.add(this, [this](Dataset &) {
        if (AntesDeIncluir)
            AntesDeIncluir();
        if (m_numero <= 0)
            throw SilentAbort();
    });
    // These are starting values: the balance of 0 is replaced by validaProduto once a product is
    // entered. A counter's insert carries only what the procedure call names, so the quantity of 1
    // and the stamps here do not travel with it.
    AjusteItem.onNewRecord.add(this, [this](Dataset &d) {
        d.fieldByName("SEQUENCIA").setValue(0);
        d.fieldByName("NUMERO").setValue(m_numero);
        d.fieldByName("QUANTIDADE").setValue(1);
        d.fieldByName("SALDO").setValue(0);
        d.fieldByName("USER1").setValue(usuario());
        d.fieldByName("DATA1").setValue(agora());
    });
    // The second pair of stamps records the latest edit and leaves USER1 and DATA1, set at
    // inclusion, as they are.
    AjusteItem.afterEdit.add(this, [this](Dataset &d) {
        d.fieldByName("USER2").setValue(usuario());
        d.fieldByName("DATA2").setValue(agora());
    });
    AjusteItem.addField(QStringLiteral("CODIGO")).onValidate.add(this, [this](Field &f) { validaProduto(f); });
    for (int r = 1; r <= 3; ++r)
        AjusteItem.addField(QStringLiteral("CONT0%1").arg(r)).onChange.add(this, [this, r](Field &) { contagemMudou(r); });
    // A quantity of 18 against a balance of 20 shows -2. Rows read for a counter have both columns
    // NULL, so the difference is empty too and gives neither of them away.
    AjusteItem.onCalcFields.add(this, [this](Dataset &d) {
        const Field &q = d.fieldByName("QUANTIDADE");
        const Field &s = d.fieldByName("SALDO");
        // Processing posts quantity minus balance in every stock, so every stock shows it.
        d.fieldByName("AJUSTENECESSARIO")
            .setValue(q.isNull() || s.isNull() ? QVariant() : QVariant::fromValue(q.asDecimal() - s.asDecimal()));
        // Inside this handler the name hides the function agora(): here it is the balance at this
        // moment, not the time. It stays empty for counters, for stocks with RastroManual "S" and
        // for rows without a product.
        QVariant agora;
        const qint64 produto = d.fieldByName("CODIGO").isNull()
                                   ? 0
                                   : d.fieldByName("CODIGO").asLargeInt();
        if (RastroManual != u"S" && m_ordem == 0 && produto > 0)
            agora = QVariant::fromValue(SaldoDocumento::Saldo(trZelva(), produto, Estoque));
        d.fieldByName("SALDOAGORA").setValue(agora);
    });
    // Every item written or deleted is committed at once, and the list read again on it: a
    // counter's row is what the database made of his count.
    AjusteItem.setCommitAfterPost(true);
    // The product is taken from the posted values, since the filter or sort order may place the
    // row elsewhere once the list is read again. The flag keeps a refresh from starting a second
    // one.
    AjusteItem.afterPost.add(this, [this](Dataset &d) {
        if (!m_reabrindo)
            reabre(d.postedValue(QStringLiteral("CODIGO")).toLongLong());
    });
    // The product read here belongs to the row the cursor stands on after the deletion, so the
    // refreshed list stays near the same place. With no row left there is nothing to return to,
    // and the list is not read again.
    AjusteItem.afterDelete.add(this, [this](Dataset &d) {
        if (m_reabrindo || d.rowCount() == 0)
            return;
        const qint64 codigo = d.fieldByName("CODIGO").isNull()
                                  ? 0
                                  : d.fieldByName("CODIGO").asLargeInt();
        reabre(codigo);
    });
}

bool ItensAjuste::JaIncluso(qint64 numero, qint64 produto) const
{
    Query q(trZelva());
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM AJUSTEITEM WHERE NUMERO = :NUMERO AND CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("NUMERO"), numero);
    q.setParam(QStringLiteral("CODIGO"), produto);
    return q.singleValue().toInt() > 0;
}

// Runs whenever CODIGO is set, by typing or by IncluiItem. An empty code passes here, and the
// required CODIGO stops it at the post instead. Each recusa must leave the method by an exception,
// because the lines after it read the product's row or write the item.
void ItensAjuste::validaProduto(Field &f)
{
    if (f.isNull() || f.asString().trimmed().isEmpty())
        return;
    const qint64 produto = f.asLargeInt();
    if (JaIncluso(m_numero, produto))
        recusa(Kind::Information, kJaIncluso);
    Query q(trZelva());
    q.setSql(QStringLiteral("SELECT P.A_NOME, M.NOME, P.ATIVO FROM PRODUTOS P\n"
                            "LEFT JOIN MEDIDAS M ON (M.UNIDADE = P.COD_EMBALAGEM)\n"
                            "WHERE P.NUMERO = :NUMERO"));
    q.setParam(QStringLiteral("NUMERO"), produto);
    q.open();
    if (q.eof())
        recusa(Kind::Information, QStringLiteral("Produto não Cadastrado!"));
    if (q.field(2).asString().trimmed() != u"S")
        recusa(Kind::Information, QStringLiteral("Produto encontra-se desativado.") + kDuvidas);
    AjusteItem.fieldByName("A_NOME").setValue(q.field(0).value());
    AjusteItem.fieldByName("NOMEMEDIDA").setValue(q.field(1).value());
    // The recalculation comes first, so that the book balance stored in the item is read after it.
    RecalculoEstoque::RecalculaProdStok(trZelva(), produto, Estoque, true);
    AjusteItem.fieldByName("SALDO").setValue(QVariant::fromValue(SaldoDocumento::Saldo(trZelva(), produto, Estoque)));
}

// The product is set first, so a refusal by validaProduto comes before the quantity is written.
// The append stays outside the try because an insertion stopped in beforeInsert leaves no line to
// cancel. A successful post has already committed the item and reread the list on return.
void ItensAjuste::IncluiItem(qint64 produto, Decimal quantidade)
{
    AjusteItem.append();
    try {
        AjusteItem.fieldByName("CODIGO").setValue(produto);
        AjusteItem.fieldByName("QUANTIDADE").setValue(QVariant::fromValue(quantidade));
        AjusteItem.post();
    } catch (...) {
        if (AjusteItem.isEditing())
            AjusteItem.cancel();
        throw;
    }
}

// Kits are read through TransFatura, not the transaction of the adjustment. The whole kit is
// collected before any item is written, and a line with a NULL quantity counts as 1.
QList<ItensAjuste::ItemKit> ItensAjuste::ItensDoKit(int kit) const
{
    QList<ItemKit> itens;
    Query q(m_dados.sgbd().TransFatura());
    q.setSql(QStringLiteral("SELECT CODIGO, QUANTIDADE FROM PACOTE2 WHERE PACOTE = :PACOTE ORDER BY INDICE"));
    q.setParam(QStringLiteral("PACOTE"), kit);
    for (q.open(); !q.eof(); q.next())
        itens.append({q.field(0).asLargeInt(), q.field(1).isNull() ? Decimal(1) : q.field(1).asDecimal()});
    return itens;
}

// Each item is committed by its own post, so those added before a refusal stay. With products A
// and B and `vezes` 2, A and B go in, and then the second A is refused as already included and the
// exception ends both loops.
void ItensAjuste::IncluiKit(int kit, int vezes)
{
    if (vezes == 0 || !SaldoDocumento::QuantidadeDeKitsValida(vezes))
        return;
    const QList<ItemKit> itens = ItensDoKit(kit);
    for (int i = 0; i < vezes; ++i)
        for (const ItemKit &item : itens)
            IncluiItem(item.produto, item.quantidade);
}

// A counter's line needs only the product, as his list reads the quantity as NULL. A line that
// does not qualify is neither posted nor cancelled and stays in edit.
void ItensAjuste::SaiDaGrade()
{
    if (!AjusteItem.active() || !AjusteItem.isEditing())
        return;
    if (!AjusteItem.fieldByName("CODIGO").isNull()
        && (m_ordem > 0 || !AjusteItem.fieldByName("QUANTIDADE").isNull()))
        AjusteItem.post();
}

// Gives zero while the list is closed or empty.
Decimal ItensAjuste::AjusteNecessario() const
{
    if (!AjusteItem.active() || AjusteItem.isEmpty())
        return {};
    return AjusteItem.fieldByName("QUANTIDADE").asDecimal()
           - AjusteItem.fieldByName("SALDO").asDecimal();
}

// ---------------------------------------------------------------- counts

void ItensAjuste::contagemMudou(int ordem)
{
    if (m_definindoQuantidade || !AjusteItem.isEditing())
        return;
    auto c = [this](const char *campo) { return contagem(AjusteItem.fieldByName(QLatin1String(campo))); };
    const std::optional<Decimal> q = ContagemAjuste::Quantidade(ordem, c("CONT01"), c("CONT02"), c("CONT03"));
    if (!q)
        return;
    m_definindoQuantidade = true;
    struct Fim {
        bool &f;
        ~Fim() { f = false; }
    } fim{m_definindoQuantidade};
    AjusteItem.fieldByName("QUANTIDADE").setValue(QVariant::fromValue(*q));
}

// Setting the field fires its onChange, and contagemMudou then works out the quantity. Putting the
// item in edit also stamps USER2 and DATA2. No value empties the count.
void ItensAjuste::DefineContagem(int ordem, std::optional<Decimal> valor)
{
    if (ordem < 1 || ordem > 3 || !AjusteItem.active() || AjusteItem.isEmpty())
        return;
    if (!AjusteItem.isEditing())
        AjusteItem.edit();
    AjusteItem.fieldByName(QStringLiteral("CONT0%1").arg(ordem)).setValue(decimal(valor));
}

int ItensAjuste::OrdemDaContagem() const
{
    return m_ordem >= 1 && m_ordem <= 3 ? m_ordem : 1;
}

QString ItensAjuste::ColunaDaContagem() const
{
    return QStringLiteral("CONT0%1").arg(OrdemDaContagem());
}

void ItensAjuste::GuardaContagem(const QString &texto)
{
    // Read as every box reads a number: "1.180" is a thousand one hundred and eighty.
    const Field &coluna = AjusteItem.fieldByName(ColunaDaContagem());
    QVariant valor;
    // A text that cannot be read raises DataError, which is turned into the same kind of refusal
    // as below, before the item is put in edit.
    try {
        valor = ValorDigitado::valor(coluna, texto);
    } catch (const DataError &e) {
        recusa(Kind::Error, e.message());
    }
    if (!valor.isValid())
        recusa(Kind::Error, QStringLiteral("'%1' não é um valor numérico válido").arg(texto.trimmed()));
    // On an empty list DefineContagem does nothing and the item is not in edit, so the post is
    // skipped. Otherwise the post rereads the list, and `coluna` is not used after it.
    DefineContagem(OrdemDaContagem(), Convert::toDecimal(valor));
    if (AjusteItem.isEditing())
        AjusteItem.post();
}

// Counts 5, 8, 8 make a candidate with 8, and so do an empty first count and 8, 8; 8, 8, 8 and 5,
// 8, 9 do not. A counter's list never holds both the second and third counts, so it gives 0.
int ItensAjuste::AjustaPrimeiraContagem()
{
    if (!AjusteItem.active())
        return 0;
    struct Candidato {
        qint64 sequencia;
        Decimal segunda;
    };
    // The candidates are gathered before anything is written, because each post rereads the list
    // and row indexes would no longer point to the same items.
    QList<Candidato> candidatos;
    const Field &seq = AjusteItem.fieldByName("SEQUENCIA");
    const Field &c1 = AjusteItem.fieldByName("CONT01");
    const Field &c2 = AjusteItem.fieldByName("CONT02");
    const Field &c3 = AjusteItem.fieldByName("CONT03");
    const int linhas = AjusteItem.recordCount();
    for (int i = 0; i < linhas; ++i) {
        const QVariant v2 = AjusteItem.valueAt(i, c2), v3 = AjusteItem.valueAt(i, c3), v1 = AjusteItem.valueAt(i, c1);
        if (v2.isNull() || v3.isNull())
            continue;
        const Decimal d2 = Convert::toDecimal(v2), d3 = Convert::toDecimal(v3);
        if (d2 != d3 || (!v1.isNull() && Convert::toDecimal(v1) == d2))
            continue;
        candidatos.append({AjusteItem.valueAt(i, seq).toLongLong(), d2});
    }
    int ajustados = 0;
    for (const Candidato &c : candidatos) {
        // A row may have left a filtered list after an earlier post; it is then passed over
        // without a question.
        if (!AjusteItem.locate(QStringLiteral("SEQUENCIA"), c.sequencia))
            continue;
        if (Prompter::current().message(Kind::Information, QStringLiteral("Deseja Ajustar a primeira contagem?"),
                                        Prompter::Yes | Prompter::No)
            != Prompter::mrYes)
            continue;
        DefineContagem(1, c.segunda);
        AjusteItem.post();
        ++ajustados;
    }
    return ajustados;
}

// ---------------------------------------------------------------- bulk inclusion

int ItensAjuste::IncluiDaSelecao(qint64 numero, int classe, int grupo, bool negativos)
{
    // Shared by the reading and the insert, so that both work on the same stock, class and group.
    const QString origem = QStringLiteral("FROM PRODSTOK INNER JOIN PRODUTOS ON (PRODSTOK.PRODUTO = PRODUTOS.NUMERO)\n"
                                          "WHERE PRODSTOK.STOK = :STOK AND PRODSTOK.ATIVO = 'S' AND PRODUTOS.ATIVO = 'S'\n"
                                          "AND PRODUTOS.TIPO = :CLASSE AND PRODUTOS.GRUPO = :GRUPO\n");
    auto liga = [&](Query &q) {
        q.setParam(QStringLiteral("STOK"), Estoque);
        q.setParam(QStringLiteral("CLASSE"), classe);
        q.setParam(QStringLiteral("GRUPO"), grupo);
        q.setParam(QStringLiteral("NUMERO"), numero);
    };
    // The rows are looked at in the dialog's order to tell the refused ones and to find the
    // first product the adjustment already has, which ends the inclusion; the rows before it
    // are then written by one statement, committed once.
    Query sel(trZelva());
    // Fields 0 to 5 are the product, its name, the entry total, the balance, the last purchase
    // price and how often the adjustment already has it. The order by name and then product is the
    // one the cut-off below relies on.
    sel.setSql(QStringLiteral("SELECT PRODSTOK.PRODUTO, COALESCE(PRODUTOS.A_NOME, ''), PRODSTOK.ENTRADA, PRODSTOK.SALDO,\n"
                              "COALESCE(PRODUTOS.PRECOULTCOMPRA, 0),\n"
                              "(SELECT COUNT(*) FROM AJUSTEITEM I WHERE I.NUMERO = :NUMERO AND I.CODIGO = PRODSTOK.PRODUTO)\n")
               + origem + QStringLiteral("ORDER BY 2, 1"));
    liga(sel);
    std::optional<std::pair<qint64, QString>> parada;
    for (sel.open(); !sel.eof(); sel.next()) {
        // Tested before the entry total, so a product without a price is told even when it has no
        // entries either. The negative selection does not look at the price.
        if (!negativos && sel.field(4).asDecimal().isZero()) {
            Prompter::current().information(QStringLiteral("Produto ainda sem movimento de entrada\rportanto não pode ser "
                                                           "ajustado")
                                            + kDuvidas);
            continue;
        }
        // Only products with a balance below zero are negative ones; the entry total the
        // selection also reads is never below zero in practice.
        const bool entra = negativos ? sel.field(3).asDecimal() < Decimal() : sel.field(2).asDecimal() > Decimal();
        if (!entra)
            continue;
        // Reached only by products that qualify; one already included but outside the selection
        // does not end it.
        if (sel.field(5).asInteger() > 0) {
            Prompter::current().information(kJaIncluso);
            parada = std::make_pair(sel.field(0).asLargeInt(), sel.field(1).asString());
            break;
        }
    }
    sel.close();

    // The conditions repeat those of the loop and must change together with them. The items start
    // with quantity 0 and the balance stored in PRODSTOK, without the recalculation validaProduto
    // makes: a balance of -4 gives a needed adjustment of 4, which brings the stock to zero.
    QString sql = QStringLiteral("INSERT INTO AJUSTEITEM (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, SALDO, USER1, DATA1)\n"
                                 "SELECT 0, :NUMERO, PRODSTOK.PRODUTO, 0, PRODSTOK.SALDO, :USUARIO, :AGORA\n")
                  + origem
                  + (negativos ? QStringLiteral("AND PRODSTOK.SALDO < 0\n")
                               : QStringLiteral("AND PRODSTOK.ENTRADA > 0 AND COALESCE(PRODUTOS.PRECOULTCOMPRA, 0) <> 0\n"))
                  + QStringLiteral("AND NOT EXISTS (SELECT 1 FROM AJUSTEITEM I WHERE I.NUMERO = :NUMERO AND I.CODIGO = "
                                   "PRODSTOK.PRODUTO)\n");
    // Keeps only the rows sorted before the stopping product. In the order (Arroz, 10), (Arroz,
    // 12), (Feijão, 3) with a stop at product 12, only product 10 is written.
    if (parada)
        sql += QStringLiteral("AND (COALESCE(PRODUTOS.A_NOME, '') < :NOME OR (COALESCE(PRODUTOS.A_NOME, '') = :NOME AND "
                              "PRODSTOK.PRODUTO < :PRODUTO))\n");
    UnidadeDeTrabalho unidade(trZelva());
    Query ins(trZelva());
    ins.setSql(sql);
    liga(ins);
    ins.setParam(QStringLiteral("USUARIO"), usuario());
    ins.setParam(QStringLiteral("AGORA"), agora());
    if (parada) {
        ins.setParam(QStringLiteral("NOME"), parada->second);
        ins.setParam(QStringLiteral("PRODUTO"), parada->first);
    }
    const qint64 incluidos = ins.exec();
    // Confirmed before the list is read again, so that the refreshed list is read after the rows
    // are committed.
    unidade.confirma();
    if (AjusteItem.active())
        reabre(0);
    return int(incluidos);
}

// ---------------------------------------------------------------- lot lines

void ItensAjuste::instalaLotes()
{
    // The parameter bears the name of the item's key, so the lot lines follow the current row of
    // the master set below. The highest INDICE comes first.
    AjusteLote.setSelectSql(QStringLiteral("SELECT * FROM AJUSTELOTEVAL\n"
                                           "WHERE AJUSTEITEM = :SEQUENCIA\n"
                                           "ORDER BY INDICE DESC"));
    AjusteLote.setTable(QStringLiteral("AJUSTELOTEVAL"), QStringLiteral("INDICE"));
    AjusteLote.setMaster(&AjusteItem);
    AjusteLote.setCommitAfterPost(true);
    for (const char *c : {"CODIGOMM", "STOK", "DATA", "QUANTIDADE"})
        AjusteLote.addField(QLatin1String(c)).setRequired(true);
    AjusteLote.addField(QStringLiteral("VALIDADE")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    // An empty value passes; 0 and 1000000 are both refused.
    AjusteLote.addField(QStringLiteral("QUANTIDADE2")).onValidate.add(this, [](Field &f) {
        if (f.isNull())
            return;
        const qint64 q = f.asLargeInt();
        if (q < 1 || q > 999999)
            recusa(Kind::Error, QStringLiteral("O valor %1 não está no intervalo de 1 a 999999").arg(f.asString()));
    });
    // The item must be saved first: a new one still holds SEQUENCIA 0, and the lot line would be
    // tied to that instead of its item.
    AjusteLote.beforeInsert.add(this, [this](Dataset &) {
        if (!AjusteItem.active() || AjusteItem.isEmpty() || AjusteItem.isEditing())
            throw SilentAbort();
    });
    AjusteLote.onNewRecord.add(this, [this](Dataset &d) {
        // An increment of 0 reads the generator without advancing it: at 41 the line gets 42, and
        // a line given up uses no number.
        Query g(trZelva());
        g.setSql(QStringLiteral("SELECT GEN_ID(GEN_AJUSTELOTEVAL, 0) FROM RDB$DATABASE"));
        d.fieldByName("INDICE").setValue(g.singleValue().toLongLong() + 1);
        d.fieldByName("AJUSTEITEM").setValue(AjusteItem.fieldByName("SEQUENCIA").value());
        d.fieldByName("CODIGOMM").setValue(AjusteItem.fieldByName("CODIGO").value());
        d.fieldByName("QUANTIDADE").setValue(0);
        // The lot line takes the date of the adjustment's header, not today's. The stock comes
        // from Estoque, which the screen must have set before a line is added.
        d.fieldByName("DATA").setValue(m_cabecalho.fieldByName("DATA").value());
        d.fieldByName("STOK").setValue(Estoque);
        d.fieldByName("USER1").setValue(usuario());
        d.fieldByName("DATAUSER1").setValue(agora());
        d.fieldByName("IP").setValue(m_ctx.IPMaquina.left(16));
        d.fieldByName("VERSAO").setValue(m_ctx.VersaoSistema.left(20));
    });
    AjusteLote.afterEdit.add(this, [this](Dataset &d) {
        d.fieldByName("USER2").setValue(usuario());
        d.fieldByName("DATAUSER2").setValue(agora());
        d.fieldByName("IP1").setValue(m_ctx.IPMaquina.left(16));
        d.fieldByName("VERSAO1").setValue(m_ctx.VersaoSistema.left(20));
    });
}

bool ItensAjuste::PodeEscolherLote() const
{
    return AjusteLote.active() && !AjusteLote.isEmpty()
           && !AjusteLote.fieldByName("CODIGOMM").isNull()
           && AjusteLote.fieldByName("CODIGOMM").asLargeInt() > 0;
}

QString ItensAjuste::NomeProdutoAtual() const
{
    if (!AjusteItem.active() || AjusteItem.isEmpty())
        return {};
    return AjusteItem.fieldByName("A_NOME").asString().trimmed();
}

// Puts the line in edit and leaves it there; saving is up to the caller. The lot is trimmed and
// cut to 15 characters, and the expiry is stored at midnight.
void ItensAjuste::EscolheLote(const QString &lote, const QDate &validade)
{
    if (!PodeEscolherLote())
        return;
    if (!AjusteLote.isEditing())
        AjusteLote.edit();
    if (!lote.trimmed().isEmpty())
        AjusteLote.fieldByName("LOTE").setValue(lote.trimmed().left(15));
    if (validade.isValid())
        AjusteLote.fieldByName("VALIDADE").setValue(QDateTime(validade, QTime(0, 0)));
}
