// Every window the menu opens, swept for its number and date boxes and its grids' numeric
// columns, as it opens and again while a new record is included by its toolbar's "Incluir": each
// box the user can reach is typed into with QTest clicks and keys in the user's order. "abc" and a
// value past the column are refused in Portuguese with nothing written to the field; "1,5" is one
// and a half (refused where the column has no decimals); "1.180" is a thousand one hundred and
// eighty; a date box clicked anywhere refuses 31/02/2026 with its message, the box as it was, and
// takes 01/08/2026. What the kit writes is the field's value, checked once the box or cell is
// left; the record is then cancelled, so nothing reaches the tables. Windows the menu opens as
// modal dialogs (report filters) are swept while they are open. Prints what it covered, per window.

#include "ProgramaCompleto.h"

#include "base/ControleDeErro.h"
#include "data/Dataset.h"
#include "shell/MenuPrincipalWindow.h"
#include "ui/BarraCadastro.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/FieldBinder.h"
#include "ui/MenuPrincipal.h"
#include "ui/ValorDigitado.h"

#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace {

bool tipoNumerico(const Field *f)
{
    return f && isNumericType(f->dataType()) && !f->mostraSoHora();
}

bool comDecimais(const Field *f)
{
    return f->dataType() == FieldType::Float || (f->dataType() == FieldType::Numeric && f->scale() > 0);
}

// Past the greatest value the field's column holds: its integer digits and one more.
QString alemDaFaixa(const Field *f)
{
    const std::optional<ValorDigitado::Faixa> l = ValorDigitado::faixa(*f);
    if (!l)
        return QStringLiteral("99999999999999999999");
    return l->maximo.rounded(0, Decimal::Rounding::TowardZero).toString().section(u'.', 0, 0) + u'0';
}

// A box for a whole date (a month box, "MM/yyyy", and a date with its time are boxes of another kind).
bool caixaDeData(const QDateEdit *d)
{
    const QDateTimeEdit::Sections s = d->displayedSections();
    return !(s & QDateTimeEdit::TimeSections_Mask) && (s & QDateTimeEdit::DaySection) && (s & QDateTimeEdit::MonthSection)
           && (s & QDateTimeEdit::YearSection);
}

// Reachable by the user now: shown, enabled and editable.
bool alcancavel(const QWidget *w)
{
    if (!w->isVisible() || !w->isEnabled())
        return false;
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return !e->isReadOnly();
    if (auto *d = qobject_cast<const QDateEdit *>(w))
        return !d->isReadOnly();
    return true;
}

struct Cobertura {
    int numeros = 0;
    int numerosDigitados = 0;
    int datas = 0;
    int datasDigitadas = 0;
    int colunas = 0;
    int colunasDigitadas = 0;
    Cobertura &operator+=(const Cobertura &o)
    {
        numeros += o.numeros;
        numerosDigitados += o.numerosDigitados;
        datas += o.datas;
        datasDigitadas += o.datasDigitadas;
        colunas += o.colunas;
        colunasDigitadas += o.colunasDigitadas;
        return *this;
    }
};

class Varredura {
public:
    explicit Varredura(ProgramaCompleto &p) : m_p(p) {}

    Cobertura varre(QWidget *tela)
    {
        Cobertura c;
        for (QDateEdit *d : tela->findChildren<QDateEdit *>()) {
            if (!caixaDeData(d))
                continue;
            ++c.datas;
            EXPECT_TRUE(d->property("zelvaroCaixaData").toBool())
                << nome(tela) << " " << d->objectName().toStdString() << ": a date box the kit does not type into";
            if (alcancavel(d) && digitaData(tela, d))
                ++c.datasDigitadas;
        }
        for (QLineEdit *e : tela->findChildren<QLineEdit *>()) {
            Field *f = FieldBinder::boundField(e);
            if (!tipoNumerico(f) || f->kind() != Field::Kind::Data)
                continue;
            ++c.numeros;
            if (alcancavel(e) && digitaNumero(tela, e))
                ++c.numerosDigitados;
        }
        for (DBGrid *g : tela->findChildren<DBGrid *>()) {
            DatasetModel *m = g->datasetModel();
            if (!m || !g->isVisible())
                continue;
            for (int i = 0; i < m->columnCount(); ++i) {
                Field *f = m->fieldAt(i);
                if (!tipoNumerico(f) || f->readOnly() || f->kind() != Field::Kind::Data || g->isColumnHidden(i))
                    continue;
                ++c.colunas;
                if (!g->readOnly() && g->isEnabled() && digitaColuna(tela, g, i))
                    ++c.colunasDigitadas;
            }
        }
        return c;
    }

private:
    static std::string nome(const QWidget *tela) { return tela->metaObject()->className(); }

