#include "lookups/IndiceNomes.h"

#include "data/Database.h"
#include "data/Dataset.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace {

// Below this many rows written since the last look the index merges them in.
constexpr size_t MudancasParaRecarregar = 1000;

QMap<QString, std::shared_ptr<IndiceNomes>> &registro()
{
    static QMap<QString, std::shared_ptr<IndiceNomes>> r;
    return r;
}

void purga()
{
    const qint64 agora = QDateTime::currentMSecsSinceEpoch();
    auto &r = registro();
    for (auto it = r.begin(); it != r.end();) {
        if (it.value()->usuarios == 0 && agora - it.value()->soltoEm >= IndiceNomes::TempoOcioso)
            it = r.erase(it);
        else
            ++it;
    }
}

// One character folded: the base letter of a composed one, in upper case; outside Latin-1
// a single stand-in byte (the same for all, so a match survives it).
char dobraCaractere(QChar c)
{
    if (c.unicode() < 0x80) {
        const char a = char(c.unicode());
        return a >= 'a' && a <= 'z' ? char(a - 'a' + 'A') : a;
    }
    if (c.decompositionTag() == QChar::Canonical) {
        const QString d = c.decomposition();
        if (!d.isEmpty())
            c = d.at(0);
    }
    c = c.toUpper();
    if (c.unicode() == 0 || c.unicode() > 0xff)
        return '\x01';
    return char(c.unicode());
}

// A run of the pattern between "%"s: where it matches in text from `de`, "_" matching any
// character; -1 when nowhere.
qsizetype procura(const char *t, size_t n, size_t de, const char *p, size_t m)
{
    if (m == 0)
        return qsizetype(de);
    for (size_t i = de; i + m <= n; ++i) {
        size_t j = 0;
        while (j < m && (p[j] == '_' || p[j] == t[i + j]))
            ++j;
        if (j == m)
            return qsizetype(i);
    }
    return -1;
}

bool trechoEm(const char *t, const char *p, size_t m)
{
    for (size_t j = 0; j < m; ++j)
        if (p[j] != '_' && p[j] != t[j])
            return false;
    return true;
}

// A column, or columns joined by "||", each behind `prefixo`.
QString comPrefixo(const QString &expressao, const QString &prefixo)
{
    QStringList partes = expressao.split(QStringLiteral("||"));
    for (QString &p : partes)
        p = prefixo + p.trimmed();
    return partes.join(QStringLiteral(" || "));
}

// The indexed columns, each behind `prefixo`.
QString colunas(const IndiceNomes::Tabela &t, const QString &prefixo)
{
    QStringList c{comPrefixo(t.texto, prefixo)};
    for (const QString &o : t.outros)
        c << prefixo + o;
    return c.join(QStringLiteral(", "));
}

// The row's text: its columns from field `primeiro` on, joined by a character no name holds
// (a pattern that spans two of them only adds a candidate the statement drops).
QString textoDaLinha(Query &q, int primeiro, qsizetype quantos)
{
    QString t = q.field(primeiro).asString();
    for (int i = 1; i < quantos; ++i)
        t += QChar(1) + q.field(primeiro + i).asString();
    return t;
}

} // namespace

const IndiceNomes::Tabela &IndiceNomes::Produtos()
{
    static const Tabela t{QStringLiteral("PRODUTOS"), QStringLiteral("NUMERO"), QStringLiteral("A_NOME"),
                          QStringLiteral("UPPER(A_NOME)"), QStringLiteral("PRODUTOS_BUSCA")};
    return t;
}

const IndiceNomes::Tabela &IndiceNomes::MatMed()
{
    static const Tabela t{QStringLiteral("MATMED"), QStringLiteral("CODIGOMM"), QStringLiteral("A_NOME"),
                          QStringLiteral("A_NOME"), QStringLiteral("MATMED_BUSCA")};
    return t;
}

