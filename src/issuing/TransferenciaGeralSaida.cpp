// "Transf. Geral": the running stock's balance of a class issued onto a transfer exit, lot by
// lot, and the integrity check of the exit's moving stock.

#include "issuing/TransferenciaGeralSaida.h"

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "data/Dataset.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"

// Keeps references, not copies: both datasets and the string behind `estoque` must outlive this
// object, and a temporary string must not be passed.
TransferenciaGeralSaida::TransferenciaGeralSaida(TDados &dados, Dataset &cabecalho, Dataset &linhas,
                                                 const QString &estoque)
    : SessaoDocumento(dados), Saida1(cabecalho), Saida2(linhas), Estoque(estoque)
{
}

qint64 TransferenciaGeralSaida::saidaMostrada() const
{
    // A closed dataset, an empty one and a null code all come out as 0, which the other methods
    // take as "no exit shown".
    if (!Saida1.active() || Saida1.isEmpty())
        return 0;
    const Field &f = Saida1.fieldByName("CODSAIDA");
    return f.isNull() ? 0 : f.asLargeInt();
}

bool TransferenciaGeralSaida::OfereceTransfGeral()
{
    // The exit test stands before the type test, so TIPOSAIDA is read only when there is a row.
    // Trimming lets a padded "4 " match.
    return usuario() == 1 && saidaMostrada() != 0 && Saida1.fieldByName("TIPOSAIDA").asString().trimmed() == u"4";
}

bool TransferenciaGeralSaida::VerificaIntegridade()
{
    const qint64 cod = saidaMostrada();
    if (cod == 0)
        return false;
    // Straight to the table: the lines' own rules would refuse or restamp what is only a repair.
    Transaction &tr = Saida2.transaction();
    qint64 corrigidas = 0;
    {
        UnidadeDeTrabalho unidade(tr);
        Query q(tr);
        // IS DISTINCT FROM also catches lines whose MOVSTOK is null, which a plain <> would skip.
        // Lines that already agree are not touched, so the count from exec() tells whether
        // anything was wrong.
        q.setSql(QStringLiteral("UPDATE SAIDA2 SET MOVSTOK = :STOK WHERE CODSAIDA = :CODSAIDA "
                                "AND MOVSTOK IS DISTINCT FROM :STOK"));
        q.setParam(QStringLiteral("STOK"), Saida1.fieldByName("STOK").asString());
        q.setParam(QStringLiteral("CODSAIDA"), cod);
        corrigidas = q.exec();
        unidade.confirma();
    }
    Prompter::current().warning(corrigidas > 0 ? QStringLiteral("Verificação concluida com erros")
                                               : QStringLiteral("Verificação concluida sem erros"));
    // The update went past the dataset, so the rows it holds may still carry the old MOVSTOK;
    // reopening reads them again.
    Saida2.close();
    Saida2.open();
    return corrigidas > 0;
}

// Walks the lots in the order given, taking each whole until the balance is covered and cutting
// the last one. With a balance of 10 and lots of 4 and 8, `resta` goes 10, 6, -2 and the lines are
// 4 and 8 - 2 = 6. With a balance of 15 they are 4, 8 and a line of 3 without lot.
std::vector<TransferenciaGeralSaida::LinhaTransferencia>
TransferenciaGeralSaida::DivideTransferencia(Decimal saldo, const std::vector<LoteSaldo> &lotes)
{
    // Balance and lots are each rounded to whole units, halves away from zero (2.5 gives 3),
    // because a line's quantity is an integer.
    const auto inteiro = [](Decimal v) { return v.rounded(0, Decimal::Rounding::HalfAwayFromZero).toInt64(); };
    std::vector<LinhaTransferencia> linhas;
    // Without lots there is one line for whatever the balance is, even zero or less; the caller
    // has to drop such balances first.
    if (lotes.empty()) {
        linhas.push_back({QString(), QVariant(), inteiro(saldo)});
        return linhas;
    }
    qint64 resta = inteiro(saldo);
    for (const LoteSaldo &l : lotes) {
        if (resta <= 0)
            break;
        const qint64 qtde = inteiro(l.qtde);
        resta -= qtde;
        linhas.push_back({l.lote, l.validade, resta < 0 ? qtde + resta : qtde});
    }
    if (resta > 0)
        linhas.push_back({QString(), QVariant(), resta});
    return linhas;
}

