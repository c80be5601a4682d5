// The pharmacy's prescription list ("Relação de Prescrições Medicas") of one week over a main
// database of its own (the project's schema) holding 50,000 prescriptions with 500,000
// medication lines, 5,000 attendances with their bed placements and 20 prescribers: each run
// processes the list through TPrescricaoMedica's logic and reads every row as the grid does,
// against the same statement with the same bound values run raw through the data layer in the
// same run. Prints the median of both, the rows listed and the ratio.
//
//   prescription_validation [prescriptions]   (default 50000)

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "patientcare/TPrescricaoMedica.h"

#include "BancadaSql.h"
#include "ScriptRunner.h"
#include "SchemaFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Atendimentos = 5000;
constexpr int LinhasPorPrescricao = 10;
constexpr int PrescricoesPorDia = 500;
constexpr int Rodadas = 7;

class PrompterDaBancada : public Prompter {
public:
    int message(Kind, const QString &text, Buttons, const QString &, Button) override
    {
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
        return mrOk;
    }
    bool input(const QString &, const QString &, QString &, bool) override { return false; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
};

// Days before today of prescription i: the newest first, PrescricoesPorDia a day.
void enche(Database &db, int prescricoes)
{
    db.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
        "WHILE (I < 20) DO BEGIN INSERT INTO MEDICOS (A_MEDICOS, A_NOME, TIPOCONSELHO) "
        "VALUES (0, 'PRESCRITOR ' || :I, 'CRM'); I = I + 1; END "
        "I = 0; WHILE (I < 50) DO BEGIN INSERT INTO LEITOS (LEITO, A_NOME, A_GRUPO) VALUES (0, 'L' || :I, 1); "
        "I = I + 1; END "
        "I = 0; WHILE (I < 30) DO BEGIN INSERT INTO USUARIOS (CODIGO, A_CPF, A_NOME, APELIDO, DEPTO) "
        "VALUES (0, LPAD(:I, 11, '0'), 'FARMACEUTICO ' || :I, 'F' || :I, 1); I = I + 1; END "
        "I = 1; WHILE (I <= %1) DO BEGIN "
        "INSERT INTO PACIENTE (CODIGOPAC, A_NOME, CONVENIO) VALUES (:I, 'PACIENTE ' || :I, 1); "
        "INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CODIGOPLA, CONVENIO, A_DATAFAT) "
        "VALUES (0, :I, MOD(:I, 3) + 1, 1, CURRENT_DATE - 100); "
        "INSERT INTO INTER4 (INTER4NO, CODIGOINT, A_ALA, LEITO, DATA, HORA) "
        "VALUES (0, :I, 1, MOD(:I, 50) + 1, CURRENT_DATE - 100, CAST('1899-12-30 10:00:00' AS TIMESTAMP)); "
        "I = I + 1; END END")
                            .arg(Atendimentos));
    db.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE N INTEGER; DECLARE J INTEGER; BEGIN "
        "WHILE (I < %1) DO BEGIN "
        "INSERT INTO NOTAMED (A_NOTAMED, CODIGOCPS, DATAHORA, IMPRESSO, A_MEDICOS, FARMACIA_OK, FARMACIAUSER_OK) "
        "VALUES (0, MOD(:I, %2) + 1, CURRENT_DATE - :I / %3 + MOD(:I, 1440) / 1440.0, 'S', MOD(:I, 20) + 1, "
        "IIF(MOD(:I, 4) = 0, 'S', NULL), IIF(MOD(:I, 4) = 0, MOD(:I, 30) + 1, NULL)) RETURNING A_NOTAMED INTO :N; "
        "J = 0; WHILE (J < %4) DO BEGIN "
        "INSERT INTO NOTAMED2 (SEQUENCIA, A_NOTAMED, PARCELA, ORDEM, MEDICAMENT, QUANTIDADE, POSOLOGIA, VIA) "
        "VALUES (0, :N, 1, :J, 'MEDICAMENTO ' || :J, 1, '8/8 h', 'EV'); J = J + 1; END "
        "I = I + 1; END END")
                            .arg(prescricoes)
                            .arg(Atendimentos)
                            .arg(PrescricoesPorDia)
                            .arg(LinhasPorPrescricao));
}

