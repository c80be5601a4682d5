// The order list: its filters, total and ticks, and opening or printing an order from it.

#include "purchasing/TCad_PC.h"

#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/UnidadeDeTrabalho.h"

#include <QRegularExpression>

namespace {

using Kind = Prompter::Kind;

// The statement is addressed by line: AtualizaLista replaces the blank one before ORDER BY with
// its extra conditions, so the line breaks are part of the contract. The LEFT JOIN keeps orders
// whose supplier has no CADASTRO row, and LIQUIDO <> 0 drops null totals along with zero ones.
const char *const kSelectLista =
    "SELECT PC1.NUMERO, PC1.CODIGOANTIGO, PC1.NUMERONF, PC1.TIPO, PC1.DATAENTR, PC1.CLIFOR, CADASTRO.NOME,\n"
    " PC1.LIQUIDO, PC1.COTACAO, PC1.DATA, PC1.EMPENHO, PC1.STATUS, PC1.ASSINATURA1, PC1.ASSINATURA2,\n"
    " PC1.ASSINATURA3, PC1.CHECADO, PC1.DATAASS1, PC1.DATAASS2, PC1.DATAASS3\n"
    "FROM PC1 LEFT JOIN CADASTRO ON CADASTRO.FORNECEDOR = PC1.CLIFOR\n"
    "WHERE PC1.DATA >= :DATA_DE AND PC1.DATA < :DATA_ATE AND PC1.LIQUIDO <> 0\n"
    "\n"
    "ORDER BY PC1.NUMERO DESC";
constexpr int kLinhaFiltro = 5;

} // namespace

