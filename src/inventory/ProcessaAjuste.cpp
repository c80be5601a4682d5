#include "inventory/ProcessaAjuste.h"

#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "data/ObservaConflito.h"
#include "data/Query.h"
#include "documento/CabecalhoGuardado.h"
#include "documento/UnidadeDeTrabalho.h"
#include "estoque/RecalculoEstoque.h"
#include "inventory/TCad_Ajuste.h"

#include <QDateTime>

namespace {

using Kind = Prompter::Kind;

const QString kComDocumento = QStringLiteral("Ajuste com codigo de Saída ou Devolução\rFavor incluir um novo Ajuste.");
const QString kConcluido = QStringLiteral("Ajuste não pode ser alterado. Após a sua conclusão");
const QString kSemItens = QStringLiteral("Ajuste sem nenhum Item de Material/Medicamento");

QDateTime agora()
{
    const QDateTime t = QDateTime::currentDateTime();
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}

QDateTime soHora(const QDateTime &t)
{
    return QDateTime(QDate(1899, 12, 30), t.time());
}

QDateTime hoje()
{
    return QDateTime(QDate::currentDate(), QTime(0, 0));
}

void prepara(Query &q, const QString &sql, const QVariantMap &valores = {})
{
    q.setSql(sql);
    for (auto it = valores.begin(); it != valores.end(); ++it)
        q.setParam(it.key(), it.value());
}

void executa(Transaction &tr, const QString &sql, const QVariantMap &valores = {})
{
    Query q(tr);
    prepara(q, sql, valores);
    q.exec();
}

QVariant valor(Transaction &tr, const QString &sql, const QVariantMap &valores = {})
{
    Query q(tr);
    prepara(q, sql, valores);
    return q.singleValue();
}

} // namespace

ProcessaAjuste::ProcessaAjuste(TDados &dados, TCad_Ajuste &ajuste) : m_dados(dados), m_ajuste(ajuste) {}

Transaction &ProcessaAjuste::tr() const
{
    return m_dados.sgbd().TransZelva();
}

void ProcessaAjuste::entreItens() const
{
    if (EntreItens)
        EntreItens();
}

Decimal ProcessaAjuste::ArredondaQuantidade(Decimal q, const QString &casaDecimal)
{
    bool ok = false;
    const int casas = casaDecimal.trimmed().toInt(&ok);
    return q.rounded(ok && casas > 0 ? std::min(casas, Decimal::Scale) : 0, Decimal::Rounding::HalfEven);
}

QList<ProcessaAjuste::Item> ProcessaAjuste::leItens(qint64 numero) const
{
    // Every item of the adjustment: what the grid's filter hides must be posted all the same.
    Query q(tr());
    prepara(q,
                       QStringLiteral("SELECT I.SEQUENCIA, I.CODIGO, COALESCE(I.QUANTIDADE, 0), COALESCE(I.SALDO, 0), "
                                      "(SELECT COUNT(*) FROM AJUSTELOTEVAL L WHERE L.AJUSTEITEM = I.SEQUENCIA) "
                                      "FROM AJUSTEITEM I WHERE I.NUMERO = :N ORDER BY I.SEQUENCIA"),
                       {{QStringLiteral("N"), numero}});
    QList<Item> itens;
    for (q.open(); !q.eof(); q.next()) {
        Item i;
        i.sequencia = q.value(0).toLongLong();
        i.produto = q.value(1).toLongLong();
        i.quantidade = q.field(2).asDecimal();
        i.saldo = q.field(3).asDecimal();
        i.temLotes = q.value(4).toInt() > 0;
        itens << i;
    }
    q.close();
    return itens;
}

void ProcessaAjuste::recalcula(const QString &produtos, const QVariantMap &valores)
{
    // All the products in one call: one at a time, a count of thousands of items spent most of
    // its time here.
    RecalculoEstoque::RecalculaProdStokLista(tr(), m_ajuste.Estoque, produtos, valores);
    entreItens();
}

