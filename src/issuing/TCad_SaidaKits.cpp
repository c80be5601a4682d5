// Kits issued on an exit: the kit line is checked against the kit register, expanded into
// ordinary exit lines tagged with the kit line's number, and its lines go with it when it is
// deleted; and the top-up to the maximum balances of the running stock.

#include "issuing/TCad_Saida.h"

#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/TDados.h"
#include "data/Query.h"
#include "documento/SaldoDocumento.h"
#include "documento/UnidadeDeTrabalho.h"

namespace {

QString etiquetaKit(const QVariant &sequencia)
{
    return (QStringLiteral("KIT") + sequencia.toString()).left(14);
}

struct ItemDoKit {
    qint64 produto = 0;
    Decimal quantidade;
    bool dispensar = true;
    QString lote;
    QVariant validade;
};

} // namespace

void TCad_Saida::instalaKitsExpansao()
{
    Saida3.addField(QStringLiteral("KIT")).onValidate.add(this, [this](Field &f) { validaKit(f); });
    Saida3.addCalculatedField(QStringLiteral("NOMEKIT"), FieldType::String, 60);
    Saida3.onCalcFields.add(this, [this](Dataset &d) {
        const Field &kit = d.fieldByName("KIT");
        if (!kit.isNull() && kit.asLargeInt() != 0)
            d.fieldByName("NOMEKIT").setValue(NomeKit(kit.asLargeInt()).trimmed());
    });
    Saida3.beforePost.add(this, [this](Dataset &d) { m_kitNovo = d.state() == Dataset::State::Insert; });
    Saida3.afterPost.add(this, [this](Dataset &) { ExpandeKit(m_kitNovo); });
    // The kit row is committed as it is deleted (commit after post); its lines then go one by
    // one, each a unit of work of its own.
    Saida3.afterDelete.add(this, [this](Dataset &) { LimpaKit(SequenciaKitExcluido); });
}

QString TCad_Saida::NomeKit(qint64 kit)
{
    Query q(transFatura());
    q.setSql(QStringLiteral("SELECT NOME FROM PACOTE1 WHERE PACOTE = :PACOTE"));
    q.setParam(QStringLiteral("PACOTE"), kit);
    return q.singleValue().toString();
}

void TCad_Saida::validaKit(Field &f)
{
    if (f.isNull() || f.asLargeInt() == 0)
        return;
    Query q(transFatura());
    q.setSql(QStringLiteral("SELECT NOME, ATIVO FROM PACOTE1 WHERE PACOTE = :PACOTE"));
    q.setParam(QStringLiteral("PACOTE"), f.asLargeInt());
    q.open();
    if (q.eof()) {
        recusa(Prompter::Kind::Error, QStringLiteral("Kit não Cadastrado"));
    }
    if (q.field(1).asString().trimmed() == u"N") {
        recusa(Prompter::Kind::Warning, QStringLiteral("Kit Inativo!"));
    }
    if (CodigoBarras.AvancaKit)
        CodigoBarras.AvancaKit();
}

