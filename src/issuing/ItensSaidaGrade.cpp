// What the item grid does with the exit's lines beyond typing: kits added with the Insert key,
// the public-code key, ordering by a column title, the cost total, the computed columns and how
// a line is drawn.

#include "issuing/ItensSaida.h"

#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "data/Query.h"
#include "documento/SaldoDocumento.h"

#include <QSet>

#include <cmath>

// Turns the grid's actions into edits of the shared line dataset Saida2 and fills the computed
// columns that are drawn from it. Kits and public codes end as field assignments on Saida2, so
// they pass through the hooks set on that dataset instead of a write path of their own.
// instalaCampos has to run first: it declares the computed fields and registers calculaItem, which
// then reads the header Saida1 and queries stock, price and billing for a line. The static
// functions decide limits, colours, icons and key actions from their arguments alone.
bool ItensSaida::KitQuantidadeValida(int quantidade)
{
    return SaldoDocumento::QuantidadeDeKitsValida(quantidade);
}

// The whole list is repeated, not the quantities multiplied: items A and B with `vezes` 3 give six
// lines, A B A B A B, each with the kit's own quantity. Every line is posted by itself, and
// nothing here undoes earlier lines if a later one raises.
void ItensSaida::IncluiItensKit(const std::vector<ItemKit> &itens, int vezes)
{
    if (!KitQuantidadeValida(vezes))
        return;
    for (int i = 0; i < vezes; ++i) {
        for (const ItemKit &item : itens) {
            // LOTE is written before the product and the quantity, so the mark is already in the
            // line when the hooks of those two fields run.
            Saida2.append();
            if (!item.dispensar)
                Saida2.fieldByName("LOTE").setValue(QStringLiteral("Não Dispensar"));
            Saida2.fieldByName("CODIGOMM").setValue(item.produto);
            Saida2.fieldByName("QUANTIDADE").setAsDecimal(item.quantidade);
            Saida2.post();
        }
    }
}

qint64 ItensSaida::ProdutoPorCodPublico(const QString &codigo)
{
    // The trim only tests for a blank code, which would otherwise be searched for; the query
    // receives the code as typed.
    if (codigo.trimmed().isEmpty())
        return 0;
    Query q(Saida2.transaction());
    q.setSql(QStringLiteral("SELECT numero FROM produtos WHERE codpublico = :CODPUBLICO"));
    q.setParam(QStringLiteral("CODPUBLICO"), codigo);
    // A missing or null number converts to 0, which callers take as "none".
    return q.singleValue().toLongLong();
}

QString ItensSaida::OrdenaPorColuna(const QString &campo)
{
    // These grid columns are not sorted by their own content: they all order by the product's
    // name, fetched by a subquery.
    static const QSet<QString> porNome{QStringLiteral("A_NOME"),      QStringLiteral("MOSTRASALDO"),
                                       QStringLiteral("CONTA"),       QStringLiteral("CONTROLADO"),
                                       QStringLiteral("ALTAVIGILANCIA"), QStringLiteral("LOCALREAL"),
                                       QStringLiteral("PVFATURA"),    QStringLiteral("VALORTOTAL")};
    const QString c = campo.toUpper();
    QString ordem;
    if (porNome.contains(c))
        ordem = QStringLiteral("ORDER BY (SELECT P.A_NOME FROM PRODUTOS P WHERE P.NUMERO = SAIDA2.CODIGOMM)");
    else if (c == u"NOME")
        ordem = QStringLiteral("ORDER BY (SELECT M.NOME FROM PRODUTOS P LEFT JOIN MEDIDAS M ON M.UNIDADE = "
                               "P.COD_EMBALAGEM WHERE P.NUMERO = SAIDA2.CODIGOMM)");
    else
        ordem = QStringLiteral("ORDER BY Saida2.") + c;
    // The flag flips before it is used and is shared by all columns: starting from false, the
    // first click gives DESC and the second ASC, even if the second is on another column.
    OrdemDescendente = !OrdemDescendente;
    ordem += OrdemDescendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    // The last line of the select is overwritten, so that line must be the ORDER BY; anything else
    // kept there would be lost on the first click.
    QStringList &sql = Saida2.selectSql();
    if (!sql.isEmpty())
        sql.last() = ordem;
    // The new order takes effect only when the select runs again.
    Saida2.close();
    Saida2.open();
    return ordem;
}

