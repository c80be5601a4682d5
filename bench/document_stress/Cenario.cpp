// The scenario the parent seeds before any workstation starts: what the wards, the clinical
// system, the purchasing office and earlier days left for the workstations to work on. These
// rows are written with SQL, as the other systems and earlier runs of the program left them;
// every document the workstations make or close afterwards goes through the program's classes.

#include "Estresse.h"

#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QRandomGenerator>

#include <algorithm>

namespace estresse {

namespace {

constexpr int Produtos = 12;
constexpr int Fornecedores = 3;

QVariant um(Transaction &tr, const QString &sql, const QVariantMap &p = {})
{
    Query q(tr);
    q.setSql(sql);
    for (auto it = p.begin(); it != p.end(); ++it)
        q.setParam(it.key(), it.value());
    return q.singleValue();
}

void faz(Transaction &tr, const QString &sql, const QVariantMap &p = {})
{
    Query q(tr);
    q.setSql(sql);
    for (auto it = p.begin(); it != p.end(); ++it)
        q.setParam(it.key(), it.value());
    q.exec();
}

QString lista(const QList<qint64> &v)
{
    QStringList s;
    for (qint64 x : v)
        s << QString::number(x);
    return s.join(u',');
}

QList<qint64> deLista(const QString &t)
{
    QList<qint64> v;
    for (const QString &x : t.split(u',', Qt::SkipEmptyParts))
        v << x.toLongLong();
    return v;
}

class Semeador {
public:
    Semeador(Database &zelva, Database &fatura, Cenario &c) : m_tz(zelva), m_tf(fatura), m_c(c) {}

    qint64 produto() { return m_c.produtos.at(int(m_rng.bounded(m_c.produtos.size()))); }

    // An inpatient attendance (plan 3) of the scenario's insurer with treatment 1 open.
    qint64 internado()
    {
        const qint64 a = um(m_tf, QStringLiteral("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CODIGOPLA, CONVENIO, A_DATAFAT) "
                                                 "VALUES (0, 1, 3, :C, CURRENT_DATE) RETURNING CODIGOCPS"),
                         {{QStringLiteral("C"), m_c.convenio}})
                             .toLongLong();
        faz(m_tf, QStringLiteral("INSERT INTO INTER2 (INTER2NO, CODIGOINT, PARCELA, TRATAMENTO, CONVENIO, A_DATA, A_HORA, FATURANO) "
                                 "VALUES (0, :A, 1, 1, :C, :D, '1899-12-30 00:00:00', 0)"),
            {{QStringLiteral("A"), a}, {QStringLiteral("C"), m_c.convenio}, {QStringLiteral("D"), QDate::currentDate().addDays(-5)}});
        m_c.atendimentos << a;
        return a;
    }

    qint64 pedido(qint64 atendimento, bool transferencia)
    {
        const qint64 n = um(m_tz, QStringLiteral("INSERT INTO PV1 (NUMERO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, CODIGOINT, "
                                                 "TRATAMENTO, ESTOQUE, TIPOSOLPROD, URGENCIA, IMPRESSO, NOTASAIDA) VALUES "
                                                 "(0, :CC, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, :A, :T, :E, :TIPO, 'N', 'S', 0) "
                                                 "RETURNING NUMERO"),
                            {{QStringLiteral("CC"), transferencia ? m_c.ccustoSatelite : m_c.ccustoAla},
                             {QStringLiteral("A"), transferencia ? 0 : atendimento},
                             {QStringLiteral("T"), transferencia ? 0 : 1},
                             {QStringLiteral("E"), m_c.farmacia},
                             {QStringLiteral("TIPO"), transferencia ? QStringLiteral("4") : QStringLiteral("1")}})
                             .toLongLong();
        const int itens = 1 + int(m_rng.bounded(3));
        for (int i = 0; i < itens; ++i)
            faz(m_tz, QStringLiteral("INSERT INTO PV2 (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, FATOR) VALUES (0, :N, :P, :Q, 1)"),
                {{QStringLiteral("N"), n}, {QStringLiteral("P"), produto()}, {QStringLiteral("Q"), 1 + int(m_rng.bounded(3))}});
        return n;
    }

