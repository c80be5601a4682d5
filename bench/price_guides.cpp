// Types keystroke sequences into the billing-side pickers over a main database of their
// own (the project's schema) holding 100,000 rows each in SERVICOS, MATMED (with a dated price
// in MATMEDP for each item and a plan price for one in ten), SIMPRO and BRASINDICE, and
// measures for each keystroke the timer's search up to the first page of rows read through
// the logic (the billing-item picker with "Mostrar Valores" on, so each row is priced; the
// Brasíndice guide both on its own screen and as the generic lookup's kind), against
// the same statements with the same bound values run raw through the data layer in the same
// run. Prints the median per keystroke of both for each picker, their ratios, the median of
// the statements without the keys the name index narrowed them to (the whole-table searches
// the index spares) and the slowest keystroke, and last the largest ratio.

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "lookups/TConsulta.h"
#include "lookups/TConsultaBrasIndice.h"
#include "lookups/TConsultaMatMed2.h"
#include "lookups/TConsultaProc.h"
#include "lookups/TSimpro.h"

#include "ScriptRunner.h"
#include "SchemaFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Linhas = 100000;
// Both sides stop at this many rows, which keeps the logic and the raw run comparable.
constexpr int Pagina = 18;

// Takes its vector by value, so sorting leaves the caller's samples in the order measured. An even
// count averages the two middle values, as 1, 2, 3, 4 gives 2.5, and an empty vector gives 0.
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Names as the guides hold them: a substance or material, a strength and a form.
const QString nomes = QStringLiteral(
    "S = 'DIPIRONA    AMOXICILINA CEFTRIAXONA PARACETAMOLOMEPRAZOL   DIAZEPAM    DICLOFENACO "
    "INSULINA    HEPARINA    SORO FISIOLMETFORMINA  CATETER     SERINGA     EQUIPO      LUVA        "
    "SONDA       GAZE        AGULHA      CURATIVO    GESSO       '; "
    "F = 'COMPRIMIDO  AMPOLA      FRASCO      SOLUCAO ORALCAPSULA     BOLSA       '; "
    "M = '5    10   20   25   50   100  250  500  1000 '; ");
// An SQL expression that works only inside the block enche builds, since it reads that block's I,
// S, M and F. Pieces are cut by position, in steps of 12, 5 and 12 characters. The combinations
// repeat after 20 * 9 * 6 = 1080 rows, when the closing number goes up by one. Row 181 takes
// substance 1, strength 0 and form 1, and becomes "AMOXICILINA 5 MG AMPOLA 1".
const QString nome = QStringLiteral("TRIM(SUBSTRING(:S FROM MOD(:I, 20) * 12 + 1 FOR 12)) || ' ' || "
                                    "TRIM(SUBSTRING(:M FROM MOD(:I / 20, 9) * 5 + 1 FOR 5)) || ' MG ' || "
                                    "TRIM(SUBSTRING(:F FROM MOD(:I / 180, 6) * 12 + 1 FOR 12)) || ' ' || (:I / 1080 + 1)");

// Fills a table with one EXECUTE BLOCK, so the loop runs in the server and not as one round trip
// per row. The text in insercoes is pasted into the loop body: it must be a whole statement with
// its own semicolon, and may use :I, :S, :F and :M.
void enche(Database &db, const QString &insercoes)
{
    // arg binds to the WHILE literal alone, so a percent sign in insercoes would not be taken for
    // a placeholder.
    db.executeImmediate(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE S VARCHAR(400); "
                                       "DECLARE F VARCHAR(200); DECLARE M VARCHAR(60); BEGIN ")
                        + nomes + QStringLiteral("WHILE (I < %1) DO BEGIN ").arg(Linhas) + insercoes
                        + QStringLiteral(" I = I + 1; END END"));
}