// Works from the stored lines, not from the dataset's buffer, so a line still being typed is not
// counted until posted. Lines of 3 at 1.50 and 2 at 4.00 give 4.50 + 8.00 = 12.50.
Decimal ItensSaida::CustoTotal()
{
    Decimal total;
    Query q(Saida2.transaction());
    q.setSql(QStringLiteral("SELECT FIRST 1 E2.UNITARIO\n"
                            "FROM ENTRA2 E2\n"
                            "INNER JOIN ENTRA1 E1 ON (E2.ENTRADA=E1.NUMERO)\n"
                            "WHERE E2.NUMERO = :PRODUTO\n"
                            "ORDER BY E1.DATA DESC"));
    Query linhas(Saida2.transaction());
    linhas.setSql(QStringLiteral("SELECT CODIGOMM, QUANTIDADE FROM SAIDA2 WHERE CODSAIDA = :CODSAIDA"));
    linhas.setParam(QStringLiteral("CODSAIDA"), Saida1.fieldByName("CODSAIDA").asLargeInt());
    for (linhas.open(); !linhas.eof(); linhas.next()) {
        // One price query serves all lines and is closed before it takes the next product.
        q.close();
        q.setParam(QStringLiteral("PRODUTO"), linhas.value(0).toLongLong());
        const QVariant preco = q.singleValue();
        // A product never purchased has no price and adds nothing; a null quantity counts as zero.
        if (!preco.isNull())
            total += Convert::toDecimal(preco) * (linhas.value(1).isNull() ? Decimal() : Convert::toDecimal(linhas.value(1)));
    }
    return total;
}

void ItensSaida::instalaCampos()
{
    struct Campo {
        const char *nome;
        FieldType tipo;
        int tamanho;
    };
    static const Campo campos[] = {
        {"MOSTRASALDO", FieldType::Numeric, 0}, {"PONTOPEDIDO", FieldType::Numeric, 0},
        {"LOCALREAL", FieldType::String, 7},    {"NOME", FieldType::String, 40},
        {"CONTROLADO", FieldType::String, 1},   {"ANTIBIOTICO", FieldType::String, 1},
        {"CONSIGNADO", FieldType::String, 1},   {"ALTOCUSTO", FieldType::String, 1},
        {"ALTAVIGILANCIA", FieldType::String, 1}, {"CONTA", FieldType::String, 1},
        {"VALORTOTAL", FieldType::Numeric, 0},  {"PVFATURA", FieldType::Numeric, 0},
    };
    // The line dataset belongs to the central data module: its computed fields are declared
    // once, closed, whichever exit object comes first.
    const bool aberto = Saida2.active();
    // Remembers whether this call closed the dataset, so that one found closed is not opened at
    // the end.
    bool fechou = false;
    for (const Campo &c : campos) {
        if (Saida2.findField(QLatin1String(c.nome)) && !aberto)
            continue;
        // An open dataset is closed only if at least one field is missing, checked once. When all
        // are there the loop ends at once and the open rows are left undisturbed.
        if (aberto && !fechou) {
            bool falta = false;
            for (const Campo &k : campos)
                falta = falta || !Saida2.findField(QLatin1String(k.nome));
            if (!falta)
                break;
            Saida2.close();
            fechou = true;
        }
        // Needed after the close above: `aberto` keeps its first value, so the earlier skip does
        // not apply and existing fields would be declared twice.
        if (!Saida2.findField(QLatin1String(c.nome)))
            Saida2.addCalculatedField(QLatin1String(c.nome), c.tipo, c.tamanho);
    }
    if (fechou)
        Saida2.open();
    // Runs even when no field had to be added, because each object registers its own callback.
    Saida2.onCalcFields.add(this, [this](Dataset &d) { calculaItem(d); });
}

