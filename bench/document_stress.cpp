// Workstations of a hospital working the same documents at once on a Firebird server of their
// own on 127.0.0.1, some killed in the middle of an action and started again, the server killed
// and started again once, and then the documents, the balances and the bill checked as the
// database must hold them.
//
//   document_stress [--workstations N] [--seconds T] [--kills K] [--no-server-kill]
//                   [--stagger MS] [--no-races] [--keep FOLDER]
//
// Each workstation is a process of its own with the program's connection module, central data
// module and screens' logic attached to the server (bench/document_stress/Estacao.cpp); every
// document it writes goes through them: ward requests made and printed (TCad_PV) and served
// into exits, exits closed and billed or deleted (TCad_Saida), return notes made, closed or
// deleted (TCad_Devolve), transfer exits taken in by the satellite stock (TCad_Transferencia),
// counts made, processed or deleted (TCad_Ajuste, ProcessaAjuste), attendances drained into
// their bills (TAuditConta, DrenagemConta), quotations turned into purchase orders (TCad_Pedido,
// GeracaoAF), prescription parts converted into exits (TCad_Saida, ConversaoPrescricaoSaida).
// The parent writes only the registers and the other systems' rows with SQL (products and their
// opening balances, attendances, quotations, prescriptions: bench/document_stress/Cenario.cpp);
// the documents the runs work on are first made by the workstations on their screens.
//
// First the races: for each of those actions, N workstations stand on the same document and
// press the button at the same instant, then again on another document one after another
// --stagger ms apart (50 by default); in the races of a delete (an exit, a return note, a
// count) half of them close or process the document instead. Then T seconds (60) of free work,
// every fourth workstation on the satellite stock, with K kills (T/6 by default) of a
// workstation in the middle of an action, each started again at once, and the server killed
// and started again halfway. Last,
// every workstation opens its screens once more, as the next morning, and only that runs.
//
// A workstation answers every box as a careful user and prints it; errors go through the
// program's own error path. The summary counts what each action did, the boxes shown, and
// every invariant (bench/document_stress/Invariantes.cpp), then gfix -v -full of both
// databases. The exit status is 0 only when every invariant holds. Nothing is timed, so no
// ratio is printed.

#include "BancadaDemo.h"

#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "document_stress/Estresse.h"
#include "support/FirebirdServer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include <sys/types.h>

using namespace estresse;

namespace {

// What the parent hears from the workstations, summed over the whole run.
struct Contagem {
    std::map<QString, std::map<QString, int>> acoes; // action -> result -> count
    QStringList caixas;
    std::map<QString, int> textos; // "action: box text" -> times shown
    QList<qint64> saidasVazias;    // exits whose closing was refused as having no line
    std::map<qint64, int> fechadas; // exit -> closings that ended without an error
};

class Estacoes {
public:
    Estacoes(const Cenario &c, Contagem &contagem) : m_cenario(c.texto()), m_c(c), m_contagem(contagem) {}
    ~Estacoes() { encerra(); }

    int estoque(int i) const { return i % 4 == 3 ? m_c.satelite : m_c.farmacia; }

    void inicia(int i, int estoque, const QStringList &modo)
    {
        if (int(m_p.size()) <= i)
            m_p.resize(size_t(i) + 1);
        if (m_p[i].processo)
            le(m_p[i]);
        Processo &p = m_p[i];
        p = Processo{};
        p.processo = std::make_unique<QProcess>();
        p.processo->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.processo->start(QCoreApplication::applicationFilePath(),
                          QStringList{QStringLiteral("--workstation"), QString::number(i), QString::number(estoque), m_cenario} + modo);
        p.processo->waitForStarted(10000);
    }

    void leTodos()
    {
        for (Processo &p : m_p)
            if (p.processo)
                le(p);
    }

