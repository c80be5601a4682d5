// The suppliers that sell the product, its active substances and the purchase orders not yet
// received for it.

#include "registers/TCad_Produtos.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/Parametros.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"

#include <QDate>

namespace {

// Field names are plain ASCII and read as Latin-1; titles carry accents, so they go through UTF-8,
// and a title read as Latin-1 would show broken letters.
void rotula(Dataset &ds, std::initializer_list<std::pair<const char *, const char *>> colunas)
{
    for (const auto &[campo, titulo] : colunas)
        ds.addField(QString::fromLatin1(campo)).setDisplayLabel(QString::fromUtf8(titulo));
}

} // namespace

// Makes the list writable before a chosen value goes in. A row already being edited is left alone
// so its unsaved values stay, and an empty list gets a new row because there is none to edit.
void TCad_Produtos::emEdicao(Dataset &ds)
{
    if (ds.isEditing())
        return;
    if (ds.isEmpty())
        ds.append();
    else
        ds.edit();
}

// Writes a field the user may not type in: the read-only flag is lifted for one assignment, then
// put back as it was found, not simply set to true. The two validators use it to show the joined
// names.
void TCad_Produtos::poeLido(Dataset &ds, const QString &campo, const QVariant &valor)
{
    Field &f = ds.fieldByName(campo);
    const bool ro = f.readOnly();
    f.setReadOnly(false);
    f.setValue(valor);
    f.setReadOnly(ro);
}