void ItensSaida::calculaItem(Dataset &d)
{
    auto poe = [&d](const char *campo, const QVariant &v) { d.fieldByName(QLatin1String(campo)).setValue(v); };
    const Field &produto = d.fieldByName("CODIGOMM");
    // A line without a product keeps all its computed columns unset.
    if (produto.isNull())
        return;
    const Field &custo = d.fieldByName("CUSTO");
    const Field &qtde = d.fieldByName("QUANTIDADE");
    if (!custo.isNull() && !qtde.isNull())
        poe("VALORTOTAL", QVariant::fromValue(custo.asDecimal() * qtde.asDecimal()));
    const Field &paciente = Saida1.fieldByName("CODIGOINT");
    // The price is looked up only while its column shows and the header names a patient, which
    // spares ordinary drawing the extra work.
    if (PVFaturaVisivel && Saida1.active() && !paciente.isNull() && paciente.asLargeInt() > 0) {
        // A product blocked for the insurer has no price to show; the message belongs to the
        // line's validation, not to every drawing of the line.
        try {
            convenioDoAtendimento(paciente.asLargeInt());
            poe("PVFATURA", QVariant::fromValue(
                m_dados.PrecoMatMedConvenioBasico(int(produto.asLargeInt()), false, QDate::currentDate())));
        } catch (const SilentAbort &) {
        }
    }
    Query q(d.transaction());
    // Both joins are outer, so a product not held in the line's stock still returns its unit and
    // flags; a null NOESTOQUE is what tells that case apart.
    q.setSql(QStringLiteral("SELECT PS.PRODUTO AS NOESTOQUE, PS.RESUPRIMENTO, PS.LOCALREAL, M.NOME, P.CONTROLADO, P.ANTIBIOTICO, "
                            "P.CONSIGNADO, P.ALTOCUSTO, P.ALTAVIGILANCIA\n"
                            "FROM PRODUTOS P\n"
                            "LEFT JOIN MEDIDAS M ON (M.UNIDADE = P.COD_EMBALAGEM)\n"
                            "LEFT JOIN PRODSTOK PS ON ((PS.PRODUTO = P.NUMERO) AND (PS.STOK = :STOK))\n"
                            "WHERE P.NUMERO = :NUMERO"));
    q.setParam(QStringLiteral("STOK"), d.fieldByName("MOVSTOK").asString().trimmed().toInt());
    q.setParam(QStringLiteral("NUMERO"), produto.asLargeInt());
    q.open();
    if (q.eof())
        return;
    const bool fracionado = d.fieldByName("FRAC").asString().trimmed() == u"S";
    const bool temEstoque = !q.value(QStringLiteral("NOESTOQUE")).isNull();
    // Fractioned lines and products outside the stock show zero for both balance and reorder
    // point, and the balance is not computed for them.
    const bool semSaldo = fracionado || !temEstoque;
    const Decimal s = semSaldo ? Decimal()
                               : SaldoDocumento::Saldo(d.transaction(), produto.asLargeInt(),
                                                       d.fieldByName("MOVSTOK").asString().trimmed().toInt());
    // Halves move away from zero on both sides: 1.2345 shows as 1.235 and -1.2345 as -1.235.
    poe("MOSTRASALDO", QVariant::fromValue(s.rounded(3, Decimal::Rounding::HalfAwayFromZero)));
    poe("PONTOPEDIDO", QVariant::fromValue(semSaldo ? Decimal() : Convert::toDecimal(q.value(QStringLiteral("RESUPRIMENTO")))));
    QString localFisico;
    LeParametroEmpresa(m_ctx, QStringLiteral("LocalFisico"), localFisico);
    if (localFisico.trimmed() == u"S")
        poe("LOCALREAL", q.value(QStringLiteral("LOCALREAL")).toString());
    poe("NOME", q.value(QStringLiteral("NOME")).toString().trimmed());
    for (const char *c : {"CONTROLADO", "ANTIBIOTICO", "CONSIGNADO", "ALTOCUSTO", "ALTAVIGILANCIA"})
        poe(c, q.value(QLatin1String(c)).toString().trimmed());

    QString exibeConta;
    LeParametroEmpresa(m_ctx, QStringLiteral("ExibeConfirmacaoSaidaConta"), exibeConta);
    // CONTA stays unset unless the company uses this confirmation. Since this returns early,
    // columns that do not depend on the parameter must be filled above it.
    if (exibeConta.trimmed() != u"S")
        return;
    QString conta = QStringLiteral("N");
    const Field &atendimento = Saida1.fieldByName("CODIGOINT");
    // Only a printed exit with a patient is looked up in billing; otherwise the answer stays "N".
    if (Saida1.fieldByName("IMPRESSO").asString().trimmed() == u"S" && !atendimento.isNull()
        && atendimento.asLargeInt() > 0) {
        Transaction &fatura = transFatura();
        Query tipo(fatura);
        tipo.setSql(QStringLiteral("SELECT CODIGOPLA FROM CPS1 WHERE CODIGOCPS = :CODIGOCPS"));
        tipo.setParam(QStringLiteral("CODIGOCPS"), atendimento.asLargeInt());
        const int plano = tipo.singleValue().toInt();
        const Field &tratamento = Saida1.fieldByName("TRATAMENTO");
        const bool comTratamento = !tratamento.isNull() && tratamento.asLargeInt() > 0;
        Query c(fatura);
        // Plan 3 with a treatment is looked up in inter32 and the other plans in cps3. Plan 3
        // without a treatment runs no query and stays "N".
        if (plano == 3 && comTratamento)
            c.setSql(QStringLiteral("SELECT COBRAR FROM inter32 WHERE CODIGOINT = :ATENDIMENTO and saida = :SAIDA"));
        else
            c.setSql(QStringLiteral("SELECT COBRAR FROM cps3 WHERE CODIGOCPS = :ATENDIMENTO and saida = :SAIDA"));
        if (plano != 3 || comTratamento) {
            c.setParam(QStringLiteral("ATENDIMENTO"), atendimento.asLargeInt());
            c.setParam(QStringLiteral("SAIDA"), d.fieldByName("SEQUENCIA").asLargeInt());
            c.open();
            // The existence of a row decides; the value of COBRAR is not read.
            if (!c.eof())
                conta = QStringLiteral("S");
        }
    }
    poe("CONTA", conta);
}

