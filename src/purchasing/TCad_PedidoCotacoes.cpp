// The supplier quotes of the selected line: the list under the line grid with its filters and
// sort, the rules of a typed quote, the calculated sale price, margin and unit value, the choice
// of a quote's supplier for the line, and the delayed refresh that follows the line cursor.

#include "purchasing/TCad_Pedido.h"

#include "core/Parametros.h"
#include "core/TDados.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"

#include <QHash>

namespace {

using Kind = Prompter::Kind;

// The inner join drops quotes whose supplier has no CADASTRO row, while the left join keeps quotes
// without a measure. A blank or null TIPO counts as "P", a product quote. The text must end inside
// the WHERE clause, because SelectCotacoes appends its AND conditions and the ORDER BY to it.
const QString kSelectCotacoes = QStringLiteral(
    "SELECT VINCULO.*, CADASTRO.NOME, CADASTRO.PEDIDOMIN, CADASTRO.ENDERECO, CADASTRO.BAIRRO, CADASTRO.CIDADE,\n"
    " CADASTRO.TELEFONE, CADASTRO.EMAIL, MEDIDAS.NOME AS NOMEMEDIDA, MEDIDAS.FATOR\n"
    "FROM VINCULO\n"
    " JOIN CADASTRO ON CADASTRO.FORNECEDOR = VINCULO.FORNECEDOR\n"
    " LEFT JOIN MEDIDAS ON MEDIDAS.UNIDADE = VINCULO.CODMEDIDA\n"
    "WHERE COALESCE(NULLIF(TRIM(VINCULO.TIPO), ''), 'P') = :TIPO AND VINCULO.PRODUTO = :PRODUTO");

// The columns a title sorts by; calculated and joined columns (sale price, margin, unit value,
// generic price, minimum order, measure) do not sort.
const QHash<QString, QString> &ordensCotacao()
{
    // The keys must equal the display labels set in instalaCotacoes letter for letter; a title not
    // found here leaves the sort unchanged.
    static const QHash<QString, QString> o{
        {QStringLiteral("Codigo"), QStringLiteral("Vinculo.FORNECEDOR")},
        {QStringLiteral("Nome do Fornecedor"), QStringLiteral("Cadastro.NOME")},
        {QStringLiteral("Ref./Marca"), QStringLiteral("Vinculo.REFERENCIA")},
        {QStringLiteral("Apres."), QStringLiteral("Vinculo.APR")},
        {QStringLiteral("Ativo"), QStringLiteral("Vinculo.ATIVO")},
        {QStringLiteral("Ult. Compra/Cotação"), QStringLiteral("Vinculo.DATA")},
        {QStringLiteral("Qtde"), QStringLiteral("Vinculo.QTDE")},
        {QStringLiteral("Preço"), QStringLiteral("Vinculo.PRECO")},
        {QStringLiteral("Desconto"), QStringLiteral("Vinculo.DESCONTO")},
        {QStringLiteral("Observação"), QStringLiteral("Vinculo.OBSERVACAO")},
        {QStringLiteral("Validade"), QStringLiteral("Vinculo.VENCIMENTO")},
    };
    return o;
}

void rotula(Dataset &d, const char *campo, const char *titulo, const char *formato = nullptr)
{
    Field &f = d.addField(QLatin1String(campo));
    f.setDisplayLabel(QString::fromUtf8(titulo));
    if (formato)
        f.setDisplayFormat(QString::fromUtf8(formato));
}

// Writes nome only when the supplier exists; on false the caller's string is untouched.
bool cadastrado(Transaction &tr, qint64 fornecedor, QString *nome)
{
    Query q(tr);
    q.setSql(QStringLiteral("SELECT NOME FROM CADASTRO WHERE FORNECEDOR = :F"));
    q.setParam(QStringLiteral("F"), fornecedor);
    q.open();
    if (q.eof())
        return false;
    *nome = q.field(0).asString();
    return true;
}

} // namespace