    bool rodando(int i) const { return m_p[i].processo && m_p[i].processo->state() != QProcess::NotRunning; }
    bool emAcao(int i) const { return rodando(i) && m_p[i].emAcao; }
    bool pronto(int i) const { return m_p[i].pronto; }
    bool perdeuConexao(int i) const
    {
        const QProcess &p = *m_p[i].processo;
        return p.exitStatus() == QProcess::CrashExit || p.exitCode() == SaidaSemConexao;
    }
    void mata(int i)
    {
        ::kill(pid_t(m_p[i].processo->processId()), SIGKILL);
        m_p[i].processo->waitForFinished(5000);
        le(m_p[i]);
    }
    void vai(int i)
    {
        m_p[i].processo->write("\n");
        m_p[i].processo->waitForBytesWritten(1000);
    }
    int quantas() const { return int(m_p.size()); }
    // Waits until `condicao` holds for every process or `ms` passed; false on the timeout.
    template <class C>
    bool espera(C &&condicao, int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            leTodos();
            bool todas = true;
            for (int i = 0; i < quantas(); ++i)
                todas = todas && condicao(i);
            if (todas)
                return true;
            QThread::msleep(10);
        }
        return false;
    }
    void encerra()
    {
        for (int i = 0; i < quantas(); ++i)
            if (rodando(i))
                mata(i);
        leTodos();
    }
    // The action each process reported last and its result, "<action> <result>" (a race's
    // outcome: in the delete race the workstations do two actions).
    std::map<QString, int> resultados() const
    {
        std::map<QString, int> r;
        for (const Processo &p : m_p)
            ++r[p.ultimo.isEmpty() ? QStringLiteral("nenhum") : p.ultimo];
        return r;
    }
    const QList<qint64> &documentos(int i) const { return m_p[size_t(i)].documentos; }
    void limpa() { m_p.clear(); }

private:
    struct Processo {
        std::unique_ptr<QProcess> processo;
        QByteArray resto;
        bool emAcao = false;
        bool pronto = false;
        QString ultimo;
        QString acao; // the action it is in, which the boxes it shows belong to
        QString doc;  // and the document it is on
        QList<qint64> documentos; // (cria mode) what it made, in the order asked
    };

    void le(Processo &p)
    {
        p.processo->waitForReadyRead(0);
        p.resto += p.processo->readAllStandardOutput();
        qsizetype fim;
        while ((fim = p.resto.indexOf('\n')) >= 0) {
            const QString linha = QString::fromUtf8(p.resto.left(fim));
            p.resto.remove(0, fim + 1);
            if (linha.startsWith(u"I ")) {
                p.emAcao = true;
                p.acao = linha.section(u' ', 1, 1);
                p.doc = linha.section(u' ', 2, 2);
            } else if (linha.startsWith(u"A ")) {
                p.emAcao = false;
                const QStringList v = linha.split(u' ');
                ++m_contagem.acoes[v.value(1)][v.value(2)];
                if (v.value(1) == u"fechar" && v.value(2) == u"feito")
                    ++m_contagem.fechadas[p.doc.toLongLong()];
                p.ultimo = v.value(1) + u' ' + v.value(2);
            } else if (linha.startsWith(u"B ")) {
                const QString texto = linha.mid(linha.indexOf(u' ', 2) + 1);
                m_contagem.caixas << texto;
                if (p.emAcao && p.acao == u"fechar" && texto.startsWith(QStringLiteral("Nota de Saida sem nenhum Item")))
                    m_contagem.saidasVazias << p.doc.toLongLong();
                ++m_contagem.textos[(p.emAcao ? p.acao : QStringLiteral("abrir")) + QStringLiteral(": ") + texto];
            } else if (linha == u"R") {
                p.pronto = true;
            } else if (linha.startsWith(u"D ")) {
                p.documentos << linha.section(u' ', 2, 2).toLongLong();
            }
        }
    }

    QString m_cenario;
    Cenario m_c;
    Contagem &m_contagem;
    std::vector<Processo> m_p;
};

