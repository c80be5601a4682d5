#include "report/XlsxReader.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <map>
#include <vector>

#include <freexl.h>
#include <zlib.h>

namespace XlsxReader {

namespace {

quint32 le32(const QByteArray &b, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(b.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 le16(const QByteArray &b, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(b.constData() + at);
    return quint16(p[0] | p[1] << 8);
}

// The members of a zip archive by name, inflated on demand.
class Zip {
public:
    explicit Zip(QByteArray data) : m_data(std::move(data))
    {
        // The end-of-central-directory record sits in the last 64 KiB + 22 bytes.
        const qsizetype minimo = qMax<qsizetype>(0, m_data.size() - 65557);
        qsizetype eocd = -1;
        for (qsizetype i = m_data.size() - 22; i >= minimo; --i)
            if (le32(m_data, i) == 0x06054b50) {
                eocd = i;
                break;
            }
        if (eocd < 0)
            return;
        const int entradas = le16(m_data, eocd + 10);
        qsizetype pos = le32(m_data, eocd + 16);
        for (int n = 0; n < entradas; ++n) {
            if (pos + 46 > m_data.size() || le32(m_data, pos) != 0x02014b50)
                return;
            const int metodo = le16(m_data, pos + 10);
            const quint32 comprimido = le32(m_data, pos + 20);
            const quint32 tamanho = le32(m_data, pos + 24);
            const int nomeLen = le16(m_data, pos + 28), extraLen = le16(m_data, pos + 30),
                      comentLen = le16(m_data, pos + 32);
            const quint32 local = le32(m_data, pos + 42);
            const QString nome = QString::fromUtf8(m_data.mid(pos + 46, nomeLen));
            m_membros.insert(nome, {metodo, comprimido, tamanho, local});
            pos += 46 + nomeLen + extraLen + comentLen;
        }
        m_valido = true;
    }
    bool valido() const { return m_valido; }
    bool tem(const QString &nome) const { return m_membros.contains(nome); }

    // The member's bytes; empty when it is missing, and when it cannot be read, the reason
    // kept for erro(). Whatever its header states, a member larger than MaximoBytes is refused.
    QByteArray le(const QString &nome) const
    {
        const auto it = m_membros.constFind(nome);
        if (it == m_membros.cend())
            return {};
        const Membro &m = *it;
        const auto falha = [&](const QString &motivo) {
            if (m_erro.isEmpty())
                m_erro = motivo;
            return QByteArray();
        };
        const QString danificada = QStringLiteral("A parte \"%1\" da planilha está danificada.").arg(nome);
        if (qint64(m.tamanho) > MaximoBytes)
            return falha(QStringLiteral("A parte \"%1\" da planilha passa de %2 MB descompactada.")
                             .arg(nome, QString::number(MaximoBytes / (1024 * 1024))));
        if (qsizetype(m.local) + 30 > m_data.size() || le32(m_data, m.local) != 0x04034b50)
            return falha(danificada);
        const qsizetype inicio = m.local + 30 + le16(m_data, m.local + 26) + le16(m_data, m.local + 28);
        if (inicio + qsizetype(m.comprimido) > m_data.size())
            return falha(danificada);
        if (m.metodo == 0)
            return m_data.mid(inicio, m.comprimido);
        if (m.metodo != 8)
            return falha(danificada);
        // Inflated in pieces: the stated size is only a claim, and the output never grows past
        // it, nor through it past MaximoBytes.
        z_stream z{};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return falha(danificada);
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(m_data.constData() + inicio));
        z.avail_in = m.comprimido;
        QByteArray saida;
        char pedaco[64 * 1024];
        int r = Z_OK;
        while (r == Z_OK) {
            z.next_out = reinterpret_cast<Bytef *>(pedaco);
            z.avail_out = sizeof pedaco;
            r = inflate(&z, Z_NO_FLUSH);
            const qsizetype feitos = qsizetype(sizeof pedaco - z.avail_out);
            if (saida.size() + feitos > qsizetype(m.tamanho)) {
                r = Z_DATA_ERROR;
                break;
            }
            saida.append(pedaco, feitos);
        }
        inflateEnd(&z);
        if (r != Z_STREAM_END)
            return falha(danificada);
        return saida;
    }
    // Why a member could not be read (the first one), empty when all could.
    const QString &erro() const { return m_erro; }

private:
    struct Membro {
        int metodo;
        quint32 comprimido, tamanho, local;
    };
    QByteArray m_data;
    QHash<QString, Membro> m_membros;
    bool m_valido = false;
    mutable QString m_erro;
};

// "AB12" -> column 28 (from 1); 0 when the reference has no letters. A column past Excel's
// last one is given as MaximoColunas + 1, a row too large to read as 0.
int colunaDaReferencia(QStringView ref, int *linha)
{
    int col = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i) {
        const char16_t c = ref[i].toUpper().unicode();
        col = c >= u'A' && c <= u'Z' ? qMin(col * 26 + (c - u'A' + 1), MaximoColunas + 1) : MaximoColunas + 1;
    }
    *linha = ref.mid(i).toInt();
    return col;
}

QString textoDoItem(QXmlStreamReader &x)
{
    // <si> or <is>: the texts of its <t> elements, phonetic runs left out.
    QString texto;
    const QString fim = x.name().toString();
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"rPh")
            x.skipCurrentElement();
        else if (x.isStartElement() && x.name() == u"t")
            texto += x.readElementText();
        else if (x.isEndElement() && x.name() == fim)
            break;
    }
    return texto;
}