// Sets up the quote dataset once: labels, read-only and required fields, calculated columns,
// defaults, checks and the reread after a post or delete. It also ties the cursors of both line
// datasets to the delayed refresh.
void TCad_Pedido::instalaCotacoes()
{
    Vinculo.setObjectName(QStringLiteral("Vinculo"));
    Vinculo.setSelectSql(kSelectCotacoes);
    Vinculo.setTable(QStringLiteral("VINCULO"), QStringLiteral("NUMERO"));
    Vinculo.setKeyFields(QStringLiteral("NUMERO"));
    rotula(Vinculo, "FORNECEDOR", "Codigo");
    rotula(Vinculo, "NOME", "Nome do Fornecedor");
    rotula(Vinculo, "REFERENCIA", "Ref./Marca");
    rotula(Vinculo, "APR", "Apres.");
    rotula(Vinculo, "NOMEMEDIDA", "Medida");
    rotula(Vinculo, "ATIVO", "Ativo");
    rotula(Vinculo, "DATA", "Ult. Compra/Cotação", "dd/mm/yyyy");
    rotula(Vinculo, "QTDE", "Qtde");
    rotula(Vinculo, "PRECO", "Preço", "#,##0.000");
    rotula(Vinculo, "DESCONTO", "Desconto");
    rotula(Vinculo, "OBSERVACAO", "Observação");
    rotula(Vinculo, "PEDIDOMIN", "Pedido Min", "#,##0.00");
    rotula(Vinculo, "VENCIMENTO", "Validade", "dd/mm/yyyy");
    // These columns come from the joined tables, not from VINCULO, so the user cannot edit them.
    // The supplier check below unlocks NOME for a moment to show the name found.
    for (const char *c : {"NOME", "PEDIDOMIN", "ENDERECO", "BAIRRO", "CIDADE", "TELEFONE", "EMAIL", "NOMEMEDIDA", "FATOR"})
        Vinculo.addField(QLatin1String(c)).setReadOnly(true);
    Vinculo.addField(QStringLiteral("FORNECEDOR")).setRequired(true);
    Vinculo.addField(QStringLiteral("PRECO")).setRequired(true);
    Vinculo.addField(QStringLiteral("PRODUTO")).setRequired(true);
    Vinculo.addCalculatedField(QStringLiteral("VENDA"), FieldType::Numeric).setDisplayLabel(QStringLiteral("Preço de Venda"));
    Vinculo.addCalculatedField(QStringLiteral("MARGEM"), FieldType::Numeric).setDisplayLabel(QStringLiteral("Margem"));
    Vinculo.fieldByName("MARGEM").setDisplayFormat(QStringLiteral("0.00 %"));
    Vinculo.addCalculatedField(QStringLiteral("VENDAGENERICO"), FieldType::Numeric)
        .setDisplayLabel(QStringLiteral("Preço Genérico"));
    Field &unitario = Vinculo.addCalculatedField(QStringLiteral("ValorUniCalc"), FieldType::Numeric);
    unitario.setDisplayLabel(QStringLiteral("Valor Unit."));
    unitario.setDisplayFormat(QStringLiteral("#,##0.000"));
    for (const char *c : {"VENDA", "VENDAGENERICO"})
        Vinculo.fieldByName(QLatin1String(c)).setDisplayFormat(QStringLiteral("#,##0.00"));
    Vinculo.onCalcFields.add(this, [this](Dataset &d) { calculaCotacao(d); });

    // Ties a new quote to the line selected on the current tab. Without such a line PRODUTO stays
    // null, although it is a required field.
    Vinculo.onNewRecord.add(this, [this](Dataset &d) {
        d.fieldByName("NUMERO").setValue(0);
        if (AbaServicos) {
            d.fieldByName("PRODUTO").setValue(
                Servicos.active() && !Servicos.isEmpty() ? Servicos.fieldByName("SEQUENCIA").value() : QVariant());
            d.fieldByName("TIPO").setValue(QStringLiteral("S"));
        } else {
            d.fieldByName("PRODUTO").setValue(ProdutoSelecionado() ? QVariant(ProdutoSelecionado()) : QVariant());
            d.fieldByName("TIPO").setValue(QStringLiteral("P"));
        }
        // With the filter on, a quote lacking this number would disappear from the list at the
        // reread after its post.
        if (SomenteDessaCotacao && CotacaoMostrada() > 0)
            d.fieldByName("PEDIDO").setValue(CotacaoMostrada());
        d.fieldByName("DATA").setValue(QDate::currentDate());
        d.fieldByName("ATIVO").setValue(QStringLiteral("S"));
        // Zero passes the negative-price check but is not a usable quote: EscolheFornecedor
        // refuses it and MelhorCotacao skips it.
        d.fieldByName("PRECO").setValue(0);
    });
    Vinculo.addField(QStringLiteral("FORNECEDOR")).onValidate.add(this, [this](Field &f) {
        QString nome;
        // The null test comes first, so an empty field causes no query. The lines below rely on
        // recusa not returning, as nome is filled only for a registered supplier.
        if (f.isNull() || !cadastrado(transZelva(), f.asLargeInt(), &nome))
            recusa(Kind::Warning, QStringLiteral("Fornecedor não Cadastrado!"));
        Field &mostrado = Vinculo.fieldByName("NOME");
        mostrado.setReadOnly(false);
        mostrado.setValue(nome);
        mostrado.setReadOnly(true);
    });
    // Today and later dates pass, and so does an empty one. The default set for a new record is
    // therefore accepted.
    Vinculo.addField(QStringLiteral("DATA")).onValidate.add(this, [](Field &f) {
        if (!f.isNull() && f.asDate() < QDate::currentDate())
            recusa(Kind::Error, QStringLiteral("Data invalida!"));
    });
    // A negative price or quantity would be chosen by the automatic choice or carried into an
    // order; the grid refuses it where it is typed.
    Vinculo.addField(QStringLiteral("PRECO")).onValidate.add(this, [](Field &f) {
        if (!f.isNull() && f.asDecimal() < Decimal())
            recusa(Kind::Error, QStringLiteral("O preço não pode ser negativo."));
    });
    Vinculo.addField(QStringLiteral("QTDE")).onValidate.add(this, [](Field &f) {
        if (!f.isNull() && f.asDecimal() < Decimal())
            recusa(Kind::Error, QStringLiteral("A quantidade não pode ser negativa."));
    });
    // Checks the whole record again at the post, so a negative value that did not come through the
    // field checks is refused too. The string_view makes the comparison one of text instead of
    // pointers.
    Vinculo.beforePost.add(this, [](Dataset &d) {
        for (const char *c : {"PRECO", "QTDE"}) {
            const Field &f = d.fieldByName(QLatin1String(c));
            if (!f.isNull() && f.asDecimal() < Decimal())
                recusa(Kind::Error, c == std::string_view("PRECO") ? QStringLiteral("O preço não pode ser negativo.")
                                                                   : QStringLiteral("A quantidade não pode ser negativa."));
        }
    });
    // A quote is committed once, after the quote list is read again.
    UnidadeDeTrabalho::porGravacao(Vinculo);
    // The posted key is taken before AbreCotacoes closes the dataset. After the reread the cursor
    // goes back to that quote, which the new order may have placed elsewhere.
    auto depois = [this](Dataset &d) {
        const QVariant numero = d.postedValue(QStringLiteral("NUMERO"));
        AbreCotacoes();
        if (numero.isValid())
            Vinculo.locate(QStringLiteral("NUMERO"), numero);
    };
    Vinculo.afterPost.add(this, depois);
    Vinculo.afterDelete.add(this, [this](Dataset &) { AbreCotacoes(); });

    PedidoItem.addField(QStringLiteral("FORNECEDOR")).onValidate.add(this, [this](Field &f) { validaFornecedorLinha(f); });
    // Every move of the line cursor, and every change of a line, reads the quotes again once
    // the cursor rests: scrolling through the lines does not reload them at every step.
    TimerFornecedores.setSingleShot(true);
    TimerFornecedores.setInterval(600);
    connect(&TimerFornecedores, &QTimer::timeout, this, [this] { TimerFornecedoresTimer(); });
    // Both line datasets can scroll, but only the one on the current tab may close and reload the
    // quotes.
    PedidoItem.afterScroll.add(this, [this](Dataset &) {
        if (!AbaServicos)
            ReiniciaTimerFornecedores();
    });
    Servicos.afterScroll.add(this, [this](Dataset &) {
        if (AbaServicos)
            ReiniciaTimerFornecedores();
    });
}

