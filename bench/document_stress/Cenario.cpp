// The scenario: the registers and the other systems' rows the parent writes before any
// workstation starts (products and their opening balances, suppliers, insurer, kits, attendances
// with their treatments, the purchasing office's quotations and the clinical system's
// prescriptions), and the lists of documents the workstations then make on their screens.

#include "Estresse.h"

#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QRandomGenerator>


namespace estresse {

namespace {

// base() makes this many products, each with a price and a kit of its own, and cotacao() writes
// one line for each, so a quotation has 12 lines.
constexpr int Produtos = 12;
// The supplier keys run on from Cenario::fornecedor, so the valid ones are fornecedor to
// fornecedor + 2.
constexpr int Fornecedores = 3;

// Runs one statement and hands back its single value. It serves the SELECTs and also the INSERT
// ... RETURNING statements, which is how the callers learn the key a new row got. The keys of `p`
// are parameter names without the colon.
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

// The comma must stay different from the semicolon Cenario::texto() puts between fields. An empty
// list becomes an empty text, which deLista() reads back as an empty list because it skips empty
// parts.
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

// Writes rows into both databases through one transaction for each and notes their keys in the
// scenario. base() has to run once before the other methods, because they use the insurer,
// treatment, supplier, products and kits it leaves in the Cenario; a later Semeador on the same
// Cenario goes on without it. The workstations connect on their own, so they see nothing until
// commit().
class Semeador {
public:
    // Keeps a reference to `c` and fills it as the rows are written, so `c` must outlive this
    // object.
    Semeador(Database &zelva, Database &fatura, Cenario &c) : m_tz(zelva), m_tf(fatura), m_c(c) {}

    // An inpatient attendance (plan 3) of the scenario's insurer with treatment 1 open.
    qint64 internado()
    {
        const qint64 a = um(m_tf, QStringLiteral("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CODIGOPLA, CONVENIO, A_DATAFAT) "
                                                 "VALUES (0, 1, 3, :C, CURRENT_DATE) RETURNING CODIGOCPS"),
                         {{QStringLiteral("C"), m_c.convenio}})
                             .toLongLong();
        // PARCELA and TRATAMENTO are fixed at 1 here, while paraDrenar() uses the scenario's own
        // treatment. The start lies five days back, so whatever a workstation issues today falls
        // after it.
        faz(m_tf, QStringLiteral("INSERT INTO INTER2 (INTER2NO, CODIGOINT, PARCELA, TRATAMENTO, CONVENIO, A_DATA, A_HORA, FATURANO) "
                                 "VALUES (0, :A, 1, 1, :C, :D, '1899-12-30 00:00:00', 0)"),
            {{QStringLiteral("A"), a}, {QStringLiteral("C"), m_c.convenio}, {QStringLiteral("D"), QDate::currentDate().addDays(-5)}});
        m_c.atendimentos << a;
        return a;
    }

    // An inpatient attendance with a treatment started two days ago: the audit screen drains the
    // exits of that treatment nobody closed into its bill.
    qint64 paraDrenar()
    {
        const qint64 a = um(m_tf, QStringLiteral("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CODIGOPLA, CONVENIO, A_DATAFAT) "
                                                 "VALUES (0, 1, 3, :C, CURRENT_DATE) RETURNING CODIGOCPS"),
                         {{QStringLiteral("C"), m_c.convenio}})
                             .toLongLong();
        // The treatment is the one base() created, whose number also travels to the workstations
        // in Cenario::texto(). It starts at 08:00 two days ago.
        faz(m_tf, QStringLiteral("INSERT INTO INTER2 (INTER2NO, CODIGOINT, PARCELA, TRATAMENTO, CONVENIO, A_DATA, A_HORA, FATURANO) "
                                 "VALUES (0, :A, 1, :T, :C, :D, '1899-12-30 08:00:00', 0)"),
            {{QStringLiteral("A"), a}, {QStringLiteral("T"), m_c.tratamento}, {QStringLiteral("C"), m_c.convenio},
             {QStringLiteral("D"), QDate::currentDate().addDays(-2)}});
        m_c.atendimentos << a;
        // Listed twice on purpose: `atendimentos` holds the attendances made by internado(),
        // paraDrenar() and prescricao(), `drenagem` just those meant for the audit screen.
        m_c.drenagem << a;
        return a;
    }