const IndiceNomes::Tabela &IndiceNomes::Servicos()
{
    static const Tabela t{QStringLiteral("SERVICOS"), QStringLiteral("CODIGOSERV"), QStringLiteral("A_NOME"),
                          QStringLiteral("A_NOME"), QStringLiteral("SERVICOS_BUSCA"),
                          {QStringLiteral("APELIDO"), QStringLiteral("LAB")}};
    return t;
}

const IndiceNomes::Tabela &IndiceNomes::Medicos()
{
    static const Tabela t{QStringLiteral("MEDICOS"), QStringLiteral("A_MEDICOS"), QStringLiteral("A_NOME"),
                          QStringLiteral("A_NOME"), QStringLiteral("MEDICOS_BUSCA")};
    return t;
}

const IndiceNomes::Tabela &IndiceNomes::Convenios()
{
    static const Tabela t{QStringLiteral("CONVENIO"), QStringLiteral("CONVENIO"), QStringLiteral("A_NOME"),
                          QStringLiteral("A_NOME"), QStringLiteral("CONVENIO_BUSCA")};
    return t;
}

const IndiceNomes::Tabela &IndiceNomes::Brasindice()
{
    // A NULL item or presentation makes the joined text NULL, as in the statement: such a row
    // is no candidate, and no LIKE there finds it either.
    static const Tabela t{QStringLiteral("BRASINDICE"), QStringLiteral("ID"), QStringLiteral("ITEM || APRESENTACAO"),
                          QStringLiteral("ITEM || APRESENTACAO"), QStringLiteral("BRASINDICE_BUSCA")};
    return t;
}

bool PaginaPorChaves(const std::vector<qint64> &chaves, int pagina, bool ordemDoIndice,
                     const std::function<int(const QString &lista)> &abre)
{
    // Firebird's IN list takes at most 1500 values.
    constexpr size_t MaximoChaves = 1500;
    const size_t n = chaves.size();
    size_t corte = ordemDoIndice ? std::min(n, size_t(4 * pagina)) : n;
    while (corte <= MaximoChaves) {
        QString lista;
        lista.reserve(qsizetype(corte * 8));
        for (size_t i = 0; i < corte; ++i) {
            if (i)
                lista += u',';
            lista += QString::number(chaves[i]);
        }
        if (lista.isEmpty())
            lista = QStringLiteral("NULL");
        if (abre(lista) >= pagina || corte == n)
            return true;
        corte = std::min(n, corte * 4);
    }
    return false;
}

IndiceNomes::IndiceNomes(const Tabela &tabela) : soltoEm(QDateTime::currentMSecsSinceEpoch()), m_tabela(tabela) {}

IndiceNomes::~IndiceNomes() = default;

std::shared_ptr<IndiceNomes> IndiceNomes::de(Transaction &tr, const Tabela &tabela)
{
    purga();
    const QString chave = tr.database().path() + u'|' + tabela.tabela;
    std::shared_ptr<IndiceNomes> &i = registro()[chave];
    if (!i)
        i = std::make_shared<IndiceNomes>(tabela);
    return i;
}

std::string IndiceNomes::dobra(const QString &texto)
{
    std::string s;
    s.resize(size_t(texto.size()));
    for (qsizetype i = 0; i < texto.size(); ++i)
        s[size_t(i)] = dobraCaractere(texto.at(i));
    return s;
}

