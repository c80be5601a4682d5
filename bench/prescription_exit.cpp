// Converts an outpatient's prescription part of 100 items (one kit of one product each) into an
// exit of stock 1 through the exit screen's prescriptions tab (PrescricoesSaida::DBGridPDblClick:
// the checks, the viewer confirmed, the header, the claim of the part, each item's line through
// the exit's own line rules), and writes the same header and lines raw, bound, each line
// committed, on its own attachment, in the same run on the same demo databases; prints both
// times and their ratio. A part of twice the items is converted too, and the growth of each side
// from one to the other is printed: a cost per line that does not depend on the exit's length
// grows by 2.
//
// Size: prescription_exit [items]. The databases are made by the project's tool: zelvaro-db
// create DIR --demo (found beside this program's build folder, or named by ZELVARO_DB_TOOL).

#include "BancadaDemo.h"

#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/TMostraPrescricao.h"
#include "issuing/TCad_Saida.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int CentroDeCustoDaAla = 8;

qint64 um(Transaction &tr, const QString &sql, const QVariantMap &params = {})
{
    Query q(tr);
    q.setSql(sql);
    for (auto i = params.begin(); i != params.end(); ++i)
        q.setParam(i.key(), i.value());
    const qint64 v = Convert::toInt64(q.singleValue());
    return v;
}

void faz(Transaction &tr, const QString &sql, const QVariantMap &params = {})
{
    Query q(tr);
    q.setSql(sql);
    for (auto i = params.begin(); i != params.end(); ++i)
        q.setParam(i.key(), i.value());
    q.exec();
}

struct Cenario {
    QList<qint64> produtos, kits;
    qint64 convenio = 0;
};

// Products that go to patients with a balance in stock 1 no run can exhaust, each priced in the
// bill and in a kit of its own.
Cenario criaCenario(Transaction &zel, Transaction &fat, int produtos)
{
    Cenario c;
    const qint64 classe = um(zel, QStringLiteral("INSERT INTO CLASSES (CLASSE, NOME, ATIVO) VALUES (0, 'BANCADA', 'S') "
                                                 "RETURNING CLASSE"));
    for (int i = 0; i < produtos; ++i) {
        const qint64 p = um(zel, QStringLiteral("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, COD_EMBALAGEM, ATIVO, PODEPACIENTE, "
                                                "MULTIDOSE, ALTAVIGILANCIA, MARCA) VALUES (0, :N, :C, (SELECT MIN(UNIDADE) "
                                                "FROM MEDIDAS), 'S', 'S', 'N', 'N', 'MARCA') RETURNING NUMERO"),
                            {{QStringLiteral("N"), QStringLiteral("PRODUTO DE BANCADA %1").arg(i + 1)},
                             {QStringLiteral("C"), classe}});
        faz(zel, QStringLiteral("INSERT INTO PRODSTOK (INDICE, PRODUTO, STOK, ATIVO, SALDOANTERIOR) VALUES (0, :P, 1, 'S', "
                                "1000000)"),
            {{QStringLiteral("P"), p}});
        c.produtos << p;
    }
    zel.commit();
    c.convenio = um(fat, QStringLiteral("INSERT INTO CONVENIO (CONVENIO, A_NOME, FROMCONVENIO) VALUES (0, 'BANCADA', 1) "
                                        "RETURNING CONVENIO"));
    for (qint64 p : c.produtos) {
        faz(fat, QStringLiteral("UPDATE OR INSERT INTO MATMED (CODIGOMM, A_NOME, A_CODAMB, A_ATIVO) VALUES (:P, 'ITEM', "
                                "'70000001', 'S') MATCHING (CODIGOMM)"),
            {{QStringLiteral("P"), p}});
        faz(fat, QStringLiteral("INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (0, :P, '2000-01-01', 7.5)"),
            {{QStringLiteral("P"), p}});
        const qint64 k = um(fat, QStringLiteral("INSERT INTO PACOTE1 (PACOTE, NOME, UNITARIO, ATIVO) VALUES (0, 'KIT DE "
                                                "BANCADA', 'N', 'S') RETURNING PACOTE"));
        faz(fat, QStringLiteral("INSERT INTO PACOTE2 (INDICE, PACOTE, CODIGO, QUANTIDADE, DISPENSAR) VALUES (0, :K, :P, 1, 'S')"),
            {{QStringLiteral("K"), k}, {QStringLiteral("P"), p}});
        c.kits << k;
    }
    fat.commit();
    return c;
}

