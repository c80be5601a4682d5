// The quotation's service lines, and the defaults and save steps of the purchase-order and
// supplier datasets the later purchasing steps write through.

#include "purchasing/TCad_Pedido.h"

#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "documento/FuncoesDocumento.h"
#include "documento/UnidadeDeTrabalho.h"

namespace {

using Kind = Prompter::Kind;

// Read again and stand on the same row: the save step of the order datasets, after their
// commit (commit-after-post, or the unit of the line).
void reabre(Dataset &d, const QString &chave)
{
    // The posted key has to be taken before the close, as it is the only way back to the row.
    // Without a valid key the cursor stays where the open leaves it.
    const QVariant k = d.postedValue(chave);
    d.close();
    d.open();
    if (k.isValid())
        d.locate(chave, k);
}

} // namespace

void TCad_Pedido::instalaServicos()
{
    Servicos.setObjectName(QStringLiteral("Servicos"));
    Servicos.setSelectSql(QStringLiteral(
        "SELECT S.SEQUENCIA, S.AF, S.DESCRICAO, S.QUANTIDADE, S.UNITARIO, S.DESCONTO, S.LIQUIDO, S.FORNECEDOR,\n"
        " C.NOME, S.SEQUENCIA AS CODIGOMM, S.AF AS PEDIDO, 'S' AS TIPO\n"
        "FROM SERVICOS_AF S LEFT JOIN CADASTRO C ON C.FORNECEDOR = S.FORNECEDOR\n"
        "WHERE S.AF = :NUMERO\n"
        "ORDER BY S.SEQUENCIA"));
    Servicos.setTable(QStringLiteral("SERVICOS_AF"), QStringLiteral("SEQUENCIA"));
    // A refresh fetches by key just the two columns this dataset does not store itself: LIQUIDO,
    // read-only below, and the supplier's name from the join.
    Servicos.setRefreshSql(QStringLiteral("SELECT S.LIQUIDO, C.NOME FROM SERVICOS_AF S LEFT JOIN CADASTRO C ON "
                                          "C.FORNECEDOR = S.FORNECEDOR WHERE S.SEQUENCIA = :SEQUENCIA"));
    for (const char *c : {"AF", "DESCRICAO", "QUANTIDADE"})
        Servicos.addField(QLatin1String(c)).setRequired(true);
    // The aliases through which a service line is quoted like a product line.
    for (const char *c : {"CODIGOMM", "PEDIDO", "TIPO", "LIQUIDO"})
        Servicos.addField(QLatin1String(c)).setReadOnly(true);
    // The grid binds these before the side tab first opens the service lines.
    for (const char *c : {"SEQUENCIA", "FORNECEDOR", "NOME"})
        Servicos.addField(QLatin1String(c));
    Servicos.addField(QStringLiteral("DESCRICAO")).setDisplayLabel(QStringLiteral("Descrição"));
    Servicos.addField(QStringLiteral("QUANTIDADE")).setDisplayLabel(QStringLiteral("Quantidade"));
    for (const char *c : {"UNITARIO", "DESCONTO", "LIQUIDO"})
        Servicos.addField(QLatin1String(c)).setDisplayFormat(QStringLiteral("#,##0.00"));
    Servicos.onNewRecord.add(this, [this](Dataset &d) {
        d.fieldByName("SEQUENCIA").setValue(0);
        // The service is tied to the quotation shown at this moment, through the same AF column
        // the select filters by.
        d.fieldByName("AF").setValue(CotacaoMostrada());
        d.fieldByName("QUANTIDADE").setValue(1);
        d.fieldByName("DESCONTO").setValue(0);
    });
    Servicos.addField(QStringLiteral("FORNECEDOR")).onValidate.add(this, [this](Field &f) {
        validaFornecedorServico(f);
    });
    // A service line is committed once, after the lines and the quotation's total are read
    // again; the automatic choice's lines wait for its end.
    UnidadeDeTrabalho::porGravacao(Servicos);
    auto depois = [this](Dataset &d) {
        if (m_lote.emLote())
            return;
        reabre(d, QStringLiteral("SEQUENCIA"));
        // A header being edited is not refreshed, since that would read over what the user has
        // typed.
        if (Pedido.active() && !Pedido.isEmpty() && !Pedido.isEditing())
            Pedido.refresh();
        emit totalMudou();
    };
    Servicos.afterPost.add(this, depois);
    // The deleted row leaves no key to return to, so the list is simply read again.
    Servicos.afterDelete.add(this, [this](Dataset &d) {
        d.close();
        d.open();
        emit totalMudou();
    });
}

void TCad_Pedido::validaFornecedorServico(Field &f)
{
    // A service may be left without a supplier; only a number that is filled in has to exist.
    if (f.isNull())
        return;
    Query q(transZelva());
    q.setSql(QStringLiteral("SELECT NOME FROM CADASTRO WHERE FORNECEDOR = :F"));
    q.setParam(QStringLiteral("F"), f.asLargeInt());
    q.open();
    if (q.eof())
        recusa(Kind::Warning, QStringLiteral("Fornecedor não Cadastrado!"));
    // Shows the name at once, before the row is posted and read again.
    Servicos.fieldByName("NOME").setValue(q.field(0).value());
}

void TCad_Pedido::AbreServicos(bool aberto)
{
    if (!aberto) {
        Servicos.close();
        return;
    }
    EntraNasLinhas();
    // Closed even if already open, so that the new quotation number takes effect with the next
    // open.
    Servicos.close();
    Servicos.setParam(QStringLiteral("NUMERO"), CotacaoMostrada());
    Servicos.open();
}