    void tecla(Qt::Key k)
    {
        if (QWidget *w = QApplication::focusWidget())
            QTest::keyClick(w, k);
        QApplication::processEvents();
    }
    // Each character goes where the keyboard is, as typing does: a grid's first opens its cell.
    void digita(const QString &t)
    {
        for (QChar c : t)
            if (QWidget *w = QApplication::focusWidget())
                QTest::keyClick(w, c.toLatin1());
        QApplication::processEvents();
    }
    // Undoes the edit the typing began; a record being included stays, for the next box.
    static void desfaz(Dataset *ds, Dataset::State antes)
    {
        if (ds && ds->isEditing() && antes == Dataset::State::Browse)
            ::protege([ds] { ds->cancel(); });
        QApplication::processEvents();
    }
    // What the user was told: boxes shown and errors that reached the program's error path.
    QStringList mensagens() const { return m_p.prompter.texts() + m_p.erros; }
    void limpa()
    {
        m_p.prompter.shown.clear();
        m_p.erros.clear();
    }
    QString recusa() const { return mensagens().value(0); }
    // The user was told once, in Portuguese, that the text typed is no value for the box (a code
    // box may also say that the code is not registered).
    bool recusou(const QString &texto) const
    {
        int vezes = 0;
        for (const QString &m : mensagens())
            if (m.startsWith(QStringLiteral("'%1' não é um valor").arg(texto)))
                ++vezes;
        return vezes == 1;
    }
    // A record the screen keeps from being edited (a closed document, a locked entry): its
    // refusal is of the edit, not of the value typed, and the box is not one the user can type into.
    bool recusadoPelaTela(const Dataset *ds) const
    {
        return !mensagens().isEmpty() && !recusa().startsWith(u'\'') && ds && !ds->isEditing();
    }