    // A quotation with a line for every product, the suppliers taken in turn. With 12 products and
    // 3 suppliers, product 0 goes to the first supplier, 1 to the second, 2 to the third, 3 to the
    // first again, so each supplier ends with four lines.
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

    // An outpatient's prescription of today with one part of two lines: a kit of one product,
    // then a kit of three, so that the conversion's second exit line is inside a kit.
    qint64 prescricaoComKit()
    {
        // prescricao() has already written the first line, with a one-product kit, under PARCELA
        // 1. The line added below uses the same PARCELA, which is what puts both lines into one
        // part.
        const qint64 n = prescricao();
        const qint64 k = um(m_tf, QStringLiteral("INSERT INTO PACOTE1 (PACOTE, NOME, UNITARIO, ATIVO) VALUES (0, 'KIT DE TRÊS', 'N', 'S') "
                                                 "RETURNING PACOTE"))
                             .toLongLong();
        // The kit takes the first three products, one unit of each; the second bound keeps the
        // loop inside a shorter product list.
        for (int i = 0; i < 3 && i < m_c.produtos.size(); ++i)
            faz(m_tf, QStringLiteral("INSERT INTO PACOTE2 (INDICE, PACOTE, CODIGO, QUANTIDADE, DISPENSAR) VALUES (0, :K, :P, 1, 'S')"),
                {{QStringLiteral("K"), k}, {QStringLiteral("P"), m_c.produtos.at(i)}});
        faz(m_tf, QStringLiteral("INSERT INTO NOTAMED2 (SEQUENCIA, A_NOTAMED, PARCELA, A_KITS, MEDICAMENT, QUANTIDADE, POSOLOGIA) "
                                 "VALUES (0, :N, 1, :K, 'ITEM', 1, '24/24 h')"),
            {{QStringLiteral("N"), n}, {QStringLiteral("K"), k}});
        return n;
    }

    // An outpatient's prescription of today with one part: one kit of one product.
    qint64 prescricao()
    {
        // CODIGOPLA is 1 here, against 3 for the inpatients, and no INTER2 row follows: this
        // attendance has no treatment.
        const qint64 a = um(m_tf, QStringLiteral("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CODIGOPLA, CONVENIO, A_DATAFAT) "
                                                 "VALUES (0, 1, 1, :C, CURRENT_DATE) RETURNING CODIGOCPS"),
                         {{QStringLiteral("C"), m_c.convenio}})
                             .toLongLong();
        m_c.atendimentos << a;
        const qint64 n = um(m_tf, QStringLiteral("INSERT INTO NOTAMED (A_NOTAMED, CODIGOCPS, DATAHORA, IMPRESSO) VALUES (0, :C, :D, 'S') "
                                                 "RETURNING A_NOTAMED"),
                            {{QStringLiteral("C"), a}, {QStringLiteral("D"), QDateTime(QDate::currentDate(), QTime(0, 30))}})
                             .toLongLong();
        // The kit is drawn at random from the one-product kits of base(), so `kits` must not be
        // empty here. The generator is seeded from the clock, and the choice differs from run to
        // run.
        faz(m_tf, QStringLiteral("INSERT INTO NOTAMED2 (SEQUENCIA, A_NOTAMED, PARCELA, A_KITS, MEDICAMENT, QUANTIDADE, POSOLOGIA) "
                                 "VALUES (0, :N, 1, :K, 'ITEM', 1, '24/24 h')"),
            {{QStringLiteral("N"), n}, {QStringLiteral("K"), m_c.kits.at(int(m_rng.bounded(m_c.kits.size())))}});
        return n;
    }