void TCad_Produtos::montaListas()
{
    Vinculo.setObjectName(QStringLiteral("Vinculo"));
    // A link with a null or blank TIPO counts as type P: '  ' is trimmed to '', NULLIF makes that
    // null and COALESCE turns it into 'P'. The inner join drops links whose supplier has no
    // CADASTRO row, while the left join keeps links without a measure.
    Vinculo.setSelectSql(QStringLiteral("SELECT V.*, C.NOME, M.NOME AS NOMEMEDIDA, M.FATOR FROM VINCULO V\n"
                                        "INNER JOIN CADASTRO C ON (C.FORNECEDOR = V.FORNECEDOR)\n"
                                        "LEFT JOIN MEDIDAS M ON (M.UNIDADE = V.CODMEDIDA)\n"
                                        "WHERE V.PRODUTO = :NUMERO AND COALESCE(NULLIF(TRIM(V.TIPO), ''), 'P') = 'P'\n"
                                        "ORDER BY V.DATA DESC"));
    // The select joins three tables, so the one that is written and its key are named here. NUMERO
    // is the link's own key; the :NUMERO of the select is the product's number.
    Vinculo.setTable(QStringLiteral("VINCULO"), QStringLiteral("NUMERO"));
    Vinculo.setMaster(&Produtos);
    rotula(Vinculo, {{"FORNECEDOR", "Fornecedor"}, {"NOME", "Nome do Fornecedor"}, {"MARCA", "Marca"},
                     {"APR", "Apresentação"}, {"PADRAO", "Padrão"}, {"NOMEMEDIDA", "Medida"},
                     {"REFERENCIA", "Referência"}, {"PRECO", "Preço"}, {"DATA", "Ult. Cotação/Compra"},
                     {"PEDIDO", "Num. Cotação"}});
    // NOME comes from CADASTRO, and NOMEMEDIDA and FATOR from MEDIDAS; they are shown beside the
    // link but are not columns of VINCULO, so the grid must not take input in them.
    for (const char *c : {"NOME", "NOMEMEDIDA", "FATOR", "PEDIDO"})
        Vinculo.addField(QString::fromLatin1(c)).setReadOnly(true);
    Vinculo.fieldByName("NOME").setDisplayWidth(36);
    Vinculo.fieldByName("DATA").setDisplayWidth(22);
    Vinculo.fieldByName("FORNECEDOR").setRequired(true);
    Vinculo.fieldByName("PRECO").setRequired(true);
    Vinculo.fieldByName("PRECO").setDisplayFormat(QStringLiteral("#,##0.000"));
    Vinculo.fieldByName("DATA").setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    Vinculo.afterInsert.add(this, [this](Dataset &ds) { VinculoAfterInsert(ds); });
    UnidadeDeTrabalho::porGravacao(Vinculo);
    // Posting and deleting share one handler, as both leave the list to be read again. ProdutoSub
    // uses the same handler, which is why it works on the dataset it receives and not on Vinculo.
    Vinculo.afterPost.add(this, [this](Dataset &ds) { VinculoAfterPost(ds); });
    Vinculo.afterDelete.add(this, [this](Dataset &ds) { VinculoAfterPost(ds); });
    Vinculo.fieldByName("FORNECEDOR").onValidate.add(this, [this](Field &f) { VinculoFORNECEDORValidate(f); });
    Field &padrao = Vinculo.fieldByName("PADRAO");
    padrao.onValidate.add(this, [this](Field &f) { VinculoPADRAOValidate(f); });
    // The grid takes one upper-case letter.
    padrao.onChange.add(this, [](Field &f) {
        // The comparison ends the recursion: setting "S" over "s" changes the field again, and on
        // that second pass the text already equals its upper case.
        const QString v = f.asString();
        if (v != v.toUpper())
            f.setAsString(v.toUpper());
    });

    ProdutoSub.setObjectName(QStringLiteral("ProdutoSub"));
    // The left join keeps a row whose substance is not in SUBSTANCIAS, with an empty name. The
    // order follows INDICE, the row's key.
    ProdutoSub.setSelectSql(QStringLiteral("SELECT P.*, S.SUB_DESC FROM PRODUTOSUB P\n"
                                           "LEFT JOIN SUBSTANCIAS S ON (S.SUB_CODIX = P.SUB_CODIX)\n"
                                           "WHERE P.PRODUTO = :NUMERO\n"
                                           "ORDER BY P.INDICE"));
    ProdutoSub.setTable(QStringLiteral("PRODUTOSUB"), QStringLiteral("INDICE"));
    ProdutoSub.setMaster(&Produtos);
    rotula(ProdutoSub, {{"SUB_CODIX", "Codigo"}, {"SUB_DESC", "Nome da Substância"}, {"DOSAGEM", "Dosagem"}});
    ProdutoSub.fieldByName("SUB_DESC").setReadOnly(true);
    ProdutoSub.fieldByName("SUB_DESC").setDisplayWidth(40);
    ProdutoSub.afterInsert.add(this, [this](Dataset &ds) { ProdutoSubAfterInsert(ds); });
    UnidadeDeTrabalho::porGravacao(ProdutoSub);
    ProdutoSub.afterPost.add(this, [this](Dataset &ds) { VinculoAfterPost(ds); });
    ProdutoSub.afterDelete.add(this, [this](Dataset &ds) { VinculoAfterPost(ds); });
    ProdutoSub.fieldByName("SUB_CODIX").onValidate.add(this, [this](Field &f) { ProdutoSubSUB_CODIXValidate(f); });

    PedidosPendentes.setObjectName(QStringLiteral("PedidosPendentes"));
    // The left join to ENTRA1 together with "ENTRA1.PEDIDO IS NULL" keeps the orders that have no
    // entry at all. One entry, even for part of the quantity, takes the whole order off the list.
    // An order with two lines of the product shows twice, once for each PC2 row.
    PedidosPendentes.setSelectSql(QStringLiteral(
        "SELECT PC1.NUMERO, PC1.COTACAO, ENTRA1.NUMERO AS ENTRADA, PC1.CLIFOR, CADASTRO.NOME, PEDIDO.DATA AS DATACOTACAO,\n"
        "PC1.DATA, PC2.ENTREGA, PC2.QUANTIDADE FROM PC1\n"
        "INNER JOIN PC2 ON (PC2.PEDIDOPC = PC1.NUMERO)\n"
        "LEFT JOIN ENTRA1 ON (ENTRA1.PEDIDO = PC1.NUMERO)\n"
        "LEFT JOIN CADASTRO ON (CADASTRO.FORNECEDOR = PC1.CLIFOR)\n"
        "LEFT JOIN PEDIDO ON (PEDIDO.NUMERO = PC1.COTACAO)\n"
        "WHERE PC2.NUMERO = :NUMERO AND ENTRA1.PEDIDO IS NULL\n"
        "ORDER BY PC1.DATA DESC, PC1.NUMERO DESC"));
    PedidosPendentes.setReadOnly(true);
    PedidosPendentes.setMaster(&Produtos);
    rotula(PedidosPendentes, {{"NUMERO", "Numero A.F"}, {"COTACAO", "Cotação"}, {"ENTRADA", "Numero Entrada"},
                              {"CLIFOR", "Cod. For"}, {"NOME", "Nome"}, {"DATACOTACAO", "Data Cotação"},
                              {"DATA", "Data A.F"}, {"ENTREGA", "Previsão Entrega"}, {"QUANTIDADE", "Quantidade"}});
    for (const char *c : {"DATACOTACAO", "DATA", "ENTREGA"})
        PedidosPendentes.fieldByName(QString::fromLatin1(c)).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    PedidosPendentes.fieldByName("NOME").setDisplayWidth(36);
}

