/*
 * Keeps production batches, from the formula's ingredients through quality samples to the stock
 * exit that consumes them. Including a batch copies its formula into ingredient rows scaled by the
 * batch quantity; posting, deleting or scrolling samples rereads the quality verdict into
 * m_avaliacao and signals the screen. Finalizar ties these together: it needs a fresh approved
 * verdict, turns the ingredient rows into exit lines, hands them to EmiteSaida and stores the exit
 * number in the batch. The datasets are references into TDados, so what is set on them here
 * reaches beyond this object.
 */
#include "inventory/TCad_CtrlProducao.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "documento/CabecalhoGuardado.h"
#include "documento/UnidadeDeTrabalho.h"
#include "inventory/TListaCtrlProducao.h"

// Starts empty and must be assigned before a batch can be finished; Finalizar refuses while it is
// empty.
TCad_CtrlProducao::Emissor TCad_CtrlProducao::EmiteSaida;

TCad_CtrlProducao::TCad_CtrlProducao(TDados &dados, QObject *parent)
    : CadastroManipulacao(dados, dados.CtrlProducao(), {&dados.CtrlProducaoItem(), &dados.CtrlAmostra()},
                          QStringLiteral("CTRLPRODUCAO"), QStringLiteral("Controle de Produção"),
                          QStringLiteral("Codigo do Controle de Produção"), parent),
      CtrlProducao(dados.CtrlProducao()), CtrlProducaoItem(dados.CtrlProducaoItem()), CtrlAmostra(dados.CtrlAmostra()),
      SaidaItens(dados.sgbd().TransZelva(), this)
{
    OrdemInicial(QStringLiteral("CTRLPRODUCAO.INDICE"));
    CtrlProducao.addField(QStringLiteral("MANIPULADO")).setRequired(true);
    for (const char *campo : {"CTRLPRODUCAO", "PRODUTO", "QTDE"})
        CtrlProducaoItem.addField(QLatin1String(campo)).setRequired(true);
    for (const char *campo : {"CTRLPRODUCAO", "VALOR", "DATA"})
        CtrlAmostra.addField(QLatin1String(campo)).setRequired(true);

    CtrlProducao.beforePost.add(this, [this](Dataset &ds) { CtrlProducaoBeforePost(ds); });
    // Assigning DATA is what fills VALIDADE, so code that sets the date on a new batch gets the
    // expiry as a side effect.
    CtrlProducao.addField(QStringLiteral("DATA")).onChange.add(this, [this](Field &f) { CtrlProducaoDATAChange(f); });

    // A sample is committed as it is posted or deleted: left in the shared transaction it
    // would be lost if the program ended before some other save committed it.
    m_amostraConfirmava = CtrlAmostra.commitAfterPost();
    CtrlAmostra.setCommitAfterPost(true);
    // Posting and deleting both change the set of samples being judged, so either one makes the
    // verdict in memory stale.
    auto gravaAmostra = [this](Dataset &) { LeAvaliacao(); };
    CtrlAmostra.afterPost.add(this, gravaAmostra);
    CtrlAmostra.afterDelete.add(this, gravaAmostra);
    CtrlAmostra.afterScroll.add(this, [this](Dataset &) { LeAvaliacao(); });

    SaidaItens.setObjectName(QStringLiteral("SaidaItens"));
    // The LEFT JOIN keeps an exit line visible even when its product row is not found; name and
    // balance then come out null.
    SaidaItens.setSelectSql(QStringLiteral("SELECT S.CODIGOMM, P.A_NOME, S.QUANTIDADE, P.SALDO\n"
                                           "FROM SAIDA2 S LEFT JOIN PRODUTOS P ON P.NUMERO = S.CODIGOMM\n"
                                           "WHERE S.CODSAIDA = :CODSAIDA\n"
                                           "ORDER BY S.SEQUENCIA"));
    SaidaItens.setReadOnly(true);
}