void TCad_PC::instalaLista()
{
    Lista.setObjectName(QStringLiteral("Lista"));
    Lista.setSelectSql(QString::fromLatin1(kSelectLista));
    Lista.setTable(QStringLiteral("PC1"), QStringLiteral("NUMERO"));
    // CHECADO and CODIGOANTIGO are left out of the read-only fields because ticking a row writes
    // both of them.
    for (const char *c : {"NUMERO", "CLIFOR", "NOME", "LIQUIDO", "COTACAO", "DATA", "TIPO", "DATAENTR", "STATUS",
                          "EMPENHO", "ASSINATURA1", "ASSINATURA2", "ASSINATURA3", "NUMERONF"})
        Lista.addField(QLatin1String(c)).setReadOnly(true);
    Lista.addField(QStringLiteral("LIQUIDO")).setDisplayFormat(QStringLiteral("#,##0.00"));
    Lista.addField(QStringLiteral("DATA")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    Lista.addField(QStringLiteral("DATAENTR")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    // A tick carries its owner. Posting flips CODIGOANTIGO by its own content, without looking at
    // CHECADO: for user 7 a blank becomes "7", and a filled one becomes null.
    Lista.beforePost.add(this, [this](Dataset &d) {
        Field &dono = d.fieldByName("CODIGOANTIGO");
        dono.setValue(dono.asString().trimmed().isEmpty() ? QVariant(QString::number(usuario())) : QVariant());
    });
    Lista.setCommitAfterPost(true);
    Lista.afterPost.add(this, [](Dataset &d) { d.refresh(); });
}

// Tells two cases apart: an empty list means the box was blank, while nullopt means the text is
// not a list of numbers. "12, 34" gives {12, 34}; "12,,34" gives nullopt because the empty piece
// between the commas fails the pattern.
std::optional<QList<qint64>> TCad_PC::CotacoesDoTexto(const QString &texto)
{
    QList<qint64> r;
    if (texto.trimmed().isEmpty())
        return r;
    for (const QString &parte : texto.split(u',')) {
        const QString t = parte.trimmed();
        // Ten digits at most, so the conversion below cannot overflow a 64-bit number.
        static const QRegularExpression numero(QStringLiteral("^[0-9]{1,10}$"));
        if (!numero.match(t).hasMatch())
            return std::nullopt;
        r.push_back(t.toLongLong());
    }
    return r;
}

// Entering the page opens just the supplier dataset; the orders themselves wait for AtualizaLista.
// Leaving it closes the list, so its rows are gone on return until the next update.
void TCad_PC::AbreLista(bool aberto)
{
    if (!aberto) {
        Lista.close();
        return;
    }
    Dataset &fornec = m_dados.Fornec();
    if (!fornec.active())
        fornec.open();
}

// The conditions are gathered before the list is touched, so a refused quotation text leaves the
// rows on screen as they were.
void TCad_PC::AtualizaLista()
{
    QString filtro;
    QVariantMap valores;
    if (FiltraFornecedor && FornecedorFiltro > 0) {
        filtro += QStringLiteral(" AND PC1.CLIFOR = :CLIFOR_FILTRO");
        valores.insert(QStringLiteral("CLIFOR_FILTRO"), FornecedorFiltro);
    }
    if (FiltraCotacao) {
        // The box's numbers are bound one by one; text that is not a list of numbers never
        // reaches the statement.
        const auto cotacoes = CotacoesDoTexto(CotacoesFiltro);
        // The lines below dereference cotacoes, so they count on recusa not returning.
        if (!cotacoes)
            recusa(Kind::Warning, QStringLiteral("Informe os números das cotações separados por vírgula."));
        // A ticked filter with a blank box adds no condition, since an empty IN () is not valid
        // SQL.
        if (!cotacoes->isEmpty()) {
            QStringList marcas;
            // "12, 34" becomes IN (:COTACAO_0, :COTACAO_1), with 12 and 34 bound to those names
            // further down.
            for (qsizetype i = 0; i < cotacoes->size(); ++i) {
                const QString nome = QStringLiteral("COTACAO_%1").arg(i);
                marcas << u':' + nome;
                valores.insert(nome, cotacoes->at(i));
            }
            filtro += QStringLiteral(" AND PC1.COTACAO IN (%1)").arg(marcas.join(QStringLiteral(", ")));
        }
    }
    // Comparing a null with <> is not true in SQL, so orders without a status need their own IS
    // NULL test to count among the others.
    if (StatusFiltro == StatusLista::Bionexo)
        filtro += QStringLiteral(" AND PC1.STATUS = 'Bionexo' ");
    else if (StatusFiltro == StatusLista::Outros)
        filtro += QStringLiteral(" AND ((PC1.STATUS <> 'Bionexo') OR (PC1.STATUS IS NULL)) ");

    Lista.close();
    // The slot is assigned, not appended to, so conditions from the previous update disappear, and
    // an empty filter restores the plain list.
    Lista.selectSql()[kLinhaFiltro] = filtro;
    Lista.setParam(QStringLiteral("DATA_DE"), QDateTime(ListaDe, QTime(0, 0)));
    // The upper bound is midnight of the following day and is exclusive: with ListaAte on 31
    // January the test is DATA < 1 February 00:00, which keeps orders stamped at any hour of the
    // 31st.
    Lista.setParam(QStringLiteral("DATA_ATE"), QDateTime(ListaAte.addDays(1), QTime(0, 0)));
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        Lista.setParam(it.key(), it.value());
    Lista.open();

    Decimal total;
    const Field &liquido = Lista.fieldByName("LIQUIDO");
    const int n = Lista.recordCount();
    // Rows are read by index, which leaves the cursor where it is.
    for (int i = 0; i < n; ++i)
        total = total + Convert::toDecimal(Lista.valueAt(i, liquido));
    TotalLista = total;
    // Each update starts this user's selection afresh: ticks they own on the listed orders are
    // cleared, and those of other users stay. It refreshes the list when it changed something, so
    // the move to the first row comes after it.
    DesmarcaTodos(true);
    Lista.first();
    emit totaisMudaram();
}

// Anything other than S counts as unticked. The post runs the beforePost handler, which sets or
// clears the owner.
void TCad_PC::AlternaMarca()
{
    if (!Lista.active() || Lista.isEmpty())
        return;
    Lista.edit();
    Field &checado = Lista.fieldByName("CHECADO");
    checado.setValue(checado.asString().trimmed() == u"S" ? QStringLiteral("N") : QStringLiteral("S"));
    Lista.post();
}

namespace {

// The listed order numbers whose row passes `filtro`.
QList<qint64> numerosListados(Dataset &lista, const std::function<bool(int)> &filtro)
{
    QList<qint64> r;
    const Field &numero = lista.fieldByName("NUMERO");
    const int n = lista.recordCount();
    for (int i = 0; i < n; ++i)
        if (filtro(i))
            r.push_back(lista.valueAt(i, numero).toLongLong());
    return r;
}

} // namespace

// Updates the table directly, bypassing beforePost, so the statement sets the owner itself. Rows
// already ticked are skipped and keep the owner they have.
void TCad_PC::MarcaTodos()
{
    if (!Lista.active())
        return;
    const Field &checado = Lista.fieldByName("CHECADO");
    const QList<qint64> numeros = numerosListados(Lista, [&](int i) {
        return Lista.valueAt(i, checado).toString().trimmed() != u"S";
    });
    if (numeros.isEmpty())
        return;
    {
        // One unit of work covers all the updates, and confirma is reached only after the last one
        // ran. The inner block ends it before the refresh reads the rows again.
        UnidadeDeTrabalho unidade(transZelva());
        Query q(transZelva());
        q.setSql(QStringLiteral("UPDATE PC1 SET CHECADO = 'S', CODIGOANTIGO = :U WHERE NUMERO = :N"));
        for (qint64 n : numeros) {
            q.setParam(QStringLiteral("U"), QString::number(usuario()));
            q.setParam(QStringLiteral("N"), n);
            q.exec();
        }
        unidade.confirma();
    }
    Lista.refresh();
}

// With soDoUsuario the ticks owned by other users are left alone; without it every listed tick is
// cleared, whoever made it. Orders outside the current filters are not touched.
void TCad_PC::DesmarcaTodos(bool soDoUsuario)
{
    if (!Lista.active())
        return;
    const Field &checado = Lista.fieldByName("CHECADO");
    const Field &dono = Lista.fieldByName("CODIGOANTIGO");
    const QString eu = QString::number(usuario());
    const QList<qint64> numeros = numerosListados(Lista, [&](int i) {
        return Lista.valueAt(i, checado).toString().trimmed() == u"S"
               && (!soDoUsuario || Lista.valueAt(i, dono).toString().trimmed() == eu);
    });
    if (numeros.isEmpty())
        return;
    {
        UnidadeDeTrabalho unidade(transZelva());
        Query q(transZelva());
        q.setSql(QStringLiteral("UPDATE PC1 SET CHECADO = 'N', CODIGOANTIGO = NULL WHERE NUMERO = :N"));
        for (qint64 n : numeros) {
            q.setParam(QStringLiteral("N"), n);
            q.exec();
        }
        unidade.confirma();
    }
    Lista.refresh();
}

void TCad_PC::AbreDaLista()
{
    if (!Lista.active() || Lista.isEmpty())
        return;
    MostraPedido(Lista.fieldByName("NUMERO").asLargeInt());
}

// The print hook works on the order being shown, not on the list row, so the row has to be opened
// first.
void TCad_PC::ImprimeDaLista()
{
    AbreDaLista();
    if (PedidoMostrado() != 0 && imprimir)
        imprimir();
}

QList<std::pair<qint64, QString>> TCad_PC::Fornecedores() const
{
    QList<std::pair<qint64, QString>> r;
    Query q(transZelva());
    q.setSql(QStringLiteral("SELECT FORNECEDOR, NOME FROM CADASTRO ORDER BY NOME"));
    for (q.open(); !q.eof(); q.next())
        r.push_back({q.field(0).asLargeInt(), q.field(1).asString().trimmed()});
    return r;
}