// The access check comes before the empty test, so without the right even clearing the supplier is
// refused. Null and 0 both mean no supplier and need no lookup.
void TCad_Pedido::validaFornecedorLinha(Field &f)
{
    if (!PodeGerarPedidos)
        recusa(Kind::Warning, QStringLiteral("Atenção\rSem acesso a selecionar fornecedor"));
    if (f.isNull() || f.asLargeInt() == 0)
        return;
    QString nome;
    if (!cadastrado(transZelva(), f.asLargeInt(), &nome))
        recusa(Kind::Warning, QStringLiteral("Fornecedor não Cadastrado!"));
    PedidoItem.fieldByName("NOME").setValue(nome);
}

// Fills the calculated columns of one quote from the sale prices that AbreCotacoes has stored for
// the whole list.
void TCad_Pedido::calculaCotacao(Dataset &d)
{
    const Field &preco = d.fieldByName("PRECO");
    d.fieldByName("VENDA").setValue(QVariant::fromValue(m_venda));
    const Decimal p = preco.asDecimal();
    // The margin is the sale price's gain over the quote, in percent: a sale of 150 on a price of
    // 100 gives (1 - 1.5) * -100 = 50.00. The zero test on p also prevents a division by zero.
    if (!m_venda.isZero() && !p.isZero())
        d.fieldByName("MARGEM").setValue(
            QVariant::fromValue(((Decimal(1) - m_venda / p) * Decimal(-100)).rounded(2, Decimal::Rounding::HalfEven)));
    if (ExibirGenerico)
        d.fieldByName("VENDAGENERICO").setValue(QVariant::fromValue(m_vendaGenerico));
    // A unit without a factor (0 or empty) shows the price itself.
    const qint64 fator = d.fieldByName("FATOR").asLargeInt();
    // A price of 12 with a factor of 10 shows 1.2. A quote without a price leaves the column
    // empty.
    if (!preco.isNull())
        d.fieldByName("ValorUniCalc").setValue(QVariant::fromValue(fator > 0 ? p / Decimal(std::int64_t(fator)) : p));
}