// Every value of every row, as the grid shows them.
qint64 leTudo(Dataset &ds)
{
    while (ds.canFetchMore())
        ds.fetchMore(1000);
    qint64 soma = 0;
    for (int i = 0; i < ds.rowCount(); ++i)
        for (Field *f : ds.fields())
            soma += ds.valueAt(i, *f).toString().size();
    return soma;
}

qint64 cru(Query &q, Dataset &ds)
{
    q.sql() = ds.selectSql();
    for (int i = 0; i < ds.params().count(); ++i)
        q.setParam(ds.params().at(i).name(), ds.params().at(i).value());
    qint64 soma = 0;
    for (q.open(); !q.eof(); q.next())
        for (int i = 0; i < q.fieldCount(); ++i)
            soma += q.field(i).asString().size();
    q.close();
    return soma;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int prescricoes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50000;
    PrompterDaBancada prompter;
    Prompter::setCurrent(&prompter);
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("fatura.fdb"));
    {
        Database db(QStringLiteral("bench"));
        db.setPath(caminho);
        db.create();
        SchemaFolder schema(QStringLiteral(ZELVARO_SCHEMA_DIR));
        ScriptRunner runner(db);
        for (const QString &script : schema.scripts(QStringLiteral("fatura")))
            runner.applyFile(script);
        db.executeImmediate("INSERT INTO CONVENIO (CONVENIO, A_NOME) VALUES (1, 'PLANO')");
        db.executeImmediate("INSERT INTO ALAS (A_ALA, A_NOME) VALUES (0, 'ALA')");
        enche(db, prescricoes);
    }
    QFile config(dir.filePath(QStringLiteral("config.ini")));
    config.open(QIODevice::WriteOnly);
    config.write(QStringLiteral("[sgbd]\nfatura=%1\n").arg(caminho).toUtf8());
    config.close();
    TSGBD sgbd(dir.path());
    ContextoSistema ctx;
    ctx.EstoqueAtual = QStringLiteral("1");
    ctx.pastaPrograma = dir.path();
    ctx.setIniConfig(std::make_unique<IniFile>(config.fileName()));
    ctx.sgbd = &sgbd;
    ContextoSistema::definirAtual(&ctx);
    TDados dados(sgbd, ctx);
    ctx.dados = &dados;

    Transaction &tr = sgbd.TransFatura();
    TPrescricaoMedica tela(tr, nullptr);
    tela.w_Data1 = QDate::currentDate().addDays(-6);
    tela.w_Data2 = QDate::currentDate();
    tela.Internamento = true;
    Query direta(tr);
    std::vector<double> pelaLogica, cruas;
    int linhas = 0;
    for (int rodada = 0; rodada <= Rodadas; ++rodada) {
        QElapsedTimer t;
        t.start();
        tela.w_ProcessaClick();
        leTudo(tela.NotaMed);
        const double msLogica = double(t.nsecsElapsed()) / 1e6;
        linhas = tela.NotaMed.rowCount();
        t.restart();
        cru(direta, tela.NotaMed);
        const double msCru = double(t.nsecsElapsed()) / 1e6;
        if (rodada > 0) { // the first round warms the page cache
            pelaLogica.push_back(msLogica);
            cruas.push_back(msCru);
        }
    }
    tela.NotaMed.close();
    const double logica = mediana(pelaLogica), semLogica = mediana(cruas);
    std::printf("prescriptions %d, one week listed: %d rows, raw %.1f ms, TPrescricaoMedica %.1f ms\n", prescricoes,
                linhas, semLogica, logica);
    std::printf("ratio: %.2f\n", semLogica > 0 ? logica / semLogica : 0.0);
    return 0;
}