bool IndiceNomes::casa(const char *t, size_t n, const std::string &padrao)
{
    // Split at "%": the first run anchors at the start, the last at the end (unless the
    // pattern ends in "%"), the runs between match leftmost in turn, which is enough when
    // "%" is the only wildcard that spans.
    const char *p = padrao.data();
    const size_t m = padrao.size();
    const char *fimPrimeiro = static_cast<const char *>(std::memchr(p, '%', m));
    if (!fimPrimeiro)
        return n == m && trechoEm(t, p, m);
    const size_t tamPrimeiro = size_t(fimPrimeiro - p);
    if (tamPrimeiro > n || !trechoEm(t, p, tamPrimeiro))
        return false;
    size_t ultimoPct = m - 1;
    while (p[ultimoPct] != '%')
        --ultimoPct;
    const size_t tamUltimo = m - ultimoPct - 1;
    if (tamPrimeiro + tamUltimo > n || !trechoEm(t + n - tamUltimo, p + ultimoPct + 1, tamUltimo))
        return false;
    size_t pos = tamPrimeiro;
    const size_t limite = n - tamUltimo;
    size_t i = tamPrimeiro + 1;
    while (i <= ultimoPct) {
        size_t j = i;
        while (j < ultimoPct && p[j] != '%')
            ++j;
        if (j > i) {
            const qsizetype achou = procura(t, limite, pos, p + i, j - i);
            if (achou < 0)
                return false;
            pos = size_t(achou) + (j - i);
        }
        i = j + 1;
    }
    return true;
}

size_t IndiceNomes::memoria() const
{
    return m_linhas.capacity() * sizeof(Linha) + m_textos.capacity();
}

void IndiceNomes::carrega(Transaction &tr)
{
    m_linhas.clear();
    m_textos.clear();
    m_lixo = 0;
    Query q(tr);
    q.setSql(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %4")
                 .arg(m_tabela.chave, colunas(m_tabela, QString()), m_tabela.tabela, m_tabela.ordem));
    const qsizetype quantos = m_tabela.outros.size() + 1;
    for (q.open(); !q.eof(); q.next()) {
        if (q.field(0).isNull())
            continue;
        const std::string t = dobra(textoDaLinha(q, 1, quantos));
        m_linhas.push_back({q.field(0).asLargeInt(), quint32(m_textos.size()), quint32(t.size())});
        m_textos += t;
    }
    q.close();
    m_linhas.shrink_to_fit();
    m_textos.shrink_to_fit();
    m_carregado = true;
}

void IndiceNomes::aplica(const std::vector<Mudanca> &mudancas)
{
    QSet<qint64> substituidas;
    QSet<qint64> acrescidas;
    for (const Mudanca &m : mudancas)
        (m.acrescenta ? acrescidas : substituidas).insert(m.chave);
    // Names the reading transaction wrote are read again at each look until it commits: one
    // entry for each is enough.
    QSet<QPair<qint64, QByteArray>> jaListadas;
    std::vector<Linha> ficam;
    ficam.reserve(m_linhas.size() + mudancas.size());
    for (const Linha &l : m_linhas) {
        if (substituidas.contains(l.chave)) {
            m_lixo += l.tamanho;
            continue;
        }
        if (acrescidas.contains(l.chave))
            jaListadas.insert({l.chave, QByteArray(m_textos.data() + l.inicio, qsizetype(l.tamanho))});
        ficam.push_back(l);
    }
    // The rows changed come back where their new name sorts (by the folded text: the list's
    // own order is only needed to cut pages, and a row a little out of place there is still
    // listed by the lookup's statement). One merge for all of them.
    std::vector<Linha> novas;
    for (const Mudanca &m : mudancas) {
        const std::string t = dobra(m.nome);
        if (m.acrescenta) {
            if (jaListadas.contains({m.chave, QByteArray(t.data(), qsizetype(t.size()))}))
                continue;
            m_repetidas = true;
        }
        novas.push_back({m.chave, quint32(m_textos.size()), quint32(t.size())});
        m_textos += t;
    }
    const auto menor = [this](const Linha &a, const Linha &b) {
        return m_textos.compare(a.inicio, a.tamanho, m_textos, b.inicio, b.tamanho) < 0;
    };
    std::stable_sort(novas.begin(), novas.end(), menor);
    m_linhas.clear();
    m_linhas.reserve(ficam.size() + novas.size());
    std::merge(ficam.begin(), ficam.end(), novas.begin(), novas.end(), std::back_inserter(m_linhas), menor);
    if (m_lixo > m_textos.size() / 2)
        compacta();
}

