// The kit list with values ("Listagem de Pacotes") over the demo databases grown by 2,000 active
// kits of 20 lines each (2 procedures by fee-table relation, 2 procedures of each of two plans,
// 12 materials and an extra item for each plan), printed for one of the two plans: TListaKits
// laid out through the report engine, against the same statements and procedure calls run raw
// through the data layer in the same run (each statement prepared once, each material priced
// once, as the report does). Prints the median of 3 runs of each and their ratio. KITS sets the
// number of kits.

#include "BancadaDemo.h"

#include "registers/OpcoesPacotes.h"
#include "registers/TListaKits.h"
#include "report/ReportDocument.h"

#include "BancadaSql.h"

#include <QElapsedTimer>
#include <QHash>
#include <QProcessEnvironment>

#include <vector>

namespace {

// Compares the laid-out kit list with the bare cost of the statements behind it. criaKits fills
// the tables and returns the keys of the new plans and fee table; cru then walks the kits with
// nested queries for the first plan, while relatorio has an already configured TListaKits build
// its pages. Both count the lines they handle, and main prints times only when the two counts
// agree. The kit group and the first plan must be the same on both sides, or they would be
// measuring different work.
constexpr int Rodadas = 3;
// This text is stored in every new kit, bound in the raw kit query and given to the report as its
// filter, which keeps kits of other groups out of both counts.
const QString Grupo = QStringLiteral("Bancada");

// A missing, non-numeric, zero or negative KITS falls back to 2000: "500" gives 500, while "0" and
// "abc" both give 2000.
int quantosKits()
{
    bool ok = false;
    const int n = QProcessEnvironment::systemEnvironment().value(QStringLiteral("KITS")).toInt(&ok);
    return ok && n > 0 ? n : 2000;
}

// plano1 is the plan both passes print. plano2 exists so that every kit also holds rows the plan
// filter has to leave out. tabela is the fee table the two plans share.
struct Base {
    qint64 plano1 = 0, plano2 = 0, tabela = 0;
};

Base criaKits(Transaction &fatura, int kits)
{
    Base b;
    b.tabela = valor(fatura, QStringLiteral("INSERT INTO TABELAHON (NUMERO, DESCRICAO, PADRAO) VALUES (0, 'BANCADA', '4') "
                                            "RETURNING NUMERO"));
    // The single arg call replaces both %1 markers, so TABHON and TABTAXA point to the same new
    // fee table.
    b.plano1 = valor(fatura, QStringLiteral("INSERT INTO CONVENIO (CONVENIO, A_NOME, TABHON, TABTAXA, TABCBHPM) "
                                            "VALUES ((SELECT MAX(CONVENIO) + 1 FROM CONVENIO), 'BANCADA UM', %1, %1, 0) "
                                            "RETURNING CONVENIO")
                                 .arg(b.tabela));
    // Runs after the first insert in the same transaction, so its MAX already counts that plan: if
    // the highest number was 7, the plans become 8 and 9.
    b.plano2 = valor(fatura, QStringLiteral("INSERT INTO CONVENIO (CONVENIO, A_NOME, TABHON, TABTAXA, TABCBHPM) "
                                            "VALUES ((SELECT MAX(CONVENIO) + 1 FROM CONVENIO), 'BANCADA DOIS', %1, %1, 0) "
                                            "RETURNING CONVENIO")
                                 .arg(b.tabela));
    // AMB99 holds the code that leads from this relation to a row of SERVICOS. It must equal the
    // code of the first service created below, or the raw service lookup would find nothing.
    const qint64 relacao = valor(fatura, QStringLiteral("INSERT INTO TABHONREL (CODIGO, PROCEDIMENTO, AMB99) "
                                                        "VALUES (0, 'CONSULTA DE BANCADA', '90000001') RETURNING CODIGO"));
    // codAmb is quoted by the template, but resto goes in as ready SQL and must supply six values
    // in column order, from A_NOME to A_PORTE. The two-argument arg fills %2 and %3 in one pass,
    // so a percent marker inside one text is not replaced by the other.
    auto servico = [&](const QString &codAmb, const QString &resto) {
        return valor(fatura, QStringLiteral("INSERT INTO SERVICOS (CODIGOSERV, TABELA, A_CODAMB, A_NOME, CH, A_FILME, A_TIPO, "
                                            "A_AUXILIO, A_PORTE) VALUES ((SELECT COALESCE(MAX(CODIGOSERV), 0) + 1 FROM "
                                            "SERVICOS), %1, '%2', %3) RETURNING CODIGOSERV")
                                 .arg(b.tabela)
                                 .arg(codAmb, resto));
    };
    // The number returned is not kept, because PACOTE5 reaches this service through the relation's
    // code. The next two are kept, as PACOTE3 stores CODIGOSERV itself.
    servico(QStringLiteral("90000001"), QStringLiteral("'CONSULTA', 150, 0, NULL, NULL, NULL"));
    const qint64 cirurgia = servico(QStringLiteral("90000002"), QStringLiteral("'CIRURGIA', 800, 40, 'C', 2, '5'"));
    const qint64 taxa = servico(QStringLiteral("90000003"), QStringLiteral("'TAXA', 60, 0, 'T', 0, '1'"));
    // Builds all kits in one server-side block, avoiding a client call per row. The starting
    // material shifts by MOD(I, 5), so kit 0 takes items 1 to 12 of MATMED and kit 4 items 5 to
    // 16: at most 16 different materials in all. After the FOR loop M still holds the last
    // material, which becomes the extra item of both plans. The arg calls must stay in the order
    // %1 to %7, since each fills the lowest marker left.
    executa(fatura,
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE K INTEGER; DECLARE M INTEGER; BEGIN "
                "WHILE (I < %1) DO BEGIN "
                "INSERT INTO PACOTE1 (PACOTE, NOME, ATIVO, GRUPO) VALUES (0, 'KIT DE BANCADA ' || :I, 'S', '%2') "
                "RETURNING PACOTE INTO :K; "
                "INSERT INTO PACOTE5 (INDICE, PACOTE, A_CODAMB, CODIGOAMB, QUANTIDADE) VALUES (0, :K, '90000001', %3, 1); "
                "INSERT INTO PACOTE5 (INDICE, PACOTE, A_CODAMB, CODIGOAMB, QUANTIDADE) VALUES (0, :K, '90000001', %3, 2); "
                "INSERT INTO PACOTE3 (INDICE, PACOTE, CONVENIO, CODIGOAMB, CODIGOSERV, QUANTIDADE) VALUES (0, :K, %4, '90000002', %6, 1); "
                "INSERT INTO PACOTE3 (INDICE, PACOTE, CONVENIO, CODIGOAMB, CODIGOSERV, QUANTIDADE) VALUES (0, :K, %4, '90000003', %7, 2); "
                "INSERT INTO PACOTE3 (INDICE, PACOTE, CONVENIO, CODIGOAMB, CODIGOSERV, QUANTIDADE) VALUES (0, :K, %5, '90000002', %6, 1); "
                "INSERT INTO PACOTE3 (INDICE, PACOTE, CONVENIO, CODIGOAMB, CODIGOSERV, QUANTIDADE) VALUES (0, :K, %5, '90000003', %7, 2); "
                "FOR SELECT FIRST 12 SKIP (MOD(:I, 5)) CODIGOMM FROM MATMED ORDER BY CODIGOMM INTO :M DO "
                "INSERT INTO PACOTE2 (INDICE, PACOTE, CODIGO, QUANTIDADE) VALUES (0, :K, :M, 1 + MOD(:M, 3)); "
                "INSERT INTO PACOTEEXTRA (INDICE, PACOTE, CONVENIO, CODIGOMM, QUANTIDADE, TIPO, USER1, DATA1) "
                "VALUES (0, :K, %4, :M, 1, '+', 1, CURRENT_TIMESTAMP); "
                "INSERT INTO PACOTEEXTRA (INDICE, PACOTE, CONVENIO, CODIGOMM, QUANTIDADE, TIPO, USER1, DATA1) "
                "VALUES (0, :K, %5, :M, 1, '-', 1, CURRENT_TIMESTAMP); "
                "I = I + 1; END END")
                .arg(kits)
                .arg(Grupo)
                .arg(relacao)
                .arg(b.plano1)
                .arg(b.plano2)
                .arg(cirurgia)
                .arg(taxa));
    return b;
}