// An outpatient's prescription of today with one part of `itens` kits.
qint64 criaPrescricao(Transaction &fat, const Cenario &c, int itens)
{
    const qint64 a = um(fat, QStringLiteral("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CODIGOPLA, CONVENIO, A_DATAFAT) "
                                            "VALUES (0, 1, 1, :C, CURRENT_DATE) RETURNING CODIGOCPS"),
                        {{QStringLiteral("C"), c.convenio}});
    const qint64 n = um(fat, QStringLiteral("INSERT INTO NOTAMED (A_NOTAMED, CODIGOCPS, DATAHORA, IMPRESSO) VALUES (0, :C, :D, "
                                            "'S') RETURNING A_NOTAMED"),
                        {{QStringLiteral("C"), a}, {QStringLiteral("D"), QDateTime(QDate::currentDate(), QTime(0, 30))}});
    for (int i = 0; i < itens; ++i)
        faz(fat, QStringLiteral("INSERT INTO NOTAMED2 (SEQUENCIA, A_NOTAMED, PARCELA, A_KITS, MEDICAMENT, QUANTIDADE, "
                                "POSOLOGIA) VALUES (0, :N, 1, :K, 'ITEM', 1, '24/24 h')"),
            {{QStringLiteral("N"), n}, {QStringLiteral("K"), c.kits.at(i % c.kits.size())}});
    fat.commit();
    return n;
}

// The part found in the tab's list and double clicked.
double pelaTela(TCad_Saida &s, qint64 prescricao)
{
    s.Prescricoes.w_ProcessaClick();
    if (!s.Prescricoes.NotaMed.locate(QStringLiteral("A_NOTAMED;PARCELA"), QVariantList{prescricao, 1}))
        throw DataError(QStringLiteral("prescription %1 not in the tab's list").arg(prescricao));
    QElapsedTimer t;
    t.start();
    s.Prescricoes.DBGridPDblClick();
    return double(t.nsecsElapsed()) / 1e6;
}

// The same writes, bound: the part's items with their kits' products read, the header, per item
// the product and balance read and the line inserted and committed.
double direto(Transaction &zel, Transaction &fat, qint64 prescricao)
{
    QElapsedTimer t;
    t.start();
    QList<std::pair<qint64, double>> itens;
    Query q(fat);
    q.setSql(QStringLiteral("SELECT K.CODIGO, N.QUANTIDADE * K.QUANTIDADE FROM NOTAMED2 N JOIN PACOTE2 K ON K.PACOTE = "
                            "N.A_KITS WHERE N.A_NOTAMED = :N AND N.PARCELA = 1 ORDER BY N.SEQUENCIA"));
    q.setParam(QStringLiteral("N"), prescricao);
    for (q.open(); !q.eof(); q.next())
        itens.append({Convert::toInt64(q.value(0)), Convert::toDouble(q.value(1))});
    q.close();
    fat.commit();
    const qint64 cod = um(zel, QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, PEDIDO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, "
                                              "STOK, TIPOSAIDA, CODIGOINT, TRATAMENTO) VALUES (0, 1, :CC, CURRENT_DATE, "
                                              "CURRENT_TIMESTAMP, 1, 1, '1', '1', 0, 0) RETURNING CODSAIDA"),
                          {{QStringLiteral("CC"), CentroDeCustoDaAla}});
    zel.commitRetaining();
    Query prod(zel);
    prod.setSql(QStringLiteral("SELECT A_NOME, ATIVO, PODEPACIENTE, CONTROLADO FROM PRODUTOS WHERE NUMERO = :P"));
    Query saldo(zel);
    saldo.setSql(QStringLiteral("SELECT SALDO FROM PRODSTOK WHERE PRODUTO = :P AND STOK = 1"));
    Query ins(zel);
    ins.setSql(QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, CODIGO, QUANTIDADE, CUSTO, FATOR, MOVSTOK, "
                              "CCUSTO, DATA, USER1, DATAUSER1) VALUES (0, :C, :P, 1, :Q, 0, 1, '1', :CC, CURRENT_DATE, 1, "
                              "CURRENT_TIMESTAMP)"));
    for (const auto &[produto, quantidade] : itens) {
        prod.setParam(QStringLiteral("P"), produto);
        prod.open();
        prod.close();
        saldo.setParam(QStringLiteral("P"), produto);
        saldo.singleValue();
        ins.setParam(QStringLiteral("C"), cod);
        ins.setParam(QStringLiteral("P"), produto);
        ins.setParam(QStringLiteral("Q"), quantidade);
        ins.setParam(QStringLiteral("CC"), CentroDeCustoDaAla);
        ins.exec();
        zel.commitRetaining();
    }
    zel.commit();
    return double(t.nsecsElapsed()) / 1e6;
}

