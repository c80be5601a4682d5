#include "stockreports/TBuscaLote.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/TSGBD.h"
#include "data/FieldType.h"
#include "data/Query.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

QString n(const char *texto) { return QString::fromLatin1(texto); }

Transaction &transacao(bool zelva)
{
    TSGBD *s = ContextoSistema::atual().sgbd;
    if (!s)
        throw std::logic_error("TBuscaLote: no databases");
    return zelva ? s->TransZelva() : s->TransFatura();
}

const QString Igual100 = QString(100, u'=');
const QString Entradas =
    n("============================= E N T R A D A S ======================================================");
const QString CabecalhoEntradas =
    n("Entrada  - Data de Saida - Hora  - Fornecedor                               - Quantidade -    Saldo");
const QString SaidasCodigo =
    n("=========================================== S A I D A S ===========================================");
const QString CabecalhoSaidasCodigo =
    n("Saida    - Data de Saida - Hora  - Atendimento/Paciente                     - Quantidade -    Saldo");
const QString SaidasLote = n("===================================================== S A I D A S "
                             "============================================================");
const QString CabecalhoSaidasLote = n("Saida    - Data de Saida - Hora  - Atendimento/Paciente                      "
                                      "        - Centro de Custo - Quantidade -    Saldo");
const QString Transferido = n("Transferido para outro estoque");

const QString SelectEntradas =
    QStringLiteral("SELECT E2.ENTRADA, E2.NUMERO, (E2.QUANTIDADE*E2.FATOR) AS QUANTIDADE, E1.HORA, E1.DATAENTR, "
                   "E1.NUMERONF, P.A_NOME, COALESCE(C.NOME,'Transferência') AS NOMEFORNECEDOR, E.A_NOME AS "
                   "NOMEESTOQUE, E2.LOTE, E2.VALIDADE FROM ENTRA2 E2 "
                   "INNER JOIN ENTRA1 E1 ON (E1.NUMERO=E2.ENTRADA) "
                   "INNER JOIN PRODUTOS P ON (P.NUMERO=E2.NUMERO) "
                   // a transfer entry has no supplier and must still be listed
                   "LEFT JOIN CADASTRO C ON (C.FORNECEDOR=E1.CLIFOR) "
                   "INNER JOIN ESTOQUE E ON (E.ESTOQUE=E1.STOK) ");

QString data(const QVariant &v) { return v.toDateTime().date().toString(n("dd/MM/yyyy")); }
QString hora(const QVariant &v) { return v.toDateTime().time().toString(n("hh:mm")); }
QString inteiro(const QVariant &v) { return QString::number(qint64(Convert::toDouble(v))); }
QString pad(const QString &t, int n) { return CompletaDireita(t, n); }

// The start of an exit row up to its quantity: number, date, time and either the attendance
// and its patient or the transfer note.
QString inicioSaida(Query &s, const QString &nomePaciente)
{
    const QVariant atendimento = s.value(n("CODIGOINT"));
    const QString meio = s.value(n("TIPOSAIDA")).toString().trimmed() == u"4"
                             ? pad(Transferido, 51)
                             : pad(atendimento.isNull() ? QString() : atendimento.toString(), 8) + n(" - ") +
                                   pad(nomePaciente, 40);
    return pad(s.value(n("CODSAIDA")).toString(), 10) + u' ' + data(s.value(n("DATA"))) + n("      ") +
           hora(s.value(n("HORA"))) + n("   ") + meio;
}

// The heading of a stock's entries.
void cabecalhoEntradas(QStringList &memo, Query &e)
{
    memo << n("ESTOQUE: *** ") + e.value(n("NOMEESTOQUE")).toString() + n("***") << Entradas << CabecalhoEntradas;
}

} // namespace

const QString TBuscaLote::LinhaFinal = n("=========================================== P R O C E S S O F I N A L I Z A "
                                         "D O ===========================================");
const QString TBuscaLote::NadaPesquisado = QStringLiteral("Nenhuma pesquisa foi feita.");

TBuscaLote::TBuscaLote(Transaction &TransZelva, Transaction &TransFatura, QObject *parent)
    : QObject(parent), m_zelva(TransZelva), m_fatura(TransFatura)
{
}

TBuscaLote::TBuscaLote(QObject *parent) : TBuscaLote(transacao(true), transacao(false), parent) {}