void ProcessaAjuste::primeiraContagem(qint64 numero)
{
    // The manager's shortcut applies when the last item was counted once only.
    Query q(tr());
    prepara(q,
                       QStringLiteral("SELECT FIRST 1 COALESCE(CONT02, 0), COALESCE(CONT03, 0) FROM AJUSTEITEM "
                                      "WHERE NUMERO = :N ORDER BY SEQUENCIA DESC"),
                       {{QStringLiteral("N"), numero}});
    q.open();
    if (q.eof())
        return;
    const bool semOutras = q.field(0).asDecimal() == Decimal() && q.field(1).asDecimal() == Decimal();
    q.close();
    if (!semOutras)
        return;
    executa(tr(), QStringLiteral("UPDATE AJUSTEITEM SET QUANTIDADE = CONT01 WHERE NUMERO = :N AND CONT01 IS NOT NULL"),
             {{QStringLiteral("N"), numero}});
}

void ProcessaAjuste::refazLotes(const QList<Item> &itens, qint64 numero)
{
    // Items are taken in order. An item's typed lines count for nothing from its turn on: the
    // open lots are worked out with the lines of the items taken so far (the lines the pass
    // adds aside) subtracted, and the item's lines then go straight to what was typed (a
    // second count above zero) or to nothing. Each line is written once, and the statements
    // are prepared once for all the items.
    const qint64 ultimaLinha = valor(tr(), QStringLiteral("SELECT GEN_ID(GEN_AJUSTELOTEVAL, 0) FROM RDB$DATABASE")).toLongLong();
    // The lots still open: each is brought to zero, the negative ones first, by expiry then lot.
    // The lines to subtract are found through the product's lines alone (the outer join and the
    // expressions keep the optimizer off the adjustment's and the table's whole key ranges).
    Query lotes(tr());
    prepara(lotes,
            QStringLiteral("SELECT X.LOTE, X.VALIDADE, SUM(X.QTDE) AS QTDE FROM ("
                           "SELECT L.LOTE, L.VALIDADE, L.QTDE FROM LOTEVALIDADE(:P, :S) L "
                           "UNION ALL "
                           "SELECT TRIM(A.LOTE), CAST(A.VALIDADE AS DATE), -CAST(A.QUANTIDADE AS NUMERIC(18,4)) "
                           "FROM AJUSTELOTEVAL A LEFT JOIN AJUSTEITEM I ON I.SEQUENCIA = A.AJUSTEITEM "
                           "WHERE A.CODIGOMM = :P AND (:S = 0 OR A.STOK = :S) AND TRIM(A.LOTE) <> '' "
                           "AND A.INDICE + 0 <= :ULTIMA AND I.NUMERO + 0 = :N AND I.SEQUENCIA + 0 <= :I"
                           ") X (LOTE, VALIDADE, QTDE) "
                           "GROUP BY 1, 2 HAVING SUM(X.QTDE) <> 0 AND TRIM(X.LOTE) <> '' "
                           "ORDER BY IIF(SUM(X.QTDE) < 0, 0, 1), 2, 1"),
            {{QStringLiteral("S"), m_ajuste.Estoque},
             {QStringLiteral("ULTIMA"), ultimaLinha},
             {QStringLiteral("N"), numero}});
    Query digitados(tr());
    prepara(digitados,
            QStringLiteral("UPDATE AJUSTELOTEVAL SET QUANTIDADE = IIF(QUANTIDADE2 > 0, QUANTIDADE2, 0), "
                           "DATAUSER2 = IIF(QUANTIDADE2 > 0, :AGORA, DATAUSER2) WHERE AJUSTEITEM = :I"));
    Query novo(tr());
    bool novoPreparado = false;
    for (const Item &item : itens) {
        entreItens();
        if (!item.temLotes)
            continue;
        struct Aberto {
            QString lote;
            QVariant validade;
            Decimal soma;
        };
        QList<Aberto> abertos;
        lotes.setParam(QStringLiteral("P"), item.produto);
        lotes.setParam(QStringLiteral("I"), item.sequencia);
        for (lotes.open(); !lotes.eof(); lotes.next())
            abertos << Aberto{lotes.value(0).toString(), lotes.value(1), lotes.field(2).asDecimal()};
        lotes.close();
        digitados.setParam(QStringLiteral("I"), item.sequencia);
        digitados.setParam(QStringLiteral("AGORA"), agora());
        digitados.exec();
        if (abertos.isEmpty())
            continue;
        if (!novoPreparado) {
            const ContextoSistema &ctx = m_dados.contexto();
            const QVariant data = valor(tr(), QStringLiteral("SELECT DATA FROM AJUSTE WHERE NUMERO = :N"),
                                        {{QStringLiteral("N"), numero}});
            prepara(novo,
                    QStringLiteral("INSERT INTO AJUSTELOTEVAL (INDICE, AJUSTEITEM, CODIGOMM, STOK, DATA, LOTE, VALIDADE, "
                                   "QUANTIDADE, USER1, DATAUSER1, IP, VERSAO) VALUES (0, :I, :P, :S, :D, :L, :V, :Q, :U, "
                                   ":AGORA, :IP, :VERSAO)"),
                    {{QStringLiteral("S"), m_ajuste.Estoque},
                     {QStringLiteral("D"), data},
                     {QStringLiteral("U"), ctx.UsuarioEmUso.toInt()},
                     {QStringLiteral("IP"), ctx.IPMaquina.left(16)},
                     {QStringLiteral("VERSAO"), ctx.VersaoSistema.left(20)}});
            novoPreparado = true;
        }
        for (const Aberto &a : abertos) {
            QVariant validade = a.validade;
            if (validade.isValid() && !validade.isNull())
                validade = QDateTime(validade.toDate(), QTime(0, 0));
            novo.setParam(QStringLiteral("I"), item.sequencia);
            novo.setParam(QStringLiteral("P"), item.produto);
            novo.setParam(QStringLiteral("L"), a.lote);
            novo.setParam(QStringLiteral("V"), validade);
            // Lot lines hold whole units.
            novo.setParam(QStringLiteral("Q"),
                          qint64((-a.soma).rounded(0, Decimal::Rounding::HalfAwayFromZero).toInt64()));
            novo.setParam(QStringLiteral("AGORA"), agora());
            novo.exec();
        }
    }
}