// Order matters here: the two price tables are filled by selecting from MATMED, so they come after
// it.
void criaGuias(Database &db)
{
    db.executeImmediate("INSERT INTO TABELAHON (DESCRICAO, PADRAO, TIPO) VALUES ('CBHPM', '8', 'H')");
    db.executeImmediate("INSERT INTO TABELAHON (DESCRICAO, PADRAO, TIPO) VALUES ('TAXAS', '1', 'T')");
    // This plan's TABHON 1 and TABTAXA 2 are the same two numbers the SERVICOS rows carry in
    // TABELA. Its CONVENIO 1 is the one main locates and the raw pricing binds.
    db.executeImmediate("INSERT INTO CONVENIO (CONVENIO, A_NOME, LIBERADO, FROMCONVENIO, TABHON, TABCBHPM, TABTAXA, "
                        "SIMPRO, SIMPROX) VALUES (1, 'PLANO', 'N', 1, 1, 0, 2, 15, 'S')");
    // Rows alternate between type C in table 1 and type T in table 2, and every 13th is inactive.
    // The code is the row number padded with threes: row 10000 gets 33310000, so typing "3331"
    // matches the codes of rows 10000 to 19999.
    enche(db, QStringLiteral("INSERT INTO SERVICOS (A_TIPO, TABELA, A_CODAMB, A_NOME, APELIDO, LAB, GRUPO, ATIVO) "
                             "VALUES (IIF(MOD(:I, 2) = 0, 'C', 'T'), MOD(:I, 2) + 1, LPAD(:I, 8, '3'), ")
                  + nome
                  + QStringLiteral(", SUBSTRING(") + nome
                  + QStringLiteral(" FROM 1 FOR 40), 'L' || MOD(:I, 997), 'C', IIF(MOD(:I, 13) = 0, 'N', 'S'));"));
    // The generated name is cut to 50 characters. One row in eleven, starting with row 0, is
    // inactive.
    enche(db, QStringLiteral("INSERT INTO MATMED (A_NOME, APRESENTA, A_LABO, A_ATIVO, A_CODAMB, GENERICO) VALUES (")
                  + QStringLiteral("SUBSTRING(") + nome
                  + QStringLiteral(" FROM 1 FOR 50), 'UN', 'LAB ' || MOD(:I, 37), IIF(MOD(:I, 11) = 0, 'N', 'S'), "
                                   "IIF(MOD(:I, 3) = 0, '72140046', '72140011'), IIF(MOD(:I, 2) = 0, 'S', 'N'));"));
    // Dates go back 0 to 299 days from today, never forward, so a search for the latest price up
    // to today finds one for each item. Item 700 is dated 100 days ago and costs 700 / 7.0 = 100.
    db.executeImmediate("INSERT INTO MATMEDP (CODIGOMM, DATA, PRECO) "
                        "SELECT CODIGOMM, CURRENT_DATE - MOD(CODIGOMM, 300), MOD(CODIGOMM, 977) / 7.0 FROM MATMED");
    // Only items whose code is a multiple of ten get a plan price; the others make the pricing go
    // on to the dated one.
    db.executeImmediate("INSERT INTO MATMEDCONV (CONVENIO, CODIGOMM, VALOR) "
                        "SELECT 1, CODIGOMM, MOD(CODIGOMM, 501) / 3.0 FROM MATMED WHERE MOD(CODIGOMM, 10) = 0");
    // Every fourth code is padded to ten digits and the rest to six: row 4 gets 0000000005 and row
    // 5 gets 000006. The largest number, 100000, still fits in six, so no code is cut.
    enche(db, QStringLiteral("INSERT INTO SIMPRO (CD_SIMPRO, DESCRICAO, PC_FR_FAB, TP_EMBAL, TUSS, PAGINA) VALUES ("
                             "LPAD(:I + 1, IIF(MOD(:I, 4) = 0, 10, 6), '0'), ")
                  + nome + QStringLiteral(", MOD(:I, 977) / 7.0, 'UN', LPAD(:I, 8, '7'), MOD(:I, 500));"));
    // The presentation repeats the form used in the name, followed by the row number modulo 50:
    // row 181 has "AMPOLA 31".
    enche(db, QStringLiteral("INSERT INTO BRASINDICE (ITEM, APRESENTACAO, LABORATORIO, PRECO, TUSS, TISS) VALUES (")
                  + nome + QStringLiteral(", TRIM(SUBSTRING(:F FROM MOD(:I / 180, 6) * 12 + 1 FOR 12)) || ' ' || MOD(:I, 50), "
                                          "'LAB ' || MOD(:I, 37), MOD(:I, 977) / 7.0, LPAD(:I, 8, '0'), LPAD(:I, 10, '0'));"));
}

