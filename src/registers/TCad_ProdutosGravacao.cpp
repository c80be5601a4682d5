// Saving a product: the checks in their order, the mirror written with the product, the steps
// after the post.

#include "registers/TCad_Produtos.h"

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/Generators.h"
#include "core/Parametros.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"

void TCad_Produtos::ActGravarExecute()
{
    if (!Produtos.isEditing())
        return;
    // The bound controls hand over what was typed before the checks read it.
    emit Produtos.updateRecord();
    Prompter &p = Prompter::current();
    if (Produtos.fieldByName("A_NOME").asString().trimmed().isEmpty()) {
        p.error(QStringLiteral("Campo Nome é necessário preenchimento"));
        emit focaCampo(QStringLiteral("A_NOME"));
        throw SilentAbort();
    }
    if (Produtos.fieldByName("TIPO").isNull()) {
        p.error(QStringLiteral("Campo Classificação é necessário preenchimento"));
        emit focaCampo(QStringLiteral("TIPO"));
        throw SilentAbort();
    }
    if (Produtos.fieldByName("COD_EMBALAGEM").isNull()) {
        p.error(QStringLiteral("Campo embalagem é necessário preenchimento"));
        emit focaCampo(QStringLiteral("COD_EMBALAGEM"));
        throw SilentAbort();
    }

    // Before the number is reserved or a row written: letters in "Simpro" lose nothing typed.
    SimproExit();

    const bool inserindo = Produtos.state() == Dataset::State::Insert;
    if (!inserindo && !Nome200) {
        Field &nome = Produtos.fieldByName("A_NOME");
        const QString cortado = nome.asString().trimmed().left(40);
        if (cortado != nome.asString())
            nome.setAsString(cortado);
    }
    // The number is taken on both catalogues before either row is written.
    qint64 numero = Produtos.fieldByName("NUMERO").asLargeInt();
    if (inserindo) {
        numero = ReservaNumero();
        Produtos.fieldByName("NUMERO").setValue(numero);
    }
    if (MarcaAnvisa != 0)
        MarcaAnvisa = numero;

    {
        // The mirror and the product are one unit of work: a product that could not be posted
        // leaves no mirror behind. The product is committed first.
        UnidadeDeTrabalho unidade({&m_trZelva, m_trMatMed.get()});
        try {
            if (inserindo)
                GravaEspelhoInclusao(numero);
            else
                GravaEspelhoAlteracao();
        } catch (const SilentAbort &) {
            throw;
        } catch (...) {
            // The failed statement wrote nothing; the product is saved without its mirror,
            // which is made again when the product is shown.
            if (MatMed.isEditing())
                MatMed.cancel();
            p.error(QStringLiteral("Erro na atualização do mat/med no Tarnisco - Faturamento"));
        }

        if (Produtos.fieldByName("CODPUBLICO").asString().trimmed().isEmpty())
            Produtos.fieldByName("CODPUBLICO").setAsString(QStringLiteral("."));

        Produtos.post();
        unidade.confirma();
    }
    MatMed.close();

    AbreProduto(numero);
    AjustaGenerator();
    BitBtn1Click();
}

void TCad_Produtos::ProdutosAfterPost(Dataset &ds)
{
    const qint64 numero = ds.fieldByName("NUMERO").asLargeInt();
    auto executaEspelho = [this, numero](const QString &sql, const QString &parametro, const QVariant &valor) {
        Query q(*m_trMatMed);
        q.setSql(sql);
        q.setParam(QStringLiteral("CODIGOMM"), numero);
        if (!parametro.isEmpty())
            q.setParam(parametro, valor);
        q.exec();
    };
    const QString nome = ds.fieldByName("A_NOME").asString();
    if (!m_nomeAntes.isNull() && nome != m_nomeAntes
        && Prompter::current().confirm(QStringLiteral("Gostaria de alterar também o nome para Faturamento?"))) {
        NomeFaturamento = nome.trimmed().left(40);
        executaEspelho(QStringLiteral("UPDATE MATMED SET A_NOME = :A_NOME WHERE CODIGOMM = :CODIGOMM"),
                       QStringLiteral("A_NOME"), NomeFaturamento);
    }
    m_nomeAntes = QString();

    if (ds.fieldByName("ATIVO").asString() == u"N"
        && parametro(QStringLiteral("DesativacaoConjunta")) == u"S") {
        Query q(*m_trMatMed);
        q.setSql(QStringLiteral("SELECT A_ATIVO FROM MATMED WHERE CODIGOMM = :CODIGOMM"));
        q.setParam(QStringLiteral("CODIGOMM"), numero);
        const QVariant ativo = q.singleValue();
        if (ativo.toString() != u"N")
            executaEspelho(QStringLiteral("UPDATE MATMED SET A_ATIVO = 'N' WHERE CODIGOMM = :CODIGOMM"), {}, {});
    }
    if (MarcaAnvisa != 0 && MarcaAnvisa == numero) {
        executaEspelho(QStringLiteral("UPDATE MATMED SET ANVISA = :ANVISA WHERE CODIGOMM = :CODIGOMM"),
                       QStringLiteral("ANVISA"), ds.fieldByName("ANVISA").value());
        MarcaAnvisa = 0;
    }
}