QList<ProcessaAjuste::Diferenca> ProcessaAjuste::diferencas(const QList<Item> &itens, Sentido sentido) const
{
    QList<Diferenca> linhas;
    for (const Item &i : itens) {
        const Decimal d = sentido == Sentido::Saida ? i.saldo - i.quantidade : i.quantidade - i.saldo;
        if (d <= Decimal())
            continue;
        const Decimal q = ArredondaQuantidade(d, m_ajuste.CasaDecimal);
        if (q != Decimal())
            linhas << Diferenca{i.produto, q};
    }
    return linhas;
}

void ProcessaAjuste::gravaLinhas(Query &linha, const QList<Diferenca> &linhas) const
{
    for (const Diferenca &d : linhas) {
        linha.setParam(QStringLiteral("P"), d.produto);
        linha.setParam(QStringLiteral("Q"), QVariant::fromValue(d.quantidade));
        linha.exec();
        entreItens();
    }
}

qint64 ProcessaAjuste::gravaSaida(const QList<Item> &itens)
{
    const QList<Diferenca> linhas = diferencas(itens, Sentido::Saida);
    if (linhas.isEmpty())
        return 0;
    const int usuario = m_dados.contexto().UsuarioEmUso.toInt();
    const QString stok = QString::number(m_ajuste.Estoque);
    const QDateTime momento = agora();
    const QVariant ccusto = m_ajuste.Ajuste.fieldByName("CCUSTO").value();
    // The lines go to the header the database made, not to a guessed next key another
    // workstation may take first.
    const qint64 codsaida =
        valor(tr(),
                 QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, DATA1, CODIGO, A_CODIGO1, TRATAMENTO, "
                                "CODIGOINT, TIPOSAIDA, STOK) VALUES (0, :CC, :D, :H, :D1, :U, :U, 0, 0, '9', :S) "
                                "RETURNING CODSAIDA"),
                 {{QStringLiteral("CC"), ccusto},
                  {QStringLiteral("D"), hoje()},
                  {QStringLiteral("H"), soHora(momento)},
                  {QStringLiteral("D1"), momento},
                  {QStringLiteral("U"), usuario},
                  {QStringLiteral("S"), stok}})
            .toLongLong();
    Query linha(tr());
    prepara(linha,
            QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, CUSTO, CODIGO, MOVSTOK, "
                           "FATOR, CCUSTO, DATA, DATA1) VALUES (0, :C, :P, :Q, 0, :U, :S, 1, :CC, :D, :D1)"),
            {{QStringLiteral("C"), codsaida},
             {QStringLiteral("U"), usuario},
             {QStringLiteral("S"), stok},
             {QStringLiteral("CC"), ccusto},
             {QStringLiteral("D"), hoje()},
             {QStringLiteral("D1"), momento}});
    gravaLinhas(linha, linhas);
    return codsaida;
}