    void base(int estacoes)
    {
        // The highest numbers are read before the scenario writes anything, to mark where each
        // table stood. COALESCE gives 0 for an empty table, so the first document made there still
        // lies above the mark.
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
        // Read from the database rather than fixed like the ward's cost centre; stock 2 must
        // exist, otherwise this becomes 0.
        m_c.ccustoSatelite = um(m_tz, QStringLiteral("SELECT CCUSTO FROM ESTOQUE WHERE ESTOQUE = 2")).toInt();
        const int classe = um(m_tz, QStringLiteral("INSERT INTO CLASSES (CLASSE, NOME, ATIVO) VALUES (0, 'ESTRESSE', 'S') RETURNING CLASSE"))
                               .toInt();
        for (int i = 0; i < Produtos; ++i)
            m_c.produtos << um(m_tz, QStringLiteral("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, COD_EMBALAGEM, ATIVO, PODEPACIENTE, "
                                                    "MULTIDOSE, ALTAVIGILANCIA, MARCA) VALUES (0, :N, :C, (SELECT MIN(UNIDADE) FROM MEDIDAS), "
                                                    "'S', 'S', 'N', 'N', 'MARCA') RETURNING NUMERO"),
                                   {{QStringLiteral("N"), QStringLiteral("PRODUTO DE ESTRESSE %1").arg(i + 1)},
                                    {QStringLiteral("C"), classe}})
                                    .toLongLong();
        // Takes a block of free keys after the highest one in use: with 40 as the highest, the
        // three suppliers get 41, 42 and 43. Nobody else may be adding suppliers meanwhile, which
        // holds as no workstation has started.
        m_c.fornecedor = um(m_tz, QStringLiteral("SELECT COALESCE(MAX(FORNECEDOR), 0) + 1 FROM CADASTRO")).toLongLong();
        for (int i = 0; i < Fornecedores; ++i)
            faz(m_tz, QStringLiteral("INSERT INTO CADASTRO (FORNECEDOR, NOME, ATIVO, TIPO, CODIGO, A_CODIGO1) "
                                     "VALUES (:F, :N, 'S', 'Fornecedor', 1, 1)"),
                {{QStringLiteral("F"), m_c.fornecedor + i}, {QStringLiteral("N"), QStringLiteral("FORNECEDOR DE ESTRESSE %1").arg(i + 1)}});
        // The products are committed before the billing database refers to their numbers. The two
        // databases share no transaction, so a failure further down leaves these registers in
        // place.
        m_tz.commit();

        // The bill prices every product; the company posts exits and returns to the bill.
        faz(m_tf, QStringLiteral("UPDATE EMPRESAS SET IMPORTAFAR = 'S'"));
        m_c.convenio = um(m_tf, QStringLiteral("INSERT INTO CONVENIO (CONVENIO, A_NOME, FROMCONVENIO) VALUES (0, 'ESTRESSE', 1) "
                                             "RETURNING CONVENIO"))
                         .toInt();
        m_c.tratamento = um(m_tf, QStringLiteral("INSERT INTO TRATAMENTO (TRATAMENTO, NOME) VALUES (0, 'CLÍNICO DE ESTRESSE') "
                                               "RETURNING TRATAMENTO"))
                           .toInt();
        // MATMED, in the billing database, is keyed by the product number generated in the stock
        // database. A row with that number may already exist there, hence UPDATE OR INSERT, which
        // overwrites it instead of failing on a duplicate.
        for (qint64 p : m_c.produtos) {
            faz(m_tf, QStringLiteral("UPDATE OR INSERT INTO MATMED (CODIGOMM, A_NOME, A_CODAMB, A_ATIVO) VALUES (:P, 'ITEM', "
                                     "'70000001', 'S') MATCHING (CODIGOMM)"),
                {{QStringLiteral("P"), p}});
            // The price is dated long before the earliest treatment the scenario starts, five days
            // ago, so it is older than any item billed in the run.
            faz(m_tf, QStringLiteral("INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (0, :P, '2000-01-01', 7.5)"),
                {{QStringLiteral("P"), p}});
            // One kit per product, added in the same order, so kits[i] holds one unit of
            // produtos[i].
            const qint64 k = um(m_tf, QStringLiteral("INSERT INTO PACOTE1 (PACOTE, NOME, UNITARIO, ATIVO) VALUES (0, 'KIT DE ESTRESSE', 'N', 'S') "
                                                     "RETURNING PACOTE"))
                                 .toLongLong();
            faz(m_tf, QStringLiteral("INSERT INTO PACOTE2 (INDICE, PACOTE, CODIGO, QUANTIDADE, DISPENSAR) VALUES (0, :K, :P, 1, 'S')"),
                {{QStringLiteral("K"), k}, {QStringLiteral("P"), p}});
            m_c.kits << k;
        }
        m_tf.commit();
    }