    // An exit another workstation saved with its lines and did not close; `tipo` "4" makes it
    // a transfer to the satellite, closed (printed) as sent.
    qint64 saida(qint64 atendimento, const QString &tipo, const QString &ip, int tratamento = 1, int diasAtras = 0)
    {
        const bool transferencia = tipo == u"4";
        const qint64 cod = um(m_tz, QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, CODIGOINT, "
                                                   "TRATAMENTO, STOK, TIPOSAIDA, IP, IMPRESSO, DATA1) VALUES (0, :CC, :D, "
                                                   "'1899-12-30 09:00:00', 1, 1, :A, :T, :S, :TIPO, :IP, :IMP, CURRENT_TIMESTAMP) "
                                                   "RETURNING CODSAIDA"),
                              {{QStringLiteral("CC"), transferencia ? m_c.ccustoSatelite : m_c.ccustoAla},
                               {QStringLiteral("D"), QDate::currentDate().addDays(-diasAtras).startOfDay()},
                               {QStringLiteral("A"), atendimento},
                               {QStringLiteral("T"), transferencia ? 0 : tratamento},
                               {QStringLiteral("S"), QString::number(m_c.farmacia)},
                               {QStringLiteral("TIPO"), tipo},
                               {QStringLiteral("IP"), ip},
                               {QStringLiteral("IMP"), transferencia ? QVariant(QStringLiteral("S")) : QVariant()}})
                              .toLongLong();
        for (int i = 0; i < 4; ++i)
            faz(m_tz, QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, CODIGO, MOVSTOK, FATOR, CCUSTO, "
                                     "DATA, USER1) VALUES (0, :C, :P, :Q, 1, :S, 1, :CC, :D, 1)"),
                {{QStringLiteral("C"), cod}, {QStringLiteral("P"), m_c.produtos.at(i)}, {QStringLiteral("Q"), 1 + i % 2},
                 {QStringLiteral("S"), QString::number(m_c.farmacia)},
                 {QStringLiteral("CC"), transferencia ? m_c.ccustoSatelite : m_c.ccustoAla},
                 {QStringLiteral("D"), QDate::currentDate().addDays(-diasAtras).startOfDay()}});
        return cod;
    }

    // An attendance whose bill already holds what earlier exits charged, and the return notes of
    // it a ward sent back, not closed.
    qint64 contaComDevolucoes()
    {
        const qint64 a = internado();
        m_c.devolucoes << a;
        for (int i = 0; i < Cenario::CobradoPorDevolucoes / 2; ++i)
            faz(m_tf, QStringLiteral("INSERT INTO INTER32 (INTER3NO, CODIGOINT, TRATAMENTO, A_DATA, A_HORA, CODIGOMM, QUANTIDADE, "
                                     "VALOR) VALUES (0, :A, 1, :D, CURRENT_TIMESTAMP, :P, 2, 7.5)"),
                {{QStringLiteral("A"), a}, {QStringLiteral("D"), QDate::currentDate().addDays(-(i % 4))},
                 {QStringLiteral("P"), m_c.produtos.at(i % m_c.produtos.size())}});
        return a;
    }

    qint64 nota(qint64 atendimento)
    {
        const qint64 n = um(m_tz, QStringLiteral("INSERT INTO DEV1 (NUMERO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, CODIGOINT, "
                                                 "TRATAMENTO, TIPODEV, STOK, DATA1) VALUES (0, :CC, CURRENT_DATE, "
                                                 "'1899-12-30 10:00:00', 1, 1, :A, 1, '1', :S, CURRENT_TIMESTAMP) RETURNING NUMERO"),
                            {{QStringLiteral("CC"), m_c.ccustoAla}, {QStringLiteral("A"), atendimento},
                             {QStringLiteral("S"), QString::number(m_c.farmacia)}})
                             .toLongLong();
        const int itens = 1 + int(m_rng.bounded(3));
        for (int i = 0; i < itens; ++i)
            faz(m_tz, QStringLiteral("INSERT INTO DEV2 (SEQUENCIA, CODDEV, NUMERO, QUANTIDADE, MOVSTOK, FATOR, USER1) "
                                     "VALUES (0, :N, :P, 1, :S, 1, 1)"),
                {{QStringLiteral("N"), n}, {QStringLiteral("P"), produto()}, {QStringLiteral("S"), QString::number(m_c.farmacia)}});
        return n;
    }