void TCad_Saida::ExpandeKit(bool kitNovo)
{
    if (m_expandindo || !Saida3.active() || Saida3.isEmpty())
        return;
    const QVariant sequencia = Saida3.fieldByName("SEQUENCIA").value();
    const qint64 kit = Saida3.fieldByName("KIT").asLargeInt();
    const int vezes = Saida3.fieldByName("QUANTIDADE").asInteger();
    const bool condensado = Config.consensakitsaida.trimmed() == u"S";
    const qint64 codsaida = SaidaMostrada();
    // The compounding issue records the kit alone.
    if (Saida1.fieldByName("TIPOSAIDA").asString().trimmed() == u"8")
        return;

    std::vector<ItemDoKit> itens;
    {
        Query q(transFatura());
        q.setSql(QStringLiteral("SELECT P2.CODIGO, P2.QUANTIDADE, P2.DISPENSAR, P2.LOTE, P2.VALIDADE FROM PACOTE2 P2\n"
                                "INNER JOIN MATMED M ON M.CODIGOMM = P2.CODIGO\n"
                                "WHERE P2.PACOTE = :PACOTE ORDER BY P2.INDICE"));
        q.setParam(QStringLiteral("PACOTE"), kit);
        q.open();
        for (; !q.eof(); q.next()) {
            const QString dispensar = q.field(2).isNull() ? QString() : q.field(2).asString().trimmed();
            itens.push_back({q.field(0).asLargeInt(), q.field(1).asDecimal(),
                             dispensar.isEmpty() || dispensar == u"S",
                             q.field(3).isNull() ? QString() : q.field(3).asString().trimmed(), q.field(4).value()});
        }
    }

    m_expandindo = true;
    Saida2.disableControls();
    struct Fim {
        TCad_Saida *s;
        ~Fim()
        {
            s->Saida2.enableControls();
            s->m_expandindo = false;
        }
    } fim{this};

    const QString etiqueta = etiquetaKit(sequencia);
    // A changed kit line replaces its earlier lines in both modes: the condensed lines of the
    // old quantity would otherwise stay on the exit.
    if (!kitNovo) {
        UnidadeDeTrabalho unidade(Saida2.transaction());
        Query q(Saida2.transaction());
        q.setSql(QStringLiteral("DELETE FROM SAIDA2 WHERE CODSAIDA = :CODSAIDA AND CODIGOBARRA = :ETIQUETA"));
        q.setParam(QStringLiteral("CODSAIDA"), codsaida);
        q.setParam(QStringLiteral("ETIQUETA"), etiqueta);
        q.exec();
        unidade.confirma();
        Saida2.close();
        Saida2.open();
    }

    QString naoDispensados;
    auto naoDispensado = [&](qint64 produto) {
        if (Saida2.isEditing())
            Saida2.cancel();
        naoDispensados += QString::number(produto);
    };
    auto lanca = [&](const ItemDoKit &item, Decimal quantidade) {
        try {
            Saida2.append();
            Saida2.fieldByName("COD_KIT").setValue(kit);
            Saida2.fieldByName("CODIGOBARRA").setValue(etiqueta);
            Saida2.fieldByName("CODIGOMM").setValue(item.produto);
            Saida2.fieldByName("QUANTIDADE").setAsDecimal(quantidade);
            if (!item.lote.isEmpty()) {
                Saida2.fieldByName("LOTE").setValue(item.lote);
                Saida2.fieldByName("VALIDADE").setValue(item.validade);
            }
            Saida2.post();
        } catch (const SilentAbort &) {
            naoDispensado(item.produto);
        } catch (const std::exception &) {
            // The database's own balance check refuses too; the item is reported like the others.
            naoDispensado(item.produto);
        }
    };
    // Items the kit marks as not handed over give no line in either mode.
    if (condensado) {
        if (vezes > 0) {
            for (const ItemDoKit &item : itens)
                if (item.dispensar)
                    lanca(item, item.quantidade * Decimal(vezes));
        }
    } else {
        for (int i = 0; i < vezes; ++i) {
            // Each line is committed as it is posted (its own unit of work).
            for (const ItemDoKit &item : itens)
                if (item.dispensar)
                    lanca(item, item.quantidade);
        }
    }

    KitNaoDispensados = naoDispensados;
    if (!naoDispensados.isEmpty()) {
        Saida1.edit();
        Field &obs = Saida1.fieldByName("OBSERVACAO");
        obs.setValue((obs.isNull() ? QString() : obs.asString()) + QStringLiteral(" Produto(s) do Kit ->")
                     + NomeKit(kit) + QStringLiteral(" Codigo(s):") + naoDispensados
                     + QStringLiteral(" não dispensado(s) por falta de saldo") + u'\r');
        Saida1.post();
        // Saving the header reopens the kit lines: back to the one just expanded.
        if (Saida3.active())
            Saida3.locate(QStringLiteral("SEQUENCIA"), sequencia);
    }
}

void TCad_Saida::LimpaKit(const QVariant &sequencia)
{
    if (sequencia.isNull() || !Saida2.active())
        return;
    const QString etiqueta = etiquetaKit(sequencia);
    Saida2.disableControls();
    struct Fim {
        Dataset &d;
        ~Fim() { d.enableControls(); }
    } fim{Saida2};
    // Through the dataset, so the guard of every tagged line runs.
    for (bool achou = true; achou;) {
        achou = false;
        for (Saida2.first(); !Saida2.eof(); Saida2.next()) {
            const Field &f = Saida2.fieldByName("CODIGOBARRA");
            if (!f.isNull() && f.asString().trimmed() == etiqueta) {
                Saida2.remove();
                achou = true;
                break;
            }
        }
    }
}

void TCad_Saida::Reposicao()
{
    if (SaidaMostrada() == 0 && !Saida1.isEditing())
        return;
    EntraNasLinhas();
    if (Prompter::current().message(Prompter::Kind::Confirmation,
                                    QStringLiteral("Incluir Itens para Reposição do Estoque?"),
                                    Prompter::Ok | Prompter::Cancel)
        != Prompter::mrOk)
        return;
    const std::vector<SaldoDocumento::Falta> faltas = SaldoDocumento::FaltasParaMaximo(Saida2.transaction(), Estoque.toInt());
    for (const SaldoDocumento::Falta &f : faltas) {
        Query ja(Saida2.transaction());
        ja.setSql(QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = :CODSAIDA AND CODIGOMM = :PRODUTO"));
        ja.setParam(QStringLiteral("CODSAIDA"), SaidaMostrada());
        ja.setParam(QStringLiteral("PRODUTO"), f.produto);
        if (ja.singleValue().toInt() > 0)
            continue;
        Saida2.append();
        Saida2.fieldByName("CODIGOMM").setValue(f.produto);
        Saida2.fieldByName("QUANTIDADE").setAsDecimal(f.quantidade);
        Saida2.post();
    }
}