qint64 ProcessaAjuste::gravaDevolucao(const QList<Item> &itens)
{
    const QList<Diferenca> linhas = diferencas(itens, Sentido::Devolucao);
    if (linhas.isEmpty())
        return 0;
    const int usuario = m_dados.contexto().UsuarioEmUso.toInt();
    const QString stok = QString::number(m_ajuste.Estoque);
    const QDateTime momento = agora();
    const qint64 numero =
        valor(tr(),
                 QStringLiteral("INSERT INTO DEV1 (NUMERO, CCUSTO, DATA, HORA, STOK, CODIGO, A_CODIGO1, DATA1, TIPODEV) "
                                "VALUES (0, :CC, :D, :H, :S, :U, :U, :D1, '9') RETURNING NUMERO"),
                 {{QStringLiteral("CC"), m_ajuste.Ajuste.fieldByName("CCUSTO").value()},
                  {QStringLiteral("D"), hoje()},
                  {QStringLiteral("H"), soHora(momento)},
                  {QStringLiteral("S"), stok},
                  {QStringLiteral("U"), usuario},
                  {QStringLiteral("D1"), momento}})
            .toLongLong();
    Query linha(tr());
    prepara(linha,
            QStringLiteral("INSERT INTO DEV2 (SEQUENCIA, CODDEV, NUMERO, QUANTIDADE, MOVSTOK, FATOR) "
                           "VALUES (0, :C, :P, :Q, :S, 1)"),
            {{QStringLiteral("C"), numero}, {QStringLiteral("S"), stok}});
    gravaLinhas(linha, linhas);
    return numero;
}

namespace {

[[noreturn]] void recusaEmProcesso(qint64 numero)
{
    recusa(Kind::Warning, QStringLiteral("O ajuste %1 está sendo processado neste momento em outra estação.\r"
                                         "Nada foi alterado neste processamento; aguarde e consulte o ajuste novamente.")
                              .arg(numero));
}

// The adjustment's row no longer open for processing: processed by another workstation, or
// deleted there since the screen showed it.
[[noreturn]] void recusaProcessado(Transaction &tr, qint64 numero)
{
    Query q(tr);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM AJUSTE WHERE NUMERO = :N"));
    q.setParam(QStringLiteral("N"), numero);
    if (q.singleValue().toInt() == 0)
        recusa(Kind::Warning, AjusteGuardado().excluido.arg(numero));
    recusa(Kind::Warning, QStringLiteral("O ajuste %1 já foi processado em outra estação.\r"
                                         "Nada foi alterado neste processamento.")
                              .arg(numero));
}

// Runs a statement on the adjustment's row: the rows it found or changed. Another workstation
// holding the row is processing the adjustment (or about to), and this one is refused with
// nothing written.
int naLinhaDoAjuste(Query &q, qint64 numero, bool leitura)
{
    // The refusal names no workstation.
    const ConflitoTratadoAqui semEndereco;
    try {
        if (!leitura) {
            q.exec();
            return q.rowsAffected();
        }
        q.open();
        const int achadas = q.eof() ? 0 : 1;
        q.close();
        return achadas;
    } catch (const DbError &e) {
        if (!e.isLockConflict())
            throw;
        recusaEmProcesso(numero);
    }
}

} // namespace

void ProcessaAjuste::tomaAntesDoRecalculo(qint64 numero)
{
    // The recalculation before the question locks the balance rows of every item until its
    // unit ends. Were it run while another workstation processes the adjustment, the other's
    // postings would meet those locks and fail, and nobody would process it: the adjustment's
    // row is taken first, so a workstation that is processing it refuses this one here, and
    // one that claims it while this one recalculates is refused at its claim instead.
    Query q(tr());
    prepara(q,
            QStringLiteral("SELECT NUMERO FROM AJUSTE WHERE NUMERO = :N AND COALESCE(CONCLUIDO, 'N') <> 'S' "
                           "AND COALESCE(CODSAIDA, 0) = 0 AND COALESCE(CODDEVOLUCAO, 0) = 0 WITH LOCK"),
            {{QStringLiteral("N"), numero}});
    if (naLinhaDoAjuste(q, numero, true) != 1)
        recusaProcessado(tr(), numero);
}