// Returns 0 when no line is selected; callers treat 0 as no product.
qint64 TCad_Pedido::ProdutoSelecionado() const
{
    if (!PedidoItem.active() || PedidoItem.isEmpty())
        return 0;
    return PedidoItem.fieldByName("CODIGOMM").asLargeInt();
}

QString TCad_Pedido::NomeProdutoSelecionado() const
{
    if (!PedidoItem.active() || PedidoItem.isEmpty())
        return {};
    return PedidoItem.fieldByName("A_NOME").asString().trimmed();
}

// Falls back to today when there is no quotation or its date is invalid, so the sale price lookup
// gets a usable date.
QDate TCad_Pedido::DataCotacao() const
{
    if (!Pedido.active() || Pedido.isEmpty())
        return QDate::currentDate();
    const QDate d = Pedido.fieldByName("DATA").asDate();
    return d.isValid() ? d : QDate::currentDate();
}

// Builds the list's SQL from a select that stops inside its WHERE clause. CompraAutomatica uses it
// as well, so filters and order match the grid. Whoever opens the query must set :PEDIDO exactly
// when SomenteDessaCotacao is on.
QString TCad_Pedido::SelectCotacoes(const QString &select)
{
    QString sql = select;
    if (SomenteDessaCotacao)
        sql += QStringLiteral(" AND VINCULO.PEDIDO = :PEDIDO");
    // A value once read is kept for later calls; a blank one is looked up again each time.
    if (xSO_AUTORIZAFORNECATIVOS.isEmpty())
        xSO_AUTORIZAFORNECATIVOS = LeParametroEmpresa(QStringLiteral("SO_AUTORIZAFORNECATIVOS")).trimmed();
    // COALESCE keeps suppliers whose ATIVO is null; a bare comparison with null would drop them.
    if (xSO_AUTORIZAFORNECATIVOS == u"S")
        sql += QStringLiteral(" AND COALESCE(CADASTRO.ATIVO, '') <> 'N'");
    // The order also settles ties in the automatic purchase: MelhorCotacao replaces its choice
    // only for a strictly lower price, so of two quotes at 10 the first listed wins.
    QString ordem = m_ordemCotacoes;
    if (ordem.isEmpty())
        ordem = FerramentasBionexoOcultas ? QStringLiteral("Cadastro.NOME") : QStringLiteral("Vinculo.PRECO");
    // The key keeps equal values in the order the quotes were given.
    return sql + QStringLiteral("\nORDER BY ") + ordem + QStringLiteral(", Vinculo.NUMERO");
}

