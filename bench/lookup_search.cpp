// Types 20 keystroke sequences into two lookups over 200,000 products (a database of its own)
// and measures, for each keystroke, the timer's search up to the first page of rows read
// through the lookup, against the same statement with the same bound value run raw through
// the data layer in the same run:
//   - the generic lookup's catalogue list (MATMED);
//   - the stock system's product lookup with the balance columns of 5 active stocks (PRODUTOS,
//     PRODSTOK with each product in 3 of the 5 stocks).
// Prints the median per keystroke of both for each, their ratios, the slowest raw search, the
// load time and memory of the contains searches' name indexes, the slowest keystroke through
// the lookups, and last the larger of the two ratios.

#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "ui/BuscaIncremental.h"
#include "lookups/IndiceNomes.h"
#include "lookups/TConsulta.h"
#include "lookups/TConsultaMatMed.h"
#include "core/ContextoSistema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Row count of both MATMED and PRODUTOS, put into their filling blocks as the loop limit.
constexpr int Produtos = 200000;
// Rows in a first page: how far the lookups are made to fetch, and where the raw read of the stock
// statement stops.
constexpr int Linhas = 18;

// Takes a copy, so sorting leaves the caller's times in typing order. An even count averages the
// two middle values: 4, 1, 3, 2 gives 2.5. The vector must not be empty.
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The log of written names the lookups' name index reads, as the schema makes it.
void criaRegistroDeNomes(Database &db, const QString &tabela, const QString &chave)
{
    // One row per key, holding the number of the transaction that last wrote that name. The table
    // named by tabela must exist already, since the trigger below is attached to it.
    db.executeImmediate(QStringLiteral("CREATE TABLE %1_BUSCA (%2 INTEGER NOT NULL PRIMARY KEY, TRANSACAO BIGINT NOT NULL)")
                            .arg(tabela, chave));
    db.executeImmediate(QStringLiteral("CREATE INDEX IX_%1_BUSCA_TRANSACAO ON %1_BUSCA (TRANSACAO)").arg(tabela));
    // Updates that touch neither the name nor the key leave no trace in the log. IS DISTINCT FROM
    // also catches a change to or from NULL, which <> would miss, and MATCHING makes a second
    // write replace the key's row instead of adding one.
    db.executeImmediate(QStringLiteral(
        "CREATE TRIGGER %1_BUSCA_AIU FOR %1 ACTIVE AFTER INSERT OR UPDATE POSITION 20 AS BEGIN "
        "IF (INSERTING OR NEW.A_NOME IS DISTINCT FROM OLD.A_NOME OR NEW.%2 IS DISTINCT FROM OLD.%2) THEN "
        "UPDATE OR INSERT INTO %1_BUSCA (%2, TRANSACAO) VALUES (NEW.%2, CURRENT_TRANSACTION) MATCHING (%2); END")
                            .arg(tabela, chave));
}

// The names combine 20 substance slots, 9 strengths and 6 forms cut from fixed-width strings, so
// the widths 12, 5 and 12 in the SUBSTRING calls must follow the strings. After 1,080 combinations
// the closing number goes up: I = 0 gives "DIPIRONA 5 MG COMPRIMIDO 1", I = 200 gives "DIPIRONA 10
// MG AMPOLA 1" and I = 1080 gives "DIPIRONA 5 MG COMPRIMIDO 2".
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
    // Built after the rows are in, which costs less than keeping the index up to date through
    // 200,000 inserts.
    db.executeImmediate("CREATE INDEX IX_MATMED_NOME ON MATMED (A_NOME)");
    // The trigger comes after the load too, so the log starts empty instead of holding a row for
    // each product.
    criaRegistroDeNomes(db, QStringLiteral("MATMED"), QStringLiteral("CODIGOMM"));
}

// The filling block tests MOD(:I + T, 5) < 3 with a 5 of its own, so a change here alone breaks
// the rule of three stocks per product. Now product 1 (I = 0) gets stocks 1, 2 and 5.
constexpr int Estoques = 5;

