// The per-stock rows of a product (PRODSTOK) and their recalculation on request.

#include "registers/TCad_Produtos.h"

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "data/DbError.h"
#include "data/Query.h"

namespace {

// Columns the grid shows but never writes.
const char *ColunasSomenteLeitura[] = {"A_NOME", "CASADECIMAL", "SALDOANTERIOR", "PRECOULTCOMPRA", "CLASSEABC",
                                       "CLASSEABCTIT"};

// Sets a field the user may not type into.
void poe(Dataset &ds, const QString &campo, const QVariant &valor)
{
    // Setting the value takes the same route as any other change, so a read-only field has to be
    // opened for the write. The earlier state is put back instead of forcing read-only, since some
    // callers pass fields that were writable, such as RESUPRIMENTO.
    Field &f = ds.fieldByName(campo);
    const bool ro = f.readOnly();
    f.setReadOnly(false);
    f.setValue(valor);
    f.setReadOnly(ro);
}


} // namespace

// Returns 0 when no system context exists, and also when the current stock text is blank or not a
// whole number, because toInt yields 0 for those.
int TCad_Produtos::EstoqueDaCopia()
{
    return ContextoSistema::existe() ? ContextoSistema::atual().EstoqueAtual.trimmed().toInt() : 0;
}

void TCad_Produtos::montaProdStok()
{
    ProdStok.setObjectName(QStringLiteral("ProdStok"));
    // The LEFT JOIN keeps a per-stock row whose STOK has no ESTOQUE record; its name and decimals
    // then come back null. :NUMERO has the name of the product key in Produtos, the master set
    // below.
    ProdStok.setSelectSql(QStringLiteral("SELECT P.*, E.A_NOME, E.CASADECIMAL FROM PRODSTOK P "
                                         "LEFT JOIN ESTOQUE E ON (E.ESTOQUE = P.STOK)\n"
                                         "WHERE P.PRODUTO = :NUMERO\n"
                                         "ORDER BY P.STOK"));
    ProdStok.setTable(QStringLiteral("PRODSTOK"), QStringLiteral("INDICE"));
    ProdStok.setCommitAfterPost(true);
    ProdStok.setMaster(&Produtos);
    struct Coluna {
        const char *campo;
        const char *titulo;
    };
    for (const Coluna &c : {Coluna{"STOK", "Cód"}, Coluna{"A_NOME", "Descrição"}, Coluna{"ATIVO", "Ativo"},
                            Coluna{"LOTEVALIDADE", "Lt/Validade"}, Coluna{"RESUPRIMENTO", "P. pedido"},
                            Coluna{"PSALDOANT", "Custo Inicial"}, Coluna{"SALDOANTERIOR", "Saldo Ant."},
                            Coluna{"PRECOULTCOMPRA", "Ult. Compra"}, Coluna{"QUANTOCOMPRAR", "Comprar"},
                            Coluna{"LOCALIZACAO", "Local"}, Coluna{"MOVIMENTO", "Movimentar?"},
                            Coluna{"XYZ", "Criticidade"}, Coluna{"LOCALREAL", "Localização Fisica"},
                            Coluna{"QTDSOLMAX", "Qtd Max. Solicita"}, Coluna{"DATAULTCOMPRA", "Dt Ult. Compra"},
                            Coluna{"MAXSALDO", "Saldo Maximo"}, Coluna{"CLASSEABC", "ABC"},
                            Coluna{"CLASSEABCTIT", "ABC Inf."}, Coluna{"CASADECIMAL", "Decimais"}})
        ProdStok.addField(QString::fromLatin1(c.campo)).setDisplayLabel(QString::fromUtf8(c.titulo));
    // Runs after the columns have been added, because it looks each one up by name. Code that must
    // still fill one of these fields goes through poe().
    for (const char *c : ColunasSomenteLeitura)
        ProdStok.fieldByName(QString::fromLatin1(c)).setReadOnly(true);
    ProdStok.fieldByName("STOK").setRequired(true);
    ProdStok.addField(QStringLiteral("PSALDOANT")).setRequired(true);
    // The four X columns are text, so each can carry a value already formatted with the decimals
    // of its own stock. ProdStokCalcFields fills them.
    ProdStok.addCalculatedField(QStringLiteral("XENTRADA"), FieldType::String, 30).setDisplayLabel(QStringLiteral("Entradas"));
    ProdStok.addCalculatedField(QStringLiteral("XSAIDAS"), FieldType::String, 30).setDisplayLabel(QStringLiteral("Saidas"));
    ProdStok.addCalculatedField(QStringLiteral("XDEVOLUCAO"), FieldType::String, 30).setDisplayLabel(QStringLiteral("Devolução"));
    ProdStok.addCalculatedField(QStringLiteral("XSALDO"), FieldType::String, 30).setDisplayLabel(QStringLiteral("Saldo"));

    ProdStok.afterInsert.add(this, [this](Dataset &ds) { ProdStokAfterInsert(ds); });
    ProdStok.beforeEdit.add(this, [this](Dataset &ds) { ProdStokBeforeEdit(ds); });
    ProdStok.onCalcFields.add(this, [this](Dataset &ds) { ProdStokCalcFields(ds); });
    // Checking on the field itself refuses a wrong or repeated stock as soon as it is entered,
    // before the row is posted.
    ProdStok.fieldByName("STOK").onValidate.add(this, [this](Field &f) { ProdStokSTOKValidate(f); });

    PosicaoEstoque.setObjectName(QStringLiteral("PosicaoEstoque"));
    // :STOK and :PRODUTO are both columns of ProdStok, which becomes the master only while
    // ExibirMemoria has the history showing.
    PosicaoEstoque.setSelectSql(QStringLiteral("SELECT CODIGOMM, STOK, DATA, SALDO FROM POSICAOESTOQUE\n"
                                               "WHERE STOK = :STOK AND CODIGOMM = :PRODUTO\n"
                                               "ORDER BY DATA"));
    PosicaoEstoque.setTable(QStringLiteral("POSICAOESTOQUE"), QStringLiteral("CODIGOMM;STOK;DATA"));
    PosicaoEstoque.setCommitAfterPost(true);
    PosicaoEstoque.addField(QStringLiteral("DATA")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    PosicaoEstoque.addField(QStringLiteral("SALDO")).setDisplayFormat(QStringLiteral("#,##0"));
}

// Attaches the dated balances to the selected per-stock row while they are shown. Hiding closes
// the dataset and drops the master, so moving through ProdStok no longer involves it.
void TCad_Produtos::ExibirMemoria(bool exibir)
{
    if (!exibir) {
        PosicaoEstoque.close();
        PosicaoEstoque.setMaster(nullptr);
        return;
    }
    PosicaoEstoque.setMaster(&ProdStok);
    // Closing first makes the open read again even if the dataset was already showing rows.
    PosicaoEstoque.close();
    PosicaoEstoque.open();
}

// Fills a new row before the user types: its key, the user, the active flag, the product on screen
// and zero quantities. STOK is left for the user, and its validation compares against the PRODUTO
// set here.
void TCad_Produtos::ProdStokAfterInsert(Dataset &ds)
{
    ds.fieldByName("INDICE").setValue(ValorGenerator(m_trZelva, QStringLiteral("GEN_PRODSTOK"), 0) + 1);
    ds.fieldByName("USER1").setValue(usuario());
    ds.fieldByName("ATIVO").setAsString(QStringLiteral("S"));
    ds.fieldByName("PRODUTO").setValue(NumeroAtual());
    // poe() is needed for SALDOANTERIOR, which is read-only in the grid; the other columns in this
    // list pass through it unchanged in state.
    for (const char *c : {"RESUPRIMENTO", "SALDOANTERIOR", "ENTRADA", "SAIDA", "DEVOLUCAO", "SALDO"})
        poe(ds, QString::fromLatin1(c), 0);
}

// Accepts a stock only if it is registered and the product has no other row for it, then copies
// its name and decimals into the row. Either refusal shows its own message and throws SilentAbort.
// An empty value is let through here, as STOK is marked required.
void TCad_Produtos::ProdStokSTOKValidate(Field &f)
{
    if (f.isNull())
        return;
    const int estoque = f.asInteger();
    Query q(m_trZelva);
    q.setSql(QStringLiteral("select a_nome, casadecimal from estoque where estoque = :ESTOQUE"));
    q.setParam(QStringLiteral("ESTOQUE"), estoque);
    q.open();
    if (q.eof()) {
        Prompter::current().warning(QStringLiteral("Estoque não cadastrado"));
        throw SilentAbort();
    }
    const QVariant nome = q.value(0), casas = q.value(1);
    q.close();
    q.setSql(QStringLiteral("SELECT STOK FROM PRODSTOK WHERE STOK = :STOK AND PRODUTO = :PRODUTO AND INDICE <> :INDICE"));
    q.setParam(QStringLiteral("STOK"), estoque);
    q.setParam(QStringLiteral("PRODUTO"), ProdStok.fieldByName("PRODUTO").asLargeInt());
    // An edited row must not collide with itself, so its stored INDICE is left out of the search.
    // For example, re-entering stock 3 on the row with INDICE 12 finds nothing, while another row
    // of the product with stock 3 is refused. A row being inserted is not stored yet and passes
    // -1.
    q.setParam(QStringLiteral("INDICE"), ProdStok.state() == Dataset::State::Insert
                                             ? QVariant(-1)
                                             : ProdStok.fieldByName("INDICE").oldValue());
    if (!q.singleValue().isNull()) {
        Prompter::current().error(QStringLiteral("Já Existe definição de Estoque para o Produto"));
        throw SilentAbort();
    }
    // These two columns come from the join in the SELECT, so a newly typed stock would otherwise
    // show the previous name and decimals until the rows are read again.
    poe(ProdStok, QStringLiteral("A_NOME"), nome);
    poe(ProdStok, QStringLiteral("CASADECIMAL"), casas);
}

// Decides by the column named in ColunaProdStok, not by what is later changed. Columns outside the
// table below are free for everyone, and a master user skips the check entirely.
void TCad_Produtos::ProdStokBeforeEdit(Dataset &)
{
    if (usuarioMestre())
        return;
    struct Regra {
        const char *coluna;
        const char *parametro;
        const char *mensagem;
    };
    static const Regra regras[] = {
        {"ATIVO", "AtivarDesativarProd", "Não é permitido editar Campo Ativo do registro"},
        {"SALDOANTERIOR", "EditarSaldoAntEstoque", "Não é permitido editar Saldo Anterior do registro"},
        {"MAXSALDO", "EditarMaximoEstoque", "Não é permitido editar Saldo Maximo do registro"},
    };
    for (const Regra &r : regras) {
        if (ColunaProdStok.compare(QLatin1String(r.coluna), Qt::CaseInsensitive) != 0)
            continue;
        // Only the exact value "S" grants the edit; an empty or different parameter refuses it.
        // Throwing from this event keeps the row from entering edit mode.
        if (LeParametroUsuario(QString::fromLatin1(r.parametro), QStringLiteral("main")) == u"S")
            return;
        Prompter::current().error(QString::fromUtf8(r.mensagem));
        throw SilentAbort();
    }
}

// Turns the stock's number of decimals into a display mask. " 2 " is trimmed and gives "#,##0.##".
// Blank text allows up to five decimals, while text that is not a number, a negative number or
// anything above 3 allows up to four.
QString TCad_Produtos::FormatoDecimais(const QString &casaDecimal)
{
    const QString c = casaDecimal.trimmed();
    if (c.isEmpty())
        return QStringLiteral("#,##0.#####");
    bool ok = false;
    const int n = c.toInt(&ok);
    if (!ok)
        return QStringLiteral("#,##0.####");
    switch (n) {
    case 0: return QStringLiteral("#,##0");
    case 1: return QStringLiteral("#,##0.#");
    case 2: return QStringLiteral("#,##0.##");
    case 3: return QStringLiteral("#,##0.###");
    default: return QStringLiteral("#,##0.####");
    }
}

void TCad_Produtos::ProdStokCalcFields(Dataset &ds)
{
    auto valor = [&ds](const char *c) { return ds.fieldByName(QString::fromLatin1(c)).value(); };
    // A null or blank ATIVO counts as active, since only "N" switches the row off. A row with no
    // stock chosen yet is treated like an inactive one.
    const bool ativo = ds.fieldByName("ATIVO").asString() != u"N"
                       && ds.fieldByName("STOK").asInteger() > 0;
    if (!ativo) {
        ds.fieldByName("XENTRADA").setValue(Convert::toString(valor("SALDOANTERIOR")));
        ds.fieldByName("XSAIDAS").setValue(Convert::toString(valor("ENTRADA")));
        ds.fieldByName("XDEVOLUCAO").setValue(Convert::toString(valor("SAIDA")));
        ds.fieldByName("XSALDO").setValue(Convert::toString(valor("DEVOLUCAO")));
        return;
    }
    const QString formato = FormatoDecimais(ds.fieldByName("CASADECIMAL").asString());
    auto formata = [&formato](const QVariant &v) {
        return Field::formatValue(QVariant::fromValue(Convert::toDecimal(v)), FieldType::Numeric, formato);
    };
    // The balance is worked out from its parts and not read from the SALDO column. With 100
    // before, 20 in, 5 returned and 30 out it is 100 + 20 + 5 - 30 = 95.
    const Decimal saldo = Convert::toDecimal(valor("SALDOANTERIOR")) + Convert::toDecimal(valor("ENTRADA"))
                          + Convert::toDecimal(valor("DEVOLUCAO")) - Convert::toDecimal(valor("SAIDA"));
    ds.fieldByName("XENTRADA").setValue(formata(valor("ENTRADA")));
    ds.fieldByName("XSAIDAS").setValue(formata(valor("SAIDA")));
    ds.fieldByName("XDEVOLUCAO").setValue(formata(valor("DEVOLUCAO")));
    ds.fieldByName("XSALDO").setValue(formata(QVariant::fromValue(saldo)));
}

// ---------------------------------------------------------------- recalculation

QList<int> TCad_Produtos::CriaLinhasZeradas(Transaction &tr, qint64 produto, const QString &usuario,
                                            const QVariant &resuprimento)
{
    // The missing stocks are gathered in full before anything is inserted, so the SELECT, which
    // itself looks at PRODSTOK, is finished when the rows start to appear there.
    QList<int> estoques;
    {
        Query q(tr);
        // A stock with null ATIVO counts as active. NOT EXISTS leaves out stocks the product
        // already has, so a second run creates nothing for them and never resets their quantities.
        q.setSql(QStringLiteral("SELECT E.ESTOQUE FROM ESTOQUE E WHERE ((E.ATIVO IS NULL) OR (E.ATIVO = 'S')) "
                                "AND NOT EXISTS (SELECT 1 FROM PRODSTOK P WHERE P.PRODUTO = :PRODUTO AND P.STOK = E.ESTOQUE) "
                                "ORDER BY E.ESTOQUE"));
        q.setParam(QStringLiteral("PRODUTO"), produto);
        for (q.open(); !q.eof(); q.next())
            estoques << q.value(0).toInt();
    }
    QList<int> criados;
    for (int estoque : estoques) {
        try {
            Query q(tr);
            q.setSql(QStringLiteral("INSERT INTO PRODSTOK (STOK, PRODUTO, SALDOANTERIOR, PSALDOANT, ENTRADA, SAIDA, "
                                    "DEVOLUCAO, ULTPRECO, USER1, DATAUSER1, ATIVO, RESUPRIMENTO) VALUES (:STOK, :PRODUTO, "
                                    "0, 0, 0, 0, 0, 0, :USER1, CURRENT_TIMESTAMP, 'S', :RESUPRIMENTO)"));
            q.setParam(QStringLiteral("STOK"), estoque);
            q.setParam(QStringLiteral("PRODUTO"), produto);
            bool ok = false;
            // USER1 receives a number or null: a user text such as "12" is stored as 12, and one
            // that does not convert is stored as null instead of failing the insert.
            const int user = usuario.toInt(&ok);
            q.setParam(QStringLiteral("USER1"), ok ? QVariant(user) : QVariant());
            q.setParam(QStringLiteral("RESUPRIMENTO"), resuprimento.isNull() ? QVariant(0) : resuprimento);
            q.exec();
            // Reached only after the insert succeeded, so the returned list holds the stocks that
            // really got a row, in ascending order.
            criados << estoque;
        } catch (const DbError &) {
            // One stock's row failing does not keep the others from being created.
        }
    }
    return criados;
}

void TCad_Produtos::RecalculoDeEstoqueClick()
{
    if (podeAlterar())
        BitBtn1Click();
}

// Does nothing without a product or while the product is being edited. It does not check
// permission itself; RecalculoDeEstoqueClick does that before calling it.
void TCad_Produtos::BitBtn1Click()
{
    const qint64 produto = NumeroAtual();
    if (produto == 0 || Produtos.isEditing())
        return;
    RecalculaProduto(produto);
    // The open rows were read before the recalculation, so they are read again to show its result.
    ProdStok.close();
    ProdStok.open();
}
