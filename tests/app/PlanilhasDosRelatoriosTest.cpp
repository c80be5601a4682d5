// Every report of the menu, as a user exports it: the report's dialog, "Tela", and in the
// preview "Salvar Planilha". The written sheet is read back and compared with the preview it
// was saved from: the titles once in the first row, each line of the detail on a row of its own
// with each value under the title the preview prints it under, a figure or money as a number, a
// date or a time as one, an identifier as its text, and the totals under their columns.

#include "ProgramaCompleto.h"

#include "report/ReportPreviewWindow.h"
#include "report/XlsxReader.h"
#include "report/XlsxRenderer.h"
#include "reportkit/FiltroRelatorioDialog.h"
#include "shell/MenuPrincipalWindow.h"

#include "data/Decimal.h"
#include "data/FieldType.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>

namespace {

using Linha = std::vector<const ReportItem *>;

QString textoDe(const ReportItem &item)
{
    return QString(item.text).replace(u'\n', u' ').trimmed();
}

double sobreposicao(const QRectF &a, const QRectF &b)
{
    return std::min(a.right(), b.right()) - std::max(a.left(), b.left());
}

// A figure as the reports print it ("1.234,56", "R$ 0,19", "12,5 %", "42"), as a number.
std::optional<double> figura(const QString &texto)
{
    static const QRegularExpression re(QStringLiteral("^(?:R\\$\\s*)?(-?)(\\d{1,3}(?:\\.\\d{3})+|\\d+)(?:,(\\d+))?\\s*(%?)$"));
    const QRegularExpressionMatch m = re.match(texto.trimmed());
    if (!m.hasMatch() || m.captured(2).size() > 15)
        return std::nullopt;
    double v = (m.captured(1) + QString(m.captured(2)).remove(u'.') + u'.' + m.captured(3) + u'0').toDouble();
    return m.captured(4).isEmpty() ? v : v / 100;
}

// What the sheet must hold for a value the preview prints: an identifier or a declared text as
// the printed text; a number, money or a figure the preview prints (with decimals, thousands, a
// currency or a percent sign) as a number of that value; a date or a time as one (a date from
// 1900 on its day; a time of day never below zero); any other text, bare digits of a text (a
// code, a phone) among them, as the printed text.
struct Esperado {
    enum class Tipo { Texto, Numero, Data } tipo;
    QString texto;
    double numero = 0;
    bool temDia = false;
};

Esperado esperadoDe(const ReportItem &item)
{
    const QString texto = textoDe(item);
    if (item.cellKind == CellKind::Text || item.cellKind == CellKind::Identifier)
        return {Esperado::Tipo::Texto, texto};
    const FieldType tipo = typeOfValue(item.value);
    if (isNumericType(tipo))
        return {Esperado::Tipo::Numero, texto, tipo == FieldType::Numeric ? item.value.value<Decimal>().toDouble() : item.value.toDouble()};
    if (tipo == FieldType::Date || tipo == FieldType::DateTime || tipo == FieldType::Time) {
        const QDate dia = tipo == FieldType::Date ? item.value.toDate() : tipo == FieldType::DateTime ? item.value.toDateTime().date() : QDate();
        const bool temDia = dia.isValid() && dia.year() >= 1900 && texto.contains(u'/');
        return {Esperado::Tipo::Data, texto, temDia ? double(QDate(1899, 12, 30).daysTo(dia)) : 0, temDia};
    }
    // a text of bare digits is a code, a phone or a document number; one with decimals,
    // thousands, currency or a percent sign is a figure
    static const QRegularExpression digitos(QStringLiteral("^\\d+$"));
    // a text under a number format the report gives it is a figure, bare digits too
    const bool formatoNumero = (item.displayFormat.contains(u'0') || item.displayFormat.contains(u'#'));
    if (const std::optional<double> f = figura(texto);
        f && (item.cellKind != CellKind::Auto || formatoNumero || !digitos.match(texto).hasMatch()))
        return {Esperado::Tipo::Numero, texto, *f};
    static const QRegularExpression data(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d(\\d\\d)?( \\d\\d:\\d\\d(:\\d\\d)?)?$"));
    if (item.cellKind != CellKind::Auto && data.match(texto).hasMatch())
        return {Esperado::Tipo::Data, texto};
    return {Esperado::Tipo::Texto, texto};
}

bool confereCelula(const Esperado &e, const XlsxReader::Sheet &s, int linha, int coluna)
{
    const QString celula = s.cell(linha, coluna);
    const bool numero = s.isNumber(linha, coluna);
    switch (e.tipo) {
    case Esperado::Tipo::Texto: return !numero && celula.simplified() == e.texto.simplified();
    case Esperado::Tipo::Numero: return numero && std::abs(celula.toDouble() - e.numero) <= 1e-6 * std::max(1.0, std::abs(e.numero));
    case Esperado::Tipo::Data: return numero && celula.toDouble() >= 0 && (!e.temDia || std::floor(celula.toDouble()) == e.numero);
    }
    return false;
}

QString descreve(const XlsxReader::Sheet &s, int linha, int coluna)
{
    return QStringLiteral("\"%1\"%2").arg(s.cell(linha, coluna), s.isNumber(linha, coluna) ? QStringLiteral(" (número)") : QString());
}

// The titles as the preview prints them: the texts of the column header on the first page that
// has one that stand over a value of the lines; where the report prints them elsewhere (the
// first group's header, under the title), the texts it prints as its columns' titles.
Linha titulosDe(const ReportDocument &doc)
{
    std::vector<QRectF> valores;
    for (const ReportPage &page : doc.pages)
        for (const ReportItem &i : page.items)
            if (i.kind == ReportItem::Kind::Text && i.band >= 0 && page.bands[size_t(i.band)].role == BandType::Detail
                && !textoDe(i).isEmpty())
                valores.push_back(i.rect);
    for (const ReportPage &page : doc.pages) {
        Linha cabecalho;
        for (const ReportItem &i : page.items)
            if (i.kind == ReportItem::Kind::Text && i.band >= 0 && page.bands[size_t(i.band)].role == BandType::ColumnHeader)
                cabecalho.push_back(&i);
        // where the report says which of its header's texts title its columns, those; the
        // period and filter lines beside them title nothing
        const bool declarados = std::any_of(cabecalho.begin(), cabecalho.end(), [](const ReportItem *i) { return i->columnTitle; });
        Linha titulos;
        for (const ReportItem *i : cabecalho) {
            if (textoDe(*i).isEmpty() || (declarados && !i->columnTitle)
                || std::none_of(valores.begin(), valores.end(), [i](const QRectF &v) { return sobreposicao(v, i->rect) > 0; }))
                continue;
            // a text spanning other titles under it (a two-level heading: "Saldo" over "Quant.",
            // "Unitário", "Total"; a filter line over all) heads them, not a column of its own;
            // a record's second line has titles of its own under the first's
            const auto abaixo = std::count_if(cabecalho.begin(), cabecalho.end(), [i](const ReportItem *o) {
                return o != i && !textoDe(*o).isEmpty() && o->rect.top() >= i->rect.bottom() - 0.5
                       && o->rect.left() >= i->rect.left() - 1 && o->rect.right() <= i->rect.right() + 1;
            });
            // (titles the report declares are each a column's, on as many rows as its lines)
            if (declarados || abaixo == 0)
                titulos.push_back(i);
        }
        if (!cabecalho.empty() && !titulos.empty())
            return titulos;
    }
    // titles printed elsewhere (over each group's lines): each column's first
    for (const ReportPage &page : doc.pages) {
        Linha titulos;
        QSet<QString> colunas;
        for (const ReportItem &i : page.items)
            if (i.kind == ReportItem::Kind::Text && i.columnTitle && !textoDe(i).isEmpty() && !colunas.contains(i.column)) {
                colunas.insert(i.column);
                titulos.push_back(&i);
            }
        if (!titulos.empty())
            return titulos;
    }
    return {};
}

struct Conferencia {
    int linhas = 0;
    int celulas = 0;
    QStringList faltas;
};

// Compares the sheet with the preview it was saved from: the titles in the first row; each line
// of the detail on a row of its own, in order, each value of its kind and, where a title of the
// preview stands over it alone, in that title's column; each total a title stands over in that
// title's column, after the lines it closes.
Conferencia confere(const ReportDocument &doc, const XlsxReader::Sheet &s)
{
    Conferencia c;
    const QStringList primeira = s.rows.value(0);
    // the titles: each one the preview prints over the values is in the first row, and the
    // first row has no title the preview does not print
    const Linha titulos = titulosDe(doc);
    std::map<const ReportItem *, int> colunaDoTitulo;
    std::map<QString, int> vistos; // two titles alike ("Total" before and after) go by their order
    for (const ReportItem *t : titulos) {
        const QString texto = textoDe(*t).simplified();
        int coluna = 0;
        for (int k = 1, antes = vistos[texto]; k <= primeira.size() && !coluna; ++k)
            if (primeira.at(k - 1).simplified() == texto && antes-- == 0)
                coluna = k;
        ++vistos[texto];
        if (!coluna)
            c.faltas << QStringLiteral("título \"%1\" fora da primeira linha").arg(texto);
        colunaDoTitulo[t] = coluna;
    }
    // (an empty run keeps the titles even where the preview prints them only over rows)
    QSet<QString> impressos;
    bool temLinhas = false;
    for (const ReportPage &page : doc.pages)
        for (const ReportItem &i : page.items)
            if (i.kind == ReportItem::Kind::Text) {
                impressos.insert(textoDe(i).simplified());
                temLinhas = temLinhas || (i.band >= 0 && page.bands[size_t(i.band)].type == BandType::Detail);
            }
    for (const QString &t : primeira)
        if (temLinhas && !t.isEmpty() && !impressos.contains(t.simplified()))
            c.faltas << QStringLiteral("título \"%1\" que a visualização não imprime").arg(t);

    // a record printed on several lines has its titles on as many rows, the first line's on top
    std::vector<double> topos;
    for (const ReportItem *t : titulos)
        if (std::none_of(topos.begin(), topos.end(), [t](double y) { return std::abs(y - t->rect.top()) < 1; }))
            topos.push_back(t->rect.top());
    std::sort(topos.begin(), topos.end());
    std::map<const ReportItem *, int> linhaDoValor; // which line of its record a value prints on
    auto tituloSobre = [&](const ReportItem *valor, const Linha &vizinhos) -> int {
        const ReportItem *titulo = nullptr;
        double melhor = 0;
        const auto linha = linhaDoValor.find(valor);
        const int fileira = topos.size() > 1 && linha != linhaDoValor.end() ? std::min(linha->second, int(topos.size()) - 1) : -1;
        // a text over two titles alike is read where it prints: at the right end of its box
        // when aligned right (a sum across "Unitário" and "Total" stands under "Total")
        const bool direita = valor->alignment & Qt::AlignRight;
        for (const auto &[t, coluna] : colunaDoTitulo)
            if (fileira >= 0 && std::abs(t->rect.top() - topos[size_t(fileira)]) >= 1)
                continue;
            else if (const double o = sobreposicao(t->rect, valor->rect);
                o > melhor + 0.01 || (titulo && o > 0 && std::abs(o - melhor) <= 0.01 && direita && t->rect.right() > titulo->rect.right())) {
                melhor = std::max(o, melhor);
                titulo = t;
            }
        if (!titulo || !colunaDoTitulo[titulo])
            return 0;
        const bool sozinho = std::none_of(vizinhos.begin(), vizinhos.end(), [&](const ReportItem *o) {
            return o != valor && sobreposicao(titulo->rect, o->rect) > 0;
        });
        return sozinho ? colunaDoTitulo[titulo] : 0;
    };
    auto nome = [&](int coluna) { return primeira.value(coluna - 1); };

    int linha = 1; // the last row matched
    for (const ReportPage &page : doc.pages)
        for (int b = 0; b < int(page.bands.size()); ++b) {
            const BandInstance &banda = page.bands[size_t(b)];
            const bool registro = banda.type == BandType::Detail;
            const bool total = banda.role == BandType::GroupFooter || banda.role == BandType::Summary;
            if (!registro && !total)
                continue;
            Linha textos;
            for (const ReportItem *i : page.itemsOf(b))
                if (i->kind == ReportItem::Kind::Text && !textoDe(*i).isEmpty() && i->cellKind != CellKind::Omitted) {
                    textos.push_back(i);
                    linhaDoValor[i] = 0;
                }
            // the lines under the record belong to it
            for (int f = b + 1; registro && f < int(page.bands.size()) && page.bands[size_t(f)].type == BandType::Child
                                && page.bands[size_t(f)].role == BandType::Detail;
                 ++f)
                for (const ReportItem *i : page.itemsOf(f))
                    if (i->kind == ReportItem::Kind::Text && !textoDe(*i).isEmpty()) {
                        textos.push_back(i);
                        linhaDoValor[i] = f - b;
                    }
            if (textos.empty())
                continue;
            if (registro) {
                ++c.linhas;
                // the record's row: the next one holding each of its values
                int achada = 0;
                for (int r = linha + 1; r <= s.rows.size() && !achada; ++r) {
                    bool todos = true;
                    for (const ReportItem *i : textos) {
                        const Esperado e = esperadoDe(*i);
                        bool tem = false;
                        for (int k = 1; k <= s.rows.value(r - 1).size() && !tem; ++k)
                            tem = confereCelula(e, s, r, k);
                        todos = todos && tem;
                    }
                    if (todos)
                        achada = r;
                }
                if (!achada) {
                    QStringList t;
                    for (const ReportItem *i : textos)
                        t << textoDe(*i);
                    c.faltas << QStringLiteral("linha \"%1\" sem linha na planilha depois da %2 (%3)")
                                    .arg(t.join(u'|'))
                                    .arg(linha)
                                    .arg(s.rows.value(linha).join(u'|'));
                    continue;
                }
                linha = achada;
                for (const ReportItem *i : textos) {
                    ++c.celulas;
                    if (const int coluna = tituloSobre(i, textos); coluna && !confereCelula(esperadoDe(*i), s, linha, coluna))
                        c.faltas << QStringLiteral("linha %1, \"%2\" fora da coluna de \"%3\", que tem %4")
                                        .arg(linha)
                                        .arg(textoDe(*i), nome(coluna), descreve(s, linha, coluna));
                }
                continue;
            }
            // a total a title stands over: in that title's column, after the lines it closes
            for (const ReportItem *i : textos) {
                const Esperado e = esperadoDe(*i);
                const int coluna = tituloSobre(i, textos);
                if (e.tipo != Esperado::Tipo::Numero || !coluna)
                    continue;
                ++c.celulas;
                bool achado = false;
                for (int r = linha + 1; r <= s.rows.size() && !achado; ++r)
                    achado = confereCelula(e, s, r, coluna);
                if (!achado)
                    c.faltas << QStringLiteral("total \"%1\" fora da coluna de \"%2\" depois da linha %3")
                                    .arg(textoDe(*i), nome(coluna))
                                    .arg(linha);
            }
        }
    return c;
}

} // namespace

TEST(PlanilhasDosRelatorios, EveryReportsSheetReadsAsItsPreview)
{
    ProgramaCompleto p;
    ASSERT_TRUE(p.pronto);
    p.fechaModais.stop();
    QTemporaryDir pasta;

    // The user at each modal window: a report's dialog gets "Tela" once; the preview is saved as
    // a sheet and closed; anything else is closed.
    QString relatorio;
    int rodada = 0;
    int exportados = 0;
    int celulas = 0;
    QStringList semVisualizacao;
    QStringList certos, errados;
    bool visualizou = false;
    QTimer usuario;
    QObject::connect(&usuario, &QTimer::timeout, [&] {
        QWidget *m = QApplication::activeModalWidget();
        if (!m)
            return;
        if (auto *previa = qobject_cast<ReportPreviewWindow *>(m)) {
            visualizou = true;
            const QString arquivo = pasta.filePath(QStringLiteral("planilha-%1.xlsx").arg(exportados));
            p.prompter.files.push_back(arquivo);
            QToolButton *salvar = nullptr;
            QToolButton *fechar = nullptr;
            for (QToolButton *b : previa->findChildren<QToolButton *>()) {
                if (b->text() == u"Salvar P&lanilha")
                    salvar = b;
                else if (b->text() == u"&Fechar")
                    fechar = b;
            }
            if (!salvar || !fechar) {
                ADD_FAILURE() << relatorio.toStdString() << ": the preview has no spreadsheet button";
                previa->reject();
                return;
            }
            const ReportDocument doc = previa->document();
            QTest::mouseClick(salvar, Qt::LeftButton);
            QTest::mouseClick(fechar, Qt::LeftButton);
            const XlsxReader::Sheet s = XlsxReader::readFirstSheet(arquivo);
            if (!s.ok) {
                ADD_FAILURE() << relatorio.toStdString() << ": " << s.message.toStdString();
                return;
            }
            ++exportados;
            const Conferencia c = confere(doc, s);
            celulas += c.celulas;
            EXPECT_TRUE(c.faltas.isEmpty()) << relatorio.toStdString() << ":\n" << c.faltas.mid(0, 12).join(u'\n').toStdString() << "\n" << [&s] {
                QStringList l;
                for (const QStringList &r : s.rows.mid(0, 8))
                    l << r.join(QStringLiteral(" | "));
                return l.join(u'\n').toStdString();
            }();
            (c.faltas.isEmpty() ? certos : errados) << relatorio;
            std::printf("  %s: %d linhas, %d valores conferidos, %d faltas\n", relatorio.toUtf8().constData(), c.linhas,
                        c.celulas, int(c.faltas.size()));
            return;
        }
        auto *d = qobject_cast<QDialog *>(m);
        if (!d) {
            m->close();
            return;
        }
        QPushButton *tela = nullptr;
        for (QPushButton *b : d->findChildren<QPushButton *>())
            if (b->property("Tag").isValid() && b->property("Tag").toInt() == FiltroRelatorio::TagTela && b->isVisible()
                && b->isEnabled())
                tela = b;
        if (!tela || d->property("vistoNaRodada").toInt() == rodada) {
            d->reject();
            return;
        }
        // one dialog serves several items of the menu: "Tela" once per item
        d->setProperty("vistoNaRodada", rodada);
        // what the filter asks and leaves unchosen, chosen as a user would: the first of a set
        // of options none of which is on, the first entry of a list left blank
        std::map<QWidget *, std::vector<QRadioButton *>> opcoes;
        for (QRadioButton *r : d->findChildren<QRadioButton *>())
            if (r->isVisible() && r->isEnabled())
                opcoes[r->parentWidget()].push_back(r);
        for (auto &[grupo, botoes] : opcoes)
            if (std::none_of(botoes.begin(), botoes.end(), [](QRadioButton *r) { return r->isChecked(); }))
                QTest::mouseClick(botoes.front(), Qt::LeftButton, {}, QPoint(4, botoes.front()->height() / 2));
        for (QComboBox *c : d->findChildren<QComboBox *>())
            if (c->isVisible() && c->isEnabled() && c->currentText().trimmed().isEmpty())
                for (int k = 0; k < c->count() && c->currentText().trimmed().isEmpty(); ++k)
                    QTest::keyClick(c, Qt::Key_Down);
        // Clicked from the event loop, not from this handler: a timer is not fired again while
        // its own handler runs, and the preview the click opens needs it.
        QTimer::singleShot(0, tela, [&, tela, d] {
            visualizou = false;
            QTest::mouseClick(tela, Qt::LeftButton);
            if (!visualizou)
                semVisualizacao << relatorio + QStringLiteral(" (") + p.prompter.texts().join(u'|') + u')';
            if (QApplication::activeModalWidget() == d)
                d->reject();
        });
    });
    usuario.start(20);

    for (const MenuPrincipal::Item &item : MenuPrincipal::itens()) {
        if (item.tela.isEmpty())
            continue;
        relatorio = QString(item.caption).remove(u'&');
        ++rodada;
        p.prompter.shown.clear();
        p.janela->menu()->executa(item);
        QApplication::processEvents();
    }
    usuario.stop();
    std::printf("%d relatórios exportados, %d valores conferidos; sem visualização: %s\n", exportados, celulas,
                semVisualizacao.join(QStringLiteral(", ")).toUtf8().constData());
    std::printf("planilhas como a visualização: %s\nplanilhas com faltas: %s\n", certos.join(QStringLiteral(", ")).toUtf8().constData(),
                errados.join(QStringLiteral(", ")).toUtf8().constData());
    EXPECT_GT(exportados, 0);
    EXPECT_EQ(p.erros, QStringList());
}