TCad_CtrlProducao::~TCad_CtrlProducao()
{
    // The sample dataset belongs to TDados and not to this object, so the commit setting found at
    // construction is put back for its next user.
    CtrlAmostra.setCommitAfterPost(m_amostraConfirmava);
}

QString TCad_CtrlProducao::SelectLista() const
{
    // Rows numbered below 1 stay out of the list. The LEFT JOIN keeps a batch whose formula is not
    // found, with a null DESCRICAO.
    return QStringLiteral("SELECT CTRLPRODUCAO.*, MANIPULADO.DESCRICAO\n"
                          "FROM CTRLPRODUCAO\n"
                          "LEFT JOIN MANIPULADO ON MANIPULADO.INDICE = CTRLPRODUCAO.MANIPULADO\n"
                          "WHERE CTRLPRODUCAO.INDICE >= 1");
}

void TCad_CtrlProducao::Abre()
{
    Dataset &formulas = Dados().Manipulado();
    if (!formulas.active())
        formulas.open();
    Ativa();
    AbreLista();
    CtrlProducao.last();
}

void TCad_CtrlProducao::AbreDetalhes()
{
    // Opens the ingredients alone; the samples wait for MostraQualidade.
    if (!CtrlProducaoItem.active())
        CtrlProducaoItem.open();
}

void TCad_CtrlProducao::Gravar()
{
    // The inherited save may close the samples, so their state is noted beforehand. They are
    // reopened only if they were open, and MostraQualidade then rereads the verdict as well.
    const bool amostras = CtrlAmostra.active();
    CadastroManipulacao::Gravar();
    if (amostras && !CtrlAmostra.active())
        MostraQualidade();
}

void TCad_CtrlProducao::MostraQualidade()
{
    // Can be called repeatedly: datasets already open are left as they are, while the verdict is
    // read again each time.
    if (!CtrlAmostra.active())
        CtrlAmostra.open();
    Dataset &usuarios = Dados().Usuarios();
    if (!usuarios.active())
        usuarios.open();
    LeAvaliacao();
}

void TCad_CtrlProducao::MostraSaida()
{
    // Closed first so that the reopening runs with the current batch's exit number and the lines
    // of the previous batch do not linger.
    SaidaItens.close();
    const Field *saida = CtrlProducao.active() && !CtrlProducao.isEmpty()
                             ? CtrlProducao.findField("SAIDA")
                             : nullptr;
    // With no batch, or one not yet issued, -1 stands for "no exit" and the query still opens.
    SaidaItens.setParam(QStringLiteral("CODSAIDA"), saida && !saida->isNull() ? saida->value() : QVariant(-1));
    SaidaItens.open();
}

void TCad_CtrlProducao::LeAvaliacao()
{
    // Starts from a blank result, so an empty list, a batch still being inserted or a query
    // without rows replaces the old verdict with an unread one. The signal goes out in all these
    // cases, letting the screen clear itself.
    Avaliacao nova;
    if (CtrlProducao.active() && !CtrlProducao.isEmpty() && CtrlProducao.state() != Dataset::State::Insert) {
        Query q(CtrlProducao.transaction());
        q.setSql(QStringLiteral("select * from avalproducao(:indice)"));
        q.setParam(QStringLiteral("indice"), CtrlProducao.fieldByName("INDICE").value());
        q.open();
        if (!q.eof()) {
            nova.lida = true;
            // The batch number is kept with the verdict so that Finalizar can tell whether it
            // belongs to the batch being finished.
            nova.indice = CtrlProducao.fieldByName("INDICE").value().toLongLong();
            nova.media = q.fieldByName("MEDIA").asDecimal();
            nova.status = q.fieldByName("STATUS").asString().trimmed();
        }
    }
    m_avaliacao = nova;
    emit avaliacaoMudou();
}