QString TCad_Pedido::SelectCotacoesDaLinha()
{
    return SelectCotacoes(kSelectCotacoes);
}

// Rereads the quotes of the current line. When no line is selected, the list stays closed.
void TCad_Pedido::AbreCotacoes()
{
    Vinculo.close();
    QVariant chave;
    if (AbaServicos) {
        if (Servicos.active() && !Servicos.isEmpty())
            chave = Servicos.fieldByName("SEQUENCIA").value();
    } else if (ProdutoSelecionado()) {
        chave = ProdutoSelecionado();
    }
    if (!chave.isValid() || chave.isNull())
        return;
    Vinculo.setSelectSql(SelectCotacoes(kSelectCotacoes));
    Vinculo.setParam(QStringLiteral("TIPO"), AbaServicos ? QStringLiteral("S") : QStringLiteral("P"));
    Vinculo.setParam(QStringLiteral("PRODUTO"), chave);
    if (SomenteDessaCotacao)
        Vinculo.setParam(QStringLiteral("PEDIDO"), CotacaoMostrada());
    // Cleared first, so that the previous product's sale price cannot appear on a service or on
    // another product.
    m_venda = Decimal();
    m_vendaGenerico = Decimal();
    // The prices must be set before the open below, because calculaCotacao reads them for the
    // rows. While controls are disabled the lookups are skipped, since nothing is displayed.
    if (!AbaServicos && !Vinculo.controlsDisabled()) {
        m_venda = m_dados.PrecoMatMedP(int(chave.toLongLong()), DataCotacao());
        if (ExibirGenerico)
            m_vendaGenerico = m_dados.PrecoMatMedPG(int(chave.toLongLong()), DataCotacao());
    }
    Vinculo.open();
}

void TCad_Pedido::MudaAba(bool servicos)
{
    AbaServicos = servicos;
    // The list is read right away, so a refresh still pending from the other tab would only repeat
    // the work.
    TimerFornecedores.stop();
    AbreCotacoes();
}

void TCad_Pedido::MudaSomenteDessaCotacao(bool somente)
{
    SomenteDessaCotacao = somente;
    AbreCotacoes();
}

void TCad_Pedido::MudaExibirGenerico(bool exibe)
{
    ExibirGenerico = exibe;
    // The generic price is looked up only while opening, so switching the column on needs a
    // reread.
    AbreCotacoes();
}

void TCad_Pedido::OrdenaCotacoesPor(const QString &titulo)
{
    const QString campo = ordensCotacao().value(titulo);
    if (campo.isEmpty())
        return;
    // One flag serves all columns: the direction flips at each accepted title, even when a
    // different column is chosen.
    m_cotacoesDesc = !m_cotacoesDesc;
    m_ordemCotacoes = campo + (m_cotacoesDesc ? QStringLiteral(" DESC") : QString());
    AbreCotacoes();
}

// With the lock option on, a quote whose ATIVO is blank may not be edited; "S" and "N" both leave
// it editable.
bool TCad_Pedido::CotacaoSomenteLeitura() const
{
    if (!TravaCotacaoSemAtivo || !Vinculo.active() || Vinculo.isEmpty())
        return false;
    return Vinculo.fieldByName("ATIVO").asString().trimmed().isEmpty();
}