    // A count of three products near the balance each had when it was counted.
    qint64 ajuste()
    {
        const qint64 n = um(m_tz, QStringLiteral("INSERT INTO AJUSTE (NUMERO, CCUSTO, DATA, HORA, USER1, CONCLUIDO, IMPRESSO, STOK) "
                                                 "VALUES (0, :CC, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 'N', 'N', :S) RETURNING NUMERO"),
                            {{QStringLiteral("CC"), m_c.ccustoAla}, {QStringLiteral("S"), m_c.farmacia}})
                             .toLongLong();
        QList<qint64> escolhidos;
        while (escolhidos.size() < 3) {
            const qint64 p = produto();
            if (!escolhidos.contains(p))
                escolhidos << p;
        }
        for (qint64 p : escolhidos) {
            const int saldo = um(m_tz, QStringLiteral("SELECT CAST(SALDO AS INTEGER) FROM PRODSTOK WHERE PRODUTO = :P AND STOK = :S"),
                                 {{QStringLiteral("P"), p}, {QStringLiteral("S"), m_c.farmacia}})
                                  .toInt();
            faz(m_tz, QStringLiteral("INSERT INTO AJUSTEITEM (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, SALDO) VALUES (0, :N, :P, :Q, :S)"),
                {{QStringLiteral("N"), n}, {QStringLiteral("P"), p},
                 {QStringLiteral("Q"), std::max(0, saldo + int(m_rng.bounded(9)) - 4)}, {QStringLiteral("S"), saldo}});
        }
        return n;
    }

    // An inpatient attendance with a treatment started two days ago and two exits of yesterday
    // nobody closed: what the audit screen drains into the bill.
    qint64 paraDrenar()
    {
        const qint64 a = um(m_tf, QStringLiteral("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CODIGOPLA, CONVENIO, A_DATAFAT) "
                                                 "VALUES (0, 1, 3, :C, CURRENT_DATE) RETURNING CODIGOCPS"),
                         {{QStringLiteral("C"), m_c.convenio}})
                             .toLongLong();
        faz(m_tf, QStringLiteral("INSERT INTO INTER2 (INTER2NO, CODIGOINT, PARCELA, TRATAMENTO, CONVENIO, A_DATA, A_HORA, FATURANO) "
                                 "VALUES (0, :A, 1, :T, :C, :D, '1899-12-30 08:00:00', 0)"),
            {{QStringLiteral("A"), a}, {QStringLiteral("T"), m_c.tratamento}, {QStringLiteral("C"), m_c.convenio},
             {QStringLiteral("D"), QDate::currentDate().addDays(-2)}});
        m_c.atendimentos << a;
        m_c.drenagem << a;
        saida(a, QStringLiteral("1"), QStringLiteral("DRENAGEM"), m_c.tratamento, 1);
        saida(a, QStringLiteral("1"), QStringLiteral("DRENAGEM"), m_c.tratamento, 1);
        return a;
    }

    qint64 cotacao()
    {
        const qint64 n = um(m_tz, QStringLiteral("INSERT INTO PEDIDO (NUMERO, DATA, CODIGO, FECHADO, SITUACAO, ESTOQUE, MOTIVOCOMPRA) "
                                                 "VALUES (0, CURRENT_DATE, 1, 'N', 2, :E, (SELECT MIN(INDICE) FROM MOTIVOCOMPRA)) "
                                                 "RETURNING NUMERO"),
                            {{QStringLiteral("E"), m_c.farmacia}})
                             .toLongLong();
        for (int i = 0; i < m_c.produtos.size(); ++i)
            faz(m_tz, QStringLiteral("INSERT INTO PEDIDOITEM (NUMERO, PEDIDO, CODIGOMM, QTDE, SOLICITADO, QTDEAUTORIZ, FORNECEDOR, "
                                     "VALOR, MARCA, USER1) VALUES (0, :N, :P, 3, 3, 2, :F, 1.25, 'MARCA', 1)"),
                {{QStringLiteral("N"), n}, {QStringLiteral("P"), m_c.produtos.at(i)},
                 {QStringLiteral("F"), m_c.fornecedor + i % Fornecedores}});
        return n;
    }