// ---------------------------------------------------------------- keys and generators

qint64 TCad_Produtos::ValorGenerator(Transaction &tr, const QString &generator, qint64 incremento)
{
    return AvancaGenerator(tr, generator, incremento);
}

qint64 TCad_Produtos::ReservaNumero()
{
    // Every value GEN_ID returns with a positive step belongs to this caller alone; stepping
    // the lower generator up until both return the same value gives a number no other
    // workstation and no insert of the billing system can receive on either side.
    Transaction trFat(m_fatura);
    qint64 produto = ValorGenerator(m_trZelva, QStringLiteral("GEN_PRODUTO"), 1);
    qint64 matmed = ValorGenerator(trFat, QStringLiteral("GEN_MATMED"), 1);
    for (int tentativa = 0; tentativa < 50 && produto != matmed; ++tentativa) {
        if (produto < matmed)
            produto = ValorGenerator(m_trZelva, QStringLiteral("GEN_PRODUTO"), matmed - produto);
        else
            matmed = ValorGenerator(trFat, QStringLiteral("GEN_MATMED"), produto - matmed);
    }
    if (produto != matmed)
        throw DataError(QStringLiteral("Problemas com o alinhamento dos produtos. Impossível continuar"));
    return produto;
}

bool TCad_Produtos::AjustaGenerator()
{
    Transaction trFat(m_fatura);
    qint64 matmed = ValorGenerator(trFat, QStringLiteral("GEN_MATMED"), 0);
    qint64 produto = ValorGenerator(m_trZelva, QStringLiteral("GEN_PRODUTO"), 0);
    if (!parametro(QStringLiteral("ProdutosEExterno")).isEmpty() && m_externo) {
        // The headquarters catalogue shares the numbering: every side moves up to the highest.
        // It is only read here, so its transaction simply ends with this block.
        Transaction trExt(*m_externo);
        qint64 maior = std::max(matmed, produto);
        Query q(trExt);
        q.setSql(QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                                "WHERE RDB$GENERATOR_NAME IN ('GEN_PRODUTO', 'GEN_MATMED')"));
        QStringList existentes;
        for (q.open(); !q.eof(); q.next())
            existentes << q.value(0).toString();
        q.close();
        for (const QString &g : existentes)
            maior = std::max(maior, ValorGenerator(trExt, g, 0));
        if (produto < maior)
            produto = ValorGenerator(m_trZelva, QStringLiteral("GEN_PRODUTO"), maior - produto);
        if (matmed < maior)
            matmed = ValorGenerator(trFat, QStringLiteral("GEN_MATMED"), maior - matmed);
    } else if (matmed > produto) {
        ValorGenerator(m_trZelva, QStringLiteral("GEN_PRODUTO"), matmed - produto);
    } else if (produto > matmed) {
        ValorGenerator(trFat, QStringLiteral("GEN_MATMED"), produto - matmed);
    }
    matmed = ValorGenerator(trFat, QStringLiteral("GEN_MATMED"), 0);
    produto = ValorGenerator(m_trZelva, QStringLiteral("GEN_PRODUTO"), 0);
    return matmed == produto;
}