    // Clicked on its year, the box refuses 31/02/2026 and keeps its text; clicked on its month,
    // it takes 01/08/2026 unless the screen's own rule refuses that date. False when the box
    // cannot be reached.
    bool digitaData(QWidget *tela, QDateEdit *d)
    {
        auto *texto = d->findChild<QLineEdit *>();
        d->window()->activateWindow();
        QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(texto->width() - 12, texto->height() / 2));
        QApplication::processEvents();
        if (QApplication::focusWidget() != d)
            return false;
        SCOPED_TRACE(nome(tela) + " " + d->objectName().toStdString());
        Field *f = FieldBinder::boundField(d);
        const Dataset::State estado = f ? f->dataset()->state() : Dataset::State::Browse;
        const QString antes = d->text();
        const QVariant valorAntes = f ? f->value() : QVariant();
        limpa();
        digita(QStringLiteral("31/02/2026"));
        tecla(Qt::Key_Tab);
        EXPECT_EQ(mensagens(), QStringList{"'31/02/2026' não é um valor de data e hora válido"});
        EXPECT_EQ(d->text(), antes) << "the box as it was";
        if (f) {
            EXPECT_EQ(f->value(), valorAntes) << "nothing written";
        }
        limpa();
        if (QApplication::focusWidget() != d)
            QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(texto->width() / 2, texto->height() / 2));
        QApplication::processEvents();
        if (QApplication::focusWidget() == d) {
            digita(QStringLiteral("01/08/2026"));
            tecla(Qt::Key_Tab);
            if (mensagens().isEmpty()) {
                EXPECT_EQ(d->date(), QDate(2026, 8, 1));
                if (f) {
                    EXPECT_EQ(f->asDate(), QDate(2026, 8, 1));
                }
            }
        }
        desfaz(f ? f->dataset() : nullptr, estado);
        return true;
    }

    // Types `texto` over the box's text and leaves it; true when the screen let it be typed.
    bool digitaNaCaixa(QLineEdit *e, const QString &texto)
    {
        if (QApplication::focusWidget() != e) {
            QTest::mouseClick(e, Qt::LeftButton);
            QApplication::processEvents();
        }
        if (QApplication::focusWidget() != e)
            return false;
        limpa();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        digita(texto);
        // The edit itself refused by the screen (a closed document, a locked record).
        if (!mensagens().isEmpty() || e->text() != texto)
            return false;
        const Field *f = FieldBinder::boundField(e);
        m_antesDeSair = f ? f->value() : QVariant();
        tecla(Qt::Key_Tab);
        return true;
    }
    // The field's value as the typed box was left: in a table with no record, the defaults of
    // the record the first key began.
    QVariant m_antesDeSair;

    // "abc" and a value past the column refused in Portuguese with nothing written; "1,5" one
    // and a half where the field has decimals (refused where it has none); "1.180" a thousand
    // one hundred and eighty; each unless the screen's own rule refuses the value or the edit.
    bool digitaNumero(QWidget *tela, QLineEdit *e)
    {
        e->window()->activateWindow();
        SCOPED_TRACE(nome(tela) + " " + e->objectName().toStdString());
        Field *f = FieldBinder::boundField(e);
        Dataset *ds = f->dataset();
        const Dataset::State estado = ds->state();
        const QString textoAntes = ValorDigitado::texto(*f);
        bool digitado = false;
        for (const QString &errado : {QStringLiteral("abc"), alemDaFaixa(f)}) {
            const bool comecaRegistro = !ds->isEditing() && ds->isEmpty();
            QVariant antes = f->value();
            if (!digitaNaCaixa(e, errado))
                break;
            if (recusadoPelaTela(ds))
                break;
            EXPECT_TRUE(recusou(errado)) << mensagens().join(u'|').toStdString();
            if (mensagens().isEmpty())
                break;
            if (comecaRegistro)
                antes = m_antesDeSair;
            EXPECT_EQ(f->value(), antes) << "nothing written";
            digitado = true;
            limpa();
            QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
            if (textoAntes.isEmpty())
                tecla(Qt::Key_Delete);
            else
                digita(textoAntes);
            tecla(Qt::Key_Tab);
        }
        if (digitado && digitaNaCaixa(e, QStringLiteral("1,5"))) {
            if (!comDecimais(f)) {
                EXPECT_TRUE(mensagens().contains(QStringLiteral("'1,5' não é um valor inteiro válido")))
                    << mensagens().join(u'|').toStdString();
            } else if (mensagens().isEmpty() && !f->isNull()) {
                EXPECT_EQ(f->asDecimal(), Decimal::parse(u"1.5").value()) << "\"1,5\" is one and a half";
            }
        }
        if (digitado && digitaNaCaixa(e, QStringLiteral("1.180")) && mensagens().isEmpty() && !f->isNull()) {
            EXPECT_EQ(f->asDecimal(), Decimal(1180)) << "\"1.180\" is a thousand one hundred and eighty";
        }
        desfaz(ds, estado);
        return digitado;
    }

    // The same in a grid's numeric column, typed into the first row's cell as the user does: a
    // click on the cell, the keys, Tab.
    bool digitaColuna(QWidget *tela, DBGrid *g, int coluna)
    {
        DatasetModel *m = g->datasetModel();
        if (m->rowCount() == 0 || !(m->flags(m->index(0, coluna)) & Qt::ItemIsEditable))
            return false;
        Field *f = m->fieldAt(coluna);
        SCOPED_TRACE(nome(tela) + " " + g->objectName().toStdString() + " " + f->fieldName().toStdString());
        Dataset *ds = f->dataset();
        const Dataset::State estado = ds->state();
        QVariant antes;
        // The cell clicked (the record it shows becomes the current one), the keys, Return: the
        // cell given up and the record left typed.
        auto digitaNaCelula = [&](const QString &texto) {
            g->window()->activateWindow();
            g->scrollTo(m->index(0, coluna));
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(m->index(0, coluna)).center());
            QApplication::processEvents();
            if (g->currentIndex() != m->index(0, coluna) || !QApplication::focusWidget()
                || (!g->isAncestorOf(QApplication::focusWidget()) && QApplication::focusWidget() != g))
                return false;
            antes = f->value();
            limpa();
            digita(texto);
            QWidget *editor = g->indexWidget(g->currentIndex());
            if (!mensagens().isEmpty() || !editor)
                return false;
            tecla(Qt::Key_Return);
            return !recusadoPelaTela(ds);
        };
        bool digitado = false;
        for (const QString &errado : {QStringLiteral("abc"), alemDaFaixa(f)}) {
            if (!digitaNaCelula(errado))
                break;
            EXPECT_TRUE(recusou(errado)) << mensagens().join(u'|').toStdString();
            if (mensagens().isEmpty())
                break;
            EXPECT_EQ(f->value(), antes) << "nothing written";
            digitado = true;
            tecla(Qt::Key_Escape);
            desfaz(ds, estado);
        }
        if (digitado && digitaNaCelula(QStringLiteral("1,5"))) {
            if (!comDecimais(f)) {
                EXPECT_TRUE(mensagens().contains(QStringLiteral("'1,5' não é um valor inteiro válido")))
                    << mensagens().join(u'|').toStdString();
            } else if (mensagens().isEmpty() && !f->isNull()) {
                EXPECT_EQ(f->asDecimal(), Decimal::parse(u"1.5").value()) << "\"1,5\" is one and a half";
            }
            tecla(Qt::Key_Escape);
            desfaz(ds, estado);
        }
        if (digitado && digitaNaCelula(QStringLiteral("1.180"))) {
            if (mensagens().isEmpty() && !f->isNull()) {
                EXPECT_EQ(f->asDecimal(), Decimal(1180)) << "\"1.180\" is a thousand one hundred and eighty";
            }
            tecla(Qt::Key_Escape);
            desfaz(ds, estado);
        }
        return digitado;
    }

    ProgramaCompleto &m_p;
};