    // An outpatient's prescription of today with one part: one kit of one product.
    qint64 prescricao()
    {
        const qint64 a = um(m_tf, QStringLiteral("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CODIGOPLA, CONVENIO, A_DATAFAT) "
                                                 "VALUES (0, 1, 1, :C, CURRENT_DATE) RETURNING CODIGOCPS"),
                         {{QStringLiteral("C"), m_c.convenio}})
                             .toLongLong();
        m_c.atendimentos << a;
        const qint64 n = um(m_tf, QStringLiteral("INSERT INTO NOTAMED (A_NOTAMED, CODIGOCPS, DATAHORA, IMPRESSO) VALUES (0, :C, :D, 'S') "
                                                 "RETURNING A_NOTAMED"),
                            {{QStringLiteral("C"), a}, {QStringLiteral("D"), QDateTime(QDate::currentDate(), QTime(0, 30))}})
                             .toLongLong();
        faz(m_tf, QStringLiteral("INSERT INTO NOTAMED2 (SEQUENCIA, A_NOTAMED, PARCELA, A_KITS, MEDICAMENT, QUANTIDADE, POSOLOGIA) "
                                 "VALUES (0, :N, 1, :K, 'ITEM', 1, '24/24 h')"),
            {{QStringLiteral("N"), n}, {QStringLiteral("K"), m_c.kits.at(int(m_rng.bounded(m_c.kits.size())))}});
        return n;
    }