// N workstations on one document: at the same instant (`passo` 0) or `passo` ms apart. In the
// race of a delete, every other workstation closes the exit instead. One workstation wins;
// the others are refused (or find nothing left to do). The number of violations: 1 when the
// race had another number of winners than one.
int corrida(const Cenario &c, Contagem &contagem, const Corrida &k, int estacoes, int passo)
{
    Estacoes e(c, contagem);
    for (int i = 0; i < estacoes; ++i) {
        // In the race of a delete, every other workstation closes (processes) the document.
        const QString outra = k.acao == u"excluir"       ? QStringLiteral("fechar")
                              : k.acao == u"excluirNota"   ? QStringLiteral("devolver")
                              : k.acao == u"excluirAjuste" ? QStringLiteral("ajustar")
                                                           : QString();
        const QString acao = !outra.isEmpty() && i % 2 == 0 ? outra : k.acao;
        e.inicia(i, k.estoque, {QStringLiteral("corrida"), acao, QString::number(k.documento), QString::number(i * passo)});
    }
    const bool prontas = e.espera([&](int i) { return e.pronto(i) || !e.rodando(i); }, 180000);
    for (int i = 0; i < estacoes; ++i)
        if (e.rodando(i))
            e.vai(i);
    const bool terminaram = e.espera([&](int i) { return !e.rodando(i); }, 180000);
    e.encerra();
    QStringList r;
    int vencedoras = 0;
    for (const auto &[resultado, n] : e.resultados()) {
        r << QStringLiteral("%1 %2").arg(n).arg(resultado);
        if (resultado.endsWith(QStringLiteral(" feito")))
            vencedoras += n;
    }
    std::printf("race %-10s document %-7lld %s: %s%s%s%s\n", k.acao.toUtf8().constData(), k.documento,
                passo == 0 ? "at the same instant" : QStringLiteral("%1 ms apart").arg(passo).toUtf8().constData(),
                r.join(QStringLiteral(", ")).toUtf8().constData(), prontas ? "" : " (not all got ready)",
                terminaram ? "" : " (some hung and were killed)", vencedoras == 1 ? "" : " - VIOLATED: one winner");
    std::fflush(stdout);
    return vencedoras == 1 ? 0 : 1;
}

struct Livre {
    int mortes = 0, reinicios = 0;
    bool servidorMorto = false;
};

Livre livre(const Cenario &c, Contagem &contagem, int estacoes, int segundos, int mortes, FirebirdServer *servidor)
{
    Livre r;
    Estacoes e(c, contagem);
    const qint64 inicio = QDateTime::currentMSecsSinceEpoch();
    const qint64 fim = inicio + qint64(segundos) * 1000;
    const QStringList modo{QStringLiteral("livre"), QString::number(fim)};
    for (int i = 0; i < estacoes; ++i)
        e.inicia(i, e.estoque(i), modo);
    QRandomGenerator rng{quint32(inicio)};
    std::vector<qint64> momentos;
    for (int k = 0; k < mortes; ++k)
        momentos.push_back(inicio + segundos * 100 + qint64(rng.bounded(quint32(std::max(1, segundos * 800)))));
    std::sort(momentos.begin(), momentos.end());
    size_t proxima = 0;
    std::vector<qint64> terminou(size_t(estacoes), 0);
    while (true) {
        const qint64 agora = QDateTime::currentMSecsSinceEpoch();
        e.leTodos();
        if (proxima < momentos.size() && agora >= momentos[proxima]) {
            // A workstation in the middle of an action; when none is, one that runs, after 2 s.
            std::vector<int> alvos;
            for (int i = 0; i < estacoes; ++i)
                if (e.emAcao(i))
                    alvos.push_back(i);
            if (alvos.empty() && agora >= momentos[proxima] + 2000)
                for (int i = 0; i < estacoes; ++i)
                    if (e.rodando(i))
                        alvos.push_back(i);
            if (!alvos.empty()) {
                e.mata(alvos[rng.bounded(quint32(alvos.size()))]);
                ++r.mortes;
                ++proxima;
            }
        }
        if (servidor && !r.servidorMorto && agora >= inicio + qint64(segundos) * 500) {
            servidor->kill();
            QThread::msleep(500);
            QString motivo;
            if (!servidor->start(&motivo))
                std::fprintf(stderr, "the server did not start again: %s\n", motivo.toUtf8().constData());
            r.servidorMorto = true;
        }
        bool alguma = false;
        for (int i = 0; i < estacoes; ++i) {
            if (e.rodando(i)) {
                alguma = true;
                continue;
            }
            // A workstation killed or cut off starts again, as its user starts the program,
            // while there is time left.
            if (!e.perdeuConexao(i) || agora >= fim)
                continue;
            if (terminou[size_t(i)] == 0)
                terminou[size_t(i)] = agora;
            if (agora - terminou[size_t(i)] < 300) {
                alguma = true;
                continue;
            }
            terminou[size_t(i)] = 0;
            e.inicia(i, e.estoque(i), modo);
            ++r.reinicios;
            alguma = true;
        }
        if (!alguma)
            break;
        QThread::msleep(20);
    }
    e.leTodos();
    return r;
}