// Copies the selected quote's supplier and price into the current line, posts it and moves to the
// next, so lines can be settled one after another.
void TCad_Pedido::EscolheFornecedor()
{
    if (!Vinculo.active() || Vinculo.isEmpty())
        return;
    if (Vinculo.fieldByName("PRECO").asDecimal().isZero())
        recusa(Kind::Warning, QStringLiteral("Atenção! Favor definir PREÇO do item\rpara o fornecedore selecionado"));
    if (!PodeGerarPedidos)
        recusa(Kind::Warning, QStringLiteral("Atenção! Você não tem acesso a Rotina\rGerar Pedidos de Compras"));
    // The quote's values are copied out before the line is touched: moving the line cursor closes
    // Vinculo through ReiniciaTimerFornecedores, and its fields could not be read afterwards.
    const QVariant fornecedor = Vinculo.fieldByName("FORNECEDOR").value();
    const Decimal preco = Vinculo.fieldByName("PRECO").asDecimal(Decimal::MaxScale);
    if (AbaServicos) {
        if (!Servicos.active() || Servicos.isEmpty())
            return;
        if (!Servicos.isEditing())
            Servicos.edit();
        Servicos.fieldByName("FORNECEDOR").setValue(fornecedor);
        Servicos.fieldByName("UNITARIO").setAsDecimal(preco);
        Servicos.post();
        Servicos.next();
        return;
    }
    if (!PedidoItem.active() || PedidoItem.isEmpty())
        return;
    const QString referencia = Vinculo.fieldByName("REFERENCIA").asString().trimmed();
    const qint64 medida = Vinculo.fieldByName("CODMEDIDA").asLargeInt();
    if (!PedidoItem.isEditing())
        PedidoItem.edit();
    PedidoItem.fieldByName("FORNECEDOR").setValue(fornecedor);
    PedidoItem.fieldByName("MARCA").setValue(referencia);
    PedidoItem.fieldByName("VALOR").setAsDecimal(preco);
    // An authorised quantity that rounds to zero counts as not given: 0.5 rounds half-even to 0
    // and is replaced by QTDE, while 1.5 rounds to 2 and stays.
    if (PedidoItem.fieldByName("QTDEAUTORIZ").asDecimal().rounded(0, Decimal::Rounding::HalfEven).isZero())
        PedidoItem.fieldByName("QTDEAUTORIZ").setValue(PedidoItem.fieldByName("QTDE").value());
    // A quote without a measure leaves the line's own measure in place.
    if (medida > 0)
        PedidoItem.fieldByName("CODMEDIDA").setValue(medida);
    PedidoItem.post();
    PedidoItem.next();
}

// Empties the authorised quantity of lines without a supplier. Lines where it is already null are
// not posted again. The cursor ends after the last line, not where it started.
void TCad_Pedido::LimparCampoAutorizado()
{
    if (!PedidoItem.active())
        return;
    PedidoItem.first();
    while (!PedidoItem.eof()) {
        const Field &f = PedidoItem.fieldByName("FORNECEDOR");
        if ((f.isNull() || f.asLargeInt() == 0) && !PedidoItem.fieldByName("QTDEAUTORIZ").isNull()) {
            PedidoItem.edit();
            PedidoItem.fieldByName("QTDEAUTORIZ").setValue(QVariant());
            PedidoItem.post();
        }
        PedidoItem.next();
    }
}

// Closing at once keeps the previous line's quotes from being chosen for the new line, as
// EscolheFornecedor does nothing on a closed list. Each start begins the 600 ms anew: moves at 0,
// 300 and 500 ms lead to one read at about 1100 ms.
void TCad_Pedido::ReiniciaTimerFornecedores()
{
    Vinculo.close();
    TimerFornecedores.start();
}

void TCad_Pedido::TimerFornecedoresTimer()
{
    // The timer is single-shot, so this matters only for a direct call, where it cancels a pending
    // second read.
    TimerFornecedores.stop();
    AbreCotacoes();
}