// Adds the stock system's tables to the database that already holds MATMED. PRODUTOS gets names by
// the same rule as the catalogue, and PRODSTOK about three times as many rows, with balances from
// 0 to 124.75 in quarters. SUBSTANCIAS and DEF stay empty.
void criaProdutosComSaldo(Database &db)
{
    db.executeImmediate("CREATE TABLE MEDIDAS (UNIDADE INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), FATOR INTEGER)");
    db.executeImmediate("CREATE TABLE ESTOQUE (ESTOQUE SMALLINT NOT NULL PRIMARY KEY, A_NOME VARCHAR(60), "
                        "CASADECIMAL CHAR(1), RASTROMANUAL CHAR(1), ATIVO CHAR(1))");
    db.executeImmediate("CREATE TABLE PRODUTOS (NUMERO INTEGER NOT NULL PRIMARY KEY, CODPUBLICO VARCHAR(14), "
                        "A_NOME VARCHAR(200), TIPO INTEGER, SUB_CODI INTEGER, COD_EMBALAGEM INTEGER, "
                        "PADRAO CHAR(1), ATIVO CHAR(1) DEFAULT 'S' NOT NULL)");
    db.executeImmediate("CREATE TABLE PRODSTOK (INDICE INTEGER NOT NULL PRIMARY KEY, PRODUTO INTEGER NOT NULL, "
                        "STOK SMALLINT NOT NULL, SALDO NUMERIC(18,4) DEFAULT 0 NOT NULL, "
                        "CONSTRAINT UK_PRODSTOK_PRODUTO_STOK UNIQUE (PRODUTO, STOK))");
    db.executeImmediate("CREATE TABLE SUBSTANCIAS (SUB_CODIX INTEGER NOT NULL PRIMARY KEY, SUB_DESC VARCHAR(60))");
    db.executeImmediate("CREATE TABLE DEF (CODIGO INTEGER NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(200), "
                        "FABRICANTE VARCHAR(50), BULA BLOB SUB_TYPE TEXT)");
    db.executeImmediate("INSERT INTO MEDIDAS VALUES (1, 'UN', 1)");
    // CASADECIMAL goes round from 1 to 4, so stocks 1 to 5 get 2, 3, 4, 1 and 2.
    for (int s = 1; s <= Estoques; ++s)
        db.executeImmediate(QStringLiteral("INSERT INTO ESTOQUE VALUES (%1, 'ESTOQUE %1', '%2', 'N', 'S')")
                                .arg(s)
                                .arg(s % 4 + 1));
    db.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS "
        "DECLARE I INTEGER = 0; DECLARE K INTEGER = 0; DECLARE T INTEGER; DECLARE S VARCHAR(400); "
        "DECLARE F VARCHAR(200); DECLARE M VARCHAR(60); "
        "BEGIN "
        "S = 'DIPIRONA    AMOXICILINA CEFTRIAXONA PARACETAMOLOMEPRAZOL   DIAZEPAM    DICLOFENACO "
        "INSULINA    HEPARINA    SORO FISIOLMETFORMINA  LOSARTANA   CAPTOPRIL   FUROSEMIDA  TRAMADOL    "
        "MORFINA     GENTAMICINA VANCOMICINA DEXAMETASONAONDANSETRONA'; "
        "F = 'COMPRIMIDO  AMPOLA      FRASCO      SOLUCAO ORALCAPSULA     BOLSA       '; "
        "M = '5    10   20   25   50   100  250  500  1000 '; "
        "WHILE (I < %1) DO BEGIN "
        "INSERT INTO PRODUTOS (NUMERO, CODPUBLICO, A_NOME, TIPO, SUB_CODI, COD_EMBALAGEM, PADRAO, ATIVO) VALUES (:I + 1, "
        "LPAD(:I + 1, 6, '0'), "
        "TRIM(SUBSTRING(:S FROM MOD(:I, 20) * 12 + 1 FOR 12)) || ' ' || "
        "TRIM(SUBSTRING(:M FROM MOD(:I / 20, 9) * 5 + 1 FOR 5)) || ' MG ' || "
        "TRIM(SUBSTRING(:F FROM MOD(:I / 180, 6) * 12 + 1 FOR 12)) || ' ' || (:I / 1080 + 1), "
        "MOD(:I, 3) + 1, MOD(:I, 20) + 1, 1, 'N', IIF(MOD(:I, 11) = 0, 'N', 'S')); "
        "T = 1; "
        "WHILE (T <= %2) DO BEGIN "
        "IF (MOD(:I + T, 5) < 3) THEN BEGIN "
        "K = K + 1; INSERT INTO PRODSTOK (INDICE, PRODUTO, STOK, SALDO) VALUES (:K, :I + 1, :T, MOD(:I * 7 + :T, 500) / 4.0); "
        "END "
        "T = T + 1; END "
        "I = I + 1; END END")
                            .arg(Produtos)
                            .arg(Estoques));
    db.executeImmediate("CREATE INDEX IX_PRODUTOS_A_NOME ON PRODUTOS (A_NOME)");
    // Serves conditions on UPPER(A_NOME), for which the server can't use the plain index on
    // A_NOME.
    db.executeImmediate("CREATE INDEX IX_PRODUTOS_NOME_MAIUSCULO ON PRODUTOS COMPUTED BY (UPPER(A_NOME))");
    db.executeImmediate("CREATE INDEX IX_PRODUTOS_TIPO ON PRODUTOS (TIPO)");
    db.executeImmediate("CREATE INDEX IX_PRODSTOK_STOK ON PRODSTOK (STOK)");
    criaRegistroDeNomes(db, QStringLiteral("PRODUTOS"), QStringLiteral("NUMERO"));
}