// A balance equal to the reorder point already counts as below it: 10 against 10 gives
// AbaixoDoPonto, as does 0 against 0, while -2 against 5 gives Negativo.
ItensSaida::CorItem ItensSaida::CorDoItem(Decimal saldo, Decimal pontoPedido)
{
    if (saldo > pontoPedido)
        return CorItem::Normal;
    return saldo < Decimal() ? CorItem::Negativo : CorItem::AbaixoDoPonto;
}

// A product may carry several flags but gets one icon, so the order of the tests is the priority:
// controlled and antibiotic together give 1.
int ItensSaida::IconeCT(bool altoCusto, bool controlado, bool antibiotico, bool consignado)
{
    if (altoCusto)
        return 4;
    if (controlado)
        return 1;
    if (antibiotico)
        return 2;
    if (consignado)
        return 3;
    return 0;
}

// The order of tests matters. F1 on LOTE with a product opens the lot choice, while a letter there
// falls to the next test and opens nothing, leaving the cell to be typed in. PRESCRITOR without F1
// or without a product reaches the product lookup.
ItensSaida::AcaoGrade ItensSaida::AcaoDaTecla(const QString &campo, bool f1, bool temProduto)
{
    const QString c = campo.toUpper();
    if (c == u"CODIGOBARRA")
        return AcaoGrade::Nenhuma;
    if (f1 && temProduto && c == u"PRESCRITOR")
        return AcaoGrade::ConsultaMedico;
    if (f1 && temProduto && (c == u"LOTE" || c == u"VALIDADE"))
        return AcaoGrade::EscolhaLote;
    if (c == u"FALTA" || c == u"LOTE" || c == u"VALIDADE")
        return AcaoGrade::Nenhuma;
    return AcaoGrade::ConsultaProduto;
}