// Counts one line for each page item named w_Quant, adding the comparison's true or false as 1 or
// 0. The count is taken inside the timed span, so its small cost belongs to the report. Renaming
// that element in the report would bring the count to zero and make main fail.
double relatorio(TListaKits &r, int &linhas)
{
    QElapsedTimer c;
    c.start();
    const ReportDocument doc = r.prepare();
    linhas = 0;
    for (const ReportPage &p : doc.pages)
        for (const ReportItem &i : p.items)
            linhas += i.element == u"w_Quant";
    return c.nsecsElapsed() / 1e6;
}

// Follows the report's reading order: the fee table once, then for each kit its procedures by
// relation, its procedures for the plan, its materials and its extras. linhas grows by one per row
// of these four lists, so a kit gives 2 + 2 + 12 + 1 = 17 lines for one plan, and 2000 kits give
// 34,000 when MATMED has at least 16 items.
double cru(Transaction &fatura, const Base &b, int &linhas)
{
    QElapsedTimer c;
    c.start();
    linhas = 0;
    // Taken once, so that every price in the pass is asked for the same day even if midnight goes
    // by.
    const QDate hoje = QDate::currentDate();
    Query kits(fatura), proc5(fatura), padrao(fatura), servico(fatura), valor5(fatura), proc3(fatura), valor3(fatura),
        materiais(fatura), extras(fatura), precoPlano(fatura), preco(fatura);
    // A kit whose ATIVO is NULL counts as active. The NULL test is needed because NULL <> 'N' is
    // not true in SQL.
    kits.setSql(QStringLiteral("SELECT Pacote1.PACOTE, Pacote1.NOME FROM PACOTE1 Pacote1 WHERE (PACOTE1.GRUPO = :GRUPO) "
                               "AND ((Pacote1.ATIVO <> 'N') OR (Pacote1.ATIVO IS NULL)) ORDER BY Pacote1.NOME"));
    proc5.setSql(QStringLiteral("SELECT PACOTE5.QUANTIDADE, PACOTE5.A_CODAMB, TABHONREL.* FROM PACOTE5 INNER JOIN TABHONREL "
                                "ON (TABHONREL.CODIGO = PACOTE5.CODIGOAMB) WHERE PACOTE5.PACOTE = :PACOTE "
                                "ORDER BY TABHONREL.PROCEDIMENTO"));
    padrao.setSql(QStringLiteral("SELECT PADRAO FROM TABELAHON WHERE NUMERO = :NUMERO"));
    servico.setSql(QStringLiteral("SELECT FIRST 1 A_NOME, A_CODAMB FROM SERVICOS Servicos WHERE Servicos.A_CODAMB = :A_CODAMB "
                                  "and Servicos.TABELA = :TABELA"));
    valor5.setSql(QStringLiteral("select valor+ filme+ porte+aux1+aux2+aux3 valor from valoramb_2020(:A_CODAMB, :CONVENIO, "
                                 "'N', :DATA, 1, 0)"));
    proc3.setSql(QStringLiteral("SELECT PACOTE3.CONVENIO, PACOTE3.CODIGOAMB, PACOTE3.QUANTIDADE, Servicos.A_NOME, "
                                "Servicos.A_TIPO, Servicos.A_AUXILIO, Servicos.A_PORTE, Servicos.TOTAL, Convenio.A_NOME CONVNOME "
                                "FROM PACOTE3 INNER JOIN SERVICOS Servicos ON (Servicos.CODIGOSERV = PACOTE3.CODIGOSERV) "
                                "LEFT JOIN CONVENIO Convenio ON (Convenio.CONVENIO = PACOTE3.CONVENIO) "
                                "WHERE PACOTE3.PACOTE = :PACOTE AND PACOTE3.CONVENIO = :CONVENIO ORDER BY Convenio.A_NOME"));
    valor3.setSql(QStringLiteral("select * from valoramb_2020(:a_codamb, :convenio, 'N', :DATA, 1, 0)"));
    materiais.setSql(QStringLiteral("SELECT PACOTE2.CODIGO, PACOTE2.QUANTIDADE, MatMed.A_NOME, MatMed.DIVISOR FROM PACOTE2 "
                                    "INNER JOIN MATMED MatMed ON (MatMed.CODIGOMM = PACOTE2.CODIGO) WHERE PACOTE2.PACOTE = "
                                    ":PACOTE ORDER BY MatMed.A_NOME"));
    extras.setSql(QStringLiteral("SELECT P.CODIGOMM, P.QUANTIDADE, P.TIPO, MatMed.A_NOME, MatMed.DIVISOR, Convenio.A_NOME "
                                 "FROM PACOTEEXTRA P INNER JOIN MATMED MatMed ON (MatMed.CODIGOMM = P.CODIGOMM) "
                                 "LEFT JOIN CONVENIO Convenio ON (Convenio.CONVENIO = P.CONVENIO) "
                                 "WHERE P.PACOTE = :PACOTE AND P.CONVENIO = :CONVENIO ORDER BY P.CODIGOMM"));
    // Takes the newest positive plan price that is not dated in the future. Undated prices are
    // accepted as well.
    precoPlano.setSql(QStringLiteral("SELECT FIRST 1 VALOR FROM MATMEDCONV WHERE CODIGOMM = :CODIGOMM AND CONVENIO = "
                                     ":CONVENIO AND (VALOR>0) AND ((DATA <= :DATA) OR (DATA IS NULL)) ORDER BY DATA DESC"));
    preco.setSql(QStringLiteral("SELECT FIRST 1 PRECO FROM MATMEDP WHERE CODIGOMM = :CODIGOMM AND DATA <= :DATA "
                                "ORDER BY DATA DESC"));
    // Used as a set: only the keys matter. It is local to the call, so each run pays for its own
    // price lookups again instead of gaining from the one before.
    QHash<int, bool> precificados;
    auto precifica = [&](int codigo) {
        if (precificados.contains(codigo))
            return;
        precificados.insert(codigo, true);
        // Both lookups run for each new material, whether or not the plan has a price of its own.
        precoPlano.setParam(QStringLiteral("CODIGOMM"), codigo);
        precoPlano.setParam(QStringLiteral("CONVENIO"), b.plano1);
        precoPlano.setParam(QStringLiteral("DATA"), hoje);
        leTodas(precoPlano);
        preco.setParam(QStringLiteral("CODIGOMM"), codigo);
        preco.setParam(QStringLiteral("DATA"), hoje);
        leTodas(preco);
    };
    padrao.setParam(QStringLiteral("NUMERO"), b.tabela);
    leTodas(padrao);
    kits.setParam(QStringLiteral("GRUPO"), Grupo);
    // This cursor stays open while the inner queries run on the same transaction, so nothing
    // inside the loop may commit it.
    for (kits.open(); !kits.eof(); kits.next()) {
        const QVariant kit = kits.value(0);
        proc5.setParam(QStringLiteral("PACOTE"), kit);
        for (proc5.open(); !proc5.eof(); proc5.next(), ++linhas) {
            // The code comes from the relation row, not from the A_CODAMB stored in the kit line,
            // and serves both the service lookup and the price procedure.
            const QVariant codigo = proc5.fieldByName("AMB99").value();
            servico.setParam(QStringLiteral("A_CODAMB"), codigo);
            servico.setParam(QStringLiteral("TABELA"), b.tabela);
            leTodas(servico);
            valor5.setParam(QStringLiteral("A_CODAMB"), codigo);
            valor5.setParam(QStringLiteral("CONVENIO"), b.plano1);
            valor5.setParam(QStringLiteral("DATA"), hoje);
            leTodas(valor5);
        }
        // The statement is opened again with the next kit's number, so its cursor is closed first.
        // The other three lists do the same.
        proc5.close();
        proc3.setParam(QStringLiteral("PACOTE"), kit);
        proc3.setParam(QStringLiteral("CONVENIO"), b.plano1);
        for (proc3.open(); !proc3.eof(); proc3.next(), ++linhas) {
            for (int i = 0; i < proc3.fieldCount(); ++i)
                proc3.field(i).value();
            // Positions follow the select list of proc3: 1 is CODIGOAMB and 0 is CONVENIO.
            // Changing the order of those columns would swap or spoil the arguments.
            valor3.setParam(QStringLiteral("a_codamb"), proc3.value(1));
            valor3.setParam(QStringLiteral("convenio"), proc3.value(0));
            valor3.setParam(QStringLiteral("DATA"), hoje);
            leTodas(valor3);
        }
        proc3.close();
        materiais.setParam(QStringLiteral("PACOTE"), kit);
        for (materiais.open(); !materiais.eof(); materiais.next(), ++linhas)
            precifica(materiais.field(0).asInteger());
        materiais.close();
        extras.setParam(QStringLiteral("PACOTE"), kit);
        extras.setParam(QStringLiteral("CONVENIO"), b.plano1);
        // The extra item repeats the last material of the kit, which the loop above has already
        // priced, so precifica returns at once and the row adds a line but no price query.
        for (extras.open(); !extras.eof(); extras.next(), ++linhas)
            precifica(extras.field(0).asInteger());
        extras.close();
    }
    kits.close();
    return c.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return rodaBancada([] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        TSGBD &sgbd = programa.sgbd();
        const int kits = quantosKits();
        const Base base = criaKits(sgbd.TransFatura(), kits);

        TDados &dados = programa.dados();
        // Opened after criaKits because the plan to be located is one of those just inserted. The
        // dataset has to be open before locate can place it on that row.
        dados.Convenio().open();
        dados.Convenio().locate(QStringLiteral("CONVENIO"), base.plano1);
        TListaKits lista(dados);
        OpcoesPacotes o;
        o.grupo = Grupo;
        o.convenio = int(base.plano1);
        // The options are applied once; relatorio then calls prepare again in each round.
        lista.Prepara(o);

        std::vector<double> tempoRelatorio, tempoCru;
        int linhasRelatorio = 0, linhasCru = 0;
        for (int i = 0; i < Rodadas; ++i) {
            // The raw pass goes first in every round, and there is no separate warm-up. With three
            // runs the median drops a slow first one: 900, 500 and 520 ms give 520.
            tempoCru.push_back(cru(sgbd.TransFatura(), base, linhasCru));
            tempoRelatorio.push_back(relatorio(lista, linhasRelatorio));
        }
        // Each call resets its counter, so this compares the last round. Unequal counts mean the
        // two sides did different work, and the ratio would say nothing.
        if (linhasRelatorio != linhasCru) {
            std::fprintf(stderr, "lines: report %d, raw %d\n", linhasRelatorio, linhasCru);
            return 1;
        }
        std::printf("%d kits, %d lines printed for one plan: raw %.1f ms, report %.1f ms\n", kits, linhasCru,
                    mediana(tempoCru), mediana(tempoRelatorio));
        std::printf("ratio: %.2f\n", mediana(tempoRelatorio) / mediana(tempoCru));
        return 0;
    });
}