qint64 ultimaSaida(Transaction &tr)
{
    const qint64 n = um(tr, QStringLiteral("SELECT COALESCE(MAX(CODSAIDA), 0) FROM SAIDA1"));
    tr.commit();
    return n;
}

int linhasDaSaida(Transaction &tr, qint64 saida)
{
    const int n = int(um(tr, QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = :C"), {{QStringLiteral("C"), saida}}));
    tr.commit();
    return n;
}

int executa(int itens)
{
    ProgramaDeBancada programa;
    if (!programa.inicia())
        return 1;
    Database zelva(QStringLiteral("bruto_zelva"));
    zelva.setPath(programa.sgbd().Zelva().path());
    Database fatura(QStringLiteral("bruto_fatura"));
    fatura.setPath(programa.sgbd().Fatura().path());
    Transaction trZelva(zelva), trFatura(fatura);
    const Cenario c = criaCenario(trZelva, trFatura, 2 * itens);

    // The prescription viewer as a user confirms it: the ward's cost centre, then OK.
    TMostraPrescricao::MostraJanela = [](TMostraPrescricao &v) {
        v.FormActivate();
        v.CCusto = CentroDeCustoDaAla;
        return v.BitBtn1Click();
    };
    TCad_Saida s(programa.dados());
    s.Cria();
    s.Config.DISPENSAQUANTTOTAL = QStringLiteral("N");
    s.Prescricoes.FiltroPrescricao.de = QDate::currentDate();
    s.Prescricoes.FiltroPrescricao.ate = QDate::currentDate();
    s.Prescricoes.FiltroPrescricao.eletivo = s.Prescricoes.FiltroPrescricao.emergencia = true;
    s.Prescricoes.ImprimeFicha = [](const RelatoriosPrescricao::PedidoPrescricao &) { return true; };
    if (!s.Saida1.active())
        s.Saida1.open();

    const auto converte = [&](int n, double &ms) {
        const qint64 antes = ultimaSaida(trZelva);
        ms = pelaTela(s, criaPrescricao(trFatura, c, n));
        const qint64 feita = ultimaSaida(trZelva);
        const int linhas = feita > antes ? linhasDaSaida(trZelva, feita) : 0;
        if (linhas != n) {
            std::fprintf(stderr, "a part of %d items became %d exit lines\n", n, linhas);
            return false;
        }
        return true;
    };
    // Warm both paths before measuring.
    double aquece = 0;
    if (!converte(10, aquece))
        return 1;
    direto(trZelva, trFatura, criaPrescricao(trFatura, c, 10));
    MedidaDoLote medidas[2];
    for (int tamanho = 0; tamanho < 2; ++tamanho) {
        const int n = itens << tamanho;
        MedidaDoLote &m = medidas[tamanho];
        for (int vez = 0; vez < 3; ++vez) {
            double t = 0;
            if (!converte(n, t))
                return 1;
            const double r = direto(trZelva, trFatura, criaPrescricao(trFatura, c, n));
            m.junta(t, r);
        }
    }
    TMostraPrescricao::MostraJanela = nullptr;
    imprimeCrescimento("prescription part of %d items into an exit", "TCad_Saida", "raw statements", "items", itens,
                       medidas);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int itens = argc > 1 ? std::atoi(argv[1]) : 0;
    return rodaBancada([itens] { return executa(itens > 0 ? itens : 100); }, "the conversion was refused");
}