void TCad_Pedido::instalaCompras()
{
    PC1.setObjectName(QStringLiteral("PC1"));
    PC1.setSelectSql(QStringLiteral("SELECT * FROM PC1 WHERE NUMERO = :NUMERO_PC1"));
    PC1.setTable(QStringLiteral("PC1"), QStringLiteral("NUMERO"));
    PC1.setGenerator(QStringLiteral("NUMERO"), QStringLiteral("GEN_PC1"));
    // The number 0 lets the dataset be opened for inserting before any order is chosen; afterPost
    // replaces it with the real key.
    PC1.setParam(QStringLiteral("NUMERO_PC1"), 0);
    PC1.addField(QStringLiteral("DATA")).onChange.add(this, [this](Field &f) {
        // The delivery date is proposed only for a new order, so correcting the date of a stored
        // one leaves DATAENTR alone. CLIFOR must be filled before DATA, because the supplier's
        // term is looked up at this moment.
        if (PC1.state() != Dataset::State::Insert || f.isNull())
            return;
        const auto prazo = numeroDaConsulta(QStringLiteral("SELECT PRAZOENTREGA FROM CADASTRO WHERE FORNECEDOR = :F"),
                                    {{"F", PC1.fieldByName("CLIFOR").asLargeInt()}});
        // The term counts calendar days and the time is set to midnight: 10 March with a term of
        // 15 gives 25 March 00:00. Without a term DATAENTR is not touched.
        if (prazo)
            PC1.fieldByName("DATAENTR").setValue(QDateTime(f.asDateTime().date().addDays(*prazo), QTime(0, 0)));
    });
    // The header is read again by the key its insert returned.
    PC1.setCommitAfterPost(true);
    PC1.afterPost.add(this, [](Dataset &d) {
        // Must come before reabre, which would otherwise select by the old parameter and miss the
        // order just inserted.
        d.setParam(QStringLiteral("NUMERO_PC1"), d.postedValue(QStringLiteral("NUMERO")));
        reabre(d, QStringLiteral("NUMERO"));
    });

    struct Detalhe {
        Dataset *ds;
        const char *tabela;
        const char *pai;
        bool aposExcluir;
    };
    // The detail tables differ only in name, in the column that points to the order and in whether
    // they are refreshed after a deletion, so one loop sets them all up.
    for (const Detalhe &d : {Detalhe{&PC2, "PC2", "PEDIDOPC", false}, Detalhe{&PC3, "PC3", "NUMERO", true},
                             Detalhe{&PC4, "PC4", "NUMEROCPR", false},
                             Detalhe{&PC_SERVICOS, "PC_SERVICOS", "PEDIDOPC", true}}) {
        d.ds->setObjectName(QLatin1String(d.tabela));
        d.ds->setSelectSql(QStringLiteral("SELECT * FROM %1 WHERE %2 = :NUMERO ORDER BY SEQUENCIA")
                               .arg(QLatin1String(d.tabela), QLatin1String(d.pai)));
        d.ds->setTable(QLatin1String(d.tabela), QStringLiteral("SEQUENCIA"));
        // No code here fills :NUMERO; it follows the current PC1 row through the master link.
        d.ds->setMaster(&PC1);
        d.ds->setCommitAfterPost(true);
        d.ds->afterPost.add(this, [](Dataset &ds) { reabre(ds, QStringLiteral("SEQUENCIA")); });
        if (d.aposExcluir)
            d.ds->afterDelete.add(this, [](Dataset &ds) { ds.refresh(); });
    }
    PC4.onNewRecord.add(this, [this](Dataset &d) {
        d.fieldByName("USER1").setValue(usuario());
        d.fieldByName("DATAUSER1").setValue(AgoraAoSegundo());
    });
    PC_SERVICOS.onNewRecord.add(this, [this](Dataset &d) {
        d.fieldByName("PEDIDOPC").setValue(PC1.fieldByName("NUMERO").value());
        d.fieldByName("QUANTIDADE").setValue(1);
        d.fieldByName("DESCONTO").setValue(0);
    });

    CADASTRO.setObjectName(QStringLiteral("CADASTRO"));
    CADASTRO.setSelectSql(QStringLiteral("SELECT * FROM CADASTRO WHERE FORNECEDOR = :FORNECEDOR_NOVO"));
    CADASTRO.setTable(QStringLiteral("CADASTRO"), QStringLiteral("FORNECEDOR"));
    CADASTRO.setGenerator(QStringLiteral("FORNECEDOR"), QStringLiteral("GEN_FORNECEDOR"));
    // As with the order header, 0 allows opening for an insert without loading an existing
    // supplier.
    CADASTRO.setParam(QStringLiteral("FORNECEDOR_NOVO"), 0);
    CADASTRO.onNewRecord.add(this, [this](Dataset &d) {
        d.fieldByName("ATIVO").setValue(QStringLiteral("S"));
        // Anything but S in the parameter, a blank one included, gives 2.
        d.fieldByName("TABIR").setValue(LeParametroEmpresa(QStringLiteral("padraoircf")).trimmed() == u"S" ? 1 : 2);
        d.fieldByName("CODIGO").setValue(usuario());
        d.fieldByName("A_CODIGO1").setValue(usuario());
        d.fieldByName("TIPO").setValue(QStringLiteral("Fornecedor"));
    });
    CADASTRO.setCommitAfterPost(true);
}
