// Every report of the menu, as a user exports it: the report's dialog, "Tela", and in the
// preview "Salvar Planilha". The written sheet is read back and compared with the preview it
// was saved from: the headings first, and each value of a line under the heading it is printed
// under, a figure as a number, a date or a time as one (a time of day never below zero), a text
// as the same text.

#include "ProgramaCompleto.h"

#include "report/ReportPreviewWindow.h"
#include "report/XlsxReader.h"
#include "report/XlsxRenderer.h"
#include "reportkit/FiltroRelatorioDialog.h"
#include "shell/MenuPrincipalWindow.h"

#include "data/Decimal.h"
#include "data/FieldType.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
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

// A figure as the reports print it ("1.234,56", "12,5%", "42"), as a number; a code with
// leading zeros is a text.
std::optional<double> figura(const QString &texto)
{
    static const QRegularExpression re(QStringLiteral("^(-?)(0|[1-9]\\d{0,2}(?:\\.\\d{3})+|[1-9]\\d*)(?:,(\\d+))?(%?)$"));
    const QRegularExpressionMatch m = re.match(texto.trimmed());
    if (!m.hasMatch() || m.captured(2).size() > 15)
        return std::nullopt;
    double v = (m.captured(1) + QString(m.captured(2)).remove(u'.') + u'.' + m.captured(3) + u'0').toDouble();
    return m.captured(4).isEmpty() ? v : v / 100;
}

// The row of column titles as the preview prints it: of the column header's rows on the first
// page that has one (a period, a stock may print above them), the one whose texts stand over
// most of the lines' values.
Linha titulosDe(const ReportDocument &doc)
{
    std::vector<QRectF> valores;
    for (const ReportPage &page : doc.pages)
        for (int b = 0; b < int(page.bands.size()); ++b)
            if (page.bands[size_t(b)].type == BandType::Detail)
                for (const Linha &l : page.textRows(b))
                    for (const ReportItem *i : l)
                        valores.push_back(i->rect);
    for (const ReportPage &page : doc.pages) {
        Linha melhor;
        int maisSobre = 0;
        for (int b = 0; b < int(page.bands.size()); ++b) {
            if (page.bands[size_t(b)].role != BandType::ColumnHeader)
                continue;
            for (const Linha &l : page.textRows(b)) {
                int sobre = 0;
                for (const ReportItem *i : l)
                    if (std::any_of(valores.begin(), valores.end(), [i](const QRectF &v) { return sobreposicao(v, i->rect) > 0; }))
                        ++sobre;
                if (sobre >= maisSobre) {
                    maisSobre = sobre;
                    melhor = l;
                }
            }
        }
        if (!melhor.empty())
            return melhor;
    }
    return {};
}

// A cell holds what the preview printed: a figure as a number of the same value, a date or a
// time as a number (a time of day is never below zero), a text as the same text.
std::optional<QString> diferenca(const ReportItem &item, const XlsxReader::Sheet &s, int linha, int coluna)
{
    const QString celula = s.cell(linha, coluna);
    const bool numero = s.isNumber(linha, coluna);
    const FieldType tipo = typeOfValue(item.value);
    std::optional<double> esperado;
    if (isNumericType(tipo))
        esperado = tipo == FieldType::Numeric ? item.value.value<Decimal>().toDouble() : item.value.toDouble();
    else if (tipo != FieldType::Date && tipo != FieldType::DateTime && tipo != FieldType::Time)
        esperado = figura(textoDe(item));
    bool certo;
    if (tipo == FieldType::Date || tipo == FieldType::DateTime || tipo == FieldType::Time)
        certo = numero && celula.toDouble() >= 0;
    else if (esperado)
        certo = numero && std::abs(celula.toDouble() - *esperado) <= 1e-6 * std::max(1.0, std::abs(*esperado));
    else
        certo = !numero && celula.trimmed() == textoDe(item);
    if (certo)
        return std::nullopt;
    return QStringLiteral("linha %1, \"%2\": a planilha tem \"%3\"%4")
        .arg(linha)
        .arg(textoDe(item), celula, numero ? QStringLiteral(" (número)") : QString());
}

