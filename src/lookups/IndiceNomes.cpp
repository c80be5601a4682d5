#include "lookups/IndiceNomes.h"

#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace {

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
                 .arg(m_tabela.chave, m_tabela.texto, m_tabela.tabela, m_tabela.ordem));
    for (q.open(); !q.eof(); q.next()) {
        if (q.field(0).isNull())
            continue;
        const std::string t = dobra(q.field(1).asString());
        m_linhas.push_back({q.field(0).asLargeInt(), quint32(m_textos.size()), quint32(t.size())});
        m_textos += t;
    }
    q.close();
    m_linhas.shrink_to_fit();
    m_textos.shrink_to_fit();
    m_carregado = true;
}

void IndiceNomes::aplica(const std::vector<std::pair<qint64, std::optional<QString>>> &mudancas)
{
    QHash<qint64, const std::optional<QString> *> porChave;
    for (const auto &m : mudancas)
        porChave.insert(m.first, &m.second);
    // The rows changed leave their places and come back where their new name sorts (by the
    // folded text: the list's own order is only needed to cut pages, and a row a little out
    // of place there is still listed by the lookup's statement).
    std::vector<std::pair<qint64, std::string>> voltam;
    m_linhas.erase(std::remove_if(m_linhas.begin(), m_linhas.end(),
                                  [&](const Linha &l) {
                                      if (!porChave.contains(l.chave))
                                          return false;
                                      m_lixo += l.tamanho;
                                      return true;
                                  }),
                   m_linhas.end());
    for (const auto &m : mudancas)
        if (m.second)
            voltam.emplace_back(m.first, dobra(*m.second));
    for (auto &[chave, texto] : voltam) {
        const auto pos = std::lower_bound(m_linhas.begin(), m_linhas.end(), texto, [&](const Linha &l, const std::string &t) {
            return m_textos.compare(l.inicio, l.tamanho, t) < 0;
        });
        m_linhas.insert(pos, Linha{chave, quint32(m_textos.size()), quint32(texto.size())});
        m_textos += texto;
    }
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
    q.setSql(QStringLiteral("SELECT MON$OLDEST_ACTIVE, MON$CREATION_DATE FROM MON$DATABASE"));
    q.open();
    const qint64 maisAntiga = q.field(0).asLargeInt();
    const QDateTime criacao = q.field(1).value().toDateTime();
    q.close();
    // Another database restored under the same path starts afresh.
    if (!m_carregado || criacao != m_criacao) {
        carrega(tr);
        m_criacao = criacao;
        m_desde = maisAntiga;
        return true;
    }
    q.setSql(QStringLiteral("SELECT R.%1, T.%2 FROM %3 R LEFT JOIN %4 T ON T.%1 = R.%1 WHERE R.TRANSACAO >= :DESDE")
                 .arg(m_tabela.chave, m_tabela.texto, m_tabela.registro, m_tabela.tabela));
    q.setParam(QStringLiteral("DESDE"), maisAntiga < m_desde ? maisAntiga : m_desde);
    std::vector<std::pair<qint64, std::optional<QString>>> mudancas;
    for (q.open(); !q.eof(); q.next()) {
        // A name logged but gone stays listed as a candidate: the lookup's statement drops it.
        if (!q.field(1).isNull())
            mudancas.emplace_back(q.field(0).asLargeInt(), q.field(1).asString());
    }
    q.close();
    if (!mudancas.empty())
        aplica(mudancas);
    m_desde = maisAntiga;
    return true;
}

std::optional<std::vector<qint64>> IndiceNomes::candidatas(Transaction &tr, const QString &padrao)
{
    if (!atualiza(tr))
        return std::nullopt;
    const std::string p = dobra(padrao);
    std::vector<qint64> chaves;
    const char *base = m_textos.data();
    for (const Linha &l : m_linhas)
        if (casa(base + l.inicio, l.tamanho, p))
            chaves.push_back(l.chave);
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