// A box shown during the run is a fault of the run: it is printed and answered Ok.
class PrompterDaBancada : public Prompter {
public:
    int message(Kind, const QString &text, Buttons, const QString &, Button) override
    {
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
        return mrOk;
    }
    // The remaining questions are answered as if the user had given nothing, so the run does not
    // stop to wait for input.
    bool input(const QString &, const QString &, QString &, bool) override { return false; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
};

// The three vectors grow together, one value each per measured keystroke. One Medida may be passed
// to mede several times, and its medians then cover all those searches.
struct Medida {
    const char *nome;
    std::vector<double> pelaLogica{}, cru{};
    // The same statement without the key list the name index gave it: the whole-table search.
    std::vector<double> semChaves{};
    int vazias = 0; // keystrokes whose search found nothing
    double maisLenta = 0;
};

// The first page of a dataset read as the grid shows it (calculated columns included).
qint64 lePagina(Dataset &ds)
{
    // Asks only for the rows still lacking: with 5 already loaded, it requests 13 more.
    if (ds.rowCount() < Pagina && ds.canFetchMore())
        ds.fetchMore(Pagina - ds.rowCount());
    // Adding up the text lengths makes every value be computed and converted, as a grid would
    // need. A result of 0 also tells mede that the search found nothing.
    qint64 soma = 0;
    for (int i = 0; i < Pagina && i < ds.rowCount(); ++i)
        for (Field *f : ds.fields())
            soma += ds.valueAt(i, *f).toString().size();
    return soma;
}

// The list statement the logic ran, with the values it bound, run raw; `porLinha` does the
// per-row work of a priced list.
qint64 cru(Query &q, Dataset &ds, const std::function<void(Query &)> &porLinha = {}, bool semChaves = false)
{
    // Copies the statement the dataset holds now, so the logic must have searched before this is
    // called.
    q.sql() = ds.selectSql();
    if (semChaves) {
        // Removes a list of numeric keys standing at the end of a line: "WHERE ATIVO = 'S' AND
        // M.CODIGO IN (12,40)" becomes "WHERE ATIVO = 'S'". A list holding anything but digits and
        // commas stays. If no line matches, the statement runs unchanged.
        static const QRegularExpression chaves(QStringLiteral(" AND [A-Z_.]+ IN \\([0-9,]*\\)$"));
        for (QString &l : q.sql())
            l.remove(chaves);
    }
    for (int i = 0; i < ds.params().count(); ++i)
        q.setParam(ds.params().at(i).name(), ds.params().at(i).value());
    qint64 soma = 0;
    int lidas = 0;
    // Reading ends at a full page even when more rows remain, so the cursor has to be closed
    // explicitly below.
    for (q.open(); !q.eof() && lidas < Pagina; q.next(), ++lidas) {
        for (int i = 0; i < q.fieldCount(); ++i)
            soma += q.field(i).asString().size();
        // Runs while the list's cursor is open, so the callback must use queries of its own.
        if (porLinha)
            porLinha(q);
    }
    q.close();
    return soma;
}

// Plays the sequences one keystroke at a time and times three runs for each: the logic, the raw
// statement, and the raw statement without its keys. Logica must offer ContaTicks, TicksAteBuscar
// and Timer1Timer, and ds must be the dataset its search fills.
template <class Logica>
void mede(Medida &m, Logica &logica, Dataset &ds, const QStringList &sequencias,
          const std::function<void(const QString &)> &digita, const std::function<void(Query &)> &porLinha = {})
{
    // Uses the dataset's own transaction, so both sides read under the same one.
    Query direta(ds.transaction());
    for (int rodada = 0; rodada < 2; ++rodada) {
        for (const QString &texto : sequencias) {
            // Each prefix is a search of its own: "GESSO" is typed as G, GE, GES, GESS and GESSO,
            // five measurements.
            for (int n = 1; n <= texto.size(); ++n) {
                digita(texto.left(n));
                // Puts the counter at its threshold after the text is set, so the timer call below
                // searches at once and no typing delay enters the time.
                logica.ContaTicks = Logica::TicksAteBuscar;
                QElapsedTimer t;
                t.start();
                logica.Timer1Timer();
                // Reading the page belongs to the timed part, because calculated columns do their
                // work here.
                const qint64 lido = lePagina(ds);
                const double msLogica = double(t.nsecsElapsed()) / 1e6;
                t.restart();
                cru(direta, ds, porLinha);
                const double msCru = double(t.nsecsElapsed()) / 1e6;
                t.restart();
                cru(direta, ds, porLinha, true);
                const double msSemChaves = double(t.nsecsElapsed()) / 1e6;
                if (rodada == 1) { // the first round warms the page cache
                    m.vazias += lido == 0;
                    m.pelaLogica.push_back(msLogica);
                    m.cru.push_back(msCru);
                    m.semChaves.push_back(msSemChaves);
                    m.maisLenta = std::max(m.maisLenta, msLogica);
                }
            }
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    PrompterDaBancada prompter;
    // Installed before any logic is built, so that boxes shown during the setup are caught too.
    Prompter::setCurrent(&prompter);
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("fatura.fdb"));
    {
        // The inner block destroys this Database before TSGBD is built for the same file.
        Database db(QStringLiteral("bench"));
        db.setPath(caminho);
        db.create();
        SchemaFolder schema(QStringLiteral(ZELVARO_SCHEMA_DIR));
        ScriptRunner runner(db);
        for (const QString &script : schema.scripts(QStringLiteral("fatura")))
            runner.applyFile(script);
        // Needs the tables the scripts have just made.
        criaGuias(db);
    }
    QFile config(dir.filePath(QStringLiteral("config.ini")));
    config.open(QIODevice::WriteOnly);
    config.write(QStringLiteral("[sgbd]\nfatura=%1\n").arg(caminho).toUtf8());
    // Closing flushes the file, so what is read from it later is complete.
    config.close();

    TSGBD sgbd(dir.path());
    ContextoSistema ctx;
    ctx.EstoqueAtual = QStringLiteral("1");
    ctx.pastaPrograma = dir.path();
    ctx.setIniConfig(std::make_unique<IniFile>(config.fileName()));
    // The context and TDados refer to each other: sgbd is set before TDados is built, and dados
    // can be set only after.
    ctx.sgbd = &sgbd;
    ContextoSistema::definirAtual(&ctx);
    TDados dados(sgbd, ctx);
    ctx.dados = &dados;
    dados.Convenio().open();
    // Places the data module on the plan made by criaGuias, the same one the raw pricing uses.
    dados.Convenio().locate(QStringLiteral("CONVENIO"), 1);
    Transaction &tr = sgbd.TransFatura();

    std::vector<Medida> medidas;

    Medida proc{"procedures (TConsultaProc)"};
    TConsultaProc procedimentos(tr, dados);
    // Replaces the modal window: it activates the form and returns at once, so ShowModalParts
    // prepares the picker without waiting for a user. It has to be assigned before that call.
    procedimentos.exibeModal = [&] {
        procedimentos.FormActivate();
        return 2;
    };
    procedimentos.ShowModalParts();
    mede(proc, procedimentos, procedimentos.Query1,
         {QStringLiteral("DIPIRONA 5"), QStringLiteral("%SERINGA"), QStringLiteral("3331"), QStringLiteral("GESSO"),
          QStringLiteral("CATETER 10")},
         [&](const QString &t) { procedimentos.w_BuscaChange(t); });
    // Switches the table kind and adds to the same Medida, whose median then covers 37 + 15 = 52
    // keystrokes.
    procedimentos.TipoTabelaClick(TConsultaProc::Honorarios);
    mede(proc, procedimentos, procedimentos.Query1, {QStringLiteral("HEPARINA 2"), QStringLiteral("%LUVA")},
         [&](const QString &t) { procedimentos.w_BuscaChange(t); });
    medidas.push_back(proc);

    Medida itens{"billing items, priced (TConsultaMatMed2)"};
    TConsultaMatMed2 matmed(tr, dados);
    matmed.exibeModal = [&] {
        matmed.FormActivate();
        return 2;
    };
    matmed.ShowMatMed();
    // Set before measuring, so the page read by the logic includes the prices that the raw side
    // looks up through preco.
    matmed.MostrarValores = true;
    // Both statements are set once, outside the callback, and only their parameters change from
    // row to row.
    Query conv(tr), datado(tr);
    conv.setSql(QStringLiteral("SELECT FIRST 1 CONVENIO, CODIGOMM, VALOR FROM MATMEDCONV\n"
                               "WHERE CODIGOMM = :CODIGOMM AND CONVENIO = :CONVENIO"));
    datado.setSql(QStringLiteral("SELECT FIRST 1 CODIGOMM, PRECO FROM MATMEDP\n"
                                 "WHERE CODIGOMM = :CODIGOMM AND DATA <= :DATA\nORDER BY DATA DESC"));
    // The raw counterpart of pricing one row: the plan price is looked up first, and the dated
    // price only if there is none. Item 20 costs one query, item 21 two.
    const auto preco = [&](Query &linha) {
        const int codigo = linha.fieldByName("CODIGOMM").asInteger();
        conv.setParam(QStringLiteral("CODIGOMM"), codigo);
        conv.setParam(QStringLiteral("CONVENIO"), 1);
        conv.open();
        const bool temPlano = !conv.eof();
        conv.close();
        if (temPlano)
            return;
        datado.setParam(QStringLiteral("CODIGOMM"), codigo);
        datado.setParam(QStringLiteral("DATA"), QDate::currentDate());
        // Opening is enough to make the server find the latest price; the value itself is not
        // needed.
        datado.open();
        datado.close();
    };
    mede(itens, matmed, matmed.Query1,
         {QStringLiteral("DIPIRONA 5"), QStringLiteral("%AMPOLA"), QStringLiteral("SORO"), QStringLiteral("CATETER 10")},
         [&](const QString &t) { matmed.w_BuscaChange(t); }, preco);
    // Repeats the measurement with partial search on, adding 8 keystrokes to the 31 before.
    matmed.BuscaParcial = true;
    mede(itens, matmed, matmed.Query1, {QStringLiteral("INSULINA")}, [&](const QString &t) { matmed.w_BuscaChange(t); },
         preco);
    medidas.push_back(itens);

    Medida simpro{"Simpro guide (TSimpro)"};
    TSimpro guia(tr);
    guia.FormActivate();
    mede(simpro, guia, guia.Simpro(),
         {QStringLiteral("EQUIPO"), QStringLiteral("%LUVA 5"), QStringLiteral("SONDA 25"), QStringLiteral("AGULHA")},
         [&](const QString &t) { guia.w_NomeChange(t); });
    medidas.push_back(simpro);

    Medida bras{"Brasindice guide (TConsultaBrasIndice)"};
    TConsultaBrasIndice brasindice(tr);
    brasindice.FormActivate();
    mede(bras, brasindice, brasindice.Query1,
         {QStringLiteral("DIPIRONA"), QStringLiteral("OMEPRAZOL 2"), QStringLiteral("HEPARINA 10")},
         [&](const QString &t) { brasindice.w_NomeChange(t, QString(), QString()); });
    // Here the typed text goes into the third argument while the first stays fixed at "C", so this
    // sequence exercises a different field from the one above.
    mede(bras, brasindice, brasindice.Query1, {QStringLiteral("1234")},
         [&](const QString &t) { brasindice.w_NomeChange(QStringLiteral("C"), QString(), t); });
    medidas.push_back(bras);

    // The generic lookup's Brasíndice kind (item and presentation joined, 18 rows): its contains
    // searches, "Busca Parcial" ticked or a leading "%".
    Medida generica{"Brasindice kind, contains (TConsulta)"};
    TConsulta consulta(tr, nullptr, &dados);
    consulta.exibeModal = [&] {
        consulta.FormActivate();
        return 2;
    };
    consulta.Label3 = QStringLiteral("Brasindice");
    consulta.Show(QStringLiteral("ShowBras"));
    consulta.BuscaParcial = true;
    mede(generica, consulta, *consulta.grade(),
         {QStringLiteral("DIPIRONA 5"), QStringLiteral("AMPOLA 3"), QStringLiteral("MG FRASCO 1"), QStringLiteral("HEPARINA")},
         [&](const QString &t) { consulta.w_BuscaChange(t); });
    // Partial search is turned off so that the leading "%" alone asks for a contains search.
    consulta.BuscaParcial = false;
    mede(generica, consulta, *consulta.grade(), {QStringLiteral("%SOLUCAO ORAL 4"), QStringLiteral("%LUVA 25")},
         [&](const QString &t) { consulta.w_BuscaChange(t); });
    medidas.push_back(generica);

    double pior = 0;
    for (const Medida &m : medidas) {
        const double l = mediana(m.pelaLogica), c = mediana(m.cru);
        // A raw median of 0 gives ratio 0 and avoids a division by zero. With 6 ms for the logic
        // and 4 ms raw, the ratio is 1.50.
        const double r = c > 0 ? l / c : 0;
        pior = std::max(pior, r);
        std::printf("%-42s %4zu keystrokes (%d found nothing)  logic %8.3f ms  raw %8.3f ms  ratio %.2f\n", m.nome,
                    m.pelaLogica.size(), m.vazias, l, c, r);
        std::printf("%-42s whole table without the name index's keys %8.3f ms  slowest keystroke %8.3f ms\n", "",
                    mediana(m.semChaves), m.maisLenta);
    }
    // The worst picker decides the final figure, so a slow one is not hidden by the others.
    std::printf("ratio: %.2f\n", pior);
    tr.commit();
    // The context and the prompter are locals of main; clearing the global pointers keeps them
    // from outliving the objects.
    ContextoSistema::definirAtual(nullptr);
    Prompter::setCurrent(nullptr);
    return 0;
}