struct Conferencia {
    int celulas = 0;
    QStringList faltas;
};

// Compares the sheet with the preview's pages, row by row after the headings: each line's values
// in the preview's order, each of its kind; and a value that a title of the column header stands
// over alone sits in that title's column (a title over two values of a line, a quantity and its
// unit, places neither).
Conferencia confere(const ReportDocument &doc, const XlsxReader::Sheet &s)
{
    Conferencia c;
    std::vector<std::pair<int, Linha>> linhas; // (band type, texts) of every row written
    for (const ReportPage &page : doc.pages)
        for (int b = 0; b < int(page.bands.size()); ++b)
            if (XlsxRenderer::exportsBand(page.bands[size_t(b)].role))
                for (Linha &l : page.textRows(b))
                    linhas.emplace_back(int(page.bands[size_t(b)].type), std::move(l));
    const int cabecalho = int(s.rows.size()) - int(linhas.size());
    if (cabecalho < 0) {
        c.faltas << QStringLiteral("a planilha tem %1 linhas, a visualização %2").arg(s.rows.size()).arg(linhas.size());
        return c;
    }
    std::map<const ReportItem *, int> colunaDoTitulo;
    {
        Linha titulos = titulosDe(doc);
        std::map<QString, int> vistos; // two titles alike ("Total" before and after) go by their order
        for (const ReportItem *t : titulos) {
            const QString texto = textoDe(*t);
            int coluna = 0;
            // the titles come last among the heading rows, under what the header prints above them
            for (int r = cabecalho; r >= 1 && !coluna; --r)
                for (int k = 1, antes = vistos[texto]; k <= s.rows.value(r - 1).size() && !coluna; ++k)
                    if (s.cell(r, k).trimmed() == texto && antes-- == 0)
                        coluna = k;
            ++vistos[texto];
            if (!coluna)
                c.faltas << QStringLiteral("título \"%1\" fora das %2 linhas de títulos").arg(texto).arg(cabecalho);
            colunaDoTitulo[t] = coluna;
        }
    }
    for (int n = 0; n < int(linhas.size()); ++n) {
        const int linha = cabecalho + n + 1;
        const Linha &textos = linhas[size_t(n)].second;
        std::vector<int> colunas;
        for (int k = 1; k <= s.rows.value(linha - 1).size(); ++k)
            if (!s.cell(linha, k).isEmpty())
                colunas.push_back(k);
        if (colunas.size() != textos.size()) {
            QStringList t;
            for (const ReportItem *i : textos)
                t << textoDe(*i);
            c.faltas << QStringLiteral("linha %1: %2 células para \"%3\"").arg(linha).arg(colunas.size()).arg(t.join(u'|'));
            continue;
        }
        for (size_t i = 0; i < textos.size(); ++i) {
            ++c.celulas;
            if (const std::optional<QString> d = diferenca(*textos[i], s, linha, colunas[i]))
                c.faltas << *d;
        }
        if (linhas[size_t(n)].first != int(BandType::Detail))
            continue;
        for (size_t i = 0; i < textos.size(); ++i) {
            const ReportItem *titulo = nullptr;
            double melhor = 0;
            for (const auto &[t, coluna] : colunaDoTitulo)
                if (const double o = sobreposicao(t->rect, textos[i]->rect); o > melhor) {
                    melhor = o;
                    titulo = t;
                }
            if (!titulo || !colunaDoTitulo[titulo])
                continue;
            const bool sozinho = std::none_of(textos.begin(), textos.end(), [&](const ReportItem *o) {
                return o != textos[i] && sobreposicao(titulo->rect, o->rect) > 0;
            });
            if (sozinho && colunas[i] != colunaDoTitulo[titulo])
                c.faltas << QStringLiteral("linha %1, \"%2\" fora da coluna de \"%3\"")
                                .arg(linha)
                                .arg(textoDe(*textos[i]), textoDe(*titulo));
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
            std::printf("  %s: %d valores conferidos\n", relatorio.toUtf8().constData(), c.celulas);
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
    EXPECT_GT(exportados, 0);
    EXPECT_EQ(p.erros, QStringList());
}