QString TBuscaLote::paciente(const QVariant &atendimento)
{
    if (atendimento.isNull() || atendimento.toLongLong() == 0)
        return {};
    Query q(m_fatura);
    q.setSql(n("SELECT P.A_NOME FROM CPS1 C1 INNER JOIN PACIENTE P ON (P.CODIGOPAC=C1.CODIGOPAC) "
               "WHERE C1.CODIGOCPS = :CODIGOCPS"));
    q.setParam(n("CODIGOCPS"), atendimento);
    q.open();
    return q.eof() ? QString() : q.value(n("A_NOME")).toString();
}

QString TBuscaLote::cabecalhoProduto(Query &e) const
{
    return n("PRODUTO:") + e.value(n("NUMERO")).toString() + n(" - ") + e.value(n("A_NOME")).toString().trimmed() +
           n("  Lote:") + e.value(n("LOTE")).toString() + n("   Validade:") + data(e.value(n("VALIDADE")));
}

void TBuscaLote::BuscarEtiquetaClick()
{
    Memo1.clear();
    const QString codigo = w_Rastreabilidade.trimmed();
    static const QRegularExpression formato(n("^R(\\d{1,10})$"));
    const QRegularExpressionMatch m = formato.match(codigo);
    bool ok = false;
    const qint64 sequencia = m.hasMatch() ? m.captured(1).toLongLong(&ok) : 0;
    if (!ok || sequencia > 2147483647) {
        Memo1 << NadaPesquisado;
        emit alterado();
        Prompter::current().information(
            QStringLiteral("Código de rastreabilidade inválido: digite a letra R seguida do número da etiqueta."));
        return;
    }
    QString lote;
    QVariant validade;
    Query estoques(m_zelva), entradas(m_zelva), saidas(m_zelva);
    estoques.setSql(n("SELECT ESTOQUE, A_NOME FROM ESTOQUE WHERE ATIVO='S' ORDER BY ESTOQUE "));
    saidas.setSql(n("SELECT S1.CODSAIDA, S1.DATA, S1.HORA, S1.CODIGOINT, S2.QUANTIDADE, S1.TIPOSAIDA FROM SAIDA2 S2 "
                    "INNER JOIN SAIDA1 S1 ON (S1.CODSAIDA=S2.CODSAIDA) "
                    "WHERE S2.CODIGOBARRA=:CODIGO AND S1.STOK=:STOK"));
    const auto emite = [this](const QString &l) { Memo1 << l; };
    for (estoques.open(); !estoques.eof(); estoques.next()) {
        const QString stok = estoques.value(n("ESTOQUE")).toString();
        qint64 saldo = 0;
        entradas.close();
        entradas.setSql(SelectEntradas + n("WHERE E2.SEQUENCIA=:SEQUENCIA AND E1.STOK=:STOK"));
        entradas.setParam(n("SEQUENCIA"), sequencia);
        entradas.setParam(n("STOK"), stok);
        entradas.open();
        if (!entradas.eof()) {
            Painel1 = cabecalhoProduto(entradas);
            emite(Igual100);
            emite(Painel1);
            cabecalhoEntradas(Memo1, entradas);
            lote = entradas.value(n("LOTE")).toString();
            validade = entradas.value(n("VALIDADE"));
        } else if (!lote.isEmpty() && !validade.isNull()) {
            entradas.close();
            entradas.setSql(SelectEntradas + n("WHERE E2.LOTE=:LOTE AND E2.VALIDADE=:VALIDADE AND E1.STOK=:STOK"));
            entradas.setParam(n("LOTE"), lote);
            entradas.setParam(n("VALIDADE"), validade);
            entradas.setParam(n("STOK"), stok);
            entradas.open();
            if (!entradas.eof()) {
                emite(QString());
                emite(QString());
                emite(Igual100);
                cabecalhoEntradas(Memo1, entradas);
            }
        } else {
            entradas.close();
        }
        for (; entradas.active() && !entradas.eof(); entradas.next()) {
            saldo += qint64(Convert::toDouble(entradas.value(n("QUANTIDADE"))));
            emite(pad(entradas.value(n("ENTRADA")).toString(), 10) + u' ' + data(entradas.value(n("DATAENTR"))) +
                  n("                       - ") + pad(entradas.value(n("NOMEFORNECEDOR")).toString(), 40) + u' ' +
                  pad(inteiro(entradas.value(n("QUANTIDADE"))), 10) + u' ' + pad(QString::number(saldo), 10));
        }
        saidas.close();
        saidas.setParam(n("CODIGO"), codigo);
        saidas.setParam(n("STOK"), stok);
        saidas.open();
        if (!saidas.eof()) {
            emite(QString());
            emite(SaidasCodigo);
            emite(CabecalhoSaidasCodigo);
        }
        for (; !saidas.eof(); saidas.next()) {
            const QString inicio = inicioSaida(saidas, paciente(saidas.value(n("CODIGOINT"))));
            saldo -= qint64(Convert::toDouble(saidas.value(n("QUANTIDADE"))));
            emite(inicio + u' ' + pad(inteiro(saidas.value(n("QUANTIDADE"))), 10) + u' ' +
                  pad(QString::number(saldo), 10));
        }
    }
    emit alterado();
}