TCad_CtrlProducao::Opcoes TCad_CtrlProducao::Formulas() const
{
    return LeOpcoes(CtrlProducao.transaction(),
                    QStringLiteral("SELECT INDICE, DESCRICAO FROM MANIPULADO WHERE INDICE >= 1 ORDER BY DESCRICAO"));
}

TCad_CtrlProducao::Opcoes TCad_CtrlProducao::Usuarios() const
{
    return LeOpcoes(Dados().sgbd().TransFatura(), QStringLiteral("SELECT CODIGO, A_NOME FROM USUARIOS ORDER BY A_NOME"));
}

void TCad_CtrlProducao::CtrlProducaoDATAChange(Field &f)
{
    // Only a new batch gets its expiry computed; correcting the date of a stored one leaves
    // VALIDADE as it was. Clearing the date also leaves it alone.
    if (CtrlProducao.state() != Dataset::State::Insert || f.isNull())
        return;
    CtrlProducao.fieldByName("VALIDADE").setAsDateTime(ValidadePara(f.asDateTime().date()).startOfDay());
}

int TCad_CtrlProducao::ingredientesDaFormula(const QVariant &formula) const
{
    Query q(CtrlProducao.transaction());
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM PRODMANIPULADO WHERE MANIPULADO = :M"));
    q.setParam(QStringLiteral("M"), formula);
    return q.singleValue().toInt();
}

void TCad_CtrlProducao::CtrlProducaoBeforePost(Dataset &ds)
{
    // Null, zero and negative quantities are all refused; the quantity later multiplies each
    // ingredient in DepoisDeIncluir.
    const Field &qtde = ds.fieldByName("QTDE");
    if (qtde.isNull() || qtde.asDecimal() <= Decimal())
        recusa(Prompter::Kind::Error, QStringLiteral("A quantidade do lote deve ser maior que zero"));
    const Field &formula = ds.fieldByName("MANIPULADO");
    // The formula is checked on insert only, since that is when its ingredients are copied; a
    // stored batch can still be edited after its formula was emptied. A null formula is left to
    // the required-field rule set in the constructor.
    if (ds.state() == Dataset::State::Insert && !formula.isNull() && ingredientesDaFormula(formula.value()) == 0)
        recusa(Prompter::Kind::Error,
               QStringLiteral("O produto manipulado não tem produtos na fórmula: cadastre-os antes de produzir"));
}

// Copies the formula into the new batch, so later changes to the formula do not alter ingredients
// already recorded.
void TCad_CtrlProducao::DepoisDeIncluir()
{
    const QVariant formula = CtrlProducao.fieldByName("MANIPULADO").value();
    const Decimal lote = CtrlProducao.fieldByName("QTDE").asDecimal();
    Query q(CtrlProducao.transaction());
    q.setSql(QStringLiteral("SELECT PRODUTO, QTDE FROM PRODMANIPULADO WHERE MANIPULADO = :M ORDER BY INDICE"));
    q.setParam(QStringLiteral("M"), formula);
    // The formula is read completely and its query closed before the first ingredient row is
    // posted.
    std::vector<std::pair<qint64, Decimal>> ingredientes;
    for (q.open(); !q.eof(); q.next())
        ingredientes.emplace_back(q.value(0).toLongLong(), q.fieldByName("QTDE").asDecimal());
    q.close();
    CtrlProducaoItem.close();
    CtrlProducaoItem.open();
    for (const auto &[produto, qtde] : ingredientes) {
        CtrlProducaoItem.append();
        CtrlProducaoItem.fieldByName("PRODUTO").setValue(produto);
        // The formula holds the quantity per unit of batch: 0.25 of an ingredient in a batch of 40
        // gives 10.
        CtrlProducaoItem.fieldByName("QTDE").setAsDecimal(qtde * lote);
        CtrlProducaoItem.post();
    }
    // Reopened to show the rows as stored, since the loop fills in just the product and the
    // quantity.
    CtrlProducaoItem.close();
    CtrlProducaoItem.open();
}