void TransferenciaGeralSaida::TransfGeral()
{
    if (saidaMostrada() == 0)
        return;
    QString classe = QStringLiteral("0");
    if (!Prompter::current().input(QStringLiteral("Classicação"), QStringLiteral("Código (0-Todos, X-Desiste)"), classe))
        return;
    classe = classe.trimmed();
    if (classe.compare(u"X", Qt::CaseInsensitive) == 0)
        return;
    // An emptied answer fails the conversion too and gets the error message; only the untouched
    // default "0" means every class.
    bool ok = false;
    const qint64 tipo = classe.toLongLong(&ok);
    if (!ok) {
        Prompter::current().error(QStringLiteral("'%1' não é um número válido").arg(classe));
        return;
    }
    // Products with no activity flag count as active; only "N" is inactive.
    Query produtos(Saida2.transaction());
    produtos.setSql(QStringLiteral("SELECT PD.PRODUTO, PD.SALDO FROM PRODSTOK PD\n"
                                   "INNER JOIN PRODUTOS P ON (P.NUMERO=PD.PRODUTO)\n"
                                   "WHERE PD.STOK = :STOK AND (:TIPO = 0 OR P.TIPO = :TIPO)\n"
                                   "AND COALESCE(P.ATIVO, 'S') = 'S'\n"
                                   "ORDER BY PD.PRODUTO"));
    produtos.setParam(QStringLiteral("STOK"), Estoque.toLongLong());
    produtos.setParam(QStringLiteral("TIPO"), tipo);
    produtos.open();
    struct Produto {
        qint64 numero;
        Decimal saldo;
    };
    // The products are read to the end and the query closed before the first line is posted, so no
    // cursor on PRODSTOK stays open while lines are added in the same transaction.
    std::vector<Produto> lista;
    for (; !produtos.eof(); produtos.next())
        lista.push_back({produtos.field(0).asLargeInt(), produtos.field(1).asDecimal()});
    produtos.close();

    for (const Produto &p : lista) {
        // Leaves out zero, negative and below-one balances, for which DivideTransferencia could
        // still return a line.
        if (p.saldo < Decimal(1))
            continue;
        Query q(Saida2.transaction());
        // A lot with a null expiry fails the date comparison and is left out like an expired one;
        // balance that the remaining lots don't cover ends up on the line without lot. The
        // descending order matters, since DivideTransferencia consumes the lots as they come.
        q.setSql(QStringLiteral("SELECT lote, validade, SUM(qtde) AS qtde from lotevalidade(:PRODUTO, :STOK)\n"
                                "WHERE VALIDADE>=CURRENT_DATE\n"
                                "group by 1, 2 having sum(qtde) > 0\n"
                                "order by 2 DESC, 1"));
        q.setParam(QStringLiteral("PRODUTO"), p.numero);
        q.setParam(QStringLiteral("STOK"), Estoque.toLongLong());
        q.open();
        std::vector<LoteSaldo> lotes;
        for (; !q.eof(); q.next())
            lotes.push_back({q.field(0).asString(), q.field(1).value(), q.field(2).asDecimal()});
        q.close();
        for (const LinhaTransferencia &l : DivideTransferencia(p.saldo, lotes)) {
            try {
                Saida2.append();
                Saida2.fieldByName("CODIGOMM").setValue(p.numero);
                Saida2.fieldByName("QUANTIDADE").setValue(l.quantidade);
                if (!l.lote.isEmpty()) {
                    Saida2.fieldByName("LOTE").setValue(l.lote);
                    Saida2.fieldByName("VALIDADE").setValue(l.validade);
                }
                Saida2.post();
            } catch (const SilentAbort &) {
                // A line refused with SilentAbort is dropped and the loop goes on with the next
                // one; cancelling takes the dataset out of edit mode before the next append. Any
                // other exception leaves the method and ends the run there.
                if (Saida2.isEditing())
                    Saida2.cancel();
            }
        }
    }
}