// Times of the stock lookup's loop. The two vectors run in parallel, with the same position
// meaning the same keystroke; maisLento and msMaisLento belong to the raw statement, not to the
// lookup.
struct Medida {
    std::vector<double> pelaConsulta, cru;
    QString maisLento;
    double msMaisLento = 0;
};

// The slowest keystroke through the lookups, contains searches included.
double msTeclaMaisLenta = 0;
// Goes with msTeclaMaisLenta. Both loops feed the pair through anotaTecla, so it covers the two
// lookups together.
QString teclaMaisLenta;

// The first contains search loads the table's name index: its time and size.
void medeIndice(Transaction &tr, const IndiceNomes::Tabela &tabela)
{
    QElapsedTimer t;
    t.start();
    const std::shared_ptr<IndiceNomes> i = IndiceNomes::de(tr, tabela);
    // The pattern is what a contains search for an empty text would bind. The result is dropped,
    // as the call is made for the loading it causes; doing it before the typing loops keeps that
    // load out of a keystroke's time.
    i->candidatas(tr, QStringLiteral("%%"));
    std::printf("name index of %s: %lld rows, loaded in %.0f ms, %.1f MB\n", qPrintable(tabela.tabela),
                static_cast<long long>(i->linhas()), double(t.nsecsElapsed()) / 1e6, double(i->memoria()) / 1e6);
}

// Called only in the measured round. On a tie the earlier keystroke stays.
void anotaTecla(double ms, const QString &digitado)
{
    if (ms > msTeclaMaisLenta) {
        msTeclaMaisLenta = ms;
        teclaMaisLenta = digitado;
    }
}

// Each sequence is typed one key at a time; partial-mode sequences check "Busca Parcial".
struct Sequencia {
    // A text starting with % is a contains search even when parcial is false, as "%ampola" is.
    const char *texto;
    bool parcial;
};