// The next morning: every workstation opens its screens once.
void abertura(const Cenario &c, Contagem &contagem, int estacoes)
{
    Estacoes e(c, contagem);
    for (int i = 0; i < estacoes; ++i)
        e.inicia(i, e.estoque(i), {QStringLiteral("abre")});
    e.espera([&](int i) { return !e.rodando(i); }, 180000);
}

// An exit whose closing was refused as having no line: how it stands at the end (printed,
// lines left, what it was made from), to tell an exit a killed workstation left empty from one
// another workstation closed meanwhile.
void saidasRecusadas(Database &zelva, const QList<qint64> &saidas, const std::map<qint64, int> &fechadas)
{
    if (saidas.isEmpty())
        return;
    std::printf("exit closings refused as without lines:\n");
    Transaction tr(zelva);
    Query q(tr);
    q.setSql(QStringLiteral("SELECT S.IMPRESSO, S.PEDIDO, S.PRESCRICAO, S.TIPOSAIDA,\n"
                            "(SELECT COUNT(*) FROM SAIDA2 L WHERE L.CODSAIDA = S.CODSAIDA),\n"
                            "(SELECT COUNT(*) FROM SAIDA3 K WHERE K.CODSAIDA = S.CODSAIDA)\n"
                            "FROM SAIDA1 S WHERE S.CODSAIDA = :C"));
    for (qint64 s : saidas) {
        q.setParam(QStringLiteral("C"), s);
        q.open();
        if (q.eof())
            std::printf("  exit %lld: gone\n", s);
        else
            std::printf("  exit %lld: printed %s, request/part %s, prescription %s, type %s, %s lines, %s kits; "
                        "closings without error in the run %d\n", s,
                        q.value(0).toString().trimmed().isEmpty() ? "no" : "yes", q.value(1).toString().toUtf8().constData(),
                        q.value(2).toString().toUtf8().constData(), q.value(3).toString().trimmed().toUtf8().constData(),
                        q.value(4).toString().toUtf8().constData(), q.value(5).toString().toUtf8().constData(),
                        fechadas.count(s) ? fechadas.at(s) : 0);
        q.close();
    }
    tr.commit();
}

// The workstations make the documents of `planos` (one plan a workstation) on their screens;
// what each made, plan by plan, in the order asked (0 where it could not).
QList<QList<qint64>> semeia(const Cenario &c, Contagem &contagem, const QStringList &planos)
{
    Estacoes e(c, contagem);
    for (int i = 0; i < planos.size(); ++i)
        e.inicia(i, c.farmacia, {QStringLiteral("cria"), planos.at(i)});
    e.espera([&](int i) { return !e.rodando(i); }, 1800000);
    e.leTodos();
    QList<QList<qint64>> r;
    for (int i = 0; i < planos.size(); ++i)
        r << e.documentos(i);
    return r;
}
QList<QList<qint64>> semeiaEmOrdem(const Cenario &c, Contagem &contagem, const QStringList &planos)
{
    // The first plan alone: what the others are issued from.
    QList<QList<qint64>> r = semeia(c, contagem, planos.mid(0, 1));
    r += semeia(c, contagem, planos.mid(1));
    return r;
}

bool validaSemAvisos(const FirebirdServer &servidor, const QString &arquivo, QString &saida);

// The warnings the engine logged for the last validation of `caminho`, from its log (the
// server's own folder, or the system's); empty when none was found.
QStringList avisosDaValidacao(const FirebirdServer &servidor, const QString &caminho)
{
    for (const QString &arquivo : {QDir(servidor.dataFolder()).filePath(QStringLiteral("../firebird/firebird.log")),
                                   QStringLiteral("/var/log/firebird/firebird3.0.log")}) {
        QFile log(arquivo);
        if (!log.open(QIODevice::ReadOnly))
            continue;
        const QStringList linhas = QString::fromUtf8(log.readAll()).split(u'\n');
        QStringList avisos;
        bool dele = false;
        for (const QString &l : linhas) {
            const QString t = l.trimmed();
            if (t.startsWith(QStringLiteral("Database:")))
                dele = t.endsWith(caminho);
            else if (dele && t == u"Validation started")
                avisos.clear();
            else if (dele && (t.startsWith(QStringLiteral("Warning:")) || t.startsWith(QStringLiteral("Error"))))
                avisos << t;
        }
        if (!avisos.isEmpty())
            return avisos;
    }
    return {};
}

