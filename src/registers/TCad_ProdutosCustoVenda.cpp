// The cost versus sale list of the product register.

#include "registers/TCad_Produtos.h"

#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "data/Query.h"
#include "registers/TListaProduto2.h"

#include <QDate>

namespace {

// Rows with a null ATIVO are left out too, since in SQL a null compared with 'N' is not true. The
// Produtos. prefix matters: PreparaListaProduto2 strips exactly that text.
const QString SoAtivos = QStringLiteral("WHERE Produtos.ATIVO <> 'N'");

} // namespace

void TCad_Produtos::montaCustoVenda()
{
    ListaProd.setObjectName(QStringLiteral("ListaProd"));
    // The line breaks are part of the contract: the condition must stay alone on the second line,
    // because the filter methods replace selectSql()[1] and the listing reads it.
    ListaProd.setSelectSql(QStringLiteral("SELECT Produtos.NUMERO, Produtos.A_NOME, Produtos.TIPO FROM PRODUTOS Produtos\n")
                           + SoAtivos + QStringLiteral("\nORDER BY Produtos.TIPO, Produtos.A_NOME"));
    ListaProd.setReadOnly(true);
    ListaProd.addField(QStringLiteral("NUMERO")).setDisplayLabel(QStringLiteral("Número"));
    ListaProd.addField(QStringLiteral("A_NOME")).setDisplayLabel(QStringLiteral("Nome p/ Sistema de Estoque"));
    ListaProd.fieldByName("A_NOME").setDisplayWidth(40);
    // Without a system context the data module is null, and the two prices keep a default Decimal.
    CamposCustoVenda(ListaProd, *m_trFatura, ContextoSistema::existe() ? ContextoSistema::atual().dados : nullptr);
}

// Adds the computed columns to a dataset that has a NUMERO field. The handler keeps a reference to
// the transaction and the bare dados pointer, so both must outlive the dataset's use.
void TCad_Produtos::CamposCustoVenda(Dataset &ds, Transaction &trFatura, TDados *dados)
{
    ds.addCalculatedField(QStringLiteral("NomeVenda"), FieldType::String, 60).setDisplayLabel(QStringLiteral("Nome de Cobrança"));
    ds.fieldByName("NomeVenda").setDisplayWidth(40);
    ds.addCalculatedField(QStringLiteral("PrecoVenda"), FieldType::Numeric).setDisplayLabel(QStringLiteral("Preço de Venda"));
    ds.addCalculatedField(QStringLiteral("ULTCOMPRA"), FieldType::Numeric).setDisplayLabel(QStringLiteral("Ult. Compra"));
    for (const char *c : {"PrecoVenda", "ULTCOMPRA"})
        ds.fieldByName(QString::fromLatin1(c)).setDisplayFormat(QStringLiteral("#,##0.00"));
    ds.onCalcFields.add(&ds, [&trFatura, dados](Dataset &d) {
        // Every reading first: the central data module's queries may move the dataset's state.
        const qint64 produto = d.fieldByName("NUMERO").asLargeInt();
        const QDate hoje = QDate::currentDate();
        Query q(trFatura);
        // The mirror shares the product's number: CODIGOMM equals NUMERO. This query runs for each
        // calculated row.
        q.setSql(QStringLiteral("SELECT A_NOME FROM MATMED WHERE CODIGOMM = :CODIGOMM"));
        q.setParam(QStringLiteral("CODIGOMM"), produto);
        const QVariant nome = q.singleValue();
        const Decimal venda = dados ? dados->PrecoMatMedP(int(produto), hoje) : Decimal();
        const Decimal compra = dados ? dados->CalcUltCompra(int(produto), hoje) : Decimal();
        d.fieldByName("NomeVenda").setValue(nome);
        d.fieldByName("PrecoVenda").setAsDecimal(venda);
        d.fieldByName("ULTCOMPRA").setAsDecimal(compra);
        // Only a dataset that declares MARGEM gets a margin; the list set up above doesn't.
        if (Field *margem = d.findField("MARGEM"))
            margem->setValue(TListaProduto2::Margem(venda, compra));
    });
}

// Closing the hidden list avoids the queries behind its calculated fields. Reopening keeps the
// last filter, because the condition stays in the SQL text.
void TCad_Produtos::CustoVendaVisivel(bool visivel)
{
    if (!visivel) {
        ListaProd.close();
        return;
    }
    if (!ListaProd.active())
        ListaProd.open();
}

void TCad_Produtos::BitBtn7Click(int classe)
{
    ListaProd.close();
    ListaProd.selectSql()[1] = QStringLiteral("WHERE Produtos.TIPO = :TIPO AND Produtos.ATIVO <> 'N'");
    ListaProd.setParam(QStringLiteral("TIPO"), classe);
    // The class is remembered beside the condition so that the printed listing can receive the
    // same TIPO.
    m_classeCustoVenda = classe;
    ListaProd.open();
}

void TCad_Produtos::BitBtn8Click()
{
    ListaProd.close();
    ListaProd.selectSql()[1] = SoAtivos;
    // Must go together with the condition above: this one has no :TIPO, and PreparaListaProduto2
    // sets that parameter whenever a class is remembered.
    m_classeCustoVenda.reset();
    ListaProd.open();
}

// Does nothing while a product is being edited, so a double click can't move away from unsaved
// changes.
void TCad_Produtos::DBGrid11DblClick()
{
    if (!ListaProd.active() || ListaProd.isEmpty() || Produtos.isEditing())
        return;
    AbreProduto(ListaProd.fieldByName("NUMERO").asLargeInt());
    emit selecionaPagina(0);
}

void TCad_Produtos::PreparaListaProduto2(ListagemCadastro &listagem) const
{
    // The listing reads PRODUTOS under its own name; the screen's condition names it Produtos.
    QString condicao = ListaProd.selectSql()[1];
    // For example, "WHERE Produtos.TIPO = :TIPO AND Produtos.ATIVO <> 'N'" becomes "WHERE TIPO =
    // :TIPO AND ATIVO <> 'N'".
    condicao.replace(QStringLiteral("Produtos."), QString());
    listagem.defineCondicao(condicao);
    if (m_classeCustoVenda)
        listagem.Consulta.setParam(QStringLiteral("TIPO"), *m_classeCustoVenda);
}

// The comparison is strict: a sale at 9.50 against a purchase at 10.00 is flagged, equal prices
// are not.
bool TCad_Produtos::VendaAbaixoDaCompra(Dataset &ds, int linha)
{
    return Convert::toDecimal(ds.valueAt(linha, ds.fieldByName("PrecoVenda")))
           < Convert::toDecimal(ds.valueAt(linha, ds.fieldByName("ULTCOMPRA")));
}

// Outer spaces are ignored but case counts. A product without a billing name reads as empty text
// and so differs from a named product.
bool TCad_Produtos::NomeVendaDiferente(Dataset &ds, int linha)
{
    return ds.valueAt(linha, ds.fieldByName("NomeVenda")).toString().trimmed()
           != ds.valueAt(linha, ds.fieldByName("A_NOME")).toString().trimmed();
}
