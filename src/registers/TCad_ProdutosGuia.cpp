// The pharmaceutical guide of a product: adverse reactions by body system and the lists of
// other products.

#include "registers/TCad_Produtos.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"

// Sets up the four detail lists of the product's guide and keeps their rows consistent. The body
// system reactions have their own dataset, while the three lists of other products share one setup
// driven by this table: each entry ties a title, a table, its generator and the dataset member
// that shows it. montaGuia() wires selects and events, GuiaVisivel() closes and reopens the lists
// with the page, and the validators look up a typed code and fill in the description beside it.
// TodasReacoes() goes round the datasets and queries the reactions itself.
const TCad_Produtos::ListaGuia TCad_Produtos::ListasGuia[3] = {
    {"Compatibilidade (medicamentos)", "PRODUTOS_INCOMPATIVEL", "GEN_PRODUTOS_INCOMPATIVEL", &TCad_Produtos::Imcompativel},
    {"Interações Medicamentosas", "PRODUTOS_INTERACAO", "GEN_PRODUTOS_INTERACAO", &TCad_Produtos::Interacoes},
    {"Incompatibilidade (Medicamentos)", "PRODUTOS_COMPATIVEL", "GEN_PRODUTOS_COMPATIVEL", &TCad_Produtos::Compativel},
};

void TCad_Produtos::montaGuia()
{
    // NOME comes from the join and not from the reactions table, which is why it is read-only. The
    // LEFT JOIN keeps a reaction whose system has no row in SISTEMAHUMANO.
    ProdReacoes.setObjectName(QStringLiteral("ProdReacoes"));
    ProdReacoes.setSelectSql(QStringLiteral("SELECT R.*, S.NOME FROM PRODUTOS_REACOESADVERSAS R\n"
                                            "LEFT JOIN SISTEMAHUMANO S ON (S.INDICE = R.SISTEMA)\n"
                                            "WHERE R.CODIGOMM = :NUMERO\n"
                                            "ORDER BY R.SISTEMA"));
    ProdReacoes.setTable(QStringLiteral("PRODUTOS_REACOESADVERSAS"), QStringLiteral("INDICE"));
    ProdReacoes.setMaster(&Produtos);
    ProdReacoes.addField(QStringLiteral("SISTEMA")).setDisplayLabel(QStringLiteral("Sistema"));
    ProdReacoes.fieldByName("SISTEMA").setRequired(true);
    ProdReacoes.addField(QStringLiteral("NOME")).setDisplayLabel(QStringLiteral("Descrição"));
    ProdReacoes.fieldByName("NOME").setReadOnly(true);
    ProdReacoes.fieldByName("NOME").setDisplayWidth(30);
    ProdReacoes.addField(QStringLiteral("TEXTO")).setDisplayLabel(QStringLiteral("Texto"));
    ProdReacoes.afterInsert.add(this, [this](Dataset &ds) { ProdReacoesAfterInsert(ds); });
    UnidadeDeTrabalho::porGravacao(ProdReacoes);
    // Posting and deleting end in the same handler as they do in the three lists below, so a
    // change to VinculoAfterPost() affects all four.
    ProdReacoes.afterPost.add(this, [this](Dataset &ds) { VinculoAfterPost(ds); });
    ProdReacoes.afterDelete.add(this, [this](Dataset &ds) { VinculoAfterPost(ds); });
    ProdReacoes.fieldByName("SISTEMA").onValidate.add(this, [this](Field &f) { ProdReacoesSISTEMAValidate(f); });

    for (const ListaGuia &l : ListasGuia) {
        // The entry holds a pointer to a member, so the table can be static while the dataset
        // belongs to this register.
        Dataset &ds = this->*l.lista;
        const QString tabela = QString::fromLatin1(l.tabela);
        const QString generator = QString::fromLatin1(l.generator);
        ds.setObjectName(tabela);
        // The table name is put into the text because SQL takes no parameter there; it comes from
        // the fixed table above. CODIGOMM is the product that owns the list and CODIGOMM1 the
        // product listed in it.
        ds.setSelectSql(QStringLiteral("SELECT L.*, P.A_NOME FROM %1 L\n"
                                       "LEFT JOIN PRODUTOS P ON (P.NUMERO = L.CODIGOMM1)\n"
                                       "WHERE L.CODIGOMM = :NUMERO\n"
                                       "ORDER BY L.INDICE")
                            .arg(tabela));
        ds.setTable(tabela, QStringLiteral("INDICE"));
        ds.setMaster(&Produtos);
        ds.addField(QStringLiteral("CODIGOMM1")).setDisplayLabel(QStringLiteral("Produto"));
        ds.fieldByName("CODIGOMM1").setRequired(true);
        ds.addField(QStringLiteral("A_NOME")).setDisplayLabel(QStringLiteral("Descrição"));
        ds.fieldByName("A_NOME").setReadOnly(true);
        ds.fieldByName("A_NOME").setDisplayWidth(30);
        // The generator name is captured by value: the local variable is gone after this turn of
        // the loop, while the handler runs at a later insert.
        ds.afterInsert.add(this, [this, generator](Dataset &d) { OutroProdutoAfterInsert(d, generator); });
        UnidadeDeTrabalho::porGravacao(ds);
        ds.afterPost.add(this, [this](Dataset &d) { VinculoAfterPost(d); });
        ds.afterDelete.add(this, [this](Dataset &d) { VinculoAfterPost(d); });
        ds.fieldByName("CODIGOMM1").onValidate.add(this, [this](Field &f) { OutroProdutoValidate(f); });
    }
}