    void base(int estacoes)
    {
        m_c.saidaAntes = um(m_tz, QStringLiteral("SELECT COALESCE(MAX(CODSAIDA), 0) FROM SAIDA1")).toLongLong();
        m_c.devolucaoAntes = um(m_tz, QStringLiteral("SELECT COALESCE(MAX(NUMERO), 0) FROM DEV1")).toLongLong();
        m_c.entradaAntes = um(m_tz, QStringLiteral("SELECT COALESCE(MAX(NUMERO), 0) FROM ENTRA1")).toLongLong();
        m_c.ajusteAntes = um(m_tz, QStringLiteral("SELECT COALESCE(MAX(NUMERO), 0) FROM AJUSTE")).toLongLong();
        m_c.pedidoAntes = um(m_tz, QStringLiteral("SELECT COALESCE(MAX(NUMERO), 0) FROM PV1")).toLongLong();
        // The demo's pharmacy and satellite; the pharmacy refuses negative balances in the database.
        m_c.farmacia = 1;
        m_c.satelite = 2;
        m_c.ccustoAla = 8;
        faz(m_tz, QStringLiteral("UPDATE ESTOQUE SET SALDONEGATIVO = 'N' WHERE ESTOQUE = 1"));
        m_c.ccustoSatelite = um(m_tz, QStringLiteral("SELECT CCUSTO FROM ESTOQUE WHERE ESTOQUE = 2")).toInt();
        const int ccustoFarmacia = um(m_tz, QStringLiteral("SELECT CCUSTO FROM ESTOQUE WHERE ESTOQUE = 1")).toInt();
        const int classe = um(m_tz, QStringLiteral("INSERT INTO CLASSES (CLASSE, NOME, ATIVO) VALUES (0, 'ESTRESSE', 'S') RETURNING CLASSE"))
                               .toInt();
        for (int i = 0; i < Produtos; ++i)
            m_c.produtos << um(m_tz, QStringLiteral("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, COD_EMBALAGEM, ATIVO, PODEPACIENTE, "
                                                    "MULTIDOSE, ALTAVIGILANCIA, MARCA) VALUES (0, :N, :C, (SELECT MIN(UNIDADE) FROM MEDIDAS), "
                                                    "'S', 'S', 'N', 'N', 'MARCA') RETURNING NUMERO"),
                                   {{QStringLiteral("N"), QStringLiteral("PRODUTO DE ESTRESSE %1").arg(i + 1)},
                                    {QStringLiteral("C"), classe}})
                                    .toLongLong();
        const qint64 entrada = um(m_tz, QStringLiteral("INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, "
                                                       "A_CODIGO1) VALUES (0, :D, CURRENT_TIMESTAMP, '1', :CC, '1', 1, 1) RETURNING NUMERO"),
                                  {{QStringLiteral("D"), QDate::currentDate().addDays(-10).startOfDay()},
                                   {QStringLiteral("CC"), ccustoFarmacia}})
                                   .toLongLong();
        for (qint64 p : m_c.produtos)
            faz(m_tz, QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO, MOVSTOK) "
                                     "VALUES (0, :E, :P, :Q, 1, '1')"),
                {{QStringLiteral("E"), entrada}, {QStringLiteral("P"), p}, {QStringLiteral("Q"), 150 * estacoes}});
        m_c.fornecedor = um(m_tz, QStringLiteral("SELECT COALESCE(MAX(FORNECEDOR), 0) + 1 FROM CADASTRO")).toLongLong();
        for (int i = 0; i < Fornecedores; ++i)
            faz(m_tz, QStringLiteral("INSERT INTO CADASTRO (FORNECEDOR, NOME, ATIVO, TIPO, CODIGO, A_CODIGO1) "
                                     "VALUES (:F, :N, 'S', 'Fornecedor', 1, 1)"),
                {{QStringLiteral("F"), m_c.fornecedor + i}, {QStringLiteral("N"), QStringLiteral("FORNECEDOR DE ESTRESSE %1").arg(i + 1)}});
        m_tz.commit();

        // The bill prices every product; the company posts exits and returns to the bill.
        faz(m_tf, QStringLiteral("UPDATE EMPRESAS SET IMPORTAFAR = 'S'"));
        m_c.convenio = um(m_tf, QStringLiteral("INSERT INTO CONVENIO (CONVENIO, A_NOME, FROMCONVENIO) VALUES (0, 'ESTRESSE', 1) "
                                             "RETURNING CONVENIO"))
                         .toInt();
        m_c.tratamento = um(m_tf, QStringLiteral("INSERT INTO TRATAMENTO (TRATAMENTO, NOME) VALUES (0, 'CLÍNICO DE ESTRESSE') "
                                               "RETURNING TRATAMENTO"))
                           .toInt();
        for (qint64 p : m_c.produtos) {
            faz(m_tf, QStringLiteral("UPDATE OR INSERT INTO MATMED (CODIGOMM, A_NOME, A_CODAMB, A_ATIVO) VALUES (:P, 'ITEM', "
                                     "'70000001', 'S') MATCHING (CODIGOMM)"),
                {{QStringLiteral("P"), p}});
            faz(m_tf, QStringLiteral("INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (0, :P, '2000-01-01', 7.5)"),
                {{QStringLiteral("P"), p}});
            const qint64 k = um(m_tf, QStringLiteral("INSERT INTO PACOTE1 (PACOTE, NOME, UNITARIO, ATIVO) VALUES (0, 'KIT DE ESTRESSE', 'N', 'S') "
                                                     "RETURNING PACOTE"))
                                 .toLongLong();
            faz(m_tf, QStringLiteral("INSERT INTO PACOTE2 (INDICE, PACOTE, CODIGO, QUANTIDADE, DISPENSAR) VALUES (0, :K, :P, 1, 'S')"),
                {{QStringLiteral("K"), k}, {QStringLiteral("P"), p}});
            m_c.kits << k;
        }
        m_tf.commit();
    }

    void commit()
    {
        m_tz.commit();
        m_tf.commit();
    }