bool TCad_CtrlProducao::saidaTemLinhas(qint64 codsaida) const
{
    // Tells an exit that has lines from a bare header: Finalizar may reuse the latter but refuses
    // the former.
    Query q(CtrlProducao.transaction());
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = :C"));
    q.setParam(QStringLiteral("C"), codsaida);
    return q.singleValue().toInt() > 0;
}

bool TCad_CtrlProducao::estoqueDeLoteManual() const
{
    Query q(CtrlProducao.transaction());
    q.setSql(QStringLiteral("SELECT RASTROMANUAL FROM ESTOQUE WHERE ESTOQUE = :E"));
    q.setParam(QStringLiteral("E"), Dados().contexto().EstoqueAtual.trimmed().toInt());
    return q.singleValue().toString().trimmed() == u"S";
}

// The batch keeps only the lot; its expiry is the one that lot has in this stock, an open
// balance first, so the exit line lands on the lot the stock holds.
QDate TCad_CtrlProducao::validadeDoLote(qint64 produto, const QString &lote) const
{
    Query q(CtrlProducao.transaction());
    // Balances above zero sort first, then the earliest expiry. If the lot has 0 left expiring in
    // March and 5 expiring in June, June is returned. A lot with no positive balance still gives
    // its earliest date, while an unknown lot gives an invalid date, which Finalizar refuses.
    q.setSql(QStringLiteral("SELECT FIRST 1 VALIDADE FROM LOTEVALIDADE(:P, :E) WHERE LOTE = :L "
                            "ORDER BY IIF(QTDE > 0, 0, 1), VALIDADE"));
    q.setParam(QStringLiteral("P"), produto);
    q.setParam(QStringLiteral("E"), Dados().contexto().EstoqueAtual.trimmed().toInt());
    q.setParam(QStringLiteral("L"), lote);
    return q.singleValue().toDate();
}