void TBuscaLote::BuscarLoteClick()
{
    Memo2.clear();
    bool ok = false;
    const int produto = w_Produto.trimmed().toInt(&ok);
    if (!ok) {
        Memo2 << NadaPesquisado;
        emit alterado();
        Prompter::current().information(QStringLiteral("Código de produto inválido: digite o número do produto."));
        return;
    }
    const QString lote = w_Lote.trimmed();
    const auto emite = [this](const QString &l) { Memo2 << l; };
    try {
        Query estoques(m_zelva), entradas(m_zelva), saidas(m_zelva);
        estoques.setSql(n("SELECT ESTOQUE, A_NOME FROM ESTOQUE WHERE ((ATIVO='S') OR (ATIVO IS NULL)) ORDER BY ESTOQUE "));
        entradas.setSql(SelectEntradas + n("WHERE E2.NUMERO=:NUMERO AND E2.LOTE=:LOTE AND E1.STOK=:STOK"));
        saidas.setSql(n("SELECT S1.CODSAIDA, S1.DATA, S1.HORA, S1.CODIGOINT, S2.CODIGOMM, S2.QUANTIDADE, S1.TIPOSAIDA, "
                        "C.A_NOME FROM SAIDA2 S2 INNER JOIN SAIDA1 S1 ON (S1.CODSAIDA=S2.CODSAIDA) "
                        "INNER JOIN CCUSTO C ON (C.CCUSTO=S1.CCUSTO) "
                        "WHERE S2.CODIGOMM=:NUMERO AND S2.LOTE=:LOTE AND S2.MOVSTOK=:STOK"));
        for (estoques.open(); !estoques.eof(); estoques.next()) {
            const QString stok = estoques.value(n("ESTOQUE")).toString();
            qint64 saldo = 0;
            entradas.close();
            entradas.setParam(n("NUMERO"), produto);
            entradas.setParam(n("LOTE"), lote);
            entradas.setParam(n("STOK"), stok);
            entradas.open();
            if (!entradas.eof()) {
                Painel2 = cabecalhoProduto(entradas);
                emite(Igual100);
                emite(Painel2);
                cabecalhoEntradas(Memo2, entradas);
            }
            for (; !entradas.eof(); entradas.next()) {
                saldo += qint64(Convert::toDouble(entradas.value(n("QUANTIDADE"))));
                const QVariant h = entradas.value(n("HORA"));
                const QString horaTexto = h.isNull() ? n("      00:00 ") : n("      ") + hora(h) + u' ';
                emite(pad(entradas.value(n("ENTRADA")).toString(), 10) + u' ' + data(entradas.value(n("DATAENTR"))) +
                      horaTexto + pad(entradas.value(n("NOMEFORNECEDOR")).toString(), 40) + n("              ") +
                      pad(inteiro(entradas.value(n("QUANTIDADE"))), 10) + u' ' + pad(QString::number(saldo), 10));
            }
            saidas.close();
            saidas.setParam(n("NUMERO"), produto);
            saidas.setParam(n("LOTE"), lote);
            saidas.setParam(n("STOK"), stok);
            saidas.open();
            if (!saidas.eof()) {
                emite(QString());
                emite(SaidasLote);
                emite(CabecalhoSaidasLote);
            }
            for (; !saidas.eof(); saidas.next()) {
                const QString inicio = inicioSaida(saidas, paciente(saidas.value(n("CODIGOINT"))));
                saldo -= qint64(Convert::toDouble(saidas.value(n("QUANTIDADE"))));
                emite(inicio + u' ' + pad(saidas.value(n("A_NOME")).toString(), 15) + n("   ") +
                      pad(inteiro(saidas.value(n("QUANTIDADE"))), 10) + n("       ") + pad(QString::number(saldo), 10));
            }
            emite(n(" "));
        }
    } catch (...) {
        emite(LinhaFinal);
        emit alterado();
        throw;
    }
    emite(LinhaFinal);
    emit alterado();
}
