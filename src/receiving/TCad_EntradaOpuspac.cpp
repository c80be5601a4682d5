// The entry's files for the unit-dose packaging machine: one per received batch, each holding
// the product, batch, expiry and traceability code the machine prints on the doses.

#include "receiving/TCad_Entrada.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "impressora/ArquivoOpuspac.h"

#include <QDir>

#include <set>

void TCad_Entrada::EtiqOpuspacClick()
{
    // Zero means there is no entry to export, and the click ends without a message.
    const qint64 entrada = NumeroAtual();
    if (entrada == 0)
        return;
    const ContextoSistema *ctx = ContextoSistema::existe() ? &ContextoSistema::atual() : nullptr;
    const QString pasta = ArquivoOpuspac::Pasta(ctx ? ctx->IniConfig() : nullptr, ctx ? ctx->pastaPrograma : QString());

    Query q(m_trZelva);
    // The LEFT JOIN keeps a line whose product is not registered, with an empty name. The order by
    // SEQUENCIA decides which line of a product counts as its first.
    q.setSql(QStringLiteral("SELECT E.NUMERO, E.LOTE, E.VALIDADE, E.SEQUENCIA, P.A_NOME FROM ENTRA2 E "
                            "LEFT JOIN PRODUTOS P ON P.NUMERO = E.NUMERO WHERE E.ENTRADA = :E ORDER BY E.SEQUENCIA"));
    q.setParam(QStringLiteral("E"), entrada);
    std::set<qint64> escritos;
    QStringList semValidade;
    for (q.open(); !q.eof(); q.next()) {
        ArquivoOpuspac::Lote lote;
        // Blankness is tested on a trimmed copy, but the batch is kept as stored. Lines without a
        // batch are skipped and not reported.
        lote.lote = Convert::toString(q.value(QStringLiteral("LOTE")));
        if (lote.lote.trimmed().isEmpty())
            continue;
        lote.nome = Convert::toString(q.value(QStringLiteral("A_NOME")));
        lote.produto = Convert::toInt64(q.value(QStringLiteral("NUMERO")));
        lote.entrada = entrada;
        lote.sequencia = Convert::toInt64(q.value(QStringLiteral("SEQUENCIA")));
        // The machine would print a meaningless 30/12/1899 on every dose.
        if (q.value(QStringLiteral("VALIDADE")).isNull()) {
            // The name and batch go in through one arg call, so a "%3" inside a product name is
            // not taken for a placeholder.
            semValidade << QStringLiteral("%1 - %2, lote %3").arg(lote.produto).arg(lote.nome.trimmed(), lote.lote);
            continue;
        }
        lote.validade = q.value(QStringLiteral("VALIDADE")).toDateTime().date();
        // The insert fails for a product already met: with product 50 in batches A and B, A gets
        // false and B true. Lines skipped above never enter the set.
        lote.repetido = !escritos.insert(lote.produto).second;
        // One failed write ends the whole run, so neither message below appears.
        if (!ArquivoOpuspac::Grava(pasta, lote, 13)) {
            Prompter::current().error(QStringLiteral("Não foi possível criar a pasta %1. Nenhum arquivo foi gerado.")
                                          .arg(QDir::toNativeSeparators(pasta)));
            return;
        }
    }
    if (!semValidade.isEmpty())
        Prompter::current().warning(QStringLiteral("Itens sem validade não geraram arquivo:\r") + semValidade.join(u'\r'));
    Prompter::current().information(QStringLiteral("Arquivo Gerado com sucesso em ") + QDir::toNativeSeparators(pasta));
}
