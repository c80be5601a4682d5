/*
 * Fits the inherited register to product classes: the constructor hooks a display format, an
 * insert handler and an audit callback into the base's Tabela and Acoes, and they run later when
 * those are used. Two static switches read company parameters and need no instance. Listing and
 * bulk deactivation ask their questions through the current Prompter.
 */
#include "registers/TTipoProduto.h"

#include "base/Prompter.h"
#include "core/Parametros.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"
#include "report/ReportDocument.h"

TTipoProduto::TTipoProduto(Transaction &tr, QObject *parent)
    : CadastroSimples(membroCadastro(QStringLiteral("TTipoProduto")), tr, parent)
{
    Tabela.addField(QStringLiteral("INDICE")).setDisplayFormat(QStringLiteral("#,##0.00"));
    Tabela.afterInsert.add(this, [this](Dataset &ds) { ClasseAfterInsert(ds); });
    Acoes.auditoria = [this] { Prompter::current().information(TextoAuditoria()); };
}

TTipoProduto::~TTipoProduto() = default;

bool TTipoProduto::MostraColunasExportacao()
{
    // Trimming lets a padded "S " count as yes; the comparison is case-sensitive, so "s" counts as
    // no.
    return LeParametroEmpresa(QStringLiteral("ExpArqMovEstoqueMV"), QStringLiteral("N")).trimmed() == u"S";
}

bool TTipoProduto::MostraDesativar()
{
    return LeParametroEmpresa(QStringLiteral("DesatItensPorSubEstoque"), QStringLiteral("N")).trimmed() == u"S";
}

void TTipoProduto::ClasseAfterInsert(Dataset &ds)
{
    ds.fieldByName("INDICE").setAsInteger(100);
    ds.fieldByName("ATIVO").setAsString(QStringLiteral("S"));
}

ReportDocument TTipoProduto::Imprime()
{
    return ImprimeListagem(Prompter::current().confirm(QStringLiteral("Somente Ativos?")));
}

void TTipoProduto::DesativaParaEstoque()
{
    Prompter &p = Prompter::current();
    // The class to act on is the current record, so a closed or empty table leaves nothing to do.
    if (!Tabela.active() || Tabela.isEmpty())
        return;
    const QString nome = Tabela.fieldByName("NOME").asString();
    if (!p.confirm(QStringLiteral("Atenção. Essa ação serve para desativar os itens na grade de estoques: \r") + nome
                   + QStringLiteral(" Deseja prosseguir?")))
        return;
    QString texto;
    if (p.input(QStringLiteral("Digite o número do Estoque"), QStringLiteral("Número Estoque:"), texto)
        && !texto.trimmed().isEmpty()) {
        bool numero = false;
        // toInt clears numero for text such as "12a" or a number too large for an int, so the 0 it
        // returns then never reaches the update.
        const int estoque = texto.trimmed().toInt(&numero);
        if (!numero) {
            p.error(QStringLiteral("'%1' não é um número de estoque válido").arg(texto.trimmed()));
            return;
        }
        // Only the class's products in the stock typed, all in one statement.
        UnidadeDeTrabalho unidade(Tabela.transaction());
        Query q(Tabela.transaction());
        q.setSql(QStringLiteral("update prodstok set ativo = 'N' where stok = :STOK and produto in "
                                "(select numero from produtos where tipo = :TIPO)"));
        q.setParam(QStringLiteral("STOK"), estoque);
        // The subquery picks products by this class key; the stok condition leaves the same
        // products untouched in other stocks.
        q.setParam(QStringLiteral("TIPO"), Tabela.fieldByName("CLASSE").value());
        q.exec();
        // Reached only when exec returns normally; an exception leaves the block with the unit
        // unconfirmed.
        unidade.confirma();
    }
    p.warning(QStringLiteral("Processo concluído para este estoque."));
}