private:
    Transaction m_tz, m_tf;
    Cenario &m_c;
    QRandomGenerator m_rng{quint32(QDateTime::currentMSecsSinceEpoch())};
};

} // namespace

QString Cenario::texto() const
{
    return QStringList{zelva,
                       fatura,
                       usuario,
                       senha,
                       QString::number(farmacia),
                       QString::number(satelite),
                       QString::number(ccustoAla),
                       QString::number(ccustoSatelite),
                       lista(produtos),
                       lista(drenagem),
                       lista(atendimentos),
                       lista({saidaAntes, devolucaoAntes, entradaAntes, ajusteAntes, pedidoAntes})}
        .join(u';');
}

Cenario Cenario::de(const QString &texto)
{
    const QStringList v = texto.split(u';');
    Cenario c;
    c.zelva = v.value(0);
    c.fatura = v.value(1);
    c.usuario = v.value(2);
    c.senha = v.value(3);
    c.farmacia = v.value(4).toInt();
    c.satelite = v.value(5).toInt();
    c.ccustoAla = v.value(6).toInt();
    c.ccustoSatelite = v.value(7).toInt();
    c.produtos = deLista(v.value(8));
    c.drenagem = deLista(v.value(9));
    c.atendimentos = deLista(v.value(10));
    const QList<qint64> antes = deLista(v.value(11));
    c.saidaAntes = antes.value(0);
    c.devolucaoAntes = antes.value(1);
    c.entradaAntes = antes.value(2);
    c.ajusteAntes = antes.value(3);
    c.pedidoAntes = antes.value(4);
    return c;
}

Cenario prepara(Database &zelva, Database &fatura, int estacoes)
{
    Cenario c;
    Semeador s(zelva, fatura, c);
    s.base(estacoes);
    QList<qint64> internados;
    for (int i = 0; i < estacoes; ++i)
        internados << s.internado();
    for (int i = 0; i < 30 * estacoes; ++i)
        s.pedido(internados.at(i % estacoes), false);
    for (int i = 0; i < 6 * estacoes; ++i)
        s.pedido(0, true);
    for (int i = 0; i < estacoes; ++i) {
        const qint64 a = s.contaComDevolucoes();
        for (int k = 0; k < 6; ++k)
            s.nota(a);
    }
    s.commit();
    for (int i = 0; i < 2 * estacoes; ++i)
        s.ajuste();
    for (int i = 0; i < estacoes / 2 + 1; ++i)
        s.paraDrenar();
    for (int i = 0; i < estacoes; ++i)
        s.cotacao();
    for (int i = 0; i < 4 * estacoes; ++i)
        s.prescricao();
    s.commit();
    return c;
}

QList<Corrida> preparaCorridas(Database &zelva, Database &fatura, Cenario &c)
{
    Semeador s(zelva, fatura, c);
    QList<Corrida> r;
    r << Corrida{QStringLiteral("servir"), s.pedido(s.internado(), false), c.farmacia};
    r << Corrida{QStringLiteral("fechar"), s.saida(s.internado(), QStringLiteral("1"), QStringLiteral("CORRIDA")), c.farmacia};
    // Half the workstations close it, half delete it.
    r << Corrida{QStringLiteral("excluir"), s.saida(s.internado(), QStringLiteral("1"), QStringLiteral("CORRIDA")), c.farmacia};
    r << Corrida{QStringLiteral("devolver"), s.nota(s.contaComDevolucoes()), c.farmacia};
    r << Corrida{QStringLiteral("receber"), s.saida(0, QStringLiteral("4"), QStringLiteral("CORRIDA")), c.satelite};
    s.commit();
    r << Corrida{QStringLiteral("ajustar"), s.ajuste(), c.farmacia};
    r << Corrida{QStringLiteral("drenar"), s.paraDrenar(), c.farmacia};
    r << Corrida{QStringLiteral("gerarAF"), s.cotacao(), c.farmacia};
    r << Corrida{QStringLiteral("converter"), s.prescricao(), c.farmacia};
    s.commit();
    return r;
}

} // namespace estresse