// gfix -v -full of one database on the server: true when it is sound. Back versions a killed
// server left without their record (orphan back-versions) and pages it allocated but never
// linked (orphan pages) are only space, freed by the next sweep or mend; they are no fault of
// the documents: they are listed, and the database counts as sound. Any other warning or any
// error is a violation.
bool valida(const FirebirdServer &servidor, const QString &arquivo, QString &saida)
{
    if (!validaSemAvisos(servidor, arquivo, saida)) {
        static const QRegularExpression soAvisos(
            QStringLiteral("^Summary of validation errors(\\s+Number of (record level|database page) warnings\\s*:\\s*\\d+)+$"));
        if (!soAvisos.match(saida).hasMatch())
            return false;
        const QStringList avisos = avisosDaValidacao(servidor, servidor.databasePath(arquivo).section(u':', -1));
        if (avisos.isEmpty())
            return false;
        for (const QString &a : avisos)
            if (!a.contains(QStringLiteral("orphan backversions")) && !a.contains(QStringLiteral("is an orphan")))
                return false;
        std::printf("  %s: %s\n", arquivo.toUtf8().constData(), avisos.join(QStringLiteral("; ")).toUtf8().constData());
    }
    return true;
}

bool validaSemAvisos(const FirebirdServer &servidor, const QString &arquivo, QString &saida)
{
    QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    if (gfix.isEmpty())
        gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"), {QStringLiteral("/usr/bin"), QStringLiteral("/opt/firebird/bin")});
    if (gfix.isEmpty()) {
        saida = QStringLiteral("gfix is not installed");
        return false;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(gfix, {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"), servidor.user(), QStringLiteral("-password"),
                   servidor.password(), servidor.databasePath(arquivo)});
    if (!p.waitForFinished(600000)) {
        p.kill();
        saida = QStringLiteral("gfix did not finish");
        return false;
    }
    saida = QString::fromUtf8(p.readAll()).trimmed();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && saida.isEmpty();
}

void entra(Database &db, const QString &caminho, const FirebirdServer &s)
{
    db.setPath(caminho);
    db.setUser(s.user());
    db.setPassword(s.password());
}

int principal(const QStringList &args)
{
    int estacoes = 8, segundos = 60, mortes = -1, passo = 50;
    bool matarServidor = true, corridas = true;
    QString guarda;
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        const auto valor = [&] { return i + 1 < args.size() ? args.at(++i).toInt() : 0; };
        if (a == u"--workstations")
            estacoes = std::max(1, valor());
        else if (a == u"--seconds")
            segundos = std::max(1, valor());
        else if (a == u"--kills")
            mortes = valor();
        else if (a == u"--stagger")
            passo = valor();
        else if (a == u"--no-server-kill")
            matarServidor = false;
        else if (a == u"--no-races")
            corridas = false;
        else if (a == u"--keep" && i + 1 < args.size())
            guarda = args.at(++i);
    }
    if (mortes < 0)
        mortes = segundos / 6;
    PrompterDeBancada prompter;
    Prompter::setCurrent(&prompter);
    FirebirdServer servidor;
    QString motivo;
    if (!servidor.start(&motivo)) {
        std::fprintf(stderr, "cannot start a Firebird server: %s\n", motivo.toUtf8().constData());
        return 1;
    }
    qputenv("ISC_USER", servidor.user().toUtf8());
    qputenv("ISC_PASSWORD", servidor.password().toUtf8());
    if (!criaBancos(servidor.address() + u':' + servidor.dataFolder(), true, QProcess::ForwardedChannels))
        return 1;

    Cenario c;
    QList<Corrida> simultaneas, escalonadas;
    QStringList negativosAntes, planos, planoCorridas;
    {
        Database zelva(QStringLiteral("zelva")), fatura(QStringLiteral("fatura"));
        entra(zelva, servidor.databasePath(QStringLiteral("zelva.fdb")), servidor);
        entra(fatura, servidor.databasePath(QStringLiteral("fatura.fdb")), servidor);
        c = prepara(zelva, fatura, estacoes, planos);
        if (corridas) {
            simultaneas = preparaCorridas(zelva, fatura, c, planoCorridas);
            escalonadas = preparaCorridas(zelva, fatura, c, planoCorridas);
        }
    }
    c.zelva = servidor.databasePath(QStringLiteral("zelva.fdb"));
    c.fatura = servidor.databasePath(QStringLiteral("fatura.fdb"));
    c.usuario = servidor.user();
    c.senha = servidor.password();
    Contagem contagem;
    int violacoes = 0;
    {
        // The documents the runs work on, made by the workstations on their screens; the races'
        // by one more, in the order of their plan.
        QStringList todos = planos;
        if (!planoCorridas.isEmpty())
            todos << planoCorridas.join(u',');
        const QList<QList<qint64>> feitos = semeiaEmOrdem(c, contagem, todos);
        int pedidos = 0, faltaram = 0;
        for (int i = 0; i < todos.size(); ++i) {
            const qsizetype n = todos.at(i).split(u',', Qt::SkipEmptyParts).size();
            pedidos += int(n);
            for (int k = 0; k < n; ++k)
                if (feitos.value(i).value(k) == 0)
                    ++faltaram;
        }
        const QList<qint64> deCorrida = planoCorridas.isEmpty() ? QList<qint64>() : feitos.value(int(todos.size()) - 1);
        for (QList<Corrida> *lista : {&simultaneas, &escalonadas})
            for (Corrida &k : *lista)
                if (k.item >= 0)
                    k.documento = deCorrida.value(k.item);
        std::printf("invariant %-58s %s (%d of %d made)\n", "every document asked of a workstation made",
                    faltaram == 0 ? "holds" : "VIOLATED", pedidos - faltaram, pedidos);
        violacoes += faltaram;
        Database zelva(QStringLiteral("zelva"));
        entra(zelva, c.zelva, servidor);
        negativosAntes = negativos(zelva, c);
    }
    std::printf("scenario: %d workstations, stocks %d (pharmacy) and %d (satellite), %lld products\n", estacoes, c.farmacia,
                c.satelite, static_cast<long long>(c.produtos.size()));
    std::fflush(stdout);

    // What a race leaves is looked at as soon as it ends, before the next workstations open
    // their screens and sweep what was left.
    int corridasSemUmVencedor = 0;
    QSet<qint64> vaziasDeCorrida;
    {
        Database zelva(QStringLiteral("zelva"));
        entra(zelva, c.zelva, servidor);
        auto corre = [&](const Corrida &k, int intervalo) {
            if (k.documento == 0) {
                std::printf("race %-10s: its document could not be made - VIOLATED: one winner\n", k.acao.toUtf8().constData());
                ++corridasSemUmVencedor;
                return;
            }
            corridasSemUmVencedor += corrida(c, contagem, k, estacoes, intervalo);
            vaziasDeCorrida.unite(saidasVazias(zelva, c));
        };
        for (const Corrida &k : simultaneas)
            corre(k, 0);
        for (const Corrida &k : escalonadas)
            corre(k, passo);
    }
    const Livre l = livre(c, contagem, estacoes, segundos, mortes, matarServidor ? &servidor : nullptr);
    int vaziasAntesDaAbertura = 0;
    {
        Database zelva(QStringLiteral("zelva"));
        entra(zelva, c.zelva, servidor);
        vaziasAntesDaAbertura = int(saidasVazias(zelva, c).size());
    }
    abertura(c, contagem, estacoes);
    std::printf("free run: %d workstations for %d s; %d killed in an action, %d started again%s\n", estacoes, segundos, l.mortes,
                l.reinicios, l.servidorMorto ? ", the server killed and started again once" : "");

    std::printf("actions (all phases):\n");
    for (const auto &[acao, resultados] : contagem.acoes) {
        QStringList r;
        for (const auto &[resultado, n] : resultados)
            r << QStringLiteral("%1 %2").arg(n).arg(resultado);
        std::printf("  %-10s %s\n", acao.toUtf8().constData(), r.join(QStringLiteral(", ")).toUtf8().constData());
    }
    std::vector<std::pair<int, QString>> frequentes;
    for (const auto &[t, n] : contagem.textos)
        frequentes.emplace_back(n, t);
    std::sort(frequentes.begin(), frequentes.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::printf("boxes shown: %lld (%lld distinct); the most frequent:\n", static_cast<long long>(contagem.caixas.size()),
                static_cast<long long>(frequentes.size()));
    for (size_t i = 0; i < std::min<size_t>(frequentes.size(), 60); ++i)
        std::printf("  %5dx %s\n", frequentes[i].first, frequentes[i].second.left(240).toUtf8().constData());

    // The same boxes with their numbers (documents, transactions) left out: every text shown.
    std::map<QString, int> porTexto;
    static const QRegularExpression numeros(QStringLiteral("\\d+"));
    for (const auto &[t, n] : contagem.textos)
        porTexto[QString(t).replace(numeros, QStringLiteral("#"))] += n;
    frequentes.clear();
    for (const auto &[t, n] : porTexto)
        frequentes.emplace_back(n, t);
    std::sort(frequentes.begin(), frequentes.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::printf("boxes by text (numbers as #): %lld\n", static_cast<long long>(frequentes.size()));
    for (const auto &[n, t] : frequentes)
        std::printf("  %5dx %s\n", n, t.left(240).toUtf8().constData());

    std::printf("invariant %-58s %s (%d races)\n", "a race has one winner", corridasSemUmVencedor == 0 ? "holds" : "VIOLATED",
                corridasSemUmVencedor);
    violacoes += corridasSemUmVencedor;
    {
        QStringList numeros;
        for (qint64 n : vaziasDeCorrida)
            numeros << QString::number(n);
        std::printf("invariant %-58s %s (%lld rows)%s%s\n", "no empty exit header left by a race",
                    vaziasDeCorrida.isEmpty() ? "holds" : "VIOLATED", static_cast<long long>(vaziasDeCorrida.size()),
                    numeros.isEmpty() ? "" : ": exits ", numeros.join(u' ').toUtf8().constData());
        violacoes += int(vaziasDeCorrida.size());
    }
    // Killed workstations leave headers the next opening sweeps; after it none may be left.
    std::printf("  empty exit headers before the opening sweep (races and kills): %d\n", vaziasAntesDaAbertura);
    {
        Database zelva(QStringLiteral("zelva")), fatura(QStringLiteral("fatura"));
        entra(zelva, c.zelva, servidor);
        entra(fatura, c.fatura, servidor);
        violacoes += confere(zelva, fatura, c, negativosAntes, contagem.caixas);
        saidasRecusadas(zelva, contagem.saidasVazias, contagem.fechadas);
    }
    for (const char *arquivo : {"zelva.fdb", "fatura.fdb"}) {
        QString saida;
        const bool limpo = valida(servidor, QString::fromLatin1(arquivo), saida);
        std::printf("invariant %-58s %s\n", (QStringLiteral("gfix -v -full ") + QString::fromLatin1(arquivo)).toUtf8().constData(),
                    limpo ? "holds" : "VIOLATED");
        if (!limpo) {
            std::printf("  %s\n", saida.left(2000).toUtf8().constData());
            // What the validation found, as the server wrote it in its log.
            QFile log(QDir(servidor.dataFolder()).filePath(QStringLiteral("../firebird/firebird.log")));
            if (log.open(QIODevice::ReadOnly)) {
                const QStringList linhas = QString::fromUtf8(log.readAll()).split(u'\n');
                QStringList achados;
                for (const QString &l : linhas)
                    if (l.contains(QStringLiteral("Validation")) || l.contains(QStringLiteral("Warning")) || l.contains(QStringLiteral("Error"))
                        || l.contains(QStringLiteral("Record ")) || l.contains(QStringLiteral("Chain ")) || l.contains(QStringLiteral("Page ")))
                        achados << l.trimmed();
                std::printf("  server log:\n    %s\n", achados.mid(std::max<qsizetype>(0, achados.size() - 40)).join(QStringLiteral("\n    ")).toUtf8().constData());
            }
            ++violacoes;
        }
    }
    std::printf("%s\n", violacoes == 0 ? "every invariant holds" : "INVARIANTS VIOLATED");
    if (!guarda.isEmpty()) {
        // The databases as the run left them, to be read with SQL afterwards.
        servidor.stop();
        QDir().mkpath(guarda);
        for (const char *arquivo : {"zelva.fdb", "fatura.fdb"}) {
            const QString destino = QDir(guarda).filePath(QString::fromLatin1(arquivo));
            QFile::remove(destino);
            QFile::copy(QDir(servidor.dataFolder()).filePath(QString::fromLatin1(arquivo)), destino);
        }
        std::printf("databases kept in %s\n", guarda.toUtf8().constData());
    }
    return violacoes == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 1 && args.at(1) == u"--workstation")
        return estacao(args.mid(2));
    return rodaBancada([&] { return principal(args); });
}