void IndiceNomes::compacta()
{
    std::string novos;
    novos.reserve(m_textos.size() - m_lixo);
    for (Linha &l : m_linhas) {
        const quint32 inicio = quint32(novos.size());
        novos.append(m_textos, l.inicio, l.tamanho);
        l.inicio = inicio;
    }
    m_textos = std::move(novos);
    m_lixo = 0;
}

bool IndiceNomes::atualiza(Transaction &tr)
{
    if (m_recusado)
        return false;
    // Only a transaction that reads what others commit can bring the index up to date.
    if (!tr.params().contains(QStringLiteral("read_committed")))
        return false;
    Query q(tr);
    if (!m_carregado) {
        q.setSql(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NOME"));
        q.setParam(QStringLiteral("NOME"), m_tabela.registro);
        q.open();
        const bool existe = !q.eof();
        q.close();
        if (!existe) {
            m_recusado = true;
            return false;
        }
    }
    // Any transaction still to commit is at or after the oldest active now.
    q.setSql(QStringLiteral("SELECT MON$OLDEST_ACTIVE, MON$CREATION_DATE, CURRENT_TRANSACTION FROM MON$DATABASE"));
    q.open();
    const qint64 maisAntiga = q.field(0).asLargeInt();
    const QDateTime criacao = q.field(1).value().toDateTime();
    const qint64 propria = q.field(2).asLargeInt();
    q.close();
    // Any transaction at or after the oldest active may still commit: the next look reads from it.
    const auto recomeca = [&] {
        carrega(tr);
        m_criacao = criacao;
        m_desde = maisAntiga;
        m_lidas.clear();
        m_vistasAgora.clear();
        m_repetidas = false;
    };
    // Another database restored under the same path starts afresh.
    if (!m_carregado || criacao != m_criacao) {
        recomeca();
        return true;
    }
    // The rows of transactions that may have committed since the last look: from the oldest
    // then active on, less those already read whole. A long transaction (every workstation
    // keeps one open) holds the oldest back; the gaps keep each look to the rows still news.
    const qint64 desde = std::min(maisAntiga, m_desde);
    m_lidas.erase(m_lidas.begin(), m_lidas.lower_bound(desde));
    // What the last look saw was committed before this one began: this one reads it whole.
    std::vector<qint64> excluidas(m_lidas.begin(), m_lidas.end());
    constexpr size_t MaximoFaixas = 200;
    if (excluidas.size() > MaximoFaixas)
        excluidas.erase(excluidas.begin(), excluidas.end() - MaximoFaixas);
    QStringList faixas;
    qint64 de = desde;
    for (qint64 t : excluidas) {
        if (t > de)
            faixas << QStringLiteral("R.TRANSACAO BETWEEN %1 AND %2").arg(de).arg(t - 1);
        de = t + 1;
    }
    faixas << QStringLiteral("R.TRANSACAO >= %1").arg(de);
    q.setSql(QStringLiteral("SELECT R.%1, R.TRANSACAO, T.%1, %2 FROM %3 R LEFT JOIN %4 T ON T.%1 = R.%1 WHERE %5")
                 .arg(m_tabela.chave, colunas(m_tabela, QStringLiteral("T.")), m_tabela.registro, m_tabela.tabela,
                      faixas.join(QStringLiteral(" OR "))));
    const qsizetype quantos = m_tabela.outros.size() + 1;
    std::vector<Mudanca> mudancas;
    std::set<qint64> vistas;
    for (q.open(); !q.eof(); q.next()) {
        const qint64 t = q.field(1).asLargeInt();
        if (t != propria)
            vistas.insert(t);
        // A row logged but gone stays listed as a candidate: the lookup's statement drops it.
        if (!q.field(2).isNull())
            mudancas.push_back({q.field(0).asLargeInt(), textoDaLinha(q, 3, quantos), t == propria});
    }
    q.close();
    // Many rows written at once (a price guide's new edition) are read again in the list's own
    // order, which the merge only approximates, leaving out the rows deleted meanwhile; not
    // while this transaction's own names wait for its commit.
    const bool proprias = std::any_of(mudancas.begin(), mudancas.end(), [](const Mudanca &m) { return m.acrescenta; });
    if (!proprias && mudancas.size() > std::max<size_t>(MudancasParaRecarregar, m_linhas.size() / 4)) {
        recomeca();
        return true;
    }
    if (!mudancas.empty())
        aplica(mudancas);
    m_lidas.insert(m_vistasAgora.begin(), m_vistasAgora.end());
    m_vistasAgora = std::move(vistas);
    m_desde = maisAntiga;
    return true;
}

std::optional<std::vector<qint64>> IndiceNomes::candidatas(Transaction &tr, const QString &padrao)
{
    // The columns after the first do not begin the row's text, nor the ones before the last end
    // it: only a pattern free at both ends finds them.
    if (!m_tabela.outros.isEmpty() && (padrao.size() < 2 || !padrao.startsWith(u'%') || !padrao.endsWith(u'%')))
        return std::nullopt;
    if (!atualiza(tr))
        return std::nullopt;
    const std::string p = dobra(padrao);
    std::vector<qint64> chaves;
    const char *base = m_textos.data();
    for (const Linha &l : m_linhas)
        if (casa(base + l.inicio, l.tamanho, p))
            chaves.push_back(l.chave);
    // A key stands twice while a name its own transaction wrote waits for the commit.
    if (m_repetidas && chaves.size() > 1) {
        QSet<qint64> vistas;
        chaves.erase(std::remove_if(chaves.begin(), chaves.end(), [&](qint64 k) {
                         if (vistas.contains(k))
                             return true;
                         vistas.insert(k);
                         return false;
                     }),
                     chaves.end());
    }
    return chaves;
}

IndiceNomes *UsoIndiceNomes::obtem(Transaction &tr, const IndiceNomes::Tabela &tabela)
{
    if (!m_indice) {
        m_indice = IndiceNomes::de(tr, tabela);
        ++m_indice->usuarios;
    }
    return m_indice.get();
}

bool UsoIndiceNomes::lista(Dataset &ds, const IndiceNomes::Tabela &tabela, const BuscaNoIndice &busca,
                           const std::function<void()> &abre)
{
    Transaction &tr = ds.transaction();
    const std::optional<std::vector<qint64>> chaves = obtem(tr, tabela)->candidatas(tr, busca.padrao);
    if (!chaves)
        return false;
    QStringList &linhas = ds.selectSql();
    while (linhas.size() <= busca.linha)
        linhas << QString();
    const bool comPagina = busca.pagina > 0;
    const bool listou =
        PaginaPorChaves(*chaves, comPagina ? busca.pagina : 1, comPagina && busca.ordemDoIndice, [&](const QString &l) {
            ds.close();
            linhas[busca.linha] = busca.condicao + QStringLiteral(" AND ") + busca.colunaChave + QStringLiteral(" IN (") + l + u')';
            abre();
            if (!comPagina)
                return 1;
            if (ds.canFetchMore())
                ds.fetchMore(busca.pagina);
            return ds.rowCount();
        });
    if (listou)
        return true;
    ds.close();
    linhas[busca.linha] = busca.condicao;
    return false;
}

void UsoIndiceNomes::solta()
{
    if (!m_indice)
        return;
    if (--m_indice->usuarios == 0) {
        m_indice->soltoEm = QDateTime::currentMSecsSinceEpoch();
        if (QCoreApplication::instance())
            QTimer::singleShot(IndiceNomes::TempoOcioso + 1000, [] { purga(); });
    }
    m_indice.reset();
}