QString primeiraPlanilha(const Zip &zip)
{
    // The workbook's first <sheet> through its relationship; the usual name otherwise.
    QString rid;
    QXmlStreamReader wb(zip.le(QStringLiteral("xl/workbook.xml")));
    while (!wb.atEnd() && rid.isEmpty()) {
        wb.readNext();
        if (wb.isStartElement() && wb.name() == u"sheet")
            for (const auto &a : wb.attributes())
                if (a.name() == u"id")
                    rid = a.value().toString();
    }
    QXmlStreamReader rels(zip.le(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rid.isEmpty() && !rels.atEnd()) {
        rels.readNext();
        if (rels.isStartElement() && rels.name() == u"Relationship"
            && rels.attributes().value(QStringLiteral("Id")) == rid) {
            QString alvo = rels.attributes().value(QStringLiteral("Target")).toString();
            alvo = alvo.startsWith(u'/') ? alvo.mid(1) : QStringLiteral("xl/") + alvo;
            if (zip.tem(alvo))
                return alvo;
        }
    }
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

} // namespace

QString Sheet::cell(int row, int column) const
{
    if (row < 1 || row > rows.size() || column < 1 || column > rows.at(row - 1).size())
        return {};
    return rows.at(row - 1).at(column - 1);
}

namespace {

QString grandeDemais(const QString &fileName)
{
    return QStringLiteral("O arquivo passa de %1 MB e não foi lido: %2")
        .arg(QString::number(MaximoBytes / (1024 * 1024)), fileName);
}

// Lays the cells out in `rows`, refusing (with the sheet's message set) a cell outside Excel's
// sheet and a layout of more than MaximoCelulas cells. The layout is counted on each row's width
// alone while the file is read, and laid out only once the whole sheet has passed: a few KB that
// claim millions of cells are refused before any of them is allocated.
class Celulas {
public:
    Celulas(Sheet &s, const QString &fileName) : m_s(s), m_arquivo(fileName) {}

    // Counts `n` more cells of the layout; false when they pass the limit.
    bool conta(qint64 n)
    {
        if (m_celulas + n > MaximoCelulas) {
            m_s.message = QStringLiteral("A planilha passa de %1 células e não foi lida: %2")
                              .arg(QString::number(MaximoCelulas), m_arquivo);
            return false;
        }
        m_celulas += n;
        return true;
    }

    bool poe(qint64 linha, qint64 coluna, const QString &valor)
    {
        if (linha > MaximoLinhas || coluna > MaximoColunas) {
            m_s.message = QStringLiteral("A planilha tem uma célula fora dos limites do Excel (%1 linhas, %2 colunas): %3")
                              .arg(QString::number(MaximoLinhas), QString::number(MaximoColunas), m_arquivo);
            return false;
        }
        // Every row up to this one costs a list, and its row one text per column up to this one.
        int &largura = m_larguras[int(linha)];
        if (!conta(qMax<qint64>(0, linha - m_linhas) + qMax<qint64>(0, coluna - largura)))
            return false;
        m_linhas = qMax<qint64>(m_linhas, linha);
        largura = qMax<int>(largura, int(coluna));
        m_pendentes.push_back({int(linha), int(coluna), valor});
        return true;
    }

    // Lays out what poe() took, once the whole sheet is known to fit.
    void monta()
    {
        m_s.rows.reserve(int(m_linhas));
        while (m_s.rows.size() < m_linhas)
            m_s.rows.append(QStringList());
        for (const auto &[linha, largura] : m_larguras) {
            QStringList &l = m_s.rows[linha - 1];
            l.reserve(largura);
            while (l.size() < largura)
                l.append(QString());
        }
        for (const Pendente &p : m_pendentes)
            m_s.rows[p.linha - 1][p.coluna - 1] = p.valor;
        m_pendentes.clear();
    }

private:
    struct Pendente {
        int linha;
        int coluna;
        QString valor;
    };
    Sheet &m_s;
    QString m_arquivo;
    qint64 m_celulas = 0;
    qint64 m_linhas = 0;
    std::map<int, int> m_larguras;
    std::vector<Pendente> m_pendentes;
};

// An old binary workbook (.xls), through freexl.
Sheet leXls(const QString &fileName)
{
    Sheet s;
    const void *h = nullptr;
    if (freexl_open(QFile::encodeName(fileName).constData(), &h) != FREEXL_OK) {
        if (h)
            freexl_close(h);
        s.message = QStringLiteral("Planilha Excel (.xls) ilegível: ") + fileName;
        return s;
    }
    unsigned int linhas = 0;
    unsigned short colunas = 0;
    if (freexl_select_active_worksheet(h, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(h, &linhas, &colunas) != FREEXL_OK) {
        freexl_close(h);
        s.message = QStringLiteral("Planilha Excel (.xls) sem folhas: ") + fileName;
        return s;
    }
    // The dimensions are the file's claim: the rows are laid out in full, so they are bounded first.
    if (!Celulas(s, fileName).conta(qint64(linhas) * (qint64(colunas) + 1))) {
        freexl_close(h);
        return s;
    }
    for (unsigned int r = 0; r < linhas; ++r) {
        QStringList l;
        for (unsigned short c = 0; c < colunas; ++c) {
            FreeXL_CellValue v;
            QString texto;
            if (freexl_get_cell_value(h, r, c, &v) == FREEXL_OK) {
                switch (v.type) {
                case FREEXL_CELL_INT:
                    texto = QString::number(v.value.int_value);
                    s.numbers.insert({int(r) + 1, int(c) + 1});
                    break;
                case FREEXL_CELL_DOUBLE:
                    texto = QString::number(v.value.double_value, 'g', 15);
                    s.numbers.insert({int(r) + 1, int(c) + 1});
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    texto = QString::fromUtf8(v.value.text_value);
                    break;
                default:
                    break;
                }
            }
            l << texto;
        }
        s.rows << l;
    }
    freexl_close(h);
    s.ok = true;
    return s;
}

} // namespace

Sheet readFirstSheet(const QString &fileName)
{
    Sheet s;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        s.message = QStringLiteral("Não foi possível abrir o arquivo ") + fileName;
        return s;
    }
    const QByteArray dados = f.size() > MaximoBytes ? QByteArray() : f.read(MaximoBytes + 1);
    if (f.size() > MaximoBytes || dados.size() > MaximoBytes) {
        s.message = grandeDemais(fileName);
        return s;
    }
    if (dados.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")))
        return leXls(fileName);
    const Zip zip(dados);
    const QString planilha = zip.valido() ? primeiraPlanilha(zip) : QString();
    if (!zip.valido() || !zip.tem(planilha)) {
        s.message = QStringLiteral("O arquivo não é uma planilha Excel (.xlsx): ") + fileName;
        return s;
    }
    QStringList compartilhados;
    QXmlStreamReader ss(zip.le(QStringLiteral("xl/sharedStrings.xml")));
    while (!ss.atEnd()) {
        ss.readNext();
        if (ss.isStartElement() && ss.name() == u"si")
            compartilhados << textoDoItem(ss);
        if (compartilhados.size() > MaximoCelulas) {
            s.message = QStringLiteral("A planilha passa de %1 textos e não foi lida: %2")
                            .arg(QString::number(MaximoCelulas), fileName);
            return s;
        }
    }
    QXmlStreamReader x(zip.le(planilha));
    if (!zip.erro().isEmpty()) {
        s.message = zip.erro() + u' ' + fileName;
        return s;
    }
    Celulas celulas(s, fileName);
    int linhaAtual = 0, colunaAtual = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == u"row") {
            const int r = x.attributes().value(QStringLiteral("r")).toInt();
            linhaAtual = r > 0 ? r : qMin(linhaAtual, MaximoLinhas) + 1;
            colunaAtual = 0;
        } else if (x.name() == u"c") {
            int linha = linhaAtual;
            int col = colunaDaReferencia(x.attributes().value(QStringLiteral("r")), &linha);
            if (col <= 0)
                col = colunaAtual + 1;
            if (linha <= 0)
                linha = linhaAtual;
            colunaAtual = col;
            const QString tipo = x.attributes().value(QStringLiteral("t")).toString();
            QString valor;
            while (!x.atEnd()) {
                x.readNext();
                if (x.isStartElement() && x.name() == u"v")
                    valor = x.readElementText();
                else if (x.isStartElement() && x.name() == u"is")
                    valor = textoDoItem(x);
                else if (x.isEndElement() && x.name() == u"c")
                    break;
            }
            if (tipo == u"s") {
                const int i = valor.toInt();
                valor = i >= 0 && i < compartilhados.size() ? compartilhados.at(i) : QString();
            }
            if (linha <= 0)
                continue;
            if (!celulas.poe(linha, col, valor)) {
                s.rows.clear();
                s.numbers.clear();
                return s;
            }
            // A cell without a type, or of type "n", holds a number.
            if ((tipo.isEmpty() || tipo == u"n") && !valor.isEmpty())
                s.numbers.insert({linha, col});
        }
    }
    if (x.hasError()) {
        s.message = QStringLiteral("Planilha ilegível: ") + x.errorString();
        s.numbers.clear();
        return s;
    }
    celulas.monta();
    s.ok = true;
    return s;
}

} // namespace XlsxReader