// The order matters: pending edits are saved, the verdict is reread, the exit lines are collected,
// and only then is the batch claimed and issued. The checks depend on recusa not returning.
void TCad_CtrlProducao::Finalizar()
{
    if (!CtrlProducao.active() || CtrlProducao.isEmpty())
        return;
    // The verdict query and the claim below work on the stored batch, so unsaved edits must be
    // written first.
    if (CtrlProducao.isEditing())
        Gravar();
    const qint64 lote = CtrlProducao.fieldByName("INDICE").value().toLongLong();
    // Judged on the samples as stored now, whether or not the quality tab was shown here: an
    // approval typed at another workstation counts, and one withdrawn there counts too.
    LeAvaliacao();
    // An unread verdict, one for another batch and any status other than approved all stop here,
    // before anything is issued.
    if (!m_avaliacao.lida || m_avaliacao.indice != lote || m_avaliacao.status != StatusAprovado()) {
        Prompter::current().warning(QStringLiteral("Impossível imprimir sem a Amostragem está aprovada"));
        return;
    }
    if (!EmiteSaida)
        recusa(Prompter::Kind::Error, QStringLiteral("A tela de saídas não está disponível"));

    // Where lots are chosen by hand the exit refuses a line without one, or with a lot this
    // stock does not hold; the batch is refused first, naming the ingredient, so no exit is
    // opened and nothing is written.
    const bool loteManual = estoqueDeLoteManual();
    LinhasSaida linhas;
    if (!CtrlProducaoItem.active())
        CtrlProducaoItem.open();
    for (CtrlProducaoItem.first(); !CtrlProducaoItem.eof(); CtrlProducaoItem.next()) {
        LinhaLida linha;
        linha.produto = CtrlProducaoItem.fieldByName("PRODUTO").value().toLongLong();
        linha.quantidade = QuantidadeSaida(CtrlProducaoItem.fieldByName("QTDE").asDecimal());
        // Without manual lots, the lot and expiry of the line keep their initial values and no
        // ingredient is refused for lacking one.
        if (loteManual) {
            const QString insumo = CtrlProducaoItem.fieldByName("A_NOME").asString().trimmed();
            linha.lote = CtrlProducaoItem.fieldByName("LOTE").asString().trimmed();
            if (linha.lote.isEmpty())
                recusa(Prompter::Kind::Warning, QStringLiteral("Informe o lote do insumo %1.").arg(insumo));
            linha.validade = validadeDoLote(linha.produto, linha.lote);
            if (!linha.validade.isValid())
                recusa(Prompter::Kind::Warning,
                       QStringLiteral("O insumo %1 não tem o lote %2 neste estoque.\r"
                                      "A produção não foi finalizada; nada foi gravado.")
                           .arg(insumo, linha.lote));
        }
        linhas.push_back(linha);
    }

    Transaction &tr = CtrlProducao.transaction();
    try {
        // On an exception this object is destroyed before the catch body runs, so the list is
        // reread only after the unit has ended without confirma.
        UnidadeDeTrabalho unidade(tr);
        // The batch as stored and claimed here, not as this screen read it: finished meanwhile
        // on another workstation, it is not issued a second time.
        const QVariantMap guardado = LeCabecalhoGuardado(
            tr,
            {QStringLiteral("CTRLPRODUCAO"), QStringLiteral("INDICE"), {QStringLiteral("SAIDA")},
             QStringLiteral("Lote de produção nº %1 foi excluído em outra estação."),
             QStringLiteral("Lote de produção em uso em outra estação (sendo finalizado).\rTente novamente em instantes.")},
            lote, true);
        // Zero means no exit yet. It is passed on to EmiteSaida as such, whereas an existing exit
        // without lines is passed by its number and reused.
        qint64 saida = Convert::toInt64(guardado.value(QStringLiteral("SAIDA")));
        if (saida != 0) {
            Query existe(tr);
            existe.setSql(QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA = :C"));
            existe.setParam(QStringLiteral("C"), saida);
            // An exit deleted since: the batch is issued on a new one.
            if (existe.singleValue().toInt() == 0)
                saida = 0;
        }
        // Issuing the ingredients twice would take them out of the stock twice.
        if (saida != 0 && saidaTemLinhas(saida))
            recusa(Prompter::Kind::Warning, QStringLiteral("Este lote já foi finalizado na saída nº %1.\r"
                                                           "Nenhum item foi incluído.")
                                                .arg(saida));
        // The callback records the exit number through the same transaction as the claim. It has
        // to run before confirma, and during this call, because it holds tr by reference.
        EmiteSaida(saida, 1, linhas, [&tr, lote](qint64 codsaida) {
            Query q(tr);
            q.setSql(QStringLiteral("UPDATE CTRLPRODUCAO SET SAIDA = :S WHERE INDICE = :I"));
            q.setParam(QStringLiteral("S"), codsaida);
            q.setParam(QStringLiteral("I"), lote);
            q.exec();
        });
        unidade.confirma();
    } catch (...) {
        // The list is reloaded and put back on the same batch before the error goes on to the
        // caller, so the screen shows what is stored.
        AbreLista();
        CtrlProducao.locate(QStringLiteral("INDICE"), lote);
        throw;
    }
    // SAIDA was written by a direct UPDATE that the open dataset does not know of, so the list is
    // reread and the batch located again.
    AbreLista();
    CtrlProducao.locate(QStringLiteral("INDICE"), lote);
}

ReportDocument TCad_CtrlProducao::Listagem()
{
    // The report is built on first use and kept; prepare runs on each call.
    if (!m_listagem)
        m_listagem = std::make_unique<TListaCtrlProducao>(CtrlProducao.transaction(), &Dados());
    return m_listagem->prepare();
}

// Takes the data module from the current system context, whose dados must already be set because
// it is dereferenced at once.
TCad_CtrlProducao::TCad_CtrlProducao(QObject *parent) : TCad_CtrlProducao(*ContextoSistema::atual().dados, parent)
{
}