// Lists are read only while their page shows; a product reopened closes them with it, so the
// shown ones are opened again after every move.
void TCad_Produtos::reabreListas()
{
    // A product still being inserted has no saved lines to list, so its lists stay closed.
    const bool temProduto = Produtos.active() && Produtos.state() != Dataset::State::Insert;
    // Opens a list but does not close one: a list already active keeps its rows and position. A
    // caller that wants fresh data must close the list first.
    auto segue = [temProduto](Dataset &ds, bool visivel) {
        if (visivel && temProduto && !ds.active())
            ds.open();
    };
    segue(Vinculo, m_fornecedoresVisivel);
    segue(ProdutoSub, m_substanciasVisivel);
    segue(PedidosPendentes, m_pendentesVisivel);
    // These four lists share one visibility flag.
    for (Dataset *ds : {&ProdReacoes, &Imcompativel, &Interacoes, &Compativel})
        segue(*ds, m_guiaVisivel);
    // Batches, movement and log are not opened by segue but have their own opening methods, which
    // run again for the new product. The movement page repeats its last search, with or without
    // filters as it was then.
    if (m_lotesVisivel)
        LotesVisivel(true);
    if (m_movimentoVisivel)
        abreMovimento(m_movimentoFiltrado);
    if (m_logVisivel)
        LogVisivel(true);
}

// The flag is set first because reabreListas() reads it to decide what to open. Hiding the page
// closes the list, so moving between products does not read suppliers nobody sees.
void TCad_Produtos::FornecedoresVisivel(bool visivel)
{
    m_fornecedoresVisivel = visivel;
    if (!visivel) {
        Vinculo.close();
        return;
    }
    // Read at each showing, so a changed parameter takes effect the next time the page opens;
    // mudou() is emitted after it is set.
    MostraApresentacao = parametro(QStringLiteral("ExibirMedidaNoFornec")) == u"S";
    // Without this close an already open list would be skipped by reabreListas() and keep its old
    // rows.
    Vinculo.close();
    reabreListas();
    emit mudou();
}

// Closes the list in both cases: on hiding to drop it, on showing so that reabreListas() reads it
// anew.
void TCad_Produtos::SubstanciasVisivel(bool visivel)
{
    m_substanciasVisivel = visivel;
    ProdutoSub.close();
    if (visivel)
        reabreListas();
}

void TCad_Produtos::PedidosPendentesVisivel(bool visivel)
{
    m_pendentesVisivel = visivel;
    PedidosPendentes.close();
    if (visivel)
        reabreListas();
}

// Gives a new link its key, product and today's date before the user types. The key is one above
// what ValorGenerator returns, so 41 gives 42.
void TCad_Produtos::VinculoAfterInsert(Dataset &ds)
{
    ds.fieldByName("NUMERO").setValue(ValorGenerator(m_trZelva, QStringLiteral("GEN_VINCULO"), 0) + 1);
    ds.fieldByName("PRODUTO").setValue(NumeroAtual());
    ds.fieldByName("DATA").setAsDate(QDate::currentDate());
}

