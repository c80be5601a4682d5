// Types 20 keystroke sequences into the generic lookup's product list over 200,000 products
// (a database of its own) and measures, for each keystroke, the timer's search up to the
// first page of rows read through the lookup, against the same statement with the same bound
// value run raw through the data layer in the same run. Prints the median per keystroke of
// both, their ratio, and the slowest raw search.

#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "lookups/BuscaIncremental.h"
#include "lookups/TConsulta.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Produtos = 200000;
constexpr int Linhas = 18;

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void criaProdutos(Database &db)
{
    db.executeImmediate("CREATE TABLE MATMED (CODIGOMM INTEGER NOT NULL PRIMARY KEY, A_NOME VARCHAR(50), "
                        "APRESENTA VARCHAR(20), A_LABO VARCHAR(25), A_ATIVO CHAR(1), A_CODAMB VARCHAR(8))");
    // Names as a catalogue holds them: substance, strength and form, with the substances of
    // a hospital's list each in many presentations.
    db.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS "
        "DECLARE I INTEGER = 0; DECLARE S VARCHAR(400); DECLARE F VARCHAR(200); DECLARE M VARCHAR(60); "
        "BEGIN "
        "S = 'DIPIRONA    AMOXICILINA CEFTRIAXONA PARACETAMOLOMEPRAZOL   DIAZEPAM    DICLOFENACO "
        "INSULINA    HEPARINA    SORO FISIOLMETFORMINA  LOSARTANA   CAPTOPRIL   FUROSEMIDA  TRAMADOL    "
        "MORFINA     GENTAMICINA VANCOMICINA DEXAMETASONAONDANSETRONA'; "
        "F = 'COMPRIMIDO  AMPOLA      FRASCO      SOLUCAO ORALCAPSULA     BOLSA       '; "
        "M = '5    10   20   25   50   100  250  500  1000 '; "
        "WHILE (I < %1) DO BEGIN "
        "INSERT INTO MATMED VALUES (:I + 1, "
        "TRIM(SUBSTRING(:S FROM MOD(:I, 20) * 12 + 1 FOR 12)) || ' ' || "
        "TRIM(SUBSTRING(:M FROM MOD(:I / 20, 9) * 5 + 1 FOR 5)) || ' MG ' || "
        "TRIM(SUBSTRING(:F FROM MOD(:I / 180, 6) * 12 + 1 FOR 12)) || ' ' || (:I / 1080 + 1), "
        "'UN', 'LAB ' || MOD(:I, 37), IIF(MOD(:I, 11) = 0, 'N', 'S'), LPAD(MOD(:I, 900), 8, '7')); "
        "I = I + 1; END END")
                            .arg(Produtos));
    db.executeImmediate("CREATE INDEX IX_MATMED_NOME ON MATMED (A_NOME)");
}

// Each sequence is typed one key at a time; partial-mode sequences check "Busca Parcial".
struct Sequencia {
    const char *texto;
    bool parcial;
};

const Sequencia Sequencias[] = {
    {"dipi", false},        {"amox", false},         {"ceftr", false},         {"parac", false},
    {"omep", false},        {"diaz", false},         {"diclo", false},         {"insul", false},
    {"hepar", false},       {"soro f", false},       {"metf", false},          {"losar", false},
    {"morf", false},        {"vanco", false},        {"dipirona 500", true},   {"amox caps", true},
    {"%ampola", false},     {"ceftr 1000", true},    {"dexa amp", true},       {"tramadol 50", false},
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    Database db(QStringLiteral("bench"));
    db.setPath(dir.filePath(QStringLiteral("bench.fdb")));
    db.create();
    criaProdutos(db);

    Transaction tr(db);
    TConsulta consulta(tr);
    consulta.exibeModal = [&] {
        consulta.FormActivate();
        return 2;
    };
    consulta.Label3 = QStringLiteral("MatMed");
    consulta.Show(QStringLiteral("ShowMatMed"));

    std::vector<double> pelaConsulta, cru;
    QString maisLento;
    double msMaisLento = 0;
    Query direta(tr);
    int teclas = 0;
    for (int rodada = 0; rodada < 2; ++rodada) {
        const bool mede = rodada == 1; // the first round warms the page cache
        for (const Sequencia &s : Sequencias) {
            const QString texto = QString::fromUtf8(s.texto);
            consulta.BuscaParcial = s.parcial;
            for (int n = 1; n <= texto.size(); ++n) {
                const QString digitado = texto.left(n);
                consulta.w_BuscaChange(digitado);
                consulta.ContaTicks = TConsulta::TicksAteBuscar;

                QElapsedTimer t;
                t.start();
                consulta.Timer1Timer();
                Dataset &ds = *consulta.grade();
                // What the grid does to show its first page.
                if (ds.rowCount() < Linhas && ds.canFetchMore())
                    ds.fetchMore(Linhas - ds.rowCount());
                qint64 soma = 0;
                for (int i = 0; i < Linhas && i < ds.rowCount(); ++i)
                    for (Field *f : ds.fields())
                        soma += ds.valueAt(i, *f).toString().size();
                const double msConsulta = double(t.nsecsElapsed()) / 1e6;

                const CondicaoBusca c = MontaBusca(digitado, s.parcial);
                t.restart();
                direta.sql() = consulta.Query1.selectSql();
                direta.setParam(QStringLiteral("BUSCA"), c.valor);
                qint64 somaCru = 0;
                for (direta.open(); !direta.eof(); direta.next())
                    for (int i = 0; i < direta.fieldCount(); ++i)
                        somaCru += direta.field(i).asString().size();
                direta.close();
                const double msCru = double(t.nsecsElapsed()) / 1e6;

                if (soma != somaCru)
                    std::fprintf(stderr, "\"%s\": the lookup and the raw statement read different rows\n",
                                 qPrintable(digitado));
                if (mede) {
                    if (msCru > msMaisLento) {
                        msMaisLento = msCru;
                        maisLento = digitado;
                    }
                    pelaConsulta.push_back(msConsulta);
                    cru.push_back(msCru);
                    ++teclas;
                }
            }
        }
    }
    tr.commit();
    const auto acima = std::count_if(cru.begin(), cru.end(), [](double ms) { return ms > 50; });
    std::printf("raw searches over 50 ms: %d of %d (contains searches, which no index serves)\n", int(acima),
                int(cru.size()));
    const double mConsulta = mediana(pelaConsulta);
    const double mCru = mediana(cru);
    std::printf("products: %d\nkeystrokes: %d\nlookup search to first page (median): %.2f ms\n"
                "raw statement through the data layer (median): %.2f ms\nslowest raw search: %.2f ms (\"%s\")\n"
                "ratio: %.2f\n",
                Produtos, teclas, mConsulta, mCru, msMaisLento, qPrintable(maisLento), mConsulta / mCru);
    db.drop();
    return 0;
}
