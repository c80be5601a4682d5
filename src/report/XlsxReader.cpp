#include "report/XlsxReader.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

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

    QByteArray le(const QString &nome) const
    {
        const auto it = m_membros.constFind(nome);
        if (it == m_membros.cend())
            return {};
        const Membro &m = *it;
        if (qsizetype(m.local) + 30 > m_data.size() || le32(m_data, m.local) != 0x04034b50)
            return {};
        const qsizetype inicio = m.local + 30 + le16(m_data, m.local + 26) + le16(m_data, m.local + 28);
        if (inicio + qsizetype(m.comprimido) > m_data.size())
            return {};
        if (m.metodo == 0)
            return m_data.mid(inicio, m.comprimido);
        if (m.metodo != 8)
            return {};
        QByteArray saida(qsizetype(m.tamanho), Qt::Uninitialized);
        z_stream z{};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return {};
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(m_data.constData() + inicio));
        z.avail_in = m.comprimido;
        z.next_out = reinterpret_cast<Bytef *>(saida.data());
        z.avail_out = m.tamanho;
        const int r = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        if (r != Z_STREAM_END)
            return {};
        return saida;
    }

private:
    struct Membro {
        int metodo;
        quint32 comprimido, tamanho, local;
    };
    QByteArray m_data;
    QHash<QString, Membro> m_membros;
    bool m_valido = false;
};

// "AB12" -> column 28 (from 1); 0 when the reference has no letters.
int colunaDaReferencia(QStringView ref, int *linha)
{
    int col = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i)
        col = col * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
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
    const QByteArray dados = f.readAll();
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
    }
    QXmlStreamReader x(zip.le(planilha));
    int linhaAtual = 0, colunaAtual = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == u"row") {
            const int r = x.attributes().value(QStringLiteral("r")).toInt();
            linhaAtual = r > 0 ? r : linhaAtual + 1;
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
            while (s.rows.size() < linha)
                s.rows.append(QStringList());
            QStringList &l = s.rows[linha - 1];
            while (l.size() < col)
                l.append(QString());
            l[col - 1] = valor;
            // A cell without a type, or of type "n", holds a number.
            if ((tipo.isEmpty() || tipo == u"n") && !valor.isEmpty())
                s.numbers.insert({linha, col});
        }
    }
    if (x.hasError()) {
        s.message = QStringLiteral("Planilha ilegível: ") + x.errorString();
        return s;
    }
    s.ok = true;
    return s;
}

} // namespace XlsxReader