// Every prefix counts as a keystroke: "dipi" searches for "d", "di", "dip" and "dipi". Together
// the texts make 122 keystrokes per round for each lookup.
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
    // Declared before the database so that it is destroyed after it, when the directory is
    // removed.
    QTemporaryDir dir;
    Database db(QStringLiteral("bench"));
    db.setPath(dir.filePath(QStringLiteral("bench.fdb")));
    db.create();
    criaProdutos(db);

    Transaction tr(db);
    TConsulta consulta(tr);
    // Takes the place of showing the window: it runs the activation and returns at once, so no
    // user is needed. There is only a QCoreApplication here, which can't carry widgets. It has to
    // be set before Show.
    consulta.exibeModal = [&] {
        consulta.FormActivate();
        return 2;
    };
    consulta.Label3 = QStringLiteral("MatMed");
    consulta.Show(QStringLiteral("ShowMatMed"));

    medeIndice(tr, IndiceNomes::MatMed());
    std::vector<double> pelaConsulta, cru;
    QString maisLento;
    double msMaisLento = 0;
    // One Query serves all raw runs, with its text and parameter set again for each keystroke.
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
                // Puts the tick count at the search threshold, so the next timer call searches at
                // once instead of waiting for a pause in typing. It follows the change handler so
                // that the handler can't alter the count afterwards.
                consulta.ContaTicks = TConsulta::TicksAteBuscar;

                QElapsedTimer t;
                t.start();
                consulta.Timer1Timer();
                Dataset &ds = *consulta.grade();
                // What the grid does to show its first page.
                if (ds.rowCount() < Linhas && ds.canFetchMore())
                    ds.fetchMore(Linhas - ds.rowCount());
                // Adding up text lengths forces each value of the page to be read and gives a
                // cheap figure to compare with the raw read. It compares lengths, not contents.
                qint64 soma = 0;
                for (int i = 0; i < Linhas && i < ds.rowCount(); ++i)
                    for (Field *f : ds.fields())
                        soma += ds.valueAt(i, *f).toString().size();
                const double msConsulta = double(t.nsecsElapsed()) / 1e6;

                // Built between the two timings, so making the search value counts for neither the
                // lookup nor the raw run.
                const CondicaoBusca c = MontaBusca(digitado, s.parcial);
                t.restart();
                // Taken from the lookup after its search, so the raw run repeats the statement
                // this keystroke left there. Moving it before Timer1Timer would pick up the
                // previous one.
                direta.sql() = consulta.Query1.selectSql();
                direta.setParam(QStringLiteral("BUSCA"), c.valor);
                qint64 somaCru = 0;
                // Reads to the end with no page limit, while the lookup's sum stops at Linhas
                // rows; the two agree when the statement itself returns no more than a page.
                for (direta.open(); !direta.eof(); direta.next())
                    for (int i = 0; i < direta.fieldCount(); ++i)
                        somaCru += direta.field(i).asString().size();
                direta.close();
                const double msCru = double(t.nsecsElapsed()) / 1e6;

                // A difference is only reported: the run goes on, the times still count and the
                // exit code stays 0. The check works in the warming round as well.
                if (soma != somaCru)
                    std::fprintf(stderr, "\"%s\": the lookup and the raw statement read different rows\n",
                                 qPrintable(digitado));
                // Only the second round is recorded, so each keystroke gives one time per side, at
                // the same position in both vectors.
                if (mede) {
                    anotaTecla(msConsulta, digitado);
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
    // Ends the generic lookup's work before more tables are created in the same database.
    tr.commit();

    // The product lookup with the balance columns of the active stocks.
    criaProdutosComSaldo(db);
    // Started only once the stock tables exist and are filled.
    Transaction trEstoque(db);
    ContextoSistema ctx;
    ctx.EstoqueAtual = QStringLiteral("1");
    TConsultaMatMed produtos(trEstoque, nullptr, ctx);
    produtos.exibeModal = [&] {
        produtos.FormActivate();
        return 2;
    };
    // Opened and closed once through the replaced modal call; from here on the change and timer
    // handlers are called directly, as for the generic lookup.
    produtos.ShowModalParts();
    produtos.FormClose();
    medeIndice(trEstoque, IndiceNomes::Produtos());
    Medida saldo;
    Query diretaSaldo(trEstoque);
    int teclasSaldo = 0;
    for (int rodada = 0; rodada < 2; ++rodada) {
        const bool mede = rodada == 1;
        for (const Sequencia &s : Sequencias) {
            // Upper case like the stored names. The raw search value below is made from this same
            // text.
            const QString texto = QString::fromUtf8(s.texto).toUpper();
            produtos.BuscaParcial = s.parcial;
            for (int n = 1; n <= texto.size(); ++n) {
                const QString digitado = texto.left(n);
                produtos.w_BuscaChange(digitado);
                produtos.ContaTicks = TConsultaMatMed::TicksAteBuscar;

                QElapsedTimer t;
                t.start();
                produtos.Timer1Timer();
                Dataset &ds = produtos.Query1;
                if (ds.rowCount() < Linhas && ds.canFetchMore())
                    ds.fetchMore(Linhas - ds.rowCount());
                qint64 soma = 0;
                for (int i = 0; i < Linhas && i < ds.rowCount(); ++i)
                    for (Field *f : ds.fields())
                        soma += ds.valueAt(i, *f).toString().size();
                const double msConsulta = double(t.nsecsElapsed()) / 1e6;

                // The same statement and value, the first page read raw.
                QString valor = digitado.trimmed();
                // Repeats by hand the lookup's choice between starts-with and contains, and must
                // stay in step with it or the sums differ. "DIPI" is bound as it is, "DEXA AMP" in
                // partial mode becomes "%DEXA AMP%", and "%AMPOLA" becomes "%%AMPOLA%", where the
                // doubled % matches the same as one.
                const bool parecido = s.parcial || valor.startsWith(u'%');
                if (parecido)
                    valor = QStringLiteral("%") + valor + QStringLiteral("%");
                t.restart();
                diretaSaldo.sql() = produtos.Query1.selectSql();
                diretaSaldo.setParam(QStringLiteral("BUSCA"), valor);
                qint64 somaCru = 0;
                int lidas = 0;
                // Stops after a page, unlike the raw loop of the generic lookup, so both sides
                // read the same number of rows however many match.
                for (diretaSaldo.open(); !diretaSaldo.eof() && lidas < Linhas; diretaSaldo.next(), ++lidas)
                    for (int i = 0; i < diretaSaldo.fieldCount(); ++i)
                        somaCru += diretaSaldo.field(i).value().toString().size();
                // Closes the cursor even with rows left unread, before the next keystroke sets the
                // statement again.
                diretaSaldo.close();
                const double msCru = double(t.nsecsElapsed()) / 1e6;

                if (soma != somaCru)
                    std::fprintf(stderr, "\"%s\": the product lookup and the raw statement read different rows\n",
                                 qPrintable(digitado));
                if (mede) {
                    anotaTecla(msConsulta, digitado);
                    if (msCru > saldo.msMaisLento) {
                        saldo.msMaisLento = msCru;
                        saldo.maisLento = digitado;
                    }
                    saldo.pelaConsulta.push_back(msConsulta);
                    saldo.cru.push_back(msCru);
                    ++teclasSaldo;
                }
            }
        }
    }
    trEstoque.commit();

    // Counts the raw searches of the generic lookup only; the stock statement's times are in
    // saldo.cru.
    const auto acima = std::count_if(cru.begin(), cru.end(), [](double ms) { return ms > 50; });
    std::printf("raw searches over 50 ms: %d of %d\n", int(acima), int(cru.size()));
    const double mConsulta = mediana(pelaConsulta);
    const double mCru = mediana(cru);
    std::printf("generic lookup\nproducts: %d\nkeystrokes: %d\nlookup search to first page (median): %.2f ms\n"
                "raw statement through the data layer (median): %.2f ms\nslowest raw search: %.2f ms (\"%s\")\n"
                "ratio (generic lookup): %.2f\n",
                Produtos, teclas, mConsulta, mCru, msMaisLento, qPrintable(maisLento), mConsulta / mCru);
    // Neither vector can be empty here, as the second round records every keystroke.
    const double mSaldo = mediana(saldo.pelaConsulta);
    const double mSaldoCru = mediana(saldo.cru);
    std::printf("product lookup with the balances of %d stocks\nkeystrokes: %d\n"
                "lookup search to first page (median): %.2f ms\n"
                "raw statement through the data layer (median): %.2f ms\nslowest raw search: %.2f ms (\"%s\")\n"
                "ratio (product lookup): %.2f\n",
                Estoques, teclasSaldo, mSaldo, mSaldoCru, saldo.msMaisLento, qPrintable(saldo.maisLento),
                mSaldo / mSaldoCru);
    std::printf("slowest keystroke: %.2f ms (\"%s\")\n", msTeclaMaisLenta, qPrintable(teclaMaisLenta));
    // The worse of the two lookups decides: 1.10 and 1.35 print 1.35. The earlier lines name their
    // lookup in brackets, so this is the only one that starts with "ratio:".
    std::printf("ratio: %.2f\n", std::max(mConsulta / mCru, mSaldo / mSaldoCru));
    // Both transactions are committed by now. Dropping removes the database itself before the
    // temporary directory goes.
    db.drop();
    return 0;
}