    // Two separate commits, the stock database first; they are not atomic together. Call it after
    // the last row is written and before a workstation needs to read it.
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

// Packs the scenario into one command line argument for the workstation processes. Fields are
// known by position alone, so a change here needs the same change in de(), and no field may
// contain a semicolon. The supplier, the insurer, the kits and the return attendances are left
// out, so a workstation's copy does not have them.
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
                       lista({saidaAntes, devolucaoAntes, entradaAntes, ajusteAntes, pedidoAntes}),
                       lista(internados),
                       QString::number(tratamento)}
        .join(u';');
}

Cenario Cenario::de(const QString &texto)
{
    // Empty parts are kept, unlike in deLista(): an empty list, such as no attendances to drain,
    // must still hold its place or the later fields would shift.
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
    // Five marks in the order texto() wrote them. A mark of 0 is written as "0", so it is not
    // skipped and the others keep their places.
    const QList<qint64> antes = deLista(v.value(11));
    c.saidaAntes = antes.value(0);
    c.devolucaoAntes = antes.value(1);
    c.entradaAntes = antes.value(2);
    c.ajusteAntes = antes.value(3);
    c.pedidoAntes = antes.value(4);
    c.internados = deLista(v.value(12));
    c.tratamento = v.value(13).toInt();
    return c;
}

// Fills both databases and returns the scenario, with one plan in `planos` for each workstation
// process that will make documents. The paths, user and password in the result are still unset;
// the caller fills them in before it calls texto().
Cenario prepara(Database &zelva, Database &fatura, int estacoes, QStringList &planos)
{
    Cenario c;
    Semeador s(zelva, fatura, c);
    s.base(estacoes);
    for (int i = 0; i < estacoes; ++i)
        c.internados << s.internado();
    // The returns get attendances of their own, one per workstation, apart from those the ward
    // requests use.
    QList<qint64> devolucoes, drenagem;
    for (int i = 0; i < estacoes; ++i)
        devolucoes << s.internado();
    c.devolucoes = devolucoes;
    // Half the workstations plus one: 1 for a single workstation, 5 for 8. The number never
    // exceeds `estacoes`, so every attendance here finds a plan in the loop below.
    for (int i = 0; i < estacoes / 2 + 1; ++i)
        drenagem << s.paraDrenar();
    // The numbers of these quotations and of the prescriptions below are not kept in the scenario:
    // one quotation and four prescriptions per workstation, 8 and 32 for 8 workstations.
    for (int i = 0; i < estacoes; ++i)
        s.cotacao();
    for (int i = 0; i < 4 * estacoes; ++i)
        s.prescricao();
    // Must come before the return: the workstations are other processes and read these rows
    // through their own connections.
    s.commit();

    // What each workstation makes on its screens before the runs: the wards' requests (one in
    // six for the satellite), an attendance billed for every product and the return notes of
    // it, counts, and the audited treatment's exits nobody closes.
    planos.clear();
    // First the pharmacy's purchase, which the rest is issued from.
    planos << QStringLiteral("entrada:%1:%2").arg(c.fornecedor).arg(150 * estacoes);
    // With the purchase already in front, `planos` ends with estacoes + 1 entries. The purchase
    // brings 150 units per workstation into the plan, 1200 for 8.
    for (int i = 0; i < estacoes; ++i) {
        // Each plan starts its ward requests at another attendance and goes round: of 8
        // workstations, number 5 asks for 5, 6, 7, 0, 1 and so on. The 30 requests are thus spread
        // over all the inpatients, and the plans do not begin on the same one.
        QStringList p;
        for (int k = 0; k < 30; ++k)
            p << QStringLiteral("pedido:%1").arg(c.internados.at((i + k) % estacoes));
        for (int k = 0; k < 6; ++k)
            p << QStringLiteral("pedido:0");
        // The bill comes before the six notes, as they return what it issued; a plan is worked in
        // order.
        p << QStringLiteral("conta:%1").arg(devolucoes.at(i));
        for (int k = 0; k < 6; ++k)
            p << QStringLiteral("nota:%1").arg(devolucoes.at(i));
        p << QStringLiteral("ajuste:0") << QStringLiteral("ajuste:0");
        if (i < drenagem.size())
            p << QStringLiteral("drenagem:%1").arg(drenagem.at(i)) << QStringLiteral("drenagem:%1").arg(drenagem.at(i));
        // Commas separate items and colons the parts of an item. A plan has 45 items, or 47 with
        // the two drainage exits. The parent splits by the same comma to count what was asked and
        // to match it with what was made.
        planos << p.join(u',');
    }
    return c;
}

// Builds one set of 11 races and appends the documents they need to `plano`. The parent calls it
// twice with the same plan, so the positions of the second set go on from the first: the first set
// fills 0 to 10, the second starts at 11. It relies on the registers prepara() left in `c`.
QList<Corrida> preparaCorridas(Database &zelva, Database &fatura, Cenario &c, QStringList &plano)
{
    Semeador s(zelva, fatura, c);
    QList<Corrida> r;
    // The race takes the document the workstation makes for item `plano.size() - 1`.
    auto pede = [&](const QString &acao, const QString &item, int estoque) {
        plano << item;
        // The document is 0 for now; the parent replaces it with the number reported for this
        // position of the plan. If it is still 0 then, the race counts as violated.
        r << Corrida{acao, 0, estoque, int(plano.size()) - 1};
    };
    pede(QStringLiteral("servir"), QStringLiteral("pedido:%1").arg(s.internado()), c.farmacia);
    pede(QStringLiteral("fechar"), QStringLiteral("saida:%1").arg(s.internado()), c.farmacia);
    // Half the workstations close it, half delete it.
    pede(QStringLiteral("excluir"), QStringLiteral("saida:%1").arg(s.internado()), c.farmacia);
    {
        const qint64 a = s.internado();
        c.devolucoes << a;
        // Added straight to the plan, without a race, because the notes need a billed attendance
        // first. It still takes a position: in the first set the bill is 3 and the two notes are 4
        // and 5.
        plano << QStringLiteral("conta:%1").arg(a);
        pede(QStringLiteral("devolver"), QStringLiteral("nota:%1").arg(a), c.farmacia);
        // Half close the note, half delete it.
        pede(QStringLiteral("excluirNota"), QStringLiteral("nota:%1").arg(a), c.farmacia);
    }
    pede(QStringLiteral("receber"), QStringLiteral("transferencia:0"), c.satelite);
    pede(QStringLiteral("ajustar"), QStringLiteral("ajuste:0"), c.farmacia);
    // Half process the count, half delete it.
    pede(QStringLiteral("excluirAjuste"), QStringLiteral("ajuste:0"), c.farmacia);
    {
        // The race is for the attendance, whose number is known at once, so no plan position is
        // given. The two exits in the plan only give the drainage something to move into the bill.
        const qint64 a = s.paraDrenar();
        plano << QStringLiteral("drenagem:%1").arg(a) << QStringLiteral("drenagem:%1").arg(a);
        r << Corrida{QStringLiteral("drenar"), a, c.farmacia};
    }
    // Quotations and prescriptions are written with SQL, so these two races have their document
    // already and add nothing to the plan.
    r << Corrida{QStringLiteral("gerarAF"), s.cotacao(), c.farmacia};
    r << Corrida{QStringLiteral("converter"), s.prescricao(), c.farmacia};
    s.commit();
    return r;
}

// Prepares one or two documents and lists them in `quedas` as well. Unlike in preparaCorridas(),
// the document of "excluir" is a prescription here, not an exit, and no workstation plan is
// involved.
QList<Corrida> preparaQuedas(Database &zelva, Database &fatura, Cenario &c, bool exclusao)
{
    Semeador s(zelva, fatura, c);
    QList<Corrida> r;
    r << Corrida{QStringLiteral("converter"), s.prescricaoComKit(), c.farmacia};
    if (exclusao)
        r << Corrida{QStringLiteral("excluir"), s.prescricaoComKit(), c.farmacia};
    for (const Corrida &k : r)
        c.quedas << k.documento;
    s.commit();
    return r;
}

} // namespace estresse