// An empty supplier passes here because the field is marked required. The code after the check
// counts on recusa() not returning, since the name is read from the row found. Writing NOME here
// shows it before the row is posted and refreshed.
void TCad_Produtos::VinculoFORNECEDORValidate(Field &f)
{
    if (f.isNull())
        return;
    Query q(m_trZelva);
    q.setSql(QStringLiteral("SELECT NOME FROM CADASTRO WHERE FORNECEDOR = :FORNECEDOR"));
    q.setParam(QStringLiteral("FORNECEDOR"), f.asLargeInt());
    q.open();
    if (q.eof())
        recusa(Prompter::Kind::Warning, QStringLiteral("Fornecedor não Cadastrado!"));
    const QVariant nome = q.value(0);
    q.close();
    poeLido(Vinculo, QStringLiteral("NOME"), nome);
}

// Compares in upper case because the letter may arrive as typed: "s" passes and the change handler
// turns it into "S". Blank is accepted, "X" is refused.
void TCad_Produtos::VinculoPADRAOValidate(Field &f)
{
    const QString v = f.asString().toUpper();
    if (v.isEmpty() || v == u"S" || v == u"N")
        return;
    recusa(Prompter::Kind::Error, QStringLiteral("Somente S ou N para preenchimento deste campo"));
}

void TCad_Produtos::VinculoAfterPost(Dataset &ds)
{
    // The refresh reads the joined names again and stands on the same key (on the row that
    // took a deleted row's place).
    ds.refresh();
}

void TCad_Produtos::ProdutoSubAfterInsert(Dataset &ds)
{
    ds.fieldByName("INDICE").setValue(ValorGenerator(m_trZelva, QStringLiteral("GEN_PRODUTOSUB"), 0) + 1);
    ds.fieldByName("PRODUTO").setValue(NumeroAtual());
}

// Same path as the supplier check, except that the name is the second column of this query, hence
// value(1).
void TCad_Produtos::ProdutoSubSUB_CODIXValidate(Field &f)
{
    if (f.isNull())
        return;
    Query q(m_trZelva);
    q.setSql(QStringLiteral("SELECT SUB_CODIX, SUB_DESC FROM SUBSTANCIAS WHERE SUB_CODIX = :SUB_CODIX"));
    q.setParam(QStringLiteral("SUB_CODIX"), f.asLargeInt());
    q.open();
    if (q.eof())
        recusa(Prompter::Kind::Warning, QStringLiteral("Substancia não Cadastrada!"));
    const QVariant nome = q.value(1);
    q.close();
    poeLido(ProdutoSub, QStringLiteral("SUB_DESC"), nome);
}

// Leaves the row unposted, since a link also needs its price. With the list closed the choice is
// ignored.
void TCad_Produtos::FornecedorEscolhido(const QVariant &fornecedor)
{
    if (!Vinculo.active())
        return;
    emEdicao(Vinculo);
    Vinculo.fieldByName("FORNECEDOR").setValue(fornecedor);
}

// Posts at once, unlike the other two choices: the refresh after the post is what brings
// NOMEMEDIDA and FATOR of the new measure from the join.
void TCad_Produtos::MedidaEscolhida(const QVariant &unidade)
{
    if (!Vinculo.active())
        return;
    emEdicao(Vinculo);
    Vinculo.fieldByName("CODMEDIDA").setValue(unidade);
    Vinculo.post();
}

void TCad_Produtos::SubstanciaEscolhida(const QVariant &substancia)
{
    if (!ProdutoSub.active())
        return;
    emEdicao(ProdutoSub);
    ProdutoSub.fieldByName("SUB_CODIX").setValue(substancia);
}

// Returns an invalid QVariant when the list is closed or empty or the row has no product yet, so a
// caller must handle having no starting substance.
QVariant TCad_Produtos::SubstanciaInicial() const
{
    if (!ProdutoSub.active() || ProdutoSub.isEmpty() || ProdutoSub.fieldByName("PRODUTO").isNull())
        return {};
    return ProdutoSub.fieldByName("SUB_CODIX").value();
}