void ProcessaAjuste::reserva(qint64 numero)
{
    // What was read before the question may be stale: another workstation may have processed
    // the adjustment since, or be processing it now. The adjustment is marked concluded first,
    // and only when it is still open; the mark holds the row until this unit ends, so a second
    // workstation fails here instead of posting the differences again.
    Query q(tr());
    prepara(q,
            QStringLiteral("UPDATE AJUSTE SET CONCLUIDO = 'S' WHERE NUMERO = :N AND COALESCE(CONCLUIDO, 'N') <> 'S' "
                           "AND COALESCE(CODSAIDA, 0) = 0 AND COALESCE(CODDEVOLUCAO, 0) = 0"),
            {{QStringLiteral("N"), numero}});
    if (naLinhaDoAjuste(q, numero, false) != 1)
        recusaProcessado(tr(), numero);
}

void ProcessaAjuste::Processar()
{
    CodSaida = CodDevolucao = 0;
    const qint64 numero = m_ajuste.AjusteMostrado();
    if (numero == 0)
        return;
    Prompter &p = Prompter::current();
    {
        // The stored row, read as the document's guards read it: deleted on another workstation
        // since the screen showed it, the user is told so, as the screen's own changes are.
        CabecalhoGuardado guardado = AjusteGuardado();
        guardado.colunas << QStringLiteral("CODSAIDA") << QStringLiteral("CODDEVOLUCAO") << QStringLiteral("STOK");
        const QVariantMap ajuste = LeCabecalhoGuardado(tr(), guardado, numero, false);
        const bool comDocumento = Convert::toInt64(ajuste.value(QStringLiteral("CODSAIDA"))) != 0
                                  || Convert::toInt64(ajuste.value(QStringLiteral("CODDEVOLUCAO"))) != 0;
        const bool concluido = Convert::toString(ajuste.value(QStringLiteral("CONCLUIDO"))).trimmed() == u"S";
        const int stok = int(Convert::toInt64(ajuste.value(QStringLiteral("STOK"))));
        if (comDocumento)
            recusa(Kind::Error, kComDocumento);
        if (concluido)
            recusa(Kind::Warning, kConcluido);
        if (stok != m_ajuste.Estoque)
            recusa(Kind::Error, QStringLiteral("O ajuste %1 pertence ao estoque %2 impossível processar no estoque %3 .")
                                    .arg(numero)
                                    .arg(stok)
                                    .arg(m_ajuste.Estoque));
    }
    QList<Item> itens = leItens(numero);
    if (itens.isEmpty())
        recusa(Kind::Warning, kSemItens);

    {
        UnidadeDeTrabalho recalculo(tr());
        tomaAntesDoRecalculo(numero);
        recalcula(QStringLiteral("SELECT CODIGO FROM AJUSTEITEM WHERE NUMERO = :N"), {{QStringLiteral("N"), numero}});
        recalculo.confirma();
    }
    if (!p.confirm(QStringLiteral("Deseja realmente corrigir o estoque?"), Kind::Warning))
        return;

    {
        UnidadeDeTrabalho unidade(tr());
        reserva(numero);
        if (m_ajuste.Gerente)
            primeiraContagem(numero);
        itens = leItens(numero);
        refazLotes(itens, numero);
        CodSaida = gravaSaida(itens);
        CodDevolucao = gravaDevolucao(itens);
        // The products that moved are rebuilt from the ledger again; the others were rebuilt
        // before the question and nothing has moved them since.
        recalcula(QStringLiteral("SELECT CODIGOMM FROM SAIDA2 WHERE CODSAIDA = :S "
                                 "UNION SELECT NUMERO FROM DEV2 WHERE CODDEV = :D"),
                  {{QStringLiteral("S"), CodSaida}, {QStringLiteral("D"), CodDevolucao}});
        executa(tr(),
                 QStringLiteral("UPDATE AJUSTE SET CODSAIDA = :CS, CODDEVOLUCAO = :CD, USER2 = :U, DATA2 = :AGORA "
                                "WHERE NUMERO = :N"),
                 {{QStringLiteral("CS"), CodSaida ? QVariant(CodSaida) : QVariant()},
                  {QStringLiteral("CD"), CodDevolucao ? QVariant(CodDevolucao) : QVariant()},
                  {QStringLiteral("U"), m_dados.contexto().UsuarioEmUso.toInt()},
                  {QStringLiteral("AGORA"), agora()},
                  {QStringLiteral("N"), numero}});
        unidade.confirma();
    }
    p.information(QStringLiteral("Ajuste Realizado com sucesso!"));
}