TEST(ValoresDigitadosNasTelas, EveryNumberAndDateBoxOfEveryWindowTakesTypedValuesOneWay)
{
    ProgramaCompleto p;
    ASSERT_TRUE(p.pronto);
    Varredura varredura(p);
    Cobertura total;
    int janelas = 0;
    auto imprime = [](const QString &caption, const char *classe, const char *estado, const Cobertura &c) {
        std::printf("%-40s %-32s %-9s números %3d (digitados %3d)  datas %3d (digitadas %3d)  colunas %3d (digitadas %3d)\n",
                    QString(caption).remove(u'&').toUtf8().constData(), classe, estado, c.numeros, c.numerosDigitados,
                    c.datas, c.datasDigitadas, c.colunas, c.colunasDigitadas);
    };
    auto soma = [&](QWidget *tela, const QString &caption) {
        const Cobertura c = varredura.varre(tela);
        imprime(caption, tela->metaObject()->className(), "aberta", c);
        total += c;
        ++janelas;
    };
    // A register or document is swept again as the user begins a new one: its toolbar's
    // "Incluir" clicked, the boxes typed into, then "Cancelar".
    auto somaIncluindo = [&](QWidget *tela, const QString &caption) {
        for (BarraCadastro *barra : tela->findChildren<BarraCadastro *>()) {
            QToolButton *incluir = barra->botao(AcoesCadastro::Incluir);
            if (!barra->isVisible() || !incluir || !incluir->isVisible() || !incluir->isEnabled())
                continue;
            QTest::mouseClick(incluir, Qt::LeftButton);
            QApplication::processEvents();
            if (!barra->acoes() || !barra->acoes()->dataset() || !(barra->acoes()->dataset()->state() == Dataset::State::Insert))
                continue;
            const Cobertura c = varredura.varre(tela);
            imprime(caption, tela->metaObject()->className(), "incluindo", c);
            total += c;
            p.prompter.defaultAnswer = Prompter::mrYes;
            if (QToolButton *cancelar = barra->botao(AcoesCadastro::Cancelar); cancelar && cancelar->isEnabled())
                QTest::mouseClick(cancelar, Qt::LeftButton);
            QApplication::processEvents();
            p.prompter.defaultAnswer = Prompter::mrOk;
        }
    };
    // A modal window the menu opens (a report's filter) is swept while it is open, then closed;
    // any other modal window (a lookup or a message a screen opens as it is typed into) is
    // closed at once, so that the sweep goes on.
    p.fechaModais.stop();
    QString captionAtual;
    bool abrindo = false;
    bool modalVarrido = false;
    QPointer<QWidget> varrendo;
    auto fecha = [](QWidget *m) {
        if (auto *d = qobject_cast<QDialog *>(m))
            d->reject();
        else
            m->close();
    };
    QTimer modais;
    QObject::connect(&modais, &QTimer::timeout, [&] {
        QWidget *m = QApplication::activeModalWidget();
        if (!m || !abrindo || modalVarrido)
            return;
        modalVarrido = true;
        varrendo = m;
        soma(m, captionAtual);
        somaIncluindo(m, captionAtual);
        varrendo = nullptr;
        fecha(m);
    });
    QTimer outros;
    QObject::connect(&outros, &QTimer::timeout, [&] {
        QWidget *m = QApplication::activeModalWidget();
        if (m && m != varrendo && !(abrindo && !modalVarrido))
            fecha(m);
    });
    modais.start(20);
    outros.start(20);
    for (const MenuPrincipal::Item &item : MenuPrincipal::itens()) {
        if (item.tela.isEmpty() || item.especial == MenuPrincipal::Especial::Sobre)
            continue;
        SCOPED_TRACE(item.caption.toStdString());
        captionAtual = item.caption;
        modalVarrido = false;
        std::set<QWidget *> antes;
        for (QMdiSubWindow *s : p.janela->areaTelas()->subWindowList())
            antes.insert(s->widget());
        for (QWidget *w : QApplication::topLevelWidgets())
            antes.insert(w);
        p.erros.clear();
        abrindo = true;
        p.janela->menu()->executa(item);
        QApplication::processEvents();
        abrindo = false;
        std::vector<QWidget *> novas;
        for (QMdiSubWindow *s : p.janela->areaTelas()->subWindowList())
            if (!antes.count(s->widget()) && s->widget())
                novas.push_back(s->widget());
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!antes.count(w) && w->isVisible() && !qobject_cast<QMdiSubWindow *>(w))
                novas.push_back(w);
        EXPECT_EQ(p.erros, QStringList());
        EXPECT_TRUE(!novas.empty() || modalVarrido) << "the window did not open";
        for (QWidget *tela : novas) {
            p.prompter.shown.clear();
            soma(tela, item.caption);
            somaIncluindo(tela, item.caption);
        }
        // One window at a time: each is closed before the next opens.
        for (QMdiSubWindow *s : p.janela->areaTelas()->subWindowList())
            if (!antes.count(s->widget())) {
                p.prompter.defaultAnswer = Prompter::mrNo;
                s->close();
            }
        for (QWidget *w : novas)
            if (w->isWindow())
                w->close();
        QApplication::processEvents();
    }
    std::printf("janelas %d: números %d (digitados %d), datas %d (digitadas %d), colunas numéricas %d (digitadas %d)\n",
                janelas, total.numeros, total.numerosDigitados, total.datas, total.datasDigitadas, total.colunas,
                total.colunasDigitadas);
    EXPECT_GT(janelas, 80);
    EXPECT_GT(total.datasDigitadas, 20);
    EXPECT_GT(total.numerosDigitados, 10);
}

} // namespace