// Closes all four lists in either case, so rows of an earlier showing do not stay behind. The flag
// is set before reabreListas() is called.
void TCad_Produtos::GuiaVisivel(bool visivel)
{
    m_guiaVisivel = visivel;
    for (Dataset *ds : {&ProdReacoes, &Imcompativel, &Interacoes, &Compativel})
        ds->close();
    if (visivel)
        reabreListas();
}

void TCad_Produtos::ProdReacoesAfterInsert(Dataset &ds)
{
    ds.fieldByName("INDICE").setValue(ValorGenerator(m_trZelva, QStringLiteral("GEN_REACOESADVERSAS"), 0) + 1);
    // The select filters on CODIGOMM, so a row without the current product's number would not come
    // back when the list is read again.
    ds.fieldByName("CODIGOMM").setValue(NumeroAtual());
}

// Keeps the description in step with the code typed. The name starts as a null value, so clearing
// the system also clears the description left from the previous one.
void TCad_Produtos::ProdReacoesSISTEMAValidate(Field &f)
{
    QVariant nome;
    if (!f.isNull()) {
        Query q(m_trZelva);
        q.setSql(QStringLiteral("SELECT NOME FROM SISTEMAHUMANO WHERE INDICE = :INDICE"));
        q.setParam(QStringLiteral("INDICE"), f.asLargeInt());
        nome = q.singleValue();
    }
    // A system without a row is kept; its description stays empty.
    poeLido(ProdReacoes, QStringLiteral("NOME"), nome);
}

void TCad_Produtos::OutroProdutoAfterInsert(Dataset &ds, const QString &generator)
{
    ds.fieldByName("INDICE").setValue(ValorGenerator(m_trZelva, generator, 0) + 1);
    ds.fieldByName("CODIGOMM").setValue(NumeroAtual());
}

// Accepts a product only if it exists and is not deactivated, then shows its name in the row. An
// empty code passes here; the field's required flag is what covers it.
void TCad_Produtos::OutroProdutoValidate(Field &f)
{
    if (f.isNull())
        return;
    Query q(m_trZelva);
    q.setSql(QStringLiteral("SELECT A_NOME, ATIVO FROM PRODUTOS WHERE NUMERO = :NUMERO"));
    q.setParam(QStringLiteral("NUMERO"), f.asLargeInt());
    q.open();
    // The lines below read the row just opened, so this relies on recusa() not returning.
    if (q.eof())
        recusa(Prompter::Kind::Error, QStringLiteral("Produto não Cadatrado"));
    const QString nome = q.value(0).toString();
    // Only "N" refuses the product; a null or empty ATIVO counts as active. The trim keeps a
    // padded column value from slipping past the comparison.
    const QString ativo = q.value(1).toString().trimmed();
    q.close();
    if (ativo == u"N")
        recusa(Prompter::Kind::Error, QStringLiteral("Produto ") + nome + QStringLiteral(" desativado"));
    poeLido(*f.dataset(), QStringLiteral("A_NOME"), nome);
}

// Takes the chooser's answer. A closed list is left alone; otherwise the row is brought into
// editing first, because the field is written straight after.
void TCad_Produtos::OutroProdutoEscolhido(Dataset &lista, const QVariant &produto)
{
    if (!lista.active())
        return;
    emEdicao(lista);
    lista.fieldByName("CODIGOMM1").setValue(produto);
}

QString TCad_Produtos::TipoConsultaOutroProduto() const
{
    return TipoConsultaNome() == u"PRODUTOSCC" ? QStringLiteral("ProdutosCC") : QStringLiteral("MatMed");
}

// Builds one plain text of the product's reactions, ordered by system. It reads the table, so text
// still being typed in the grid is not in it.
QString TCad_Produtos::TodasReacoes()
{
    const qint64 produto = NumeroAtual();
    if (produto == 0)
        return {};
    Query q(m_trZelva);
    q.setSql(QStringLiteral("SELECT S.NOME, R.TEXTO FROM PRODUTOS_REACOESADVERSAS R\n"
                            "LEFT JOIN SISTEMAHUMANO S ON (S.INDICE = R.SISTEMA)\n"
                            "WHERE R.CODIGOMM = :CODIGOMM\n"
                            "ORDER BY R.SISTEMA"));
    q.setParam(QStringLiteral("CODIGOMM"), produto);
    QStringList linhas;
    for (q.open(); !q.eof(); q.next()) {
        const QString nome = q.value(0).toString();
        // Each reaction gives three entries: the name, a rule of dashes as long as the name, and
        // the text. "Pele" is followed by "----"; a system without a name gives two empty lines
        // before its text.
        linhas << nome << QString(nome.size(), u'-') << q.value(1).toString();
    }
    return linhas.join(u'\n');
}