// Differs from the keys when there is no product: the button on LOTE or VALIDADE then opens the
// product lookup.
ItensSaida::AcaoGrade ItensSaida::AcaoDoBotao(const QString &campo, bool temProduto)
{
    const QString c = campo.toUpper();
    if (temProduto && (c == u"LOTE" || c == u"VALIDADE"))
        return AcaoGrade::EscolhaLote;
    if (temProduto && c == u"PRESCRITOR")
        return AcaoGrade::ConsultaMedico;
    if (c == u"FALTA")
        return AcaoGrade::Nenhuma;
    return AcaoGrade::ConsultaProduto;
}

bool ItensSaida::ProdutoDoCodPublico(const QString &codigo)
{
    const qint64 numero = ProdutoPorCodPublico(codigo);
    if (numero <= 0)
        return false;
    // A line already being written is kept as it is; the product is set but not posted, so the
    // user can go on with the quantity.
    if (!Saida2.isEditing())
        Saida2.edit();
    Saida2.fieldByName("CODIGOMM").setValue(numero);
    return true;
}

void ItensSaida::SaiDaGrade()
{
    if (!Saida2.isEditing())
        return;
    const Field &produto = Saida2.fieldByName("CODIGOMM");
    const Field &quantidade = Saida2.fieldByName("QUANTIDADE");
    // An incomplete line is neither posted nor cancelled and remains in edit.
    if (!produto.isNull() && produto.asLargeInt() != 0 && !quantidade.isNull() && !quantidade.asDecimal().isZero())
        Saida2.post();
}

QString ItensSaida::MensagemPreencherLote()
{
    const Field &quantidade = Saida2.fieldByName("QUANTIDADE");
    // The quantity is tested first, so a line that has one may open the dialog even with its lot
    // already filled.
    if (Saida2.active() && !Saida2.isEmpty() && !quantidade.isNull() && !quantidade.asDecimal().isZero())
        return {};
    auto preenchido = [this](const char *c) {
        const Field &f = Saida2.fieldByName(QLatin1String(c));
        return !f.isNull() && !f.asString().trimmed().isEmpty();
    };
    if (Saida2.active() && !Saida2.isEmpty() && preenchido("LOTE") && preenchido("VALIDADE") && preenchido("CODIGOBARRA"))
        return QStringLiteral("Produto com rastreabilidade já preenchida");
    return QStringLiteral("Primeiro insira um produto");
}

std::vector<ItensSaida::ItemKit> ItensSaida::ItensDoKit(qint64 kit)
{
    std::vector<ItemKit> itens;
    Query q(transFatura());
    q.setSql(QStringLiteral("SELECT P2.CODIGO, P2.QUANTIDADE, P2.DISPENSAR FROM PACOTE2 P2\n"
                            "WHERE P2.PACOTE = :PACOTE ORDER BY P2.INDICE"));
    q.setParam(QStringLiteral("PACOTE"), kit);
    // Only an explicit "N" turns dispensing off; a null counts as yes. A kit without items gives
    // an empty list, for which IncluiItensKit adds no line.
    for (q.open(); !q.eof(); q.next())
        itens.push_back({q.field(0).asLargeInt(), q.field(1).asDecimal(),
                         q.field(2).isNull() || q.field(2).asString().trimmed() != u"N"});
    return itens;
}

bool ItensSaida::ConsultaProdutoPorCCusto() const
{
    // Upper or lower case in the setting makes no difference.
    return iniMain(false, "tipof1estoque").toUpper() == u"CCUSTO";
}
